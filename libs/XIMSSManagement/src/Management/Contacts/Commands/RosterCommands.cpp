/*
 * Turns each roster command into one "rosterSet" request and writes the entry's row to the roster
 * table. The three commands differ only in the subscription value and group they pass to
 * sendRosterSet(), which starts the transaction; its callback ends in emitResult(). The group
 * commands take their group from a setter, which has to be called before the command runs.
 */
#include "Contacts/Commands/RosterCommands.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Commands/ContactCommandFactory.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Transactions/PresenceMessages.h"
#include "Types/Contacts/RosterPeer.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QSqlError>

bool RosterBookCommand::tryUpdatePeer()
{
    const auto entry = m_record.dynamicCast<RosterPeer>();
    if (!entry) {
        // A record of another type has no row in this table, so having nothing to write counts as
        // success.
        return true;
    }
    RosterPeerDbProvider table(database());
    if (!table.update(entry)) {
        qCritical("%s", qPrintable(DBErrorInfo(table.lastError()).toQString()));
        // A failed write is both logged and signalled, and the false result tells the caller that
        // the row was not updated.
        Q_EMIT error(createDefaultNotificationError(DBErrorInfo(table.lastError())));
        return false;
    }
    return true;
}

void RosterBookCommand::sendRosterSet(int subscription, const QString& group)
{
    // The cast does not check the number, so callers must pass a tran_RosterSet::Subscription
    // value.
    agent()->startTransaction(new tran_RosterSet(m_record, tran_RosterSet::Subscription(subscription), group, this,
        [this](Transaction* transaction) { onRosterSet(transaction); }));
}

void RosterBookCommand::onRosterSet(Transaction* transaction)
{
    LIB_ASSERT(dynamic_cast<tran_RosterSet*>(transaction), "rosterSet");
    emitResult(transaction);
}

RosterSubBoth* RosterSubBoth::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<RosterSubBoth>(manager, std::move(record));
}

void RosterSubBoth::serverCommand()
{
    sendRosterSet(tran_RosterSet::SubBoth, m_targetGroup);
}

RosterRemove* RosterRemove::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<RosterRemove>(manager, std::move(record));
}

void RosterRemove::serverCommand()
{
    // A removal names no group, unlike the other two commands.
    sendRosterSet(tran_RosterSet::Remove, QString());
}

RosterUpdateGroup* RosterUpdateGroup::create(ContactsManager* manager, QSharedPointer<Peer> record)
{
    return ContactCommands::createPeerCommand<RosterUpdateGroup>(manager, std::move(record));
}

void RosterUpdateGroup::serverCommand()
{
    sendRosterSet(tran_RosterSet::Update, m_group);
}
