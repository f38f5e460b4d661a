#pragma once

// Stand-in of the account's StorageManager plug-in: it serves its module's slot in the agent,
// owns its module database, makes the storage commands the attachment strip needs and
// composes the link of a shared entry, and keeps the storage folders other users share
// (filled by its owner) and the account's subscriptions to them in memory; the file storage
// core replaces it.

#include "Agent/ModulePluginStandIn.h"
#include "Agent/Modules/ISubscriptionManager.h"
#include "Agent/Modules/Storage/StorageBase.h"
#include "Database/NotificationError.h"

#include <QSharedPointer>

#include <QMap>
#include <QSharedPointer>
#include <QUrl>

class XIMSSConnectionInfo;

class StorageManager : public ModulePluginStandIn, public Kestrune::Environment::ISubscriptionManager
{
    Q_OBJECT

public:
    explicit StorageManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Files, QStringLiteral("storage"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }
    /// The account this manager works for.
    Kestrune::Environment::XIMSSAgent* agent() const { return ModulePluginStandIn::agent(); }

    /// A command of type T on @p entry for this manager's account, owned by the manager until it ends.
    template <typename T>
    T* createStorageCommand(QSharedPointer<Kestrune::Storage::StorageBase> entry)
    {
        return new T(agent(), entry, this);
    }

    /// The web link of a shared entry: the account's server, "~<user>/<path>" and the access password.
    static QString ComposeSharedLink(
        QSharedPointer<XIMSSConnectionInfo> info, QSharedPointer<Kestrune::Storage::StorageBase> entry);

    void addSubscription(const QVector<QString>& paths) override;
    void removeSubscription(const QVector<QString>& paths) override;
    void removeSubscription(const QString& path) override;
    QVector<QString> subscriptionsFor(const QString& root) const override;
    /// Answers later with sharedReceived("~<user>/*", folders), or with error() while a
    /// failure is set.
    void resolveSharedFolders(const QString& user) override;

    /// Stand-in server: the full paths ("~<user>/...") that @p user shares with this account.
    void setSharedFolders(const QString& user, const QStringList& paths) { m_shared.insert(user, paths); }
    void setSimulatedError(const QString& text) { m_error = text; }
    QVector<QString> subscriptions() const { return m_subscriptions; }
    /// The root folder of the account's storage tree.
    QSharedPointer<Kestrune::Storage::StorageBase> getRootDir() const { return m_root; }
    /// Stand-in server: the account's storage tree.
    void setRootDir(QSharedPointer<Kestrune::Storage::StorageDir> root) { m_root = root; }

Q_SIGNALS:
    /// The public link of the entry was revoked.
    void revokeLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    /// A public link of the entry was created.
    void sharedLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void sharedReceived(const QString& filter, const QStringList& folders);
    void error(const NotificationError& error);

private:
    QMap<QString, QStringList> m_shared;
    QVector<QString> m_subscriptions;
    QString m_error;
    QSharedPointer<Kestrune::Storage::StorageBase> m_root
        = QSharedPointer<Kestrune::Storage::StorageDir>::create(QString(), QString());
};
