/*
 * Keeps the account's open dialogs in a mutex-guarded map by peer name: addDialog() fills it,
 * startGroupChat() only looks a room up.
 */
#include "Agent/Modules/Chat/DialogsManager.h"

#include <QDebug>

QSharedPointer<Kestrune::Messenger::Dialog> DialogsManager::startGroupChat(const QString& room)
{
    if (room.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument 'room' is empty!");
        return {};
    }
    QMutexLocker locker(&m_mutex);
    if (const auto dialog = m_dialogs.value(room)) {
        return dialog;
    }
    // Released before the signal: a directly connected slot that calls addDialog() would otherwise
    // block on this non-recursive mutex.
    locker.unlock();
    qWarning().noquote() << QStringLiteral("Failed to create group chat dialog with") << room;
    Q_EMIT error(NotificationError(tr("Group chat"), tr("The chat %1 cannot be created.").arg(room)));
    return {};
}

void DialogsManager::addDialog(const QSharedPointer<Kestrune::Messenger::Dialog>& dialog)
{
    if (!dialog) {
        return;
    }
    QMutexLocker locker(&m_mutex);
    m_dialogs.insert(dialog->getPeerName(), dialog);
}
