// The event composer's conference picker over the main window's room providers, for an
// account signed in to the loopback server: it offers the server's external systems (sorted)
// and the audio-conference room, and a chosen entry gives the room's link and title for the
// event ("vc-<id>" or "phone"); after a switch to an account without systems only the audio
// room is left.

#include "../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/ExternalVcsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Conference/Rooms/ConferenceRoomProviders.h"
#include "Forms/CalendarWidget/EventComposer/ConferencePickerWidget.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using Kestrune::Environment::XIMSSAgent;

namespace {

// Alice's systems are listed out of order on purpose of the sorting check, and bob has no such key
// at all. Each password is the login plus "-password", which signIn relies on.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "externalVcs": ["webinar", "trueconf", "vidsel"] },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ]
})";

// Writes a separator as "|", so one compare covers the texts, their order and the place of the
// dividing line.
QStringList entries(const ConferencePickerWidget& picker)
{
    QStringList result;
    for (QAction* action : picker.actions()) {
        result << (action->isSeparator() ? QStringLiteral("|") : action->text());
    }
    return result;
}

} // namespace

class tst_ConferencePicker : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;

    // Builds an agent for one fixture account and waits up to 10 seconds for it to be authorized.
    // On a timeout the agent is destroyed and null comes back, so callers check the pointer before
    // using it.
    std::unique_ptr<XIMSSAgent> signIn(const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), m_server.port());
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        auto agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        agent->initializeAccountData(info);
        // Comes before the sign-in starts, so the plugins, the external systems' manager among
        // them, are set up by then.
        agent->initializeAllPlugins();
        agent->prepareState();
        if (!MaerluneTest::waitFor([&] { return agent->state() == XIMSSAgent::Authorized; }, 10000)) {
            return nullptr;
        }
        return agent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("picker-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
    }
    // The agents are locals of the test and are gone by now, so nothing still uses the database.
    void cleanupTestCase() { m_accounts.reset(); }

    void thePickerOffersTheServersSystemsAndTheAudioRoomWithTheirLinks();
};

void tst_ConferencePicker::thePickerOffersTheServersSystemsAndTheAudioRoomWithTheirLinks()
{
    ConferenceRoomProviders providers;
    auto alice = signIn(QStringLiteral("alice"));
    QVERIFY(alice);
    // Being authorized does not yet mean the systems have arrived. The picker's entries are
    // checked without a wait, so all three must be known before it is built.
    QTRY_COMPARE(alice->getPlugin<ExternalVcs::Manager>()->supportedVcs().size(), 3);
    providers.setAgent(alice.get());

    ConferencePickerWidget picker({ true, false }, nullptr);
    QCOMPARE(entries(picker),
        (QStringList { "TrueConf", "Webinar", QStringLiteral("ВидеоСелектор"), "|", "Audio Conference" }));

    // Triggers the entry at the index and returns "url title" of its room. Anything but one
    // finished future with a result gives "no room", so a failure shows up as a readable mismatch.
    const auto choose = [&](int index) -> QString {
        QList<QFuture<ConferencePickerWidget::Room>> chosen;
        connect(&picker, &ConferencePickerWidget::selected, this,
            [&](QFuture<ConferencePickerWidget::Room> future) { chosen << future; });
        Q_EMIT picker.triggered(picker.actions().at(index));
        // The slot writes to a local list by reference, so it must be disconnected before the
        // lambda returns; it would otherwise fire again on the next choice.
        disconnect(&picker, &ConferencePickerWidget::selected, this, nullptr);
        if (chosen.size() != 1 || !MaerluneTest::waitFor([&] { return chosen.first().isFinished(); }, 5000)
            || chosen.first().resultCount() == 0) {
            return QStringLiteral("no room");
        }
        return chosen.first().result().url + QLatin1Char(' ') + chosen.first().result().title;
    };
    // The indexes follow the list above: 0 to 2 are the systems, 3 is the separator and 4 the
    // audio room.
    QCOMPARE(choose(0), QStringLiteral("vc-trueconf TrueConf"));
    QCOMPARE(choose(2), QStringLiteral("vc-vidsel ВидеоСелектор"));
    QCOMPARE(choose(4), QStringLiteral("phone Audio Conference"));

    // Bob's server offers no systems: the audio room alone.
    auto bob = signIn(QStringLiteral("bob"));
    QVERIFY(bob);
    // The same providers object is switched over while alice's agent still exists, and a new
    // picker is then built from it.
    providers.setAgent(bob.get());
    ConferencePickerWidget bobsPicker({ true, false }, nullptr);
    // With no systems above it, the audio room also appears without a separator.
    QCOMPARE(entries(bobsPicker), QStringList { "Audio Conference" });
}

QTEST_MAIN(tst_ConferencePicker)
#include "tst_conferencepicker.moc"
