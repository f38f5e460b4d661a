// The conference rooms of the event composer: the audio-conference room and the external
// systems of real accounts (their ExternalVcs::Manager reading the accounts database), alone
// and through the ConferenceProvider registry as the main window registers them.

#include "../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/ExternalVcsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Conference/Rooms/AudioConferenceProviderFactory.h"
#include "Conference/Rooms/ConferenceRoomProviders.h"
#include "Conference/Rooms/ExternalVcsProviderFactory.h"

#include <ConferenceProvider.h>

#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QtTest>

using Kestrune::Environment::XIMSSAgent;

namespace {

/// An account whose stored systems are @p systems (read by its manager at initialisation).
struct Account
{
    Account(AgentTest::AccountsDb& accounts, const QString& login, const QList<QString>& systems)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, QStringLiteral("x"), 1);
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        ExternalVcs::VcsDbProvider table(info->getUserName(), accounts.db);
        table.prepare();
        QVERIFY(table.replaceSystems(systems));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        agent->initializeAllPlugins();
    }
    std::unique_ptr<XIMSSAgent> agent;
};

/// The future's result once the event loop delivered it; "unfinished" when it did not.
QString resultOf(QFuture<QString> future)
{
    // Waits by polling, because asking an unfinished future for its result would block the very
    // thread whose event loop has to deliver it.
    if (!MaerluneTest::waitFor([&] { return future.isFinished(); }, 5000)) {
        return QStringLiteral("unfinished");
    }
    // A cancelled future is finished too but may hold no result, and QFuture must not be asked for
    // one then. The count tells the two cases apart.
    return future.resultCount() > 0 ? future.result() : QStringLiteral("no result");
}

// Folds each room into one "id=name" string, so that a single QCOMPARE checks ids, names and order
// together and prints them readably when it fails.
QStringList names(const QList<ConferenceProvider::Room>& rooms)
{
    QStringList result;
    for (const auto& room : rooms) {
        result << room.id + QLatin1Char('=') + room.name;
    }
    return result;
}

} // namespace

// The tests share one accounts database, so each Account takes a login of its own (alice, alice2,
// bob2) and the systems stored by one test do not show up in another.
class tst_ConferenceRooms : public QObject
{
    Q_OBJECT

    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("rooms-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
    }
    // Accounts are locals of the tests, so their agents are already destroyed when the database
    // they were built on is released here.
    void cleanupTestCase() { m_accounts.reset(); }

    void audioConferenceOffersOnePhoneRoomWithOrWithoutAgent();
    void externalSystemsAreTheAccountsSortedByNameWithVcLinks();
    void displayNames_data();
    void displayNames();
    void theRegistryOffersBothAndFollowsTheCurrentAccount();
};

// The factory is used straight after construction. No agent is set, so everything checked here
// holds without an account.
void tst_ConferenceRooms::audioConferenceOffersOnePhoneRoomWithOrWithoutAgent()
{
    AudioConferenceProviderFactory audio;
    QCOMPARE(audio.type(), ConferenceProvider::Type::AudioConference);
    // Pins the number behind the enumerator as well: reordering the enum would still pass the
    // comparison above but fails here.
    QCOMPARE(int(audio.type()), 2);
    const auto rooms = audio.rooms();
    QCOMPARE(names(rooms), QStringList { "phone=Audio Conference" });
    QVERIFY(!rooms.first().icon.isNull());
    QVERIFY(!audio.isConnectionRequired());
    QVERIFY(!audio.canCreateNewRooms());

    // Ids match whatever their case, but as a whole: "phone2" begins with the room's id and is
    // still refused.
    QVERIFY(audio.doesIdMatch(u"PHONE"));
    QVERIFY(audio.doesIdMatch(u"phone"));
    QVERIFY(!audio.doesIdMatch(u"phone2"));
    QCOMPARE(audio.displayNameForId(u"anything"), QStringLiteral("Audio Conference"));

    // Rooms cannot be created here, and the future says so at once: it comes back finished,
    // cancelled and empty, so a caller has to look for a result before reading one.
    const QFuture<QString> created = audio.createRoom();
    QVERIFY(created.isFinished());
    QVERIFY(created.isCanceled());
    QCOMPARE(created.resultCount(), 0);

    // The link comes on the next turn of the event loop, whatever the id.
    const QFuture<QString> url = audio.createRoomUrl(u"trueconf");
    // Has to be checked before anything runs the event loop. resultOf() below turns the loop and
    // so lets the link arrive.
    QVERIFY(!url.isFinished());
    QCOMPARE(resultOf(url), QStringLiteral("phone"));
}

