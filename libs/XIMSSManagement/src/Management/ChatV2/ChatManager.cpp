/*
 * Drives the chat session's life cycle as a small state machine fed by connection callbacks,
 * request completions and two single-shot timers. startMessengerAuth() is the way into the chain
 * createMeeting(), activateMeeting(), createSession(), where each step is started by the
 * successful completion of the one before. Success ends in onSessionEstablished(); failures of a
 * step end in failAttempt(), which schedules the next chain. The steps share the meeting names,
 * the step counter and m_attempt, the number by which answers to abandoned requests are recognised
 * and ignored.
 */
#include "ChatV2/ChatManager.h"

#include "Agent/Connection/TransactionLauncher.h"
#include "Agent/ModulesHandler.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/Manager/SessionRequests.h"
#include "ChatV2/MetaTypes.h"
#include "Logging/LoggerRegistry.h"

#include <LibAssertion/Assert.h>

#include <QMutexLocker>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace ChatV2 {

namespace {

const QString MeetingSet = QStringLiteral("MaerluneDesktop");
/// The transaction engine's code of a request whose reply was cancelled (the launcher's time-out).
constexpr int CanceledCode = 10005;

// Tolerates a null agent and missing connection info: the user name is then empty and the logger's
// name is just "network-". The name is worked out once, at construction, so a later change of the
// connection's user does not move the log output.
Kestrune::Logger networkLoggerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    const auto info = agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    const QString user = info ? info->getUserName() : QString();
    return Kestrune::LoggerRegistry::instance()->namedOrDefault(QStringLiteral("network-%1").arg(user));
}

} // namespace

QString ChatManager::PluginStatusToString(PluginStatus status)
{
    switch (status) {
    case PluginStatus::Offline:
        return QStringLiteral("Offline");
    case PluginStatus::Online:
        return QStringLiteral("Online");
    }
    // Both enumerators return above, so this point is reached only with a value cast from outside
    // the enum; the caller then gets an empty string if the assertion lets execution go on.
    LIB_ASSERT(false, "Verify not reached!");
    return {};
}

QString ChatManager::MessengerSessionStatusToString(MessengerSessionStatus status)
{
    switch (status) {
    case MessengerSessionStatus::Offline:
        return QStringLiteral("Offline");
    case MessengerSessionStatus::Connecting:
        return QStringLiteral("Connecting");
    case MessengerSessionStatus::Online:
        return QStringLiteral("Online");
    }
    LIB_ASSERT(false, "Verify not reached!");
    return {};
}

ChatManager::ChatManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_logger(networkLoggerOf(agent))
    , m_prefManager(new PrefManager(this))
{
    registerMetaTypes();
    m_retryTimer.setSingleShot(true);
    // The status is still Connecting while the retry pause runs, and startMessengerAuth() refuses
    // anything but Offline, so it has to be reset first or the retry would end there.
    connect(&m_retryTimer, &QTimer::timeout, this, [this]() {
        setSessionStatusValue(MessengerSessionStatus::Offline);
        startMessengerAuth();
    });
    m_sessionDataTimer.setSingleShot(true);
    connect(&m_sessionDataTimer, &QTimer::timeout, this,
        [this]() { failAttempt(QStringLiteral("no session data from the service")); });
    KLOG_INFO(m_logger, "Created! {:<25}", static_cast<const void*>(this));
}

ChatManager::~ChatManager()
{
    // The commands go with the manager (its children); their futures are cancelled with the table.
    m_queue.clear();
}

void ChatManager::registerPlugin()
{
    // A function-local static is initialised once, even with concurrent callers, so calling this
    // again does not register a second factory and give an account two chat managers.
    static const bool registered = [] {
        Kestrune::Environment::XIMSSAgent::registerPluginFactory(
            [](Kestrune::Environment::XIMSSAgent* agent) -> IBasePlugin* { return new ChatManager(agent); });
        return true;
    }();
    Q_UNUSED(registered)
}

AgentModules::Module ChatManager::module() const
{
    return AgentModules::Module::ChatsV2;
}

