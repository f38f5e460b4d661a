#include "../../../Support/FakeAgent.h"
#include "../../../Support/LoggerCapture.h"

#include "Agent/AgentSettings.h"
#include "Agent/TrustedAddresses.h"
#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSStrings.h"
#include "Agent/XIMSSStringsInfo.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <spdlog/logger.h>

#include <QtTest>
#include <algorithm>

using FakeTier::FakeAgent;
using Kestrune::Environment::XIMSSAgent;

/// Trusted addresses as the account's preferences set them, and the domain's strings and
/// locale files as the client reads them. The preferences are set on the client; nothing goes
/// to a server, so the agents are fakes.
class TestAgentSettings : public QObject
{
    Q_OBJECT

private:
    static QSharedPointer<XIMSSConnectionInfo> alice()
    {
        return FakeAgent::record(QStringLiteral("alice@example.test"));
    }

private Q_SLOTS:

    void trustedAddressesFollowThePreferences_data()
    {
        QTest::addColumn<QString>("canChange");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("YES") << "YES" << true;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("missing") << QString() << false;
    }
    void trustedAddressesFollowThePreferences()
    {
        QFETCH(QString, canChange);
        QFETCH(bool, allowed);
        auto info = alice();
        FakeAgent agent(info);
        agent.initializeAccountData(info);
        agent.initializeAllPlugins();
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        if (!canChange.isNull()) {
            prefs->setValue(QStringLiteral("CanChangeTrustedAddresses"), canChange, false);
        }
        prefs->setValue(
            QStringLiteral("TrustedAddresses"), QStringLiteral("Bob@Other.test,,bob@other.test,a@far.test"), false);
        TrustedAddresses& trusted = agent.settings()->trustedAddresses();

        // Each address once, in lower case, sorted.
        QTRY_COMPARE(
            trusted.patterns(), (QStringList { QStringLiteral("a@far.test"), QStringLiteral("bob@other.test") }));
        QCOMPARE(trusted.canChange(), allowed);

        // Changes reach the preference only when the account may change the list.
        trusted.trustDomain(QStringLiteral("carol@Third.test"));
        const QString expected = allowed ? QStringLiteral("a@far.test,bob@other.test,*@third.test")
                                         : QStringLiteral("Bob@Other.test,,bob@other.test,a@far.test");
        QTRY_COMPARE(prefs->value(QStringLiteral("TrustedAddresses")).toLower(), expected.toLower());
    }

    void trustedAddressMatching()
    {
        auto info = alice();
        FakeAgent agent(info);
        agent.initializeAccountData(info);
        agent.initializeAllPlugins();
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        prefs->setValue(QStringLiteral("CanChangeTrustedAddresses"), QStringLiteral("yes"), false);
        prefs->setValue(
            QStringLiteral("TrustedAddresses"), QStringLiteral("partner.test,*.branch.test,one@single.test"), false);
        TrustedAddresses& trusted = agent.settings()->trustedAddresses();
        QTRY_COMPARE(trusted.patterns().size(), 3);

        // Without "@", and the account's own domain in any case, are always trusted.
        QVERIFY(trusted.hasMatch(QStringLiteral("not an address")));
        QVERIFY(trusted.hasMatch(QStringLiteral("someone@EXAMPLE.test")));
        // A bare domain covers its addresses but not its subdomains'; "*" covers subdomains.
        QVERIFY(trusted.hasMatch(QStringLiteral("Anyone@Partner.TEST")));
        QVERIFY(!trusted.hasMatch(QStringLiteral("anyone@sub.partner.test")));
        QVERIFY(trusted.hasMatch(QStringLiteral("x@east.branch.test")));
        QVERIFY(trusted.hasMatch(QStringLiteral("ONE@single.test")));
        QVERIFY(!trusted.hasMatch(QStringLiteral("two@single.test")));
        QVERIFY(!trusted.hasMatch(QStringLiteral("x@stranger.test")));

        // The domain of an address and the bare domain give one pattern; a known pattern saves nothing.
        trusted.trustDomain(QStringLiteral("x@stranger.test"));
        QTRY_VERIFY(prefs->value(QStringLiteral("TrustedAddresses")).contains(QStringLiteral("*@stranger.test")));
        QSignalSpy updated(prefs, &PrefSettingsManager::prefUpdated);
        trusted.trustDomain(QStringLiteral("stranger.test"));
        QCOMPARE(trusted.patterns().count(QStringLiteral("*@stranger.test")), 1);
        QTest::qWait(100); // proves that nothing is saved
        QCOMPARE(updated.count(), 0);
        QVERIFY(trusted.hasMatch(QStringLiteral("x@stranger.test")));
    }

