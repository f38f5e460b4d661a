#include "Mail/MailManager.h"

#include "Agent/AgentManager.h"
#include "Agent/ModuleDatabase.h"
#include "Agent/ModulesHandler.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/EmailFolderCommands.h"
#include "Settings/PrefSettingsManager.h"

#include "ErrorInfo.h"
#include "LibAssertion/ArgumentWarning.h"
#include "Mail/MailDbProvider.h"
#include "Transactions/MailboxMessages.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& registryLock()
{
    static QMutex lock;
    return lock;
}

QHash<Kestrune::Environment::XIMSSAgent*, MailManager*>& registry()
{
    static QHash<Kestrune::Environment::XIMSSAgent*, MailManager*> managers;
    return managers;
}

} // namespace

MailManager::MailManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(agent ? OpenModuleDatabase(agent, QStringLiteral("mail")) : QSqlDatabase())
    , m_settings(QSharedPointer<Kestrune::Mail::MailSettings>::create(agent))
{
    if (auto* store = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr) {
        store->subscribe(m_settings);
    }
    QMutexLocker locker(&registryLock());
    registry().insert(agent, this);
}

MailManager::~MailManager()
{
    if (auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        store->unsubscribe(m_settings);
    }
    QMutexLocker locker(&registryLock());
    if (registry().value(m_agent) == this) {
        registry().remove(m_agent);
    }
}

void MailManager::registerPlugin()
{
    static const bool registered = [] {
        Kestrune::Environment::XIMSSAgent::registerPluginFactory(
            [](Kestrune::Environment::XIMSSAgent* agent) -> IBasePlugin* { return new MailManager(agent, nullptr); });
        return true;
    }();
    Q_UNUSED(registered)
}

MailManager* MailManager::current()
{
    return of(AgentManager::instance()->getCurrentAgent());
}

void MailManager::modulesRead(const ModulesHandler& handler)
{
    setRulesAllowed(handler.rulesAllowed());
    setMaxPostponeDelay(handler.maxPostponeDelay());
}

MailManager* MailManager::of(Kestrune::Environment::XIMSSAgent* agent)
{
    QMutexLocker locker(&registryLock());
    return registry().value(agent);
}

QSharedPointer<Kestrune::Mail::EMail> MailManager::createMail(
    const Kestrune::Mail::Address& from, const QString& subject)
{
    if (from.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("from"), "' is null!");
        return nullptr;
    }
    auto email = QSharedPointer<Kestrune::Mail::EMail>::create(from);
    email->setSubject(subject);
    return email;
}

bool MailManager::isInboxFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const
{
    return folder && folder->fullName() == QLatin1String("INBOX");
}

bool MailManager::isSentFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const
{
    return folder && m_settings && folder->fullName() == m_settings->getSentboxName();
}

bool MailManager::isJunkFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const
{
    return folder && m_settings && folder->fullName() == m_settings->getJunkboxName();
}

bool MailManager::isTrashFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const
{
    return folder && m_settings && folder->fullName() == m_settings->getTrashboxName();
}

bool MailManager::isDraftFolder(const QString& name) const
{
    return m_settings && name == m_settings->getDraftsboxName();
}

void MailManager::fetchHeadersFor(const QSharedPointer<Kestrune::Mail::EMail>& email)
{
    if (email) {
        ++m_headerRequests;
    }
}

void MailManager::fetchDetailsFor(const QSharedPointer<Kestrune::Mail::EMail>& email)
{
    if (email) {
        ++m_detailRequests;
    }
}

void MailManager::updateInboxCount()
{
    Q_EMIT inboxCountRequested();
}

QSharedPointer<Kestrune::Mail::Mailbox> MailManager::getMailbox(const QString& name) const
{
    for (const auto& mailbox : m_mailboxes) {
        if (mailbox && mailbox->fullName() == name) {
            return mailbox;
        }
    }
    return nullptr;
}

