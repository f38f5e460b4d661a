/*
 * Maps the columns of a stored room to the accessors of Multichat and its base Dialog, keyed by
 * the peer name, with the connection state passing through the two state methods as a number.
 */
#include "Chat/Database/MultichatDbProvider.h"

using Kestrune::Messenger::ConnectionState;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::Multichat;

MultichatDbProvider::MultichatDbProvider(const QSqlDatabase& database)
    : DbProvider<Multichat>(QStringLiteral("Multichats"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("ChatPeer"), C::NotNull | C::PrimaryKey), &Dialog::setPeerName, &Dialog::getPeerName);
    mapFieldM(QStringLiteral("ChatName"), &Dialog::setDisplayName, &Dialog::getDisplayName);
    mapFieldM(QStringLiteral("ConnectedID"), &Multichat::setConnectedId, &Multichat::connectedId);
    mapField(
        QStringLiteral("ConnectionState"), [this](const QVariant& value) { deserializeState(value); },
        [this]() { return serializeState(); }, true);
}

QVariant MultichatDbProvider::serializeState() const
{
    return QVariant(uint(_object->isConnected()));
}

// A value that is no number gives toInt() 0, hence ConnectionState(0); other numbers are cast
// without a range check.
void MultichatDbProvider::deserializeState(const QVariant& value)
{
    _object->setConnected(ConnectionState(value.toInt()));
}
