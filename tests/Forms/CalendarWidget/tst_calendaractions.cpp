// The calendar page's actions with alice signed in to the loopback server: the calendar
// tree's menu within the rights of bob's shared calendars, creating, colouring and deleting
// calendars, and the event actions (delete, answer, move, mail) with their questions.

#include "../../Management/Calendar/Support/DefaultLogCapture.h"
#include "../../Support/WindowWaits.h"
#include "CalendarPageTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "Calendar/Models/EventModel.h"
#include "Calendar/Models/EventProxyModelBase.h"
#include "ComposeSdk.h"
#include "EmbeddedModuleMainWidget.h"
#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Forms/CalendarWidget/CalendarFolderActions.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Forms/CalendarWidget/CommonEventActions.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/CalendarWidget/EventComposer/Ui_EventComposerDialog.h"
#include "Forms/CalendarWidget/MaerluneSdk/EmbeddedModuleCalendarWidget.h"
#include "Forms/UtilityClasses/CalendarColorPickerWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Builds one event as XML for use inside a JSON string, which is why its quotes carry a backslash.
// The five values are filled in by a single arg() call, so a percent sign in one value is not
// replaced by a later one. Every event lasts from 06:30 to 07:30 UTC on 15 May 2024. The organizer
// flag sets both the attribute and the method: PUBLISH for the user's own event, REQUEST for an
// invitation.
QString vevent(const QString& uid, const QString& summary, bool organizer, const QString& more = QString())
{
    return QStringLiteral(
        "<iCalendar xmlns=\\\"urn:ietf:params:xml:ns:xcal\\\"><vCalendar version=\\\"2.0\\\" method=\\\"%4\\\">"
        "<vevent%3><uid>%1</uid><dtstamp>20240301T080000Z</dtstamp>"
        "<dtstart>20240515T063000Z</dtstart><dtend>20240515T073000Z</dtend><summary>%2</summary>%5"
        "</vevent></vCalendar></iCalendar>")
        .arg(uid, summary, organizer ? QStringLiteral(" organizer=\\\"yes\\\"") : QString(),
            organizer ? QStringLiteral("PUBLISH") : QStringLiteral("REQUEST"), more);
}

QString fixture()
{
    // Makes alice a guest of bob who has not answered yet, which the tests for accepting and for
    // Tentative need.
    const QString attendee = QStringLiteral("<organizer CN=\\\"Bob\\\">MAILTO:bob@example.test</organizer>"
                                            "<attendee CN=\\\"Alice\\\" PARTSTAT=\\\"NEEDS-ACTION\\\" "
                                            "RSVP=\\\"TRUE\\\">MAILTO:alice@example.test</attendee>");
    // Alice organises this one and carol is invited, so a change to it raises the question about
    // notifying attendees.
    const QString meeting = QStringLiteral(
        "<organizer CN=\\\"Alice\\\">MAILTO:alice@example.test</organizer>"
        "<attendee CN=\\\"Carol\\\" PARTSTAT=\\\"NEEDS-ACTION\\\">MAILTO:carol@example.test</attendee>");
    // The separator closes one JSON string and opens the next. The template supplies just the
    // outermost quotes, so three events become three array elements.
    const QString events = QStringList {
        vevent(QStringLiteral("review@example.test"), QStringLiteral("Review"), true),
        vevent(QStringLiteral("party@example.test"), QStringLiteral("Party"), false, attendee),
        vevent(QStringLiteral("meeting@example.test"), QStringLiteral("Meeting"), true, meeting),
    }.join(QStringLiteral("\", \""));
    // Alice's rights on bob's calendars differ on purpose. Team gives lookup, read and seen (lrs),
    // Plans adds insert, delete and create (idc), and Q3 has insert, delete and administer (ida)
    // but not create. The expected menu states are derived from these letters and from those of
    // the parent calendar.
    return QStringLiteral(R"({ "server": { "domain": "example.test" },
        "accounts": [
          { "login": "alice", "password": "alice-password", "realName": "Alice Example",
            "mailboxes": [ { "name": "INBOX" },
                { "name": "Calendar", "class": "IPF.Appointment", "events": [ "%1" ] },
                { "name": "Work", "class": "IPF.Appointment" } ],
            "subscriptions": [ "~bob/Team", "~bob/Team/Plans", "~bob/Team/Plans/Q3" ] },
          { "login": "bob", "password": "bob-password", "realName": "Bob",
            "mailboxes": [ { "name": "INBOX" },
                { "name": "Team", "class": "IPF.Appointment", "acl": { "alice": "lrs" } },
                { "name": "Team/Plans", "class": "IPF.Appointment", "acl": { "alice": "lrsidc" } },
                { "name": "Team/Plans/Q3", "class": "IPF.Appointment", "acl": { "alice": "lrsida" } } ] } ] })")
        .arg(events);
}