    void presenceTexts()
    {
        QCOMPARE(AgentSettings::fromQString(QStringLiteral("online")), XIMSS::PeerStatus::Online);
        QCOMPARE(AgentSettings::fromQString(QStringLiteral("Online")), XIMSS::PeerStatus::Null);
        QCOMPARE(AgentSettings::toQString(static_cast<XIMSS::PeerStatus>(10)), QString());
        QCOMPARE(AgentSettings::toQString(static_cast<XIMSS::PeerStatus>(5)), QStringLiteral("in-meeting"));
        // The three keys always appear, in order; an empty text is an empty element.
        QCOMPARE(AgentSettings::presenceXml(XIMSS::PeerStatus::Away, QString()),
            QStringLiteral("<presence><subKey key=\"presence\">away</subKey><subKey key=\"status\"/>"
                           "<subKey key=\"statusHistory\"/></presence>"));
    }

    void presenceFollowsThePreference()
    {
        auto info = alice();
        FakeAgent agent(info);
        agent.initializeAccountData(info);
        agent.initializeAllPlugins();
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        AgentSettings* settings = agent.settings().data();
        QSignalSpy status(settings, &AgentSettings::statusChanged);
        QSignalSpy message(settings, &AgentSettings::statusMessageChanged);

        // No stored presence yet (an empty preference) is no XML to read: nothing changes and
        // nothing is logged.
        {
            TestLog::LoggerCapture log;
            prefs->setValue(QStringLiteral("presence"), QString(), false);
            QTest::qWait(50); // proves that nothing is logged later
            QVERIFY2(!log.contains(QStringLiteral("Failed to parse XML")), qPrintable(log.text()));
            QCOMPARE(status.count(), 0);
        }

        prefs->setValue(QStringLiteral("presence"),
            AgentSettings::presenceXml(XIMSS::PeerStatus::Busy, QStringLiteral("On a call")), false);
        QTRY_COMPARE(settings->status(), XIMSS::PeerStatus::Busy);
        QCOMPARE(settings->statusMessage(), QStringLiteral("On a call"));
        QVERIFY(status.count() >= 1 && message.count() >= 1);

        // A status outside the table ends the reading before the text.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Unknown peer status")));
        prefs->setValue(QStringLiteral("presence"),
            QStringLiteral("<presence><subKey key=\"presence\">sleeping</subKey>"
                           "<subKey key=\"status\">new</subKey></presence>"),
            false);
        QTest::qWait(50); // proves that neither the status nor the text changes later
        QCOMPARE(settings->status(), XIMSS::PeerStatus::Busy);
        QCOMPARE(settings->statusMessage(), QStringLiteral("On a call"));

        // Not XML at all leaves both as they were (a warning goes to the program's log).
        prefs->setValue(QStringLiteral("presence"), QStringLiteral("<presence"), false);
        QTest::qWait(50); // proves that the status does not change later
        QCOMPARE(settings->status(), XIMSS::PeerStatus::Busy);

        // Offline keeps the text and is stored locally.
        settings->setOfflineStatus();
        QTRY_COMPARE(settings->status(), XIMSS::PeerStatus::Offline);
        QCOMPARE(prefs->value(QStringLiteral("presence")),
            AgentSettings::presenceXml(XIMSS::PeerStatus::Offline, QStringLiteral("On a call")));
    }

