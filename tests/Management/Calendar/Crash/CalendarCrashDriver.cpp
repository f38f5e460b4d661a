// A headless calendar client for the calendar crash-consistency runs: alice's real agent and
// calendar module on the calendar database under --dir, driven from the command line (see
// CrashDriver.h). The harness starts it, kills it at random moments and starts it again; all it
// knows between two runs is what the client itself keeps on disk.
//
//   --mode sync     signs in; "DONE" once the calendar is read and cached
//   --mode queue    offline: makes the plan's changes (CalendarCrashPlan.h); "QUEUED <journal rows>"
//   --mode replay   signs in; the journal is replayed; "DONE" once the calendar has been read,
//                   nothing is left to send and every event has its server copy
//
// Report lines besides: "LEFT <journal rows>" every 100 ms while replaying, "TOLD <header>:
// <text>" for each notice of the calendar module to the user, "EXITED" at the end.

#include "../../../Support/CrashDriver.h"
#include "CalendarCrashPlan.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Database/NotificationError.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>

using CrashDriver::say;
using Kestrune::Calendars::CalendarEvent;
using Kestrune::Environment::XIMSSAgent;
using namespace CalendarCrashPlan;

namespace {

class Driver : public QObject
{
public:
    explicit Driver(const CrashDriver::Options& options)
        : m_mode(options.mode)
        , m_account(options)
        , m_agent(m_account.agent())
    {
    }
    ~Driver() override { m_account.end(); }

    bool start()
    {
        if (!m_account.ok()) {
            return false;
        }
        m_manager = m_agent->getPlugin<CalendarsManager>();
        if (!m_manager) {
            return false;
        }
        m_manager->initialize();
        // Every notice the user would see: the account's, which its modules' reach too.
        connect(m_agent, &XIMSSAgent::error, this, &CrashDriver::told);
        connect(m_manager, &FolderManager::finishedReadingMailbox, this,
            [this](const QString& calendar) { m_read = m_read || calendar == Main; });
        CrashDriver::every100ms(this, [this]() { check(); });
        if (m_mode != QLatin1String("queue")) {
            m_agent->prepareState();
        }
        return true;
    }

private:
    int count(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery query(m_manager->getDbEngine());
        query.prepare(sql);
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }

    void run(AbstractCommand* command)
    {
        if (!command) {
            return;
        }
        ++m_unfinished;
        connect(command, &AbstractCommand::finished, this, [this]() { --m_unfinished; });
        command->exec();
    }

    void queuePlan()
    {
        // Offline: each command is journalled, fails (not signed in) and deletes itself.
        CalendarEventDbProvider events(m_manager->getDbEngine());
        using namespace Kestrune::Calendars;
        for (int i = 0; i < Updates; ++i) {
            if (const auto event = events.eventBy(QStringLiteral("u%1").arg(i))) {
                event->setSummary(QStringLiteral("Changed u%1").arg(i));
                run(m_manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString()));
            }
        }
        for (int i = 0; i < Publishes; ++i) {
            auto event = QSharedPointer<CalendarEvent>::create();
            event->setSummary(QStringLiteral("New %1").arg(i));
            event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 0), Qt::UTC).addDays(i));
            event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 0), Qt::UTC).addDays(i));
            // Bob is invited: a publish sent twice would send him two invitations.
            event->setOrganizerFlag(true);
            event->setOrganizer(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
            event->setAttendees({ Kestrune::Calendars::Attendee(
                Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob"))) });
            // Fields, then the XML form, as the event editor makes them.
            event->applyDetails();
            if (!m_manager->publishNewEvent(event, m_manager->getMailbox(Main), true)) {
                say(QStringLiteral("NOTICE New %1 not kept").arg(i));
                continue;
            }
            if (i < Publishes - NewEdits) {
                continue;
            }
            // Opened again from its row and saved as the event editor saves an event it knows.
            if (const auto opened = events.eventBy(event->eventUid())) {
                opened->setSummary(newSummary(i));
                opened->applyDetails();
                run(m_manager->createEventCommand<CalendarEventPublishCommand>(opened, true, QString()));
            }
        }
        for (int i = 0; i < Cancels; ++i) {
            if (const auto event = events.eventBy(QStringLiteral("c%1").arg(i))) {
                run(m_manager->createEventCommand<CalendarEventCancelCommand>(event, false, QString()));
            }
        }
        for (int i = 0; i < Chains; ++i) {
            if (const auto event = events.eventBy(QStringLiteral("e%1").arg(i))) {
                event->setSummary(QStringLiteral("Edited e%1").arg(i));
                run(m_manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString()));
                run(m_manager->createEventCommand<CalendarEventCancelCommand>(event, false, QString()));
            }
        }
        for (int i = 0; i < Briefs; ++i) {
            auto event = QSharedPointer<CalendarEvent>::create();
            event->setSummary(QStringLiteral("Brief %1").arg(i));
            event->setDateStart(QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).addDays(i));
            event->setDateEnd(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).addDays(i));
            event->setOrganizerFlag(true);
            event->setOrganizer(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
            event->applyDetails();
            if (!m_manager->publishNewEvent(event, m_manager->getMailbox(Main), true)) {
                say(QStringLiteral("NOTICE Brief %1 not kept").arg(i));
                continue;
            }
            if (const auto opened = events.eventBy(event->eventUid())) {
                opened->setSummary(QStringLiteral("Brief %1 edited").arg(i));
                opened->applyDetails();
                run(m_manager->createEventCommand<CalendarEventPublishCommand>(opened, true, QString()));
            }
            if (const auto edited = events.eventBy(event->eventUid())) {
                run(m_manager->createEventCommand<CalendarEventCancelCommand>(edited, false, QString()));
            }
        }
        m_queued = true;
    }

    void check()
    {
        if (m_finished) {
            return;
        }
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges"));
        if (m_mode == QLatin1String("queue")) {
            if (!m_manager->hasMailbox(Main) || m_unfinished > 0) {
                return;
            }
            if (!m_queued) {
                queuePlan();
                return;
            }
            finish(QStringLiteral("QUEUED %1").arg(rows));
            return;
        }
        if (m_mode == QLatin1String("replay")) {
            say(QStringLiteral("LEFT %1").arg(rows));
        }
        // Done when the calendar has been read, nothing is left to send, and every row has
        // its server copy: settled for half a second.
        CalendarEventOffilneDbProvider journal(m_manager->getDbEngine());
        const auto pending = journal.select();
        const bool sendable = journal.isError() || std::any_of(pending.cbegin(), pending.cend(), [](const auto& row) {
            return row->errorInfo().isEmpty() || row->errorInfo().isBreakNetworkError();
        });
        const bool idle = m_agent->state() == XIMSSAgent::Authorized && m_read && !sendable
            && count(QStringLiteral("SELECT COUNT(*) FROM Events WHERE UID = -1 OR ObjectState IN (1, 3)")) == 0;
        if (m_settling.settled(idle)) {
            finish(QStringLiteral("DONE"));
        }
    }

    void finish(const QString& line)
    {
        m_finished = true;
        say(line);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    QString m_mode;
    CrashDriver::Account m_account;
    XIMSSAgent* m_agent = nullptr;
    CalendarsManager* m_manager = nullptr;
    CrashDriver::Settling m_settling;
    int m_unfinished = 0;
    bool m_read = false;
    bool m_queued = false;
    bool m_finished = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CalendarCrashDriver"));
    const CrashDriver::Options options = CrashDriver::start(app);
    CalendarsManager::registerPlugin();
    return CrashDriver::run<Driver>(app, options, QStringLiteral("calendar"));
}