/// Answers the next message box with the button of that text (or closes it with Escape),
/// and keeps what it showed.
class BoxAnswer
{
public:
    // A modal box blocks its caller in a nested event loop, so the answer has to come from a timer
    // that keeps running inside that loop. Create the object before the call that opens the box
    // and read its fields after that call returns. The timer is a member, so polling stops when
    // the object goes out of scope.
    explicit BoxAnswer(const QString& button)
        : m_button(button)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Until a visible message box is the active modal widget, each tick does nothing and
            // the next one looks again. Once one has been handled, later boxes are left alone, so
            // one object answers one question.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || seen) {
                return;
            }
            seen = true;
            title = box->windowTitle();
            text = box->text();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            // The labels are collected in a pass of their own, because the click in the next loop
            // ends the box and returns early.
            for (QAbstractButton* candidate : box->buttons()) {
                buttons << candidate->text();
            }
            for (QAbstractButton* candidate : box->buttons()) {
                if (candidate->text() == m_button) {
                    candidate->click();
                    return;
                }
            }
            // No button has the wanted text. Escape lets the caller go on, so a changed label
            // shows up as a failed comparison.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        m_timer.start();
    }

    // Stays false when no box came up, which is how tests prove that nothing was asked.
    bool seen = false;
    QString title;
    QString text;
    QStringList buttons;
    // Empty when the box names no default button.
    QString defaultButton;

private:
    QString m_button;
    QTimer m_timer;
};

/// The items named @p name under @p item in the visual tree.
QList<QQuickItem*> itemsNamed(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    if (!item) {
        return found;
    }
    // childItems() follows the visual tree. Items created by views and repeaters are often not
    // QObject children of the item that shows them, so findChildren() could miss them.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) {
            found << child;
        }
        // The search goes on below a match as well, so nested items of the same name are also
        // found, the outer one first.
        found += itemsNamed(child, name);
    }
    return found;
}

/// "+" for a visible and enabled entry, "o" visible and disabled, "-" hidden.
QString states(const CalendarFolderActions& actions)
{
    QString result;
    // Relies on the entries being numbered without gaps from NewEvent to DeleteCalendar. The
    // result has one character for each entry in that order, so "+++++-++" means that the sixth is
    // hidden.
    for (int entry = CalendarFolderActions::NewEvent; entry <= CalendarFolderActions::DeleteCalendar; ++entry) {
        const QAction* action = actions.action(CalendarFolderActions::Entry(entry));
        // Visibility is tested first, so a hidden entry gives "-" whether or not it is enabled.
        result += !action->isVisible() ? QLatin1Char('-') : action->isEnabled() ? QLatin1Char('+') : QLatin1Char('o');
    }
    return result;
}

/// Another module for the side pane.
class TodayProvider : public EmbeddedModuleProvider
{
public:
    QString name() override { return QStringLiteral("Tasks"); }
    QString localizedName() override { return QStringLiteral("Tasks"); }
    QWidget* widget() override
    {
        // The label is created on first use. The pane that shows it may become its parent and
        // delete it. The QPointer then turns null, and the next call makes a new label instead of
        // returning a dangling pointer.
        if (!m_widget) {
            m_widget = new QLabel(QStringLiteral("Today"));
        }
        return m_widget;
    }
    EmbeddedModule module() const override { return EmbeddedModule::Tasks; }
    LibFontAwesome::Glyph glyph() const override { return LibFontAwesome::Glyph(0xF0AE); }

private:
    QPointer<QLabel> m_widget;
};

// Stands in for the mail composer: it opens no window and keeps the payloads, so a test can count
// the requests and look at the event passed along.
class RecordingMailComposer : public EmailComposeSdk::Factory
{
public:
    void compose(EmailComposePayload payload) override { payloads << payload; }
    QVector<EmailComposePayload> payloads;
};

} // namespace