// The connection and the task name may come in either order. If the name is not there yet,
// startMessengerAuth() returns without changing anything, and the later setTaskName() starts the
// chain; if it came first, the chain starts here.
void ChatManager::processConnected()
{
    KLOG_INFO(m_logger, "Connected!");
    m_pluginStatus = PluginStatus::Online;
    startMessengerAuth();
    Q_EMIT pluginConnected();
}

void ChatManager::processRestored()
{
    KLOG_INFO(m_logger, "Reconnected!");
    m_pluginStatus = PluginStatus::Online;
    startMessengerAuth();
    Q_EMIT pluginConnected();
}

void ChatManager::processDisconnected()
{
    KLOG_INFO(m_logger, "Disconnected!");
    // The commands the service took but had not answered: their answers went with the
    // session, and their futures would wait for ever. They go again, in their place among the
    // queued ones, once the next session is up (the service applies a repeated command once):
    // commands made later must not overtake them, as the user's sends would if these were left
    // to their callers to ask again.
    for (NetworkCommandBase* command : std::exchange(m_awaitingAnswer, {})) {
        if (m_pending.contains(command->id())) {
            enqueue(command);
        } else {
            // The table no longer holds a future under this id, so nobody waits for the answer and
            // sending the command again would serve no one.
            command->deleteLater();
        }
    }
    // Completions built before this point captured the old number and will skip their handlers, so
    // a late reply cannot push the chain on after the connection has gone.
    ++m_attempt;
    // Both timers must stop with the connection. A retry left running could fire during the next
    // connection, set a chain under way back to Offline and start a second one beside it.
    m_retryTimer.stop();
    m_sessionDataTimer.stop();
    // Without a name no chain can start, so after a reconnection the session waits until
    // modulesRead() or setTaskName() supplies one again.
    m_taskName.clear();
    m_taskRef.clear();
    setListenedTaskRef(QString(), false);
    m_pluginStatus = PluginStatus::Offline;
    // The states are Offline before the signal goes out, so a slot that queries the manager sees
    // the disconnection already in effect.
    setSessionStatusValue(MessengerSessionStatus::Offline);
    Q_EMIT pluginDisconnected();
}

void ChatManager::modulesRead(const ModulesHandler& handler)
{
    setTaskName(handler.chatsTaskName());
}

void ChatManager::setTaskName(const QString& name)
{
    KLOG_INFO(m_logger, "Task name received {}!", name);
    m_taskName = name;
    startMessengerAuth();
}

QStringList ChatManager::queuedCommands() const
{
    QStringList names;
    for (const NetworkCommandBase* command : m_queue) {
        names << command->eventName();
    }
    return names;
}

void ChatManager::setSessionStatusValue(MessengerSessionStatus status)
{
    m_sessionStatus = status;
}

void ChatManager::setListenedTaskRef(const QString& taskRef, bool acceptNewSession)
{
    QMutexLocker locker(&m_routeMutex);
    // The old reference is remembered only when it is really replaced. Going from "A" to empty
    // stores "A" as ended; going on from empty to "B" leaves "A" in place, and it is overwritten
    // only when "B" is given up in its turn.
    if (!m_routeTaskRef.isEmpty() && m_routeTaskRef != taskRef) {
        m_routeEndedTaskRef = m_routeTaskRef;
    }
    m_routeTaskRef = taskRef;
    m_routeAcceptsNewSession = acceptNewSession;
}

// --- Session --------------------------------------------------------------------------------

void ChatManager::startMessengerAuth()
{
    // The three checks run before any state changes, so a refused call has no effect and callers
    // may call this whenever one of the conditions might have become true. The status check also
    // keeps two chains from running at once.
    if (m_pluginStatus == PluginStatus::Offline) {
        KLOG_INFO(m_logger, "Not connected!");
        return;
    }
    if (m_sessionStatus != MessengerSessionStatus::Offline) {
        KLOG_WARNING(m_logger, "Messenger session will not be created! Current session status is {}",
            MessengerSessionStatusToString(m_sessionStatus));
        return;
    }
    if (m_taskName.isEmpty()) {
        KLOG_WARNING(m_logger, "Task name is empty! Will not attempt to create session!");
        return;
    }
    // The number must rise before createMeeting() builds its completion, because completion()
    // captures the current value.
    ++m_attempt;
    setSessionStatusValue(MessengerSessionStatus::Connecting);
    // A "sessionData" may come from now on, under a task reference not yet known.
    setListenedTaskRef(QString(), true);
    KLOG_INFO(m_logger, "Starting auth!");
    m_stepAttempts = 0;
    createMeeting();
}

