#include "Calendar/Models/EventModel.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventRecurrencyHelpers.h"
#include "Database/DatabaseUtils.h"
#include "Types/Mail/Mailbox.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSqlError>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <future>
#include <vector>

using Kestrune::Calendars::CalendarEvent;
using EventPointer = QSharedPointer<CalendarEvent>;

namespace {

const int RegisteredBusyType
    = qRegisterMetaType<Kestrune::Calendars::BusyStatus::Type>("Kestrune::Calendars::BusyStatus::Type");

/// The days of an event's span; an unbounded series ends with a null date.
struct Span
{
    QDate first;
    QDate last;
    bool unbounded = false;
};

/// @p moment as the views tell its day: its wall-clock date and time in the application's
/// zone as a local time. A wall-clock time that the system's zone skips (its change forward)
/// is taken that long after the day's start, so that it is a valid date of the right day.
QDateTime viewDate(const QDateTime& moment, bool allDay)
{
    const QDateTime shown = CalendarEventItem::toQmlDate(moment, allDay);
    if (shown.isValid() || !moment.isValid()) {
        return shown;
    }
    const QDateTime fields = allDay ? moment : AppUtils::Date::ConvertToLocalTimeZone(moment);
    return QDateTime(fields.date(), QTime(0, 0), Qt::LocalTime).addMSecs(fields.time().msecsSinceStartOfDay());
}

/// The wall-clock minute of @p moment in the application's zone, counted from the start of
/// the item's first shown day (an all-day start is minute 0).
int shownMinute(const CalendarEventItem& item, const QDateTime& moment)
{
    const QDate first = item.shownFirstDay();
    if (!moment.isValid() || !first.isValid()) {
        return 0;
    }
    if (item.isAllDay()) {
        return 0;
    }
    const QDateTime shown = AppUtils::Date::ConvertToLocalTimeZone(moment);
    return int(first.daysTo(shown.date()) * 24 * 60 + shown.time().msecsSinceStartOfDay() / 60000);
}

/// The days the views show the event on, worked out in @p zone (the application's) exactly
/// as CalendarEventItem::shownStartDate() and shownEndDate() do.
Span spanOf(const CalendarEvent& event, const QTimeZone& zone)
{
    Span span;
    const bool allDay = event.isAllDay();
    const QDateTime start = event.dateStart();
    if (start.isValid()) {
        span.first = allDay ? start.date() : Kestrune::Calendars::InShownZone(start, zone).date();
    }
    if (event.isRecurrent()) {
        const QDate until = event.until();
        span.unbounded = !until.isValid();
        span.last = until;
        return span;
    }
    const QDateTime end = event.dateEnd();
    if (!end.isValid()) {
        return span;
    }
    if (allDay) {
        span.last = end.date();
    } else {
        const QDateTime shown = Kestrune::Calendars::InShownZone(end, zone);
        // An end at midnight closes the day before.
        // (The times are compared last: in a named zone a comparison works out both moments.)
        span.last = shown.time() == QTime(0, 0) && end > start ? shown.date().addDays(-1) : shown.date();
    }
    return span;
}

bool spanIntersects(const Span& span, const QDateRange& range)
{
    if (!span.first.isValid()) {
        return false;
    }
    if (span.unbounded) {
        return span.first <= range.end();
    }
    return QDateRange(span.first, span.last).intersection(range);
}

bool spanIncluded(const Span& span, const QDateRange& range)
{
    if (span.unbounded || !span.first.isValid() || !span.last.isValid()) {
        return false;
    }
    return range.include(QDateRange(span.first, span.last));
}

} // namespace

EventModel* EventModel::create(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    LIB_ASSERT(agent, "agent");
    if (!agent) {
        return nullptr;
    }
    auto* manager = agent->getPlugin<CalendarsManager>();
    if (!manager) {
        return nullptr;
    }
    auto* model = new EventModel(agent, parent);
    model->takeStoredEventsApart(manager->getDbEngine());
    connect(manager, &CalendarsManager::calendarEventAdded, model, &EventModel::addCalendarEvent);
    connect(manager, &CalendarsManager::calendarEventUpdated, model, &EventModel::updateCalendarEvent);
    connect(manager, &CalendarsManager::calendarEventUidUpdated, model, &EventModel::updateCalendarEventUid);
    connect(manager, &CalendarsManager::calendarEventStateUpdated, model, &EventModel::updateCalendarEventState);
    connect(manager, &CalendarsManager::calendarEventRemoved, model, &EventModel::deleteEvent);
    connect(manager, &CalendarsManager::calendarSettingsUpdated, model, &EventModel::updateEventsByCalendar);
    connect(manager, &FolderManager::mailboxRenamed, model, &EventModel::onCalendarRename);
    connect(
        manager, qOverload<const QString&>(&FolderManager::mailboxRemoved), model, &EventModel::deleteEventsByCalendar);
    connect(manager, &CalendarsManager::folderOpened, model, &EventModel::updateEventsByCalendar);
    return model;
}