// One server, one sign-in and one calendar page serve all tests, which run in the order they are
// declared and build on each other. Deleting "Review", accepting "Party", moving "Meeting" and
// importing two events leave traces that later tests count on. For example, the hot key test
// expects exactly the one accept request sent earlier. Reordering the tests or running one alone
// can change the counts.
class TestCalendarActions : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    // Holds the signed-in accounts' files for this run and is removed with the test object.
    QTemporaryDir m_dir;
    // Not owned here: it is the agent manager's current agent, set after signing in.
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    // Reset in cleanupTestCase(), so the page is gone before the server member is destroyed.
    std::unique_ptr<CalendarWidget> m_page;

    CalendarsManager* manager() const { return m_agent->getPlugin<CalendarsManager>(); }

    /// The requests named @p name the client sent, as their "calendar" or "mailbox" attribute.
    QStringList sent(const QString& name) const
    {
        // One entry is added for each matching request, in the order received. A request with
        // neither attribute adds an empty string, so size() still counts requests. The list covers
        // the whole run, not just the current test.
        QStringList found;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == name) {
                    found << element.attribute(
                        QStringLiteral("mailbox"), element.attribute(QStringLiteral("calendar")));
                }
            }
        }
        return found;
    }

    // Makes a calendar the tree's current row by its full name. It returns false while the
    // calendar is not in the tree, so it can be polled until the shared calendars have arrived.
    bool select(const QString& fullName)
    {
        QTreeView* tree = m_page->calendarTree();
        // Rows under a collapsed parent have no place on screen, and the test that clicks into the
        // tree needs their rectangle.
        tree->expandAll();
        // The search starts at the first row, descends into children and stops after one hit.
        // MatchFixedString compares the whole name but ignores case.
        const QModelIndexList hits = tree->model()->match(tree->model()->index(0, 0),
            BaseMailboxItemModel::FullNameRole, fullName, 1, Qt::MatchRecursive | Qt::MatchFixedString);
        if (hits.isEmpty()) {
            return false;
        }
        tree->setCurrentIndex(hits.first());
        return true;
    }

    // Looks an event up by its UID in the model that feeds the views, and returns null when it is
    // not there. Tests that wait for a change call this again on each poll instead of keeping the
    // pointer, because a reload may replace the item.
    CalendarEventItem* item(const QString& uid) const
    {
        for (CalendarEventItem* candidate : m_page->aggregateModel()->sourceModel()->events()) {
            if (candidate->event() && candidate->event()->eventUid() == uid) {
                return candidate;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The order matters: the server needs its accounts and a listening port before the
        // sign-in, and the page is created once there is a current agent for it to show.
        QVERIFY(m_server.loadFixtureJson(fixture().toUtf8()));
        QVERIFY(m_server.listen());
        QVERIFY(CalendarPageTest::signIn(m_server, m_dir.filePath(QStringLiteral("accounts"))));
        m_agent = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_agent);
        m_page = std::make_unique<CalendarWidget>();
        m_page->resize(1200, 800);
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        // The events' month is the views' range.
        m_page->setCurrentDate(QDate(2024, 5, 15));
        m_page->setCurrentView(CalendarWidget::List);
        // Waits for the three fixture events, so that the first test does not start on a
        // half-loaded calendar.
        QTRY_COMPARE_WITH_TIMEOUT(m_page->aggregateModel()->sourceModel()->count(), 3, 10000);
    }

    void cleanupTestCase() { m_page.reset(); }

    // Entries: New Event, Import, Rename, Update Color, Share, Unsubscribe, New Calendar, Delete.
    void theFolderMenuFollowsTheRights_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("expected");
        // An own calendar allows everything. Unsubscribe is hidden because there is no
        // subscription to end.
        QTest::newRow("own calendar") << "Work"
                                      << "+++++-++";
        // With lrs alone, new events, renaming, sharing, new calendars and deleting are visible
        // but off. Import, the colour and Unsubscribe stay usable.
        QTest::newRow("shared with lookup, read and seen only") << "~bob/Team"
                                                                << "o+o+o+oo";
        // The insert right turns New Event on and the create right New Calendar. Delete stays off
        // despite the d right, because the parent Team gives alice no create right. Sharing needs
        // the administer right, which is missing too.
        QTest::newRow("shared with insert, create and delete under a parent without create") << "~bob/Team/Plans"
                                                                                             << "++o+o++o";
        // Here the parent Plans does grant create, so Rename and Delete are on, and the administer
        // right enables Share. New Calendar is off because Q3 itself lacks create.
        QTest::newRow("shared with delete and administer under a parent with create") << "~bob/Team/Plans/Q3"
                                                                                      << "++++++o+";
        // Without a selected calendar, New Event and New Calendar remain and the other six entries
        // are hidden.
        QTest::newRow("empty space") << ""
                                     << "+-----+-";
    }
    void theFolderMenuFollowsTheRights()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, expected);
        CalendarFolderActions* actions = m_page->folderActions();
        if (calendar.isEmpty()) {
            m_page->calendarTree()->setCurrentIndex(QModelIndex());
        } else {
            // Polled because bob's calendars reach the tree some time after the sign-in.
            QTRY_VERIFY_WITH_TIMEOUT(select(calendar), 10000);
        }
        QCOMPARE(states(*actions), expected);
    }

    void everyEventOfAnIcsFileLandsInTheChosenCalendar()
    {
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("trip.ics"));
        {
            // The inner scope closes the file, so its content is on disk before the dialog opens
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The text exercises the format's awkward parts. A folded line loses the line break
            // and one space, so "Trip to", a break and two spaces before "the lake" read as "Trip
            // to the lake". The backslash before the comma is an escape. One event is in UTC and
            // not repeated, the other is a weekly series in a named time zone.
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                       "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                       "END:STANDARD\r\nEND:VTIMEZONE\r\n"
                       "BEGIN:VEVENT\r\nUID:trip@example.test\r\nDTSTAMP:20240501T080000Z\r\n"
                       "DTSTART:20240601T080000Z\r\nDTEND:20240601T090000Z\r\nSUMMARY:Trip to\r\n  the lake\r\n"
                       "LOCATION:Lake\\, north shore\r\nEND:VEVENT\r\n"
                       "BEGIN:VEVENT\r\nUID:jour-fixe@example.test\r\nDTSTAMP:20240501T080000Z\r\n"
                       "DTSTART;TZID=Europe/Berlin:20240603T100000\r\nDTEND;TZID=Europe/Berlin:20240603T110000\r\n"
                       "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10\r\nSUMMARY:Jour fixe\r\nTRANSP:TRANSPARENT\r\n"
                       "END:VEVENT\r\n"
                       "END:VCALENDAR\r\n");
        }
        QVERIFY(select(QStringLiteral("Work")));
        // Queued before trigger(), which does not return while the file dialog is open. The zero
        // timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Open ICS"));
            dialog->selectFile(path);
            // Queued so that the dialog closes after this function has returned, not in the middle
            // of it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        DefaultLogCapture log;
        m_page->folderActions()->action(CalendarFolderActions::ImportEvent)->trigger();
        // The file is uploaded and imported by the calendar's import request, which is not
        // queued as a change of an event this client never stored.
        QTRY_COMPARE_WITH_TIMEOUT(sent(QStringLiteral("calendarImport")).size(), 1, 10000);
        // The capture was started before the trigger, so a message logged during the import would
        // be in it.
        QCOMPARE(log.messages().filter(QStringLiteral("before command import")), QStringList());
        QStringList stored;
        // The fixture's "Work" is empty, so two messages mean that both events were stored. The
        // list is cleared on each poll, or repeated polls would add the same messages again. The
        // outer parentheses keep the lambda a single macro argument.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            stored.clear();
            m_server.withState([&](XimssTest::ServerState& state) {
                const auto* work = state.findAccount(QStringLiteral("alice"))->mail.find(QStringLiteral("Work"));
                for (const auto& message : work->messages) {
                    stored << QString::fromUtf8(message.raw);
                }
            });
            return stored.size() == 2;
        }()),
            10000);
        const QString all = stored.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("<summary>Trip to the lake</summary>")));
        QVERIFY(all.contains(QStringLiteral("<location>Lake, north shore</location>")));
        // The count must survive, and the weekdays must arrive as separate elements, not as one
        // comma-separated value.
        QVERIFY(all.contains(
            QStringLiteral("<xrule freq=\"WEEKLY\" count=\"10\"><BYDAY>MO</BYDAY><BYDAY>WE</BYDAY></xrule>")));
        QVERIFY(all.contains(QStringLiteral("<dtstart tzid=\"Europe/Berlin\">20240603T100000</dtstart>")));
        // The calendar reads both back: the series keeps its plain days and its zone.
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("jour-fixe@example.test")), 10000);
        QVERIFY(item(QStringLiteral("trip@example.test")));
        // Counts the items with this UID, since finding one does not rule out a second copy. The
        // bool adds 1 for each match.
        int trips = 0;
        for (CalendarEventItem* candidate : m_page->aggregateModel()->sourceModel()->events()) {
            trips += candidate->event() && candidate->event()->eventUid() == QLatin1String("trip@example.test");
        }
        QCOMPARE(trips, 1);
        const auto series = item(QStringLiteral("jour-fixe@example.test"))->event();
        // Berlin is two hours ahead of UTC in June, so 10:00 there is 08:00Z. The file defines
        // just the winter offset of one hour, which on its own would give 09:00Z.
        QCOMPARE(CalendarTestSupport::utcText(series->dateStart()), QStringLiteral("2024-06-03T08:00:00Z"));
        // Position 0 marks plain weekdays, not "the first Monday" or the like.
        QCOMPARE(series->recurrenceRule().getByDay(),
            (QVector<Kestrune::Calendars::ByDay> {
                { Kestrune::Calendars::Monday, 0 }, { Kestrune::Calendars::Wednesday, 0 } }));

        // Events of a file that names no organizer are the user's own (no invitation to answer,
        // no stranger as sender); an opaque one makes the user busy, a transparent one free.
        const auto trip = item(QStringLiteral("trip@example.test"))->event();
        for (const auto& event : { trip, series }) {
            QVERIFY(event->isOrganizer());
            QCOMPARE(event->organizer().getPeer(), QStringLiteral("alice@example.test"));
        }
        QCOMPARE(trip->busyStatus(), Kestrune::Calendars::BusyStatus::BUSY);
        QCOMPARE(series->busyStatus(), Kestrune::Calendars::BusyStatus::FREE);
    }

    void aClickOnACalendarsSquareShowsOrHidesIt()
    {
        QVERIFY(select(QStringLiteral("Work")));
        QTreeView* tree = m_page->calendarTree();
        const QModelIndex work = tree->currentIndex();
        const QRect row = tree->visualRect(work);
        // The coloured square is painted inside the row and is no widget of its own, so the test
        // clicks at a fixed distance from the row's left edge. At 16 pixels the click hits the
        // square, and at 60 it is on the name.
        const QPoint square(row.left() + 16, row.center().y());
        // Reads the setting anew on each call, so it can be polled after a click.
        const auto shown = [&] { return manager()->calendarSettings()->calendarSelection(QStringLiteral("Work")); };
        QVERIFY(shown());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, square);
        QTRY_VERIFY(!shown());
        // A click on the name selects the row and changes nothing.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 60, row.center().y()));
        QVERIFY(!shown());
        // The second click also puts "Work" back to shown for the tests that follow.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, square);
        QTRY_VERIFY(shown());
    }

    void deletingACalendarAsksFirstAndShowsItsNameAsText()
    {
        QVERIFY(select(QStringLiteral("Work")));
        {
            BoxAnswer cancel(QStringLiteral("Cancel"));
            // Returns only after the box is closed, so the answer must be in place before it.
            m_page->folderActions()->onRemoveFolderClicked();
            QVERIFY(cancel.seen);
            QCOMPARE(cancel.title, QStringLiteral("Removing Calendar folder"));
            QCOMPARE(cancel.buttons, (QStringList { QStringLiteral("Delete"), QStringLiteral("Cancel") }));
            QVERIFY(cancel.text.contains(QStringLiteral("\u201cWork\u201d")));
            // No angle bracket means that the name was not wrapped in markup.
            QVERIFY(!cancel.text.contains(QLatin1Char('<')));
        }
        // Gives a request that was merely queued the chance to go out before the test claims that
        // there is none.
        QCoreApplication::processEvents();
        QVERIFY(sent(QStringLiteral("mailboxRemove")).isEmpty());
        // The key sequence reaches a calendar whose entry is off: it deletes nothing.
        QVERIFY(select(QStringLiteral("~bob/Team")));
        // Calls the slot directly, past the disabled menu entry, as a shortcut would. No BoxAnswer
        // is waiting here, so a question would block the test.
        m_page->folderActions()->onRemoveFolderClicked();
        QVERIFY(sent(QStringLiteral("mailboxRemove")).isEmpty());
    }

    void aNewCalendarIsShownInTheColourPicked()
    {
        QVERIFY(select(QStringLiteral("Calendar")));
        // A failed QVERIFY inside the lambda leaves just the lambda. This flag tells the outer
        // test whether the dialog was really filled in.
        bool filled = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<MailboxCreateRenameDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Creating new calendar"));
            QTest::keyClicks(dialog->nameField(), QStringLiteral("Trips"));
            QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("calendarColor3")), Qt::LeftButton);
            filled = true;
            // Done last, since saving ends the dialog that actionCreateCalendar() is waiting for.
            dialog->save();
        });
        m_page->folderActions()->actionCreateCalendar();
        QVERIFY(filled);
        QTRY_VERIFY_WITH_TIMEOUT(!sent(QStringLiteral("mailboxCreate")).isEmpty(), 10000);
        const auto settings = manager()->calendarSettings();
        const QString name = sent(QStringLiteral("mailboxCreate")).first();
        // The name is taken from the request and may carry a parent in front, so just its end is
        // compared. The colour settings are then looked up under the full name.
        QVERIFY(name.endsWith(QLatin1String("Trips")));
        QCOMPARE(settings->calendarColor(name).name(), QStringLiteral("#c00059"));
        QCOMPARE(settings->calendarIndex(name), 3);
        QVERIFY(settings->calendarSelection(name));
    }

    void aColourFromTheMenuIsStoredForTheCalendar()
    {
        QVERIFY(select(QStringLiteral("Work")));
        // Emits the picker's signal in place of a click in the menu. The setting is expected at
        // once, without waiting for the server.
        Q_EMIT m_page->folderActions()->colorAction()->colorChanged(12);
        QCOMPARE(manager()->calendarSettings()->calendarIndex(QStringLiteral("Work")), 12);
        // QColor::name() writes lower-case digits, so both sides are brought to the same case.
        QCOMPARE(manager()->calendarSettings()->calendarColor(QStringLiteral("Work")).name().toUpper(),
            CalendarsManager::GetCalendarStrColor(12).toUpper());
    }

    // Deleting an occurrence of a series asks which; Return (the default button) deletes the
    // one occurrence, not the whole series (it was "All events").
    void deletingAnOccurrenceDefaultsToThatOccurrence()
    {
        QVERIFY(select(QStringLiteral("Calendar")));
        const CalendarEventItem* review = item(QStringLiteral("review@example.test"));
        QVERIFY(review);
        // A copy is marked as recurring, so the "Review" event in the model stays a single event
        // for the next test.
        auto series = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create(*review->event());
        series->setRecurrent(true);
        CalendarEventItem occurrence(m_agent, series);
        BoxAnswer cancel(QStringLiteral("Cancel"));
        m_page->eventActions()->deleteEvent(&occurrence);
        QVERIFY(cancel.seen);
        QCOMPARE(cancel.title, QStringLiteral("Delete Event"));
        QCOMPARE(cancel.buttons,
            (QStringList {
                QStringLiteral("All events"), QStringLiteral("This instance only"), QStringLiteral("Cancel") }));
        QCOMPARE(cancel.defaultButton, QStringLiteral("This instance only"));
        // Cancel must leave nothing behind in the event queue that would still send a request.
        QCoreApplication::processEvents();
        QVERIFY(sent(QStringLiteral("calendarCancel")).isEmpty());
    }

    void deletingAnEventAsksAndOnlyTheOrganizerMay()
    {
        QVERIFY(select(QStringLiteral("Calendar")));
        CommonEventActions* actions = m_page->eventActions();
        // bob's invitation: alice does not organise it, so there is nothing to ask.
        {
            // Waits for a button the question would have, so an unexpected box is answered and
            // noted instead of blocking the test.
            BoxAnswer none(QStringLiteral("Delete"));
            actions->deleteEvent(item(QStringLiteral("party@example.test")));
            QCoreApplication::processEvents();
            QVERIFY(!none.seen);
        }
        {
            BoxAnswer cancel(QStringLiteral("Cancel"));
            actions->deleteEvent(item(QStringLiteral("review@example.test")));
            QVERIFY(cancel.seen);
            QCOMPARE(cancel.text, QStringLiteral("Delete this event 'Review'?"));
            QCOMPARE(cancel.buttons, (QStringList { QStringLiteral("Delete"), QStringLiteral("Cancel") }));
        }
        QCoreApplication::processEvents();
        QVERIFY(sent(QStringLiteral("calendarCancel")).isEmpty());
        {
            BoxAnswer remove(QStringLiteral("Delete"));
            actions->deleteEvent(item(QStringLiteral("review@example.test")));
            QVERIFY(remove.seen);
        }
        QTRY_COMPARE_WITH_TIMEOUT(sent(QStringLiteral("calendarCancel")).size(), 1, 10000);
        // The event leaves the model once the deletion has come through. Later tests work without
        // "Review".
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("review@example.test")), 10000);
    }

    void answeringAnInvitationAsksWhetherToTellTheOrganizer()
    {
        CommonEventActions* actions = m_page->eventActions();
        {
            // alice organises the meeting: she does not answer it.
            BoxAnswer none(QStringLiteral("Send response"));
            actions->acceptEvent(item(QStringLiteral("meeting@example.test")));
            QCoreApplication::processEvents();
            QVERIFY(!none.seen);
        }
        BoxAnswer send(QStringLiteral("Send response"));
        actions->acceptEvent(item(QStringLiteral("party@example.test")));
        QVERIFY(send.seen);
        QCOMPARE(send.title, QStringLiteral("Confirm accept"));
        // The event's name in the text shows that the question is about the invitation passed in.
        QCOMPARE(send.text, QStringLiteral("Accept this event 'Party' and send response to attendees?"));
        // This one accept request is still counted in the hot key test further down.
        QTRY_COMPARE_WITH_TIMEOUT(sent(QStringLiteral("calendarAccept")).size(), 1, 10000);
    }

    void movingAMeetingAsksAndDontSaveKeepsIt()
    {
        CalendarEventItem* meeting = item(QStringLiteral("meeting@example.test"));
        QVERIFY(meeting);
        // Kept as a value before the first attempt, because both attempts and the checks
        // afterwards are measured from it.
        const QDateTime start = meeting->event()->dateStart();
        {
            // The label has a typographic apostrophe. With a plain one the text would not match
            // and the box would get Escape instead.
            BoxAnswer keep(QStringLiteral("Don\u2019t save"));
            // Moves the meeting from 06:30-07:30 to 07:30-08:30 UTC, so its length stays one hour.
            m_page->updateEventDate(meeting, false, start.addSecs(3600), start.addSecs(7200));
            QVERIFY(keep.seen);
            QCOMPARE(keep.text, QStringLiteral("Do you want to save the changes and notify the attendees?"));
        }
        // Refusing must leave the event in the model untouched, not just avoid the request.
        QCOMPARE(meeting->event()->dateStart(), start);
        QVERIFY(sent(QStringLiteral("calendarPublish")).isEmpty());
        // Read before the accepted move, to show that saving raises the sequence by exactly one.
        const int sequence = meeting->event()->sequence();
        {
            BoxAnswer save(QStringLiteral("Save and notify"));
            m_page->updateEventDate(meeting, false, start.addSecs(3600), start.addSecs(7200));
            QVERIFY(save.seen);
        }
        QTRY_COMPARE_WITH_TIMEOUT(sent(QStringLiteral("calendarPublish")).size(), 1, 10000);
        // The null check covers the time in which the old item is gone and the updated one has not
        // arrived.
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("meeting@example.test"))
                && item(QStringLiteral("meeting@example.test"))->event()->dateStart() == start.addSecs(3600),
            10000);
        QCOMPARE(item(QStringLiteral("meeting@example.test"))->event()->sequence(), sequence + 1);
    }

    void theSidePaneShowsMyCalendarOnTheChosenDay()
    {
        // Another page's side pane offers the calendar the calendar page registered.
        EmbeddedModuleMainWidget pane;
        pane.setExcludedModule(EmbeddedModule::Mail);
        pane.resize(320, 800);
        pane.setCurrentModule(EmbeddedModule::Calendar);
        QVERIFY(pane.hasCurrentModule());
        pane.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&pane));
        auto* calendar = pane.findChild<EmbeddedModuleCalendarWidget*>();
        QVERIFY(calendar);
        QVERIFY(calendar->isVisible());
        calendar->setCurrentDate(QDate(2024, 5, 15));
        QTRY_COMPARE(calendar->monthLabel()->text(), QStringLiteral("May 2024"));
        QQuickItem* root = calendar->quickWidget()->rootObject();
        QVERIFY(root);
        QCOMPARE(root->property("currentView").toInt(), int(CalendarWidget::Day));
        // Finds the column of 15 May by its object name, then collects the summaries of the event
        // blocks inside it. They are sorted so that the drawing order does not matter.
        const auto blocks = [&] {
            QStringList names;
            for (QQuickItem* column : itemsNamed(root, QStringLiteral("period_2024-05-15"))) {
                for (QQuickItem* block : itemsNamed(column, QStringLiteral("eventBlock"))) {
                    names << block->property("summary").toString();
                }
            }
            names.sort();
            return names;
        };
        // "Party" and the moved "Meeting" both still lie on this day, while "Review" was deleted
        // earlier, hence at least two.
        QTRY_VERIFY_WITH_TIMEOUT(blocks().size() >= 2, 10000);
        QVERIFY(blocks().contains(QStringLiteral("Party")));

        // Unticking Calendar in the column's choice hides its events there only.
        std::unique_ptr<LibUi::PopupMenu> menu(calendar->calendarSelectionMenu());
        QAction* main = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("Calendar")) {
                main = action;
            }
        }
        QVERIFY(main);
        QVERIFY(main->isChecked());
        main->setChecked(false);
        QTRY_VERIFY(blocks().isEmpty());
        // The page's own choice of calendars must stay as it was, since the side column keeps a
        // separate one.
        QVERIFY(manager()->calendarSettings()->calendarSelection(QStringLiteral("Calendar")));
        main->setChecked(true);
        QTRY_VERIFY(!blocks().isEmpty());
    }

    void otherModulesOpenTheEventComposerThroughTheCalendar()
    {
        EventComposePayload payload;
        payload.subject = QStringLiteral("From a task");
        EventComposeSdk::Compose(payload);
        // Becomes null when the dialog is destroyed, so the last check proves that a rejected
        // composer does not linger.
        QPointer<EventComposerDialog> composer;
        // The composer opens as a window of its own, so it is searched for among the visible
        // top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<EventComposerDialog*>(widget); found && found->isVisible()) {
                composer = found;
            }
        }
        QVERIFY(composer);
        QCOMPARE(composer->form().lineEditSubject->text(), QStringLiteral("From a task"));
        composer->reject();
        QTRY_VERIFY(!composer);
    }

    void typingASearchShowsTheMatchingEventsInTheList()
    {
        // Starts in another view, so the switch to the list is visibly the work of the search.
        m_page->setCurrentView(CalendarWidget::Month);
        // Keyboard focus and shortcuts need an active window. Without it hasFocus() would stay
        // false.
        QApplication::setActiveWindow(m_page.get());
        QVERIFY(MaerluneTest::waitForWindowActive(m_page.get()));
        QTest::keyClick(m_page.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(m_page->searchField()->getLineEdit()->hasFocus());
        QTest::keyClicks(m_page->searchField()->getLineEdit(), QStringLiteral("Part"));
        QCOMPARE(m_page->currentView(), int(CalendarWidget::List));
        EventProxyModelBase* list = m_page->aggregateModel()->listView();
        // "Part" matches "Party" and none of the other events left in the month.
        QTRY_COMPARE(list->count(), 1);
        QCOMPARE(list->itemAt(0)->event()->eventUid(), QStringLiteral("party@example.test"));
        // An empty search must bring the other events back, and the next test needs them in the
        // list.
        m_page->searchField()->getLineEdit()->clear();
        QTRY_VERIFY(list->count() > 1);
    }

    void theHotKeysActOnTheSelectedEvent()
    {
        EventProxyModelBase* list = m_page->aggregateModel()->listView();
        // Hides the member function of the same name: this one selects an event by its UID, not a
        // calendar. It hands the row to the model through the function the QML list uses, so the
        // hot keys see it like a user's selection.
        const auto select = [&](const QString& uid) {
            for (int i = 0; i < list->count(); ++i) {
                if (list->itemAt(i)->event()->eventUid() == uid) {
                    m_page->aggregateModel()->receiveFromQmlListLastSelectedItem(i);
                    return true;
                }
            }
            return false;
        };
        QApplication::setActiveWindow(m_page.get());
        QVERIFY(MaerluneTest::waitForWindowActive(m_page.get()));
        // Tentative on bob's invitation asks first; Cancel sends nothing.
        QVERIFY(select(QStringLiteral("party@example.test")));
        {
            BoxAnswer cancel(QStringLiteral("Cancel"));
            // The question opens while the key press is being handled, so this call returns after
            // the box has been answered.
            QTest::keyClick(m_page.get(), Qt::Key_T, Qt::ControlModifier);
            QVERIFY(cancel.seen);
            QCOMPARE(cancel.title, QStringLiteral("Confirm tentative"));
        }
        // On alice's own meeting there is nothing to answer.
        QVERIFY(select(QStringLiteral("meeting@example.test")));
        {
            // If the key wrongly raised a question, this would close it and the check on "seen"
            // would fail.
            BoxAnswer none(QStringLiteral("Cancel"));
            QTest::keyClick(m_page.get(), Qt::Key_A, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QVERIFY(!none.seen);
        }
        QCOMPARE(sent(QStringLiteral("calendarAccept")).size(), 1); // the earlier answer only
    }

    void contextShowsAnotherModuleBesideTheViews()
    {
        auto today = QSharedPointer<TodayProvider>::create();
        EmbeddedModuleRegistry::Instance()->add(today);
        auto* context = m_page->findChild<LibUi::ToolbarButton*>(QStringLiteral("toolButtonContext"));
        QVERIFY(context);
        // Counts the signals: one for showing the pane and one for hiding it, two in all.
        QSignalSpy toggled(m_page.get(), &CalendarWidget::toggleSidebar);
        context->setChecked(true);
        QTRY_VERIFY(m_page->sidePane()->isVisible());
        // Never the calendar itself: the other module's widget.
        QCOMPARE(m_page->sidePane()->currentModule(), std::optional<EmbeddedModule>(EmbeddedModule::Tasks));
        QVERIFY(m_page->sidePane()->findChild<QLabel*>()->isVisible());
        context->setChecked(false);
        // Checked at once, without polling, so hiding has to take effect immediately.
        QVERIFY(!m_page->sidePane()->isVisible());
        QCOMPARE(toggled.size(), 2);
        // The registry is shared by the whole program, so the extra module is taken out again for
        // the tests that follow.
        EmbeddedModuleRegistry::Instance()->remove(today);
    }

    // The event menu of the views: a right click on an event's line opens it for that event,
    // its entries enabled by who organises the event; a choice runs on the event clicked.
    void theEventMenuOpensOnTheClickedEventAndRunsItsChoice_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("enabled");
        // The names are listed in menu order. The organiser gets the entries that change the event
        // and a guest those that answer it. Opening and converting are open to both.
        QTest::newRow("alice's own meeting: she edits, duplicates and deletes, and does not answer") << QStringLiteral(
            "Meeting") << QStringList { "Open", "Edit", "Duplicate", "ConvertToEmail", "ConvertToTask", "Delete" };
        QTest::newRow("bob's invitation: she answers it and cannot change it") << QStringLiteral(
            "Party") << QStringList { "Open", "ConvertToEmail", "ConvertToTask", "Accept", "Tentative", "Decline" };
    }

    void theEventMenuOpensOnTheClickedEventAndRunsItsChoice()
    {
        QFETCH(QString, summary);
        QFETCH(QStringList, enabled);
        auto composer = QSharedPointer<RecordingMailComposer>::create();
        EmailComposeSdk::Register(composer);
        // A failed check returns from the function at once. The guard still removes the composer
        // then, and its copy of the pointer keeps the object alive until that is done.
        const auto unregister = qScopeGuard([composer] { EmailComposeSdk::Remove(composer); });
        m_page->setCurrentView(CalendarWidget::List);
        QQuickWidget* view = m_page->quickWidget();
        QQuickItem* line = nullptr;
        // The assignment inside the check is intended: it retries until the list has drawn the
        // event, then keeps the item found. The line has other text before the summary, so just
        // its end is compared.
        QTRY_VERIFY(line = [&]() -> QQuickItem* {
            for (QQuickItem* candidate :
                CalendarPageTest::itemsNamed(view->rootObject(), QStringLiteral("agendaLine"))) {
                if (candidate->isVisible() && candidate->property("lineText").toString().endsWith(summary))
                    return candidate;
            }
            return nullptr;
        }());
        // The menu is looked up as a QObject because a popup is not an item in the view's visual
        // tree.
        auto* menu = view->rootObject()->findChild<QObject*>(QStringLiteral("calendarEventMenu"));
        QVERIFY(menu);
        QVERIFY(!menu->property("opened").toBool());
        // The middle of the line in scene coordinates, which for a QQuickWidget are also the
        // widget's own coordinates.
        const QPoint at = line->mapToScene(QPointF(line->width() / 2, line->height() / 2)).toPoint();
        QTest::mouseClick(view, Qt::RightButton, {}, at);
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(menu->property("width").toReal() >= 224);
        // The entries, their shown keys and which may be chosen.
        QStringList names;
        QStringList keys;
        QStringList usable;
        QQuickItem* toMail = nullptr;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* entry = nullptr;
            // The menu is reached as a plain QObject, so itemAt() is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            QVERIFY(entry);
            if (entry->objectName().isEmpty()) // a separator
                continue;
            names << entry->objectName();
            keys << entry->property("shortcutText").toString();
            // Disabled entries remain in the list of names, so the full menu and the usable part
            // are compared separately.
            if (entry->isEnabled())
                usable << entry->objectName();
            if (entry->objectName() == QLatin1String("ConvertToEmail"))
                toMail = entry;
        }
        QCOMPARE(names,
            (QStringList { "Open", "Edit", "Duplicate", "ConvertToEmail", "ConvertToTask", "Accept", "Tentative",
                "Decline", "Delete" }));
        QCOMPARE(keys, (QStringList { "Ctrl+O", "Ctrl+E", "Ctrl+C", "", "", "Ctrl+A", "Ctrl+T", "Ctrl+R", "Delete" }));
        QCOMPARE(usable, enabled);
        // "Convert to E-mail..." mails the participants of the event clicked, and the menu closes.
        QVERIFY(toMail);
        // An entry may have no size until the menu is laid out, and its middle would then be a
        // wrong place to click.
        QTRY_VERIFY(toMail->isVisible() && toMail->width() > 0);
        const QPoint entryAt = toMail->mapToScene(QPointF(toMail->width() / 2, toMail->height() / 2)).toPoint();
        QTest::mouseClick(view, Qt::LeftButton, {}, entryAt);
        QTRY_COMPARE(composer->payloads.size(), 1);
        // Proves that the choice ran on the event that was clicked, not on one selected earlier.
        QCOMPARE(composer->payloads.first().event->summary(), summary);
        QTRY_VERIFY(!menu->property("opened").toBool());
    }
};

QTEST_MAIN(TestCalendarActions)
#include "tst_calendaractions.moc"
