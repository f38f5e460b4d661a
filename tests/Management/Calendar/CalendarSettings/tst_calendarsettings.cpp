// The account's calendar preferences against the loopback server: read when the account
// signs in, followed when they change, and the calendars' display settings written back.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <XimssTestServer/ServerState.h>

#include <QDomDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

using Kestrune::Calendars::CalendarItemSettings;
using Kestrune::Calendars::CalendarSettings;
using Kestrune::Environment::XIMSSAgent;
using XimssTest::XmlElement;

namespace {

// Makes a preference that is plain text. Preferences with children, such as lists, go through
// xml() instead.
XmlElement pref(const QString& name, const QString& text)
{
    return XmlElement(name).setText(text);
}

XmlElement xml(const QString& text)
{
    return XmlElement::parse(text);
}

// One calendar's entry, with its keys in the order in which the client writes them, so the same
// helper serves as input from the server and as expected output. The colour is taken from the
// index through the server's colour table. The four texts are put in by a single arg() call, so a
// "%1" inside a name would not be replaced again.
QString entry(const QString& name, int index, const QString& selected)
{
    return QStringLiteral("<subValue><subKey key=\"color\">%1</subKey><subKey key=\"index\">%2</subKey>"
                          "<subKey key=\"name\">%3</subKey><subKey key=\"selected\">%4</subKey></subValue>")
        .arg(CalendarsManager::GetCalendarStrColorForServer(index), QString::number(index), name, selected);
}

} // namespace

// QTest::addColumn and QFETCH keep their values in QVariants, which need these types declared. The
// declarations have to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Kestrune::Calendars::CalendarViewType)
Q_DECLARE_METATYPE(Kestrune::Calendars::TimeSlice)
Q_DECLARE_METATYPE(Kestrune::Calendars::WeekDay)

/// One run of the client: alice's agent with its calendars manager.
class Run
{
public:
    // The account's data is set up before the plugin is asked for and initialized. If the agent
    // has no such plugin, manager and settings stay null, which the first test checks for. Nothing
    // here connects to the server; that starts with signIn().
    Run(AgentTest::Server& server, AgentTest::AccountsDb& accounts)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<CalendarsManager>();
        if (manager) {
            manager->initialize();
            settings = manager->calendarSettings();
        }
    }
    // Starts the sign-in and waits up to 10 seconds for it, giving false on a timeout. Being
    // authorized does not mean that the preferences have been read, so the tests also wait for
    // settingsUpdated or for the value itself.
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }
    PrefSettingsManager* prefs() const { return agent->getPlugin<PrefSettingsManager>(); }

    // Members are destroyed in reverse order, so the handle on the settings is released before the
    // agent goes.
    std::unique_ptr<XIMSSAgent> agent;
    // Borrowed from the agent and not deleted here, so it must not be used after the agent is
    // gone.
    CalendarsManager* manager = nullptr;
    QSharedPointer<CalendarSettings> settings;
};

