// The folder operations of the mail page, in the form the mail manager offers them until
// it becomes a folder manager itself. Replies arrive on the account's worker thread; the
// folder list and the signals are touched on the manager's own thread only.

#include "Mail/MailManager.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/FolderRequests.h"
#include "Transactions/AclRequests.h"
#include "Transactions/MailboxMessages.h"

#include <QDebug>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

using Kestrune::Mail::Mailbox;

namespace {

/// Runs @p step on @p manager's thread, unless the manager is gone by then.
void onManagerThread(MailManager* manager, std::function<void()> step)
{
    // The step is queued even when the caller is already on the manager's thread, so it runs later
    // from the event loop. Callers therefore copy what they need out of the transaction first and
    // capture those values, not the transaction.
    QPointer<MailManager> guard(manager);
    QMetaObject::invokeMethod(
        manager,
        [guard, step = std::move(step)]() {
            if (guard) {
                step();
            }
        },
        Qt::QueuedConnection);
}

} // namespace

bool MailManager::hasMailbox(const QString& name) const
{
    return !getMailbox(name).isNull();
}

// The folder joins the list only after the server has accepted it, so a refused name leaves
// nothing to undo. Both a name already in the list and a server refusal are reported through
// error(); an empty name or a missing agent ends the call silently.
void MailManager::createMailbox(const QString& name)
{
    if (name.isEmpty() || !m_agent) {
        return;
    }
    if (hasMailbox(name)) {
        const NotificationError failure(
            tr("Failed to create %1").arg(name), tr("This name '%1' already exists.").arg(name));
        qWarning().noquote() << failure.header() << failure.text();
        Q_EMIT error(failure);
        return;
    }
    m_agent->startTransaction(new tran_MailboxCreate(QString(), name, this, [this, name](Transaction* transaction) {
        const bool ok = transaction->isSuccess();
        const QString reason = transaction->responseText();
        onManagerThread(this, [this, name, ok, reason]() {
            if (!ok) {
                Q_EMIT error(NotificationError(tr("Failed to create %1").arg(name), reason));
                return;
            }
            // The list may have gained this folder between the request and this step. Adding it
            // again would give two entries of one name and a second mailboxAdded().
            if (hasMailbox(name)) {
                return;
            }
            auto folder = QSharedPointer<Mailbox>::create(name);
            // The server has the folder by now, so the new object starts as synced.
            folder->setObjectState(Kestrune::Environment::ObjectState::osSynced);
            {
                // The lock covers the append alone and is released before the signal, so that
                // connected slots do not run with it held.
                QMutexLocker locker(&m_mutex);
                m_mailboxes.append(folder);
            }
            Q_EMIT mailboxAdded(folder);
        });
    }));
}

// The local names change only after the server has confirmed the rename; until then, and after a
// refusal, the folder keeps its old name.
void MailManager::renameMailbox(QSharedPointer<Mailbox> folder, const QString& newName)
{
    if (!folder || newName.isEmpty() || !m_agent) {
        return;
    }
    // The old name is copied before the request because the reply needs it twice after that: as
    // the prefix that finds the subfolders, and as the argument of mailboxRenamed() once the
    // folder itself has its new name.
    const QString oldName = folder->fullName();
    if (oldName == newName) {
        qWarning().noquote() << "Trying to rename yourself " << oldName;
        return;
    }
    m_agent->startTransaction(
        new tran_MailboxRename(oldName, newName, this, [this, folder, oldName, newName](Transaction* transaction) {
            const bool ok = transaction->isSuccess();
            const QString reason = transaction->responseText();
            onManagerThread(this, [this, folder, oldName, newName, ok, reason]() {
                if (!ok) {
                    Q_EMIT error(NotificationError(tr("Failed to rename %1").arg(oldName), reason));
                    return;
                }
                // The server renamed the subtree with the folder.
                for (const auto& other : mailboxes()) {
                    // The slash limits the match to real subfolders: with "Work" as the old name,
                    // "Work/2024" matches and "Workshop" does not. The folder itself is left for
                    // the end.
                    if (other != folder && other->fullName().startsWith(oldName + QLatin1Char('/'))) {
                        // Only the leading part is replaced. Renaming "Work" to "Jobs" cuts four
                        // characters off "Work/2024" and gives "Jobs/2024"; deeper levels keep
                        // their tails in the same way.
                        other->setFullName(newName + other->fullName().mid(oldName.size()));
                    }
                }
                folder->setFullName(newName);
                // One signal stands for the whole subtree, so a listener that keys anything by
                // full name has to move the subfolders' entries itself, from the old name and the
                // folder's new one.
                Q_EMIT mailboxRenamed(folder, oldName);
            });
        }));
}

