/*
 * Maps a queued chat command to its table row: the kind is stored as a word and the member names
 * as a JSON array. The getters and setters registered here work on _object, the base class's
 * current command, so they make sense only while it points to one.
 */
#include "OfflineChatCommandDbProvider.h"

#include "Forms/ChatV2/Database/JsonColumns.h"

using namespace ChatDatabase;
using Kind = ChatCommandOfflineActionData::Kind;

OfflineChatCommandDbProvider::OfflineChatCommandDbProvider(QSqlDatabase database)
    : OfflineQueueDbProvider<ChatCommandOfflineActionData>(
        QStringLiteral("OfflineChatCommand"), database, &ChatCommandOfflineActionData::chatName)
{
    using Self = OfflineChatCommandDbProvider;
    mapColumn(QStringLiteral("Kind"), &Self::kind, &Self::setKind, true);
    mapInteger(QStringLiteral("MsgID"), &ChatCommandOfflineActionData::messageId);
    mapColumn(QStringLiteral("Members"), &Self::members, &Self::setMembers);
}

OfflineChatCommandDbProvider::~OfflineChatCommandDbProvider() = default;

QVariant OfflineChatCommandDbProvider::kind() const
{
    switch (_object->kind) {
    case Kind::Pin:
        return QStringLiteral("pin");
    case Kind::Unpin:
        return QStringLiteral("unpin");
    case Kind::CreateGroup:
        return QStringLiteral("createGroup");
    case Kind::Draft:
        return QStringLiteral("draft");
    }
    // Reached only for a value outside the four cases. A new kind needs a case here and a test in
    // setKind(), or it would be stored as a pin.
    return QStringLiteral("pin");
}

void OfflineChatCommandDbProvider::setKind(const QVariant& value)
{
    const QString text = value.toString();
    // The comparison is case-sensitive, and NULL or an unknown word reads as Pin.
    _object->kind = text == QLatin1String("createGroup") ? Kind::CreateGroup
        : text == QLatin1String("unpin")                 ? Kind::Unpin
        : text == QLatin1String("draft")                 ? Kind::Draft
                                                         : Kind::Pin;
}

QVariant OfflineChatCommandDbProvider::members() const
{
    return JsonColumns::arrayColumn(JsonColumns::toArray(_object->members), QVariant::String);
}

void OfflineChatCommandDbProvider::setMembers(const QVariant& value)
{
    _object->members = JsonColumns::textsFrom(value);
}
