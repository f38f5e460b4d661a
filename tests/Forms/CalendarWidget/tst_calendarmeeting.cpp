// A meeting from start to end on the loopback server, with alice and bob signed in: alice
// publishes a meeting with bob; bob opens the invitation in his INBOX on the mail page and
// clicks Accept in the calendar block the reader shows above it; alice's INBOX gets bob's
// reply whose block records the answer, and alice's calendar page shows bob as accepted in
// the event's window. (The meeting is published through the calendar's publish command.)
// Then bob proposes a new time for another meeting, which alice accepts from her mail.

#include "../../Support/WindowWaits.h"
#include "CalendarPageTestSupport.h"
#include "DefaultLogCapture.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/EventModel.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/CalendarWidget/EventComposer/Ui_EventComposerDialog.h"
#include "Forms/CalendarWidget/EventNotifyBlocks.h"
#include "Forms/CalendarWidget/EventViewDialog.h"
#include "Forms/MailWidget/MailWidget.h"
#include "Forms/UtilityClasses/ParticipantButton.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "NotifyBlockFactory.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/AbstractButton.h>
#include <XimssTestServer/MailStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Kestrune::Environment::XIMSSAgent;

namespace {

QString fixture()
{
    return QStringLiteral(R"({ "server": { "domain": "example.test" },
        "accounts": [
          { "login": "alice", "password": "alice-password", "realName": "Alice Example",
            "mailboxes": [ { "name": "INBOX" }, { "name": "Calendar", "class": "IPF.Appointment" } ] },
          { "login": "bob", "password": "bob-password", "realName": "Bob Example",
            "mailboxes": [ { "name": "INBOX" }, { "name": "Calendar", "class": "IPF.Appointment" } ] } ] })");
}

} // namespace

