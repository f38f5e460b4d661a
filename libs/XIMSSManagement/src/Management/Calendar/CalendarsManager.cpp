/*
 * Runs the account's calendar module: it opens the local database, creates a reader for a calendar
 * folder and carries user changes to the server through journalled commands. initialize() must get
 * through the database set-up before the connection handlers do anything, which m_tablesReady
 * records. Readers report events through signals that are passed on from here, and the end of a
 * reading starts the replay of changes that are still queued. New events and answers to
 * invitations are stored together with their journal row first, then announced, then sent.
 * Calendar preferences live in m_settings, which also decides whether an alarm controller exists.
 */
#include "Calendar/CalendarsManager.h"

#include "Agent/ModuleDatabase.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/AppliedReplies.h"
#include "Calendar/CalendarReader.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/Commands/CalendarCommandSynchronizer.h"
#include "Calendar/Commands/EventTransactionExecutor.h"
#include "Calendar/Database/CalendarDatabaseUpdate.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventAlarmController.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/MailboxMessages.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"

#include <LibAssertion/Assert.h>
#include <QMetaType>
#include <QPointer>
#include <QSqlError>

#include <algorithm>

using Kestrune::Calendars::CalendarEvent;
using Kestrune::Calendars::CalendarReader;
using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

// The same preference key that CalendarSettings follows as its main calendar, so a change written
// here comes back to m_settings through its update().
const QString MainCalendarKey = QStringLiteral("CalendarBox");

} // namespace

CalendarsManager::CalendarsManager(XIMSSAgent* agent, QObject* parent)
    : FolderManager(agent, parent)
    , m_agent(agent)
    , m_settings(QSharedPointer<Kestrune::Calendars::CalendarSettings>::create(agent))
{
    connect(m_settings.data(), &Kestrune::Calendars::CalendarSettings::calendarSettingsUpdated, this,
        &CalendarsManager::calendarSettingsUpdated);
    connect(m_settings.data(), &Kestrune::Calendars::CalendarSettings::settingsUpdated, this,
        &CalendarsManager::onSettingsUpdated);
    // Queued connections copy their arguments by registered type name, so the event types are
    // registered under their full names before events start to flow.
    qRegisterMetaType<QSharedPointer<CalendarEvent>>("QSharedPointer<Kestrune::Calendars::CalendarEvent>");
    qRegisterMetaType<QVector<QSharedPointer<CalendarEvent>>>(
        "QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>");
    connect(this, qOverload<QSharedPointer<Mailbox>>(&FolderManager::mailboxRemoved), this,
        &CalendarsManager::removeLocalMailbox);
    connect(this, &FolderManager::mailboxRenamed, this, &CalendarsManager::renameLocalMailbox);
    connect(this, &FolderManager::finishedReadingMailboxes, this, &CalendarsManager::createDefaultFolders);
}

CalendarsManager::~CalendarsManager() = default;

void CalendarsManager::registerPlugin()
{
    // The static local runs the lambda once, however often registerPlugin() is called, so the
    // factory is not registered twice.
    static const bool registered = [] {
        XIMSSAgent::registerPluginFactory(
            [](XIMSSAgent* agent) -> IBasePlugin* { return new CalendarsManager(agent); });
        return true;
    }();
    Q_UNUSED(registered)
}

Kestrune::Environment::DomainType CalendarsManager::domainType() const
{
    return Kestrune::Environment::DomainType::Calendar;
}

