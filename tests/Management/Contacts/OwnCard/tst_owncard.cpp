// The account owner's own card in the contacts plug-in, against the loopback server: the
// stored card replaces the default one at start, "profile.vcf" is read at every connection
// into the current card and stored, and every read ends with the profile signal.

#include "../../Agent/Support/AgentTestSupport.h"
#include "../Support/ContactsTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/OwnCard.h"
#include "Contacts/ContactsDatabase.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" } ] })";

const QString ServerCard = QStringLiteral("<vCard><N><FAMILY>Example, PhD</FAMILY><GIVEN>Alice \"Al\"</GIVEN></N>"
                                          "<TITLE><VALUE>Navigator</VALUE></TITLE></vCard>");

} // namespace

class TestOwnCard : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;

    std::unique_ptr<XIMSSAgent> client()
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server->port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setRealName(QStringLiteral("Alice Example"));
        auto agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        agent->initializeAccountData(info);
        return agent;
    }
    static bool signIn(XIMSSAgent& agent)
    {
        agent.prepareState();
        return MaerluneTest::waitFor([&agent]() { return agent.state() == XIMSSAgent::Authorized; }, 10000);
    }
    QStringList rows(const QString& sql) const
    {
        return ContactsTest::peekRows(
            AgentManager::instance()->databaseFolder() + QStringLiteral("/alice@example.test_contacts.db"), sql);
    }
    void storeServerCard(const QString& xml)
    {
        m_server->withState([&xml](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->files.insert(QStringLiteral("private/profile.vcf"),
                    XimssTest::StoredFile { xml.toUtf8(), QDateTime::currentDateTimeUtc() });
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        ContactsDatabase::registerAccountPreparation();
        OwnCard::registerOwnCard();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("own-card-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        static int round = 0;
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QString::number(++round)), false));
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(Fixture));
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }

    void theServersCardIsReadAtEveryConnectionAndStored()
    {
        storeServerCard(ServerCard);
        {
            auto alice = client();
            auto* contacts = alice->getPlugin<ContactsManager>();
            contacts->initialize();
            // Before any read: the account's address and full name.
            QCOMPARE(contacts->getProfile()->getPeer(), QStringLiteral("alice@example.test"));
            QCOMPARE(contacts->getProfile()->getDisplayName(), QStringLiteral("Alice Example"));
            QSignalSpy updated(AgentManager::instance(), &AgentManager::ProfileUpdated);
            QVERIFY(signIn(*alice));
            QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
            QCOMPARE(contacts->getProfile()->getFirstName(), QStringLiteral("Alice \"Al\""));
            QCOMPARE(contacts->getProfile()->getLastName(), QStringLiteral("Example, PhD"));
            QCOMPARE(contacts->getProfile()->getJobTitle(), QStringLiteral("Navigator"));
            QTRY_COMPARE(rows(QStringLiteral("SELECT Peer, DisplayName, FirstName, LastName FROM Profile")),
                QStringList { "alice@example.test|Alice Example|Alice \"Al\"|Example, PhD" });
            QCOMPARE(AgentTest::requestForms(*m_server, QStringLiteral("fileRead")),
                QStringList { "type=vcard fileName=profile.vcf" });
        }

        // The next start begins with the stored card, before it signs in.
        storeServerCard(QStringLiteral("<vCard><N><FAMILY>Renamed</FAMILY><GIVEN>Alice</GIVEN></N></vCard>"));
        auto again = client();
        auto* contacts = again->getPlugin<ContactsManager>();
        contacts->initialize();
        QCOMPARE(contacts->getProfile()->getLastName(), QStringLiteral("Example, PhD"));
        QSignalSpy updated(AgentManager::instance(), &AgentManager::ProfileUpdated);
        QVERIFY(signIn(*again));
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
        QCOMPARE(contacts->getProfile()->getLastName(), QStringLiteral("Renamed"));
        QTRY_COMPARE(rows(QStringLiteral("SELECT LastName FROM Profile")), QStringList { "Renamed" });
    }

    // The photo of the server's card becomes the account's picture in the avatar cache.
    void theOwnPhotoReachesTheAvatarCache()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        storeServerCard(QStringLiteral("<vCard><PHOTO><TYPE>image/png</TYPE><BINVAL>%1</BINVAL></PHOTO></vCard>")
                            .arg(QString::fromLatin1(png.toBase64())));
        auto alice = client();
        alice->getPlugin<ContactsManager>()->initialize();
        QVERIFY(!AvatarStorage::instance()->hasAvatar(QStringLiteral("alice@example.test")));
        QSignalSpy updated(AgentManager::instance(), &AgentManager::ProfileUpdated);
        QVERIFY(signIn(*alice));
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
        QVERIFY(AvatarStorage::instance()->hasAvatar(QStringLiteral("alice@example.test")));
        QCOMPARE(AvatarStorage::instance()->baseAvatar(QStringLiteral("alice@example.test")).toImage().pixelColor(4, 4),
            QColor(Qt::red));
    }

    void aFailedReadKeepsTheStoredCardAndStillSignals()
    {
        auto alice = client();
        auto* contacts = alice->getPlugin<ContactsManager>();
        contacts->initialize();
        QSignalSpy updated(AgentManager::instance(), &AgentManager::ProfileUpdated);
        // The server's answer to the read is logged at critical level.
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(QStringLiteral("^Transaction 'fileRead' error occurred with code '404'")));
        QVERIFY(signIn(*alice));
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
        QCOMPARE(contacts->getProfile()->getDisplayName(), QStringLiteral("Alice Example"));
        QCOMPARE(contacts->getProfile()->getLastName(), QString());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Profile")), QStringList { "0" });
    }

    // The first sign-in with address books: the card's answer comes while the books' folder
    // list is written into the same contacts connection. Both rows land, and every write is
    // made on the connection's own thread (the database layer asserts so in this build).
    void theCardIsStoredWhileTheBooksFolderListIsWritten()
    {
        AddressBook::registerBooks();
        storeServerCard(ServerCard);
        QStringList books;
        m_server->withState([&books](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            for (int i = 0; i < 12; ++i) {
                XimssTest::Mailbox book;
                book.name = QStringLiteral("Book %1").arg(i, 2, 10, QLatin1Char('0'));
                book.mailboxClass = QStringLiteral("IPF.Contact");
                alice->mail.mailboxes.insert(book.name, book);
                books << book.name;
            }
            state.defaultPrefs.insert(QStringLiteral("ContactsBox"),
                XimssTest::XmlElement(QStringLiteral("ContactsBox")).setText(books.first()));
        });
        auto alice = client();
        auto* contacts = alice->getPlugin<ContactsManager>();
        QVERIFY(qobject_cast<AddressBook*>(contacts->getAddressBook()));
        contacts->initialize();
        QSignalSpy updated(AgentManager::instance(), &AgentManager::ProfileUpdated);
        QVERIFY(signIn(*alice));
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
        QTRY_COMPARE(rows(QStringLiteral("SELECT Peer, LastName FROM Profile")),
            QStringList { "alice@example.test|Example, PhD" });
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Name FROM AddressBookFolder WHERE Name LIKE 'Book %' ORDER BY Name")), books,
            10000);
    }
};

QTEST_MAIN(TestOwnCard)
#include "tst_owncard.moc"
