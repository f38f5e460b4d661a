/*
 * Binds a queued deletion to the row that holds it. The base constructor maps the key, the chat
 * and the sequence; the constructor here adds the flag and the id list, which the accessor pair
 * turns into a JSON array and back.
 */
#include "OfflineDeleteMessageDbProvider.h"

#include "Forms/ChatV2/Database/JsonColumns.h"

using namespace ChatDatabase;

OfflineDeleteMessageDbProvider::OfflineDeleteMessageDbProvider(QSqlDatabase database)
    : OfflineQueueDbProvider<DeleteMessageOfflineActionData>(
        QStringLiteral("OfflineDeleteMessage"), database, &DeleteMessageOfflineActionData::chatName)
{
    // Any number but 0 reads as true; NULL converts to 0 and so reads as false.
    mapField(
        QStringLiteral("Globally"), [this](const QVariant& v) { _object->globally = v.toLongLong() != 0; },
        [this] { return QVariant(_object->globally); }, true);
    mapColumn(
        QStringLiteral("IDs"), &OfflineDeleteMessageDbProvider::ids, &OfflineDeleteMessageDbProvider::setIds, true);
}

OfflineDeleteMessageDbProvider::~OfflineDeleteMessageDbProvider() = default;

QVariant OfflineDeleteMessageDbProvider::ids() const
{
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->ids), QVariant::LongLong);
}

void OfflineDeleteMessageDbProvider::setIds(const QVariant& value)
{
    _object->ids = JsonColumns::idsFrom(value);
}
