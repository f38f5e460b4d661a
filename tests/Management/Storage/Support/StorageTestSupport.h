#pragma once

// Shared fixture of the storage manager tests: the loopback server with alice's file
// storage, the account registry's database folder (where the manager opens its "storage"
// database) and a signed-in agent that holds a storage manager as its plug-in.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Storage/StorageManager.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <memory>

namespace StorageTest {

using Kestrune::Environment::XIMSSAgent;

/// Alice's storage: two folders with files, a file at the top, files of the server's own
/// folders, and a quota of 5000 bytes and 10 files.
inline QByteArray fixture()
{
    return R"({
        "server": { "domain": "example.test" },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example",
              "fileQuota": { "sizeLimit": 5000, "filesLimit": 10 },
              "files": {
                  "docs/a.txt": { "text": "alpha", "modified": "20260105T100000Z" },
                  "docs/sub/b.txt": { "text": "bravo!", "modified": "20260106T100000Z" },
                  "top.txt": { "text": "top", "modified": "20260107T100000Z" },
                  "private/settings/imFiles/x.png": { "text": "x" },
                  "pubcal/event.ics": { "text": "y" },
                  "$DomainSkins/a.css": { "text": "z" }
              } }
        ]
    })";
}

/// The server, the accounts database and the registry's folder for module databases.
class StorageSession
{
public:
    /// @p fixtureJson: the server's accounts (alice's storage of fixture() by default).
    explicit StorageSession(const QByteArray& fixtureJson = fixture())
        : m_fixture(fixtureJson)
    {
    }

    bool start()
    {
        if (!server.loadFixtureJson(m_fixture) || !server.listen()) {
            return false;
        }
        server.withState([this](XimssTest::ServerState& state) { m_accounts = state.accounts; });
        // The registry keeps its own accounts connection; the agents get one of their own.
        if (!AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false)) {
            return false;
        }
        accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("storage-test-accounts"));
        return accounts->ok;
    }

    /// Back to the fixture's files on the server and no storage database on the client.
    void reset()
    {
        server.clearScriptsAndFaults();
        server.clearRequests();
        server.withState([this](XimssTest::ServerState& state) {
            for (const XimssTest::Account& kept : qAsConst(m_accounts)) {
                XimssTest::Account* account = state.findAccount(kept.login);
                account->files = kept.files;
                account->fileAcls = kept.fileAcls;
                account->fileAccessPasswords = kept.fileAccessPasswords;
                account->fileSubscriptions = kept.fileSubscriptions;
            }
        });
        QFile::remove(databasePath());
    }

    /// A new agent for alice holding a storage manager (made by the registered factory),
    /// initialised as the registry does it; not signed in.
    std::unique_ptr<XIMSSAgent> makeAgent()
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        auto agent = std::make_unique<XIMSSAgent>(accounts->db, info);
        agent->initializeAccountData(info);
        return agent;
    }

    static StorageManager* manager(XIMSSAgent& agent) { return StorageManager::of(&agent); }

    /// A new agent for alice, signed in, once its first listing of the storage ended; null
    /// when either does not come.
    std::unique_ptr<XIMSSAgent> listedAgent()
    {
        auto agent = makeAgent();
        StorageManager* storage = manager(*agent);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        agent->initializeAllPlugins();
        if (!signIn(*agent) || !(finished.count() > 0 || finished.wait(10000))) {
            return nullptr;
        }
        return agent;
    }

    /// Signs @p agent in and waits for it.
    static bool signIn(XIMSSAgent& agent)
    {
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        agent.prepareState();
        return authorized.count() > 0 || authorized.wait(10000);
    }

    /// The file of alice's "storage" database.
    QString databasePath() const { return m_dir.filePath(QStringLiteral("data/alice@example.test_storage.db")); }

    /// The XIMSS requests of that name the server received, in order.
    QVector<XimssTest::XmlElement> requests(const QString& name) const
    {
        QVector<XimssTest::XmlElement> found;
        for (const auto& request : server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == name) {
                    found << element;
                }
            }
        }
        return found;
    }

    /// Sets alice's file at @p path (a null @p data removes it).
    void setServerFile(const QString& path, const QByteArray& data, const QDateTime& modified = QDateTime())
    {
        server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            if (data.isNull()) {
                alice->files.remove(path);
            } else {
                alice->files.insert(path,
                    XimssTest::StoredFile { data, modified.isValid() ? modified : QDateTime::currentDateTimeUtc() });
            }
        });
    }

    XimssTest::XimssTestServer server;
    std::unique_ptr<AgentTest::AccountsDb> accounts;

private:
    QTemporaryDir m_dir;
    QByteArray m_fixture;
    decltype(XimssTest::ServerState::accounts) m_accounts;
};

/// Rows of a query on @p db, columns joined by "|".
inline QStringList rows(QSqlDatabase db, const QString& sql)
{
    QStringList values;
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        return { QStringLiteral("<error %1>").arg(query.lastError().text()) };
    }
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i) {
            row << query.value(i).toString();
        }
        values << row.join(QLatin1Char('|'));
    }
    return values;
}

/// Rows of @p sql on a connection of its own to the database file @p path, as rows() gives them.
inline QStringList queryFile(const QString& path, const QString& sql)
{
    const QString name = QStringLiteral("storage-test-check");
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            result = rows(db, sql);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

/// The full names of a tree, depth first in child order, with its object states ("name:5").
inline QStringList treeOf(const QSharedPointer<Kestrune::Storage::StorageBase>& entry)
{
    QStringList names;
    const auto dir = entry.dynamicCast<Kestrune::Storage::StorageFileDir>();
    if (!dir) {
        return names;
    }
    for (const auto& child : dir->getChildren()) {
        names << QStringLiteral("%1:%2").arg(child->fullName()).arg(int(child->objectState()));
        names += treeOf(child);
    }
    return names;
}

} // namespace StorageTest
