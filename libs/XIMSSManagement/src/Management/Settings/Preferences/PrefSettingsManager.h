#pragma once

#include "Agent/IBasePlugin.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Settings/Preferences/PrefsObserver.h"
#include "Types/Settings/PrefSettings.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QTimeZone>

#include <memory>

class PrefSettingsDbProvider;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The account's copy of its server preferences, kept in memory and in the table
/// "Settings_<user name without dots>" of the accounts database, so that values are readable
/// before and without a connection. Every connection or restore reads the defaults, then the
/// custom values; a change made here is stored at once and sent as one "prefsStore".
/// Observers hear of every change by name.
///
/// Threads: every operation takes the store's recursive mutex. The table is written only on
/// the store's own thread (the one that created it, which opened the accounts connection):
/// a merge of a server reply that completes on the worker hands its writes over.
class PrefSettingsManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    PrefSettingsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~PrefSettingsManager() override;

    // IBasePlugin
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;
    AgentModules::Module module() const override { return AgentModules::Module::Prefs; }
    void initialize() override;

    QString value(const QString& name) const;
    QString defaultValue(const QString& name) const;
    /// True for a name that is not stored.
    bool isDefault(const QString& name) const;
    bool contains(const QString& name) const;
    QStringList settingsNames() const;
    QList<QSharedPointer<PrefSettings>> settingsValues() const;
    /// A copy of the map taken under the lock (the records themselves are shared).
    QMap<QString, QSharedPointer<PrefSettings>> allSettings() const;
    /// The zone of "TimeZone"; the system zone when it is empty or "HostOS".
    QTimeZone serverTimeZone() const;
    bool getIsFinishedReadPrefs() const;

    void setValue(const QString& name, const QString& value, bool sendToServer = true);
    void setValueToDefault(const QString& name, bool sendToServer = true);

    void subscribe(QSharedPointer<PrefsObserver> observer);
    void unsubscribe(QSharedPointer<PrefsObserver> observer);

    /// The preferences that a custom read never resets to their defaults.
    static const QStringList& keptCustomPrefs();

Q_SIGNALS:
    void readDefaultSettingsCompleted();
    void readCustomSettingsCompleted();
    void error(const NotificationError& error);
    void prefUpdated(const QString& parameterName);

private Q_SLOTS:
    void onPrefSave(QSharedPointer<PrefSettings> ps, bool sendToServer = true);
    void notifyObservers(const QString& name);

private:
    void prefsReadDefault();
    void prefsReadCustom();
    void onPrefsRead(Transaction* transaction);
    void prefSave(const QString& name);
    void onPrefsSave(Transaction* transaction, int connection);
    void updatedParameter(QSharedPointer<PrefSettings> ps);
    void mergeChild(const QString& name, const QString& value, bool isDefaultRead);
    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& info) const;

    Kestrune::Environment::XIMSSAgent* m_agent;
    mutable QRecursiveMutex m_mutex;
    QSqlDatabase m_database;
    QString m_tableSuffix;
    QList<QSharedPointer<PrefsObserver>> m_observers;
    QMap<QString, QSharedPointer<PrefSettings>> m_settings;
    int m_pendingSaveNotices = 0; ///< own saves sent whose change notice has not come yet
    int m_connectionCount = 0; ///< disconnections so far: a save's answer from before one is stale
    std::unique_ptr<PrefSettingsDbProvider> m_provider;
    bool m_finished = false;
};
