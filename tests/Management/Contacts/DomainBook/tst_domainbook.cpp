// The domain directory against the loopback server: the folders that the preference
// "DirectoryBooks" names are listed in pages chained by a paging cookie into table
// "DomainBook", at most once a calendar day; a listing cut off resumes from its cookie; an
// empty page or an unchanged cookie ends it; the server search escapes what the user types.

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
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Contacts/ExtendedPhone.h"

#include <XimssTestServer/DirectoryStore.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

const QString People = QStringLiteral("People");
const QString PeopleDn = QStringLiteral("ou=People,o=example.test");

QByteArray fixture(int generated)
{
    return QStringLiteral(R"({
        "server": { "domain": "example.test", "generatedDirectory": %1,
                    "defaultPrefs": { "EnableDomainBooks": "YES",
                        "DirectoryBooks": "<DirectoryBooks><dictionary><subKey key='People'>ou=People,o=example.test</subKey></dictionary></DirectoryBooks>" },
                    "directory": [ { "dn": "uid=star,ou=Partners,o=example.test", "cn": "Star * Man",
                                     "mail": "star@example.test" } ] },
        "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" } ] })")
        .arg(generated)
        .toUtf8();
}

} // namespace

class Client
{
public:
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
        book = contacts ? qobject_cast<DomainBook*>(contacts->getDomainBook()) : nullptr;
        if (contacts) {
            contacts->initialize();
        }
    }
    bool signIn()
    {
        agent->prepareState();
        return QTest::qWaitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }
    /// Waits until the folder has been listed to its end (or has failed).
    bool waitForListing(const QString& name = People)
    {
        return QTest::qWaitFor(
            [&]() {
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

class TestDomainBook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;

    void startServer(int generated)
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture(generated)));
        QVERIFY(m_server->listen());
    }
    std::unique_ptr<Client> client() { return std::make_unique<Client>(*m_server, *m_accounts); }
    QStringList rows(const QString& sql) const
    {
        return ContactsTest::peekRows(
            AgentManager::instance()->databaseFolder() + QStringLiteral("/alice@example.test_contacts.db"), sql);
    }
    QStringList cookiesAsked() const
    {
        QStringList cookies;
        for (const QString& form : AgentTest::requestForms(*m_server, QStringLiteral("listDirectory"))) {
            const int at = form.indexOf(QStringLiteral("cookie="));
            cookies << (at < 0 ? QStringLiteral("-") : form.mid(at + 7).section(QLatin1Char(' '), 0, 0));
        }
        return cookies;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ContactsDatabase::registerAccountPreparation();
        DomainBook::registerBook();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("domain-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        static int round = 0;
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QString::number(++round)), false));
    }
    void cleanup() { m_server.reset(); }

    void directoryRecordsAreParsed_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected"); // address|name|organisation|phones|avatar, or "null"
        QTest::addColumn<QString>("cookie");
        QTest::newRow("cn none takes the uid")
            << R"(<directoryData><field name="cn">none</field><field name="uid">jdoe</field><field name="mail">j@x.test</field></directoryData>)"
            << "j@x.test|jdoe|||"
            << "";
        QTest::newRow("a real cn wins over a uid before it")
            << R"(<directoryData><field name="uid">jdoe</field><field name="cn">Jane Doe</field></directoryData>)"
            << "|Jane Doe|||"
            << "";
        QTest::newRow("a real cn wins over a uid after it")
            << R"(<directoryData><field name="cn">Jane Doe</field><field name="uid">jdoe</field></directoryData>)"
            << "|Jane Doe|||"
            << "";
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
        QTest::newRow("special characters") << "a*(b)\\c"
                                            << "(|(mail=*a\\2a\\28b\\29\\5cc*)(cn=*a\\2a\\28b\\29\\5cc*))";
        QTest::newRow("a filter of its own") << "*)(mail=*"
                                             << "(|(mail=*\\2a\\29\\28mail=\\2a*)(cn=*\\2a\\29\\28mail=\\2a*))";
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
        const auto search = [&](const QString& text, int limit) {
            DomainPageReader reader(alice->agent.get());
            QSignalSpy found(&reader, &DomainPageReader::success);
            QSignalSpy finished(&reader, &DomainPageReader::finished);
            reader.readPage(limit, text);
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
        QCOMPARE(search(QStringLiteral("user00001"), 100).size(), 10);
        QCOMPARE(search(QStringLiteral("*)(mail=*"), 100), QStringList());
        QCOMPARE(search(QString(), 5).size(), 5);
        const QStringList forms = AgentTest::requestForms(*m_server, QStringLiteral("listDirectory"));
        QVERIFY(forms.first().contains(QStringLiteral("filter=(|(mail=*\\2a*)(cn=*\\2a*))")));
        QVERIFY(!forms.last().contains(QStringLiteral("filter=")));
    }

    void theFolderIsListedInPagesOnceADay()
    {
        startServer(4500);
        auto alice = client();
        QVERIFY(alice->book);
        QSignalSpy stored(alice->book, &DomainBook::insertOrUpdatePeerList);
        QSignalSpy added(alice->book, &DomainBook::addedFolder);
        QVERIFY(alice->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QVERIFY(alice->waitForListing());
        QCOMPARE(alice->book->readerOf(People)->folder()->getState(), Mailbox::Loaded);
        QCOMPARE(cookiesAsked(), (QStringList { "", "page-2000", "page-4000" }));
        QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 3, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*), MIN(ObjectState), MAX(ObjectState) FROM DomainBook "
                                     "WHERE Folder = 'People'")),
            QStringList { "4500|5|5" });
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
        QVERIFY(prefsRead.count() > 0 || prefsRead.wait(10000));
        // The book decides when the preferences have been read: the folder was not opened.
        QCOMPARE(later->book->readerOf(People)->folder()->getState(), Mailbox::Closed);
        QCOMPARE(cookiesAsked(), QStringList());

        // Listed yesterday at 23:59: read again from its first page; who left the directory
        // meanwhile is announced and goes.
        later.reset();
        m_server->withState([](XimssTest::ServerState& state) { state.directory.entries.remove(1, 10); });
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
        QTRY_COMPARE_WITH_TIMEOUT(deleted.count(), 1, 10000);
        QCOMPARE(deleted.first().at(0).value<QVector<QSharedPointer<DomainPeer>>>().size(), 10);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DomainBook")), QStringList { "4490" });
    }

    void anInterruptedListingResumesFromItsCookie()
    {
        startServer(4500);
        {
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
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*), MAX(ObjectState) FROM DomainBook")), QStringList { "4500|5" });
        QCOMPARE(rows(QStringLiteral("SELECT Cookie FROM DomainFolder")), QStringList { "" });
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
        m_server->scriptReply(QStringLiteral("listDirectory"),
            XimssTest::ScriptedReply::success({ record(QStringLiteral(
                R"(<directoryData cookie="page-1"><field name="mail">a@example.test</field></directoryData>)")) }));
        m_server->scriptReply(QStringLiteral("listDirectory"),
            secondPage.isEmpty() ? XimssTest::ScriptedReply::success()
                                 : XimssTest::ScriptedReply::success({ record(secondPage) }));
        auto alice = client();
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("ended with an empty page or an unchanged cookie")));
        QVERIFY(alice->signIn());
        QVERIFY(alice->waitForListing());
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
        QSignalSpy added(alice->book, &DomainBook::addedFolder);
        QSignalSpy removed(alice->book, &DomainBook::removedFolder);
        auto* prefs = alice->agent->getPlugin<PrefSettingsManager>();
        // The user's own value adds a book; the server's default still lists People.
        prefs->setValue(QStringLiteral("DirectoryBooks"),
            QStringLiteral("<dictionary><subKey key=\"Partners\">ou=Partners,o=example.test</subKey>"
                           "<subKey key=\"\">o=nowhere</subKey></dictionary>"));
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QVERIFY(alice->waitForListing(QStringLiteral("Partners")));
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT Folder, COUNT(*) FROM DomainBook GROUP BY Folder")),
            (QStringList { "Partners|1", "People|50" }), 10000);

        // A photo from the server's vCard reaches the entries of that address.
        QVERIFY(m_server->queueMessage(m_server->sessionIds(QStringLiteral("alice")).value(0),
            QStringLiteral("<iqRead peer=\"star@example.test\" type=\"result\"><vCard><PHOTO><TYPE>image/png</TYPE>"
                           "<BINVAL>c3Rhcg==</BINVAL></PHOTO></vCard></iqRead>")));
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Avatar FROM DomainBook WHERE Peer = 'star@example.test'")),
            QStringList { "c3Rhcg==" }, 10000);

        // Dropping it removes the folder with its entries.
        prefs->setValue(QStringLiteral("DirectoryBooks"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QCOMPARE(removed.first().at(0).value<QSharedPointer<DomainFolder>>()->fullName(), QStringLiteral("Partners"));
        QCOMPARE(rows(QStringLiteral("SELECT Folder, COUNT(*) FROM DomainBook GROUP BY Folder")),
            QStringList { "People|50" });
        QCOMPARE(rows(QStringLiteral("SELECT Name FROM DomainFolder")), QStringList { "People" });
        QVERIFY(!alice->book->readerOf(QStringLiteral("Partners")));
    }

    void directoryBooksAreParsedFromThePreference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("books");
        QTest::newRow("two books, one without a name")
            << R"(<dictionary><subKey key="A">o=a</subKey><subKey key="">o=x</subKey><subKey key="B">o=b</subKey></dictionary>)"
            << QStringList { "A=o=a", "B=o=b" };
        QTest::newRow("the same book twice")
            << R"(<d><subKey key="A">o=a</subKey><subKey key="A">o=a</subKey></d>)" << QStringList { "A=o=a" };
        QTest::newRow("same name, other base")
            << R"(<d><subKey key="A">o=a</subKey><subKey key="A">o=b</subKey></d>)" << QStringList { "A=o=a", "A=o=b" };
        QTest::newRow("malformed") << R"(<d><subKey key="A">o=a</subKey><subKey)" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }

    void directoryBooksAreParsedFromThePreference()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, books);
        if (QByteArray(QTest::currentDataTag()) == "malformed") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Read xml failed with error")));
        }
        QStringList found;
        for (const DirectoryBookInfo& book : ContactsSettings::parseDirectoryBooks(text)) {
            found << book.name() + QLatin1Char('=') + book.baseDn();
        }
        found.sort();
        QCOMPARE(found, books);
    }
};

QTEST_MAIN(TestDomainBook)
#include "tst_domainbook.moc"
