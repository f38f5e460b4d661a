#include "OfflineDeleteMessageDbProvider.h"

#include "Forms/ChatV2/Database/JsonColumns.h"

using namespace ChatDatabase;

OfflineDeleteMessageDbProvider::OfflineDeleteMessageDbProvider(QSqlDatabase database)
    : DbProvider<DeleteMessageOfflineActionData>(QStringLiteral("OfflineDeleteMessage"), database)
{
    mapField(
        QStringLiteral("UID"), [this](const QVariant& v) { _object->uid = v.toString(); },
        [this] { return QVariant(_object->uid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("ChatName"), [this](const QVariant& v) { _object->chatName = v.toString(); },
        [this] { return QVariant(_object->chatName); }, true);
    mapField(
        QStringLiteral("Globally"), [this](const QVariant& v) { _object->globally = v.toLongLong() != 0; },
        [this] { return QVariant(_object->globally); }, true);
    mapField(
        QStringLiteral("IDs"), [this](const QVariant& v) { setIds(v); }, [this] { return ids(); }, true);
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