bool EventModel::takeStoredEvents(const QSqlDatabase& database)
{
    if (deferWhileReading([this, database] { takeStoredEvents(database); })) {
        return true;
    }
    CalendarEventDbProvider provider(database);
    if (m_viewRange.begin().isValid() && m_viewRange.end().isValid()) {
        // With a range already set, each event is placed at once, as addCalendarEvent() does.
        const auto events = provider.select();
        if (provider.lastError().isValid()) {
            qCritical() << "Calendar events could not be read:" << provider.lastError().text();
            return false;
        }
        for (const auto& event : events) {
            addCalendarEvent(event);
        }
        return true;
    }
    const QVector<CalendarEventDbProvider::Reach> reaches = provider.selectReaches();
    if (provider.lastError().isValid()) {
        qCritical() << "Calendar events could not be read:" << provider.lastError().text();
        return false;
    }
    listReaches(database, reaches);
    return true;
}

void EventModel::takeStoredEventsApart(const QSqlDatabase& database)
{
    if (deferWhileReading([this, database] { takeStoredEventsApart(database); })) {
        return;
    }
    const QString file = database.databaseName();
    if ((m_viewRange.begin().isValid() && m_viewRange.end().isValid()) || file.isEmpty()
        || file == QLatin1String(":memory:")) {
        takeStoredEvents(database);
        return;
    }
    // The worker names the source by its connection and holds no handle of it: were the
    // account's connection removed during the read, the worker's handle would be the last one
    // and close it on the worker's thread.
    const QString source = database.connectionName();
    startApart([this, source](const std::atomic_bool& cancelled) -> Finish {
        QVector<CalendarEventDbProvider::Reach> reaches;
        QString error;
        bool opened = false;
        const QString name = AppUtils::Database::freshCloneName(source);
        {
            QSqlDatabase clone = AppUtils::Database::openCloneDatabase(source, name, true);
            opened = clone.isValid() && clone.isOpen();
            if (opened && !cancelled) {
                CalendarEventDbProvider provider(clone);
                reaches = provider.selectReaches();
                error = provider.lastError().isValid() ? provider.lastError().text() : QString();
            }
            if (opened) {
                clone.close();
            }
        }
        AppUtils::Database::removeDbConnections(name);
        return [this, source, reaches, opened, error]() {
            const QSqlDatabase database = QSqlDatabase::database(source, false);
            if (!database.isValid()) {
                return QVector<CalendarEventItem*>(); // the account's store went meanwhile
            }
            if (!opened) {
                // No second connection could be opened: the model's own reads them.
                CalendarEventDbProvider provider(database);
                const auto own = provider.selectReaches();
                if (provider.lastError().isValid()) {
                    qCritical() << "Calendar events could not be read:" << provider.lastError().text();
                } else {
                    listReaches(database, own);
                }
            } else if (!error.isEmpty()) {
                qCritical() << "Calendar events could not be read:" << error;
            } else {
                listReaches(database, reaches);
            }
            return QVector<CalendarEventItem*>();
        };
    });
}

void EventModel::listReaches(const QSqlDatabase& database, const QVector<CalendarEventDbProvider::Reach>& reaches)
{
    m_database = database;
    for (const auto& reach : reaches) {
        // As addCalendarEvent() takes an event before the first view range: it waits in the
        // pending list (an event the model knows already keeps its place).
        if (!m_listed.contains(int(reach.iid))) {
            listPending(Known { EventPointer(), reach });
        }
    }
}

EventModel::EventModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QAbstractListModel(parent)
    , m_agent(agent)
{
    Q_UNUSED(RegisteredBusyType)
    if (auto* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr) {
        m_settings = manager->calendarSettings();
    }
}

EventModel::~EventModel()
{
    // A read still running on a worker stops; its hand-over finds the model gone.
    m_cancelled->store(true);
    qDeleteAll(m_heldItems);
    qDeleteAll(m_rows);
}

int EventModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant EventModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this
        || index.row() >= m_rows.size()) {
        return QVariant();
    }
    CalendarEventItem* item = m_rows.at(index.row());
    if (role == ItemRole) {
        return QVariant::fromValue(item);
    }
    if (role < NameRole || role > EndMinuteRole) {
        return QVariant();
    }
    const EventPointer event = item->fetchEvent();
    if (!event) {
        return QVariant();
    }
    switch (role) {
    case NameRole:
        return event->summary();
    case DescriptionRole:
        return event->description();
    case BeginRole:
        return viewDate(event->dateStart(), event->isAllDay());
    case EndRole:
        return viewDate(event->dateEnd(), event->isAllDay());
    case ColorRole:
        return m_settings ? m_settings->calendarColor(event->calendarName()) : CalendarsManager::getCalendarColor(0);
    case AllDayRole:
        return event->isAllDay();
    case AttendeesRole: {
        QStringList peers;
        for (const auto& attendee : event->attendees()) {
            peers << attendee.getAddress().getPeer();
        }
        return peers.join(QLatin1Char(','));
    }
    case AttachmentsRole:
        return !event->mimes().isEmpty();
    case PriorityRole:
        return int(event->priority());
    case ObjectSyncRole:
        return event->getObjectState();
    case RecurrentRole:
        return event->isRecurrent();
    case LocationRole:
        return event->location();
    case PointerRole:
        return QStringLiteral("0x%1").arg(quintptr(item), 4, 16, QLatin1Char('0'));
    case AccessEditRole:
        return item->accessEdit();
    case BusyStatusRole:
        return QVariant::fromValue(event->busyStatus());
    case OrganizerRole:
        return event->isOrganizer();
    case DurationRole:
        return item->durationInDays();
    case BeginMinuteRole:
        return shownMinute(*item, event->dateStart());
    case EndMinuteRole:
        // An all-day event ends at the midnight after its last day.
        return event->isAllDay() ? int(item->durationInDays() * 24 * 60) : shownMinute(*item, event->dateEnd());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> EventModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { BeginRole, "dBegin" },
        { EndRole, "dEnd" },
        { ColorRole, "dColor" },
        { AllDayRole, "allDay" },
        { AttendeesRole, "attendees" },
        { AttachmentsRole, "attachments" },
        { PriorityRole, "dPriority" },
        { ObjectSyncRole, "dObjectSync" },
        { RecurrentRole, "isRecurrent" },
        { LocationRole, "dLocation" },
        { PointerRole, "pointer" },
        { AccessEditRole, "accessEdit" },
        { BusyStatusRole, "busyStatus" },
        { OrganizerRole, "isOrganizer" },
        { DurationRole, "duration" },
        { BeginMinuteRole, "beginMinute" },
        { EndMinuteRole, "endMinute" },
    };
}

QVariantMap EventModel::get(int row) const
{
    QVariantMap values;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        values.insert(QString::fromUtf8(it.value().constData()), data(index(row, 0), it.key()));
    }
    return values;
}

int EventModel::count() const
{
    return rowCount(QModelIndex());
}

QList<int> EventModel::eventRows(const EventPointer& event) const
{
    return event ? m_eventIndex.values(event->iid()) : QList<int>();
}

QModelIndex EventModel::index(int row, int column, const QModelIndex& parent) const
{
    // The item rides in the index, so that the views' proxies reach it without a data call.
    // (The bounds are checked here rather than through the virtual row and column counts:
    // the sorts ask for two indexes per comparison.)
    if (parent.isValid() || column != 0 || row < 0 || row >= m_rows.size()) {
        return QModelIndex();
    }
    return createIndex(row, column, m_rows.at(row));
}

bool EventModel::rowInBounds(int row) const
{
    if (row >= 0 && row < m_rows.size()) {
        return true;
    }
    qWarning().noquote()
        << QStringLiteral("Event index (%1) is out of bounds of container (size: %2)!").arg(row).arg(m_rows.size());
    return false;
}

void EventModel::addCalendarEventItem(const QVector<CalendarEventItem*>& items)
{
    if (items.isEmpty()) {
        return;
    }
    const int first = m_rows.size();
    beginInsertRows(QModelIndex(), first, first + items.size() - 1);
    for (int i = 0; i < items.size(); ++i) {
        const CalendarEvent* event = items.at(i)->eventFields();
        m_calendarIndex.insert(event->calendarName(), first + i);
        m_eventIndex.insert(event->iid(), first + i);
    }
    m_rows += items;
    endInsertRows();
}

void EventModel::addCalendarEventItem(CalendarEventItem* item)
{
    addCalendarEventItem(QVector<CalendarEventItem*> { item });
}

void EventModel::removeEventRows(QList<int> rows)
{
    m_calendarIndex.clear();
    m_eventIndex.clear();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows)) {
        if (!rowInBounds(row)) {
            continue;
        }
        beginRemoveRows(QModelIndex(), row, row);
        delete m_rows.takeAt(row);
        endRemoveRows();
    }
    reindexEvents();
}

void EventModel::reindexEvents()
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const CalendarEvent* event = m_rows.at(row)->eventFields();
        m_calendarIndex.insert(event->calendarName(), row);
        m_eventIndex.insert(event->iid(), row);
    }
}