// Builds the module in steps that depend on each other: preferences, database, tables, command
// handling, alarms, and the base class last. A return on the way leaves m_tablesReady false, and
// then processConnected() and processDisconnected() do nothing. The preferences come first so that
// they are followed even when there is no local database.
void CalendarsManager::initialize()
{
    if (auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        // Replays every calendar preference the store already knows.
        prefs->subscribe(m_settings);
    }
    m_database = OpenModuleDatabase(m_agent, dbName());
    if (!m_database.isValid()) {
        // No database folder or user name yet: the module works without a local cache.
        return;
    }
    if (!m_database.isOpen()) {
        emitDbError(m_database.lastError());
        return;
    }
    AppUtils::Database::executeQueriesFromFile(QStringLiteral(":/Resources/Database/settings.sql"), m_database);
    QSqlError updateError;
    if (!Kestrune::Calendars::UpdateDatabase(m_database, &updateError)) {
        // The file stays at the version before the failed update and is tried again at the
        // next start; the tables below still open what it holds.
        emitDbError(updateError);
    }
    CalendarEventDbProvider events(m_database);
    CalendarEventOffilneDbProvider journal(m_database);
    // The events table and the journal are both required: if either cannot be prepared, the error
    // is told and the module stays without its tables.
    if (!events.prepare()) {
        emitDbError(events.lastError());
        return;
    }
    if (!journal.prepare()) {
        emitDbError(journal.lastError());
        return;
    }
    // The organiser's record of applied answers; without it replies are applied unchecked.
    Kestrune::Calendars::AppliedReplies applied(m_database);
    if (!applied.prepare()) {
        emitDbError(applied.lastError());
    }
    setDbEngine(m_database);
    createDb();
    m_executor = new EventTransactionExecutor(m_agent, this);
    m_synchronizer = new Kestrune::Calendars::CalendarCommandSynchronizer(m_database, this, this);
    // Set before rebuildAlarmController(), which would otherwise return without creating anything.
    m_tablesReady = true;
    rebuildAlarmController();
    // Comes last because the readers made in createReader() use m_database, and their
    // end-of-reading handler needs m_synchronizer.
    FolderManager::initialize();
}

// CalendarSettings signals a key each time it is read, even with the same value, so the alarm
// controller may be rebuilt without a real change. A preference that arrives before the tables are
// ready has no effect here; initialize() does the rebuild itself later.
void CalendarsManager::onSettingsUpdated(const QString& key)
{
    if (key == QLatin1String("CalendarAlarmMaerlune")) {
        rebuildAlarmController();
    }
}

// Brings m_alarms in line with the present state: the old controller goes in any case, and a new
// one is made when the tables are ready and the preference is on. Deleting the old object also
// drops its connections, so events are not delivered twice after a rebuild.
void CalendarsManager::rebuildAlarmController()
{
    delete m_alarms;
    // Cleared at once because the return below may leave the manager without a controller, and the
    // next call deletes this pointer again.
    m_alarms = nullptr;
    if (!m_tablesReady || !m_settings->alarmMaerlune()) {
        return;
    }
    m_alarms = new EventAlarmController(m_agent, m_database, this);
    connect(this, &CalendarsManager::calendarEventAdded, m_alarms, &EventAlarmController::onCalendarEventAdded);
    connect(this, &CalendarsManager::calendarEventUpdated, m_alarms, &EventAlarmController::onCalendarEventUpdated);
    connect(this, &CalendarsManager::calendarEventRemoved, m_alarms, &EventAlarmController::onCalendarEventRemoved);
    connect(m_alarms, &EventAlarmController::notifyUpcommingEvent, this,
        &CalendarsManager::showNotificationUpcommingEvents);
    // Started after all connections are in place, so a reminder raised right away already reaches
    // showNotificationUpcommingEvents().
    m_alarms->start();
    m_alarms->notifyAboutCurrentEvents();
}

bool CalendarsManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    return FolderManager::processInMessage(message);
}

void CalendarsManager::processConnected()
{
    // m_executor is created just before m_tablesReady is set, so this check also protects the
    // pointer. The base class handles the connection before the executor does.
    if (m_tablesReady) {
        FolderManager::processConnected();
        m_executor->onConnect();
    }
}

void CalendarsManager::processRestored()
{
    // A restored session takes the same path as a new connection, including the executor's
    // onConnect().
    processConnected();
}

void CalendarsManager::processDisconnected()
{
    if (m_tablesReady) {
        FolderManager::processDisconnected();
    }
}

