#pragma once

#include "Agent/IBasePlugin.h"
#include "Database/DbProvider.h"
#include "Logging/Logger.h"
#include "Transactions/ReportScriptMessages.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace ExternalVcs {

/// "runScript" of "vchandler" with operation "getSupportedVCS": the external
/// video-conference systems the server supports, read from its "scriptResult" (the text of
/// every "subValue" inside it, at any depth, in document order).
class tran_GetSupportedVcs : public tran_RunScript
{
public:
    tran_GetSupportedVcs(QObject* receiver, FinishCallback finish);

    QList<QString> supportedVcs() const { return m_supportedVcs; }

    /// The ids of a script result, as described above.
    static QList<QString> readSystems(XMLNode scriptResult);

private:
    QList<QString> m_supportedVcs;
};

/// "ExternalVCS" of the accounts database: one row per account ("Peer") and system id ("VCS").
/// Used on the thread of its connection only.
class VcsDbProvider : public DbProvider<QString>
{
public:
    VcsDbProvider(const QString& peer, const QSqlDatabase& database);

    /// The stored ids of the provider's peer, in table order.
    QList<QString> storedSystems() const;
    /// Replaces the peer's rows by @p systems; the caller runs it in a transaction.
    bool replaceSystems(const QList<QString>& systems);

private:
    QString m_peer;
};

/// The account's external video-conference systems: asked of the server after every
/// successful login and kept in "ExternalVCS", so that the list of the last session is known
/// at the next start before the server answers. The conference-room provider of the event
/// composer reads supportedVcs().
///
/// Threads: the plug-in lives on the agent's thread; the answer is written on the thread
/// that completes the request (the account's worker), on that thread's own clone of the
/// accounts connection and in a transaction of its own. The list is guarded by a mutex, so
/// supportedVcs() may be called from any thread.
class Manager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    explicit Manager(Kestrune::Environment::XIMSSAgent* agent);
    ~Manager() override;

    void initialize() override;
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }

    QList<QString> supportedVcs() const;

private Q_SLOTS:
    void fetchSupportedVcs();

private:
    /// What the completion on the worker thread uses: shared with it, so that a completion
    /// that comes while the plug-in is being destroyed touches nothing that is gone.
    struct State
    {
        mutable QMutex mutex;
        QList<QString> supportedVcs;
        QSqlDatabase database;
        QString peer;
        Kestrune::Logger logger;
    };

    static void onGetSupportedVcs(const QSharedPointer<State>& state, tran_GetSupportedVcs* tran);
    static bool insertToDatabase(const State& state, const QList<QString>& systems);
    /// The write of insertToDatabase() through this thread's clone of the account's database.
    static bool writeSystems(const State& state, const QList<QString>& systems);

    Kestrune::Environment::XIMSSAgent* const m_agent;
    const QSharedPointer<State> m_state;
};

} // namespace ExternalVcs
