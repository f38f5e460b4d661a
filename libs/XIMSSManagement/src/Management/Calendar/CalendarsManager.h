#pragma once

#include "ACL/DomainType.h"
#include "Agent/IBasePlugin.h"
#include "Calendar/CalendarEvent.h"
#include "Calendar/Commands/EventCommands.h"
#include "Folders/FolderManager.h"

#include <QColor>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <memory>

class CalendarEventDbProvider;
class EventAlarmController;
class EventTransactionExecutor;
class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace Kestrune::Calendars {
class CalendarCommandSynchronizer;
class CalendarReader;
class CalendarSettings;
} // namespace Kestrune::Calendars

/// The account's calendar module: the folder manager of its calendars (folders of class
/// "IPF.Appointment", the table "Calendars" of the account's "calendar" database) with one
/// CalendarReader per calendar, and the owner of the "calendar" database with its event
/// tables. It relays what its readers store, makes sure the main calendar exists once the
/// folder list has been read, and keeps the events of a renamed or removed calendar in step.
///
/// The agent creates one per account (registerPlugin()) and holds it as a plug-in. The
/// manager and its database connection live on the GUI thread; the readers' signals come
/// from that thread too.
class CalendarsManager : public FolderManager, public IBasePlugin
{
    Q_OBJECT

public:
    explicit CalendarsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~CalendarsManager() override;

    /// Makes every account agent created from now on hold a calendars manager. Idempotent.
    static void registerPlugin();

    // FolderManager
    QString dbName() const override { return QStringLiteral("calendar"); }
    QString dbTableName() const override { return QStringLiteral("Calendars"); }
    QString folderClass() const override { return QStringLiteral("IPF.Appointment"); }
    Kestrune::Environment::DomainType domainType() const override;

    // IBasePlugin
    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void processConnected() override;
    void processRestored() override;
    void processDisconnected() override;
    AgentModules::Module module() const override { return AgentModules::Module::Calendars; }
    void initialize() override;
    QSqlDatabase moduleDatabase() const override { return m_database; }

    /// A copy of the calendar database connection (of the GUI thread).
    QSqlDatabase getDbEngine() const { return m_database; }
    /// The name of the account's main calendar (the preference "CalendarBox"; "Calendar" while
    /// the preference is not known).
    QString mainCalendarName() const;

