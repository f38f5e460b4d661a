#pragma once

// Shared fixture of the connection tests: the loopback test server over HTTP or HTTPS, an
// account record pointing at it, a real SQLite accounts database and a capture of the
// account's network log.

#include "../../../Support/ScaledTimeouts.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <XimssTestServer/OwnCopy.h>
#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include "../../../Support/LoggerCapture.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace AgentTest {

inline const QByteArray& fixture()
{
    static const QByteArray json = R"({
        "server": { "domain": "example.test" },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example",
              "x2auth": [
                { "type": "sms", "addresses": ["+1 555 0100", "+1 555 0101"], "humanName": "Text message", "code": "123456" },
                { "type": "push", "humanName": "Approve on your phone" } ] }
        ],
        "sessions": [
            { "login": "alice", "live": false, "protocol": "XIMSS",
              "sessionInfo": { "clientName": "Maerlune", "platform": "debian", "appVersion": "4.7.0", "osVersion": "12" } },
            { "login": "alice", "loginAddress": "192.0.2.7", "loginTime": 1500000000, "protocol": "HTTP",
              "sessionInfo": { "browser": "Firefox" } }
        ]
    })";
    return json;
}

using LogCapture = TestLog::LoggerCapture;

/// The loopback server with the fixture's accounts, over HTTP or (with a generated CA that
/// the process trusts) HTTPS.
class Server
{
public:
    bool start(bool tls = false)
    {
        if (!server.loadFixtureJson(fixture())) {
            return false;
        }
        if (!tls) {
            return server.listen();
        }
        QString error;
        if (!certificates().isValid() && !certificates().generate(&error)) {
            qWarning() << "Cannot make test certificates:" << error;
            return false;
        }
        certificates().trustByDefault();
        return server.listenTls(certificates().serverCertificate(), certificates().serverKey());
    }

    /// Forgets the scripts, faults and recorded requests of the last test function.
    void reset()
    {
        server.clearScriptsAndFaults();
        server.clearRequests();
    }

    /// One CA per test process, trusted by every request made afterwards.
    static XimssTest::TestCertificates& certificates()
    {
        static XimssTest::TestCertificates instance;
        return instance;
    }

    /// An account record for @p login, on this server's port and protocol.
    QSharedPointer<XIMSSConnectionInfo> record(
        const QString& login = QStringLiteral("alice"), const QString& password = QString()) const
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login,
            password.isNull() ? login + QStringLiteral("-password") : password, server.port());
        info->setSSL(server.isTls());
        return info;
    }

    /// A record already logged in (the server opened the session directly).
    QSharedPointer<XIMSSConnectionInfo> session(const QString& login = QStringLiteral("alice"))
    {
        auto info = record(login);
        info->setSessionId(server.openSession(login));
        return info;
    }

    XimssTest::XimssTestServer server;

    /// Every request of @p tag the server received (see AgentTest::requestForms()).
    QStringList requestForms(const QString& tag) const;
};

/// The rows of @p sql on the SQLite file @p path, each row's values joined by "|", read
/// through a connection of the test's own that waits for a writer's lock instead of reading
/// nothing; an error's text stands in the rows.
inline QStringList tableRows(const QString& path, const QString& sql)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            values << db.lastError().text();
        }
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            values << query.lastError().text();
        }
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                row << query.value(i).toString();
            }
            values << row.join(QLatin1Char('|'));
        }
        if (query.isActive() && query.lastError().isValid()) {
            values << query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return values;
}

/// Every request of @p tag that @p server received, as "name=value" pairs (the id left out)
/// followed by "<child>text" for each child element.
inline QStringList requestForms(const XimssTest::XimssTestServer& server, const QString& tag)
{
    QStringList forms;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() != tag) {
                continue;
            }
            QStringList parts;
            for (const auto& attribute : element.attributes()) {
                if (attribute.first != QLatin1String("id")) {
                    parts << attribute.first + QLatin1Char('=') + attribute.second;
                }
            }
            for (const auto& child : element.children()) {
                parts << QLatin1Char('<') + child.name() + QLatin1Char('>') + child.text();
            }
            forms << parts.join(QLatin1Char(' '));
        }
    }
    return forms;
}

inline QStringList Server::requestForms(const QString& tag) const
{
    return AgentTest::requestForms(server, tag);
}

/// A real SQLite accounts database in a temporary folder, opened on the calling thread.
class AccountsDb
{
public:
    explicit AccountsDb(const QString& connectionName = QStringLiteral("accounts"))
        : m_name(connectionName)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("accounts.db")));
        ok = db.open() && AgentConnectionDbProvider(db).prepare();
    }
    ~AccountsDb()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    /// The record's row, inserted so that it has a key.
    bool insert(const QSharedPointer<XIMSSConnectionInfo>& info) { return AgentConnectionDbProvider(db).insert(info); }

    QVariant column(int id, const QString& name) const
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT \"%1\" FROM \"Accounts\" WHERE \"ID\" = ?").arg(name));
        query.addBindValue(id);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }

    QSqlDatabase db;
    bool ok = false;

private:
    QTemporaryDir m_dir;
    QString m_name;
};

/// The set-up most test classes share: the server over HTTP and an accounts database.
inline bool startWithAccountsDb(Server& server, std::unique_ptr<AccountsDb>& db)
{
    if (!server.start()) {
        return false;
    }
    db = std::make_unique<AccountsDb>();
    return db->ok;
}

/// A request with no attributes of its own: "<name id="N"/>".
inline Transaction* request(const QString& name, Transaction::Priority priority = Transaction::Normal,
    QObject* receiver = nullptr, Transaction::FinishCallback finish = {})
{
    return new Transaction(priority, receiver, std::move(finish), new OutMessageBase(name));
}

/// The end of a transaction as the test thread sees it.
struct Outcome
{
    QString id;
    int code = -1;
    QString text;
};

/// Records how transactions ended, from whatever thread completes them, for the test thread.
class OutcomeRecorder : public QObject
{
public:
    Transaction::FinishCallback callback()
    {
        return [this](Transaction* transaction) {
            const Outcome outcome { transaction->outMessageId(), transaction->responseCode(),
                transaction->responseText() };
            QMutexLocker locker(&m_mutex);
            m_outcomes.append(outcome);
        };
    }
    Transaction* make(const QString& name, Transaction::Priority priority = Transaction::Normal)
    {
        return request(name, priority, this, callback());
    }
    QVector<Outcome> outcomes() const
    {
        QMutexLocker locker(&m_mutex);
        return XimssTest::ownCopy(m_outcomes);
    }
    int count() const { return outcomes().size(); }
    Outcome byId(const QString& id) const
    {
        for (const Outcome& outcome : outcomes()) {
            if (outcome.id == id) {
                return outcome;
            }
        }
        return {};
    }

private:
    mutable QMutex m_mutex;
    QVector<Outcome> m_outcomes;
};

/// Sends a "noop" and waits for its answer. The agent sends one package at a time and ends
/// the answered requests in order, so by then it has handled the answers to everything it
/// sent before.
template <typename Agent>
bool answered(Agent& agent, int timeoutMs = 10000)
{
    OutcomeRecorder recorder;
    agent.startTransaction(recorder.make(QStringLiteral("noop")));
    return MaerluneTest::waitFor([&recorder]() { return recorder.count() > 0; }, timeoutMs)
        && recorder.outcomes().first().code == 0;
}

} // namespace AgentTest
