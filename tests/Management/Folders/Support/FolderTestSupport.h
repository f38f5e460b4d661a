#pragma once

// Shared fixture of the folder framework tests: the loopback server with a mail store for
// alice (and bob, who shares a folder with her), a signed-in agent, a real SQLite module
// database, and the smallest reader and manager a module would derive.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/FolderManager.h"
#include "Folders/FolderReader.h"
#include "Folders/MailboxDbProvider.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace FolderTest {

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

/// Alice's mailboxes: the names a test lists; bob shares "Shared" with her, and she is
/// subscribed to it.
inline QByteArray fixture(const QStringList& aliceMailboxes, const QString& extraMailboxes = QString())
{
    QStringList entries;
    for (const QString& name : aliceMailboxes) {
        entries << QStringLiteral("{ \"name\": \"%1\" }").arg(name);
    }
    if (!extraMailboxes.isEmpty()) {
        entries << extraMailboxes;
    }
    return QStringLiteral(R"({
        "server": { "domain": "example.test" },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example",
              "mailboxes": [ %1 ], "subscriptions": [ "~bob/Shared" ] },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example",
              "mailboxes": [ { "name": "INBOX" },
                             { "name": "Shared", "acl": { "alice@example.test": "lrs" } },
                             { "name": "Private" } ] }
        ]
    })")
        .arg(entries.join(QStringLiteral(", ")))
        .toUtf8();
}

/// The smallest module reader: it counts what the base hands it.
class TestReader : public FolderReader
{
public:
    TestReader(XIMSSAgent* agent, QSharedPointer<Mailbox> folder, QObject* parent)
        : FolderReader(agent, std::move(folder), parent)
    {
    }
    void initFromDb() override { ++initCount; }
    QString folderClass() const override { return QString(""); }
    QString printableFolderClass() const override { return QStringLiteral("Mail"); }
    using FolderReader::folderSync;
    using FolderReader::mutex;
    using FolderReader::setFilesCount;

    void processFolderReport(QSharedPointer<InMsg_FolderReport> report) override
    {
        if (beforeReport) {
            beforeReport();
        }
        FolderReader::processFolderReport(std::move(report));
    }

    /// Called on the thread that hands a report over, before the reader takes its lock.
    std::function<void()> beforeReport;

    int initCount = 0;
    /// What browseAhead() answers.
    int ahead = 0;
    QList<int> details;
    QList<int> removed;
    int dbWrites = 0;

protected:
    bool updateFolderDB() override
    {
        ++dbWrites;
        return true;
    }
    void readDetails(QSharedPointer<InMsg_FolderReport> report) override { details << report->uid(); }
    void removeItem(QSharedPointer<InMsg_FolderReport> report) override { removed << report->uid(); }
    bool updateAllToLoadingServer() override { return true; }
    int browseAhead() const override { return ahead; }
};

/// A mail-like folder manager on "Mailboxes" whose readers replay a folder's queued
/// commands when they open, as the module managers wire them.
class TestManager : public FolderManager
{
public:
    using FolderManager::FolderManager;
    QString dbName() const override { return QStringLiteral("mail"); }
    QString dbTableName() const override { return QStringLiteral("Mailboxes"); }
    QString folderClass() const override { return QString(""); }
    Kestrune::Environment::DomainType domainType() const override { return Kestrune::Environment::DomainType::Mail; }

    TestReader* reader(const QString& name) const
    {
        for (TestReader* reader : findChildren<TestReader*>()) {
            if (reader->folder()->fullName() == name) {
                return reader;
            }
        }
        return nullptr;
    }

    QList<QSet<QString>> rightsRequests;
    QStringList notices;

protected:
    FolderReaderInterface* createReader(QSharedPointer<Mailbox> folder) override
    {
        auto* reader = new TestReader(agent(), folder, this);
        connect(reader, &FolderReader::folderOpened, this, [this, folder]() { syncMailboxCommands(folder); });
        return reader;
    }
    void requestAccountRights(const QSet<QString>& accounts) override { rightsRequests << accounts; }
    void sendAccessNotice(const QString& folderName, const QStringList& receivers) override
    {
        notices << folderName + QLatin1String(": ") + receivers.join(QLatin1Char(','));
    }
};

/// A module database file of its own.
class ModuleDb
{
public:
    explicit ModuleDb(const QString& name = QStringLiteral("alice_mail"))
        : m_name(name)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(m_dir.filePath(m_name + QStringLiteral(".db")));
        ok = db.open();
    }
    ~ModuleDb()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QStringList column(const QString& sql) const
    {
        QStringList values;
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            values << QStringLiteral("<error %1>").arg(query.lastError().text());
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
    QSqlDatabase db;
    bool ok = false;

private:
    QTemporaryDir m_dir;
    QString m_name;
};

/// The server with a fixture and a signed-in (or, with @p connect false, signed-out) agent.
class Session
{
public:
    bool start(const QByteArray& fixtureJson)
    {
        if (!server.server.loadFixtureJson(fixtureJson) || !server.server.listen()) {
            return false;
        }
        accounts = std::make_unique<AgentTest::AccountsDb>();
        return accounts->ok;
    }
    std::unique_ptr<XIMSSAgent> makeAgent()
    {
        info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        auto agent = std::make_unique<XIMSSAgent>(accounts->db, info);
        agent->initializeAccountData(info);
        return agent;
    }
    /// Signs @p agent in and waits for it.
    static bool signIn(XIMSSAgent& agent)
    {
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        agent.prepareState();
        return authorized.count() > 0 || authorized.wait(10000);
    }

    /// The XIMSS requests of that name the server received, in order.
    QVector<XimssTest::XmlElement> requests(const QString& name) const
    {
        QVector<XimssTest::XmlElement> found;
        for (const auto& request : server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == name) {
                    found << element;
                }
            }
        }
        return found;
    }
    QStringList attributes(const QString& name, const QString& attribute) const
    {
        QStringList values;
        for (const auto& element : requests(name)) {
            values << element.attribute(attribute);
        }
        return values;
    }

    AgentTest::Server server;
    std::unique_ptr<AgentTest::AccountsDb> accounts;
    QSharedPointer<XIMSSConnectionInfo> info;
};

/// One "folderReport" as the server writes it.
inline QSharedPointer<InMsg_FolderReport> report(const QString& xml)
{
    auto message = QSharedPointer<InMsg_FolderReport>::create(QStringLiteral("1"));
    const QByteArray text = xml.toUtf8();
    message->fillFrom(XMLNode::parseString(text.constData()));
    return message;
}

} // namespace FolderTest
