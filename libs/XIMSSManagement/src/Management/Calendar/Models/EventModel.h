#pragma once

// The flat list of displayed events of one account, behind every calendar view.

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Utils/DateUtils.h"

#include <QAbstractListModel>
#include <QList>
#include <QMultiMap>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

namespace Kestrune::Calendars {
class CalendarSettings;
}
namespace Kestrune::Mail {
class Mailbox;
}

/// One row per displayed event or occurrence of any calendar of an account. Rows exist only
/// for the model's view range, a window of whole weeks that grows as the views page through
/// the months; recurring events get one row per occurrence in it. The model owns its items.
///
/// The date roles ("dBegin", "dEnd") give the wall-clock time in the application's zone as a
/// local time, which is how the QML views tell the days; where an event sits in a day and how
/// far it reaches they read from "beginMinute" and "endMinute", the wall-clock minutes of its
/// start and end in the application's zone counted from the start of its first shown day (a
/// local time of the system's zone cannot stand for every wall-clock time of another zone:
/// the hour a daylight-saving change of the system's zone skips does not exist in it, and
/// the difference of two such times is off by that change). GUI thread only.
///
/// The stored events the factory hands over are read whole (their details parsed) only when a
/// view range first needs them: until then the model knows each by its key and by the days its
/// stored times can reach, read in one light pass, so that opening a calendar of thousands of
/// events costs the parse of the events the shown weeks need, not of all of them. A range that
/// needs many of them read has them read on a worker (see isReading()): its rows come when the
/// read is done, and what the model is told meanwhile is applied after them, in order, as though
/// the read had taken no time.
class EventModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DescriptionRole,
        BeginRole,
        EndRole,
        ColorRole,
        AllDayRole,
        AttendeesRole,
        AttachmentsRole,
        PriorityRole,
        ObjectSyncRole,
        RecurrentRole,
        LocationRole,
        PointerRole,
        ItemRole,
        AccessEditRole,
        BusyStatusRole,
        OrganizerRole,
        DurationRole,
        BeginMinuteRole,
        EndMinuteRole,
    };

    /// A model of every stored event of the account, taken in on a worker
    /// (takeStoredEventsApart()); null without an agent or a calendars manager. The caller owns it.
    static EventModel* create(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    /// Takes in every event of @p database's events table, in the table's order, as though
    /// each had been handed to addCalendarEvent() before the first view range; an event's whole
    /// row is read from @p database when a range first needs it (an event whose row is gone by
    /// then is dropped). False, with nothing taken, when the table cannot be read.
    bool takeStoredEvents(const QSqlDatabase& database);
    /// The same with the table read on a worker, for a database in a file (isReading() until the
    /// events are taken in; a range set meanwhile waits for them). A table that cannot be read is
    /// logged and nothing is taken.
    void takeStoredEventsApart(const QSqlDatabase& database);

    EventModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~EventModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// An index whose internal pointer is the row's item.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE int count() const;

    QVector<CalendarEventItem*> events() const { return m_rows; }
    /// No bound check: @p row must be a row of the model.
    CalendarEventItem* item(int row) const { return m_rows.at(row); }
    Kestrune::Environment::XIMSSAgent* getAgent() const { return m_agent; }
    /// The rows of @p event's iid, highest first.
    QList<int> eventRows(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event) const;

    // View range
    /// The first day of the six-week grid of @p date's month (the account's week start).
    QDate roundBeginByWeek(const QDate& date) const;
    /// The last day of that grid: 41 days after its first.
    QDate roundEndByWeek(const QDate& date) const;
    QDateRange viewRange() const { return m_viewRange; }
    static bool isRangeIntersectEvent(
        const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event, const QDateRange& range);
    static bool isRangeIncludeEvent(
        const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event, const QDateRange& range);
    /// Appends the rows that @p event needs inside @p range.
    void processEvent(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event, const QDateRange& range);
    /// Centres the range on @p date (a month before to a month after its month) unless the
    /// week on either side of it is already covered; a rebuild makes all rows anew.
    void setEventsViewRange(const QDate& date);
    /// Grows the range by about a month toward earlier (@p left) or later dates.
    void updateEventsViewRange(bool left);
    /// Refreshes the rows of @p calendar (its colour or display changed).
    void updateEventsByCalendar(const QString& calendar);
    /// Whether stored events are being read whole on a worker for the view range: the rows that
    /// wait for them, and every change of the events or of the range asked for meanwhile, follow
    /// when the read is done (storedEventsPlaced()).
    bool isReading() const { return m_readInFlight; }

Q_SIGNALS:
    /// A read on a worker has ended: the rows it held back and the changes asked for while it
    /// ran are in the model.
    void storedEventsPlaced();

public Q_SLOTS:
    void deleteEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void deleteEventsByCalendar(const QString& calendar);
    void onCalendarRename(QSharedPointer<Kestrune::Mail::Mailbox> calendar, const QString& oldName);
    void addCalendarEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void updateCalendarEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void updateCalendarEventState(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void updateCalendarEventUid(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    /// The event's times were changed in place: its rows work out their days again.
    void forgetShownDays(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);

private:
    void addCalendarEventItem(const QVector<CalendarEventItem*>& items);
    /// Appends to @p items the rows @p event needs inside @p range, without adding them, their
    /// shown days worked out in the application's zone @p zone.
    void makeItems(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event, const QDateRange& range,
        const QTimeZone& zone, QVector<CalendarEventItem*>& items);
    void addCalendarEventItem(CalendarEventItem* item);
    void removeEventRows(QList<int> rows);
    void reindexEvents();
    void clear();
    void updateEvent(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    void updateEventHelper(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    void updateRecurrentEventHelper(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    void emitRowsChanged(const QList<int>& rows);
    bool rowInBounds(int row) const;
    // Calls `apply` with each listed item of the event (occurrences included) that holds it.
    void forEachItemOf(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event,
        const std::function<void(CalendarEventItem*)>& apply);
    void forgetEvent(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    /// A known event: read whole, or, while its event is null, only the reach of its stored row.
    struct Known
    {
        QSharedPointer<Kestrune::Calendars::CalendarEvent> event;
        CalendarEventDbProvider::Reach reach;

        int iid() const;
        QString calendarName() const;
        /// Whether the event may need rows in @p range: always for an event read whole.
        bool mayMeet(const QDateRange& range) const;
    };
    /// Puts the event into m_placed or m_pending, counted in m_listed.
    void listPlaced(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    void listPending(const Known& known);
    /// The events of @p iids read from @p database on this thread, details parsed; @p ok false,
    /// and none, on a failure.
    static QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>> readEvents(
        const QSqlDatabase& database, const QVector<qint64>& iids, bool* ok);
    /// How a read of events on a worker ended.
    enum class ReadEnd { Read, Failed, NotOpened };
    /// The same on read-only clones, opened on the calling thread (a worker's), of the connection
    /// named @p sourceConnection (never on it itself); a long list in up to four slices beside
    /// each other. Stops early, Failed, once @p cancelled is set.
    static QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>> readEventsApart(
        const QString& sourceConnection, const QVector<qint64>& iids, const std::atomic_bool& cancelled, ReadEnd* end);
    /// The keys of the events of @p known not read yet that may need rows in @p range.
    static QVector<qint64> wantedFor(const QList<Known>& known, const QDateRange& range);
    /// Puts the @p events read for the keys @p asked into @p known; the asked ones whose rows are
    /// gone leave the list (and m_listed).
    void takeRead(QList<Known>& known, const QVector<qint64>& asked,
        const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events);
    /// Reads whole here the events of @p known keyed by @p wanted (see takeRead()). On a failed
    /// read they stay unread.
    void readWhole(QList<Known>& known, const QVector<qint64>& wanted);
    /// Whether a read of @p wanted events goes to a worker.
    bool readsApart(const QVector<qint64>& wanted) const;
    /// What follows a read on a worker: it puts the read events (when @p ok) into its list and
    /// makes the rows that waited for them, for the model to add.
    using AfterRead = std::function<QVector<CalendarEventItem*>(const QVector<qint64>& asked,
        const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events, bool ok)>;
    /// Reads @p wanted on a worker, then runs @p after on this thread; the model's changes wait.
    void startRead(const QVector<qint64>& wanted, AfterRead after);
    /// What a worker's read hands back, run on this thread: it takes the read in and makes the
    /// rows that waited for it.
    using Finish = std::function<QVector<CalendarEventItem*>()>;
    /// A worker's read: it stops early once its flag is set, and gives what is to follow it.
    using ApartRead = std::function<Finish(const std::atomic_bool& cancelled)>;
    /// Runs @p read on a worker and its Finish on this thread, then adds the rows on the next
    /// turn of the event loop and applies the changes that waited; the model's changes wait
    /// meanwhile.
    void startApart(ApartRead read);
    void finishApart(int ticket, const Finish& finish);
    /// Lists the events of @p reaches, of @p database, as not read whole yet.
    void listReaches(const QSqlDatabase& database, const QVector<CalendarEventDbProvider::Reach>& reaches);
    /// While a read runs on a worker, keeps @p step for after it (true); false otherwise.
    bool deferWhileReading(std::function<void()> step);
    /// Sorts the events of @p known into the lists for the view range and makes, without adding
    /// them, the rows the range needs.
    QVector<CalendarEventItem*> placeRange(const QList<Known>& known);
    /// The same for the events of the pending list and @p slice, the part the range grew by.
    QVector<CalendarEventItem*> placeSlice(const QDateRange& slice);
    void recountListed();
    void replaceListedEvent(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    int weekStart() const;

    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QVector<CalendarEventItem*> m_rows;
    QMultiMap<QString, int> m_calendarIndex;
    QMultiMap<int, int> m_eventIndex;
    QSharedPointer<Kestrune::Calendars::CalendarSettings> m_settings;
    QList<Known> m_pending;
    QList<QSharedPointer<Kestrune::Calendars::CalendarEvent>> m_placed;
    /// The database of the stored events not read whole yet.
    QSqlDatabase m_database;
    /// How often each event id stands in the two lists above: an event that is in neither
    /// is not looked for there (a calendar read adds thousands of events one by one).
    QHash<int, int> m_listed;
    QDateRange m_viewRange;
    bool m_readInFlight = false;
    int m_readTicket = 0;
    /// The rows a read on a worker made, added on the next turn of the event loop.
    QVector<CalendarEventItem*> m_heldItems;
    /// The changes asked for while a read runs, in order.
    QList<std::function<void()>> m_deferred;
    /// Set when the model goes: a read still running stops.
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
};
