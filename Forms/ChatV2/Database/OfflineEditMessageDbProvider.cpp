#include "OfflineEditMessageDbProvider.h"

#include "Forms/ChatV2/Database/JsonColumns.h"

using namespace ChatDatabase;

OfflineEditMessageDbProvider::OfflineEditMessageDbProvider(QSqlDatabase database)
    : DbProvider<EditMessageOfflineActionData>(QStringLiteral("OfflineEditMessage"), database)
{
    mapField(
        QStringLiteral("UID"), [this](const QVariant& v) { _object->uid = v.toString(); },
        [this] { return QVariant(_object->uid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("ChatName"), [this](const QVariant& v) { _object->chatName = v.toString(); },
        [this] { return QVariant(_object->chatName); }, true);
    mapField(
        QStringLiteral("MsgID"), [this](const QVariant& v) { _object->messageId = v.toLongLong(); },
        [this] { return QVariant(static_cast<qlonglong>(_object->messageId)); }, true);
    mapField(
        QStringLiteral("Body"), [this](const QVariant& v) { _object->body = v.isNull() ? QString() : v.toString(); },
        [this] { return QVariant(_object->body); });
    mapField(
        QStringLiteral("Files"), [this](const QVariant& v) { setFiles(v); }, [this] { return files(); });
    mapField(
        QStringLiteral("TextObjects"), [this](const QVariant& v) { setObjects(v); }, [this] { return objects(); });
}

OfflineEditMessageDbProvider::~OfflineEditMessageDbProvider() = default;

QVariant OfflineEditMessageDbProvider::objects() const
{
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->textObjects), QVariant::String);
}

void OfflineEditMessageDbProvider::setObjects(const QVariant& value)
{
    _object->textObjects = JsonColumns::textObjectsFrom(value);
}

QVariant OfflineEditMessageDbProvider::files() const
{
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->files), QVariant::String);
}

void OfflineEditMessageDbProvider::setFiles(const QVariant& value)
{
    _object->files = JsonColumns::attachmentsFrom(value);
}
