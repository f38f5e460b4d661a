#include "SendActionPayloadDbProvider.h"

#include "Forms/ChatV2/Database/JsonColumns.h"

using namespace ChatDatabase;

SendActionPayloadDbProvider::SendActionPayloadDbProvider(QSqlDatabase database)
    : DbProvider<SendActionPayload>(QStringLiteral("OfflineMessage"), database)
{
    mapField(
        QStringLiteral("UID"), [this](const QVariant& v) { _object->uid = v.toString(); },
        [this] { return QVariant(_object->uid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("ChatName"), [this](const QVariant& v) { _object->chatName = v.toString(); },
        [this] { return QVariant(_object->chatName); }, true);
    mapField(
        QStringLiteral("Text"), [this](const QVariant& v) { _object->text = v.toString(); },
        [this] { return QVariant(_object->text); });
    mapField(
        QStringLiteral("TextObjects"), [this](const QVariant& v) { setObjects(v); }, [this] { return objects(); });
    mapField(
        QStringLiteral("FilePaths"), [this](const QVariant& v) { setFilePaths(v); }, [this] { return filePaths(); });
    mapField(
        QStringLiteral("StorageFilePaths"), [this](const QVariant& v) { setStorageFilePaths(v); },
        [this] { return storageFilePaths(); });
    mapField(
        QStringLiteral("ReplyTo"), [this](const QVariant& v) { setReplyTo(v); }, [this] { return replyTo(); });
}

SendActionPayloadDbProvider::~SendActionPayloadDbProvider() = default;

QVariant SendActionPayloadDbProvider::objects() const
{
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->textObjects), QVariant::String);
}

void SendActionPayloadDbProvider::setObjects(const QVariant& value)
{
    _object->textObjects = JsonColumns::textObjectsFrom(value);
}

QVariant SendActionPayloadDbProvider::filePaths() const
{
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->filePaths), QVariant::String);
}

void SendActionPayloadDbProvider::setFilePaths(const QVariant& value)
{
    _object->filePaths = JsonColumns::textsFrom(value);
}

QVariant SendActionPayloadDbProvider::storageFilePaths() const
{
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->storageFilePaths), QVariant::String);
}

void SendActionPayloadDbProvider::setStorageFilePaths(const QVariant& value)
{
    _object->storageFilePaths = JsonColumns::textsFrom(value);
}

QVariant SendActionPayloadDbProvider::replyTo() const
{
    return _object->replyTo ? QVariant(static_cast<qlonglong>(*_object->replyTo)) : QVariant(QVariant::LongLong);
}

void SendActionPayloadDbProvider::setReplyTo(const QVariant& value)
{
    if (value.isNull()) {
        _object->replyTo.reset();
    } else {
        _object->replyTo = value.toLongLong();
    }
}