    /// Stores an event composed here, before it is published, in @p calendar: it gets state 1
    /// and a new iCalendar UID. False when the calendar has no reader.
    bool tryStoreCalendarLocal(
        QSharedPointer<Kestrune::Calendars::CalendarEvent> event, QSharedPointer<Kestrune::Mail::Mailbox> calendar);
    /// Publishes an event composed here in @p calendar: its row (state 1, a new iCalendar UID)
    /// and the publish command's journal row are written in one database transaction, so that
    /// a crash keeps both or neither; then the event is announced and the command runs. False
    /// when the calendar has no reader or nothing could be kept.
    bool publishNewEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event,
        QSharedPointer<Kestrune::Mail::Mailbox> calendar, bool sendRequest, const QDateTime& oldStart = QDateTime(),
        const QDateTime& oldEnd = QDateTime());
    /// Runs the answer @p command (made by createEventCommand() on an invitation read from a
    /// mail) with the answered event kept here: in the row of the event's stored copy (same
    /// iCalendar UID; the mail's version taken into it) when there is one, else in a new row of
    /// the command's calendar that the server's copy takes when it is read. The row and the
    /// answer's journal row are written in one database transaction, so that an answer given
    /// offline waits for the replay and a crash keeps both or neither. False when nothing
    /// could be kept (reported; the command has ended).
    bool answerInvitation(Kestrune::Calendars::BaseCalendarEventAcceptCommand* command);
    /// Asks the event's calendar reader to check the event against the server.
    void fetchHeadersFor(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    /// Deletes the event's row and its journal rows through its calendar's reader (which
    /// announces the removal); false when the calendar has no reader or the database failed.
    bool removeEventLocally(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);

    /// Builds an event command (TCommand is one of Calendar/Commands/EventCommands.h) wired to
    /// the manager; the caller runs exec(), and the command deletes itself when finished.
    /// Cancelling an event that never reached the server removes it here and gives null.
    template <typename TCommand>
    TCommand* createEventCommand(QSharedPointer<Kestrune::Calendars::CalendarEvent> event, bool sendRequest,
        const QString& comment, const QDateTime& oldStart = QDateTime(), const QDateTime& oldEnd = QDateTime());
    EventTransactionExecutor* executor() const { return m_executor; }
    /// The journal rows and the events of the account's commands under way (a user's change, or
    /// an earlier replay), taken in one walk over them: the replay leaves such a row alone, so
    /// that a change is not sent a second time while its first request is running, and lets an
    /// event's next row wait for its command.
    struct RunningChanges
    {
        QSet<int> changeIds;
        QSet<qint64> eventIids;
    };
    RunningChanges runningChanges() const;

    /// The account's calendar preferences, subscribed to its preference store once the module
    /// is initialised; shared with the views.
    QSharedPointer<Kestrune::Calendars::CalendarSettings> calendarSettings() const { return m_settings; }
    /// The client's own event reminders; null while "CalendarAlarmMaerlune" is off.
    EventAlarmController* alarmController() const { return m_alarms; }

    /// The display colour of a calendar colour index ("#RRGGBB"); index 0 for one out of range.
    static QString GetCalendarStrColor(int index);
    static QColor getCalendarColor(int index);
    /// The colour the server preference keeps for a colour index (six hex digits, no "#").
    static QString GetCalendarStrColorForServer(int index);

Q_SIGNALS:
    void calendarEventAdded(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void calendarEventUpdated(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void calendarEventUidUpdated(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void calendarEventRemoved(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void calendarEventStateUpdated(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void calendarCounterUpdated();
    void folderOpened(const QString& calendar);
    void folderStateChanged(const QString& calendar);
    void updatedAllToLoadingServer(const QString& calendar);
    void calendarSettingsUpdated(const QString& calendar);
    void showNotificationTurnOnCalendar(const QString& calendar);
    /// Events whose reminder is due, in the order they are to be announced.
    void showNotificationUpcommingEvents(const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events);

protected:
    FolderReaderInterface* createReader(QSharedPointer<Kestrune::Mail::Mailbox> folder) override;

private Q_SLOTS:
    void createDefaultFolders();
    void onSettingsUpdated(const QString& key);
    void removeLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> calendar);
    void renameLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> calendar, const QString& oldName);

private:
    Kestrune::Calendars::CalendarReader* readerOf(const QString& calendar) const;
    /// The local side of cancelling an event the server never had.
    void removeNeverSent(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    void wireCommand(
        Kestrune::Calendars::EventCommand* command, const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event);
    void onCreateTransactionFinished(Transaction* transaction);
    void emitDbError(const QSqlError& error);
    /// Drops the reminder controller and, while the preference is on, makes a new one.
    void rebuildAlarmController();

    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    bool m_tablesReady = false;
    EventTransactionExecutor* m_executor = nullptr;
    Kestrune::Calendars::CalendarCommandSynchronizer* m_synchronizer = nullptr;
    QSharedPointer<Kestrune::Calendars::CalendarSettings> m_settings;
    EventAlarmController* m_alarms = nullptr;
    /// The commands made by createEventCommand() that have not finished.
    QSet<Kestrune::Calendars::EventCommand*> m_commands;
};

template <typename TCommand>
TCommand* CalendarsManager::createEventCommand(QSharedPointer<Kestrune::Calendars::CalendarEvent> event,
    bool sendRequest, const QString& comment, const QDateTime& oldStart, const QDateTime& oldEnd)
{
    using namespace Kestrune::Calendars;
    if (!event || !m_executor) {
        return nullptr;
    }
    if constexpr (std::is_same_v<TCommand, CalendarEventCancelCommand>) {
        if (event->getObjectState() == Kestrune::Environment::osNew) {
            removeNeverSent(event);
            return nullptr;
        }
    }
    auto* command = new TCommand(m_executor, m_agent, m_database);
    command->setObject(event);
    command->setOldDate(oldStart, oldEnd);
    if constexpr (std::is_same_v<TCommand, CalendarEventPublishCommand>) {
        command->setIsSendRequest(sendRequest);
    }
    if constexpr (std::is_same_v<TCommand,
                      CalendarEventCancelCommand> || std::is_base_of_v<BaseCalendarEventAcceptCommand, TCommand>) {
        command->setComment(comment);
        command->setIsSendRequest(sendRequest);
    }
    Q_UNUSED(sendRequest)
    Q_UNUSED(comment)
    wireCommand(command, event);
    return command;
}
