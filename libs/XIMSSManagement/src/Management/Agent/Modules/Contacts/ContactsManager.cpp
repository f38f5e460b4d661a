#include "Agent/Modules/Contacts/ContactsManager.h"

#include "Transactions/PresenceMessages.h"

#include <QDebug>

namespace {

ContactsManager::DatabasePreparer& databasePreparer()
{
    static ContactsManager::DatabasePreparer preparer;
    return preparer;
}

} // namespace

ContactsManager::ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : ModulePluginStandIn(agent, AgentModules::Module::Contacts, QStringLiteral("contacts"), parent)
    , m_roster(new RosterManager(agent, this))
{
    if (databasePreparer() && moduleDatabase().isOpen())
        databasePreparer()(moduleDatabase());
}

void ContactsManager::setDatabasePreparer(DatabasePreparer preparer)
{
    databasePreparer() = std::move(preparer);
}

bool ContactsManager::processInMessage(QSharedPointer<InMessageBase> message)
{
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
