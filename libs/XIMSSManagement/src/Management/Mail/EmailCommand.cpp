#include "Mail/EmailCommand.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Transactions/Transaction.h"
#include "Types/Mail/Mailbox.h"

#include <QCoreApplication>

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

int EmailCommand::iid() const
{
    return m_email ? m_email->getIID() : -1;
}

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
    const QString title = tr("Failed to ") + QCoreApplication::translate("EmailCommand", name.constData());
    NotificationError notification(title, NotificationError::detailsToString(details), details);
    notification.setText(m_email ? m_email->getSubject() : QString());
    return notification;
}

QString EmailCommand::viewName() const
{
    return m_email ? Mailbox::fetchViewName(m_email->getMailboxName()) : QString();
}

QString EmailCommand::contactsBox() const
{
    return QString();
}

QStringList EmailCommand::addressBooks() const
{
    return QStringList();
}

void EmailCommand::start(Transaction* transaction)
{
    agent()->startTransaction(transaction);
}
