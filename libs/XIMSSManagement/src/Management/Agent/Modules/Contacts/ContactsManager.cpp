#include "Agent/Modules/Contacts/ContactsManager.h"

#include "Agent/Modules/Contacts/ContactsSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <QDebug>

#include <tuple>

namespace {

ContactsManager::DatabasePreparer& databasePreparer()
{
    static ContactsManager::DatabasePreparer preparer;
    return preparer;
}

ContactsManager::BooksFactory& booksFactory()
{
    static ContactsManager::BooksFactory factory;
    return factory;
}

ContactsManager::RosterFactory& rosterFactory()
{
    static ContactsManager::RosterFactory factory;
    return factory;
}

ContactsManager::BooksFactory& domainBookFactory()
{
    static ContactsManager::BooksFactory factory;
    return factory;
}

ContactsManager::BooksFactory& directoryBookFactory()
{
    static ContactsManager::BooksFactory factory;
    return factory;
}

} // namespace

ContactsManager::ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : ModulePluginStandIn(agent, AgentModules::Module::Contacts, QStringLiteral("contacts"), parent)
{
    if (databasePreparer() && moduleDatabase().isOpen())
        databasePreparer()(moduleDatabase());
    m_settings = QSharedPointer<ContactsSettings>::create(agent);
    createRoster();
    if (booksFactory() && moduleDatabase().isOpen()) {
        m_books = booksFactory()(agent, moduleDatabase(), this);
        m_booksInterface = dynamic_cast<ContactBooks*>(m_books);
        if (m_books && !m_booksInterface) {
            qWarning().noquote() << QStringLiteral("The contact books are not ContactBooks!");
        }
    }
    createDomainBook();
    createDirectoryBook();
}

void ContactsManager::setBooksFactory(BooksFactory factory)
{
    booksFactory() = std::move(factory);
}

void ContactsManager::setRosterFactory(RosterFactory factory)
{
    rosterFactory() = std::move(factory);
}

void ContactsManager::createRoster()
{
    // The roster comes first: the books that follow may look its members up.
    if (rosterFactory() && moduleDatabase().isOpen()) {
        std::tie(m_roster, m_rosterBooks) = rosterFactory()(agent(), moduleDatabase(), this);
    }
}

void ContactsManager::setDomainBookFactory(BooksFactory factory)
{
    domainBookFactory() = std::move(factory);
}

void ContactsManager::createDomainBook()
{
    if (domainBookFactory() && moduleDatabase().isOpen()) {
        m_domainBook = domainBookFactory()(agent(), moduleDatabase(), this);
        m_domainBooks = dynamic_cast<ContactBooks*>(m_domainBook);
    }
}

void ContactsManager::setDirectoryBookFactory(BooksFactory factory)
{
    directoryBookFactory() = std::move(factory);
}

void ContactsManager::createDirectoryBook()
{
    if (directoryBookFactory() && moduleDatabase().isOpen()) {
        m_directoryBook = directoryBookFactory()(agent(), moduleDatabase(), this);
        m_directoryBooks = dynamic_cast<ContactBooks*>(m_directoryBook);
    }
}

ContactsManager::~ContactsManager()
{
    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        prefs->unsubscribe(m_settings);
    }
}

void ContactsManager::initialize()
{
    if (m_rosterBooks)
        m_rosterBooks->initializeBooks();
    if (m_booksInterface)
        m_booksInterface->initializeBooks();
    if (m_domainBooks)
        m_domainBooks->initializeBooks();
    if (m_directoryBooks)
        m_directoryBooks->initializeBooks();
    // The store reports at once the preferences it already holds.
    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        prefs->subscribe(m_settings);
    }
}

void ContactsManager::processConnected()
{
    if (m_rosterBooks)
        m_rosterBooks->booksConnected();
    if (m_booksInterface)
        m_booksInterface->booksConnected();
    if (m_directoryBooks)
        m_directoryBooks->booksConnected();
}

void ContactsManager::processRestored()
{
    processConnected();
}

void ContactsManager::processDisconnected()
{
    if (m_rosterBooks)
        m_rosterBooks->booksDisconnected();
    if (m_booksInterface)
        m_booksInterface->booksDisconnected();
    if (m_domainBooks)
        m_domainBooks->booksDisconnected();
    if (m_directoryBooks)
        m_directoryBooks->booksDisconnected();
}

void ContactsManager::setDatabasePreparer(DatabasePreparer preparer)
{
    databasePreparer() = std::move(preparer);
}

bool ContactsManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    if (m_booksInterface && m_booksInterface->booksInMessage(message)) {
        return false;
    }
    if (m_rosterBooks) {
        m_rosterBooks->booksInMessage(message);
    }
    if (m_domainBooks) {
        m_domainBooks->booksInMessage(message);
    }
    return false;
}
