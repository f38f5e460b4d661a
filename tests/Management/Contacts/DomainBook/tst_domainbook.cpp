// The domain directory against the loopback server: the folders that the preference
// "DirectoryBooks" names are listed in pages chained by a paging cookie into table
// "DomainBook", at most once a calendar day; a listing cut off resumes from its cookie; an
// empty page or an unchanged cookie ends it; the server search escapes what the user types.

#include "../../../Support/QueuedSpy.h"
#include "../../Agent/Support/AgentTestSupport.h"
#include "../Support/ContactsTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/Modules/Contacts/ContactsSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/DomainBookReader.h"
#include "Contacts/Books/DomainPageReader.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ConcatenateContactsPeerModel.h"
#include "Contacts/Models/ServerContactsPeerModel.h"
#include "Settings/ApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Contacts/ExtendedPhone.h"

#include <XimssTestServer/DirectoryStore.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

// The name and the base DN both repeat the subKey in the fixture's DirectoryBooks text below, so a
// change to one has to be made in the other. The tests find the folder's reader by the name and
// look for the DN in the requests.
const QString People = QStringLiteral("People");
const QString PeopleDn = QStringLiteral("ou=People,o=example.test");

// The %1 takes the number of directory entries the server generates. The hand-written star entry
// lies under ou=Partners, so a listing of People does not count it: 4500 generated entries give
// 4500 rows, not 4501. Bob's accountRights text is what the account rights test reads back.
QByteArray fixture(int generated)
{
    return QStringLiteral(R"({
        "server": { "domain": "example.test", "generatedDirectory": %1,
                    "defaultPrefs": { "EnableDomainBooks": "YES",
                        "DirectoryBooks": "<DirectoryBooks><dictionary><subKey key='People'>ou=People,o=example.test</subKey></dictionary></DirectoryBooks>" },
                    "directory": [ { "dn": "uid=star,ou=Partners,o=example.test", "cn": "Star * Man",
                                     "mail": "star@example.test" } ] },
        "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
                      { "login": "bob", "password": "bob-password", "accountRights": "Settings Users" } ] })")
        .arg(generated)
        .toUtf8();
}

} // namespace

// One run of the program as alice. Destroying a Client and building another within a test stands
// for a restart, because both open the same contacts database file. The plain pointers come from
// the agent and are used only while the Client that owns it lives.
class Client
{
public:
    // Building a Client does not sign it in. The tests use the gap before signIn() to attach
    // spies, put a trigger into the database or make requests too early on purpose.
    Client(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        contacts = agent->getPlugin<ContactsManager>();
        // Stays null when the agent has no contacts plugin or when its domain book is of another
        // class.
        book = contacts ? qobject_cast<DomainBook*>(contacts->getDomainBook()) : nullptr;
        if (contacts) {
            contacts->initialize();
        }
    }
    // Returns false when the agent is not Authorized within ten seconds. Authorized does not mean
    // that the preferences have been read or that a listing has begun, so tests that depend on
    // those wait for them separately.
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }
    /// Waits until the folder has been listed to its end (or has failed).
    bool waitForListing(const QString& name = People)
    {
        // An Error state ends the wait as well as Loaded, so a test that needs a complete listing
        // compares the state afterwards. A folder that stays Closed because it was already listed
        // today would use up the 20 seconds and give false.
        return MaerluneTest::waitFor(
            [&]() {
                // There is no reader until the preference has named the folder, so null means "not
                // yet" here and the lookup is repeated at each poll.
                DomainBookReader* reader = book->readerOf(name);
                return reader
                    && (reader->folder()->getState() == Mailbox::Loaded
                        || reader->folder()->getState() == Mailbox::Error);
            },
            20000);
    }

    std::unique_ptr<XIMSSAgent> agent;
    ContactsManager* contacts = nullptr;
    DomainBook* book = nullptr;
};