void EventModel::clear()
{
    if (m_rows.isEmpty()) {
        return;
    }
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    qDeleteAll(m_rows);
    m_rows.clear();
    m_calendarIndex.clear();
    m_eventIndex.clear();
    endRemoveRows();
}

void EventModel::forgetShownDays(const EventPointer& event)
{
    for (int row : eventRows(event)) {
        if (row >= 0 && row < m_rows.size()) {
            m_rows.at(row)->forgetShownDays();
        }
    }
}

void EventModel::emitRowsChanged(const QList<int>& rows)
{
    int low = -1;
    int high = -1;
    for (int row : rows) {
        if (row < 0 || row >= m_rows.size()) {
            continue;
        }
        // A changed event may have moved to other days.
        m_rows.at(row)->forgetShownDays();
        low = low < 0 ? row : std::min(low, row);
        high = std::max(high, row);
    }
    if (low >= 0) {
        Q_EMIT dataChanged(index(low, 0), index(high, 0));
    }
}

void EventModel::updateEvent(const EventPointer& event)
{
    emitRowsChanged(eventRows(event));
}

void EventModel::updateEventsByCalendar(const QString& calendar)
{
    emitRowsChanged(m_calendarIndex.values(calendar));
}

int EventModel::Known::iid() const
{
    return event ? event->iid() : int(reach.iid);
}

QString EventModel::Known::calendarName() const
{
    return event ? event->calendarName() : reach.calendar;
}

bool EventModel::Known::mayMeet(const QDateRange& range) const
{
    if (event) {
        return true;
    }
    // The stored moments are written in the offset each was kept with, and the views show the
    // days of the application's zone: a moment's date differs by at most a day between any
    // two zones, so two days on either side bound the shown days safely. A row without a
    // readable start (or a single event without a readable end) is read whole.
    constexpr int Margin = 2;
    if (!reach.start.isValid() || (!reach.recurrent && !reach.end.isValid())) {
        return true;
    }
    if (reach.recurrent && !reach.until.isValid()) {
        return reach.start.addDays(-Margin) <= range.end();
    }
    const QDate last = reach.recurrent ? reach.until : reach.end;
    return QDateRange(std::min(reach.start, last).addDays(-Margin), std::max(reach.start, last).addDays(Margin))
        .intersection(range);
}

void EventModel::forgetEvent(const EventPointer& event)
{
    const int iid = event->iid();
    if (!m_listed.contains(iid)) {
        return;
    }
    m_listed.remove(iid);
    m_pending.erase(
        std::remove_if(m_pending.begin(), m_pending.end(), [iid](const Known& listed) { return listed.iid() == iid; }),
        m_pending.end());
    m_placed.erase(std::remove_if(m_placed.begin(), m_placed.end(),
                       [iid](const EventPointer& listed) { return listed->iid() == iid; }),
        m_placed.end());
}

void EventModel::listPlaced(const EventPointer& event)
{
    m_placed.append(event);
    ++m_listed[event->iid()];
}

void EventModel::listPending(const Known& known)
{
    m_pending.append(known);
    ++m_listed[known.iid()];
}

void EventModel::recountListed()
{
    m_listed.clear();
    for (const auto& listed : qAsConst(m_pending)) {
        ++m_listed[listed.iid()];
    }
    for (const auto& listed : qAsConst(m_placed)) {
        ++m_listed[listed->iid()];
    }
}

void EventModel::replaceListedEvent(const EventPointer& event)
{
    // (An event not read whole yet is known from now on by the one announced.)
    for (auto& listed : m_pending) {
        if (listed.iid() == event->iid()) {
            listed.event = event;
        }
    }
    for (auto& listed : m_placed) {
        if (listed->iid() == event->iid()) {
            listed = event;
        }
    }
}

QVector<EventPointer> EventModel::readEvents(const QSqlDatabase& database, const QVector<qint64>& iids, bool* ok)
{
    CalendarEventDbProvider provider(database);
    const auto events = provider.selectByKeys(iids);
    *ok = !provider.lastError().isValid();
    if (!*ok) {
        qCritical() << "Calendar events could not be read:" << provider.lastError().text();
    }
    return events;
}

