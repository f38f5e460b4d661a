// The event composer as the calendar page and the mail menu open it, against the loopback
// server: every mode filled, checked and saved through the calendar's commands, and what a
// failed or refused save leaves behind.

#include "../../../Support/AssertionRecorder.h"
#include "../../../Support/CompletionOffers.h"
#include "../../../Support/WindowWaits.h"
#include "CalendarPageTestSupport.h"
#include "ComposerTestSupport.h"

#include "Forms/CalendarWidget/CalendarFolderActions.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Forms/CalendarWidget/EventComposer/ConferencePickerWidget.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/CalendarWidget/EventComposer/EventForwardWidget.h"
#include "Forms/CalendarWidget/EventComposer/RecurrencyWidget.h"
#include "Forms/CalendarWidget/EventComposer/Ui_EventComposerDialog.h"
#include "Forms/CalendarWidget/EventViewDialog.h"
#include "Forms/MailWidget/EmailMenu.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Calendar/Alarm.h"
#include "Calendar/CalendarEvent.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/EventModel.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/ContactsModelCompleter.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "Mail/EMail.h"
#include "Settings/ApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Contacts/AddressPeer.h"

#include <LibUi/Checkbox.h>
#include <LibUi/ToolbarButton.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFutureInterface>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeView>

using namespace ComposerTest;
using Kestrune::Calendars::Alarm;
using Kestrune::Mail::Address;

namespace {

// Gives alice an INBOX, a Calendar with three events and an empty Work, and bob an INBOX where
// invitations can arrive. Quotes in the XML are written as a backslash and a quote because each
// event ends up inside a JSON string; a bare quote would end that string early.
QString fixture()
{
    const QString bob = QStringLiteral("<attendee CN=\\\"Bob\\\" PARTSTAT=\\\"NEEDS-ACTION\\\" "
                                       "ROLE=\\\"REQ-PARTICIPANT\\\">MAILTO:bob@example.test</attendee>");
    const QString organizer = QStringLiteral("<organizer CN=\\\"Alice\\\">MAILTO:alice@example.test</organizer>");
    // The separator used in the join closes one JSON string and opens the next, while the
    // outermost quotes stand around the placeholder in the template below. The three events thus
    // become three elements of one array.
    const QString events
        = QStringList {
              vevent(QStringLiteral("review@example.test"), QStringLiteral("Review"),
                  QStringLiteral("20300304T070000Z"), QStringLiteral("20300304T080000Z"),
                  organizer + bob + QStringLiteral("<description>Agenda</description>")),
              vevent(QStringLiteral("standup@example.test"), QStringLiteral("Stand-up"),
                  QStringLiteral("20300304T060000Z"), QStringLiteral("20300304T061500Z"),
                  organizer + QStringLiteral("<xrule freq=\\\"WEEKLY\\\"><BYDAY>MO</BYDAY></xrule>")),
              // A meeting kept in Tokyo's zone: 15:00 there is 09:00 in Moscow.
              QStringLiteral("<iCalendar xmlns=\\\"urn:ietf:params:xml:ns:xcal\\\"><vCalendar version=\\\"2.0\\\" "
                             "method=\\\"PUBLISH\\\"><vevent organizer=\\\"yes\\\"><uid>tokyo@example.test</uid>"
                             "<dtstart tzid=\\\"Asia/Tokyo\\\">20300305T150000</dtstart>"
                             "<dtend tzid=\\\"Asia/Tokyo\\\">20300305T160000</dtend><summary>Tokyo call</summary>")
                  + organizer + QStringLiteral("</vevent></vCalendar></iCalendar>"),
          }
              .join(QStringLiteral("\", \""));
    return QStringLiteral(R"({ "server": { "domain": "example.test" },
        "accounts": [
          { "login": "alice", "password": "alice-password", "realName": "Alice",
            "mailboxes": [ { "name": "INBOX" },
                { "name": "Calendar", "class": "IPF.Appointment", "events": [ "%1" ] },
                { "name": "Work", "class": "IPF.Appointment" } ] },
          { "login": "bob", "password": "bob-password", "realName": "Bob",
            "mailboxes": [ { "name": "INBOX" }, { "name": "Calendar", "class": "IPF.Appointment" } ] } ] })")
        .arg(events);
}

// Qt::LocalTime takes the zone of the process, so local(5, 14) is 14:00 on 5 March 2030 by its
// clock. The month and year are fixed to those of the fixture's events.
QDateTime local(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2030, 3, day), QTime(hour, minute), Qt::LocalTime);
}

/// A video-conference service with one room whose link is known at once.
class OneRoomProvider : public ConferenceProvider::Factory
{
public:
    ConferenceProvider::Type type() const override { return ConferenceProvider::Type::ExternalVcs; }
    QList<ConferenceProvider::Room> rooms() const override
    {
        return { { QStringLiteral("room-1"), QStringLiteral("Blue room"), QIcon() } };
    }
    bool isConnectionRequired() override { return false; }
    bool canCreateNewRooms() override { return false; }
    // Gives a default-made future that carries no result; canCreateNewRooms() answers false, so
    // this provider has no new room to offer.
    QFuture<QString> createRoom() override { return {}; }
    // Reports start, result and finish before it returns, so the future is already complete when
    // the caller gets it and no thread or server takes part. The link ends in the room's id, which
    // is how aChosenRoomBecomesTheLocation() recognises it in the saved event.
    QFuture<QString> createRoomUrl(QStringView roomId) override
    {
        QFutureInterface<QString> link;
        link.reportStarted();
        link.reportResult(QStringLiteral("https://meet.example.test/") + roomId.toString());
        link.reportFinished();
        return link.future();
    }
    bool doesIdMatch(QStringView roomId) override { return roomId == QLatin1String("room-1"); }
    QString displayNameForId(QStringView) override { return QStringLiteral("Blue room"); }
};

} // namespace

