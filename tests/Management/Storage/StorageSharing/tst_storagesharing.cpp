// Attributes, links, access lists and subscriptions of the storage manager against the
// loopback server: the attributes a listing reads, sharing by link online and offline with
// its replay, the link's form, the access password kept out of the logs, access lists written
// (also to the folders below) with their notices, and subscriptions to what bob shares.

#include "../Support/StorageLogCapture.h"
#include "../Support/StorageTestSupport.h"

#include "Agent/Connection/LogMasking.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Database/NotificationError.h"
#include "Folders/IAccessNoticeSender.h"
#include "Storage/FileAttributeTransactions.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/FileSubscriptionTransactions.h"
#include "Storage/StorageCommands.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Storage/StorageTreeResolver.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtTest>

using namespace StorageTest;
using Kestrune::Environment::ACLData;
using Kestrune::Environment::ObjectState;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

// Three accounts in the roles the tests need: alice signs in and owns five files in four folders,
// bob shares a folder and a single file with her and keeps "secret" to himself, carol has no files
// and so shares nothing. Folders exist here just as parts of file paths. Adding a file or folder
// to alice changes the number in attributeReads() and the list in
// aListingReadsTheAttributesOfEveryEntry().
QByteArray sharingFixture()
{
    return R"({
        "server": { "domain": "example.test" },
        "accounts": [
            { "login": "alice", "password": "alice-password", "realName": "Alice Example",
              "files": {
                  "docs/a.txt": { "text": "alpha" },
                  "docs/sub/b.txt": { "text": "bravo" },
                  "docs/sub/deeper/c.txt": { "text": "charlie" },
                  "top.txt": { "text": "top" },
                  "private/notes.txt": { "text": "notes" }
              },
              "fileAcls": { "docs": { "carol": "r" } },
              "fileAccessPasswords": { "top.txt": "Secret-001" } },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example",
              "files": {
                  "shared/plans/q1.txt": { "text": "first" },
                  "shared/plans/q2.txt": { "text": "second" },
                  "shared/a.txt": { "text": "a" },
                  "secret/x.txt": { "text": "x" }
              },
              "fileAcls": { "shared/plans": { "alice": "r" }, "shared/a.txt": { "alice": "r" } } },
            { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
        ]
    })";
}

/// The mail plug-in's part that the storage uses: records the access notices it is asked for.
class RecordingNoticeSender : public QObject, public IBasePlugin, public IAccessNoticeSender
{
public:
    // The messages and connection changes are of no interest here, so these overrides do nothing;
    // module() answers Mail, the module this plug-in stands in for.
    bool processInMessage(QSharedPointer<InMessageBase>) override { return false; }
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::Mail; }
    void sendACLMail(
        Kestrune::Environment::DomainType type, const QString& folderName, const QStringList& receivers) override
    {
        // One line for each notice, such as "2|docs|bob": the domain type as its enumerator's
        // number, the folder, then the receivers joined by commas. Renumbering the enumeration
        // therefore changes the expected text. Folder and receivers go in by one two-argument
        // arg(), so a percent sign in a folder name is not taken for a place marker.
        notices << QStringLiteral("%1|%2|%3").arg(int(type)).arg(folderName, receivers.join(QLatin1Char(',')));
    }
    QStringList notices;
};

// Takes a copy, so the caller's list keeps its order. The sort is by character code and
// case-sensitive, thus "Shared2" would come before "shared"; expected lists have to be written in
// that order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The tests share one session with its loopback server, made in initTestCase() and reset before
// each test, while the agents are made by the tests themselves. What an agent holds is read
// through its StorageManager, what the server holds through withState() and the recorded requests.
// Answers arrive asynchronously, so a test waits for a signal or polls for a state before it
// compares.
class TestStorageSharing : public QObject
{
    Q_OBJECT

    std::unique_ptr<StorageSession> m_session;

    /// A signed-in agent whose first listing ended, with its attribute reads answered.
    std::unique_ptr<XIMSSAgent> listedAgent()
    {
        // The session's helper waits for the listing alone; the attribute reads are counted here.
        // The count runs over the requests recorded so far, so a test that makes a second agent
        // has to clear them first, or the nine reads of the first agent would end this wait at
        // once. A request counted is not yet a value in the tree, hence the polling for passwords
        // and access lists in the tests.
        auto agent = m_session->listedAgent();
        if (!agent) {
            return nullptr;
        }
        // The attribute reads of the listing end after it: wait for the server's last answer.
        if (!MaerluneTest::waitFor(
                [&] { return m_session->requests(QStringLiteral("fileAttrRead")).size() >= attributeReads(); },
                10000)) {
            return nullptr;
        }
        return agent;
    }

    /// alice's entries that a whole listing reads the attributes of.
    int attributeReads() const { return 9; }

    // Polls the check for up to ten seconds and tells whether it came true. The result has to go
    // through QVERIFY: a timeout ends nothing by itself.
    template <typename Check>
    static bool settle(Check check)
    {
        return MaerluneTest::waitFor(check, 10000);
    }

    // The password is copied out inside withState(), so the comparison needs no further access to
    // the server's state. The account is dereferenced unchecked: the login must be one of the
    // fixture's. A path without a password gives an empty string.
    QString serverPassword(const QString& login, const QString& path)
    {
        QString password;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            password = state.findAccount(login)->fileAccessPasswords.value(path);
        });
        return password;
    }

    // Looks at alice's entries alone, with a path relative to her root. The keys are the users,
    // the values their rights as letters, as in "bob" to "lr"; an entry without a list gives an
    // empty map.
    QMap<QString, QString> serverAcl(const QString& path)
    {
        QMap<QString, QString> acl;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            acl = state.findAccount(QStringLiteral("alice"))->fileAcls.value(path);
        });
        return acl;
    }

    // The order is the server's own, so a test that compares without sorting also checks the order
    // in which the paths were added.
    QStringList serverSubscriptions()
    {
        QStringList list;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            list = state.findAccount(QStringLiteral("alice"))->fileSubscriptions;
        });
        return list;
    }

