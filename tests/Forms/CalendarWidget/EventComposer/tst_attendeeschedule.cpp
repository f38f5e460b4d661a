// Free/busy from the loopback server: the schedule reader, the composer's schedule page with
// its chart, and the free-slot menu.

#include "../../../Support/QueuedSpy.h"
#include "../../../Support/WindowWaits.h"
#include "CalendarPageTestSupport.h"
#include "ComposerTestSupport.h"

#include "Forms/CalendarWidget/EventComposer/AttendesScheduleWidget.h"
#include "Forms/CalendarWidget/EventComposer/AvailableTimeSlotMenu.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/CalendarWidget/EventComposer/FreeTimeSlotWidget.h"
#include "Forms/CalendarWidget/EventComposer/ScheduleReader.h"
#include "Forms/CalendarWidget/EventComposer/Ui_EventComposerDialog.h"

#include "Calendar/FreeBusyData.h"
#include "Calendar/Gantt/GanttModelList.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibUi/ButtonAcceptance.h>
#include <LibUi/ButtonMain.h>
#include <LibUi/ToolbarButton.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace ComposerTest;
using namespace Kestrune::Calendars;
using Kestrune::Mail::Address;

namespace {

QString busy(const QString& uid, const QString& start, const QString& end, const QString& status)
{
    return vevent(uid, uid, start, end, QStringLiteral("<busystatus>%1</busystatus>").arg(status));
}

QString account(const QString& login, const QStringList& events, const QString& prefs = QString())
{
    return QStringLiteral(R"({ "login": "%1", "password": "%1-password", "realName": "%2", %4
        "mailboxes": [ { "name": "INBOX" }, { "name": "Calendar", "class": "IPF.Appointment", "events": [ %3 ] } ] })")
        .arg(login, login.left(1).toUpper() + login.mid(1),
            events.isEmpty() ? QString()
                             : QStringLiteral("\"") + events.join(QStringLiteral("\", \"")) + QStringLiteral("\""),
            prefs);
}

// Monday 4 March 2030. The application's zone is Moscow (UTC+3), so the day runs from
// 3 March 21:00 UTC to 4 March 21:00 UTC.
QString fixture()
{
    const QStringList accounts {
        account(QStringLiteral("alice"),
            { busy(QStringLiteral("alice-review"), QStringLiteral("20300304T070000Z"),
                QStringLiteral("20300304T080000Z"), QStringLiteral("BUSY")) }),
        account(QStringLiteral("bob"),
            { busy(QStringLiteral("bob-call"), QStringLiteral("20300304T060000Z"), QStringLiteral("20300304T070000Z"),
                  QStringLiteral("BUSY")),
                // From 22:00 the evening before (Moscow): it starts before the chart's first moment.
                busy(QStringLiteral("bob-late"), QStringLiteral("20300303T190000Z"), QStringLiteral("20300303T220000Z"),
                    QStringLiteral("TENTATIVE")),
                busy(QStringLiteral("bob-free"), QStringLiteral("20300304T120000Z"), QStringLiteral("20300304T130000Z"),
                    QStringLiteral("FREE")) }),
        account(QStringLiteral("carol"),
            { busy(QStringLiteral("carol-away"), QStringLiteral("20300304T100000Z"), QStringLiteral("20300304T110000Z"),
                QStringLiteral("OOF")) }),
        account(QStringLiteral("dan"), {}),
        account(QStringLiteral("erin"), {}),
    };
    return QStringLiteral(R"({ "server": { "domain": "example.test" }, "accounts": [ %1 ] })")
        .arg(accounts.join(QStringLiteral(", ")));
}

QString stamp(const QDateTime& dt)
{
    return dt.toUTC().toString(QStringLiteral("dd hh:mm"));
}

/// "user: STATUS dd hh:mm-dd hh:mm, ..." per answer, sorted by user.
QString flat(const QList<FreeBusyData>& answers)
{
    QStringList lines;
    for (const FreeBusyData& data : answers) {
        QStringList periods;
        for (const FreeBusy& period : data.freeBusy()) {
            periods << BusyStatus::toString(period.busyStatus()) + QLatin1Char(' ') + stamp(period.start())
                    + QLatin1Char('-') + stamp(period.end());
        }
        lines << data.userName() + QStringLiteral(": ") + periods.join(QStringLiteral(", "));
    }
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

QDateTime moscow(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2030, 3, day), QTime(hour, minute), QTimeZone("Europe/Moscow"));
}

