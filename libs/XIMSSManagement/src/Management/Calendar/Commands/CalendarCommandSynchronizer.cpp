#include "Calendar/Commands/CalendarCommandSynchronizer.h"

#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Database/ErrorInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/DateUtils.h"

#include <QRegularExpression>

namespace Kestrune::Calendars {

namespace {

[[maybe_unused]] const QString CALENDAR_CLASS = QStringLiteral("IPF.Appointment");

bool isReplayable(const TransactionErrorInfo& error)
{
    return error.isEmpty() || error.isBreakNetworkError();
}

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
    for (const auto& change : changes) {
        // A row whose command is still under way (the user's own, or an earlier replay's) is
        // not sent again.
        if (!isReplayable(change->errorInfo()) || m_manager->isChangeRunning(*change)) {
            continue;
        }
        const auto event = events.select(QList<QVariant> { change->iid() });
        if (events.isError()) {
            qCritical("%s", qPrintable(DBErrorInfo(events.lastError()).toQString()));
            continue;
        }
        if (!event) {
            // The event is gone (an earlier row removed it): its row has nothing to send.
            journal.remove(change);
            continue;
        }
        event->setCalendarName(calendar->fullName());
        EventCommand* command = createEventCommandForChange(event, change);
        if (!command) {
            continue;
        }
        command->exec();
    }
}

EventCommand* CalendarCommandSynchronizer::createEventCommandForChange(
    QSharedPointer<CalendarEvent> event, QSharedPointer<OfflineChange> change)
{
    if (!event || !change || !m_manager) {
        return nullptr;
    }
    const QString name = change->command();
    const QString param = change->param();
    const QStringList fields = param.split(QLatin1Char(','));
    const auto invalid = [&]() -> EventCommand* {
        qCritical("%s", qPrintable(QStringLiteral("invalid command %1 params %2 ").arg(name, param)));
        return nullptr;
    };
    EventCommand* command = nullptr;
    bool flag = false;
    if (name == QLatin1String("publish")) {
        if (!readFlag(fields.first(), &flag)) {
            return invalid();
        }
        QSharedPointer<CalendarEvent> target = event;
        if (fields.size() > 1) {
            target = QSharedPointer<CalendarEvent>::create();
            target->setDetails(param.section(QLatin1Char(','), 1));
            target->applyDetails();
            target->setCalendarName(event->calendarName());
        }
        command = m_manager->createEventCommand<CalendarEventPublishCommand>(target, flag, QString());
    } else if (name == QLatin1String("update")) {
        command = m_manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString());
    } else if (name == QLatin1String("forward")) {
        auto* forward = m_manager->createEventCommand<CalendarEventForwardCommand>(event, false, QString());
        if (forward) {
            Kestrune::Mail::AddressCollection peers;
            Kestrune::Mail::AddressCollection::fromQString(param, peers);
            forward->setPeers(peers);
        }
        command = forward;
    } else if (name == QLatin1String("cancel")) {
        if (fields.size() < 2 || !readFlag(fields.first(), &flag)) {
            return invalid();
        }
        // Flag, comment (which may hold commas) and, for an occurrence, its recurrence id.
        QString comment = param.section(QLatin1Char(','), 1);
        if (fields.size() >= 3 && isRecurrenceIdText(fields.last())) {
            const QString id = fields.last();
            comment = param.section(QLatin1Char(','), 1, -2);
            event->setRecurrenceId(id.size() == 8 ? AppUtils::Date::ConvertFromQmlDate(
                                       QDateTime(QDate::fromString(id, QStringLiteral("yyyyMMdd")), QTime(0, 0)))
                                                  : AppUtils::Date::ConvertFromXIMSSDate(id, QTimeZone::utc()));
        }
        command = m_manager->createEventCommand<CalendarEventCancelCommand>(event, flag, comment);
    } else if (name == QLatin1String("import")) {
        command = m_manager->createEventCommand<CalendarEventImportCommand>(event, false, QString());
    } else if (name == QLatin1String("counterDecline")) {
        command = m_manager->createEventCommand<CalendarEventCounterDeclineCommand>(event, false, QString());
    } else if (name == QLatin1String("accept") || name == QLatin1String("decline")
        || name == QLatin1String("tentative")) {
        if (fields.size() < 3 || !readFlag(fields.first(), &flag)) {
            return invalid();
        }
        const QString comment = param.section(QLatin1Char(','), 2);
        BaseCalendarEventAcceptCommand* answer = nullptr;
        if (name == QLatin1String("accept")) {
            answer = m_manager->createEventCommand<CalendarEventAcceptCommand>(event, flag, comment);
        } else if (name == QLatin1String("decline")) {
            answer = m_manager->createEventCommand<CalendarEventDeclineCommand>(event, flag, comment);
        } else {
            answer = m_manager->createEventCommand<CalendarEventTentativeCommand>(event, flag, comment);
        }
        if (answer) {
            answer->setProposedTimeStart(readProposed(fields.at(1)));
        }
        command = answer;
    }
    if (command) {
        command->setOfflineChange(change);
    }
    return command;
}

} // namespace Kestrune::Calendars
