/*
 * Ties the forwarding payload's members to the columns of its queue table, while targetChatName
 * goes to the shared queue base class, which is told of it through a member pointer.
 */
#include "ForwardActionPayloadDbProvider.h"

ForwardActionPayloadDbProvider::ForwardActionPayloadDbProvider(QSqlDatabase database)
    : OfflineQueueDbProvider<ForwardActionPayload>(
        QStringLiteral("OfflineForwardMessage"), database, &ForwardActionPayload::targetChatName)
{
    mapText(QStringLiteral("FromChatName"), &ForwardActionPayload::fromChatName, true);
    mapInteger(QStringLiteral("MsgIDs"), &ForwardActionPayload::messageId);
    mapText(QStringLiteral("DisplayName"), &ForwardActionPayload::displayName, false);
}

ForwardActionPayloadDbProvider::~ForwardActionPayloadDbProvider() = default;