QList<QQuickItem*> itemsNamed(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    if (!item) {
        return found;
    }
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) {
            found << child;
        }
        found += itemsNamed(child, name);
    }
    return found;
}

// Records every request a QML engine's network managers are asked for (the picture loader asks
// from a thread of its own) and sends none of them.
class RecordingNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager* create(QObject* parent) override { return new Manager(this, parent); }

    QStringList urls() const
    {
        QMutexLocker locker(&m_lock);
        return m_urls;
    }

private:
    class Manager : public QNetworkAccessManager
    {
    public:
        Manager(RecordingNetworkFactory* factory, QObject* parent)
            : QNetworkAccessManager(parent)
            , m_factory(factory)
        {
        }

    protected:
        QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
        {
            {
                QMutexLocker locker(&m_factory->m_lock);
                m_factory->m_urls << request.url().toString();
            }
            return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("data:,"))), data);
        }

    private:
        RecordingNetworkFactory* m_factory;
    };

    mutable QMutex m_lock;
    QStringList m_urls;
};

} // namespace

class TestAttendeeSchedule : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    QTemporaryDir m_dir;
    Kestrune::Environment::XIMSSAgent* m_alice = nullptr;
    Kestrune::Environment::XIMSSAgent* m_erin = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.loadFixtureJson(fixture().toUtf8()));
        QVERIFY(m_server.listen());
        QVERIFY(CalendarPageTest::signIn(
            m_server, m_dir.filePath(QStringLiteral("accounts")), { QStringLiteral("alice"), QStringLiteral("erin") }));
        for (Kestrune::Environment::XIMSSAgent* agent : AgentManager::instance()->getAgents()) {
            (agent->peer().startsWith(QLatin1String("erin")) ? m_erin : m_alice) = agent;
        }
        QVERIFY(m_alice && m_erin);
    }

    void threeAttendeesAreReadInOneBatch()
    {
        ScheduleReader reader;
        reader.setAgent(m_alice);
        QSignalSpy started(&reader, &ScheduleReader::started);
        // The reader ends on the account's worker: the spy keeps the end on the test's thread.
        QueuedSpy finished(&reader, &ScheduleReader::finished);
        const QList<QString> users { QStringLiteral("bob@example.test"), QStringLiteral("carol@example.test"),
            QStringLiteral("dan@example.test") };
        // The answers are held a moment, so that the second read surely finds the first under way
        // (on a busy machine the first could otherwise end before the next line runs).
        m_server.injectFault(XimssTest::Fault::delay(1000).forTag(QStringLiteral("freeBusyRead")).times(3));
        reader.read(users, moscow(4, 0), moscow(5, 0));
        QTest::ignoreMessage(QtDebugMsg, "Previous request has not yet completed!");
        reader.read(QList<QString> { QStringLiteral("alice@example.test") }, moscow(4, 0), moscow(5, 0));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(flat(reader.result()),
            QStringLiteral("bob@example.test: BUSY 04 06:00-04 07:00, TENTATIVE 03 19:00-03 22:00\n"
                           "carol@example.test: OOF 04 10:00-04 11:00\n"
                           "dan@example.test: "));
    }

    void aReadForNobodyOnlyWarns()
    {
        ScheduleReader reader;
        reader.setAgent(m_alice);
        QSignalSpy started(&reader, &ScheduleReader::started);
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'attendes' is empty!");
        reader.read(QList<QString>(), moscow(4, 0), moscow(5, 0));
        QCOMPARE(started.size(), 0);
    }

    // The schedule page of the composer: the account's own line first, then the required
    // attendees by address ignoring case, then the optional ones; the bars come from the server.
    void theSchedulePageShowsEachAttendeesBusyBlocks()
    {
        auto* composer = EventComposerDialog::createEvent(m_alice, nullptr);
        composer->setDateTime(moscow(4, 12), moscow(4, 13));
        const Ui_EventComposerDialog& form = composer->form();
        form.attendees->addAddress(Address(QStringLiteral("dan@example.test"), QStringLiteral("Dan")));
        form.attendees->addAddress(Address(QStringLiteral("Bob@example.test"), QStringLiteral("Bob")));
        form.optionalAttendees->addAddress(Address(QStringLiteral("carol@example.test"), QStringLiteral("Carol")));
        composer->resize(900, 800);
        composer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(composer));
        form.toolButtonSchedule->click();
        QCOMPARE(form.stackedWidget->currentWidget(), form.pageGantt);
        GanttModelList* model = form.pageGantt->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row) {
            names << model->get(row).value(QStringLiteral("name")).toString();
        }
        QCOMPARE(names,
            (QStringList { QStringLiteral("All Participants"), QStringLiteral("alice@example.test"),
                QStringLiteral("Bob@example.test"), QStringLiteral("dan@example.test"),
                QStringLiteral("carol@example.test") }));
        QCOMPARE(model->minDt(), moscow(4, 0));
        QCOMPARE(model->maxDt(), moscow(5, 0));
        const auto bars = [model](int row) {
            auto* line
                = qobject_cast<GanttLineModel*>(model->get(row).value(QStringLiteral("ganttModel")).value<QObject*>());
            return line ? line->rowCount() : -1;
        };
        // alice's own event; "Bob@" is written in other letters than the server's answer for
        // bob, so his line stays empty; carol's out-of-office is optional, not in the summary.
        QTRY_COMPARE_WITH_TIMEOUT(bars(1), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(bars(4), 1, 10000);
        QCOMPARE(bars(2), 0);
        QCOMPARE(bars(0), 1);

        // The chart draws the rows and the event's block at 12:00 of the day (zoom 1: one pixel a minute).
        QQuickItem* root = form.pageGantt->chart()->rootObject();
        QVERIFY(root);
        QTRY_COMPARE(itemsNamed(root, QStringLiteral("ganttUserName")).size(), 5);
        QList<QQuickItem*> blocks = itemsNamed(root, QStringLiteral("ganttTimeInterval"));
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.first()->x(), 12 * 60.0);
        QCOMPARE(blocks.first()->width(), 60.0);
        composer->reject();
    }

    // bob's tentative evening began at 22:00 the day before. Once the chart starts at the day
    // itself, that bar is drawn from a negative position (two hours before the first moment),
    // not folded to a positive one.
    void aBarBeforeTheFirstMomentStartsLeftOfTheChart()
    {
        AttendesScheduleWidget widget;
        widget.setAgent(m_alice);
        widget.resize(900, 500);
        widget.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&widget));
        widget.setDateTime(moscow(4, 9), moscow(4, 10));
        widget.setAttendees(AttendeeCollection(
            Kestrune::Mail::AddressCollection({ Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")) })));
        widget.readSchedule();
        QQuickItem* root = widget.chart()->rootObject();
        QTRY_COMPARE_WITH_TIMEOUT(itemsNamed(root, QStringLiteral("ganttBar")).size(), 6, 10000);
        // The answer widened the range to the evening before; the chart is set back to the day.
        QCOMPARE(widget.model()->minDt(), moscow(3, 22));
        widget.model()->setMinDt(moscow(4, 0));
        QStringList geometry;
        for (QQuickItem* bar : itemsNamed(root, QStringLiteral("ganttBar"))) {
            geometry << QStringLiteral("%1+%2").arg(bar->x()).arg(bar->width());
        }
        geometry.sort();
        // bob's two periods and alice's own review (her line comes first), each also on the
        // summary line. 06:00 UTC is 09:00 in Moscow, 540 minutes into the day.
        QCOMPARE(geometry,
            (QStringList { QStringLiteral("-120+180"), QStringLiteral("-120+180"), QStringLiteral("540+60"),
                QStringLiteral("540+60"), QStringLiteral("600+60"), QStringLiteral("600+60") }));
    }

    // An attendee's address is shown as it was written: markup in it is neither drawn nor does
    // it load the picture it names.
    void markupInAnAttendeeAddressIsShownAsText()
    {
        RecordingNetworkFactory network; // outlives the widget's engine
        AttendesScheduleWidget widget;
        widget.chart()->engine()->setNetworkAccessManagerFactory(&network);
        widget.setAgent(m_alice);
        widget.resize(900, 500);
        widget.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&widget));
        widget.setDateTime(moscow(4, 9), moscow(4, 10));
        const QString hostile = QStringLiteral("<b>B</b><img src=\"http://127.0.0.1:9/tracker.png\">@evil.test");
        widget.setAttendees(AttendeeCollection(Kestrune::Mail::AddressCollection({ Address(hostile, QString()) })));
        widget.readSchedule();
        QQuickItem* root = widget.chart()->rootObject();
        const auto hostileLine = [&]() -> QQuickItem* {
            for (QQuickItem* item : itemsNamed(root, QStringLiteral("ganttUserName"))) {
                if (item->property("text").toString() == hostile) {
                    return item;
                }
            }
            return nullptr;
        };
        QQuickItem* shown = nullptr;
        QTRY_VERIFY((shown = hostileLine()) != nullptr);
        QCOMPARE(shown->property("textFormat").toInt(), 0); // Text.PlainText
        QVERIFY(!widget.chart()->grabFramebuffer().isNull()); // drawn, pictures of the text asked for
        QTest::qWait(200); // only proves that no request follows the drawing
        QCOMPARE(network.urls(), QStringList());
    }

    // Moving the block on the chart: the composer's fields take the new wall clock of the
    // application's zone, whatever the system's zone is.
    void timesMovedOnTheChartAreTheEventsOwn()
    {
        auto* composer = EventComposerDialog::createEvent(m_alice, nullptr);
        composer->setDateTime(moscow(4, 12), moscow(4, 13));
        const Ui_EventComposerDialog& form = composer->form();
        form.pageGantt->model()->setEventStart(moscow(4, 15, 30));
        form.pageGantt->model()->setEventEnd(moscow(4, 16, 40));
        QCOMPARE(form.timeEditStart->time(), QTime(15, 30));
        QCOMPARE(form.timeEditEnd->time(), QTime(16, 40));
        QCOMPARE(composer->fieldsStart().toUTC(), moscow(4, 15, 30).toUTC());
        composer->reject();
    }

    // Dragging the block on the chart by 37 pixels at zoom 1 moves the event by 40 minutes
    // (10-minute steps); the fields take the new times in the application's zone.
    void draggingTheBlockMovesTheEventInItsZone()
    {
        auto* composer = EventComposerDialog::createEvent(m_alice, nullptr);
        composer->setDateTime(moscow(4, 12), moscow(4, 13));
        const Ui_EventComposerDialog& form = composer->form();
        composer->resize(900, 800);
        composer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(composer));
        form.toolButtonSchedule->click();
        QQuickWidget* chart = form.pageGantt->chart();
        QQuickItem* root = chart->rootObject();
        QQuickItem* area = nullptr;
        QTRY_VERIFY((area = itemsNamed(root, QStringLiteral("ganttMoveArea")).value(0)) != nullptr);
        QTRY_VERIFY(area->width() > 0 && area->isVisible());
        const QPoint from = area->mapToScene(QPointF(area->width() / 2, 40)).toPoint();
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 37; ++step) {
            QMouseEvent move(QEvent::MouseMove, from + QPoint(step, 0), chart->mapToGlobal(from + QPoint(step, 0)),
                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart, &move);
        }
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, from + QPoint(37, 0));
        QTRY_COMPARE(form.timeEditStart->time(), QTime(12, 40));
        QCOMPARE(form.timeEditEnd->time(), QTime(13, 40));
        QCOMPARE(form.dateEditStart->date(), QDate(2030, 3, 4));
        QCOMPARE(composer->fieldsStart().toUTC(), moscow(4, 12, 40).toUTC());
        composer->reject();
    }

    // The closest free slot for alice and bob on the event's day: bob's call (09:00-10:00) and
    // alice's review (10:00-11:00) are taken; a click moves the event and keeps its length.
    void theClosestSlotMovesTheEvent()
    {
        auto* composer = EventComposerDialog::createEvent(m_alice, nullptr);
        composer->setDateTime(moscow(4, 9), moscow(4, 10));
        const Ui_EventComposerDialog& form = composer->form();
        form.attendees->addAddress(Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        composer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(composer));
        form.btnFindTime->click();
        AvailableTimeSlotMenu* menu = nullptr;
        QTRY_VERIFY((menu = composer->findChild<AvailableTimeSlotMenu*>()) != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(menu->currentPage(), 2, 10000);
        const QList<FreeTimeSlotWidget*> days = menu->findChildren<FreeTimeSlotWidget*>();
        QVERIFY(!days.isEmpty());
        QStringList first;
        for (auto* button : days.first()->findChildren<LibUi::ButtonAcceptance*>()) {
            first << button->text();
        }
        QCOMPARE(first.mid(0, 3),
            (QStringList { QStringLiteral("11:00"), QStringLiteral("12:00"), QStringLiteral("13:00") }));
        // Load More reads the next three working days and adds them below.
        const int shown = days.size();
        const QDate last = menu->requestedDays().last();
        menu->loadMoreButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(menu->findChildren<FreeTimeSlotWidget*>().size() > shown, 10000);
        QVERIFY(menu->requestedDays().first() > last);
        days.first()->findChildren<LibUi::ButtonAcceptance*>().at(1)->click();
        QCOMPARE(form.timeEditStart->time(), QTime(12, 0));
        QCOMPARE(form.timeEditEnd->time(), QTime(13, 0));
        QCOMPARE(form.dateEditStart->date(), QDate(2030, 3, 4));
        composer->reject();
    }

    /// Pictures of the composer, a simple event and a meeting on its schedule page, light and
    /// dark, when MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeManager* themes = ThemeManager::instance();
            const auto schemes = themes->themes();
            for (int i = 0; i < schemes.size(); ++i) {
                if (schemes.at(i).name() == theme) {
                    themes->setCurrentTheme(i);
                }
            }
            qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
            ThemePalette::applyCurrentThemeToKit();
            const QString suffix = theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark");

            QPointer<EventComposerDialog> composer = EventComposerDialog::createEvent(m_alice, nullptr);
            composer->setDateTime(moscow(4, 12), moscow(4, 13));
            composer->setSubject(QStringLiteral("Release planning"));
            composer->setLocation(QStringLiteral("Room 2, second floor"));
            composer->setDescription(QStringLiteral("Scope of 4.8, the open issues and who takes which."));
            const Ui_EventComposerDialog& form = composer->form();
            form.attendees->addAddress(Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
            form.attendees->addAddress(Address(QStringLiteral("dan@example.test"), QStringLiteral("Dan")));
            form.optionalAttendees->addAddress(Address(QStringLiteral("carol@example.test"), QStringLiteral("Carol")));
            composer->resize(680, 800);
            composer->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(composer));
            QTest::qWait(300); // only lets the window settle before the picture
            QVERIFY(composer->grab().save(QStringLiteral("%1/event-composer-%2.png").arg(folder, suffix)));

            form.toolButtonSchedule->click();
            GanttModelList* model = form.pageGantt->model();
            const auto bars = [model](int row) {
                auto* line = qobject_cast<GanttLineModel*>(
                    model->get(row).value(QStringLiteral("ganttModel")).value<QObject*>());
                return line ? line->rowCount() : -1;
            };
            QTRY_VERIFY_WITH_TIMEOUT(bars(0) >= 3, 10000);
            QTest::qWait(400); // only lets the chart settle before the picture
            QVERIFY(composer->grab().save(QStringLiteral("%1/event-composer-schedule-%2.png").arg(folder, suffix)));
            composer->reject();
            QTRY_VERIFY(!composer);
        }
    }

    // A batch's requests are all registered before the first is handed over: with an agent
    // that ends every request at once, the batch still finishes once, after the last.
    void aBatchFinishesOnceAfterItsLastRequest()
    {
        QSignalSpy exited(m_erin, &Kestrune::Environment::XIMSSAgent::readyExit);
        m_erin->exit();
        QVERIFY(exited.size() > 0 || exited.wait(10000));
        ScheduleReader reader;
        reader.setAgent(m_erin);
        QueuedSpy finished(&reader, &ScheduleReader::finished);
        reader.read({ QStringLiteral("bob@example.test"), QStringLiteral("carol@example.test"),
                        QStringLiteral("dan@example.test") },
            moscow(4, 0), moscow(5, 0));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QVERIFY(reader.result().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
    }
};

QTEST_MAIN(TestAttendeeSchedule)
#include "tst_attendeeschedule.moc"
