#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Kestrune::Environment {

/// The user's server-side subscriptions to folders and the folders other accounts share.
/// The subscription widgets work against this interface only.
class ISubscriptionManager
{
public:
    virtual ~ISubscriptionManager() = default;

    /// Subscribes the user to these folders on the server.
    virtual void addSubscription(const QVector<QString>& names) = 0;
    virtual void removeSubscription(const QVector<QString>& names) = 0;
    virtual void removeSubscription(const QString& name) = 0;
    /// The known folders whose full name begins with @p prefix, in name order.
    virtual QVector<QString> subscriptionsFor(const QString& prefix) const = 0;
    /// Lists the folders of the module's class that the account @p peer shares; the answer
    /// comes through sharedReceived().
    virtual void resolveSharedFolders(const QString& peer) = 0;
    /// The answer to resolveSharedFolders(): the filter sent ("~peer/*") and the names found.
    virtual void sharedReceived(const QString& peer, const QStringList& folders) = 0;
};

} // namespace Kestrune::Environment