// The tests share one server, one signed-in account and one page, and Qt Test runs them in the
// order they are declared. What one test stores is there for the next: the deletion of an
// occurrence expects the "Stand-up, moved" that the test before it made, and tests after the first
// edit find "Review" under its new title. Moving or removing a test can therefore break later
// ones.
class TestEventComposer : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    // Holds the account's local data for the run; QTemporaryDir removes the directory when the
    // test object goes.
    QTemporaryDir m_dir;
    // Borrowed from AgentManager once sign-in has succeeded, so it is null until then and is not
    // deleted here.
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    // The page the tests drive. It is made after sign-in and released in cleanupTestCase(), while
    // the server member still exists.
    std::unique_ptr<CalendarWidget> m_page;

    // Makes the named calendar current, which is where a new event is then placed. The search
    // begins at the first top-level row, goes down through the folders and stops at the first hit.
    // The result is false when there is none, so callers wrap it in QVERIFY rather than go on with
    // the previous calendar.
    bool select(const QString& fullName)
    {
        QTreeView* tree = m_page->calendarTree();
        tree->expandAll();
        const QModelIndexList hits = tree->model()->match(tree->model()->index(0, 0),
            BaseMailboxItemModel::FullNameRole, fullName, 1, Qt::MatchRecursive | Qt::MatchFixedString);
        if (hits.isEmpty()) {
            return false;
        }
        tree->setCurrentIndex(hits.first());
        return true;
    }

    /// The page's item of the event (an occurrence when @p occurrence).
    CalendarEventItem* item(const QString& uid, bool occurrence = false) const
    {
        // The series itself and its occurrences share one uid and differ in having a parent event,
        // so the flag must match that exactly: false skips the occurrences, true skips the series.
        // The first match wins and nullptr means none is loaded, which lets initTestCase() poll
        // this method until the events arrive.
        for (CalendarEventItem* candidate : m_page->aggregateModel()->sourceModel()->events()) {
            if (candidate->event() && candidate->event()->eventUid() == uid
                && (candidate->parentEvent() != nullptr) == occurrence) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Clicks the real button instead of calling the dialog's code, so a Save that is disabled does
    // nothing and the caller's wait for the dialog to go then fails.
    static void save(EventComposerDialog* composer)
    {
        QTest::mouseClick(composer->form().toolButtonSave, Qt::LeftButton);
    }

    /// The occurrences of the weekly stand-up that the page shows.
    QList<CalendarEventItem*> standUpOccurrences() const
    {
        QList<CalendarEventItem*> found;
        for (CalendarEventItem* candidate : m_page->aggregateModel()->sourceModel()->events()) {
            // The parent check leaves out the series, which carries the same uid as its
            // occurrences and would otherwise be counted as one more of them.
            if (candidate->event() && candidate->event()->eventUid() == QLatin1String("standup@example.test")
                && candidate->parentEvent()) {
                found << candidate;
            }
        }
        return found;
    }

    // Keeps one entry for each occurrence, duplicates included, because a caller counts how many
    // still bear the unchanged title.
    QStringList standUpSummaries() const
    {
        QStringList summaries;
        for (CalendarEventItem* candidate : standUpOccurrences()) {
            summaries << candidate->event()->summary();
        }
        return summaries;
    }

    /// The stored message text of the stand-up series (with its changed occurrences).
    QString storedStandUp() const
    {
        for (const QString& text : storedEvents(m_server, QStringLiteral("alice"), QStringLiteral("Calendar"))) {
            if (text.contains(QStringLiteral("<uid>standup@example.test</uid>"))) {
                return text;
            }
        }
        // An empty text contains nothing, so a check for some content fails while the series is
        // not stored, and a polling check simply tries again.
        return QString();
    }

    /// The "calendarPublish" requests the client sent, as their XML text.
    QStringList published() const
    {
        // Collected afresh from all the requests since the server started, in the order they came.
        // Callers therefore note the size before an action and look at the entry with that index
        // afterwards, or compare sizes to show that nothing was sent.
        QStringList found;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarPublish")) {
                    found << QString::fromUtf8(element.toXml());
                }
            }
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The order matters: the server gets its accounts before it listens, and the contacts
        // tables are registered before the sign-in that prepares the account. The agent and the
        // page come last, as both need a signed-in account.
        QVERIFY(m_server.loadFixtureJson(fixture().toUtf8()));
        QVERIFY(m_server.listen());
        // The account's contacts tables, for the address fields' completion.
        ContactsDatabase::registerAccountPreparation();
        QVERIFY(CalendarPageTest::signIn(m_server, m_dir.filePath(QStringLiteral("accounts"))));
        m_agent = AgentManager::instance()->getCurrentAgent();
        m_page = std::make_unique<CalendarWidget>();
        m_page->resize(1200, 800);
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        // 4 March 2030 is the Monday of the review and of the first stand-up, so both fall on the
        // day shown.
        m_page->setCurrentDate(QDate(2030, 3, 4));
        m_page->setCurrentView(CalendarWidget::List);
        // Loading goes on in the background. The tests take the review and a stand-up occurrence
        // from item() without waiting, so both must be present before the first of them runs.
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("review@example.test")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("standup@example.test"), true), 10000);
    }

    void cleanupTestCase() { m_page.reset(); }

    // Runs after each test and each data row, also after one that failed halfway. reject() ends
    // the dialog without the question about unsaved changes, which nobody would answer here.
    // Waiting until no composer is found keeps the next test from picking up the old one.
    void cleanup()
    {
        if (EventComposerDialog* left = openComposer()) {
            left->reject();
        }
        QTRY_VERIFY(!openComposer());
    }

    // A double-click on an empty slot of the grid: the range mode in the selected calendar.
    void aNewEventFromTheGridIsStoredInItsCalendar()
    {
        QVERIFY(select(QStringLiteral("Work")));
        m_page->createEvent(local(5, 14), local(5, 15), false);
        // The QPointer turns null when the dialog is destroyed, and that is how the tests see that
        // a save went through and closed it.
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QCOMPARE(form.comboBoxCalendarSelection->currentText(), QStringLiteral("Work"));
        QCOMPARE(form.dateEditStart->date(), QDate(2030, 3, 5));
        QCOMPARE(form.timeEditStart->time(), QTime(14, 0));
        QCOMPARE(form.timeEditEnd->time(), QTime(15, 0));
        // An untitled event cannot be saved, and an event that is not stored yet cannot be
        // removed. The first letters of a subject enable Save and also become the window's title.
        QVERIFY(!form.toolButtonSave->isEnabled());
        QVERIFY(!form.toolButtonRemove->isEnabled());
        QTest::keyClicks(form.lineEditSubject, QStringLiteral("Planning"));
        QVERIFY(form.toolButtonSave->isEnabled());
        QCOMPARE(composer->windowTitle(), QStringLiteral("Planning"));
        form.attendees->addAddress(Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        form.cbWhere->setEditText(QStringLiteral("Room 7"));
        // Looks the status up by its data, so the check does not depend on the order or the
        // wording of the entries.
        form.comboBoxStatus->setCurrentIndex(
            form.comboBoxStatus->findData(int(Kestrune::Calendars::BusyStatus::TENTATIVE)));
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        // The assignment sits inside the polled condition: the server is asked again on each try,
        // and the text that ended the wait stays in stored for the checks below.
        QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Work"),
                                       QStringLiteral("Planning")))
                                      .isEmpty(),
            10000);
        // 14:00 in the application's zone (Moscow) is 11:00 UTC.
        QCOMPARE(element(stored, QStringLiteral("dtstart")), QStringLiteral("20300305T110000Z"));
        QCOMPARE(element(stored, QStringLiteral("dtend")), QStringLiteral("20300305T120000Z"));
        QCOMPARE(element(stored, QStringLiteral("location")), QStringLiteral("Room 7"));
        QCOMPARE(element(stored, QStringLiteral("busystatus")), QStringLiteral("TENTATIVE"));
        QVERIFY(stored.contains(QStringLiteral("bob@example.test")));
        // Send Requests was on: bob has the invitation.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_server.mailbox(QStringLiteral("bob"), QStringLiteral("INBOX"))->messages.size() == 1, 10000);
    }

    // Each reminder of the list reaches the server as its duration before the start and reads
    // back as the same choice ("Disabled" as a reminder without a trigger).
    void eachReminderChoiceIsStoredAndReadBack_data()
    {
        // Qt Test pairs this function with its test by name, so the two work together although
        // another test stands between them.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("Disabled") << int(Alarm::Disabled) << QString();
        QTest::newRow("at the start") << int(Alarm::AtStart) << QStringLiteral("PT0S");
        QTest::newRow("5 min") << int(Alarm::Minutes5) << QStringLiteral("-PT5M");
        QTest::newRow("15 min") << int(Alarm::Minutes15) << QStringLiteral("-PT15M");
        QTest::newRow("1 hour") << int(Alarm::Hours1) << QStringLiteral("-PT1H");
        // The durations are compared as text, and equal lengths may be written in more than one
        // way: a day is expected as 24 hours, while three weeks are expected as 21 days.
        QTest::newRow("1 day") << int(Alarm::Hours24) << QStringLiteral("-PT24H");
        QTest::newRow("3 weeks") << int(Alarm::Days21) << QStringLiteral("-P21D");
    }
    // A chosen reminder fires only through the program's own reminders: while they are off the
    // composer says so beside the alarm, and the hint goes once they are turned on.
    void aChosenAlarmTellsWhenTheProgramsRemindersAreOff()
    {
        auto* prefs = m_agent->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        // The preference belongs to the account that all the tests share, so its value is kept
        // here and put back at the end.
        const QString kept = prefs->value(QStringLiteral("CalendarAlarmMaerlune"));
        prefs->setValue(QStringLiteral("CalendarAlarmMaerlune"), QStringLiteral("NO"), false);
        // The calendar settings take the preference over with a delay, so the test waits for them
        // before it opens a composer that reads them.
        QTRY_VERIFY(!m_agent->getPlugin<CalendarsManager>()->calendarSettings()->alarmMaerlune());
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        // Reminders being off is not enough for the hint; it needs a chosen alarm as well. The
        // steps below change one of the two conditions at a time: alarm chosen, reminders on,
        // reminders off again, alarm disabled.
        QVERIFY(form.labelAlarmHint->isHidden());
        form.comboBoxAlarm->setCurrentIndex(form.comboBoxAlarm->findData(int(Kestrune::Calendars::Alarm::Minutes15)));
        QVERIFY(!form.labelAlarmHint->isHidden());
        QCOMPARE(form.labelAlarmHint->text(),
            QStringLiteral(
                "Reminders of this program are off: turn on \u201cvia Maerlune\u201d in Settings, Calendar."));
        // The preference changes while the composer is open, so this also shows that the form
        // follows the setting and does not merely read it on opening.
        prefs->setValue(QStringLiteral("CalendarAlarmMaerlune"), QStringLiteral("YES"), false);
        QTRY_VERIFY(form.labelAlarmHint->isHidden());
        prefs->setValue(QStringLiteral("CalendarAlarmMaerlune"), QStringLiteral("NO"), false);
        QTRY_VERIFY(!form.labelAlarmHint->isHidden());
        form.comboBoxAlarm->setCurrentIndex(form.comboBoxAlarm->findData(int(Kestrune::Calendars::Alarm::Disabled)));
        QVERIFY(form.labelAlarmHint->isHidden());
        composer->reject();
        QTRY_VERIFY(!composer);
        prefs->setValue(QStringLiteral("CalendarAlarmMaerlune"), kept, false);
    }

    void eachReminderChoiceIsStoredAndReadBack()
    {
        QFETCH(int, choice);
        QFETCH(QString, trigger);
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        // The row's tag goes into the subject, for example "Reminder 5 min", so that each row
        // finds its own event in Work, where those of the earlier rows remain.
        const QString subject = QStringLiteral("Reminder %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QTest::keyClicks(form.lineEditSubject, subject);
        // findData() gives -1 for a choice the list lacks. Without the check the box would be left
        // with no selection and the row would fail later for a less obvious reason.
        const int index = form.comboBoxAlarm->findData(choice);
        QVERIFY(index != -1);
        form.comboBoxAlarm->setCurrentIndex(index);
        // Read before saving, because the form is gone once the save has succeeded.
        const QString shown = form.comboBoxAlarm->currentText();
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Work"), subject)).isEmpty(),
            10000);
        QCOMPARE(element(stored, QStringLiteral("trigger")), trigger);
        // For "Disabled" the expected text is empty; this makes sure that there is no trigger
        // element at all in that case, and that there is one in the others.
        QCOMPARE(stored.contains(QStringLiteral("<trigger>")), !trigger.isEmpty());
        Kestrune::Calendars::CalendarEvent readBack;
        // Parses what the server holds rather than looking at the page's own event, so writing and
        // reading are both covered. The choice must come back the same, and so must the words the
        // list showed for it.
        QVERIFY(readBack.fromICalendarXML(XMLNode::parseString(stored.toUtf8().constData())));
        QCOMPARE(int(readBack.alarm().triggerEnum()), choice);
        QCOMPARE(Alarm::toLocaleString(readBack.alarm().trigger()), shown);
    }

    // A screen lower than the form (680 x 800): the window keeps within it and every row of
    // the form can be scrolled to. (On a 1024 x 768 screen the Status and Alarm rows were
    // below the screen.)
    void everyRowIsReachableOnALowScreen_data()
    {
        // Where fittedOnOpening is false, the test hands the area to fitInto() itself, which
        // allows a screen size the machine does not have. Where it is true, the dialog must have
        // fitted itself to the real screen when it opened.
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("fittedOnOpening");
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << false;
        QTest::newRow("the screen it opens on (lower than the form)")
            << QGuiApplication::primaryScreen()->availableGeometry() << true;
    }
    void everyRowIsReachableOnALowScreen()
    {
        QFETCH(QRect, area);
        QFETCH(bool, fittedOnOpening);
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        // Size and frame are settled only once the window is on the screen, so nothing is measured
        // before that.
        QVERIFY(MaerluneTest::waitForWindowExposed(composer));
        if (!fittedOnOpening) {
            composer->fitInto(area);
        }
        // frameGeometry() includes the title bar and borders, so the window as a whole has to lie
        // within the area. The message gives position and size for the case that it does not.
        QVERIFY2(area.contains(composer->frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(composer->frameGeometry().x())
                           .arg(composer->frameGeometry().y())
                           .arg(composer->frameGeometry().width())
                           .arg(composer->frameGeometry().height())));
        const Ui_EventComposerDialog& form = composer->form();
        // Lets the layout work through the new size before positions are read; otherwise the rows
        // might still be where the taller window had them.
        QCoreApplication::processEvents();
        const QList<QWidget*> rows { form.lineEditSubject, form.attendees, form.optionalAttendees,
            form.comboBoxCalendarSelection, form.dateEditStart, form.dateEditEnd, form.btnFindTime,
            form.recurrencyWidget, form.cbWhere, form.plainTextEditDescription, form.comboBoxStatus,
            form.checkBoxPrivate, form.comboBoxAlarm };
        QWidget* viewport = form.scrollArea->viewport();
        // The viewport and the rows are all mapped to the composer's coordinates, since rectangles
        // taken from different parents could not be compared.
        const QRect shown(viewport->mapTo(composer, QPoint(0, 0)), viewport->size());
        QVERIFY(composer->rect().contains(shown));
        for (QWidget* row : rows) {
            // With margins of zero this scrolls just far enough. The whole row must then lie in
            // the viewport, so a row that is cut off at one edge fails, and its object name is
            // reported.
            form.scrollArea->ensureWidgetVisible(row, 0, 0);
            const QRect at(row->mapTo(composer, QPoint(0, 0)), row->size());
            QVERIFY2(shown.contains(at), qPrintable(row->objectName()));
        }
        // Save is measured against the window, not the viewport, and without scrolling to it: it
        // must be in view wherever the form has been scrolled, here after the last row.
        const QRect save(form.toolButtonSave->mapTo(composer, QPoint(0, 0)), form.toolButtonSave->size());
        QVERIFY(composer->rect().contains(save));
        composer->reject();
        QTRY_VERIFY(!composer);
    }

    void theFormIsCheckedBeforeSaving_data()
    {
        // The number picks the case in the test's switch, and the warning is compared whole with
        // what the message box showed, so any change of wording has to be made here too.
        QTest::addColumn<int>("broken");
        QTest::addColumn<QString>("warning");
        QTest::newRow("end before start") << 0
                                          << "Event Composer Error: An error has occured!<br>Event Start datetime must "
                                             "be set before event End datetime.";
        QTest::newRow("recurrence ends before the start")
            << 1
            << "Event Composer Error: An error has occured!<br>Event recurrence <b>End by</b> date must be set after "
               "event <b>Start</b> date.";
        QTest::newRow("recurrence ends before the end")
            << 2
            << "Event Composer Error: An error has occured!<br>Event recurrence <b>End by</b> date must be set after "
               "event <b>End</b> date.";
        QTest::newRow("weekly without a day")
            << 3 << "Event Composer Error: Days of the week not selected by frequency";
    }
    void theFormIsCheckedBeforeSaving()
    {
        QFETCH(int, broken);
        QFETCH(QString, warning);
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QTest::keyClicks(form.lineEditSubject, QStringLiteral("Checked"));
        // The valid start of each case: 10 March 10:00 to 12 March 11:00. A span of more than one
        // day is needed so that a date can lie after the start and still before the end.
        form.dateEditStart->setDate(QDate(2030, 3, 10));
        form.timeEditStart->setTime(QTime(10, 0));
        form.dateEditEnd->setDate(QDate(2030, 3, 12));
        form.timeEditEnd->setTime(QTime(11, 0));
        auto* endBy = form.recurrencyWidget->findChild<LibUi::Checkbox*>(QStringLiteral("checkEndBy"));
        auto* endByDate = form.recurrencyWidget->findChild<QDateEdit*>(QStringLiteral("dateEditEndBy"));
        switch (broken) {
        case 0:
            // The end becomes 9 March 11:00, a day before the start. setDate() does not emit
            // editingFinished(), the signal on which the form would move the end back to the
            // start, so the wrong order is still there when Save is clicked.
            form.dateEditEnd->setDate(QDate(2030, 3, 9));
            break;
        case 1:
        case 2:
            form.recurrencyWidget->frequencyBox()->setCurrentIndex(RecurrencyWidget::Daily);
            endBy->setChecked(true);
            // 9 March lies before the start on the 10th. 11 March lies after it but before the end
            // on the 12th, so it passes the first comparison and has to be caught by the second.
            endByDate->setDate(broken == 1 ? QDate(2030, 3, 9) : QDate(2030, 3, 11));
            break;
        default:
            // Choosing the weekly frequency ticks no day, and that alone is what this case needs.
            form.recurrencyWidget->frequencyBox()->setCurrentIndex(RecurrencyWidget::Weekly);
            break;
        }
        const int before = published().size();
        // Made before the click, so that the answer is ready when the message box opens; the texts
        // of the boxes it answered can be read from it afterwards.
        BoxAnswers answers({ QStringLiteral("OK") });
        save(composer);
        QTRY_COMPARE(answers.texts, QStringList { warning });
        // The form stays as it was, editable, and nothing went to the server.
        QVERIFY(composer);
        QVERIFY(form.lineEditSubject->isEnabled());
        QCOMPARE(form.lineEditSubject->text(), QStringLiteral("Checked"));
        QCOMPARE(published().size(), before);
    }

    // A start moved past the end takes the end along and the event keeps its length (it was
    // left with none); an end set before the start is brought to the start.
    void theEndFollowsAStartMovedPastIt_data()
    {
        // The first case starts with 2 days and 1 hour from 10 March 10:00; moved to 13 March
        // 10:00 it must end on 15 March 11:00. The second starts with 12:00 to 13:30, and with a
        // start of 16:00 the hour and a half gives 17:30. In the third the end is set to 9 March
        // 09:00 and comes to rest on the start, 10 March 10:00.
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("the start a day later")
            << "start" << QDateTime(QDate(2030, 3, 13), QTime(10, 0)) << QDateTime(QDate(2030, 3, 15), QTime(11, 0));
        QTest::newRow("the start later the same day, the event within a day")
            << "start one day" << QDateTime(QDate(2030, 3, 12), QTime(16, 0))
            << QDateTime(QDate(2030, 3, 12), QTime(17, 30));
        QTest::newRow("the end before the start")
            << "end" << QDateTime(QDate(2030, 3, 9), QTime(9, 0)) << QDateTime(QDate(2030, 3, 10), QTime(10, 0));
    }
    void theEndFollowsAStartMovedPastIt()
    {
        QFETCH(QString, moved);
        QFETCH(QDateTime, to);
        QFETCH(QDateTime, end);
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        // The setters do not emit editingFinished(), on which the form adjusts the other side, so
        // the signal is sent by hand as leaving the field would do. Date and time are finished one
        // after the other, which means the form also adjusts itself in between, with the new date
        // and the old time.
        const auto set = [](QDateEdit* date, QTimeEdit* time, const QDateTime& at) {
            date->setDate(at.date());
            Q_EMIT date->editingFinished();
            time->setTime(at.time());
            Q_EMIT time->editingFinished();
        };
        // The form opens at the next hour of the day picked, which the clock decides; the span
        // the case starts from is the one an event opened for editing shows.
        if (moved == QLatin1String("start one day")) {
            // 12:00 to 13:30 on the 12th.
            composer->setDateTime(
                QDateTime(QDate(2030, 3, 12), QTime(12, 0)), QDateTime(QDate(2030, 3, 12), QTime(13, 30)));
            // Changes the time field alone, as a user would within one day; the date is left as
            // setDateTime() put it.
            form.timeEditStart->setTime(to.time());
            Q_EMIT form.timeEditStart->editingFinished();
        } else {
            // 10:00 on the 10th to 11:00 on the 12th.
            composer->setDateTime(
                QDateTime(QDate(2030, 3, 10), QTime(10, 0)), QDateTime(QDate(2030, 3, 12), QTime(11, 0)));
            if (moved == QLatin1String("start"))
                set(form.dateEditStart, form.timeEditStart, to);
            else
                set(form.dateEditEnd, form.timeEditEnd, to);
        }
        // Compares date and time together, since a wrong carry over midnight could leave either of
        // them right on its own.
        QCOMPARE(QDateTime(form.dateEditEnd->date(), form.timeEditEnd->time()), end);
    }

    // A start in the hour the clocks skip (02:30 when summer time begins in Berlin) is saved as
    // iCalendar reads it, 03:30 of the new time; it was an invalid moment before, which no
    // check caught and which reached the server as no start.
    void aStartTheClocksSkipIsSavedAsTheHourAfter()
    {
        // The zone is a setting of the whole application, so it has to be put back for the tests
        // that follow.
        const QVariant zoneBefore = ApplicationSettings::instance()->value(QStringLiteral("TimeZone"));
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("Europe/Berlin"));
        // The guard restores the zone on each way out, including the early return of a failed
        // check. The old value is captured by copy and so does not depend on the order in which
        // the locals are destroyed.
        const auto restore = qScopeGuard(
            [zoneBefore]() { ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), zoneBefore); });
        // The composer is opened after the zone was changed, so its fields are read as Berlin time
        // from the beginning.
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QTest::keyClicks(form.lineEditSubject, QStringLiteral("Spring forward"));
        form.dateEditStart->setDate(QDate(2030, 3, 31));
        // On 31 March 2030 the clocks go from 02:00 straight to 03:00. The form shows 02:30 to
        // 04:00, which looks like an hour and a half, but the stored event lasts 30 minutes.
        form.timeEditStart->setTime(QTime(2, 30));
        form.dateEditEnd->setDate(QDate(2030, 3, 31));
        form.timeEditEnd->setTime(QTime(4, 0));
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Work"),
                                       QStringLiteral("Spring forward")))
                                      .isEmpty(),
            10000);
        // 03:30 and 04:00 of summer time (UTC+2).
        QCOMPARE(element(stored, QStringLiteral("dtstart")), QStringLiteral("20300331T013000Z"));
        QCOMPARE(element(stored, QStringLiteral("dtend")), QStringLiteral("20300331T020000Z"));
    }

    // Edit from the views: the series, its attendees and the update counted one sequence up.
    void anEditedEventReplacesTheStoredOne()
    {
        CalendarEventItem* review = item(QStringLiteral("review@example.test"));
        QVERIFY(review);
        // Both numbers are taken before the edit: the sequence must rise by exactly one, and the
        // number of stored events must stay the same.
        const int sequence = review->event()->sequence();
        const int count = storedEvents(m_server, QStringLiteral("alice"), QStringLiteral("Calendar")).size();
        m_page->editEvent(review);
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QCOMPARE(form.lineEditSubject->text(), QStringLiteral("Review"));
        // The fixture's 07:00 UTC is 10:00 in Moscow, the application's zone.
        QCOMPARE(form.timeEditStart->time(), QTime(10, 0));
        QCOMPARE(form.attendees->getAddresses().size(), 1);
        QCOMPARE(form.plainTextEditDescription->toPlainText(), QStringLiteral("Agenda"));
        // An event that is already stored stays in its calendar, so the choice is locked; a new
        // event or a copy leaves it open. Remove is available here because there is something to
        // remove.
        QVERIFY(!form.comboBoxCalendarSelection->isEnabled());
        QVERIFY(form.toolButtonRemove->isEnabled());
        QVERIFY(form.btnAddConference->isHidden());
        form.lineEditSubject->setText(QStringLiteral("Review, second round"));
        // 11:00 to 12:30 in Moscow must reach the server as 08:00 to 09:30 UTC.
        form.timeEditStart->setTime(QTime(11, 0));
        form.timeEditEnd->setTime(QTime(12, 30));
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Calendar"),
                                       QStringLiteral("Review, second round")))
                                      .isEmpty(),
            10000);
        // The same uid and an unchanged count together show a replacement. With the title alone, a
        // second event beside the old one would pass as well.
        QCOMPARE(element(stored, QStringLiteral("uid")), QStringLiteral("review@example.test"));
        QCOMPARE(element(stored, QStringLiteral("dtstart")), QStringLiteral("20300304T080000Z"));
        QCOMPARE(element(stored, QStringLiteral("dtend")), QStringLiteral("20300304T093000Z"));
        QCOMPARE(storedEvents(m_server, QStringLiteral("alice"), QStringLiteral("Calendar")).size(), count);
        QCOMPARE(item(QStringLiteral("review@example.test"))->event()->sequence(), sequence + 1);
    }

    // An event kept in another zone shows the application zone's wall clock and, when only its
    // title changes, goes back in its own zone with the same wall clock.
    void aZonedEventKeepsItsZoneWhenOnlyItsTitleChanges()
    {
        // initTestCase() does not wait for this event, so the wait is done here.
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("tokyo@example.test")), 10000);
        CalendarEventItem* tokyo = item(QStringLiteral("tokyo@example.test"));
        QCOMPARE(tokyo->event()->timeZoneId(), QStringLiteral("Asia/Tokyo"));
        m_page->editEvent(tokyo);
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QCOMPARE(form.dateEditStart->date(), QDate(2030, 3, 5));
        QCOMPARE(form.timeEditStart->time(), QTime(9, 0));
        QCOMPARE(form.timeEditEnd->time(), QTime(10, 0));
        form.lineEditSubject->setText(QStringLiteral("Tokyo call, renamed"));
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Calendar"),
                                       QStringLiteral("Tokyo call, renamed")))
                                      .isEmpty(),
            10000);
        // The whole element is compared, zone and wall clock together. Had the form's 09:00 been
        // written with Tokyo's zone, or the time been turned into UTC, the text would differ.
        QVERIFY2(stored.contains(QLatin1String("<dtstart tzid=\"Asia/Tokyo\">20300305T150000</dtstart>")),
            qPrintable(stored));
        QVERIFY2(
            stored.contains(QLatin1String("<dtend tzid=\"Asia/Tokyo\">20300305T160000</dtend>")), qPrintable(stored));
    }

    // One occurrence of a series: no recurrence editor, the exception's day named, and what
    // is published is that occurrence (its recurrence id), with the series' rule as it was.
    void oneOccurrenceIsEditedWithoutTheRule()
    {
        CalendarEventItem* occurrence = item(QStringLiteral("standup@example.test"), true);
        QVERIFY(occurrence);
        // Editing an occurrence first asks whether one or the whole series is meant, so the answer
        // must be in place before editEvent() is called.
        BoxAnswers answers({ QStringLiteral("This instance only") });
        m_page->editEvent(occurrence);
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        QCOMPARE(answers.texts.size(), 1);
        const Ui_EventComposerDialog& form = composer->form();
        // What belongs to the series as a whole is out of reach for a single occurrence: the rule
        // is hidden, and the all-day and conference controls are disabled.
        QVERIFY(form.recurrencyWidget->isHidden());
        QVERIFY(!form.checkBoxAllDay->isEnabled());
        QVERIFY(!form.btnAddConference->isEnabled());
        // The day comes from the recurrence id, which names the occurrence's place in the series
        // and stays the same when its start is moved.
        const QString day = occurrence->event()->recurrenceId().toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(form.labelException->text(), QStringLiteral("Exception of %1 calendar event").arg(day));
        form.lineEditSubject->setText(QStringLiteral("Stand-up, moved"));
        const int before = published().size();
        save(composer);
        QTRY_VERIFY(!composer);
        QTRY_VERIFY_WITH_TIMEOUT(published().size() > before, 10000);
        // The index equals the size noted before the save, so this is the first request sent since
        // then, not one of an earlier test.
        const QString request = published().at(before);
        QVERIFY(request.contains(QStringLiteral("Stand-up, moved")));
        QVERIFY(request.contains(QStringLiteral("<recurrenceId>")));
        // The server keeps the changed occurrence beside its series: read back, the series
        // still has its other occurrences.
        QTRY_VERIFY_WITH_TIMEOUT(storedStandUp().contains(QStringLiteral("Stand-up, moved")), 10000);
        QVERIFY(storedStandUp().contains(QStringLiteral("<summary>Stand-up</summary>")));
        QVERIFY(storedStandUp().contains(QStringLiteral("<xrule")));
        // The page must show both: the changed occurrence and more than one with the old title. A
        // save that renamed the series would fail the second part, and one that was not read back
        // would fail the first.
        QTRY_VERIFY_WITH_TIMEOUT(standUpSummaries().contains(QStringLiteral("Stand-up, moved"))
                && standUpSummaries().count(QStringLiteral("Stand-up")) > 1,
            10000);
    }

    // Deleting one occurrence of a series: the server removes that one alone, and the other
    // occurrences stay in the views.
    void oneOccurrenceIsDeletedAlone()
    {
        // Picks the first occurrence that still has the plain title, and so passes over the one
        // changed by the test before. The recurrence ids of all of them are collected on the way,
        // the changed one's included.
        CalendarEventItem* chosen = nullptr;
        QSet<QDateTime> before;
        for (CalendarEventItem* candidate : standUpOccurrences()) {
            before << candidate->event()->recurrenceId();
            if (!chosen && candidate->event()->summary() == QLatin1String("Stand-up")) {
                chosen = candidate;
            }
        }
        QVERIFY(chosen);
        // More than two are required so that, with one deleted and one changed, at least one
        // ordinary occurrence is left to show that the series lives on.
        QVERIFY(before.size() > 2);
        // Copied before the deletion, after which the chosen item may no longer exist.
        const QDateTime removed = chosen->event()->recurrenceId();
        BoxAnswers answers({ QStringLiteral("This instance only") });
        m_page->deleteEvent(chosen);
        QTRY_COMPARE(answers.texts.size(), 1);
        // The server records the deletion as an excluded date inside the series. The rule and the
        // changed occurrence must still be in the same text.
        QTRY_VERIFY_WITH_TIMEOUT(storedStandUp().contains(QStringLiteral("<exdate>")), 10000);
        QVERIFY(storedStandUp().contains(QStringLiteral("<xrule")));
        QVERIFY(storedStandUp().contains(QStringLiteral("Stand-up, moved")));
        // Comparing sets finds errors in both directions: an occurrence that vanished along with
        // the chosen one, and the chosen one still being shown.
        QSet<QDateTime> expected = before;
        expected.remove(removed);
        // The lambda is called within the condition, so each try builds the set anew from what the
        // page shows at that moment.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QSet<QDateTime> shown;
                for (CalendarEventItem* candidate : standUpOccurrences()) {
                    shown << candidate->event()->recurrenceId();
                }
                return shown == expected;
            }(),
            10000);
    }

    // "Convert to event" of the mail menu: the message's subject, participants but the user,
    // its text in its own characters, through the calendar's compose entry.
    void aMailBecomesAnEvent()
    {
        // Bob is the sender, and alice, the user, is among the recipients. The event's attendees
        // must be carol and then bob: first the recipients without the user, then the sender.
        auto mail = QSharedPointer<Kestrune::Mail::EMail>::create(
            Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        mail->setSubject(QStringLiteral("Lunch on Friday?"));
        mail->setTo(
            Kestrune::Mail::AddressCollection({ Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")),
                Address(QStringLiteral("carol@example.test"), QStringLiteral("Carol")) }));
        const QString text = QStringLiteral("Grüße aus Köln — 日本料理?");
        // The length is given because the literal begins with a zero byte, at which a plain C
        // string would end. Those five bytes follow the text in the message, and the description
        // must stop before them.
        Kestrune::Mail::MIME part = Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, text.toUtf8() + QByteArray("\0tail", 5), QStringLiteral("utf-8"));
        mail->setMimes(Kestrune::Mail::MimeCollection({ part }));
        std::unique_ptr<EmailMenu> menu(EmailMenu::Create(nullptr));
        // The menu is made without an agent and gets it here, before the mail is set and the
        // action triggered.
        menu->updateMenuByAgentChanged(m_agent);
        menu->setEmails({ mail });
        menu->action(EmailMenu::CreateEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QCOMPARE(form.lineEditSubject->text(), QStringLiteral("Lunch on Friday?"));
        QStringList attendees;
        for (const Address& address : form.attendees->getAddresses()) {
            attendees << address.getPeer();
        }
        QCOMPARE(attendees, (QStringList { QStringLiteral("carol@example.test"), QStringLiteral("bob@example.test") }));
        QCOMPARE(form.plainTextEditDescription->toPlainText(), text);
        // The new mode: the account's main calendar, the next full hour.
        QCOMPARE(form.comboBoxCalendarSelection->currentText(), QStringLiteral("Calendar"));
        // The hour depends on when the test runs, so just the minute is checked.
        QCOMPARE(form.timeEditStart->time().minute(), 0);
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Calendar"),
                                       QStringLiteral("Lunch on Friday?")))
                                      .isEmpty(),
            10000);
        // Compares the text as the server stores it, so the umlauts, the dash and the Japanese
        // characters must have survived the way through the form and the XML.
        QCOMPARE(element(stored, QStringLiteral("description")), text);
    }

    // Duplicate: a new event with its own identity; the original stays.
    void aCopyIsANewEvent()
    {
        CalendarEventItem* review = item(QStringLiteral("review@example.test"));
        QVERIFY(review);
        // Read from the event instead of being written out, because an earlier test has renamed
        // it.
        const QString original = review->event()->summary();
        m_page->copyEvent(review);
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QCOMPARE(form.lineEditSubject->text(), original);
        QVERIFY(form.frameConference->isHidden());
        // Unlike an edited event, a copy may be put into another calendar.
        QVERIFY(form.comboBoxCalendarSelection->isEnabled());
        form.lineEditSubject->setText(QStringLiteral("Review (copy)"));
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Calendar"),
                                       QStringLiteral("Review (copy)")))
                                      .isEmpty(),
            10000);
        // A new uid is what makes it an event of its own; with the old one the server would take
        // it for an update. The two checks after it make sure that the original is unchanged both
        // on the server and in the page.
        QVERIFY(element(stored, QStringLiteral("uid")) != QLatin1String("review@example.test"));
        QVERIFY(!storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Calendar"), original).isEmpty());
        QCOMPARE(review->event()->summary(), original);
    }

    // Typing part of a name in the composer's Attendees offers the account's contacts (the
    // field once made no completer); the one picked becomes a chip.
    void theAttendeesOfferTheAccountsContacts()
    {
        auto* contacts = m_agent->getPlugin<ContactsManager>();
        QVERIFY(contacts);
        // The contact is written straight into the account's local table, so the completer finds
        // it there and the server is not involved.
        auto bonnie = QSharedPointer<AddressPeer>::create("bonnie@example.test", "Bonnie Quill");
        bonnie->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bonnie@example.test")));
        bonnie->setFolderName(QStringLiteral("Contacts"));
        QVERIFY(AddressPeerDbProvider(contacts->getDbEngine()).insert(bonnie));
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        // Typing and the popup depend on the keyboard focus, which a window has only while it is
        // active.
        composer->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(composer));
        QCompleter* completer = form.attendees->completer();
        QVERIFY(completer);
        // The field that takes the typing lies inside the selector; the completer's widget is the
        // way to reach it.
        auto* edit = qobject_cast<QLineEdit*>(completer->widget());
        QVERIFY(edit);
        edit->setFocus();
        const QString offer = QStringLiteral("Bonnie Quill <bonnie@example.test>");
        const auto offered = [completer] { return TestSupport::offeredRows(*completer); };
        QTest::keyClicks(edit, QStringLiteral("bonn"));
        // The offers come some time after the typing, so the list is polled until the contact is
        // in it.
        QTRY_VERIFY(offered().contains(offer));
        // The row is looked up in the popup's own model, because the index has to belong to that
        // model to be made current there. Return then picks it.
        const QModelIndexList found = completer->popup()->model()->match(
            completer->popup()->model()->index(0, 0), Qt::DisplayRole, offer, 1, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        completer->popup()->setCurrentIndex(found.first());
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QTRY_COMPARE(form.attendees->getAddresses().size(), 1);
        QCOMPARE(form.attendees->getAddresses().first().getPeer(), QStringLiteral("bonnie@example.test"));
        composer->reject();
        QTRY_VERIFY(!composer);
    }

    // An event held in no calendar yet (a copy before it is saved, an invitation from a mail)
    // opens without asking for a calendar's view name ("Current name is empty!" before).
    void anEventOfNoCalendarOpensWithoutAnAssertion()
    {
        auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
        event->setSummary(QStringLiteral("Held nowhere"));
        event->setDateStart(local(6, 9));
        event->setDateEnd(local(6, 10));
        QVERIFY(event->calendarName().isEmpty());
        // Lives on the stack and is handed to the dialog by pointer, so the dialog must be gone
        // before this function ends.
        CalendarEventItem item(m_agent, event);
        TestSupport::AssertionRecorder recorder;
        // The reports are shared by all recorders, so whatever was noted before is dropped;
        // otherwise it would be blamed on opening this event.
        TestSupport::AssertionRecorder::reports().clear();
        QPointer<EventComposerDialog> composer
            = EventComposerDialog::editEvent(nullptr, &item, false, m_agent, nullptr);
        QVERIFY(composer);
        QCOMPARE(composer->form().lineEditSubject->text(), QStringLiteral("Held nowhere"));
        QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
        // This dialog was opened directly, not through the page. It is deleted at once, while the
        // item it was given still exists.
        delete composer;
    }

    // A save that stops after the checks (here: no calendar chosen) leaves the shared event as
    // it was; the form was written into a copy.
    void aFailedSaveLeavesTheEventUnchanged()
    {
        CalendarEventItem* review = item(QStringLiteral("review@example.test"));
        QVERIFY(review);
        // Taken before the form is changed. The page shows this same event, so a save that wrote
        // into it directly would show here even though nothing reached the server.
        const QString summary = review->event()->summary();
        const QDateTime start = review->event()->dateStart();
        m_page->editEvent(review);
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        form.lineEditSubject->setText(QStringLiteral("Never saved"));
        form.timeEditStart->setTime(QTime(7, 0));
        // The box is locked for a stored event, but setting the index from code still works. The
        // form's own checks pass, and the save stops later, after the form has been written to the
        // event's copy.
        form.comboBoxCalendarSelection->setCurrentIndex(-1);
        BoxAnswers answers({ QStringLiteral("OK") });
        save(composer);
        QTRY_COMPARE(answers.texts, QStringList { QStringLiteral("error: Calendar don`t selected") });
        QCOMPARE(review->event()->summary(), summary);
        QCOMPARE(review->event()->dateStart(), start);
        QVERIFY(composer);
        // After this later stop the fields are locked, while a form that failed the checks stays
        // editable. The dialog is left open and cleanup() closes it.
        QVERIFY(!form.lineEditSubject->isEnabled());
    }

    // Closing with changes and "Yes" on a form that does not pass: the warning, and the window
    // stays with what was typed.
    void closingWithAnInvalidFormKeepsWhatWasTyped()
    {
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QTest::keyClicks(form.lineEditSubject, QStringLiteral("Half typed"));
        // The end lies a day before the start, so the save that "Yes" asks for cannot pass the
        // checks.
        form.dateEditEnd->setDate(form.dateEditStart->date().addDays(-1));
        {
            // Two boxes follow each other: the question on closing, answered with "Yes", and the
            // warning about the form, answered with "OK". The inner scope ends this helper before
            // the next one is made for the second attempt.
            BoxAnswers answers({ QStringLiteral("Yes"), QStringLiteral("OK") });
            composer->close();
            QTRY_COMPARE(answers.texts.size(), 2);
            QCOMPARE(answers.texts.first(), QStringLiteral("Saving changes: Publish event and exit?"));
        }
        QVERIFY(composer);
        QVERIFY(composer->isVisible());
        QCOMPARE(form.lineEditSubject->text(), QStringLiteral("Half typed"));
        // "No" closes it.
        BoxAnswers no({ QStringLiteral("No") });
        composer->close();
        QTRY_VERIFY(!composer);
    }

    // An event read from a file: no invitations, no Remove, and closing it asks even before
    // anything was changed (whatever the file brought counts as new).
    void anImportedEventAsksBeforeClosing()
    {
        auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
        event->setSummary(QStringLiteral("From a file"));
        // Given in UTC so that the hour shown can be checked: 08:00 UTC is 11:00 in Moscow,
        // whatever the zone of the machine.
        event->setDateStart(QDateTime(QDate(2030, 3, 6), QTime(8, 0), Qt::UTC));
        event->setDateEnd(QDateTime(QDate(2030, 3, 6), QTime(9, 0), Qt::UTC));
        CalendarEventItem file(m_agent, event);
        QVERIFY(select(QStringLiteral("Work")));
        auto* calendar = m_page->folderActions()->selectedCalendarItem();
        QPointer<EventComposerDialog> composer = EventComposerDialog::createEvent(calendar, &file, m_agent, nullptr);
        composer->show();
        const Ui_EventComposerDialog& form = composer->form();
        QVERIFY(!form.toolButtonSendRequests->isChecked());
        QVERIFY(!form.toolButtonSendRequests->isEnabled());
        QVERIFY(!form.toolButtonRemove->isEnabled());
        // The file already brought a subject, so Save is enabled from the start, unlike in an
        // empty form.
        QVERIFY(form.toolButtonSave->isEnabled());
        QCOMPARE(form.timeEditStart->time(), QTime(11, 0));
        {
            // "Cancel" answers the question without saving and without closing, so the window must
            // still be there afterwards.
            BoxAnswers cancel({ QStringLiteral("Cancel") });
            composer->close();
            QTRY_COMPARE(cancel.texts, QStringList { QStringLiteral("Saving changes: Publish event and exit?") });
        }
        QVERIFY(composer);
        QVERIFY(composer->isVisible());
        // reject() closes without asking again. The wait matters, because the dialog was given a
        // pointer to the item on this function's stack.
        composer->reject();
        QTRY_VERIFY(!composer);
    }

    // Only subject, attendees, description and attachments count as changes on closing.
    void changingOnlyTheTimesClosesWithoutAsking()
    {
        m_page->editEvent(item(QStringLiteral("review@example.test")));
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        composer->form().timeEditStart->setTime(QTime(6, 0));
        composer->form().cbWhere->setEditText(QStringLiteral("Elsewhere"));
        // No question is expected, yet an answer is prepared: if one did appear, it would be
        // answered and recorded, and the window would stay open, so the test would fail instead of
        // hanging.
        BoxAnswers answers({ QStringLiteral("Cancel") });
        composer->close();
        QTRY_VERIFY(!composer);
        QVERIFY(answers.texts.isEmpty());
    }

    // An address in the optional field alone leaves the banner hidden; it appears once one is
    // added to Attendees. The banner's closed() signal is sent by hand to show that the composer
    // hides it in response.
    void anAttendeeOutsideTheTrustedDomainsShowsTheBanner()
    {
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QVERIFY(form.warningWidget->isHidden());
        form.optionalAttendees->addAddress(Address(QStringLiteral("eve@elsewhere.test"), QStringLiteral("Eve")));
        QVERIFY(form.warningWidget->isHidden());
        form.attendees->addAddress(Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        QVERIFY(!form.warningWidget->isHidden());
        Q_EMIT form.warningWidget->closed();
        QVERIFY(form.warningWidget->isHidden());
    }

    // "Forward" in the event's window: the panel over the page, its accept button enabled by
    // a recipient, and the server asked to forward the event to that recipient.
    void theEventViewForwardsThroughThePanel()
    {
        m_page->showEvent(item(QStringLiteral("review@example.test")));
        QPointer<EventViewDialog> view;
        // The view is found among the visible top-level windows, since showEvent() is not asked
        // for a pointer to it.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<EventViewDialog*>(widget); found && found->isVisible()) {
                view = found;
            }
        }
        QVERIFY(view);
        auto* forward = view->findChild<LibUi::ToolbarButton*>(QStringLiteral("btnForward"));
        QVERIFY(forward);
        QTest::mouseClick(forward, Qt::LeftButton);
        // The view must go away by itself, and the panel is looked for after that, as a child of
        // the window that holds the page.
        QTRY_VERIFY(!view);
        QPointer<EventForwardWidget> panel = m_page->window()->findChild<EventForwardWidget*>();
        QVERIFY(panel);
        // A forward without a recipient cannot be accepted. The first address added must enable
        // the button at once, without a wait.
        QVERIFY(!panel->acceptButton()->isEnabled());
        panel->contactPicker()->addAddress(Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        QVERIFY(panel->acceptButton()->isEnabled());
        QTest::mouseClick(panel->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel);
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (const auto& request : m_server.requests()) {
                    for (const auto& element : request.ximssRequests()) {
                        // The conditions are tested from left to right, so the text of "To" is
                        // read only after the element has been found. Both the event's uid and the
                        // recipient must be in the same request.
                        if (element.name() == QLatin1String("calendarForward")
                            && element.attribute(QStringLiteral("UID")) == QLatin1String("review@example.test")
                            && element.firstChild(QStringLiteral("To"))
                            && element.firstChild(QStringLiteral("To"))
                                   ->text()
                                   .contains(QLatin1String("bob@example.test"))) {
                            return true;
                        }
                    }
                }
                return false;
            }(),
            10000);
    }

    void theForwardPanelsRecipientsAreCopies()
    {
        EventForwardWidget panel;
        panel.setAgent(m_agent);
        QVERIFY(!panel.acceptButton()->isEnabled());
        const Address carol(QStringLiteral("carol@example.test"), QStringLiteral("Carol"));
        panel.contactPicker()->addAddress(carol);
        QVERIFY(panel.acceptButton()->isEnabled());
        // Taken before the picker is cleared. If the collection still depended on the picker, it
        // would be empty or invalid in the checks below.
        const Kestrune::Mail::AddressCollection chosen = panel.peers();
        panel.contactPicker()->clear();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().getPeer(), carol.getPeer());
        QSignalSpy accepted(&panel, &EventForwardWidget::accepted);
        // Added again because the picker was just cleared and the accept button needs a recipient.
        // One click must give exactly one signal.
        panel.contactPicker()->addAddress(carol);
        QTest::mouseClick(panel.acceptButton(), Qt::LeftButton);
        QCOMPARE(accepted.size(), 1);
    }

    // Without conference providers (none is built yet) the picker has no entries and the
    // composer opens nothing.
    void withoutProvidersThePickerIsEmpty()
    {
        ConferencePickerWidget picker({}, nullptr);
        QVERIFY(picker.actions().isEmpty());
    }

    // A room chosen in the composer's picker: the button shows its title after the pause, the
    // location box is off, and the saved event's location is the room's link.
    void aChosenRoomBecomesTheLocation()
    {
        // Registered before the composer is opened, so that its picker has the room to offer.
        auto provider = QSharedPointer<OneRoomProvider>::create();
        ConferenceProvider::Register(provider);
        QVERIFY(select(QStringLiteral("Work")));
        m_page->folderActions()->action(CalendarFolderActions::NewEvent)->trigger();
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        const Ui_EventComposerDialog& form = composer->form();
        QTest::keyClicks(form.lineEditSubject, QStringLiteral("Video call"));
        // A place is typed first, to show that the room's link takes precedence over it in the
        // saved event.
        form.cbWhere->setEditText(QStringLiteral("typed place"));
        // Filled by the lambda below through a reference. That works because the click does not
        // return until the picker has closed, so the list is complete at the comparison after it.
        QStringList entries;
        // The picker runs its own loop; its room is chosen once it shows.
        QTimer::singleShot(0, composer, [composer, &entries] {
            auto* picker = composer->findChild<ConferencePickerWidget*>();
            QVERIFY(picker);
            for (QAction* action : picker->actions()) {
                entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
            }
            // Sends the signal a chosen entry would send, then closes the picker, which ends its
            // loop and lets the click return.
            Q_EMIT picker->triggered(picker->actions().first());
            picker->close();
        });
        form.btnAddConference->click();
        // The service's room, then the separator before the (absent) audio rooms.
        QCOMPARE(entries, (QStringList { QStringLiteral("Blue room"), QStringLiteral("|") }));
        QTRY_COMPARE(form.btnAddConference->text(), QStringLiteral("Blue room"));
        QVERIFY(!form.cbWhere->isEnabled());
        QVERIFY(!form.recurrencyWidget->isEnabled());
        QVERIFY(form.btnCancelConference->isVisible());
        // Taken out again so that later tests run without providers. The room has been chosen by
        // now, and the save must still write its link.
        ConferenceProvider::Remove(provider);
        save(composer);
        QTRY_VERIFY(!composer);
        QString stored;
        QTRY_VERIFY_WITH_TIMEOUT(!(stored = storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Work"),
                                       QStringLiteral("Video call")))
                                      .isEmpty(),
            10000);
        QCOMPARE(element(stored, QStringLiteral("location")), QStringLiteral("https://meet.example.test/room-1"));
    }

    // Remove on an edited event cancels it on the server.
    void removeCancelsTheEvent()
    {
        // Works on a copy made for the purpose, so that the review itself stays in the calendar.
        m_page->copyEvent(item(QStringLiteral("review@example.test")));
        QPointer<EventComposerDialog> composer = openComposer();
        QVERIFY(composer);
        composer->form().lineEditSubject->setText(QStringLiteral("To be removed"));
        save(composer);
        QTRY_VERIFY(!composer);
        CalendarEventItem* made = nullptr;
        // Right after saving, the page may not have a complete item yet. The wait goes on until
        // one has the title, an event uid and a positive uid(), and that item is then edited.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (CalendarEventItem* candidate : m_page->aggregateModel()->sourceModel()->events()) {
                    if (candidate->event()->summary() == QLatin1String("To be removed")
                        && !candidate->event()->eventUid().isEmpty() && candidate->event()->uid() > 0) {
                        made = candidate;
                    }
                }
                return made != nullptr;
            }(),
            10000);
        m_page->editEvent(made);
        // The same QPointer serves again: the first dialog is gone, so it is null here until the
        // new composer is assigned.
        composer = openComposer();
        QVERIFY(composer);
        QTest::mouseClick(composer->form().toolButtonRemove, Qt::LeftButton);
        QTRY_VERIFY(!composer);
        // The search by title gives an empty text once the event is no longer stored, so here the
        // wait is for emptiness, not for content.
        QTRY_VERIFY_WITH_TIMEOUT(
            storedEvent(m_server, QStringLiteral("alice"), QStringLiteral("Calendar"), QStringLiteral("To be removed"))
                .isEmpty(),
            10000);
    }
};

QTEST_MAIN(TestEventComposer)
#include "tst_eventcomposer.moc"
