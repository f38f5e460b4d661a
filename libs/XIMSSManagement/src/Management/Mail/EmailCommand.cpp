/*
 * Holds what commands acting on a single message have in common: the test whether the server can
 * be used, the update of the message's state and UID in memory and in the database, and the
 * wording of failures. Such a command works on one shared EMail and reaches the folder through the
 * agent's MailManager by mailbox name. Successful changes are announced with emailUpdated, failed
 * database writes with an error. A null message is tolerated by the methods that read it, which
 * then return a neutral value.
 */
#include "Mail/EmailCommand.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxReader.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/FolderViewRequests.h"
#include "Transactions/Transaction.h"
#include "Types/Mail/Mailbox.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

EmailCommand::EmailCommand(XIMSSAgent* agent, const QSqlDatabase& db, QSharedPointer<EMail> email, QObject* parent)
    : AbstractCommand(agent, db, parent)
    , m_email(std::move(email))
{
    setOfflineProvider(new MailOfflineChangesDbProvider(db));
}

// -1 stands for a command without a message.
qint64 EmailCommand::iid() const
{
    return m_email ? m_email->getIID() : -1;
}

// True when the agent is authorized and the message's folder is both known and fully loaded. An
// unknown folder is logged as critical, one still loading as a warning, since the latter can pass
// by itself.
bool EmailCommand::isServerReady() const
{
    if (!agent() || agent()->state() != XIMSSAgent::Authorized) {
        return false;
    }
    auto* manager = agent()->getPlugin<MailManager>();
    if (!manager || !m_email) {
        return false;
    }
    const QString folderName = m_email->getMailboxName();
    const QSharedPointer<Mailbox> folder = manager->getMailbox(folderName);
    if (!folder) {
        KLOG_CRITICAL(log(), "Can`t find folder {}", folderName);
        return false;
    }
    if (folder->getState() != Mailbox::Loaded) {
        KLOG_WARNING(log(), "Wait until the folder {} is loaded ", folderName);
        return false;
    }
    return true;
}

bool EmailCommand::updateRecord(const ObjectState& state)
{
    if (!m_email) {
        return false;
    }
    // A message still marked new stays new when it is edited; marking it changed would lose the
    // fact that it is new. This counts as success, without a database write or a signal.
    if (m_email->getObjectState() == ObjectState::osNew && state == ObjectState::osChanged) {
        return true;
    }
    m_email->setObjectState(state);
    MailDbProvider mails(database());
    if (!mails.updateObjectState(m_email->getIID(), state)) {
        const DBErrorInfo info(mails.lastError());
        KLOG_CRITICAL(log(), "{}", info.toQString());
        Q_EMIT error(createDefaultNotificationError(info));
        return false;
    }
    Q_EMIT emailUpdated(m_email);
    return true;
}

NotificationError EmailCommand::createDefaultNotificationError(
    const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const
{
    const QByteArray name = command().toUtf8();
    // The command name is translated at run time, so Qt's string extraction cannot find it here;
    // the names have to be marked for translation in the context "EmailCommand".
    const QString title = tr("Failed to ") + QCoreApplication::translate("EmailCommand", name.constData());
    NotificationError notification(title, NotificationError::detailsToString(details), details);
    notification.setText(m_email ? m_email->getSubject() : QString());
    return notification;
}

// A failure that is left for a later replay is not reported to the user.
bool EmailCommand::tellsOfFailure(const TransactionErrorInfo& info) const
{
    return !isLeftForReplay(info);
}

QString EmailCommand::viewName() const
{
    return m_email ? Mailbox::fetchViewName(m_email->getMailboxName()) : QString();
}

// Empty by default, like addressBooks(). EMail::applyToXML() asserts that both are filled when it
// encrypts or signs.
QString EmailCommand::contactsBox() const
{
    return QString();
}

QStringList EmailCommand::addressBooks() const
{
    return QStringList();
}

// Having no message or no positive UID means there is nothing to store and counts as success;
// false is returned just for a failed database write.
bool EmailCommand::storeUid(int uid)
{
    if (!m_email || uid <= 0) {
        return true;
    }
    m_email->setUID(uid);
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE \"Mails\" SET \"UID\" = ? WHERE \"IID\" = ?;"));
    query.addBindValue(uid);
    query.addBindValue(m_email->getIID());
    if (!query.exec()) {
        emitDbError(query.lastError());
        return false;
    }
    Q_EMIT emailUpdated(m_email);
    return true;
}

// Asks the server whether the message's UID is still in its folder. done(true) means the listing
// succeeded without it; a failed request or an unusable state gives done(false), so doubt never
// counts as gone.
void EmailCommand::checkGoneFromFolder(std::function<void(bool gone)> done)
{
    auto* manager = agent() && agent()->state() == XIMSSAgent::Authorized ? agent()->getPlugin<MailManager>() : nullptr;
    const QSharedPointer<Mailbox> folder
        = manager && m_email ? manager->getMailbox(m_email->getMailboxName()) : nullptr;
    const int uid = m_email ? m_email->uid() : 0;
    // done runs here before the method returns, whereas the server's answer calls it later.
    if (!folder || uid <= 0) {
        done(false);
        return;
    }
    // The reports and the completion of one request arrive on one thread, one after the other.
    auto listed = QSharedPointer<bool>::create(false);
    // The range runs from uid to uid, so at most this one message is listed. Both callbacks
    // outlive this method, which is why they share the result through a counted pointer and not a
    // local variable.
    start(new tran_FolderBrowse(
        Transaction::High, folder, uid, uid, tran_FolderBrowse::ByUID,
        [listed, uid](QSharedPointer<InMsg_FolderReport> report) {
            if (report && report->uid() == uid) {
                *listed = true;
            }
        },
        this, [listed, done](Transaction* transaction) { done(transaction->isSuccess() && !*listed); }));
}

// Works without an authorized agent, unlike checkGoneFromFolder(). False means that no reader for
// the folder was found and nothing was removed.
bool EmailCommand::removeLocalCopy()
{
    auto* manager = agent() ? agent()->getPlugin<MailManager>() : nullptr;
    MailboxReader* reader = manager && m_email ? manager->reader(m_email->getMailboxName()) : nullptr;
    if (!reader) {
        return false;
    }
    // The message has left the folder on the server: the folder's count follows now, also
    // when the server's report of it comes later.
    reader->countRemovedAhead(m_email->uid());
    reader->localRemove(m_email);
    return true;
}

// The agent has to exist here. checkGoneFromFolder() ensures this by going on only with a folder,
// which it can get only through the agent.
void EmailCommand::start(Transaction* transaction)
{
    agent()->startTransaction(transaction);
}