// Gives each request its own launcher, parented to the manager. The shared state is what lets two
// separate handlers agree on which of them deletes the transaction, so that it is deleted exactly
// once.
void ChatManager::launch(Transaction* transaction, const std::shared_ptr<LaunchState>& state)
{
    auto* launcher = new TransactionLauncher(m_agent->getConnectionInfo(), m_agent->database(), this);
    launcher->setResponseTimeout(m_policy.requestTimeout);
    // The launcher signals every message of the reply, and never owns the transaction: both go
    // once the completion has run (it runs before that message's signal).
    connect(launcher, &TransactionLauncher::finished, this, [launcher, transaction, state]() {
        if (!state->completed || state->deleted) {
            return;
        }
        state->deleted = true;
        launcher->deleteLater();
        delete transaction;
    });
    // Covers a launcher destroyed before its request completed, for instance as a child of the
    // manager. The connection has no context object on purpose: connections bound to the manager
    // are already cut when QObject's destructor deletes its children, and the transaction would
    // leak.
    connect(launcher, &QObject::destroyed, [transaction, state]() {
        if (!state->deleted) {
            state->deleted = true;
            delete transaction;
        }
    });
    launcher->start(transaction);
}

Transaction::FinishCallback ChatManager::completion(
    const std::shared_ptr<LaunchState>& state, std::function<void(Transaction*)> handler)
{
    const int attempt = m_attempt;
    return [this, state, attempt, handler = std::move(handler)](Transaction* transaction) {
        // Marked even for an outdated attempt, because launch() releases the launcher and the
        // transaction only after seeing this flag; only the handler is skipped.
        state->completed = true;
        // A request of an earlier attempt (or of the connection before) changes nothing.
        if (attempt == m_attempt) {
            handler(transaction);
        }
    };
}

void ChatManager::createMeeting()
{
    if (m_pluginStatus == PluginStatus::Offline) {
        KLOG_INFO(m_logger, "Not connected!");
        return;
    }
    KLOG_INFO(m_logger, "Creating meeting...");
    m_meetingSet = MeetingSet;
    // Every call draws a new UUID, so a creation repeated after a time-out asks for a different
    // meeting than the one whose answer never came. The activation, session and removal steps read
    // the name from here.
    m_meetingName = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto info = m_agent->getConnectionInfo();
    if (info) {
        m_session = Session::create(info->sessionInfo());
    }
    auto state = std::make_shared<LaunchState>();
    launch(new tran_TaskCreateMeeting(
               m_meetingName, m_meetingSet, this, completion(state, [this](Transaction* t) { onCreateMeeting(t); })),
        state);
}

void ChatManager::activateMeeting()
{
    if (m_pluginStatus == PluginStatus::Offline) {
        KLOG_INFO(m_logger, "Not connected!");
        return;
    }
    KLOG_INFO(m_logger, "Activating meeting...");
    auto state = std::make_shared<LaunchState>();
    launch(new tran_TaskActivateMeeting(
               m_meetingName, m_meetingSet, this, completion(state, [this](Transaction* t) { onActivateMeeting(t); })),
        state);
}

void ChatManager::removeMeeting()
{
    if (m_pluginStatus == PluginStatus::Offline) {
        KLOG_INFO(m_logger, "Not connected!");
        return;
    }
    if (m_meetingName.isEmpty()) {
        // The meeting of this attempt is gone already.
        return;
    }
    removeMeetingOf(m_meetingName, m_meetingSet, 1);
}

