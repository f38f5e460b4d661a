#include "Mail/MailManager.h"

#include "Agent/AgentManager.h"
#include "Agent/ModuleDatabase.h"
#include "Agent/ModulesHandler.h"
#include "Agent/XIMSSAgent.h"

#include "LibAssertion/ArgumentWarning.h"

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
    , m_settings(QSharedPointer<Kestrune::Mail::MailSettings>::create())
{
    QMutexLocker locker(&registryLock());
    registry().insert(agent, this);
}

MailManager::~MailManager()
{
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
    return folder && m_settings && folder->fullName() == m_settings->sentFolder();
}

bool MailManager::isJunkFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const
{
    return folder && m_settings && folder->fullName() == m_settings->junkFolder();
}

bool MailManager::isTrashFolder(const QSharedPointer<Kestrune::Mail::Mailbox>& folder) const
{
    return folder && m_settings && folder->fullName() == m_settings->trashFolder();
}

bool MailManager::isDraftFolder(const QString& name) const
{
    return m_settings && name == m_settings->draftsFolder();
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