QVector<EventPointer> EventModel::readEventsApart(
    const QString& sourceConnection, const QVector<qint64>& iids, const std::atomic_bool& cancelled, ReadEnd* end)
{
    // Each event's details are parsed as it is read, most of the time of a read: a long list
    // is read in slices beside each other, each on a read-only connection of its own thread.
    constexpr int SliceFrom = 400;
    constexpr int MaxSlices = 4;
    const int slices
        = std::max(1, std::min({ MaxSlices, std::max(1, QThread::idealThreadCount()), int(iids.size()) / SliceFrom }));
    struct Slice
    {
        QVector<qint64> iids;
        QVector<EventPointer> events;
        ReadEnd end = ReadEnd::NotOpened;
    };
    std::vector<Slice> parts(static_cast<size_t>(slices));
    for (int i = 0; i < iids.size(); ++i) {
        parts[size_t(i % slices)].iids.append(iids.at(i));
    }
    const auto readSlice = [&sourceConnection, &cancelled](Slice& part) {
        const QString name = AppUtils::Database::freshCloneName(sourceConnection);
        {
            QSqlDatabase clone = AppUtils::Database::openCloneDatabase(sourceConnection, name, true);
            if (clone.isValid() && clone.isOpen()) {
                part.end = ReadEnd::Failed;
                if (!cancelled) {
                    CalendarEventDbProvider provider(clone);
                    part.events = provider.selectByKeys(part.iids);
                    if (provider.lastError().isValid()) {
                        qCritical() << "Calendar events could not be read:" << provider.lastError().text();
                    } else {
                        part.end = ReadEnd::Read;
                    }
                }
                clone.close();
            }
        }
        AppUtils::Database::removeDbConnections(name);
    };
    std::vector<std::future<void>> runs;
    for (size_t i = 1; i < parts.size(); ++i) {
        runs.push_back(std::async(std::launch::async, [&readSlice, &parts, i]() { readSlice(parts[i]); }));
    }
    readSlice(parts.front());
    for (auto& run : runs) {
        run.wait();
    }
    QVector<EventPointer> events;
    events.reserve(iids.size());
    *end = ReadEnd::Read;
    for (Slice& part : parts) {
        if (part.end == ReadEnd::NotOpened) {
            *end = ReadEnd::NotOpened;
            return {};
        }
        if (part.end == ReadEnd::Failed) {
            *end = ReadEnd::Failed;
        }
        events += part.events;
    }
    return *end == ReadEnd::Read ? events : QVector<EventPointer>();
}

QVector<qint64> EventModel::wantedFor(const QList<Known>& known, const QDateRange& range)
{
    QVector<qint64> wanted;
    for (const auto& listed : known) {
        if (!listed.event && listed.mayMeet(range)) {
            wanted.append(listed.reach.iid);
        }
    }
    return wanted;
}

void EventModel::takeRead(QList<Known>& known, const QVector<qint64>& asked, const QVector<EventPointer>& events)
{
    QHash<qint64, EventPointer> read;
    read.reserve(events.size());
    for (const auto& event : events) {
        read.insert(event->iid(), event);
    }
    const QSet<qint64> askedKeys(asked.cbegin(), asked.cend());
    for (auto it = known.begin(); it != known.end();) {
        if (it->event || !askedKeys.contains(it->reach.iid)) {
            ++it;
            continue;
        }
        it->event = read.value(it->reach.iid);
        if (it->event) {
            ++it;
            continue;
        }
        // The row went away without the model being told: nothing is left to show.
        if (--m_listed[int(it->reach.iid)] <= 0) {
            m_listed.remove(int(it->reach.iid));
        }
        it = known.erase(it);
    }
}

void EventModel::readWhole(QList<Known>& known, const QVector<qint64>& wanted)
{
    if (wanted.isEmpty()) {
        return;
    }
    bool ok = true;
    const auto events = readEvents(m_database, wanted, &ok);
    if (ok) {
        takeRead(known, wanted, events);
    }
}

bool EventModel::readsApart(const QVector<qint64>& wanted) const
{
    // A short read costs less here than the hand-over (and keeps a small calendar's rows there
    // at once); a database without a file of its own cannot be opened again by a worker.
    constexpr int ApartFrom = 400;
    const QString file = m_database.databaseName();
    return wanted.size() >= ApartFrom && !file.isEmpty() && file != QLatin1String(":memory:");
}

void EventModel::startRead(const QVector<qint64>& wanted, AfterRead after)
{
    const QString source = m_database.connectionName();
    startApart([this, source, wanted, after](const std::atomic_bool& cancelled) -> Finish {
        ReadEnd end = ReadEnd::Failed;
        QVector<EventPointer> events = readEventsApart(source, wanted, cancelled, &end);
        return [this, wanted, events, end, after]() mutable {
            bool ok = end == ReadEnd::Read;
            if (end == ReadEnd::NotOpened) {
                // No second connection could be opened: the model's own reads them.
                events = readEvents(m_database, wanted, &ok);
            }
            return after(wanted, events, ok);
        };
    });
}

