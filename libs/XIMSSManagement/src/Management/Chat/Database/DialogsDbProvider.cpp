#include "Chat/Database/DialogsDbProvider.h"

using Kestrune::Messenger::Dialog;

DialogsDbProvider::DialogsDbProvider(const QSqlDatabase& database)
    : DbProvider<Dialog>(QStringLiteral("Dialogs"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("Peer"), C::NotNull | C::PrimaryKey), &Dialog::setPeerName, &Dialog::getPeerName);
    mapFieldM(QStringLiteral("DisplayName"), &Dialog::setDisplayName, &Dialog::getDisplayName);
    mapField(
        QStringLiteral("Type"), [this](const QVariant& value) { _object->setType(ChatType(value.toInt())); },
        [this]() { return QVariant(qint32(_object->getType())); }, true, 0);
    // Kept for older files: always written as false, never read.
    mapField(
        QStringLiteral("FromActiveChats"), [](const QVariant&) {}, []() { return QVariant(false); }, true, false);
    mapField(
        QStringLiteral("Position"), [this](const QVariant& value) { _object->setCurrentPosition(value.toInt()); },
        [this]() { return QVariant(qint32(_object->getCurrentPosition())); }, true);
    mapField(
        QStringLiteral("FileSize"),
        [this](const QVariant& value) { _object->setFileSize(static_cast<unsigned long>(value.toULongLong())); },
        [this]() { return QVariant(qulonglong(_object->getFileSize())); }, true);
    mapField(
        QStringLiteral("UnreadMessages"), [this](const QVariant& value) { _object->setUnreadMessages(value.toUInt()); },
        [this]() { return QVariant(_object->unreadMessages()); }, true);
}
