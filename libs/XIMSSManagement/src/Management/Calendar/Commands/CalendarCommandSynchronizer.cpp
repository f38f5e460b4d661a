#include "Calendar/Commands/CalendarCommandSynchronizer.h"

#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Database/ErrorInfo.h"
#include "Transactions/OwnThread.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/DateUtils.h"

#include <QRegularExpression>

namespace Kestrune::Calendars {

namespace {

[[maybe_unused]] const QString CALENDAR_CLASS = QStringLiteral("IPF.Appointment");

bool readFlag(const QString& field, bool* flag)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    *flag = value != 0;
    return ok;
}

/// A proposed start as journalled: ISO 8601 with its offset, or the older local form.
QDateTime readProposed(const QString& text)
{
    if (text.isEmpty()) {
        return QDateTime();
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    return iso.isValid() ? iso : QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

/// Whether the event's row holds a copy read from the server after its change was made: a
/// queued change keeps its row in state 1, 3 or 8 until the calendar's read stores the
/// server's copy over it (5, then 4 or 6 at a later start), which the reader does for the
/// change's own version; another device's version drops the change's rows instead.
bool holdsServerCopy(const CalendarEvent& event)
{
    using Kestrune::Environment::ObjectState;
    const int state = event.getObjectState();
    return event.uid() > 0
        && (state == ObjectState::osSynced || state == ObjectState::osWaitServer
            || state == ObjectState::osNeedSyncServer);
}

bool isRecurrenceIdText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{8}(T\\d{6}Z)?$"));
    return form.match(text).hasMatch();
}

} // namespace

CalendarCommandSynchronizer::CalendarCommandSynchronizer(
    const QSqlDatabase& db, CalendarsManager* manager, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_manager(manager)
{
    registerCommands();
}

void CalendarCommandSynchronizer::syncEventCommands(QSharedPointer<Kestrune::Mail::Mailbox> calendar)
{
    if (!calendar || !m_manager) {
        return;
    }
    CalendarEventOffilneDbProvider journal(m_db);
    const auto changes = journal.selectByCalendar(calendar->fullName());
    if (journal.isError()) {
        qCritical("%s", qPrintable(DBErrorInfo(journal.lastError()).toQString()));
        return;
    }
    CalendarEventDbProvider events(m_db);
    const auto report = [](const QSqlError& error) { qCritical("%s", qPrintable(DBErrorInfo(error).toQString())); };
    // The events of the rows the replay will look at in one read, not one read per row: not
    // those of events with a command under way (a run after each success of a waiting row
    // would read them all again), nor of rows that are not sent again.
    // The commands under way are looked at once: those the replay makes carry rows of events
    // that it notes in its own set (queued) as it makes them.
    const CalendarsManager::RunningChanges running = m_manager->runningChanges();
    QVector<QSharedPointer<OfflineChange>> toRead;
    for (const auto& change : changes) {
        if (change && OfflineJournal::isReplayable(*change) && !running.eventIids.contains(change->iid())) {
            toRead.append(change);
        }
    }
    const auto stored = OfflineJournal::findByKeyPrefetched<CalendarEvent>(
        events, toRead, [](const auto& event) { return event->iid(); }, report);
    decltype(m_replay)::Rules rules;
    // A row whose command is still under way (the user's own, or an earlier replay's) is not
    // sent again; nor one whose event has an earlier row to go first or a command under way.
    const QString name = calendar->fullName();
    QSet<qint64> queued;
    rules.busy = [this, &queued, &name, &running](const OfflineChange& change) {
        if (running.changeIds.contains(change.id())) {
            return true;
        }
        if (queued.contains(change.iid()) || running.eventIids.contains(change.iid())) {
            m_waiting.insert(name);
            return true;
        }
        queued.insert(change.iid());
        return false;
    };
    rules.find = [&stored, &calendar](const OfflineChange& change) {
        auto event = stored(change);
        if (event && *event) {
            (*event)->setCalendarName(calendar->fullName());
        }
        return event;
    };
    // A change that the server holds already (an earlier run sent it and ended before its
    // answer, then the calendar's read found the server's copy holding that version and stored
    // it in the event's row) is booked done and not sent again: a publish would send its
    // invitations twice, an answer its reply to the organiser.
    rules.check = [&queued](const QSharedPointer<OfflineChange>& change, const QSharedPointer<CalendarEvent>& event) {
        if (!CalendarEventOffilneDbProvider::carriesVersion(change->command()) || !holdsServerCopy(*event)) {
            return decltype(m_replay)::Verdict::Run;
        }
        queued.remove(change->iid());
        return decltype(m_replay)::Verdict::Done;
    };
    rules.markSynced = [](const QSharedPointer<CalendarEvent>&) {
        // The row holds the server's copy already.
        return true;
    };
    rules.report = report;
    m_replay.replay(changes, journal, rules, [this, &name](const QVector<EventCommand*>& commands) {
        for (EventCommand* command : commands) {
            follow(command, name);
        }
    });
}

void CalendarCommandSynchronizer::follow(EventCommand* command, const QString& calendarName)
{
    const QSharedPointer<OfflineChange> row = command->offlineChange();
    const bool replaces
        = row && (row->command() == QLatin1String("update") || row->command() == QLatin1String("publish"));
    const qint64 iid = row ? row->iid() : -1;
    // After the command's own bookkeeping of its success, and never inside it.
    connect(command, &AbstractCommand::succeeded, this, [this, calendarName, replaces, iid]() {
        if (replaces) {
            m_replaced.insert(iid);
        }
        laterOnOwnThread(this, [this, calendarName]() {
            const QSharedPointer<Kestrune::Mail::Mailbox> calendar
                = m_manager ? m_manager->getMailbox(calendarName) : nullptr;
            if (calendar && m_waiting.remove(calendarName)) {
                syncEventCommands(calendar);
            }
        });
    });
}

EventCommand* CalendarCommandSynchronizer::createEventCommandForChange(
    QSharedPointer<CalendarEvent> event, QSharedPointer<OfflineChange> change)
{
    if (!event || !change || !m_manager) {
        return nullptr;
    }
    return m_replay.rebuild(change, event);
}

void CalendarCommandSynchronizer::registerCommands()
{
    // Each factory reads the row's parameters as the command wrote them; null (the row stays,
    // logged) when they cannot be read.
    const auto fieldsOf = [](const OfflineChange& change) { return change.param().split(QLatin1Char(',')); };
    m_replay.add(QStringLiteral("publish"), [this, fieldsOf](const auto& change, const auto& event) -> EventCommand* {
        const QStringList fields = fieldsOf(*change);
        bool flag = false;
        if (!readFlag(fields.first(), &flag)) {
            return nullptr;
        }
        QSharedPointer<CalendarEvent> target = event;
        if (fields.size() > 1) {
            target = QSharedPointer<CalendarEvent>::create();
            target->setDetails(change->param().section(QLatin1Char(','), 1));
            target->applyDetails();
            target->setCalendarName(event->calendarName());
        }
        return m_manager->createEventCommand<CalendarEventPublishCommand>(target, flag, QString());
    });
    m_replay.add(QStringLiteral("update"), [this](const auto&, const auto& event) -> EventCommand* {
        return m_manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString());
    });
    m_replay.add(QStringLiteral("forward"), [this](const auto& change, const auto& event) -> EventCommand* {
        auto* forward = m_manager->createEventCommand<CalendarEventForwardCommand>(event, false, QString());
        if (forward) {
            Kestrune::Mail::AddressCollection peers;
            Kestrune::Mail::AddressCollection::fromQString(change->param(), peers);
            forward->setPeers(peers);
        }
        return forward;
    });
    m_replay.add(QStringLiteral("cancel"), [this, fieldsOf](const auto& change, const auto& event) -> EventCommand* {
        const QStringList fields = fieldsOf(*change);
        bool flag = false;
        if (fields.size() < 2 || !readFlag(fields.first(), &flag)) {
            return nullptr;
        }
        // Flag, comment (which may hold commas) and, for an occurrence, its recurrence id.
        const QString param = change->param();
        QString comment = param.section(QLatin1Char(','), 1);
        if (fields.size() >= 3 && isRecurrenceIdText(fields.last())) {
            const QString id = fields.last();
            comment = param.section(QLatin1Char(','), 1, -2);
            event->setRecurrenceId(id.size() == 8 ? AppUtils::Date::ConvertFromQmlDate(
                                       QDateTime(QDate::fromString(id, QStringLiteral("yyyyMMdd")), QTime(0, 0)))
                                                  : AppUtils::Date::ConvertFromXIMSSDate(id, QTimeZone::utc()));
        }
        if (m_replaced.remove(event->iid())) {
            // The number the event had is gone with the version a publish replaced.
            event->setUid(0);
        }
        return m_manager->createEventCommand<CalendarEventCancelCommand>(event, flag, comment);
    });
    m_replay.add(QStringLiteral("import"), [this](const auto&, const auto& event) -> EventCommand* {
        return m_manager->createEventCommand<CalendarEventImportCommand>(event, false, QString());
    });
    m_replay.add(QStringLiteral("counterDecline"), [this](const auto&, const auto& event) -> EventCommand* {
        return m_manager->createEventCommand<CalendarEventCounterDeclineCommand>(event, false, QString());
    });
    const auto answer = [this, fieldsOf](const auto& change, const auto& event, auto make) -> EventCommand* {
        const QStringList fields = fieldsOf(*change);
        bool flag = false;
        if (fields.size() < 3 || !readFlag(fields.first(), &flag)) {
            return nullptr;
        }
        BaseCalendarEventAcceptCommand* made = make(event, flag, change->param().section(QLatin1Char(','), 2));
        if (made) {
            made->setProposedTimeStart(readProposed(fields.at(1)));
        }
        return made;
    };
    m_replay.add(QStringLiteral("accept"), [this, answer](const auto& change, const auto& event) {
        return answer(change, event, [this](const auto& target, bool flag, const QString& comment) {
            return m_manager->createEventCommand<CalendarEventAcceptCommand>(target, flag, comment);
        });
    });
    m_replay.add(QStringLiteral("decline"), [this, answer](const auto& change, const auto& event) {
        return answer(change, event, [this](const auto& target, bool flag, const QString& comment) {
            return m_manager->createEventCommand<CalendarEventDeclineCommand>(target, flag, comment);
        });
    });
    m_replay.add(QStringLiteral("tentative"), [this, answer](const auto& change, const auto& event) {
        return answer(change, event, [this](const auto& target, bool flag, const QString& comment) {
            return m_manager->createEventCommand<CalendarEventTentativeCommand>(target, flag, comment);
        });
    });
}

} // namespace Kestrune::Calendars