// Asks the preference store itself rather than the copy in m_settings, which may still wait for
// its queued update(). A missing plugin and an empty value both give "Calendar", so the result is
// not empty.
QString CalendarsManager::mainCalendarName() const
{
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    const QString name = prefs ? prefs->value(MainCalendarKey) : QString();
    return name.isEmpty() ? QStringLiteral("Calendar") : name;
}

CalendarReader* CalendarsManager::readerOf(const QString& calendar) const
{
    for (FolderReaderInterface* reader : thisAndNestedMailboxReaders(calendar)) {
        // The list also holds the readers of nested folders, so the full name must match exactly:
        // a search for "Work" must not end at a calendar below it.
        if (reader && reader->folder() && reader->folder()->fullName() == calendar) {
            return qobject_cast<CalendarReader*>(reader);
        }
    }
    return nullptr;
}

// Creates the reader of one calendar and wires it to the manager. Event signals are passed
// straight on, opening the folder starts its command synchronization, and the end of a reading
// goes through two queued handlers.
FolderReaderInterface* CalendarsManager::createReader(QSharedPointer<Mailbox> folder)
{
    auto* reader = new CalendarReader(m_agent, m_database, folder, this);
    connect(reader, &FolderReader::error, this, &FolderManager::error);
    connect(reader, &CalendarReader::fileAdded, this, &CalendarsManager::calendarEventAdded);
    connect(reader, &CalendarReader::fileUpdated, this, &CalendarsManager::calendarEventUpdated);
    connect(reader, &CalendarReader::fileUpdatedUid, this, &CalendarsManager::calendarEventUidUpdated);
    connect(reader, &CalendarReader::fileRemoved, this, &CalendarsManager::calendarEventRemoved);
    // The reader is the context object, so the connection ends with it and the captured pointer
    // cannot outlive it.
    connect(reader, &FolderReader::folderOpened, reader, [this, reader]() {
        const auto opened = reader->folder();
        if (!opened) {
            LIB_ASSERT(false, "reader->folder()");
            return;
        }
        syncMailboxCommands(opened);
        Q_EMIT folderOpened(opened->fullName());
    });
    connect(reader, &FolderReaderInterface::folderStateChanged, this, &CalendarsManager::folderStateChanged);
    // Connected after the event signals above. Qt calls slots in the order of connection, so with
    // direct connections the event itself is announced before its counter change.
    connect(reader, &CalendarReader::fileAdded, this, &CalendarsManager::calendarCounterUpdated);
    connect(reader, &CalendarReader::fileUpdated, this, &CalendarsManager::calendarCounterUpdated);
    connect(reader, &CalendarReader::fileRemoved, this, &CalendarsManager::calendarCounterUpdated);
    connect(reader, &FolderReader::updatedAllToLoadingServer, this, &CalendarsManager::updatedAllToLoadingServer);
    // The calendar's queued event commands are replayed once it has been read and its stored
    // events confirmed by a listing (before it is announced as read when none waits). Both
    // run queued: the reader signals the end while it holds its own lock, and the replay takes
    // this manager's lock, which a worker delivering a folder report holds while it waits for
    // the reader's (the two threads would wait for each other).
    const QPointer<CalendarReader> guarded = reader;
    connect(
        reader, &FolderReader::readFinished, this,
        [this, guarded]() {
            // The replay follows the listing that confirms the stored events (see
            // CalendarReader::confirmWaiting()).
            if (guarded) {
                // The callback may run later, when the reader is already gone, so the pointer, the
                // folder and the synchronizer are checked again inside it.
                guarded->confirmWaiting([this, guarded]() {
                    if (guarded && guarded->folder() && m_synchronizer) {
                        m_synchronizer->syncEventCommands(guarded->folder());
                    }
                });
            }
        },
        Qt::QueuedConnection);
    // Connected second, and queued calls to the same receiver keep their order, so the handler
    // that asks for the replay runs before the calendar is announced as read.
    connect(
        reader, &FolderReader::readFinished, this,
        [this, guarded]() {
            if (guarded && guarded->folder()) {
                Q_EMIT finishedReadingMailbox(guarded->folder()->fullName());
            }
        },
        Qt::QueuedConnection);
    return reader;
}

