#include "Agent/Modules/Contacts/ContactsManager.h"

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

} // namespace

ContactsManager::ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : ModulePluginStandIn(agent, AgentModules::Module::Contacts, QStringLiteral("contacts"), parent)
{
    if (databasePreparer() && moduleDatabase().isOpen())
        databasePreparer()(moduleDatabase());
    createRoster();
    if (booksFactory() && moduleDatabase().isOpen()) {
        m_books = booksFactory()(agent, moduleDatabase(), this);
        m_booksInterface = dynamic_cast<ContactBooks*>(m_books);
        if (m_books && !m_booksInterface) {
            qWarning().noquote() << QStringLiteral("The contact books are not ContactBooks!");
        }
    }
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

void ContactsManager::initialize()
{
    if (m_rosterBooks)
        m_rosterBooks->initializeBooks();
    if (m_booksInterface)
        m_booksInterface->initializeBooks();
}

void ContactsManager::processConnected()
{
    if (m_rosterBooks)
        m_rosterBooks->booksConnected();
    if (m_booksInterface)
        m_booksInterface->booksConnected();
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
    return false;
}