class TestCalendarMeeting : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    QTemporaryDir m_dir;

    XIMSSAgent* agent(const QString& user) const
    {
        for (XIMSSAgent* candidate : AgentManager::instance()->getAgents()) {
            if (candidate->getConnectionInfo()->getUserName() == user) {
                return candidate;
            }
        }
        return nullptr;
    }

    /// The calendar part of the last mail in @p login's INBOX whose text holds @p needle.
    QByteArray lastCalendarMail(const QString& login, const QByteArray& needle)
    {
        QByteArray part;
        m_server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(login)->mail.mailboxes[QStringLiteral("INBOX")].messages) {
                if (message.raw.contains(needle)) {
                    part = message.raw.mid(message.raw.indexOf("\r\n\r\n") + 4);
                }
            }
        });
        return part;
    }

    /// Publishes alice's meeting with bob from @p start to @p end in her calendar; its UID, or
    /// an empty one when it could not be kept.
    static QString publishMeeting(
        CalendarsManager* calendars, const QString& summary, const QDateTime& start, const QDateTime& end)
    {
        auto meeting = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
        meeting->setSummary(summary);
        meeting->setDateStart(start);
        meeting->setDateEnd(end);
        meeting->setOrganizer(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
        meeting->addAttendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
            Kestrune::Calendars::NeedsAction);
        if (!calendars->tryStoreCalendarLocal(meeting, calendars->getMailbox(QStringLiteral("Calendar")))) {
            return QString();
        }
        auto* publish
            = calendars->createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(meeting, true, QString());
        if (!publish) {
            return QString();
        }
        publish->exec();
        return meeting->eventUid();
    }

    /// The block the mail reader shows for a calendar mail of @p from in @p reader's INBOX.
    QPointer<BaseEmailNotifyBlock> readerBlock(XIMSSAgent* reader, const QString& from, const QByteArray& part)
    {
        NotifyBlockFactory::EmailData email;
        email.from = Kestrune::Mail::Address(from, QString());
        email.mailbox = QStringLiteral("INBOX");
        return NotifyBlockFactory::Create(reader, email, part);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both accounts also have their mail, for bob's mail page.
        MailManager::registerPlugin();
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
        QVERIFY(m_server.loadFixtureJson(fixture().toUtf8()));
        QVERIFY(m_server.listen());
        QVERIFY(CalendarPageTest::signIn(
            m_server, m_dir.filePath(QStringLiteral("accounts")), { QStringLiteral("alice"), QStringLiteral("bob") }));
        for (const QString& user : { QStringLiteral("alice@example.test"), QStringLiteral("bob@example.test") }) {
            QVERIFY(agent(user));
            QTRY_COMPARE_WITH_TIMEOUT(agent(user)->state(), XIMSSAgent::Authorized, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(
                agent(user)->getPlugin<CalendarsManager>()->hasMailbox(QStringLiteral("Calendar")), 10000);
        }
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("alice@example.test"));
    }

    void aliceInvitesBobWhoAcceptsAndAliceSeesHisAnswer()
    {
        XIMSSAgent* alice = agent(QStringLiteral("alice@example.test"));
        XIMSSAgent* bob = agent(QStringLiteral("bob@example.test"));
        CalendarsManager* aliceCalendars = alice->getPlugin<CalendarsManager>();

        // alice's calendar page.
        CalendarWidget page;
        page.resize(1200, 800);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        page.setCurrentDate(QDate(2024, 5, 23));

        // alice publishes the meeting with bob.
        const QString uid = publishMeeting(aliceCalendars, QStringLiteral("Design review"),
            QDateTime(QDate(2024, 5, 23), QTime(9, 30), Qt::UTC),
            QDateTime(QDate(2024, 5, 23), QTime(10, 30), Qt::UTC));
        QVERIFY(!uid.isEmpty());

        // bob's mail page: he opens the invitation in his INBOX, and the reader shows the
        // calendar block above it, whose Accept answers alice.
        QTRY_VERIFY_WITH_TIMEOUT(!lastCalendarMail(QStringLiteral("bob"), "method=REQUEST").isEmpty(), 10000);
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("bob@example.test"));
        QCOMPARE(AgentManager::instance()->getCurrentAgent(), bob);
        auto mail = std::make_unique<MailWidget>();
        mail->resize(1400, 800);
        mail->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(mail.get()));
        // The invitation's row in the list, invalid while the list has none.
        const auto invitationRow = [&mail] {
            MailTableModel* model = mail->emailModel();
            for (int i = 0; model && i < model->rowCount(); ++i) {
                const auto email = model->fetchEmail(model->index(i, 0));
                if (email && email->getSubject() == QLatin1String("Design review")) {
                    return model->index(i, 0);
                }
            }
            return QModelIndex();
        };
        QModelIndex row;
        QTRY_VERIFY_WITH_TIMEOUT((row = invitationRow()).isValid(), 15000);
        QAbstractItemView* list = mail->findChild<QListView*>(QStringLiteral("listViewEmails"));
        if (!list || !list->isVisible()) {
            list = mail->findChild<QTableView*>(QStringLiteral("tableViewEmails"));
        }
        QVERIFY(list && list->isVisible());
        // The compact list shows the subject's column.
        if (auto* compact = qobject_cast<QListView*>(list)) {
            row = row.sibling(row.row(), compact->modelColumn());
        }
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(row).center());
        BaseEmailNotifyBlock* request = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (request = mail->findChild<BaseEmailNotifyBlock*>(QStringLiteral("CalendarEventNotifyBlock")))
                && request->isVisible(),
            15000);
        auto* accept = request->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonAccept"));
        QVERIFY(accept);
        QTRY_VERIFY(accept->isVisible());
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
            }
        });
        closer.start(20);
        QSignalSpy answered(request, &BaseEmailNotifyBlock::notifyFinished);
        DefaultLogCapture log;
        QTest::mouseClick(accept, Qt::LeftButton);
        // The list is rebuilt before the answer's success arrives: for a moment it has no
        // current row and the reader is cleared. The answer still ends in its block (the
        // confirmation, the invitation leaves the INBOX); the block went with the reader before.
        list->selectionModel()->clearCurrentIndex();
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 10000);
        closer.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!invitationRow().isValid(), 10000);
        mail.reset();
        // The answer was journalled with the event kept in bob's calendar, whose row the
        // server's copy took: one event. (The mail's event was not kept: "Object before command
        // accept don`t insertiten into DB".)
        QCOMPARE(log.messages().filter(QStringLiteral("insertiten")), QStringList());
        const auto bobsCopies = [&] {
            QStringList found;
            QSqlQuery query(bob->getPlugin<CalendarsManager>()->getDbEngine());
            query.prepare(QStringLiteral("SELECT UID FROM Events WHERE EventUID = ?"));
            query.addBindValue(uid);
            query.exec();
            while (query.next()) {
                found << (query.value(0).toInt() > 0 ? QStringLiteral("server copy") : QStringLiteral("local"));
            }
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(bobsCopies(), QStringList { QStringLiteral("server copy") }, 10000);

        // alice's INBOX: bob's reply, whose block records his answer in her event.
        QByteArray reply;
        QTRY_VERIFY_WITH_TIMEOUT(!(reply = lastCalendarMail(QStringLiteral("alice"), "method=REPLY")).isEmpty(), 10000);
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("alice@example.test"));
        QPointer<BaseEmailNotifyBlock> update = readerBlock(alice, QStringLiteral("bob@example.test"), reply);
        QVERIFY(update);
        QCOMPARE(update->objectName(), QStringLiteral("UpdateAttendeePartstatNotifyBlock"));
        QSignalSpy recorded(update.data(), &BaseEmailNotifyBlock::notifyFinished);
        Q_EMIT update->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"))->clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!recorded.isEmpty(), 10000);
        // The reply is the mail's, not a stored event: the server applies it, nothing is
        // journalled ("Object before command update don`t insertiten into DB" before).
        QCOMPARE(log.messages().filter(QStringLiteral("insertiten")), QStringList());
        delete update.data();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto stored = CalendarEventDbProvider(aliceCalendars->getDbEngine()).eventBy(uid);
                Kestrune::Calendars::Partstat status = Kestrune::Calendars::NeedsAction;
                return stored
                    && stored->attendees().tryGetPartstatBy(
                        Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")), status)
                    && status == Kestrune::Calendars::Accepted;
            }(),
            10000);

        // alice's page opens the meeting: bob is listed as accepted.
        CalendarEventItem* item = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                item = nullptr;
                for (CalendarEventItem* candidate : page.aggregateModel()->sourceModel()->events()) {
                    Kestrune::Calendars::Partstat status = Kestrune::Calendars::NeedsAction;
                    if (candidate->event()->eventUid() == uid
                        && candidate->event()->attendees().tryGetPartstatBy(
                            Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")), status)
                        && status == Kestrune::Calendars::Accepted) {
                        item = candidate;
                    }
                }
                return item != nullptr;
            }(),
            10000);
        page.showEvent(item);
        EventViewDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<EventViewDialog*>(widget); found && found->isVisible()) {
                    return found;
                }
            }
            return static_cast<EventViewDialog*>(nullptr);
        }()));
        QStringList shown;
        for (AttendeeButtonBase* button : dialog->findChildren<AttendeeButtonBase*>()) {
            shown << QStringLiteral("%1 %2").arg(button->attendee().getAddress().getPeer(),
                Kestrune::Calendars::PartstatToString(button->attendee().getPartstat()));
        }
        QVERIFY2(shown.contains(QStringLiteral("bob@example.test ACCEPTED")), qPrintable(shown.join(QLatin1Char(','))));
        dialog->close();
    }

    // bob proposes a new time; alice accepts the proposal in her mail while her calendar page
    // is being made for it (a start that has not shown the page yet, whose events are still
    // read): the stored meeting opens at the proposed time, and saving it moves the meeting.
    // The page had no rows yet and opened nothing ("Unable to find event!"), the proposal mail
    // went all the same.
    void aProposalAcceptedOnAPageJustMadeMovesTheMeeting()
    {
        XIMSSAgent* alice = agent(QStringLiteral("alice@example.test"));
        XIMSSAgent* bob = agent(QStringLiteral("bob@example.test"));
        CalendarsManager* aliceCalendars = alice->getPlugin<CalendarsManager>();
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("alice@example.test"));

        const QString uid = publishMeeting(aliceCalendars, QStringLiteral("Planning"),
            QDateTime(QDate(2024, 6, 3), QTime(16, 0), Qt::UTC), QDateTime(QDate(2024, 6, 3), QTime(16, 30), Qt::UTC));
        QVERIFY(!uid.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto stored = CalendarEventDbProvider(aliceCalendars->getDbEngine()).eventBy(uid);
                return stored && stored->uid() > 0;
            }(),
            10000);

        // bob accepts with a new time, as the invitation block's "Propose new time" sends it.
        QByteArray request;
        QTRY_VERIFY_WITH_TIMEOUT(!(request = lastCalendarMail(QStringLiteral("bob"), "Planning")).isEmpty(), 10000);
        NotifyBlockFactory::Factory::Context read;
        read.agent = bob;
        read.email.from = Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QString());
        read.email.mailbox = QStringLiteral("INBOX");
        QVERIFY(EventNotifyBlockFactory().canHandle(request, read));
        const auto invited = read.data.value(0).value<QSharedPointer<Kestrune::Calendars::CalendarEvent>>();
        QVERIFY(invited);
        invited->setCalendarName(QStringLiteral("Calendar"));
        auto* answer
            = bob->getPlugin<CalendarsManager>()->createEventCommand<Kestrune::Calendars::CalendarEventAcceptCommand>(
                invited, true, QStringLiteral("Later suits me"));
        QVERIFY(answer);
        // A wall-clock time, as the block's time fields give it.
        answer->setProposedTimeStart(QDateTime(QDate(2024, 6, 3), QTime(17, 0)));
        answer->exec();

        QByteArray counter;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(counter = lastCalendarMail(QStringLiteral("alice"), "method=COUNTER")).isEmpty(), 10000);
        QPointer<BaseEmailNotifyBlock> proposal = readerBlock(alice, QStringLiteral("bob@example.test"), counter);
        QVERIFY(proposal);
        // The time proposed, as the server wrote it into the proposal.
        NotifyBlockFactory::Factory::Context proposalRead;
        proposalRead.agent = alice;
        QVERIFY(EventNotifyBlockFactory().canHandle(counter, proposalRead));
        const QDateTime proposed = proposalRead.data.value(0)
                                       .value<QSharedPointer<Kestrune::Calendars::CalendarEvent>>()
                                       ->dateStart()
                                       .toUTC();
        QCOMPARE(proposed.time().minute(), 0);
        QCOMPARE(proposal->objectName(), QStringLiteral("CalendarCounterNotifyBlock"));

        // The window's handler: the page made now, brought forward, given the proposal.
        std::unique_ptr<CalendarWidget> page;
        EventNotifyBlockFactory::setCounterHandler(
            [&page](const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event, const QDateTime& start,
                const QDateTime& end) {
                page = std::make_unique<CalendarWidget>();
                page->resize(1200, 800);
                page->show();
                page->editCounterCalendarEvent(event, start, end);
            });
        Q_EMIT proposal->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonAccept"))->clicked();
        EventNotifyBlockFactory::setCounterHandler({});
        QVERIFY(page);
        QPointer<EventComposerDialog> composer;
        QTRY_VERIFY((composer = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<EventComposerDialog*>(widget); found && found->isVisible()) {
                    return found;
                }
            }
            return static_cast<EventComposerDialog*>(nullptr);
        }()));
        QCOMPARE(composer->form().lineEditSubject->text(), QStringLiteral("Planning"));
        QCOMPARE(composer->fieldsStart().toUTC(), proposed);
        QCOMPARE(composer->fieldsEnd().toUTC(), proposed.addSecs(30 * 60));

        // Saved, the meeting is at the new time on the server and on the page.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->accept();
            }
        });
        closer.start(20);
        composer->onSaveClicked();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto stored = CalendarEventDbProvider(aliceCalendars->getDbEngine()).eventBy(uid);
                return stored && stored->dateStart().toUTC() == proposed;
            }(),
            10000);
        page->setCurrentDate(proposed.date());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (CalendarEventItem* item : page->aggregateModel()->sourceModel()->events()) {
                    if (item->event()->eventUid() == uid && item->event()->dateStart().toUTC() == proposed) {
                        return true;
                    }
                }
                return false;
            }(),
            10000);
        closer.stop();
        delete composer.data();
    }
};

QTEST_MAIN(TestCalendarMeeting)
#include "tst_calendarmeeting.moc"