// Runs after each reading of the mailbox list and creates the main calendar when the account has
// none of that name. When it exists nothing is sent, so repeated readings do no harm.
void CalendarsManager::createDefaultFolders()
{
    const QString name = mainCalendarName();
    if (hasMailbox(name) || !m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_MailboxCreate(
        folderClass(), name, this, [this](Transaction* transaction) { onCreateTransactionFinished(transaction); }));
}

void CalendarsManager::onCreateTransactionFinished(Transaction* transaction)
{
    auto* create = dynamic_cast<tran_MailboxCreate*>(transaction);
    if (!create) {
        LIB_ASSERT(false, "mailboxCreate");
        return;
    }
    // Answered on the agent's worker; the failure is told, and the new calendar read, on the
    // manager's thread (always queued, as before).
    const QString name = mainCalendarName();
    // The result is copied into plain values here because the lambda below runs later, on another
    // thread's turn, and must not depend on the transaction object still existing.
    const bool success = transaction->isSuccess();
    const TransactionErrorInfo info(transaction);
    if (!success) {
        qCritical("%s", qPrintable(info.toQString()));
    }
    laterOnOwnThread(this, [this, name, success, info]() {
        if (!success) {
            Q_EMIT error(NotificationError(tr("Failed to create default calendar"), name, info));
            return;
        }
        // The new folder is read from the server by name, which brings it into the normal mailbox
        // list handling.
        readMailboxList(name);
    });
}

// Moves the stored events to the calendar's new name and then lets the main calendar preference
// follow. If "Work" is the main calendar and becomes "Team", the preference changes to "Team" too.
// When the database update fails, the preference is left alone.
void CalendarsManager::renameLocalMailbox(QSharedPointer<Mailbox> calendar, const QString& oldName)
{
    if (!calendar || !m_database.isOpen()) {
        return;
    }
    CalendarEventDbProvider events(m_database);
    if (!events.updateMailbox(oldName, calendar->fullName())) {
        emitDbError(events.lastError());
        return;
    }
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (prefs && mainCalendarName() == oldName) {
        prefs->setValue(MainCalendarKey, calendar->fullName(), true);
    }
}

// Drops a removed calendar's journal rows and events in one database transaction, so a failure
// cannot leave changes queued for events that are gone, or the reverse. The preference is touched
// after the commit alone.
void CalendarsManager::removeLocalMailbox(QSharedPointer<Mailbox> calendar)
{
    if (!calendar || !m_database.isOpen()) {
        return;
    }
    const QString name = calendar->fullName();
    CalendarEventDbProvider events(m_database);
    CalendarEventOffilneDbProvider journal(m_database);
    if (!m_database.transaction()) {
        emitDbError(m_database.lastError());
        return;
    }
    // The second deletion is not tried when the first fails, so isError() on the journal tells
    // which provider holds the error.
    if (!journal.deleteByCalendar(name) || !events.removeByCalendar(name)) {
        const QSqlError failure = journal.isError() ? journal.lastError() : events.lastError();
        m_database.rollback();
        emitDbError(failure);
        return;
    }
    if (!m_database.commit()) {
        // Copied before rollback(), which may replace the connection's last error.
        const QSqlError failure = m_database.lastError();
        m_database.rollback();
        emitDbError(failure);
        return;
    }
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (prefs && mainCalendarName() == name) {
        // The main calendar has just been removed, so the preference must stop naming it and
        // returns to its default.
        prefs->setValueToDefault(MainCalendarKey, true);
    }
}