void ChatManager::removeMeetingOf(const QString& name, const QString& set, int tries)
{
    KLOG_INFO(m_logger, "Removing meeting...");
    // The removal keeps its own copy of the names and outlives the attempt: a later attempt's
    // meeting is never the one removed.
    auto state = std::make_shared<LaunchState>();
    launch(new tran_TaskRemoveMeeting(name, set, this,
               [this, state, name, set, tries](Transaction* t) {
                   // The callback is written out instead of using completion(), since
                   // failAttempt() raises m_attempt just before it asks for the removal and later
                   // attempts raise it again; the result still has to be handled then.
                   state->completed = true;
                   if (!t) {
                       return;
                   }
                   if (t->isSuccess()) {
                       KLOG_INFO(m_logger, "Meeting {} has been removed!", name);
                       // A newer attempt may have stored its own meeting by the time this answer
                       // arrives; clearing without the comparison would wipe the names that
                       // attempt still needs.
                       if (m_meetingName == name) {
                           m_meetingName.clear();
                           m_meetingSet.clear();
                       }
                       return;
                   }
                   KLOG_INFO(m_logger, "Failed to remove meeting! Reason: {}", t->responseText());
                   // Only a cancelled request is repeated; a refusal by the server is final. With
                   // stepAttempts at 3, tries runs 1, 2, 3 and the third cancellation ends it. The
                   // connection is checked because it may have dropped since the request went out.
                   if (t->responseCode() == CanceledCode && tries < m_policy.stepAttempts
                       && m_pluginStatus == PluginStatus::Online) {
                       removeMeetingOf(name, set, tries + 1);
                   }
               }),
        state);
}

void ChatManager::onCreateMeeting(Transaction* transaction)
{
    if (!dynamic_cast<tran_TaskCreateMeeting*>(transaction)) {
        return;
    }
    if (transaction->isSuccess()) {
        KLOG_INFO(m_logger, "Meeting {} has been created!", m_meetingName);
        // The counter belongs to one step, so it starts from zero again for the activation.
        m_stepAttempts = 0;
        activateMeeting();
        return;
    }
    KLOG_INFO(m_logger, "Failed to create meeting! Reason: {}", transaction->responseText());
    // The increment comes before the comparison, so the limit counts sends: with stepAttempts at
    // 3, the first two cancellations give 1 and 2 and send again, the third gives 3 and fails the
    // chain. Any other response code fails at once, without touching the counter.
    if (transaction->responseCode() == CanceledCode && ++m_stepAttempts < m_policy.stepAttempts) {
        createMeeting();
        return;
    }
    failAttempt(transaction->responseText());
}

void ChatManager::onActivateMeeting(Transaction* transaction)
{
    if (!dynamic_cast<tran_TaskActivateMeeting*>(transaction)) {
        return;
    }
    if (transaction->isSuccess()) {
        KLOG_INFO(m_logger, "Meeting {} has been activated!", m_meetingName);
        m_stepAttempts = 0;
        createSession();
        return;
    }
    // The match is on the exact response text, so any other wording is handled as an ordinary
    // failure.
    if (transaction->responseText() == QLatin1String("meeting is already activated")) {
        // An activation whose answer was lost and that was sent again: the meeting is usable.
        KLOG_INFO(m_logger, "Meeting is already active!");
        m_stepAttempts = 0;
        createSession();
        return;
    }
    KLOG_INFO(m_logger, "Failed to activate meeting! Reason: {}", transaction->responseText());
    if (transaction->responseCode() == CanceledCode && ++m_stepAttempts < m_policy.stepAttempts) {
        activateMeeting();
        return;
    }
    failAttempt(transaction->responseText());
}

void ChatManager::createSession()
{
    if (m_pluginStatus == PluginStatus::Offline) {
        KLOG_INFO(m_logger, "Not connected!");
        return;
    }
    KLOG_INFO(m_logger, "Creating messenger session...");
    auto state = std::make_shared<LaunchState>();
    auto* request = new CreateMessengerSession(m_taskName, m_meetingSet, m_meetingName, m_session.shortId(), this,
        completion(state, [this](Transaction* t) { onCreateSession(t); }));
    // Stored before the launch so that an error message naming this request can be matched however
    // soon it comes. A repeated request overwrites it, and errors for the earlier send are then
    // ignored.
    m_sessionRequestId = request->outMessageId();
    launch(request, state);
}