// Takes one provider through three states: no agent yet, an agent with three systems, and an agent
// that has been destroyed.
void tst_ConferenceRooms::externalSystemsAreTheAccountsSortedByNameWithVcLinks()
{
    ExternalVcsProviderFactory external;
    QCOMPARE(int(external.type()), 0);
    QVERIFY(external.rooms().isEmpty());
    QVERIFY(!external.doesIdMatch(u"trueconf"));

    // The stored order differs from the expected one, so a provider that merely copied the list
    // would fail.
    Account alice(*m_accounts, QStringLiteral("alice"), { "webinar", "trueconf", "abc" });
    // Checks the manager first, so that a failure in storing or reading the systems is not
    // mistaken for one in the provider.
    QCOMPARE(alice.agent->getPlugin<ExternalVcs::Manager>()->supportedVcs().size(), 3);
    external.setAgent(alice.agent.get());
    // Upper-case letters sort before lower-case ones.
    QCOMPARE(names(external.rooms()), (QStringList { "trueconf=TrueConf", "webinar=Webinar", "abc=abc" }));
    QVERIFY(external.rooms().first().icon.isNull());
    QVERIFY(external.doesIdMatch(u"trueconf"));
    // Unlike the audio room's id, these ids are compared with their case. "vinteo" is refused
    // although it has a display name, because this account has not stored it.
    QVERIFY(!external.doesIdMatch(u"TrueConf"));
    QVERIFY(!external.doesIdMatch(u"vinteo"));
    QVERIFY(!external.canCreateNewRooms());
    QVERIFY(external.createRoom().isCanceled());

    const QFuture<QString> url = external.createRoomUrl(u"trueconf");
    QVERIFY(!url.isFinished());
    // The link is the id behind a "vc-" prefix, whereas the audio room gives its bare id.
    QCOMPARE(resultOf(url), QStringLiteral("vc-trueconf"));

    // An agent that is gone leaves the provider without rooms, not with a dangling pointer.
    alice.agent.reset();
    // Nobody called setAgent(nullptr), so the provider has to notice by itself that the agent was
    // destroyed.
    QVERIFY(external.rooms().isEmpty());
    QVERIFY(!external.doesIdMatch(u"trueconf"));
}

// Each row pairs an id with the name to show. Known ids are found whatever their case, so
// "TRUECONF" gives "TrueConf", and an unknown one is its own name.
void tst_ConferenceRooms::displayNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("vinteo") << "vinteo"
                            << "Vinteo";
    QTest::newRow("TRUECONF") << "TRUECONF"
                              << "TrueConf";
    QTest::newRow("VIDSEL") << "VIDSEL" << QStringLiteral("ВидеоСелектор");
    QTest::newRow("Webinar") << "Webinar"
                             << "Webinar";
    QTest::newRow("unknown kept") << "Other"
                                  << "Other";
    // The id comes back character for character, neither escaped nor stripped, so code that shows
    // the name as rich text has to escape it itself.
    QTest::newRow("markup kept as text") << "<b>x</b>"
                                         << "<b>x</b>";
}

// The free function and the factory must agree. The factory is a temporary without an agent, so a
// display name does not depend on the account's systems.
void tst_ConferenceRooms::displayNames()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QCOMPARE(VcsIdToDisplayName(id), name);
    QCOMPARE(ExternalVcsProviderFactory().displayNameForId(id), name);
}

// The registry is reached through static calls, so its content depends on the
// ConferenceRoomProviders object alive at the time. Both accounts exist throughout, and only
// setAgent() decides whose systems are offered.
void tst_ConferenceRooms::theRegistryOffersBothAndFollowsTheCurrentAccount()
{
    using Type = ConferenceProvider::Type;
    Account alice(*m_accounts, QStringLiteral("alice2"), { "vidsel" });
    Account bob(*m_accounts, QStringLiteral("bob2"), { "vinteo", "webinar" });
    {
        // Lives in a scope of its own, so that the check after the closing brace sees the registry
        // once this object is gone.
        ConferenceRoomProviders providers;
        QVERIFY(ConferenceProvider::HasRoomsForType(Type::AudioConference));
        QVERIFY(!ConferenceProvider::HasRoomsForType(Type::ExternalVcs));

        providers.setAgent(alice.agent.get());
        QCOMPARE(names(ConferenceProvider::RoomsForType(Type::ExternalVcs)), QStringList { "vidsel=ВидеоСелектор" });
        QCOMPARE(ConferenceProvider::DisplayNameByRoomId(u"vidsel"), QStringLiteral("ВидеоСелектор"));
        // The registry leaves matching to the rules seen above: "Phone" finds the audio room
        // although its id is lower-case.
        QCOMPARE(ConferenceProvider::DisplayNameByRoomId(u"Phone"), QStringLiteral("Audio Conference"));
        QCOMPARE(resultOf(ConferenceProvider::CreateRoomUrl(u"vidsel")), QStringLiteral("vc-vidsel"));
        QCOMPARE(resultOf(ConferenceProvider::CreateRoomUrl(u"phone")), QStringLiteral("phone"));

        // Another account: its systems at once; the first account's no longer match.
        providers.setAgent(bob.agent.get());
        QCOMPARE(names(ConferenceProvider::RoomsForType(Type::ExternalVcs)),
            (QStringList { "vinteo=Vinteo", "webinar=Webinar" }));
        QCOMPARE(resultOf(ConferenceProvider::CreateRoomUrl(u"webinar")), QStringLiteral("vc-webinar"));
        // Only states that the first account's name is no longer found, and leaves open what is
        // returned for an id that nothing matches.
        QVERIFY(ConferenceProvider::DisplayNameByRoomId(u"vidsel") != QStringLiteral("ВидеоСелектор"));

        providers.setAgent(nullptr);
        // Without an agent the external systems disappear, while the audio room stays because it
        // needs no account.
        QVERIFY(!ConferenceProvider::HasRoomsForType(Type::ExternalVcs));
        QVERIFY(ConferenceProvider::HasRoomsForType(Type::AudioConference));
    }
    // Destroying the providers object takes its rooms out of the registry, so it has to live for
    // as long as rooms are to be offered.
    QVERIFY(!ConferenceProvider::HasRoomsForType(Type::AudioConference));
}

QTEST_MAIN(tst_ConferenceRooms)
#include "tst_conferencerooms.moc"