void EventModel::startApart(ApartRead read)
{
    m_readInFlight = true;
    const int ticket = ++m_readTicket;
    const QPointer<EventModel> guard(this);
    const std::shared_ptr<std::atomic_bool> cancelled = m_cancelled;
    QThreadPool::globalInstance()->start([guard, read, ticket, cancelled]() {
        const Finish finish = read(*cancelled);
        // The hand-over runs on the GUI thread, which alone looks at the guard; a model gone by
        // then drops it.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [guard, ticket, finish]() {
                    if (guard) {
                        guard->finishApart(ticket, finish);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

void EventModel::finishApart(int ticket, const Finish& finish)
{
    if (!m_readInFlight || ticket != m_readTicket) {
        return;
    }
    // The rows are made here and added on the next turn of the event loop: each is a step of
    // its own for the GUI thread (the views take the added rows in). The changes asked for
    // meanwhile still wait.
    m_heldItems = finish();
    QTimer::singleShot(0, this, [this, ticket]() {
        if (!m_readInFlight || ticket != m_readTicket) {
            return;
        }
        const QVector<CalendarEventItem*> items = std::move(m_heldItems);
        m_heldItems.clear();
        m_readInFlight = false;
        addCalendarEventItem(items);
        while (!m_readInFlight && !m_deferred.isEmpty()) {
            const std::function<void()> step = m_deferred.takeFirst();
            step();
        }
        if (!m_readInFlight) {
            Q_EMIT storedEventsPlaced();
        }
    });
}

bool EventModel::deferWhileReading(std::function<void()> step)
{
    if (!m_readInFlight) {
        return false;
    }
    m_deferred.append(std::move(step));
    return true;
}

void EventModel::deleteEvent(EventPointer event)
{
    if (!event) {
        return;
    }
    if (deferWhileReading([this, event] { deleteEvent(event); })) {
        return;
    }
    // A removed event must not come back when the range grows or is rebuilt.
    forgetEvent(event);
    const QList<int> rows = eventRows(event);
    if (!rows.isEmpty()) {
        removeEventRows(rows);
    }
}

void EventModel::deleteEventsByCalendar(const QString& calendar)
{
    if (deferWhileReading([this, calendar] { deleteEventsByCalendar(calendar); })) {
        return;
    }
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                        [&calendar](const Known& listed) { return listed.calendarName() == calendar; }),
        m_pending.end());
    m_placed.erase(std::remove_if(m_placed.begin(), m_placed.end(),
                       [&calendar](const EventPointer& listed) { return listed->calendarName() == calendar; }),
        m_placed.end());
    recountListed();
    const QList<int> rows = m_calendarIndex.values(calendar);
    if (!rows.isEmpty()) {
        removeEventRows(rows);
    }
}

void EventModel::onCalendarRename(QSharedPointer<Kestrune::Mail::Mailbox> calendar, const QString& oldName)
{
    if (!calendar) {
        return;
    }
    if (deferWhileReading([this, calendar, oldName] { onCalendarRename(calendar, oldName); })) {
        return;
    }
    const QString newName = calendar->fullName();
    const QList<int> rows = m_calendarIndex.values(oldName);
    m_calendarIndex.remove(oldName);
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        if (!rowInBounds(row)) {
            continue;
        }
        m_rows.at(row)->event()->setCalendarName(newName);
        m_calendarIndex.insert(newName, row);
    }
}

void EventModel::updateCalendarEvent(EventPointer event)
{
    if (!event) {
        return;
    }
    if (deferWhileReading([this, event] { updateCalendarEvent(event); })) {
        return;
    }
    replaceListedEvent(event);
    if (event->isRecurrent()) {
        updateRecurrentEventHelper(event);
    } else {
        updateEventHelper(event);
    }
}

void EventModel::updateEventHelper(const EventPointer& event)
{
    const QList<int> rows = eventRows(event);
    for (int row : rows) {
        if (!rowInBounds(row)) {
            continue;
        }
        CalendarEventItem* item = m_rows.at(row);
        if (item->eventFields()->iid() != event->iid()) {
            qWarning().noquote() << QStringLiteral("EventIID mismatch! Got %1, expected %2")
                                        .arg(item->eventFields()->iid())
                                        .arg(event->iid());
            continue;
        }
        item->setEvent(event);
        updateEvent(event);
    }
}

void EventModel::updateRecurrentEventHelper(const EventPointer& event)
{
    const QList<int> rows = eventRows(event);
    if (rows.isEmpty()) {
        return;
    }
    for (int row : rows) {
        if (!rowInBounds(row)) {
            continue;
        }
        // (An occurrence not asked for yet holds no event: it cannot be this one.)
        if (m_rows.at(row)->eventFields() == event.data()) {
            updateEvent(event);
            return;
        }
    }
    if (event->recurrenceId().isValid()) {
        // An occurrence that no row holds (a cancellation from a mail acts on an occurrence of
        // its own): it is no new version of its series, whose rows stay until the server's new
        // form of the series is read. Made into a series, it ran from the occurrence on.
        return;
    }
    removeEventRows(rows);
    addCalendarEventItem(
        Kestrune::Calendars::GenerateReccurentItems(event, m_agent, m_viewRange.begin(), m_viewRange.end()));
}

void EventModel::forEachItemOf(const EventPointer& event, const std::function<void(CalendarEventItem*)>& apply)
{
    if (!event) {
        return;
    }
    const QList<int> rows = eventRows(event);
    for (int row : rows) {
        if (!rowInBounds(row)) {
            continue;
        }
        CalendarEventItem* item = m_rows.at(row);
        if (item->eventFields()->iid() != event->iid()) {
            qWarning().noquote() << QStringLiteral("EventIID mismatch! Got %1, expected %2")
                                        .arg(item->eventFields()->iid())
                                        .arg(event->iid());
            continue;
        }
        apply(item);
    }
}

void EventModel::updateCalendarEventState(EventPointer event)
{
    if (deferWhileReading([this, event] { updateCalendarEventState(event); })) {
        return;
    }
    forEachItemOf(event, [this, &event](CalendarEventItem* item) {
        const auto state = Kestrune::Environment::ObjectState(event->getObjectState());
        item->event()->setObjectState(state);
        if (event->isRecurrent() && item->parentEvent()) {
            item->parentEvent()->setObjectState(state);
        }
        updateEvent(event);
    });
}

void EventModel::updateCalendarEventUid(EventPointer event)
{
    if (deferWhileReading([this, event] { updateCalendarEventUid(event); })) {
        return;
    }
    forEachItemOf(event, [&event](CalendarEventItem* item) {
        item->event()->setUid(event->uid());
        if (event->isRecurrent() && item->parentEvent()) {
            item->parentEvent()->setUid(event->uid());
        }
    });
}

// View range

int EventModel::weekStart() const
{
    auto* manager = m_agent ? m_agent->getPlugin<CalendarsManager>() : nullptr;
    const auto settings = manager ? manager->calendarSettings() : m_settings;
    const int day = settings ? int(settings->weekStart()) : int(Kestrune::Calendars::Monday);
    return day == int(Kestrune::Calendars::Sunday) || day > 6 ? 7 : day;
}

QDate EventModel::roundBeginByWeek(const QDate& date) const
{
    const QDate first(date.year(), date.month(), 1);
    const int w = weekStart();
    const int d = first.dayOfWeek();
    return first.addDays(w < d ? -(d - w) : -(d - w + 7));
}

QDate EventModel::roundEndByWeek(const QDate& date) const
{
    return roundBeginByWeek(date).addDays(41);
}

bool EventModel::isRangeIntersectEvent(const EventPointer& event, const QDateRange& range)
{
    if (!event) {
        return false;
    }
    return spanIntersects(spanOf(*event, Kestrune::Calendars::ShownZone()), range);
}

bool EventModel::isRangeIncludeEvent(const EventPointer& event, const QDateRange& range)
{
    if (!event) {
        return false;
    }
    return spanIncluded(spanOf(*event, Kestrune::Calendars::ShownZone()), range);
}

void EventModel::processEvent(const EventPointer& event, const QDateRange& range)
{
    if (!event || !event->dateStart().isValid() || !isRangeIntersectEvent(event, range)) {
        return;
    }
    QVector<CalendarEventItem*> items;
    makeItems(event, range, Kestrune::Calendars::ShownZone(), items);
    addCalendarEventItem(items);
}

void EventModel::makeItems(
    const EventPointer& event, const QDateRange& range, const QTimeZone& zone, QVector<CalendarEventItem*>& items)
{
    if (event->isRecurrent()) {
        items += Kestrune::Calendars::GenerateReccurentItems(event, m_agent, range.begin(), range.end(), zone);
    } else {
        auto* item = new CalendarEventItem(m_agent, event);
        item->workOutShownDays(zone);
        items.append(item);
    }
}

void EventModel::addCalendarEvent(EventPointer event)
{
    if (!event) {
        return;
    }
    if (deferWhileReading([this, event] { addCalendarEvent(event); })) {
        return;
    }
    // An event the calendar core announces again (stored once more) replaces its rows.
    if (!eventRows(event).isEmpty()) {
        deleteEvent(event);
    } else {
        forgetEvent(event);
    }
    if (!m_viewRange.begin().isValid() || !m_viewRange.end().isValid()) {
        listPending(Known { event, {} });
        return;
    }
    if (isRangeIntersectEvent(event, m_viewRange)) {
        processEvent(event, m_viewRange);
        if (!event->isRecurrent()) {
            listPlaced(event);
            return;
        }
    }
    if (isRangeIncludeEvent(event, m_viewRange)) {
        listPlaced(event);
    } else {
        listPending(Known { event, {} });
    }
}

void EventModel::setEventsViewRange(const QDate& date)
{
    if (!date.isValid()) {
        return;
    }
    if (deferWhileReading([this, date] { setEventsViewRange(date); })) {
        return;
    }
    if (m_viewRange.begin().isValid() && m_viewRange.end().isValid()
        && m_viewRange.include(QDateRange(date.addDays(-7), date.addDays(7)))) {
        return;
    }
    clear();
    m_viewRange = QDateRange(roundBeginByWeek(date.addMonths(-1)), roundEndByWeek(date.addMonths(1)));
    // Taken over rather than copied: the lists hold every event of the account.
    QList<Known> known;
    known.reserve(m_placed.size() + m_pending.size());
    for (const auto& event : qAsConst(m_placed)) {
        known.append(Known { event, {} });
    }
    known += m_pending;
    m_placed = QList<EventPointer>();
    m_pending = QList<Known>();
    const QVector<qint64> wanted = wantedFor(known, m_viewRange);
    if (readsApart(wanted)) {
        // (The lists stay empty while the read runs: every change waits for it.)
        auto held = std::make_shared<QList<Known>>(std::move(known));
        startRead(wanted, [this, held](const QVector<qint64>& asked, const QVector<EventPointer>& events, bool ok) {
            if (ok) {
                takeRead(*held, asked, events);
            }
            return placeRange(*held);
        });
        return;
    }
    readWhole(known, wanted);
    addCalendarEventItem(placeRange(known));
}

QVector<CalendarEventItem*> EventModel::placeRange(const QList<Known>& known)
{
    // One look at each event's days, and all rows added at once: the views' proxies then
    // take them in one pass instead of one insertion per event.
    const QTimeZone zone = Kestrune::Calendars::ShownZone();
    QVector<CalendarEventItem*> items;
    for (const auto& listed : known) {
        const EventPointer& event = listed.event;
        if (!event) {
            // Its stored times cannot reach the range (every other one was read).
            m_pending.append(listed);
            continue;
        }
        const Span span = event->dateStart().isValid() ? spanOf(*event, zone) : Span();
        if (spanIntersects(span, m_viewRange)) {
            makeItems(event, m_viewRange, zone, items);
            if (!event->isRecurrent()) {
                m_placed.append(event);
                continue;
            }
        }
        if (spanIncluded(span, m_viewRange)) {
            m_placed.append(event);
        } else {
            m_pending.append(listed);
        }
    }
    return items;
}

void EventModel::updateEventsViewRange(bool left)
{
    if (deferWhileReading([this, left] { updateEventsViewRange(left); })) {
        return;
    }
    if (!m_viewRange.begin().isValid() || !m_viewRange.end().isValid()) {
        return;
    }
    QDateRange slice;
    if (left) {
        const QDate first = roundBeginByWeek(m_viewRange.begin().addMonths(-1));
        slice = QDateRange(first, m_viewRange.begin().addDays(-1));
        m_viewRange = QDateRange(first, m_viewRange.end());
    } else {
        const QDate last = roundEndByWeek(m_viewRange.end().addMonths(1));
        slice = QDateRange(m_viewRange.end().addDays(1), last);
        m_viewRange = QDateRange(m_viewRange.begin(), last);
    }
    const QVector<qint64> wanted = wantedFor(m_pending, slice);
    if (readsApart(wanted)) {
        startRead(wanted, [this, slice](const QVector<qint64>& asked, const QVector<EventPointer>& events, bool ok) {
            if (ok) {
                takeRead(m_pending, asked, events);
            }
            return placeSlice(slice);
        });
        return;
    }
    readWhole(m_pending, wanted);
    addCalendarEventItem(placeSlice(slice));
}

QVector<CalendarEventItem*> EventModel::placeSlice(const QDateRange& slice)
{
    const QTimeZone zone = Kestrune::Calendars::ShownZone();
    QVector<CalendarEventItem*> items;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const EventPointer event = it->event;
        if (!event) {
            // Its stored times cannot reach the slice; the grown range cannot contain it.
            ++it;
            continue;
        }
        const Span span = event->dateStart().isValid() ? spanOf(*event, zone) : Span();
        if (spanIntersects(span, slice)) {
            makeItems(event, slice, zone, items);
            if (!event->isRecurrent()) {
                m_placed.append(event);
                it = m_pending.erase(it);
                continue;
            }
        }
        if (spanIncluded(span, m_viewRange)) {
            m_placed.append(event);
            it = m_pending.erase(it);
            continue;
        }
        ++it;
    }
    return items;
}