// The reply works with the name as it was at the time of the request, and the list loses its
// entries only when the server reports success.
void MailManager::removeMailbox(QSharedPointer<Mailbox> folder)
{
    if (!folder || !m_agent) {
        return;
    }
    const QString name = folder->fullName();
    m_agent->startTransaction(
        new Kestrune::Mail::tran_MailboxFolderRemove(folder, true, this, [this, name](Transaction* transaction) {
            const bool ok = transaction->isSuccess();
            const QString reason = transaction->responseText();
            onManagerThread(this, [this, name, ok, reason]() {
                if (!ok) {
                    Q_EMIT error(NotificationError(tr("Failed to remove %1").arg(name), reason));
                    return;
                }
                {
                    QMutexLocker locker(&m_mutex);
                    // The subfolders go with their parent: removing "Work" drops "Work" and
                    // "Work/2024" but keeps "Workshop". The test is by name, so it does not matter
                    // whether the list still holds the same folder object.
                    m_mailboxes.erase(std::remove_if(m_mailboxes.begin(), m_mailboxes.end(),
                                          [&name](const QSharedPointer<Mailbox>& other) {
                                              return other->fullName() == name
                                                  || other->fullName().startsWith(name + QLatin1Char('/'));
                                          }),
                        m_mailboxes.end());
                }
                // Sent after the lock is released and for the top folder only; the dropped
                // subfolders get no signal of their own.
                Q_EMIT mailboxRemoved(name);
            });
        }));
}

// A folder without unseen messages costs no request.
void MailManager::markSeenMailbox(QSharedPointer<Mailbox> folder)
{
    if (!folder || folder->getUnseen() <= 0 || !m_agent) {
        return;
    }
    const QString name = folder->fullName();
    // The upper bound is kept at 1 or more: a folder whose getUidNextServer() is 0 sends the
    // bounds 0 and 1.
    m_agent->startTransaction(new Kestrune::Mail::tran_MessageMark(Mailbox::fetchViewName(name), QStringLiteral("Seen"),
        Kestrune::Mail::tran_MessageMark::Apply, 0, qMax(1, folder->getUidNextServer()), this,
        [this, folder, name](Transaction* transaction) {
            const bool ok = transaction->isSuccess();
            onManagerThread(this, [this, folder, name, ok]() {
                if (ok) {
                    folder->setUnseen(0);
                    Q_EMIT mailboxUpdated(name);
                }
            });
        }));
}

// All names go out in one request. The reply is dropped, so neither the folder list nor a listener
// learns of the outcome here.
void MailManager::removeSubscription(const QVector<QString>& names)
{
    if (names.isEmpty() || !m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_MailboxSubUpdate(names, false, this, [](Transaction*) {}));
}

void MailManager::removeSubscription(const QString& name)
{
    removeSubscription(QVector<QString> { name });
}

// Answers from the folder list in memory, without asking the server. For "Work" the result holds
// "Work/2024" but neither "Work" itself nor "Workshop", sorted by name.
QVector<QString> MailManager::subscriptionsFor(const QString& prefix) const
{
    QVector<QString> names;
    for (const auto& folder : mailboxes()) {
        if (folder->fullName().startsWith(prefix + QLatin1Char('/'))) {
            names.append(folder->fullName());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void MailManager::clean(const QString& fullName)
{
    if (!m_agent || !hasMailbox(fullName) || m_agent->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        return;
    }
    m_agent->startTransaction(new tran_EmptyMailbox(fullName, this, [this](Transaction* transaction) {
        // Success changes nothing locally and emits nothing here, so it needs no hop to the
        // manager's thread; only a failure does, for its signal.
        if (transaction->isSuccess()) {
            return;
        }
        const QString reason = transaction->responseText();
        onManagerThread(this, [this, reason]() {
            qCritical().noquote() << "Failed to clean mailbox" << reason;
            Q_EMIT error(NotificationError(tr("Failed to clean mailbox"), reason));
        });
    }));
}

// Each folder gets its own request with the whole of acl, so some may succeed while others fail,
// each failure being reported under its folder's name. The difference serves only to find who is
// to be told.
void MailManager::updateMailboxACL(QSharedPointer<Mailbox> folder, const Kestrune::Environment::ACLData& acl,
    const Kestrune::Environment::ACLData& difference, bool recursive)
{
    if (!folder || !m_agent) {
        return;
    }
    QVector<QSharedPointer<Mailbox>> targets;
    if (recursive) {
        for (const auto& other : mailboxes()) {
            if (other->fullName().startsWith(folder->fullName() + QLatin1Char('/'))) {
                targets << other;
            }
        }
    }
    // The folder itself comes last, so the requests for its subfolders are started before its own.
    targets << folder;
    const QStringList receivers = Kestrune::Environment::ACLData::receivers(difference);
    for (const auto& target : targets) {
        // Only the chosen folder triggers the notice: sharing it with ten subfolders sends eleven
        // requests, but each receiver is written to once.
        const bool notify = target == folder && !receivers.isEmpty();
        m_agent->startTransaction(new tran_MailboxACLUpdate(
            target->fullName(), acl, this, [this, target, acl, notify, receivers](Transaction* transaction) {
                const bool ok = transaction->isSuccess();
                const QString reason = transaction->responseText();
                onManagerThread(this, [this, target, acl, ok, reason, notify, receivers]() {
                    if (!ok) {
                        Q_EMIT error(NotificationError(tr("Failed to share %1").arg(target->fullName()), reason));
                        return;
                    }
                    // The local rights follow the server's confirmation, so a refused folder keeps
                    // showing its former ones.
                    target->setACL(acl);
                    Q_EMIT mailboxUpdated(target->fullName());
                    if (notify) {
                        sendACLMail(Kestrune::Environment::DomainType::Mail, target->fullName(), receivers);
                    }
                });
            }));
    }
}