private Q_SLOTS:
    // The error signal carries a NotificationError, which a QSignalSpy can record just when the
    // type is known to the meta-type system, so it is registered before the first spy. The storage
    // plug-in is registered before the first agent is made, because the agents take their
    // StorageManager from it.
    void initTestCase()
    {
        qRegisterMetaType<NotificationError>();
        StorageManager::registerPlugin();
        m_session = std::make_unique<StorageSession>(sharingFixture());
        QVERIFY(m_session->start());
    }

    // The tests change the server's passwords, lists, files and subscriptions and leave replies
    // scripted; each one counts on starting from the fixture again, whatever ran before it.
    void init() { m_session->reset(); }

    // With a dot this is the pointer's own reset, which destroys the session; init() calls the
    // session's reset() through the arrow and keeps it.
    void cleanupTestCase() { m_session.reset(); }

    void aListingReadsTheAttributesOfEveryEntry()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);

        const auto reads = m_session->requests(QStringLiteral("fileAttrRead"));
        QStringList asked;
        for (const auto& read : reads) {
            QStringList fields;
            for (const auto& field : read.children()) {
                fields << field.name() + QLatin1Char('=') + field.text();
            }
            // Both attributes are asked for in one request, in this order, which is why the number
            // of reads equals the number of entries.
            QCOMPARE(fields, QStringList({ QStringLiteral("field=accessPwd"), QStringLiteral("field=ACL") }));
            asked << read.attribute(QStringLiteral("fileName"));
        }
        // Every entry once.
        QCOMPARE(sorted(asked),
            QStringList({ "docs", "docs/a.txt", "docs/sub", "docs/sub/b.txt", "docs/sub/deeper",
                "docs/sub/deeper/c.txt", "private", "private/notes.txt", "top.txt" }));

        // Polled, since the server having received a read does not mean that its answer has been
        // applied to the tree yet.
        QTRY_COMPARE(
            storage->findStorageFromRoot(QStringLiteral("top.txt"))->accessPwd(), QStringLiteral("Secret-001"));
        QTRY_VERIFY(storage->findStorageFromRoot(QStringLiteral("docs"))->acl().contains(QStringLiteral("carol")));
        // The list on "docs" stays with "docs": the file in it shows no access list of its own.
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("docs/a.txt"))->acl().isEmpty());
        // The rows keep them: a restart shows them before any listing.
        agent.reset();
        // This agent is initialized but not signed in, so whatever it finds must come from the
        // database the first agent left. The first one is destroyed beforehand, so that the two do
        // not work on the same database at once.
        auto offline = m_session->makeAgent();
        offline->initializeAllPlugins();
        StorageManager* restarted = StorageSession::manager(*offline);
        QCOMPARE(restarted->findStorageFromRoot(QStringLiteral("top.txt"))->accessPwd(), QStringLiteral("Secret-001"));
        QVERIFY(restarted->findStorageFromRoot(QStringLiteral("docs"))->acl().contains(QStringLiteral("carol")));
    }

    void anAnswerWithoutAttributesClearsThem()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // The password must have arrived once before the server drops it; otherwise the emptiness
        // checked at the end could be that of an entry whose attributes were not read yet.
        QTRY_VERIFY(!storage->findStorageFromRoot(QStringLiteral("top.txt"))->accessPwd().isEmpty());
        // Both attributes are dropped for the whole account, so the next read of "top.txt" and
        // that of "docs" are answered with nothing in them. The client has to take that as "none"
        // and not as "unchanged".
        m_session->server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->fileAccessPasswords.clear();
            alice->fileAcls.clear();
        });
        // The spy is set up before the refresh is asked for, so the signal cannot slip by in
        // between. The empty path refreshes from the root.
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QString());
        QVERIFY(finished.wait(10000));
        QTRY_VERIFY(storage->findStorageFromRoot(QStringLiteral("top.txt"))->accessPwd().isEmpty());
        QTRY_VERIFY(storage->findStorageFromRoot(QStringLiteral("docs"))->acl().isEmpty());
    }

    // An entry moved or removed between its listing and its attribute read has none to give:
    // that answer tells the user nothing, and the other entries still take theirs.
    void anAttributeReadOfAnEntryGoneMeanwhileIsNoError()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy errors(storage, &StorageManager::error);
        // The requests are not cleared here, so the reads of the refresh are counted on top of the
        // earlier ones: with nine before, the wait below ends at eighteen.
        const int readsBefore = m_session->requests(QStringLiteral("fileAttrRead")).size();
        // Replaces the answer to an attribute read of the coming refresh. It is set after
        // listedAgent(), so that the first listing got its attributes undisturbed.
        m_session->server.scriptReply(
            QStringLiteral("fileAttrRead"), XimssTest::ScriptedReply::error(404, QStringLiteral("Unknown file")));
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QString());
        QVERIFY(finished.wait(10000));
        QVERIFY(settle([&] {
            return m_session->requests(QStringLiteral("fileAttrRead")).size() >= readsBefore + attributeReads();
        }));
        // The other entries' attributes reach the manager's thread after the reads; under load
        // that takes longer than the default wait.
        QTRY_VERIFY_WITH_TIMEOUT(
            storage->findStorageFromRoot(QStringLiteral("docs"))->acl().contains(QStringLiteral("carol")), 20000);
        // Checked last, after the reads of the refresh have reached the server and "docs" has its
        // list: an error raised by the refused read has had its time to show up.
        QCOMPARE(errors.count(), 0);
    }

    // The answers of a listing's attribute reads that arrive after a refresh has begun (it
    // builds the server's tree anew, whose entries are not listed again yet) are the entries'
    // all the same; the refresh's own reads answered "Unknown file" keep them.
    void attributesAnsweredWhileARefreshListsAgainAreKept()
    {
        // The hold must be in place before the agent signs in, as the reads follow the listing
        // without a pause.
        m_session->server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("fileAttrRead")).always());
        // The session's listedAgent() is called and not the one of this class: with the replies
        // held, the later packages are not sent, the ninth read would not arrive, and the wait in
        // this class would time out and give null.
        auto agent = m_session->listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // The reads go in the listing's order, a few to a package, each package after the answer
        // to the one before: the first, held back, holds that of "docs".
        QVERIFY(settle([&] {
            for (const auto& read : m_session->requests(QStringLiteral("fileAttrRead"))) {
                if (read.attribute(QStringLiteral("fileName")) == QLatin1String("docs")) {
                    return true;
                }
            }
            return false;
        }));
        // Makes sure that the held answer has not been applied; without this the list found later
        // could have come before the refresh.
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("docs"))->acl().isEmpty());

        // The order matters. The old hold is cleared first, since clearing later would also drop
        // the two new settings. From here on listings take three seconds and new attribute reads
        // are refused, so the access list of "docs" can come just from the answer still held back
        // from the first listing.
        m_session->server.clearScriptsAndFaults();
        m_session->server.injectFault(XimssTest::Fault::delay(3000).forTag(QStringLiteral("fileList")).always());
        m_session->server.scriptReply(QStringLiteral("fileAttrRead"),
            XimssTest::ScriptedReply::error(404, QStringLiteral("Unknown file")).always());
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QString());
        // Released after the refresh has begun and while its listing is delayed, which puts the
        // old answers into the gap this test is about: the server's tree is being rebuilt and
        // "docs" is not listed in it again yet.
        m_session->server.releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(
            storage->findStorageFromRoot(QStringLiteral("docs"))->acl().contains(QStringLiteral("carol")), 10000);

        QVERIFY(finished.wait(20000));
        // Nine reads of the first listing and nine of the refresh: at eighteen the refused ones
        // have been sent too.
        QVERIFY(
            settle([&] { return m_session->requests(QStringLiteral("fileAttrRead")).size() >= 2 * attributeReads(); }));
        QTest::qWait(300); // the refused reads' answers are applied: they change nothing
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("docs"))->acl().contains(QStringLiteral("carol")));
        QCOMPARE(errors.count(), 0);
    }

    void sharingByLinkSetsAFreshPasswordAndRevokingTakesItAway()
    {
        // The capture's sink joins the loggers before the agent's threads write to them: a
        // logger's sinks are not to be changed while another thread writes.
        auto agent = m_session->makeAgent();
        StorageTest::LogCapture log({ QStringLiteral("default"),
            QString::fromStdString(Kestrune::LoggerRegistry::instance()
                                       ->registerNetworkLogger(agent->getConnectionInfo())
                                       .backend()
                                       ->name()) });
        // The spy is connected before the plug-ins start and before signing in, so the end of the
        // first listing is recorded however early it comes.
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy listed(storage, &StorageManager::finishedRefresh);
        agent->initializeAllPlugins();
        QVERIFY(StorageSession::signIn(*agent));
        // QSignalSpy::wait() waits for a further emission and ignores those already recorded. If
        // the listing ended during signIn(), waiting alone would time out, hence the look at the
        // count first. The same pair is used wherever an answer may be quick.
        QVERIFY(listed.count() > 0 || listed.wait(10000));
        QVERIFY(settle([&] { return m_session->requests(QStringLiteral("fileAttrRead")).size() >= attributeReads(); }));
        // A path below "private" is needed: as the rows of theLinkOfAnEntry() show, such a link
        // carries the password, while one below "public" does not. The log check further down
        // would prove little with a link without a password.
        const auto entry = storage->findStorageFromRoot(QStringLiteral("private/notes.txt"));
        QSignalSpy shared(storage, &StorageManager::sharedLink);
        QSignalSpy revoked(storage, &StorageManager::revokeLink);

        storage->share(entry);
        QVERIFY(shared.count() > 0 || shared.wait(10000)); // the answer may come before the wait
        // Compares the pointers: the signal hands over the very entry that was shared, not a copy,
        // so the password can be read from "entry" afterwards.
        QCOMPARE(shared.first().at(0).value<QSharedPointer<StorageBase>>(), entry);
        const QString password = entry->accessPwd();
        // The password is generated by the client, so the test cannot know its text; it checks the
        // length of ten and that the server keeps the same text as the entry.
        QCOMPARE(password.size(), 10);
        QCOMPARE(serverPassword(QStringLiteral("alice"), QStringLiteral("private/notes.txt")), password);
        QCOMPARE(entry->objectState(), ObjectState::osSynced);
        // Sharing what is shared already sends nothing.
        const int writes = m_session->requests(QStringLiteral("fileAttrWrite")).size();
        storage->share(entry);
        QCOMPARE(m_session->requests(QStringLiteral("fileAttrWrite")).size(), writes);
        // The link carries the password; no log line does.
        QVERIFY(QUrl::fromPercentEncoding(storage->composeSharedLink(entry).toUtf8()).contains(password));
        QVERIFY2(!log.text().contains(password), qPrintable(log.text()));

        storage->unshare(entry);
        QVERIFY(revoked.wait(10000));
        QVERIFY(entry->accessPwd().isEmpty());
        QVERIFY(serverPassword(QStringLiteral("alice"), QStringLiteral("private/notes.txt")).isEmpty());
        // Revoking is announced by its own signal; sharedLink still counts the first share alone,
        // the second one having announced nothing.
        QCOMPARE(shared.count(), 1);
        QVERIFY(!log.text().contains(password));
        // Unsharing what has no link sends nothing.
        storage->unshare(entry);
        QCOMPARE(m_session->requests(QStringLiteral("fileAttrWrite")).size(), writes + 1);
    }

    void aShareMadeOfflineIsReplayedOnce()
    {
        {
            // This agent lives for the inner block alone. It fills the database with the listing
            // and is gone before the next one opens it, which then knows the entries without
            // having signed in.
            auto agent = listedAgent();
            QVERIFY(agent);
        }
        // The counts below are to cover the second agent alone, from its offline share to the
        // replay.
        m_session->server.clearRequests();
        auto agent = m_session->makeAgent();
        agent->initializeAllPlugins();
        StorageManager* storage = StorageSession::manager(*agent);
        const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
        QVERIFY(entry);
        storage->share(entry);
        // The share is in the journal and the entry is marked as changed, but the password is not
        // shown on it yet: a link made from it now would not be accepted by the server.
        QCOMPARE(entry->objectState(), ObjectState::osChanged);
        QVERIFY(entry->accessPwd().isEmpty()); // until the server took it

        QSignalSpy shared(storage, &StorageManager::sharedLink);
        QVERIFY(StorageSession::signIn(*agent));
        QVERIFY(shared.count() > 0 || shared.wait(10000));
        // Polled in addition to the signal, which may be emitted before the entry's state is
        // settled.
        QVERIFY(settle([&] { return entry->objectState() == ObjectState::osSynced; }));
        QCOMPARE(entry->accessPwd().size(), 10);
        QCOMPARE(serverPassword(QStringLiteral("alice"), QStringLiteral("docs/a.txt")), entry->accessPwd());
        // One write in all: the change recorded offline was sent once, and signing in did not send
        // it again. The empty journal below means that a later start has nothing left to replay.
        QCOMPARE(m_session->requests(QStringLiteral("fileAttrWrite")).size(), 1);
        QCOMPARE(
            rows(storage->getDbEngine(), QStringLiteral("SELECT Command FROM File_OfflineChanges")), QStringList());
    }

    void aRefusedShareKeepsItsRowAndReports()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        const auto entry = storage->findStorageFromRoot(QStringLiteral("docs/a.txt"));
        // Set after the listing and before share(), so that the refusal meets the write of this
        // share.
        m_session->server.scriptReply(
            QStringLiteral("fileAttrWrite"), XimssTest::ScriptedReply::error(5, QStringLiteral("not allowed")));
        QSignalSpy errors(storage, &StorageManager::error);
        QSignalSpy shared(storage, &StorageManager::sharedLink);
        storage->share(entry);
        QVERIFY(errors.wait(10000));
        const auto notice = errors.first().at(0).value<NotificationError>();
        QCOMPARE(notice.header(), QStringLiteral("Failed to share"));
        QCOMPARE(notice.text(), QStringLiteral("a.txt"));
        // The entry goes to the error state without taking the password the server refused, and
        // the journal row stays, unlike after a share that succeeded, where the table ends up
        // empty.
        QTRY_COMPARE(entry->objectState(), ObjectState::osError);
        QVERIFY(entry->accessPwd().isEmpty());
        QCOMPARE(shared.count(), 0);
        QCOMPARE(rows(storage->getDbEngine(), QStringLiteral("SELECT Command FROM File_OfflineChanges")),
            QStringList({ QStringLiteral("share") }));
    }

    void theLinkOfAnEntry_data()
    {
        // Each row gives the connection, the entry and the exact link. The host and the account
        // are the same in all rows, and the password "Pw-1" is set on every entry, so the rows
        // below "public" also show that it is left out there.
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<QString>("link");
        const QString host = QStringLiteral("://files.example.test");
        // A port is left out of the link just when it is the usual one of its scheme: 443 with
        // TLS, 80 without. The two crossed rows below keep ":443" and ":80", so testing the number
        // without the scheme would fail them.
        QTest::newRow("TLS on 443") << true << 443 << "public/a b.txt" << false
                                    << "https" + host + "/~user1@example.test/public/a%20b.txt";
        QTest::newRow("plain on 80") << false << 80 << "public/a.txt" << false
                                     << "http" + host + "/~user1@example.test/public/a.txt";
        QTest::newRow("plain on 443") << false << 443 << "public/a.txt" << false
                                      << "http" + host + ":443/~user1@example.test/public/a.txt";
        QTest::newRow("TLS on 80") << true << 80 << "public/a.txt" << false
                                   << "https" + host + ":80/~user1@example.test/public/a.txt";
        // A folder is not addressed by its path but opened in the file browser page, with the path
        // as the "subDir" argument.
        QTest::newRow("another port") << true << 9100 << "public/docs" << true
                                      << "https" + host
                + ":9100/filebrowser.wtlx?subDir=~user1@example.test/public/docs";
        // Below "private" the link starts with "protected" and the parts "pwd" and the password go
        // right before the last name: "private/docs/a.txt" gives "protected/docs/pwd/Pw-1/a.txt".
        // With nothing between "private" and the name, as in the next row, they follow "protected"
        // directly.
        QTest::newRow("private file") << true << 443 << "private/docs/a.txt" << false
                                      << "https" + host + "/~user1@example.test/protected/docs/pwd/Pw-1/a.txt";
        QTest::newRow("directly in private") << true << 443 << "private/a.txt" << false
                                             << "https" + host + "/~user1@example.test/protected/pwd/Pw-1/a.txt";
        QTest::newRow("private folder") << true << 443 << "private/docs" << true
                                        << "https" + host
                + "/filebrowser.wtlx?subDir=~user1@example.test/protected/pwd/Pw-1/docs";
        // The path is encoded as UTF-8 bytes: the five letters of the name take two bytes each and
        // give ten escapes, while the dot and the extension stay as they are.
        QTest::newRow("letters beyond ASCII")
            << true << 443 << QStringLiteral("public/Отчёт.txt") << false
            << "https" + host + "/~user1@example.test/public/%D0%9E%D1%82%D1%87%D1%91%D1%82.txt";
    }

    void theLinkOfAnEntry()
    {
        QFETCH(bool, tls);
        QFETCH(int, port);
        QFETCH(QString, fullName);
        QFETCH(bool, isDir);
        QFETCH(QString, link);
        // The connection is filled in by hand and the link comes from the static function, so
        // these rows need neither an agent nor the server.
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setServer(QStringLiteral("files.example.test"));
        info->setSSL(tls);
        info->setRemotePort(port);
        info->setUserName(QStringLiteral("user1@example.test"));
        // The entry is made from its folder and its short name: "private/docs/a.txt" is split into
        // "private/docs" and "a.txt".
        const QString directory = StorageBase::parentDirName(fullName);
        const QString name = StorageBase::shortFileName(fullName);
        QSharedPointer<StorageBase> entry;
        if (isDir) {
            entry = QSharedPointer<StorageFileDir>::create(directory, name);
        } else {
            entry = QSharedPointer<StorageFile>::create(directory, name);
        }
        entry->setAccessPwd(QStringLiteral("Pw-1"));
        QCOMPARE(StorageManager::ComposeSharedLink(info, entry), link);
    }

    void linkPasswordsAndAccessPasswordsAreMaskedInLogs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        // The password reaches up to the next slash, the equals sign in it included; stopping
        // there would leave "=abcd" in the log. The file name after it is kept.
        QTest::newRow("link in a message") << "<sendIM peer=\"bob\">https://h/~a/protected/pwd/Xy-9=abcd/f.txt</sendIM>"
                                           << "<sendIM peer=\"bob\">https://h/~a/protected/pwd/.../f.txt</sendIM>";
        // Everything inside accessPwd is replaced, the inner key element included, while the id
        // and the file name stay readable for whoever looks into the log.
        QTest::newRow("attribute write")
            << "<fileAttrWrite id=\"5\" fileName=\"a\"><accessPwd><key>Xy-9=abcd</key></accessPwd></fileAttrWrite>"
            << "<fileAttrWrite id=\"5\" fileName=\"a\"><accessPwd>...</accessPwd></fileAttrWrite>";
        // A text may end within the password, with no slash to close it; the end of the text then
        // ends the masked part.
        QTest::newRow("link cut short") << "see https://h/~a/protected/pwd/Xy-9"
                                        << "see https://h/~a/protected/pwd/...";
    }

    void linkPasswordsAndAccessPasswordsAreMaskedInLogs()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(LogMasking::maskCredentials(text), masked);
    }

    void accessListsAreWrittenToTheFoldersBelowAndNoticesGoToNewGrantees()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        auto* notices = new RecordingNoticeSender;
        agent->attachPlugin(notices);
        StorageManager* storage = StorageSession::manager(*agent);
        // Declared after the agent and therefore destroyed before it, as the model was created for
        // that agent.
        std::unique_ptr<StorageFileDirsModel> model(
            StorageFileDirsModel::createStorageFileDirsModel(agent.get(), nullptr));
        StorageFileDirItem* docs = model->item(QStringLiteral("docs"));
        QVERIFY(docs);

        // carol keeps reading, bob gains rights, dave's rights go.
        ACLData before;
        before.fromXml(Kestrune::Environment::DomainType::Folder,
            QStringLiteral(
                "<ACLNote><aclElem pattern=\"carol\">r</aclElem><aclElem pattern=\"dave\">r</aclElem></ACLNote>"));
        ACLData after;
        after.fromXml(Kestrune::Environment::DomainType::Folder,
            QStringLiteral(
                "<ACLNote><aclElem pattern=\"bob\">lr</aclElem><aclElem pattern=\"carol\">r</aclElem></ACLNote>"));
        // The difference is what decides about the notices: bob is new, carol is the same in both
        // lists, dave is gone.
        const ACLData changes = ACLData::difference(before, after);
        m_session->server.clearRequests();
        // The full new list is what gets written, and the changes go along with it. The last
        // argument extends the write to the folders below; the offline test passes false and gets
        // a single write.
        storage->updateStorageAcl(docs, after, changes, true);
        // The writes are read below without another wait, so this also requires that the notice
        // comes after the last of them was sent.
        QVERIFY(settle([&] { return !notices->notices.isEmpty(); }));

        QStringList written;
        for (const auto& write : m_session->requests(QStringLiteral("fileAttrWrite"))) {
            written << write.attribute(QStringLiteral("fileName"));
            const auto* acl = write.firstChild(QStringLiteral("ACL"));
            QVERIFY(acl);
            QStringList keys;
            for (const auto& subKey : acl->children()) {
                keys << subKey.attribute(QStringLiteral("key")) + QLatin1Char('=') + subKey.text();
            }
            // Every write carries the complete list and not the difference: carol is in it
            // although nothing changed for her, and dave is taken away by being absent.
            QCOMPARE(keys, QStringList({ QStringLiteral("bob=lr"), QStringLiteral("carol=r") }));
        }
        // The folders below first (never the files), the item itself last.
        QCOMPARE(written, QStringList({ "docs/sub", "docs/sub/deeper", "docs" }));
        QCOMPARE(serverAcl(QStringLiteral("docs/sub")).value(QStringLiteral("bob")), QStringLiteral("lr"));
        QVERIFY(serverAcl(QStringLiteral("docs/a.txt")).isEmpty());
        // One notice for three written folders, naming the folder the user changed and bob alone.
        // Neither carol, who had her rights before, nor dave, who lost his, is told.
        QCOMPARE(notices->notices, QStringList({ QStringLiteral("2|docs|bob") }));
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("docs"))->acl().contains(QStringLiteral("bob")));

        // Rights only taken away: written, and nobody is told.
        notices->notices.clear();
        // The same call on a file, again with the flag for the folders below set: a file has none,
        // so one write is expected.
        StorageFileDirItem* file = model->item(QStringLiteral("docs/a.txt"));
        ACLData none;
        storage->updateStorageAcl(file, none, ACLData::difference(after, none), true);
        // The requests were not cleared since the first half: three writes for the folders and
        // this one make four.
        QVERIFY(settle([&] { return m_session->requests(QStringLiteral("fileAttrWrite")).size() == 4; }));
        QTRY_COMPARE(storage->findStorageFromRoot(QStringLiteral("docs/a.txt"))->objectState(), ObjectState::osSynced);
        QVERIFY(notices->notices.isEmpty());
        // Clearing a list still sends the ACL element, but without children; leaving the element
        // out would not tell the server that the list is now empty.
        QCOMPARE(m_session->requests(QStringLiteral("fileAttrWrite"))
                     .last()
                     .firstChild(QStringLiteral("ACL"))
                     ->children()
                     .size(),
            0);
    }

    void anAccessListWrittenOfflineIsReplayedOnce()
    {
        {
            auto agent = listedAgent();
            QVERIFY(agent);
        }
        m_session->server.clearRequests();
        auto agent = m_session->makeAgent();
        // Not signed in yet: the entries come from the database of the first agent, and the change
        // below can go nowhere but into the journal.
        agent->initializeAllPlugins();
        StorageManager* storage = StorageSession::manager(*agent);
        std::unique_ptr<StorageFileDirsModel> model(
            StorageFileDirsModel::createStorageFileDirsModel(agent.get(), nullptr));
        StorageFileDirItem* file = model->item(QStringLiteral("docs/a.txt"));
        QVERIFY(file);
        ACLData acl;
        acl.fromXml(Kestrune::Environment::DomainType::File,
            QStringLiteral("<ACLNote><aclElem pattern=\"bob\">r</aclElem></ACLNote>"));
        // The list serves as the changes too, because the file had none before and everything in
        // it is new.
        storage->updateStorageAcl(file, acl, acl, false);
        QCOMPARE(rows(storage->getDbEngine(), QStringLiteral("SELECT Command FROM File_OfflineChanges")),
            QStringList({ QStringLiteral("acl") }));
        QVERIFY(serverAcl(QStringLiteral("docs/a.txt")).isEmpty());

        QVERIFY(StorageSession::signIn(*agent));
        QVERIFY(settle([&] {
            return serverAcl(QStringLiteral("docs/a.txt")).value(QStringLiteral("bob")) == QLatin1String("r");
        }));
        // Waited for separately: the server has the new list before its answer reaches the client
        // and the journal row is removed.
        QVERIFY(settle([&] {
            return rows(storage->getDbEngine(), QStringLiteral("SELECT Command FROM File_OfflineChanges")).isEmpty();
        }));
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("docs/a.txt"))->acl().contains(QStringLiteral("bob")));
        // Counted after the journal is empty, so a replay that sent the change twice would be
        // seen.
        QCOMPARE(m_session->requests(QStringLiteral("fileAttrWrite")).size(), 1);
    }

    void refreshingAFolderOfAnotherUserListsWhatItShows()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // Subscribing to one file brings in just that file with the folders above it; "plans"
        // beside it is not subscribed and turns up through the refresh below.
        storage->addSubscription({ QStringLiteral("~bob/shared/a.txt") });
        QVERIFY(settle([&] { return storage->findStorageFromRoot(QStringLiteral("~bob/shared/a.txt")) != nullptr; }));
        // The folder that holds the subscribed file, listed again, shows all bob shares in it.
        m_session->server.clearRequests();
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        storage->refreshStorageFileDir(QStringLiteral("~bob/shared"));
        QVERIFY(finished.wait(10000));
        QVERIFY(settle(
            [&] { return storage->findStorageFromRoot(QStringLiteral("~bob/shared/plans/q1.txt")) != nullptr; }));
        // The refresh must not lose the subscribed file, and must not show "secret", which bob
        // shares with nobody.
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("~bob/shared/a.txt")));
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("~bob/secret")));
        QCOMPARE(m_session->requests(QStringLiteral("fileSubList")).size(), 0); // the folder itself is listed
    }

    void subscriptionsAreKeptByTheServerAndListedIntoTheTree()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        m_session->server.clearRequests();

        // Mixes a folder, an empty path and a file: the two real ones must get through although
        // the one between them is dropped.
        storage->addSubscription(
            { QStringLiteral("~bob/shared/plans"), QString(), QStringLiteral("~bob/shared/a.txt") });
        QVERIFY(settle([&] {
            return storage->findStorageFromRoot(QStringLiteral("~bob/shared/plans/q2.txt")) != nullptr
                && storage->findStorageFromRoot(QStringLiteral("~bob/shared/a.txt")) != nullptr;
        }));
        const auto update = m_session->requests(QStringLiteral("fileSubUpdate")).first();
        QCOMPARE(update.children().size(), 2); // the empty path is left out
        for (const auto& child : update.children()) {
            QCOMPARE(child.attribute(QStringLiteral("mode")), QStringLiteral("add"));
        }
        // Compared unsorted: the server keeps the subscriptions in the order of the call.
        QCOMPARE(serverSubscriptions(), QStringList({ "~bob/shared/plans", "~bob/shared/a.txt" }));
        // The folder that holds a subscribed entry stands for its owner at the top; what a
        // subscribed folder holds is not a subscription of its own.
        const QStringList below = { "~bob/shared/a.txt", "~bob/shared/plans" };
        // The files in "plans" are in the tree by now but are missing from this answer, as the
        // subscription is to their folder.
        QCOMPARE(sorted(storage->subscriptionsFor(QStringLiteral("~bob/shared")).toList()), below);
        QCOMPARE(sorted(storage->subscriptionsFor(QStringLiteral("~bob")).toList()), below);
        QVERIFY(storage->subscriptionsFor(QStringLiteral("~carol")).isEmpty());

        // A new start lists them from the server's list.
        agent.reset();
        // With the database gone, what the next agent shows of bob can come from the server alone.
        // The old agent is destroyed first, since it was using that file.
        QFile::remove(m_session->databasePath());
        // Cleared before the new agent starts, both for the attribute reads that listedAgent()
        // counts and for the single read of the subscription list checked below.
        m_session->server.clearRequests();
        agent = listedAgent();
        QVERIFY(agent);
        storage = StorageSession::manager(*agent);
        QCOMPARE(m_session->requests(QStringLiteral("fileSubList")).size(), 1);
        QVERIFY(settle(
            [&] { return storage->findStorageFromRoot(QStringLiteral("~bob/shared/plans/q1.txt")) != nullptr; }));
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("~bob/shared/a.txt")));
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("~bob/secret")));

        // Ending one, then the rest with the owner root. Ending what a subscribed folder holds
        // (the subscription panel does, for what it lists unticked in a folder it subscribes to)
        // leaves it in the folder; its answer comes before the one after it.
        QSignalSpy removed(storage, &StorageManager::storageRemoves);
        storage->removeSubscription(QStringLiteral("~bob/shared/plans/q1.txt"));
        storage->removeSubscription(QStringLiteral("~bob/shared/a.txt"));
        QVERIFY(removed.count() > 0 || removed.wait(10000)); // the answer may come before the wait
        // The file was subscribed by itself, so it leaves the tree with its subscription; "q1.txt"
        // stays, being held by the subscription to "plans".
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("~bob/shared/a.txt")));
        QVERIFY(storage->findStorageFromRoot(QStringLiteral("~bob/shared/plans/q1.txt")));
        // Ending a subscription sends the same request as adding one, and the missing "mode"
        // attribute is what tells them apart. isNull() asks for the attribute to be absent, not
        // for it to be empty.
        QVERIFY(m_session->requests(QStringLiteral("fileSubUpdate"))
                    .last()
                    .children()
                    .first()
                    .attribute(QStringLiteral("mode"))
                    .isNull());
        // By now "plans" is the one subscription left, so the list passed on is
        // "~bob/shared/plans" and "~bob". The owner root is not a subscription itself, and the
        // call has to cope with it among real ones.
        QVector<QString> rest = storage->subscriptionsFor(QStringLiteral("~bob"));
        rest << QStringLiteral("~bob");
        storage->removeSubscription(rest);
        QVERIFY(settle([&] { return !storage->findStorageFromRoot(QStringLiteral("~bob/shared")); }));
        QVERIFY(serverSubscriptions().isEmpty());
    }

    void aSubscribedFileDownloadsAndOthersOfBobsFilesDoNot()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        storage->addSubscription({ QStringLiteral("~bob/shared/plans") });
        QVERIFY(settle(
            [&] { return storage->findStorageFromRoot(QStringLiteral("~bob/shared/plans/q2.txt")) != nullptr; }));
        QTemporaryDir target;
        // The tree hands out the common base type, while downloadFile() is given a StorageFile;
        // for a folder the cast would give null.
        const auto file
            = storage->findStorageFromRoot(QStringLiteral("~bob/shared/plans/q2.txt")).dynamicCast<StorageFile>();
        std::unique_ptr<FileDownloadManager> download(
            storage->downloadFile(file, target.filePath(QStringLiteral("q2.txt"))));
        QVERIFY(download);
        // The signal is overloaded, so the version with a string has to be picked by its argument
        // type.
        QSignalSpy complete(download.get(), qOverload<const QString&>(&FileDownloadManager::complete));
        QVERIFY(complete.wait(10000));
        QFile copy(target.filePath(QStringLiteral("q2.txt")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("second"));

        // What bob keeps to himself is not served, whatever the client asks for.
        const auto secret = QSharedPointer<StorageFile>::create(QStringLiteral("~bob/secret"), QStringLiteral("x.txt"));
        std::unique_ptr<FileDownloadManager> refused(
            storage->downloadFile(secret, target.filePath(QStringLiteral("x.txt"))));
        QVERIFY(refused);
        QSignalSpy failed(refused.get(), &HttpFileDownloader::exceptionReceived);
        QVERIFY(failed.wait(10000));
        // A refused download must not leave a file behind, not even an empty one.
        QVERIFY(!QFile::exists(target.filePath(QStringLiteral("x.txt"))));
    }

    void theServerKeepsAttributesWithTheirEntry()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy renamed(storage, &StorageManager::storageRenamed);
        // The new name is a full path, so this moves the file into "docs" as well. The password
        // set on "top.txt" has to go with it and leave nothing under the old path.
        storage->renameFile(storage->findStorageFromRoot(QStringLiteral("top.txt")), QStringLiteral("docs/top.txt"));
        QVERIFY(renamed.count() > 0 || renamed.wait(10000)); // the rename may be announced before the wait
        QCOMPARE(serverPassword(QStringLiteral("alice"), QStringLiteral("docs/top.txt")), QStringLiteral("Secret-001"));
        QVERIFY(serverPassword(QStringLiteral("alice"), QStringLiteral("top.txt")).isEmpty());
        QSignalSpy removed(storage, &StorageManager::storageRemoves);
        // Builds on the move above: removing "docs" has to drop its own access list and also the
        // password of the file just moved into it.
        storage->removeStorage(storage->findStorageFromRoot(QStringLiteral("docs")));
        QVERIFY(removed.count() > 0 || removed.wait(10000)); // the answer may come before the wait
        QVERIFY(serverAcl(QStringLiteral("docs")).isEmpty());
        QVERIFY(serverPassword(QStringLiteral("alice"), QStringLiteral("docs/top.txt")).isEmpty());
    }

    void emptySubscriptionArgumentsSendNothing()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        m_session->server.clearRequests();
        // The message has to be announced before the call that logs it. Qt also fails the test
        // when an announced message does not come, so this checks the warning as well as hiding
        // it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("files.*is empty")));
        storage->removeSubscription(QVector<QString>());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("file.*is null or empty")));
        // The overload for a single path, with its own warning; the call before it took the one
        // for a list.
        storage->removeSubscription(QString());
        // Something that is sent after them arrives alone.
        QSignalSpy quota(storage, &StorageManager::quotaUpdated);
        // Serves as a marker: once its answer is here, an update sent by the two calls before it
        // would have been recorded by the server, so finding none is no matter of timing.
        storage->freeSpaceRequest();
        QVERIFY(quota.wait(10000));
        QVERIFY(m_session->requests(QStringLiteral("fileSubUpdate")).isEmpty());
    }

    void whatBobSharesIsFoundByWalkingHisTree()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        QSignalSpy received(storage, &StorageManager::sharedReceived);
        // Takes the bare login, while the answer names the owner root "~bob", and the paths in it
        // start with that root.
        storage->resolveSharedFolders(QStringLiteral("bob"));
        QVERIFY(received.wait(10000));
        QCOMPARE(received.first().at(0).toString(), QStringLiteral("~bob"));
        // "shared" is in the answer although bob set no list on it: it is the way to "plans" and
        // "a.txt", which he shares. "secret" is missing. Sorted, since the order of the walk is
        // not part of the check.
        QCOMPARE(sorted(received.first().at(1).toStringList()),
            QStringList({ "~bob/shared", "~bob/shared/a.txt", "~bob/shared/plans", "~bob/shared/plans/q1.txt",
                "~bob/shared/plans/q2.txt" }));
        // Nothing of it enters the trees.
        QVERIFY(!storage->findStorageFromRoot(QStringLiteral("~bob")));

        // Someone who shares nothing: an empty answer.
        received.clear();
        storage->resolveSharedFolders(QStringLiteral("carol"));
        QVERIFY(received.wait(10000));
        QCOMPARE(received.first().at(1).toStringList(), QStringList());
    }

    void theResolverListsEveryFolderItMeetsAndEndsOnce()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        m_session->server.clearRequests();
        // A listing that fails half-way still ends the walk.
        m_session->server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("bob"))->fileAcls.insert(QStringLiteral("Shared2"), { { "alice", "r" } });
            state.findAccount(QStringLiteral("bob"))
                ->files.insert(QStringLiteral("Shared2/z.txt"), { "z", QDateTime::currentDateTimeUtc() });
        });
        StorageTreeResolver resolver(agent.get(), QStringLiteral("~bob"));
        QSignalSpy found(&resolver, &StorageTreeResolver::fileReceived);
        QSignalSpy finished(&resolver, &StorageTreeResolver::finished);
        // Refuses one listing, the first, which is that of the root. That walk has nothing to go
        // on and ends with an empty list; the second resolver gets real answers again.
        m_session->server.scriptReply(
            QStringLiteral("fileList"), XimssTest::ScriptedReply::error(5, QStringLiteral("busy")).times(1));
        resolver.exec();
        QVERIFY(finished.wait(10000));
        // A caller waits for this signal to take the result, so it has to come after a failure
        // too, and not twice.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toStringList(), QStringList());
        // Once the server answers: two folders listed besides the root, the letter case of
        // "directory" only as the server writes it.
        StorageTreeResolver second(agent.get(), QStringLiteral("~bob"));
        QSignalSpy secondFinished(&second, &StorageTreeResolver::finished);
        QSignalSpy secondFound(&second, &StorageTreeResolver::fileReceived);
        second.exec();
        QVERIFY(secondFinished.wait(10000));
        QCOMPARE(secondFinished.count(), 1);
        // Each entry is reported once as it is found and is in the final list once; a folder
        // walked twice or an entry left out of the list would make the numbers differ.
        QCOMPARE(secondFound.count(), secondFinished.first().at(0).toStringList().size());
        QVERIFY(secondFinished.first().at(0).toStringList().contains(QStringLiteral("~bob/Shared2/z.txt")));
    }

    void storedUploadsBecomeFilesAndAFailedStoreIsReported()
    {
        auto agent = listedAgent();
        QVERIFY(agent);
        StorageManager* storage = StorageSession::manager(*agent);
        // Puts an upload straight into every session the server has, so that a store can refer to
        // it by its id without a real upload coming first.
        m_session->server.withState([&](XimssTest::ServerState& state) {
            for (auto& session : state.sessions) {
                session.uploads.insert(
                    QStringLiteral("up-1"), XimssTest::UploadedFile { "uploaded bytes", "text/plain" });
            }
        });
        // Made by hand and not taken from the tree: the file does not exist yet, and the store is
        // what creates it on the server.
        auto file = QSharedPointer<StorageFile>::create(QStringLiteral("docs"), QStringLiteral("new.txt"));
        auto* store = storage->createStorageCommand<FileStoreCommand>(file);
        store->setUploadId(QStringLiteral("up-1"));
        QSignalSpy stored(store, &AbstractCommand::succeeded);
        store->exec();
        QVERIFY(stored.count() > 0 || stored.wait(10000)); // the answer may come before the wait
        QByteArray data;
        m_session->server.withState([&](XimssTest::ServerState& state) {
            // value() gives an empty entry for a missing path, so a store that did not take place
            // shows up as a difference in the bytes.
            data = state.findAccount(QStringLiteral("alice"))->files.value(QStringLiteral("docs/new.txt")).data;
        });
        QCOMPARE(data, QByteArray("uploaded bytes"));
        // An entry without a row of its own leaves no journal row behind.
        QCOMPARE(
            rows(storage->getDbEngine(), QStringLiteral("SELECT Command FROM File_OfflineChanges")), QStringList());

        // The same file again, now with an id the server does not know: the refusal has to come
        // from the upload and not from the path.
        auto missing = storage->createStorageCommand<FileStoreCommand>(file);
        missing->setUploadId(QStringLiteral("no-such-upload"));
        QSignalSpy failed(missing, &AbstractCommand::failed);
        QSignalSpy errors(storage, &StorageManager::error);
        missing->exec();
        QVERIFY(failed.count() > 0 || failed.wait(10000)); // the answer may come before the wait
        // Read without a wait of its own, so the user's error has to be out by the time the
        // command reports its failure.
        QCOMPARE(errors.first().at(0).value<NotificationError>().header(), QStringLiteral("Failed to store"));
    }
};

// Runs the tests with a QCoreApplication: signals and waits need its event loop, but nothing here
// needs a screen. The moc output is included after it, because the class with Q_OBJECT is declared
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStorageSharing)
#include "tst_storagesharing.moc"