// Stores the event through the calendar's reader without creating a command, so nothing is
// journalled or sent from here. The event object itself is changed: its calendar name, uid and
// state are overwritten. False means that an argument was null or the calendar has no reader.
bool CalendarsManager::tryStoreCalendarLocal(QSharedPointer<CalendarEvent> event, QSharedPointer<Mailbox> calendar)
{
    if (!event || !calendar) {
        return false;
    }
    CalendarReader* reader = readerOf(calendar->fullName());
    if (!reader) {
        return false;
    }
    event->setUid(-1);
    event->setCalendarName(calendar->fullName());
    event->setObjectState(ObjectState::osNew);
    reader->localStore(event);
    return true;
}

// Stores a new event, queues its publishing and starts the command. True means that the event is
// kept locally and the command was started, not that the server has accepted it.
bool CalendarsManager::publishNewEvent(QSharedPointer<CalendarEvent> event, QSharedPointer<Mailbox> calendar,
    bool sendRequest, const QDateTime& oldStart, const QDateTime& oldEnd)
{
    CalendarReader* reader = event && calendar ? readerOf(calendar->fullName()) : nullptr;
    if (!reader) {
        return false;
    }
    event->setUid(-1);
    event->setCalendarName(calendar->fullName());
    // Set before the command is created, because wireCommand() looks at this state to decide
    // whether to offer showing a hidden calendar.
    event->setObjectState(ObjectState::osNew);
    auto* command = createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(
        event, sendRequest, QString(), oldStart, oldEnd);
    // The event's row is inserted by the function handed to journalWith(), which ties it to the
    // journal entry. On failure the event is neither announced nor sent.
    if (!command || !command->journalWith([reader, event]() { return reader->insertLocal(event); })) {
        return false;
    }
    // Announced after it has been stored and before the command runs, so listeners know the event
    // when the command's own updates arrive.
    reader->announceLocal(event);
    command->exec();
    return true;
}

// Sends an answer to an invitation, with three cases: the event already has a local row, the
// calendar database holds another copy with the same event UID, or the event is new here. The
// first two run the command on an existing row; the last one inserts the row together with the
// journal entry.
bool CalendarsManager::answerInvitation(Kestrune::Calendars::BaseCalendarEventAcceptCommand* command)
{
    const QSharedPointer<CalendarEvent> answered = command ? command->event() : nullptr;
    CalendarReader* reader = answered ? readerOf(answered->calendarName()) : nullptr;
    if (!reader) {
        if (command) {
            // The failure is signalled as well as returned, so whoever listens to the command
            // alone does not wait for an answer.
            command->emitFailed();
        }
        return false;
    }
    if (answered->iid() > 0) {
        // Kept already (an earlier answer from the same mail): the journal row is replaced.
        command->exec();
        return true;
    }
    CalendarEventDbProvider events(m_database);
    const QSharedPointer<CalendarEvent> stored = events.eventBy(answered->eventUid());
    // A failed query must not pass for "no such event", which would lead to a second copy being
    // inserted below.
    if (events.isError()) {
        emitDbError(events.lastError());
        command->emitFailed();
        return false;
    }
    if (stored) {
        // The copy the calendar holds takes the version answered (a new REQUEST may have moved
        // the meeting) and keeps its own keys. The object of a copy that waits for its server
        // copy is the one that copy is stored into.
        CalendarReader* holder = readerOf(stored->calendarName());
        QSharedPointer<CalendarEvent> target = holder ? holder->waitingCopy(stored->eventUid()) : nullptr;
        if (!target) {
            target = stored;
        }
        // The assignment below overwrites the whole object, so the keys that tie it to its row and
        // its server copy are saved first and put back afterwards. If the stored copy has iid 12,
        // the target ends with the answered content and still with iid 12.
        const qint64 iid = target->iid();
        const int uid = target->uid();
        const int origUid = target->origUid();
        const int size = target->size();
        const QString calendar = target->calendarName();
        const auto state = Kestrune::Environment::ObjectState(target->getObjectState());
        *target = *answered;
        target->setIid(iid);
        target->setUid(uid);
        target->setOrigUid(origUid);
        target->setSize(size);
        target->setCalendarName(calendar);
        target->setObjectState(state);
        // The exceptions were copied from the answered event and still carry its iid. They must
        // point to the row of the stored event they now belong to.
        for (const auto& instance : target->exceptions()) {
            instance->setIid(target->iid());
        }
        // The command was created for the event from the mail; from here on it has to work on the
        // stored object, or its changes would miss the row.
        command->setObject(target);
        command->exec();
        return true;
    }
    // The row's XML form is what a replay reads back: it is made from the fields read from the
    // mail (it was empty, and a replayed answer named no attendee, so the organiser had no reply).
    answered->applyDetails();
    if (!command->journalWith([reader, answered]() { return reader->insertAnswered(answered); })) {
        return false;
    }
    reader->announceLocal(answered);
    command->exec();
    return true;
}

