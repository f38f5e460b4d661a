#include "Agent/Modules/Contacts/ContactsManager.h"

#include "Transactions/PresenceMessages.h"

#include <QDebug>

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

} // namespace

ContactsManager::ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : ModulePluginStandIn(agent, AgentModules::Module::Contacts, QStringLiteral("contacts"), parent)
    , m_roster(new RosterManager(agent, this))
{
    if (databasePreparer() && moduleDatabase().isOpen())
        databasePreparer()(moduleDatabase());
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

void ContactsManager::initialize()
{
    if (m_booksInterface)
        m_booksInterface->initializeBooks();
}

void ContactsManager::processConnected()
{
    if (m_booksInterface)
        m_booksInterface->booksConnected();
}

void ContactsManager::processRestored()
{
    processConnected();
}

void ContactsManager::processDisconnected()
{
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
    const auto presence = message.dynamicCast<InMsg_Presence>();
    if (!presence || !presence->isSubscribe()) {
        return false;
    }
    const QString peer = presence->peer();
    if (peer.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument 'peer' is empty!");
        return true;
    }
    const auto rosterPeer = findPeer(peer, Roster).dynamicCast<RosterPeer>();
    Q_EMIT subscribeRequestBy(rosterPeer, peer);
    return true;
}
