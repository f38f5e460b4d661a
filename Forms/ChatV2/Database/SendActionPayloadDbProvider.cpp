/*
 * Stores a message waiting to be sent and rebuilds it from its row. Plain text is bound straight
 * to the payload's fields, while lists, the optional reply and the time pass through accessor
 * pairs working on the current _object. prepare() has to succeed before rows are read or written,
 * because an existing table may lack some of the columns mapped here.
 */
#include "SendActionPayloadDbProvider.h"

#include "Forms/ChatV2/Database/ChatDatabaseSchema.h"
#include "Forms/ChatV2/Database/JsonColumns.h"

using namespace ChatDatabase;

SendActionPayloadDbProvider::SendActionPayloadDbProvider(QSqlDatabase database)
    : OfflineQueueDbProvider<SendActionPayload>(
        QStringLiteral("OfflineMessage"), database, &SendActionPayload::chatName)
{
    using Self = SendActionPayloadDbProvider;
    mapText(QStringLiteral("Text"), &SendActionPayload::text, false);
    mapColumn(QStringLiteral("TextObjects"), &Self::objects, &Self::setObjects);
    mapColumn(QStringLiteral("FilePaths"), &Self::filePaths, &Self::setFilePaths);
    mapColumn(QStringLiteral("StorageFilePaths"), &Self::storageFilePaths, &Self::setStorageFilePaths);
    mapColumn(QStringLiteral("ReplyTo"), &Self::replyTo, &Self::setReplyTo);
    mapColumn(QStringLiteral("WrittenDate"), &Self::writtenAt, &Self::setWrittenAt);
}

SendActionPayloadDbProvider::~SendActionPayloadDbProvider() = default;

bool SendActionPayloadDbProvider::prepare()
{
    // The base call comes first because columns can only be added to a table that exists; if it
    // fails, the second step is skipped and the result is false.
    return OfflineQueueDbProvider<SendActionPayload>::prepare() && Schema::addMissingColumns(*this, database());
}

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
    // An absent reply becomes a typed NULL, not 0: a reply to message 0 is stored as 0 and stays
    // distinct from no reply.
    return _object->replyTo ? QVariant(static_cast<qlonglong>(*_object->replyTo)) : QVariant(QVariant::LongLong);
}

void SendActionPayloadDbProvider::setReplyTo(const QVariant& value)
{
    // The NULL test has to come before the conversion, since toLongLong() turns NULL into 0, which
    // would read as a reply to message 0.
    if (value.isNull()) {
        _object->replyTo.reset();
    } else {
        _object->replyTo = value.toLongLong();
    }
}

QVariant SendActionPayloadDbProvider::writtenAt() const
{
    return QVariant(_object->writtenAt);
}

void SendActionPayloadDbProvider::setWrittenAt(const QVariant& value)
{
    // A time with an offset is brought to UTC, so 12:00 at +02:00 reads as 10:00 UTC; NULL stays a
    // null time.
    _object->writtenAt = value.isNull() ? QDateTime() : value.toDateTime().toUTC();
}