void MailManager::createMailbox(const QString& name)
{
    if (name.isEmpty() || !m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_MailboxCreate(QString(), name, this, [this, name](Transaction* transaction) {
        if (!transaction->isSuccess()) {
            qCritical().noquote() << "Failed to create mailbox" << name << transaction->responseText();
            return;
        }
        QMetaObject::invokeMethod(this, [this, name]() {
            if (getMailbox(name)) {
                return;
            }
            auto folder = QSharedPointer<Kestrune::Mail::Mailbox>::create(name);
            {
                QMutexLocker locker(&m_mutex);
                m_mailboxes << folder;
            }
            Q_EMIT mailboxAdded(folder);
        });
    }));
}

bool MailManager::applyRemovalRules(EmailCommandRemove* command)
{
    using Kestrune::Environment::ObjectState;
    const QSharedPointer<Kestrune::Mail::EMail> email = command->email();
    if (!email) {
        return false;
    }
    const ObjectState state = email->getObjectState();
    if (state == ObjectState::osNew) {
        localRemove(email);
        return false;
    }
    if (state == ObjectState::osError) {
        MailOfflineChangesDbProvider journal(m_database);
        const auto rows = journal.select(qMakePair(QStringLiteral("IID"), QVariant(email->getIID())));
        if (journal.isError()) {
            qCritical() << DBErrorInfo(journal.lastError()).toQString();
            emitDbError(journal.lastError());
            return false;
        }
        static const QStringList creations { QStringLiteral("send"), QStringLiteral("save"),
            QStringLiteral("saveDraft"), QStringLiteral("update") };
        for (const auto& row : rows) {
            if (creations.contains(row->command())) {
                localRemove(email);
                return false;
            }
        }
    }
    if (m_settings && email->getMailboxName() == m_settings->getTrashboxName()) {
        command->setRemoveMode(tran_MessageRemove::Immediately);
    }
    return true;
}

void MailManager::connectCommand(EmailCommand* command)
{
    connect(command, &EmailCommand::emailUpdated, this, &MailManager::emailUpdated);
    connect(command, &AbstractCommand::error, this, &MailManager::error);
}

bool MailManager::localRemove(const QSharedPointer<Kestrune::Mail::EMail>& email)
{
    QMutexLocker locker(&m_mutex);
    if (!email) {
        return false;
    }
    if (!getMailbox(email->getMailboxName())) {
        qCritical().noquote() << "Can`t find folder " + email->getMailboxName();
        LIB_ASSERT(false, "mailReader");
        return false;
    }
    if (!m_database.transaction()) {
        emitDbError(m_database.lastError());
        return false;
    }
    MailDbProvider mails(m_database);
    MailOfflineChangesDbProvider journal(m_database);
    if (!mails.remove(email)) {
        m_database.rollback();
        emitDbError(mails.lastError());
        return false;
    }
    if (!journal.deleteBy(email->getIID())) {
        m_database.rollback();
        emitDbError(journal.lastError());
        return false;
    }
    if (!m_database.commit()) {
        emitDbError(m_database.lastError());
        return false;
    }
    Q_EMIT emailRemoved(email);
    return true;
}

void MailManager::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    qCritical().noquote() << info.toQString();
    Q_EMIT error(
        NotificationError(tr("Failed db operation in %1").arg(QStringLiteral("mailbox")), sqlError.text(), info));
}

void MailManager::createDefaultFolders()
{
    QMutexLocker locker(&m_mutex);
    if (!m_settings || !m_agent) {
        return;
    }
    const QStringList names { m_settings->getDraftsboxName(), m_settings->getSentboxName(),
        m_settings->getJunkboxName(), m_settings->getTrashboxName() };
    for (const QString& name : names) {
        if (name.isEmpty() || getMailbox(name)) {
            continue;
        }
        m_agent->startTransaction(new tran_MailboxCreate(QString(), name, this, [name](Transaction* transaction) {
            if (!transaction->isSuccess()) {
                qCritical().noquote() << "Failed to create default mailbox" << name << transaction->responseText();
            }
        }));
    }
}