// Passes the request to the reader of the event's calendar. A null event or a calendar without a
// reader is ignored without an error.
void CalendarsManager::fetchHeadersFor(QSharedPointer<CalendarEvent> event)
{
    if (!event) {
        return;
    }
    if (CalendarReader* reader = readerOf(event->calendarName())) {
        reader->fetchHeadersFor(event);
    }
}

// The event must not be null, as its calendar name is read without a check. A missing reader is
// logged here because removeEventLocally() would just return false.
void CalendarsManager::removeNeverSent(const QSharedPointer<CalendarEvent>& event)
{
    if (!readerOf(event->calendarName())) {
        qCritical("Can`t find folder %s", qPrintable(event->calendarName()));
        return;
    }
    removeEventLocally(event);
}

bool CalendarsManager::removeEventLocally(const QSharedPointer<CalendarEvent>& event)
{
    CalendarReader* reader = event ? readerOf(event->calendarName()) : nullptr;
    return reader && reader->localRemove(event);
}

// Connects a command to the manager and records it as running. The event must not be null. Its
// state and calendar name are read now, not when the command succeeds, since the state may have
// changed by then.
void CalendarsManager::wireCommand(
    Kestrune::Calendars::EventCommand* command, const QSharedPointer<CalendarEvent>& event)
{
    if (event->getObjectState() == ObjectState::osNew) {
        // A new event's calendar may be hidden: the user is offered to show it. A shown
        // calendar (or one without a settings entry) needs no offer.
        const QString calendar = event->calendarName();
        connect(command, &AbstractCommand::succeeded, this, [this, calendar]() {
            if (m_settings && !m_settings->calendarSelection(calendar)) {
                Q_EMIT showNotificationTurnOnCalendar(calendar);
            }
        });
    }
    connect(command, &Kestrune::Calendars::EventCommand::eventUpdated, this, &CalendarsManager::calendarEventUpdated);
    connect(command, &AbstractCommand::error, this, &FolderManager::error);
    // finished() reaches this thread after the command's journal bookkeeping (a success removes
    // its row first, a failure stores its error first).
    m_commands.insert(command);
    // Both ways out are covered: a command destroyed without finishing would otherwise leave a
    // dangling pointer for runningChanges() to follow. Removing it a second time does nothing, and
    // the destroyed() handler uses the pointer as a key without reading through it.
    connect(command, &AbstractCommand::finished, this, [this, command]() { m_commands.remove(command); });
    connect(command, &QObject::destroyed, this, [this, command]() { m_commands.remove(command); });
}

// Collects the journal ids and event iids of the commands still at work, so that a caller can tell
// them from changes that merely wait. Commands without an offline change are left out.
CalendarsManager::RunningChanges CalendarsManager::runningChanges() const
{
    RunningChanges running;
    for (Kestrune::Calendars::EventCommand* command : m_commands) {
        if (const QSharedPointer<OfflineChange> own = command->offlineChange()) {
            running.changeIds.insert(own->id());
            running.eventIids.insert(own->iid());
        }
    }
    return running;
}

// Logs a database error and passes it on as a notification through error(). It does not stop the
// caller, which has to return or roll back by itself.
void CalendarsManager::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    qCritical("%s", qPrintable(info.toQString()));
    Q_EMIT error(createDefaultNotifycationDbError(info));
}