void ChatManager::onCreateSession(Transaction* transaction)
{
    if (!dynamic_cast<CreateMessengerSession*>(transaction)) {
        return;
    }
    if (transaction->isSuccess()) {
        KLOG_INFO(m_logger, "Awaiting server response...");
        // Acceptance of the request is not yet a session. If the "sessionData" event overtook this
        // reply, the status is already Online, and starting the timer would only leave a pointless
        // time-out running.
        if (m_sessionStatus == MessengerSessionStatus::Connecting) {
            m_sessionDataTimer.start(m_policy.sessionDataTimeout);
        }
        return;
    }
    KLOG_INFO(m_logger, "Failed to create session! Reason: {}", transaction->responseText());
    if (transaction->responseCode() == CanceledCode && ++m_stepAttempts < m_policy.stepAttempts) {
        // The same meeting serves the repeated request: it is removed only after the last one.
        createSession();
        return;
    }
    failAttempt(transaction->responseText());
}

// Handles a refusal that arrives as a separate message instead of as the request's own reply. The
// empty id is rejected explicitly because m_sessionRequestId is empty too when no request is
// outstanding, and the two would compare equal.
void ChatManager::processErrorIm(const QString& sendId, const QString& signalCode, const QString& errorText)
{
    if (sendId.isEmpty() || sendId != m_sessionRequestId || m_sessionStatus != MessengerSessionStatus::Connecting) {
        return;
    }
    KLOG_WARNING(m_logger, "Failed to create messenger session! Error: {} {}", signalCode, errorText);
    failAttempt(errorText);
}

void ChatManager::failAttempt(const QString& reason)
{
    if (m_sessionStatus != MessengerSessionStatus::Connecting) {
        return;
    }
    m_sessionDataTimer.stop();
    // Abandons the completions of this chain before the removal is asked for. The status
    // deliberately stays Connecting through the pause, which makes startMessengerAuth() turn away
    // other callers until the retry timer fires.
    ++m_attempt;
    m_sessionRequestId.clear();
    removeMeeting();
    // With the default policy the pauses are 1000, 2000, 4000, 8000, 16000 and 32000 ms; the
    // seventh would be 64000 and is cut to 60000. Capping the shift at 16 keeps it within an int
    // however long the failures go on. The count returns to zero only when a session is
    // established.
    const auto pause = std::min(m_policy.maxBackoff, m_policy.firstBackoff * (1 << std::min(m_failedChains, 16)));
    ++m_failedChains;
    KLOG_WARNING(m_logger, "Chat session not opened ({}); trying again in {} ms", reason, qint64(pause.count()));
    m_retryTimer.start(pause);
}

void ChatManager::onSessionEstablished(const QString& taskRef, const SessionDataEvent& event)
{
    if (m_pluginStatus == PluginStatus::Offline) {
        return;
    }
    // An error in the event is logged at most: the session is taken as open either way, and an
    // already existing session is not even worth a warning.
    if (event.error() && *event.error() != QLatin1String("session already exists")) {
        KLOG_WARNING(m_logger, "SessionData event has following warning: {}", *event.error());
    }
    m_sessionDataTimer.stop();
    // The event may arrive during the pause after a failed chain; the pending retry would
    // otherwise set this session back to Offline and open another.
    m_retryTimer.stop();
    m_failedChains = 0;
    m_stepAttempts = 0;
    m_taskRef = taskRef;
    setListenedTaskRef(taskRef, false);
    setSessionStatusValue(MessengerSessionStatus::Online);
    m_session.setVesion(event.version());
    if (event.settings()) {
        m_session.setSettings(*event.settings());
    }
    m_session.setConferenceAvailable(event.hasConfereces());
    // The task reference and the Online status are in place by now, which the queued commands need
    // in order to go out. They are sent before the signals below, so commands made by the
    // connected slots come after those that were already waiting.
    execScheduledCommands();
    removeMeeting();
    Q_EMIT messengerConnected();
    Q_EMIT sessionData(event);
    (void)setSessionStatus(SessionStatus::On);
}

void ChatManager::restartSession()
{
    // Only an open session has something to forget. While one is being opened this block is
    // skipped and startMessengerAuth() refuses the call, so several commands reporting the same
    // dead session lead to one new chain.
    if (m_sessionStatus == MessengerSessionStatus::Online) {
        KLOG_WARNING(m_logger, "Messenger session is dead. Trying to create new one...");
        m_taskRef.clear();
        setListenedTaskRef(QString(), false);
        setSessionStatusValue(MessengerSessionStatus::Offline);
    }
    startMessengerAuth();
}

} // namespace ChatV2
