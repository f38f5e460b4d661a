#include "ForwardActionPayloadDbProvider.h"

ForwardActionPayloadDbProvider::ForwardActionPayloadDbProvider(QSqlDatabase database)
    : DbProvider<ForwardActionPayload>(QStringLiteral("OfflineForwardMessage"), database)
{
    mapField(
        QStringLiteral("UID"), [this](const QVariant& v) { _object->uid = v.toString(); },
        [this] { return QVariant(_object->uid); }, true, QVariant(), true);
    mapField(
        QStringLiteral("ChatName"), [this](const QVariant& v) { _object->targetChatName = v.toString(); },
        [this] { return QVariant(_object->targetChatName); }, true);
    mapField(
        QStringLiteral("FromChatName"), [this](const QVariant& v) { _object->fromChatName = v.toString(); },
        [this] { return QVariant(_object->fromChatName); }, true);
    mapField(
        QStringLiteral("MsgIDs"), [this](const QVariant& v) { _object->messageId = v.toLongLong(); },
        [this] { return QVariant(static_cast<qlonglong>(_object->messageId)); }, true);
    mapField(
        QStringLiteral("DisplayName"),
        [this](const QVariant& v) { _object->displayName = v.isNull() ? QString() : v.toString(); },
        [this] { return QVariant(_object->displayName); });
}

ForwardActionPayloadDbProvider::~ForwardActionPayloadDbProvider() = default;