    // What the server's preferences say of the presence once they are read (the store's
    // readCustomSettingsCompleted), after a disconnection stored offline locally.
    void theReadPreferencesGiveThePresence_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("status");
        // A first sign-in, or an account that never chose a presence: a signed-in session is
        // online. (The read puts the locally stored offline back to the server's default.)
        QTest::newRow("none on the server") << QString() << int(XIMSS::PeerStatus::Online);
        QTest::newRow("busy chosen") << AgentSettings::presenceXml(XIMSS::PeerStatus::Busy, QString())
                                     << int(XIMSS::PeerStatus::Busy);
        QTest::newRow("invisible chosen")
            << AgentSettings::presenceXml(XIMSS::PeerStatus::Offline, QString()) << int(XIMSS::PeerStatus::Offline);
    }

    void theReadPreferencesGiveThePresence()
    {
        QFETCH(QString, stored);
        QFETCH(int, status);
        auto info = alice();
        FakeAgent agent(info);
        agent.initializeAccountData(info);
        agent.initializeAllPlugins();
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        AgentSettings* settings = agent.settings().data();
        QCOMPARE(settings->status(), XIMSS::PeerStatus::Offline);
        settings->setOfflineStatus();
        QSignalSpy changes(settings, &AgentSettings::statusChanged);

        // The read: the server's value, or the default (none) where it keeps nothing.
        if (stored.isEmpty()) {
            prefs->setValueToDefault(QStringLiteral("presence"), false);
        } else {
            prefs->setValue(QStringLiteral("presence"), stored, false);
        }
        Q_EMIT prefs->readCustomSettingsCompleted();
        QTRY_COMPARE(int(settings->status()), status);
        QTRY_VERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().first().value<XIMSS::PeerStatus>(), XIMSS::PeerStatus(status));
    }

    void stringsFileValues_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("spam");
        QTest::addColumn<QString>("notSpam");
        QTest::addColumn<bool>("canAttach");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("all three")
            << "<strings><string name=\"SpamFalseNegativeReportEmail\">spam@example.test</string>"
               "<string name=\"SpamFalsePositiveReportEmail\">ham@example.test</string>"
               "<string name=\"SendFilesDisabled\">yes</string></strings>"
            << "spam@example.test"
            << "ham@example.test" << false << true;
        QTest::newRow("lower-case name, capital element ignored")
            << "<strings><string name=\"spamfalsenegativereportemail\">s@x.test</string>"
               "<String name=\"SpamFalsePositiveReportEmail\">h@x.test</String></strings>"
            << "s@x.test"
            << "" << true << true;
        QTest::newRow("NO keeps files on") << "<string name=\"SendFilesDisabled\">NO</string>"
                                           << ""
                                           << "" << true << true;
        QTest::newRow("empty keeps files on") << "<string name=\"SendFilesDisabled\"></string>"
                                              << ""
                                              << "" << true << true;
        QTest::newRow("broken") << "<strings><string name=\"SpamFalseNegativeReportEmail\">a</string><oops>"
                                << "a"
                                << "" << true << false;
    }
    void stringsFileValues()
    {
        QFETCH(QString, xml);
        QFETCH(QString, spam);
        QFETCH(QString, notSpam);
        QFETCH(bool, canAttach);
        QFETCH(bool, parsed);
        XIMSSStringsInfo info;
        QCOMPARE(info.parse(xml), parsed);
        QCOMPARE(info.spamEmail(), spam);
        QCOMPARE(info.notSpamEmail(), notSpam);
        QCOMPARE(info.canAttachFilesChatV1(), canAttach);
    }

    void serverNamesThatCannotBeFileNames_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("usable");
        QTest::newRow("address") << "alice@example.test" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "../alice@example.test" << false;
        QTest::newRow("inner slash") << "a/b@example.test" << false;
        QTest::newRow("backslash") << "a\\b@example.test" << false;
        QTest::newRow("leading dot") << ".hidden" << false;
    }
    void serverNamesThatCannotBeFileNames()
    {
        QFETCH(QString, userName);
        QFETCH(bool, usable);
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(userName);
        const QString path = XIMSSStrings::stringsFilePath(info);
        QCOMPARE(!path.isEmpty(), usable);
        if (usable) {
            QVERIFY(path.endsWith(userName + QStringLiteral("-strings.xml")));
        }
        QCOMPARE(XIMSSStrings::isUsableFileNamePart(userName), usable);
    }

    void localeTextsAreLookedUpByGroup()
    {
        auto info = alice();
        const QString path = XIMSSLocale::localeFilePath(info);
        QVERIFY(!path.isEmpty());
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<root><strings name=\"ErrorCodes\"><string name=\"unknown user account\">Unbekannt</string>"
                   "</strings><strings name=\"Other\"><string name=\"later\">Later text</string></strings></root>");
        file.close();

        QCOMPARE(XIMSSLocale::trValue(info, QStringLiteral("errorcodes"), QStringLiteral("Unknown User Account")),
            QStringLiteral("Unbekannt"));
        QCOMPARE(XIMSSLocale::trValue(info, QStringLiteral("Missing"), QStringLiteral("key")), QStringLiteral("key"));
        QCOMPARE(XIMSSLocale::trValue(info, QString(), QStringLiteral("key")), QString());
        // The look-up goes on past the end of the group.
        QCOMPARE(XIMSSLocale::trValue(info, QStringLiteral("ErrorCodes"), QStringLiteral("later")),
            QStringLiteral("Later text"));
        QFile::remove(path);
        QCOMPARE(XIMSSLocale::trValue(info, QStringLiteral("ErrorCodes"), QStringLiteral("unknown user account")),
            QStringLiteral("unknown user account"));
    }
};

QTEST_GUILESS_MAIN(TestAgentSettings)
#include "tst_agentsettings.moc"