// Each test starts its own server first and then builds clients on it, since a Client takes its
// port from the running server. Several clients in a row may share one server and one database
// folder within a test, but nothing in either is carried over to the next test.
class TestDomainBook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    // Made once in initTestCase() and shared by the clients of the whole run, while the server is
    // renewed by each test that needs one.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;

    // Replaces the server with a fresh one of the given directory size. A failed QVERIFY here
    // returns from this helper and not from the calling test, though the test is still marked as
    // failed.
    void startServer(int generated)
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture(generated)));
        QVERIFY(m_server->listen());
    }
    std::unique_ptr<Client> client() { return std::make_unique<Client>(*m_server, *m_accounts); }
    // Reads the database file directly instead of asking the book, so the result is what has
    // really been written. Each row comes as one string with its columns joined by a bar, such as
    // "4500|5|5". The file name contains the user name that Client sets.
    QStringList rows(const QString& sql) const
    {
        return ContactsTest::peekRows(
            AgentManager::instance()->databaseFolder() + QStringLiteral("/alice@example.test_contacts.db"), sql);
    }
    // Gives one element per listDirectory request since the last clearRequests(), in the order of
    // arrival, so the list shows both how many pages were asked for and where each one began.
    QStringList cookiesAsked() const
    {
        QStringList cookies;
        for (const QString& form : AgentTest::requestForms(*m_server, QStringLiteral("listDirectory"))) {
            const int at = form.indexOf(QStringLiteral("cookie="));
            // For "cookie=page-2000 ..." the seven characters of "cookie=" are skipped and the
            // text up to the next space gives "page-2000". An empty string means the attribute was
            // sent without a value, as for a first page, while "-" means it was not sent.
            cookies << (at < 0 ? QStringLiteral("-") : form.mid(at + 7).section(QLatin1Char(' '), 0, 0));
        }
        return cookies;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both registrations are static and serve the whole run, so they are made once, before the
        // first agent is built.
        ContactsDatabase::registerAccountPreparation();
        DomainBook::registerBook();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("domain-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        // Qt Test calls init() before each test function and each data row. The counter gives
        // every call its own folder ("1", "2" and so on), so a listing stored by an earlier test
        // cannot count as already done today.
        static int round = 0;
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QString::number(++round)), false));
    }
    // Runs when the test function has returned. Its clients are local variables and are gone by
    // then, so the server goes last.
    void cleanup() { m_server.reset(); }

    void directoryRecordsAreParsed_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected"); // address|name|organisation|phones|avatar, or "null"
        // The cookie variable holds "kept" before the call. An expected empty string therefore
        // shows that a readable record without a cookie attribute clears it, and an expected
        // "kept" shows that unreadable XML leaves it alone.
        QTest::addColumn<QString>("cookie");
        // The text "none" in cn counts as no name, so the uid is shown instead. The organisation,
        // the phones and the photo are missing, which leaves the three bars at the end.
        QTest::newRow("cn none takes the uid")
            << R"(<directoryData><field name="cn">none</field><field name="uid">jdoe</field><field name="mail">j@x.test</field></directoryData>)"
            << "j@x.test|jdoe|||"
            << "";
        // This row and the next hold the same two fields in opposite order: the choice between cn
        // and uid must not depend on which the server sends first.
        QTest::newRow("a real cn wins over a uid before it")
            << R"(<directoryData><field name="uid">jdoe</field><field name="cn">Jane Doe</field></directoryData>)"
            << "|Jane Doe|||"
            << "";
        QTest::newRow("a real cn wins over a uid after it")
            << R"(<directoryData><field name="cn">Jane Doe</field><field name="uid">jdoe</field></directoryData>)"
            << "|Jane Doe|||"
            << "";
        // The second photo replaces the first, so BBB= remains. The empty mobile field adds no
        // phone, which leaves one entry, written as the number of its type, a colon and its value.
        QTest::newRow("the later photo and only filled phones")
            << R"(<directoryData cookie="page-7"><field name="jpegPhoto">AAA=</field><field name="thumbnailPhoto">BBB=</field><field name="mobile"></field><field name="telephoneNumber">+1 555</field><field name="o">Example</field></directoryData>)"
            << "||Example|1:+1 555|BBB="
            << "page-7";
        QTest::newRow("no XML") << "<directoryData><field"
                                << "null"
                                << "kept";
    }

    void directoryRecordsAreParsed()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        QFETCH(QString, cookie);
        QString readCookie = QStringLiteral("kept");
        if (expected == QLatin1String("null")) {
            // The expected warning has to be announced before the parser runs. It is also a check
            // of its own, because Qt Test fails a test whose announced message does not come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Read xml failed with error")));
        }
        const auto peer = DomainPageReader::createDomainPeer(xml, readCookie);
        QCOMPARE(readCookie, cookie);
        if (expected == QLatin1String("null")) {
            QVERIFY(!peer);
            return;
        }
        QVERIFY(peer);
        QStringList phones;
        for (const ExtendedPhone& phone : peer->getPhoneList()) {
            phones << QStringLiteral("%1:%2").arg(int(phone.getType())).arg(phone.getValue());
        }
        QCOMPARE(QStringList({ peer->getPeer(), peer->getDisplayName(), peer->getOrganization(), phones.join(','),
                                 QString::fromLatin1(peer->getAvatar()) })
                     .join('|'),
            expected);
    }

    void theSearchFilterEscapesWhatTheUserTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filter");
        QTest::newRow("plain") << "ann"
                               << "(|(mail=*ann*)(cn=*ann*))";
        // Each of the four special characters becomes a backslash and its two hex digits: star 2a,
        // brackets 28 and 29, backslash 5c. The doubled backslashes are C++ escapes for single
        // ones. The text goes into the filter twice, once for mail and once for cn.
        QTest::newRow("special characters") << "a*(b)\\c"
                                            << "(|(mail=*a\\2a\\28b\\29\\5cc*)(cn=*a\\2a\\28b\\29\\5cc*))";
        // Unescaped, this text would close the mail term and open another one that matches every
        // address. Escaped, it remains one literal value inside each of the two terms.
        QTest::newRow("a filter of its own") << "*)(mail=*"
                                             << "(|(mail=*\\2a\\29\\28mail=\\2a*)(cn=*\\2a\\29\\28mail=\\2a*))";
        // Empty text gives an empty filter and not a pair of bare stars, and readPage() then sends
        // no filter attribute, as the last check of the next test shows.
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void theSearchFilterEscapesWhatTheUserTypes()
    {
        QFETCH(QString, text);
        QFETCH(QString, filter);
        QCOMPARE(DomainPageReader::searchFilter(text), filter);
    }

    void theServerSearchFindsWhatWasTypedLiterally()
    {
        startServer(30);
        auto alice = client();
        QVERIFY(alice->signIn());
        // The reader's signals come on its own thread, whichever thread the answer came on.
        QSet<QThread*> signalThreads;
        // Uses a new reader for each search and waits for its end, so the searches run one after
        // another and their requests stay in call order. The addresses are sorted because the
        // server's order is not part of what is tested.
        const auto search = [&](const QString& text, int limit) {
            DomainPageReader reader(alice->agent.get());
            QSignalSpy found(&reader, &DomainPageReader::success);
            QSignalSpy finished(&reader, &DomainPageReader::finished);
            // A direct connection runs the lambda on the thread that emits the signal, which is
            // the thread to be recorded. An ordinary connection to this object would run it on the
            // test's thread and hide the difference.
            connect(
                &reader, &DomainPageReader::success, this,
                [&signalThreads] { signalThreads << QThread::currentThread(); }, Qt::DirectConnection);
            connect(
                &reader, &DomainPageReader::finished, this,
                [&signalThreads] { signalThreads << QThread::currentThread(); }, Qt::DirectConnection);
            reader.readPage(limit, text);
            // QVERIFY contains a return without a value, which would not compile in a lambda that
            // returns a QStringList, hence the inner lambda. When the wait fails the search still
            // goes on, so the success spy is checked for being empty below.
            [&]() { QVERIFY(finished.wait(10000)); }();
            QStringList addresses;
            if (!found.isEmpty()) {
                for (const auto& peer : found.first().at(0).value<QVector<QSharedPointer<DomainPeer>>>()) {
                    addresses << peer->getPeer();
                }
            }
            addresses.sort();
            return addresses;
        };
        // A star is a star, not "anything".
        QCOMPARE(search(QStringLiteral("*"), 100), QStringList { "star@example.test" });
        // Generated addresses carry six digits, so of the entries 0 to 29 the text "user00001"
        // matches user000010 to user000019, which makes ten.
        QCOMPARE(search(QStringLiteral("user00001"), 100).size(), 10);
        QCOMPARE(search(QStringLiteral("*)(mail=*"), 100), QStringList());
        // Without a filter the whole directory matches, more than 30 entries, and the limit cuts
        // the answer to five.
        QCOMPARE(search(QString(), 5).size(), 5);
        QCOMPARE(signalThreads, QSet<QThread*> { QThread::currentThread() });
        const QStringList forms = AgentTest::requestForms(*m_server, QStringLiteral("listDirectory"));
        QVERIFY(forms.first().contains(QStringLiteral("filter=(|(mail=*\\2a*)(cn=*\\2a*))")));
        QVERIFY(!forms.last().contains(QStringLiteral("filter=")));
    }

    // A colleague's card (with the photo) is asked for once a calendar day per address; the
    // times are kept in the local settings across starts.
    void photosAreAskedForOnceADay()
    {
        // The contacts manager keeps its request times in these application settings. An ini file
        // in the test's temporary folder takes their place, and the test edits it further down
        // through the same instance.
        ApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("photos.ini")), QSettings::IniFormat));
        startServer(0);
        auto alice = client();
        ContactsManager* contacts = alice->contacts;
        const QString address = QStringLiteral("star@example.test");
        // Before the sign-in the call must leave no time behind. Otherwise the day would count as
        // used and the calls after the sign-in would ask for nothing.
        contacts->updatePhotoIfNeeded(address);
        QVERIFY(contacts->lastPhotoRequest(address).isNull());
        QVERIFY(alice->signIn());
        m_server->clearRequests();
        // The two calls follow each other without a return to the event loop, so the time has to
        // be noted when the request is made, not when the card arrives. Otherwise the second call
        // would ask again.
        contacts->updatePhotoIfNeeded(address);
        contacts->updatePhotoIfNeeded(address);
        QTRY_COMPARE_WITH_TIMEOUT(AgentTest::requestForms(*m_server, QStringLiteral("iqSend")).size(), 1, 10000);
        QVERIFY(AgentTest::requestForms(*m_server, QStringLiteral("iqSend")).first().contains(address));
        QCOMPARE(contacts->lastPhotoRequest(address).date(), QDate::currentDate());

        // Asked yesterday at 23:59 (as stored by an earlier start): asked again today.
        contacts->saveLastPhotoUpdateTime();
        ApplicationSettings* settings = ApplicationSettings::instance();
        settings->beginGroup(contacts->settingKeyForLastPhotoUpdateTime());
        // Except in the day's last minute, 23:59 yesterday is less than 24 hours ago: at 10:00 it
        // is ten hours and one minute. The request that follows shows that the date decides and
        // not the time passed.
        settings->setValue(address, QDateTime(QDate::currentDate().addDays(-1), QTime(23, 59)));
        // A stored value that is not a time must be read as "not asked yet", without disturbing
        // the valid entry beside it.
        settings->setValue(QStringLiteral("noise@example.test"), QStringLiteral("not a time"));
        settings->endGroup();
        contacts->readLastPhotoUpdateTime();
        QCOMPARE(contacts->lastPhotoRequest(address).date(), QDate::currentDate().addDays(-1));
        QVERIFY(contacts->lastPhotoRequest(QStringLiteral("noise@example.test")).isNull());
        contacts->updatePhotoIfNeeded(address);
        QTRY_COMPARE_WITH_TIMEOUT(AgentTest::requestForms(*m_server, QStringLiteral("iqSend")).size(), 2, 10000);
        // Writes the time just noted and reads it back, so that the comparison sees what a later
        // start would find and not merely the value in memory.
        contacts->saveLastPhotoUpdateTime();
        contacts->readLastPhotoUpdateTime();
        QCOMPARE(contacts->lastPhotoRequest(address).date(), QDate::currentDate());
    }

    // Other users' account rights: asked for before the sign-in, sent once the preferences
    // are read; an account the server does not know is an error and keeps nothing.
    void accountRightsAreAskedOnceSignedIn()
    {
        startServer(0);
        auto alice = client();
        // The refusal is told on the account's worker: the spy keeps it on the test's thread.
        QueuedSpy errors(alice->book, &DomainBook::error);
        alice->book->requestAccountRights(QStringLiteral("bob@example.test"));
        alice->book->requestAccountRights(QStringLiteral("nobody@example.test"));
        // Both requests were made before the sign-in, so the server must have seen neither of them
        // yet.
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("accountRightsGet")), QStringList());
        QVERIFY(alice->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(
            alice->book->accountRights(QStringLiteral("bob@example.test")), QStringLiteral("Settings Users"), 10000);
        // The one error belongs to the unknown account. Bob's rights arrive although the request
        // after his is refused, so one failure does not spoil the other answer.
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
        QCOMPARE(
            errors.first().at(0).value<NotificationError>().header(), QStringLiteral("Failed to read domain book"));
        QCOMPARE(alice->book->accountRights(QStringLiteral("nobody@example.test")), QString());
        // The waiting requests go out in the order in which they were made, once each. The list is
        // not cleared afterwards, which is why the next check expects three.
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("accountRightsGet")),
            (QStringList { "userName=bob@example.test", "userName=nobody@example.test" }));

        // Signed in, a request goes at once.
        alice->book->requestAccountRights(QStringLiteral("alice@example.test"));
        QTRY_COMPARE_WITH_TIMEOUT(
            AgentTest::requestForms(*m_server, QStringLiteral("accountRightsGet")).size(), 3, 10000);
    }

    // The server part of the combined contact list: what it asks the directory and when.
    void theCombinedListSearchesTheServerDirectory()
    {
        startServer(30);
        auto alice = client();
        QVERIFY(alice->signIn());
        QVERIFY(alice->waitForListing());
        // The model is made without a parent, so the unique_ptr owns it. It is declared after the
        // client and is therefore destroyed before the agent that it was built on.
        std::unique_ptr<ConcatenateContactsPeerModel> combined(
            ConcatenateContactsPeerModel::createContactsPeerModel(alice->agent.get(), nullptr));
        auto* server = qobject_cast<ServerContactsPeerModel*>(combined->serverContactsModel());
        QVERIFY(server);
        // The testers check the models' rules at every insertion and removal from here on, in the
        // server part as well as in the combined list, and report a breach as a test failure.
        QAbstractItemModelTester tester(server, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester combinedTester(combined.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy finished(server, &ServerContactsPeerModel::selectFinished);
        const auto addresses = [server]() {
            QStringList list;
            for (int row = 0; row < server->rowCount(); ++row)
                list << server->index(row, 0).data(BaseContactsPeerModel::PeerString).toString();
            list.sort();
            return list;
        };
        // The folder and the text are set before select(), which starts the search with them. The
        // old requests are cleared first, so the counts below belong to this search alone. A null
        // folder means that no folder limits it.
        const auto search = [&](const QString& text, bool everywhere, QSharedPointer<Mailbox> folder) {
            m_server->clearRequests();
            combined->setFilterFolder(folder);
            combined->setFindString(text, everywhere);
            combined->select();
        };

        // Server search not allowed: nothing is asked.
        search(QStringLiteral("user00001"), true, {});
        QCOMPARE(server->isServerSearch(), false);
        QCOMPARE(combined->isServerSearch(), false);
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("listDirectory")), QStringList());
        alice->agent->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("ServerSearch"), QStringLiteral("YES"));
        // The new preference reaches the contacts settings some time after setValue(). Without
        // this wait the next search could still run with the server search switched off.
        QTRY_VERIFY(alice->contacts->getSettings()->isServerSearch());

        // Everywhere: the whole directory, at most the limit.
        search(QStringLiteral("user00001"), true, {});
        QVERIFY(combined->isServerSearch());
        // The flag is true while an answer is awaited and false again once selectFinished has
        // come.
        QVERIFY(server->isSelected());
        QVERIFY(finished.wait(10000));
        QVERIFY(!server->isSelected());
        QCOMPARE(addresses().size(), 10);
        QVERIFY(addresses().first().startsWith(QStringLiteral("user00001")));
        QStringList forms = AgentTest::requestForms(*m_server, QStringLiteral("listDirectory"));
        QCOMPARE(forms.size(), 1);
        // The space directly after "baseDN=" is part of the check: it shows that the base is
        // empty, so that the whole directory is searched.
        QVERIFY2(forms.first().contains(QStringLiteral("limit=100 baseDN= ")), qPrintable(forms.first()));
        // The rows carry their records and show in the combined list after the account's own
        // (the same ten people, listed from the domain folder the account keeps).
        QTRY_COMPARE(combined->contactsModel()->rowCount(), 10);
        // Ten rows of the account's own contacts and ten from the server. The same people are not
        // merged, and row 0 of the server part becomes row 10 of the combined list.
        QCOMPARE(combined->rowCount(), 20);
        const QModelIndex first = combined->mapFromSource(server->index(0, 0));
        QCOMPARE(first.row(), 10);
        QCOMPARE(first.data(BaseContactsPeerModel::PeerObjectPeerType).toInt(), int(ContactPeerItem::Domain));
        QVERIFY(first.data(BaseContactsPeerModel::isLoadedData).toBool());
        QVERIFY(server->fetchPeer(server->index(0, 0))->peerObject());

        // In a domain folder: under its base DN.
        const QSharedPointer<Mailbox> people = alice->book->readerOf(People)->folder();
        search(QStringLiteral("user00001"), false, people);
        QVERIFY(finished.wait(10000));
        forms = AgentTest::requestForms(*m_server, QStringLiteral("listDirectory"));
        QCOMPARE(forms.size(), 1);
        QVERIFY2(forms.first().contains(QStringLiteral("baseDN=") + PeopleDn), qPrintable(forms.first()));
        QCOMPARE(addresses().size(), 10);
        // Kept on purpose past the next search. That search empties the model, but a plain
        // QModelIndex is not updated and still says row 9, which fetchPeer() then has to refuse.
        const QModelIndex last = server->index(9, 0);

        // In an address book, not everywhere: nothing asked, the rows go.
        search(QStringLiteral("user0000"), false, QSharedPointer<Mailbox>::create(QStringLiteral("Contacts")));
        QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("listDirectory")), QStringList());
        QVERIFY(!combined->isServerSearch());
        QCOMPARE(server->rowCount(), 0);
        // A row past the end of the results.
        QTest::ignoreMessage(QtCriticalMsg, "ServerContactsPeerModel cache index 9 out of range ");
        QVERIFY(!server->fetchPeer(last));

        // A newer search stops the running one: only its own rows ever show.
        QSignalSpy inserted(server, &QAbstractItemModel::rowsInserted);
        // Forgets the searches before, so that the count below begins at zero.
        finished.clear();
        search(QStringLiteral("user00001"), true, {});
        search(QStringLiteral("user00002"), true, {});
        // Two are expected because the search that was stopped also reports its end. The rows are
        // inserted only once, since the stopped search adds none and the newer one brings its ten
        // together.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        QTRY_COMPARE(addresses().size(), 10);
        QCOMPARE(inserted.count(), 1);
        for (const QString& address : addresses())
            QVERIFY(address.startsWith(QStringLiteral("user00002")));
    }

    void theFolderIsListedInPagesOnceADay()
    {
        startServer(4500);
        auto alice = client();
        QVERIFY(alice->book);
        // The spies are attached before the sign-in, because the folder may be added and its first
        // page stored while signIn() is still waiting.
        QSignalSpy stored(alice->book, &DomainBook::insertOrUpdatePeerList);
        QSignalSpy added(alice->book, &DomainBook::addedFolder);
        QVERIFY(alice->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QVERIFY(alice->waitForListing());
        QCOMPARE(alice->book->readerOf(People)->folder()->getState(), Mailbox::Loaded);
        // The server gives out pages of 2000. The first two requests bring entries 0 to 1999 and
        // 2000 to 3999, and the third brings the remaining 500 and ends the listing without a
        // fourth request.
        QCOMPARE(cookiesAsked(), (QStringList { "", "page-2000", "page-4000" }));
        QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 3, 10000);
        // The smallest and the largest state being equal shows that every row has the same one, so
        // no row is left in an in-between state after a full listing.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*), MIN(ObjectState), MAX(ObjectState) FROM DomainBook "
                                     "WHERE Folder = 'People'")),
            QStringList { "4500|5|5" });
        // A finished listing leaves an empty cookie and a filled UpdateDt. The two go together:
        // the date holds back the next listing today, and the empty cookie makes a later one begin
        // at the first page.
        QCOMPARE(rows(QStringLiteral("SELECT Name, BaseDN, Cookie, UpdateDt IS NOT NULL FROM DomainFolder")),
            QStringList { "People|ou=People,o=example.test||1" });
        QCOMPARE(rows(QStringLiteral("SELECT Organization FROM DomainBook WHERE Peer = 'user000000@example.test'")),
            QStringList { "example.test" });

        // The same day: the next sign-in lists nothing.
        alice.reset();
        m_server->clearRequests();
        auto later = client();
        QSignalSpy prefsRead(
            later->agent->getPlugin<PrefSettingsManager>(), &PrefSettingsManager::readCustomSettingsCompleted);
        QVERIFY(later->signIn());
        // The signal may already have come while signIn() was waiting, and wait() only notices a
        // new one, so the count is looked at first.
        QVERIFY(prefsRead.count() > 0 || prefsRead.wait(10000));
        // The book decides when the preferences have been read: the folder was not opened.
        QCOMPARE(later->book->readerOf(People)->folder()->getState(), Mailbox::Closed);
        QCOMPARE(cookiesAsked(), QStringList());

        // Listed yesterday at 23:59: read again from its first page; who left the directory
        // meanwhile is announced and goes.
        later.reset();
        // Takes ten entries out, beginning with the second. All ten belong to People, as the fall
        // from 4500 rows to 4490 shows at the end.
        m_server->withState([](XimssTest::ServerState& state) { state.directory.entries.remove(1, 10); });
        // The date is changed while no client is running, and the next one reads it at its start.
        // As the time is 23:59, less than a full day has usually passed, yet the folder is due
        // because the date is another one.
        ContactsTest::peekRows(
            AgentManager::instance()->databaseFolder() + QStringLiteral("/alice@example.test_contacts.db"),
            QStringLiteral("UPDATE DomainFolder SET UpdateDt = '%1'")
                .arg(QDateTime(QDate::currentDate().addDays(-1), QTime(23, 59)).toString(Qt::ISODate)));
        m_server->clearRequests();
        auto nextDay = client();
        QSignalSpy deleted(nextDay->book, &DomainBook::deletedPeers);
        QVERIFY(nextDay->signIn());
        QVERIFY(nextDay->waitForListing());
        QCOMPARE(cookiesAsked(), (QStringList { "", "page-2000", "page-4000" }));
        // Who is gone is known only when the last page has been read, so the ten come in one
        // signal and not page by page.
        QTRY_COMPARE_WITH_TIMEOUT(deleted.count(), 1, 10000);
        QCOMPARE(deleted.first().at(0).value<QVector<QSharedPointer<DomainPeer>>>().size(), 10);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DomainBook")), QStringList { "4490" });
    }

    void anInterruptedListingResumesFromItsCookie()
    {
        startServer(4500);
        {
            // The inner block ends the first client before its stored state is changed, so the
            // change cannot be overwritten by it.
            auto first = client();
            QVERIFY(first->signIn());
            QVERIFY(first->waitForListing());
        }
        // As if the program had ended after the first page of a new listing.
        ContactsTest::peekRows(
            AgentManager::instance()->databaseFolder() + QStringLiteral("/alice@example.test_contacts.db"),
            QStringLiteral("UPDATE DomainFolder SET Cookie = 'page-2000', UpdateDt = NULL"));
        m_server->withState([](XimssTest::ServerState& state) { state.directory.entries.remove(1, 10); });
        m_server->clearRequests();
        auto again = client();
        QSignalSpy deleted(again->book, &DomainBook::deletedPeers);
        QVERIFY(again->signIn());
        QVERIFY(again->waitForListing());
        QCOMPARE(cookiesAsked(), (QStringList { "page-2000", "page-4000" }));
        // Nothing was marked, so nothing goes: the resumed listing is not a full read.
        QCOMPARE(deleted.count(), 0);
        // The server now holds 4490 people, but the ten rows stay. A listing that skips the first
        // page cannot tell someone who has left from someone on a page it did not read.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*), MAX(ObjectState) FROM DomainBook")), QStringList { "4500|5" });
        QCOMPARE(rows(QStringLiteral("SELECT Cookie FROM DomainFolder")), QStringList { "" });
    }

    // A page that cannot be written ends the listing in Error and its cookie is not stored
    // (the page asked for meanwhile is dropped), so the next listing reads it again.
    void aPageThatCannotBeWrittenIsReadAgainByTheNextListing()
    {
        startServer(4500);
        const QString file
            = AgentManager::instance()->databaseFolder() + QStringLiteral("/alice@example.test_contacts.db");
        {
            auto alice = client();
            // The trigger needs the table, which exists once the client has been built, and it
            // must be there before the sign-in starts the listing. Entry 2100 lies on the second
            // page, so the first page is stored normally.
            QCOMPARE(ContactsTest::peekRows(file,
                         QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DomainBook WHEN NEW.Peer = "
                                        "'user002100@example.test' BEGIN SELECT RAISE(ABORT, 'disk full'); END")),
                QStringList());
            QSignalSpy stored(alice->book, &DomainBook::insertOrUpdatePeerList);
            QVERIFY(alice->signIn());
            QVERIFY(alice->waitForListing());
            QCOMPARE(alice->book->readerOf(People)->folder()->getState(), Mailbox::Error);
            // The entries 2000 to 2099 come before the refused one on the same page, yet none of
            // them is left. A page is stored whole or not at all.
            QCOMPARE(rows(QStringLiteral("SELECT COUNT(*), MAX(Peer) FROM DomainBook")),
                QStringList { "2000|user001999@example.test" });
            // The stored cookie is the one that came with the first page, which is where the
            // refused page begins. With UpdateDt still NULL the folder does not count as listed
            // today, so the next start goes on from there.
            QCOMPARE(rows(QStringLiteral("SELECT Cookie, UpdateDt IS NULL FROM DomainFolder")),
                QStringList { "page-2000|1" });
            QCOMPARE(alice->book->readerOf(People)->cookie(), QStringLiteral("page-2000"));
            QCOMPARE(stored.count(), 1);
        }
        // Counted again after the client has ended, to catch anything its worker might still have
        // written from the page asked for meanwhile.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DomainBook")), QStringList { "2000" });
        QCOMPARE(ContactsTest::peekRows(file, QStringLiteral("DROP TRIGGER refuse")), QStringList());
        m_server->clearRequests();
        auto again = client();
        QVERIFY(again->signIn());
        QVERIFY(again->waitForListing());
        QCOMPARE(again->book->readerOf(People)->folder()->getState(), Mailbox::Loaded);
        QCOMPARE(cookiesAsked(), (QStringList { "page-2000", "page-4000" }));
        // The number of different peers equals the number of rows, so going on after the failure
        // stored nobody twice.
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Peer) FROM DomainBook")), QStringList { "4500|4500" });
        QCOMPARE(rows(QStringLiteral("SELECT Cookie, UpdateDt IS NOT NULL FROM DomainFolder")), QStringList { "|1" });
    }

    void anEmptyPageOrAnUnchangedCookieEndsTheListing_data()
    {
        QTest::addColumn<QString>("secondPage"); // the second page's one record, or none
        QTest::newRow("empty page") << QString();
        QTest::newRow("unchanged cookie")
            << R"(<directoryData cookie="page-1"><field name="mail">b@example.test</field></directoryData>)";
    }

    void anEmptyPageOrAnUnchangedCookieEndsTheListing()
    {
        QFETCH(QString, secondPage);
        startServer(0);
        const auto record = [](const QString& xml) { return XimssTest::XmlElement::parse(xml); };
        // The scripted replies are used up in order, one per request: this one answers the first
        // page and the next one answers the request with the cookie "page-1".
        m_server->scriptReply(QStringLiteral("listDirectory"),
            XimssTest::ScriptedReply::success({ record(QStringLiteral(
                R"(<directoryData cookie="page-1"><field name="mail">a@example.test</field></directoryData>)")) }));
        // The second row answers "page-1" with "page-1" again. Followed blindly, such a cookie
        // would ask for the same page without end.
        m_server->scriptReply(QStringLiteral("listDirectory"),
            secondPage.isEmpty() ? XimssTest::ScriptedReply::success()
                                 : XimssTest::ScriptedReply::success({ record(secondPage) }));
        auto alice = client();
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("ended with an empty page or an unchanged cookie")));
        QVERIFY(alice->signIn());
        QVERIFY(alice->waitForListing());
        // An end of this kind counts as a complete listing and not as an error. The cookie is
        // cleared and the date is set, so the folder is not asked for again today.
        QCOMPARE(alice->book->readerOf(People)->folder()->getState(), Mailbox::Loaded);
        QCOMPARE(cookiesAsked(), (QStringList { "", "page-1" }));
        QCOMPARE(rows(QStringLiteral("SELECT Cookie, UpdateDt IS NOT NULL FROM DomainFolder")), QStringList { "|1" });
    }

    void foldersFollowTheDirectoryBooksPreference()
    {
        startServer(50);
        auto alice = client();
        QVERIFY(alice->signIn());
        QVERIFY(alice->waitForListing());
        // The spies start after People has been listed, so the one folder counted as added below
        // is Partners.
        QSignalSpy added(alice->book, &DomainBook::addedFolder);
        QSignalSpy removed(alice->book, &DomainBook::removedFolder);
        // The book's signals leave its lock: a slot may wait for a thread that reads the book.
        std::vector<std::unique_ptr<QThread>> readers;
        QStringList lockHeldAt;
        const auto readFromAnotherThread = [&](const QString& signal) {
            // The second thread calls a method that needs the book's lock. If the signal were
            // emitted with the lock held, that thread could not finish while the slot waits for
            // it.
            readers.emplace_back(QThread::create([book = alice->book]() { book->folders(); }));
            readers.back()->start();
            // The wait is limited, so a held lock ends up as the signal's name in the list, which
            // the last check compares with an empty one, and the test does not hang.
            if (!readers.back()->wait(20000)) {
                lockHeldAt << signal;
            }
        };
        // The direct connection makes the slot run inside the emission, on the emitting thread. A
        // queued one would run after the lock had been released and would prove nothing.
        connect(
            alice->book, &DomainBook::addedFolder, this, [&]() { readFromAnotherThread("addedFolder"); },
            Qt::DirectConnection);
        connect(
            alice->book, &DomainBook::removedFolder, this, [&]() { readFromAnotherThread("removedFolder"); },
            Qt::DirectConnection);
        auto* prefs = alice->agent->getPlugin<PrefSettingsManager>();
        // The user's own value adds a book; the server's default still lists People.
        prefs->setValue(QStringLiteral("DirectoryBooks"),
            QStringLiteral("<dictionary><subKey key=\"Partners\">ou=Partners,o=example.test</subKey>"
                           "<subKey key=\"\">o=nowhere</subKey></dictionary>"));
        // Of the two subKeys just set one has no name. It is skipped, so a single folder is added.
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QVERIFY(alice->waitForListing(QStringLiteral("Partners")));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT Folder, COUNT(*) FROM DomainBook GROUP BY Folder")),
            (QStringList { "Partners|1", "People|50" }), 10000);

        // A photo from the server's vCard reaches the entries of that address.
        QVERIFY(m_server->queueMessage(m_server->sessionIds(QStringLiteral("alice")).value(0),
            QStringLiteral("<iqRead peer=\"star@example.test\" type=\"result\"><vCard><PHOTO><TYPE>image/png</TYPE>"
                           "<BINVAL>c3Rhcg==</BINVAL></PHOTO></vCard></iqRead>")));
        // The photo is stored as the same Base64 text that came in BINVAL. The message was pushed
        // by the server without a request from this test.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Avatar FROM DomainBook WHERE Peer = 'star@example.test'")),
            QStringList { "c3Rhcg==" }, 10000);

        // Dropping it removes the folder with its entries.
        prefs->setValue(QStringLiteral("DirectoryBooks"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QCOMPARE(removed.first().at(0).value<QSharedPointer<DomainFolder>>()->fullName(), QStringLiteral("Partners"));
        // Read without a retry: the entries must already be gone from the database when
        // removedFolder arrives.
        QCOMPARE(rows(QStringLiteral("SELECT Folder, COUNT(*) FROM DomainBook GROUP BY Folder")),
            QStringList { "People|50" });
        QCOMPARE(rows(QStringLiteral("SELECT Name FROM DomainFolder")), QStringList { "People" });
        QVERIFY(!alice->book->readerOf(QStringLiteral("Partners")));
        // A QThread must have finished before it is destroyed, or Qt ends the program. That
        // matters when the shorter wait inside the slot has run out.
        for (const auto& reader : readers) {
            QVERIFY(reader->wait(10000));
        }
        // One thread for the folder added and one for the folder removed. Without this count the
        // empty list below could also mean that the slots did not run.
        QCOMPARE(readers.size(), size_t(2));
        QCOMPARE(lockHeldAt, QStringList());
    }

    void directoryBooksAreParsedFromThePreference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("books");
        QTest::newRow("two books, one without a name")
            << R"(<dictionary><subKey key="A">o=a</subKey><subKey key="">o=x</subKey><subKey key="B">o=b</subKey></dictionary>)"
            << QStringList { "A=o=a", "B=o=b" };
        // An exact repetition is dropped, while the next row keeps two books that share a name but
        // differ in their base DN. The pair of both identifies a book.
        QTest::newRow("the same book twice")
            << R"(<d><subKey key="A">o=a</subKey><subKey key="A">o=a</subKey></d>)" << QStringList { "A=o=a" };
        QTest::newRow("same name, other base")
            << R"(<d><subKey key="A">o=a</subKey><subKey key="A">o=b</subKey></d>)" << QStringList { "A=o=a", "A=o=b" };
        // The first subKey is complete, but the text breaks off after it. The result is empty and
        // not the part read so far, so damaged text does not yield half a list.
        QTest::newRow("malformed") << R"(<d><subKey key="A">o=a</subKey><subKey)" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }

    void directoryBooksAreParsedFromThePreference()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, books);
        // Of the five rows only this one may warn. Empty text is no error, so nothing is announced
        // for it.
        if (QByteArray(QTest::currentDataTag()) == "malformed") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Read xml failed with error")));
        }
        QStringList found;
        for (const DirectoryBookInfo& book : ContactsSettings::parseDirectoryBooks(text)) {
            found << book.name() + QLatin1Char('=') + book.baseDn();
        }
        // Sorted so that the parser's order does not matter. The expected lists are written in
        // sorted order for the same reason.
        found.sort();
        QCOMPARE(found, books);
    }
};

// The Q_OBJECT class is defined in this .cpp and not in a header, so the moc output has to be
// included after it.
QTEST_MAIN(TestDomainBook)
#include "tst_domainbook.moc"
