/*
 * Maps a queued edit to its row and back. The base constructor binds the key, the chat and the
 * sequence, the one here the message id, the new body and two lists. The lists go through accessor
 * pairs that convert between the current _object and JSON array columns.
 */
#include "OfflineEditMessageDbProvider.h"

#include "Forms/ChatV2/Database/JsonColumns.h"

using namespace ChatDatabase;

OfflineEditMessageDbProvider::OfflineEditMessageDbProvider(QSqlDatabase database)
    : OfflineQueueDbProvider<EditMessageOfflineActionData>(
        QStringLiteral("OfflineEditMessage"), database, &EditMessageOfflineActionData::chatName)
{
    using Self = OfflineEditMessageDbProvider;
    mapInteger(QStringLiteral("MsgID"), &EditMessageOfflineActionData::messageId);
    // Nullable, so an edit whose body is a null string can still be stored.
    mapText(QStringLiteral("Body"), &EditMessageOfflineActionData::body, false);
    // Both list columns are nullable too: an edit may carry no attachments or no text objects.
    mapColumn(QStringLiteral("Files"), &Self::files, &Self::setFiles);
    mapColumn(QStringLiteral("TextObjects"), &Self::objects, &Self::setObjects);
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