// The server and the accounts database live for the whole class, while the server's state and the
// settings directory are renewed before each test. A test first puts alice's preferences on the
// server, then makes a Run and signs it in; several runs in one test act as successive starts of
// the client.
class TestCalendarSettings : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Makes a client that is not signed in yet and lives as long as the returned pointer. It needs
    // the accounts database, so it can be called only after initTestCase().
    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts); }

    // Replaces the whole set of alice's preferences on the server, so an empty list clears them.
    // Values meant for the sign-in have to be set before signIn() is called.
    void serverPrefs(const QVector<XmlElement>& own)
    {
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            QVERIFY(alice);
            alice->prefs.clear();
            for (const XmlElement& element : own) {
                alice->prefs.insert(element.name(), element);
            }
        });
    }
    // Gives the stored preference as XML, or an empty array when the server has none. The text is
    // copied out while the state is lent to the function, so the caller can compare it later
    // without holding the state.
    QByteArray serverValue(const QString& name)
    {
        QByteArray value;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            value = alice->prefs.contains(name) ? alice->prefs.value(name).toXml() : QByteArray();
        });
        return value;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered before any agent is made, as Run asks its agent for this plugin.
        CalendarsManager::registerPlugin();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("calendar-settings-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server.reset();
        // Alice starts each test without preferences, so a value seen later comes from that test.
        serverPrefs({});
        // A new directory for each test keeps the settings stored by one test away from the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
    }
    void cleanup() { m_dir.reset(); }

    void startValuesBeforeAnyPreferenceIsKnown()
    {
        // This client never signs in, so what follows are the values that a user sees before the
        // server has answered.
        auto client = run();
        QVERIFY(client->settings);
        const CalendarSettings& settings = *client->settings;
        QCOMPARE(settings.weekStart(), Kestrune::Calendars::Monday);
        QCOMPARE(settings.getWorkDays(),
            (QVector<Kestrune::Calendars::WeekDay> { Kestrune::Calendars::Monday, Kestrune::Calendars::Tuesday,
                Kestrune::Calendars::Wednesday, Kestrune::Calendars::Thursday, Kestrune::Calendars::Friday }));
        QCOMPARE(settings.workDayStart(), 36000);
        QCOMPARE(settings.workDayEnd(), 64800);
        QCOMPARE(settings.publishFreeBusy(), 60);
        // Mail and instant messages start on, calls and Maerlune off. The sign-in test turns mail
        // off and the latter two on, so it sees a change in both directions.
        QVERIFY(settings.alarmEmail());
        QVERIFY(settings.alarmIm());
        QVERIFY(!settings.alarmCall());
        QVERIFY(!settings.alarmMaerlune());
        QCOMPARE(settings.calendarView(), Kestrune::Calendars::Monthly);
        QCOMPARE(settings.timeSlice(), Kestrune::Calendars::Hour);
        QVERIFY(settings.mainCalendarName().isEmpty());
        QVERIFY(settings.getItemSettings().isEmpty());
        // Without entries the result is a null string and not an empty CalendarMailboxes element.
        QVERIFY(settings.serializeCalendarSettings().isNull());
        // A calendar without an entry: shown, colour index 0.
        QVERIFY(settings.calendarSelection(QStringLiteral("Calendar")));
        QCOMPARE(settings.calendarIndex(QStringLiteral("Calendar")), 0);
        QCOMPARE(settings.calendarColor(QStringLiteral("Calendar")), QColor(QStringLiteral("#00C7BB")));
    }

    void serverPreferencesAreReadAtSignIn()
    {
        // The values differ from the start values, so a preference that was not read would show.
        // Some are malformed on purpose: "yes" in lower case, "late" as a number, a day without
        // text and a calendar without a name.
        serverPrefs({ pref(QStringLiteral("CalendarBox"), QStringLiteral("Work")),
            pref(QStringLiteral("WeekStart"), QStringLiteral("Sun")),
            pref(QStringLiteral("CalendarView"), QStringLiteral("Weekly")),
            pref(QStringLiteral("CalendarTimeSlice"), QStringLiteral("15m")),
            pref(QStringLiteral("CalendarAlarmEMail"), QStringLiteral("yes")),
            pref(QStringLiteral("CalendarAlarmCall"), QStringLiteral("YES")),
            pref(QStringLiteral("CalendarAlarmMaerlune"), QStringLiteral("YES")),
            pref(QStringLiteral("WorkDayStart"), QStringLiteral("28800")),
            pref(QStringLiteral("WorkDayEnd"), QStringLiteral("late")),
            pref(QStringLiteral("PublishFreeBusy"), QStringLiteral("30")),
            xml(QStringLiteral("<WorkDays><subValue>Tue</subValue><subValue>monday</subValue>"
                               "<subValue>Sun</subValue><subValue/><subValue>Tue</subValue></WorkDays>")),
            xml(QStringLiteral("<CalendarMailboxes>") + entry(QStringLiteral("Work"), 3, QStringLiteral("false"))
                + entry(QStringLiteral("Shared/Team"), 11, QStringLiteral("true"))
                + entry(QString(), 2, QStringLiteral("true")) + QStringLiteral("</CalendarMailboxes>")) });
        auto client = run();
        // The spy is made before the sign-in, as a signal sent while signing in would otherwise be
        // missed.
        QSignalSpy read(client->settings.data(), &CalendarSettings::settingsUpdated);
        QVERIFY(client->signIn());
        QTRY_VERIFY(read.contains(QVariantList { QStringLiteral("CalendarMailboxes") }));
        // The main calendar comes under a key of its own, so the signal for CalendarMailboxes does
        // not prove that it has been read.
        QTRY_COMPARE(client->settings->mainCalendarName(), QStringLiteral("Work"));

        const CalendarSettings& settings = *client->settings;
        QCOMPARE(settings.weekStart(), Kestrune::Calendars::Sunday);
        QCOMPARE(settings.calendarView(), Kestrune::Calendars::Weekly);
        QCOMPARE(settings.timeSlice(), Kestrune::Calendars::FifteenMinutes);
        QVERIFY(!settings.alarmEmail()); // only "YES" turns a channel on
        // The server sent nothing for this channel, so the start value stays.
        QVERIFY(settings.alarmIm());
        QVERIFY(settings.alarmCall());
        QVERIFY(settings.alarmMaerlune());
        QCOMPARE(settings.workDayStart(), 28800);
        // Text that is no number gives 0; it does not fall back to the start value 64800.
        QCOMPARE(settings.workDayEnd(), 0);
        QCOMPARE(settings.publishFreeBusy(), 30);
        // Repeats stay; a day without text is Sunday.
        QCOMPARE(settings.getWorkDays(),
            (QVector<Kestrune::Calendars::WeekDay> { Kestrune::Calendars::Tuesday, Kestrune::Calendars::Monday,
                Kestrune::Calendars::Sunday, Kestrune::Calendars::Sunday, Kestrune::Calendars::Tuesday }));
        // The entry without a name is skipped.
        const auto entries = settings.getItemSettings();
        // Three entries were sent and two remain.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(settings.calendarIndex(QStringLiteral("Work")), 3);
        QVERIFY(!settings.calendarSelection(QStringLiteral("Work")));
        // The colour follows from index 11 through the client's own table, not from the colour
        // text in the entry, which comes from the server's table.
        QCOMPARE(settings.calendarColor(QStringLiteral("Shared/Team")), QColor(QStringLiteral("#007AFF")));
        QVERIFY(settings.calendarSelection(QStringLiteral("Shared/Team")));
        // The manager relays the calendars' changes.
        QSignalSpy relayed(client->manager, &CalendarsManager::calendarSettingsUpdated);
        client->prefs()->setValue(QStringLiteral("CalendarBox"), QStringLiteral("Home"), false);
        // One change of the main calendar gives two signals, as both the old and the new calendar
        // have to be shown differently.
        QTRY_COMPARE(relayed.count(), 2);
        QCOMPARE(relayed.at(0).at(0).toString(), QStringLiteral("Work"));
        QCOMPARE(relayed.at(1).at(0).toString(), QStringLiteral("Home"));
    }

    void mainCalendarChangeSignalsOldThenNew()
    {
        auto client = run();
        CalendarSettings* settings = client->settings.data();
        QStringList heard;
        // Both signals write into one list, because two separate spies could not show the order
        // between them.
        connect(settings, &CalendarSettings::calendarSettingsUpdated, this,
            [&heard](const QString& name) { heard << QStringLiteral("calendar ") + name; });
        connect(settings, &CalendarSettings::settingsUpdated, this,
            [&heard](const QString& key) { heard << QStringLiteral("key ") + key; });
        // This first change only sets a known old name. The signals it causes are cleared before
        // the change that is checked.
        client->prefs()->setValue(QStringLiteral("CalendarBox"), QStringLiteral("Calendar"), false);
        QTRY_VERIFY(heard.contains(QStringLiteral("key CalendarBox")));
        heard.clear();
        client->prefs()->setValue(QStringLiteral("CalendarBox"), QStringLiteral("Work"), false);
        QTRY_VERIFY(heard.contains(QStringLiteral("key CalendarBox")));
        QCOMPARE(heard,
            (QStringList { QStringLiteral("calendar Calendar"), QStringLiteral("calendar Work"),
                QStringLiteral("key CalendarBox") }));
        // The same name again: only the new name and the key (the store itself sends no notice
        // for an unchanged value, so the read is asked for directly).
        heard.clear();
        settings->update(QStringLiteral("CalendarBox"));
        // Old and new name are equal, so the name is signalled once instead of twice.
        QCOMPARE(heard, (QStringList { QStringLiteral("calendar Work"), QStringLiteral("key CalendarBox") }));
    }

    void calendarMailboxesAreMergedNotReplaced()
    {
        auto client = run();
        CalendarSettings* settings = client->settings.data();
        // Sends one value through the preference store and waits up to 5 seconds until the
        // settings report a read. The spy is new in each call, so an earlier read cannot satisfy
        // the wait. The store sends no notice for an unchanged value, so each value passed must
        // differ from the one before.
        const auto receive = [&](const QString& value) {
            QSignalSpy read(settings, &CalendarSettings::settingsUpdated);
            client->prefs()->setValue(QStringLiteral("CalendarMailboxes"), value, false);
            return MaerluneTest::waitFor([&read]() { return !read.isEmpty(); }, 5000);
        };
        QVERIFY(receive(QStringLiteral("<CalendarMailboxes>") + entry(QStringLiteral("Work"), 3, QStringLiteral("true"))
            + entry(QStringLiteral("Home"), 1, QStringLiteral("true")) + QStringLiteral("</CalendarMailboxes>")));
        QCOMPARE(settings->getItemSettings().size(), 2);

        // Work unchanged, Home changed, Home missing next time, then text that is not XML.
        QSignalSpy changed(settings, &CalendarSettings::calendarSettingsUpdated);
        QVERIFY(receive(QStringLiteral("<CalendarMailboxes>") + entry(QStringLiteral("Work"), 3, QStringLiteral("true"))
            + entry(QStringLiteral("Home"), 4, QStringLiteral("false")) + QStringLiteral("</CalendarMailboxes>")));
        // Home changed both its index, from 1 to 4, and its selection, yet is signalled once; Work
        // came with the same values and is not signalled.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Home"));
        // An entry missing from the new value is not a removal: Home keeps index 4 and stays
        // hidden, as the checks at the end show.
        QVERIFY(receive(QStringLiteral("<CalendarMailboxes>") + entry(QStringLiteral("Work"), 3, QStringLiteral("true"))
            + QStringLiteral("</CalendarMailboxes>")));
        // The unclosed element cannot be parsed. The read is still reported, so receive()
        // succeeds, but entries and signals stay as they were.
        QVERIFY(receive(QStringLiteral("<CalendarMailboxes><subValue>")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings->getItemSettings().size(), 2);
        QCOMPARE(settings->calendarIndex(QStringLiteral("Home")), 4);
        QVERIFY(!settings->calendarSelection(QStringLiteral("Home")));
    }

    void displaySettingsAreWrittenBackAndReadByTheNextRun()
    {
        serverPrefs({ xml(QStringLiteral("<CalendarMailboxes>")
            + entry(QStringLiteral("Work"), 3, QStringLiteral("true")) + QStringLiteral("</CalendarMailboxes>")) });
        {
            auto client = run();
            QSignalSpy read(client->settings.data(), &CalendarSettings::settingsUpdated);
            QVERIFY(client->signIn());
            QTRY_VERIFY(read.contains(QVariantList { QStringLiteral("CalendarMailboxes") }));
            // The store must be done with its first read before the test takes the server's value
            // and starts to write, or the two could mix.
            QTRY_VERIFY(client->prefs()->getIsFinishedReadPrefs());
            // The value to compare with after the colour change, which must leave the server
            // untouched.
            const QByteArray before = serverValue(QStringLiteral("CalendarMailboxes"));

            // A colour text alone is kept here only.
            client->settings->setCalendarColor(QStringLiteral("Home"), QStringLiteral("#123456"));
            QTest::qWait(300); // proves that nothing is written for it
            QCOMPARE(serverValue(QStringLiteral("CalendarMailboxes")), before);

            QSignalSpy changed(client->settings.data(), &CalendarSettings::calendarSettingsUpdated);
            // Home has an entry already from the colour call, while Travel gets one through its
            // selection and so starts at index 0. Each of the three calls gives one signal,
            // straight away. The entries are written in the order in which they first appeared:
            // Work, Home, Travel.
            client->settings->setCalendarIndex(QStringLiteral("Home"), 5);
            client->settings->setCalendarSelection(QStringLiteral("Work"), false);
            client->settings->setCalendarSelection(QStringLiteral("Travel"), false);
            QCOMPARE(changed.count(), 3);
            // The colour is written from the index, not from the kept text.
            const QString expected = QStringLiteral("<CalendarMailboxes>")
                + entry(QStringLiteral("Work"), 3, QStringLiteral("false"))
                + entry(QStringLiteral("Home"), 5, QStringLiteral("true"))
                + entry(QStringLiteral("Travel"), 0, QStringLiteral("false")) + QStringLiteral("</CalendarMailboxes>");
            QCOMPARE(client->settings->serializeCalendarSettings(), expected);
            // The local text is complete at once, but the server gets it later, so this comparison
            // has to be repeated until it holds.
            QTRY_COMPARE(QString::fromUtf8(serverValue(QStringLiteral("CalendarMailboxes"))), expected);

            // Renaming and removing write the value too.
            const auto entries = client->settings->getItemSettings();
            // The entries were taken as a copy before both calls, so 2 is Travel and 1 is Home
            // whatever the first call does to the live list.
            client->settings->renameItem(entries.at(2), QStringLiteral("Trips"));
            client->settings->removeItem(entries.at(1));
            // The removal is the later of the two writes. Once Home is gone from the server, the
            // rename must have arrived too, so the next check needs no wait.
            QTRY_VERIFY(!serverValue(QStringLiteral("CalendarMailboxes")).contains("Home"));
            QVERIFY(serverValue(QStringLiteral("CalendarMailboxes")).contains("<subKey key=\"name\">Trips</subKey>"));
        }
        // The first client has ended with its block. The manager starts again on the same
        // directory, as it would at the next start of the program.
        AgentManager::instance()->init(m_dir->path(), false);
        auto next = run();
        QSignalSpy read(next->settings.data(), &CalendarSettings::settingsUpdated);
        QVERIFY(next->signIn());
        QTRY_VERIFY(read.contains(QVariantList { QStringLiteral("CalendarMailboxes") }));
        QTRY_VERIFY(!next->settings->calendarSelection(QStringLiteral("Trips")));
        QVERIFY(!next->settings->calendarSelection(QStringLiteral("Work")));
        QCOMPARE(next->settings->calendarIndex(QStringLiteral("Work")), 3);
        // The removed calendar has no entry any more, so it is back to the default of being shown.
        QVERIFY(next->settings->calendarSelection(QStringLiteral("Home")));
    }

    void textConversions_data()
    {
        // Each text goes through all three conversions. A conversion that does not know the text
        // gives its fallback, Monthly, Hour or Sunday, so most cells of a row hold fallbacks.
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kestrune::Calendars::CalendarViewType>("view");
        QTest::addColumn<Kestrune::Calendars::TimeSlice>("slice");
        QTest::addColumn<Kestrune::Calendars::WeekDay>("workDay");
        using namespace Kestrune::Calendars;
        QTest::newRow("Daily") << "Daily" << Daily << Hour << Sunday;
        // The names of views are matched with their case, while "monday" further down shows that
        // work days are not.
        QTest::newRow("daily is not Daily") << "daily" << Monthly << Hour << Sunday;
        QTest::newRow("AgendaList") << "AgendaList" << AgendaList << Hour << Sunday;
        QTest::newRow("5m") << "5m" << Monthly << FiveMinutes << Sunday;
        QTest::newRow("30m") << "30m" << Monthly << HalfHour << Sunday;
        QTest::newRow("2h") << "2h" << Monthly << Hour << Sunday;
        QTest::newRow("monday") << "monday" << Monthly << Hour << Monday;
        // The days are tried from Monday to Saturday, so Tuesday wins although "Sat" stands first
        // in the text. Sunday is not searched for; it is what remains when no other day fits.
        QTest::newRow("first of Mon..Sat wins") << "Sat,Tue" << Monthly << Hour << Tuesday;
        QTest::newRow("empty") << "" << Monthly << Hour << Sunday;
    }
    void textConversions()
    {
        QFETCH(QString, text);
        QFETCH(Kestrune::Calendars::CalendarViewType, view);
        QFETCH(Kestrune::Calendars::TimeSlice, slice);
        QFETCH(Kestrune::Calendars::WeekDay, workDay);
        QCOMPARE(CalendarSettings::calendarViewFromString(text), view);
        QCOMPARE(CalendarSettings::timeSliceFromString(text), slice);
        QCOMPARE(CalendarSettings::workDaysFromString(text), workDay);
        // What is read back from the written text is the same value.
        QCOMPARE(CalendarSettings::calendarViewFromString(CalendarSettings::calendarViewToString(view)), view);
        QCOMPARE(CalendarSettings::timeSliceFromString(CalendarSettings::timeSliceToString(slice)), slice);
    }

    void weekStartIsReadExactly()
    {
        // Without an owner the object still works on its own values, so these conversions need no
        // agent or server.
        CalendarSettings settings(nullptr);
        // The lower-case "mon" is not recognised and gives Sunday. It replaces the start value
        // Monday, so unknown text is not ignored here, unlike the number out of range below.
        settings.setWeekStart(QStringLiteral("mon"));
        QCOMPARE(settings.weekStart(), Kestrune::Calendars::Sunday);
        settings.setWeekStart(Kestrune::Calendars::Saturday);
        QCOMPARE(settings.weekStartString(), QStringLiteral("Sat"));
        QCOMPARE(settings.weekStart(), Kestrune::Calendars::Saturday);
        settings.setWeekStart(Kestrune::Calendars::WeekDay(9)); // out of range: unchanged
        QCOMPARE(settings.weekStartString(), QStringLiteral("Sat"));
        // The work days were not touched, so the start values Monday to Friday are written.
        QCOMPARE(settings.serializeWorkDays(),
            QStringLiteral("<WorkDays><subValue>Mon</subValue><subValue>Tue</subValue><subValue>Wed</subValue>"
                           "<subValue>Thu</subValue><subValue>Fri</subValue></WorkDays>"));
    }

    void itemSettingsXml()
    {
        CalendarItemSettings work(QStringLiteral("Work"));
        work.setIndex(3);
        work.setSelected(false);
        // This text must not appear in the output: the colour written is the server's colour for
        // index 3, the one entry() builds in.
        work.setColor(QStringLiteral("ignored"));
        QDomDocument document;
        document.appendChild(work.applyToXML(document));
        // An indent of -1 makes Qt write no whitespace at all, which the comparison with the
        // single-line text of entry() needs.
        QCOMPARE(document.toString(-1), entry(QStringLiteral("Work"), 3, QStringLiteral("false")));

        // Fills a new item from the text, so a key that is missing in the text shows the item's
        // start value.
        const auto read = [](const QString& text) {
            QDomDocument parsed;
            parsed.setContent(text);
            CalendarItemSettings item(QLatin1String(""));
            item.fromXML(parsed.documentElement());
            return item;
        };
        // Only the exact text "true" selects a calendar; "TRUE" and "1" both hide it.
        QVERIFY(!read(QStringLiteral("<subValue><subKey key=\"selected\">TRUE</subKey></subValue>")).isSelected());
        QVERIFY(!read(QStringLiteral("<subValue><subKey key=\"selected\">1</subKey></subValue>")).isSelected());
        // Of "12abc" the leading digits count, giving 12. The 4 is passed over because its element
        // is not a subKey, and the subKey without a key is ignored.
        const CalendarItemSettings plain = read(QStringLiteral(
            "<subValue><subKey key=\"index\">12abc</subKey><other key=\"index\">4</other><subKey>x</subKey>"
            "<subKey key=\"url\">https://example.test/cal</subKey></subValue>"));
        // The text has no "selected" key, and a calendar counts as selected unless told otherwise.
        QVERIFY(plain.isSelected());
        QCOMPARE(plain.getIndex(), 12);
        QCOMPARE(plain.getUrl(), QStringLiteral("https://example.test/cal"));
        // A url is written back; a colour text that differs from the index's makes another entry.
        QDomDocument again;
        again.appendChild(plain.applyToXML(again));
        QVERIFY(again.toString(-1).endsWith(
            QStringLiteral("<subKey key=\"url\">https://example.test/cal</subKey></subValue>")));
        CalendarItemSettings recoloured = plain;
        recoloured.setColor(QStringLiteral("FFFFFF"));
        // The colour text takes part in the comparison even though applyToXML() does not write it,
        // so two entries can differ and still give the same XML.
        QVERIFY(recoloured != plain);
    }

    void colourTables()
    {
        // The client's table gives its colours with a leading "#", the server's table without it.
        QCOMPARE(CalendarsManager::GetCalendarStrColor(11), QStringLiteral("#007AFF"));
        QCOMPARE(CalendarsManager::getCalendarColor(7), QColor(QStringLiteral("#00809B")));
        // 14 is the last valid index; 15 and -1 below both get the fallback colour of their table.
        QCOMPARE(CalendarsManager::GetCalendarStrColorForServer(14), QStringLiteral("669966"));
        // This has to stand before the call that warns. It covers one message, and the test fails
        // if that message never comes, so it also proves the warning and is repeated for the
        // second call.
        QTest::ignoreMessage(QtWarningMsg, "Input index is invalid!");
        QCOMPARE(CalendarsManager::GetCalendarStrColor(15), QStringLiteral("#00C7BB"));
        QTest::ignoreMessage(QtWarningMsg, "Input index is invalid!");
        QCOMPARE(CalendarsManager::GetCalendarStrColor(-1), QStringLiteral("#00C7BB"));
        QCOMPARE(CalendarsManager::GetCalendarStrColorForServer(15), QStringLiteral("339966"));
        QCOMPARE(CalendarsManager::GetCalendarStrColorForServer(-1), QStringLiteral("339966"));
    }
};

// A QCoreApplication is enough: the connection to the server and the repeated checks need an event
// loop but no window.
QTEST_GUILESS_MAIN(TestCalendarSettings)
#include "tst_calendarsettings.moc"
