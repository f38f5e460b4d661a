#pragma once

// Stand-in of the subscription interface of the folder framework, as the subscription panel
// uses it; the folder framework's own declaration replaces it. Implementers also declare the
// signal sharedReceived(const QString& filter, const QStringList& folders).

#include <QString>
#include <QStringList>
#include <QVector>

namespace Kestrune::Environment {

class ISubscriptionManager
{
public:
    virtual ~ISubscriptionManager() = default;
    virtual void addSubscription(const QVector<QString>& paths) = 0;
    virtual void removeSubscription(const QVector<QString>& paths) = 0;
    virtual void removeSubscription(const QString& path) = 0;
    virtual QVector<QString> subscriptionsFor(const QString& root) const = 0;
    virtual void resolveSharedFolders(const QString& user) = 0;
};

} // namespace Kestrune::Environment
