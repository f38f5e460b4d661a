#include "Agent/Modules/Calls/CallManager.h"

#include "Agent/ModuleDatabase.h"
#include "Agent/Modules/Calls/CallHistoryDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Database/UpdateDbProvider.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/CallEventMessages.h"
#include "Transactions/CallRequests.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Calls/CallSessionPorts.h"
#include "Types/Calls/ClientCodecs.h"
#include "Utils/DateUtils.h"

#include <QDebug>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QSqlError>
#include <QTcpSocket>
#include <QTimer>

namespace {

QString codeName(SDP::SIPCode code)
{
    return QString::fromLatin1(QMetaEnum::fromType<SDP::SIPCode>().valueToKey(static_cast<int>(code)));
}

void registerCallTypes()
{
    qRegisterMetaType<SDPObject>("SDPObject");
    qRegisterMetaType<SDP::SIPCode>("SDP::SIPCode");
    qRegisterMetaType<NotificationError>("NotificationError");
    qRegisterMetaType<QSharedPointer<CallHistoryEntry>>("QSharedPointer<CallHistoryEntry>");
    qRegisterMetaType<QList<QSharedPointer<CallHistoryEntry>>>("QList<QSharedPointer<CallHistoryEntry>>");
}

} // namespace

/// What a completion keeps of its transaction for the plug-in's thread (the transaction
/// is gone by then).
struct CallManager::Finished
{
    enum Kind { Other, Start, Accept, Reject, UpdateReject, UpdateAccept, Update, Kill, CallLog, Bind };

    explicit Finished(Transaction* transaction)
        : success(transaction->isSuccess())
        , legUnknown(
              !success && transaction->responseText().contains(QLatin1String("unknown call leg"), Qt::CaseInsensitive))
        , errorInfo(transaction)
        , name(transactionToTrSting(transaction))
    {
        if (auto* start = dynamic_cast<tran_CallStart*>(transaction)) {
            kind = Start;
            callLeg = start->callLeg();
        } else if (auto* accept = dynamic_cast<tran_CallAccept*>(transaction)) {
            kind = Accept;
            callLeg = accept->callLeg();
        } else if (auto* reject = dynamic_cast<tran_CallReject*>(transaction)) {
            kind = Reject;
            callLeg = reject->callLeg();
            code = reject->code();
        } else if (auto* updateReject = dynamic_cast<tran_CallUpdateReject*>(transaction)) {
            kind = UpdateReject;
            callLeg = updateReject->callLeg();
            code = updateReject->code();
        } else if (auto* updateAccept = dynamic_cast<tran_CallUpdateAccept*>(transaction)) {
            kind = UpdateAccept;
            callLeg = updateAccept->callLeg();
        } else if (auto* update = dynamic_cast<tran_CallUpdate*>(transaction)) {
            kind = Update;
            callLeg = update->callLeg();
        } else if (auto* kill = dynamic_cast<tran_CallKill*>(transaction)) {
            kind = Kill;
            callLeg = kill->callLeg();
        } else if (dynamic_cast<tran_BalanceCallLog*>(transaction)) {
            kind = CallLog;
        } else if (dynamic_cast<tran_SignalBind*>(transaction)) {
            kind = Bind;
        }
    }

    /// An update of any kind: the call's description changes.
    bool isUpdate() const { return kind == Update || kind == UpdateAccept || kind == UpdateReject; }

    Kind kind = Other;
    bool success;
    /// The server answered that it does not know the request's call leg (the call ended).
    bool legUnknown;
    TransactionErrorInfo errorInfo;
    QString name;
    QString callLeg;
    SDP::SIPCode code = SDP::SIPCode::None;
};

CallManager::CallManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
    registerCallTypes();
    // The capabilities announced at every connection are built from the codec tables.
    ClientCodecs::registerOnce();
    if (m_agent) {
        connect(this, &CallManager::error, m_agent, &Kestrune::Environment::XIMSSAgent::error);
        connect(m_agent, &Kestrune::Environment::XIMSSAgent::disconnected, this,
            [this]() { Q_EMIT callDisconnected(QString(), QString(), SDP::SIPCode::ServiceUnavailable); });
    }
    openDatabase();
}

CallManager::~CallManager()
{
    m_history.reset();
    if (m_probe) {
        m_probe->abort();
    }
}

void CallManager::openDatabase()
{
    m_database = OpenModuleDatabase(m_agent, QStringLiteral("calls"));
    if (!m_database.isValid()) {
        // No database folder (or no user name yet): calls work without a stored history.
        m_enabled = true;
        return;
    }
    if (!m_database.isOpen()) {
        const DBErrorInfo info(m_database.lastError());
        m_disabledError = createDefaultNotifycationDbError(info);
        qCritical().noquote() << "The calls database does not open; calls are disabled for the account:"
                              << info.toQString();
        Q_EMIT error(m_disabledError);
        return;
    }
    // The connection settings of every module's store: write-ahead log, commits without a
    // flush to disk. The history is written on the GUI thread after every call; with a full
    // flush per commit a busy disk held the next ring or accept for hundreds of milliseconds.
    // The table is a copy of the server's call log, read again from the last stored call.
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), m_database);
    m_history = std::make_unique<CallHistoryDbProvider>(m_database);
    UpdateDbProvider update(m_database);
    if (!update.checkUpdate(QStringLiteral("calls"))) {
        const DBErrorInfo info(update.lastError());
        qWarning().noquote() << "Update failed! " + info.toQString();
        Q_EMIT error(createDefaultNotifycationDbError(info));
    }
    if (!m_history->prepare()) {
        const DBErrorInfo info(m_history->lastError());
        m_disabledError = createDefaultNotifycationDbError(info);
        m_history.reset();
        qCritical().noquote() << "The call history table cannot be made; calls are disabled for the account:"
                              << info.toQString();
        Q_EMIT error(m_disabledError);
        return;
    }
    m_enabled = true;
    noteHistoryNames(storedHistory());
}

void CallManager::noteHistoryNames(const QList<QSharedPointer<CallHistoryEntry>>& entries)
{
    QMutexLocker locker(&m_mutex);
    for (const auto& entry : entries) {
        if (!entry->realName().trimmed().isEmpty() && !entry->to().isEmpty()) {
            m_historyNames.insert(entry->to().toLower(), entry->realName());
        }
    }
}

void CallManager::noteConnectedSpans(const QList<QSharedPointer<CallHistoryEntry>>& entries)
{
    // Asked for only by the call window of a call that just ended: the latest few suffice.
    constexpr int Kept = 256;
    QMutexLocker locker(&m_mutex);
    if (m_connectedSeconds.size() + entries.size() > Kept) {
        m_connectedSeconds.clear();
    }
    for (const auto& entry : entries) {
        if (!entry->callId().isEmpty() && entry->dialogError().isEmpty() && entry->connected().isValid()
            && entry->disconnected().isValid()) {
            m_connectedSeconds.insert(entry->callId(), entry->duration());
        }
    }
}

std::optional<qint64> CallManager::connectedSecondsOf(const QString& callId) const
{
    QMutexLocker locker(&m_mutex);
    const auto found = m_connectedSeconds.constFind(callId);
    if (found == m_connectedSeconds.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

QString CallManager::nameInHistory(const QString& address) const
{
    QMutexLocker locker(&m_mutex);
    return m_historyNames.value(address.toLower());
}

QHostAddress CallManager::address() const
{
    QMutexLocker locker(&m_mutex);
    return m_address;
}

QSqlDatabase CallManager::getDbEngine() const
{
    QMutexLocker locker(&m_mutex);
    return m_database;
}

bool CallManager::isEnabled() const
{
    QMutexLocker locker(&m_mutex);
    return m_enabled;
}

QList<QSharedPointer<CallHistoryEntry>> CallManager::storedHistory() const
{
    QList<QSharedPointer<CallHistoryEntry>> list;
    if (m_history) {
        for (const auto& entry : m_history->selectAll()) {
            list.append(entry);
        }
    }
    return list;
}

void CallManager::processConnected()
{
    if (!isEnabled() || !m_agent || !m_agent->getConnectionInfo()) {
        return;
    }
    if (m_probe) {
        m_probe->abort();
        m_probe->deleteLater();
    }
    // The local address that reaches the server is the one media use. The probe is a
    // connection of its own, made without blocking and without the plug-in's lock.
    const auto info = m_agent->getConnectionInfo();
    auto* probe = new QTcpSocket(this);
    m_probe = probe;
    auto* timeout = new QTimer(probe);
    timeout->setSingleShot(true);
    const auto finish = [this, probe](const QHostAddress& local, bool serverGone) {
        if (m_probe != probe) {
            return;
        }
        m_probe = nullptr;
        probe->abort();
        probe->deleteLater();
        if (local.isNull()
            && (serverGone || !m_agent || m_agent->state() != Kestrune::Environment::XIMSSAgent::Authorized)) {
            // The server went away (refused or closed, or the session is down by now): the
            // next sign-in probes again. Before, a server killed under it told "Failed to load
            // the Calls module".
            qWarning() << "The local address for calls was not found: the server is gone; probed again at "
                          "the next sign-in";
            return;
        }
        if (local.isNull()) {
            const NotificationError failure(
                tr("Failed to load the Calls module"), tr("Failed to get local IP address"));
            qCritical().noquote() << failure.header() << failure.text() << failure.detailsToString();
            Q_EMIT error(failure);
            return;
        }
        bind(local);
    };
    connect(probe, &QTcpSocket::connected, this, [probe, finish]() { finish(probe->localAddress(), false); });
    connect(probe, &QTcpSocket::errorOccurred, this, [finish](QAbstractSocket::SocketError failure) {
        finish(QHostAddress(),
            failure == QAbstractSocket::ConnectionRefusedError || failure == QAbstractSocket::RemoteHostClosedError);
    });
    connect(timeout, &QTimer::timeout, this, [finish]() { finish(QHostAddress(), false); });
    timeout->start(AddressProbeTimeoutMs);
    probe->connectToHost(info->getServer(), static_cast<quint16>(info->getRemotePort()));
}

void CallManager::bind(const QHostAddress& local)
{
    {
        QMutexLocker locker(&m_mutex);
        m_address = local;
    }
    qInfo() << "Call Manager Connected";
    const CallSessionPorts ports = CallSessionPorts::generatePorts();
    const SDPObject sdp = SDPObject::supportedSDP(local, ports.audioPort(), ports.videoPort());
    qDebug().noquote() << "Current SDP:\n" + sdp.toQString();
    startTransaction(new tran_SignalBind(m_agent->getConnectionInfo()->getAgentName(), false, sdp, this, completion()));
    refreshCallHistory();
}

void CallManager::refreshCallHistory()
{
    const QDateTime last = m_history ? m_history->lastCallDate() : QDateTime();
    // A few seconds beyond now for a server whose clock runs ahead.
    fetchCallHistory(last.isNull() ? 0 : 5);
}

void CallManager::processRestored()
{
    qInfo() << "Call Manager restored.";
    processConnected();
}

void CallManager::processDisconnected()
{
    QMutexLocker locker(&m_mutex);
    m_address = QHostAddress();
}

bool CallManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    if (const auto provisioned = message.dynamicCast<InMsg_CallProvisioned>()) {
        Q_EMIT callProvisioned(provisioned->callLeg(), provisioned->sdp());
    } else if (const auto connected = message.dynamicCast<InMsg_CallConnected>()) {
        if (!connected->peerName().isEmpty())
            Q_EMIT callPeerNamed(connected->callLeg(), connected->peerName());
        Q_EMIT callConnected(connected->callLeg(), connected->peer(), connected->sdp());
        if (!connected->callId().isEmpty())
            Q_EMIT callIdentified(connected->callLeg(), connected->callId());
    } else if (const auto disconnected = message.dynamicCast<InMsg_CallDisconnected>()) {
        // The server's reason is passed on: the call window shows why a call did not connect.
        const SDP::SIPCode code
            = disconnected->code() != 0 ? static_cast<SDP::SIPCode>(disconnected->code()) : SDP::SIPCode::OK;
        const QString text
            = disconnected->errorText().isEmpty() ? QStringLiteral("Call killed") : disconnected->errorText();
        noteEnded(disconnected->callLeg());
        Q_EMIT callDisconnected(disconnected->callLeg(), text, code);
        // The call that ended is in the server's call log now (a missed one among them).
        laterOnOwnThread(this, [this]() { refreshCallHistory(); });
    } else if (const auto incoming = message.dynamicCast<InMsg_CallIncoming>()) {
        startTransaction(new tran_CallProvision(incoming->callLeg(), nullptr, nullptr));
        Q_EMIT callIncoming(incoming->callLeg(), incoming->peer(), incoming->peerName(), incoming->sdp());
        if (!incoming->callId().isEmpty())
            Q_EMIT callIdentified(incoming->callLeg(), incoming->callId());
    } else if (const auto updated = message.dynamicCast<InMsg_CallUpdated>()) {
        if (!updated->peerName().isEmpty())
            Q_EMIT callPeerNamed(updated->callLeg(), updated->peerName());
        Q_EMIT callUpdated(updated->callLeg(), updated->sdp());
    } else if (const auto request = message.dynamicCast<InMsg_CallUpdateRequest>()) {
        Q_EMIT callUpdateRequest(request->callLeg(), request->sdp());
    } else {
        return false;
    }
    return true;
}

void CallManager::startTransaction(Transaction* transaction)
{
    if (m_agent) {
        m_agent->startTransaction(transaction);
    } else {
        delete transaction;
    }
}

void CallManager::startCallRequest(Transaction* transaction)
{
    bool enabled = false;
    NotificationError disabled;
    {
        QMutexLocker locker(&m_mutex);
        enabled = m_enabled;
        disabled = m_disabledError;
    }
    if (!enabled) {
        delete transaction;
        Q_EMIT error(disabled);
        return;
    }
    startTransaction(transaction);
}

Transaction::FinishCallback CallManager::completion()
{
    return [this](Transaction* transaction) {
        const Finished finished(transaction);
        onOwnThread(this, [this, finished]() { onOperationFinished(finished); });
    };
}

void CallManager::callStart(const QString& callLeg, const QSharedPointer<Peer>& peer, const SDPObject& sdp)
{
    startCallRequest(new tran_CallStart(callLeg, peer ? peer->getPeer() : QString(), sdp, this, completion()));
}

void CallManager::callKill(const QString& callLeg)
{
    startCallRequest(new tran_CallKill(callLeg, this, completion()));
}

void CallManager::sendDTMF(const QString& callLeg, SDP::DTMFCode code)
{
    startCallRequest(new tran_CallSendDTMF(callLeg, code, nullptr, nullptr));
}

void CallManager::callAccept(const QString& callLeg, const SDPObject& sdp)
{
    startCallRequest(new tran_CallAccept(callLeg, sdp, this, completion()));
}

void CallManager::callReject(const QString& callLeg)
{
    startCallRequest(new tran_CallReject(callLeg, this, completion()));
}

void CallManager::callReject(const QString& callLeg, SDP::SIPCode code)
{
    startCallRequest(new tran_CallReject(callLeg, code, this, completion()));
}

void CallManager::callUpdate(const QString& callLeg, const SDPObject& sdp)
{
    startCallRequest(new tran_CallUpdate(callLeg, sdp, this, completion()));
}

void CallManager::callUpdateAccept(const QString& callLeg, const SDPObject& sdp)
{
    startCallRequest(new tran_CallUpdateAccept(callLeg, sdp, this, completion()));
}

void CallManager::callUpdateReject(const QString& callLeg, SDP::SIPCode code)
{
    startCallRequest(new tran_CallUpdateReject(callLeg, code, this, completion()));
}

void CallManager::onOperationFinished(const Finished& finished)
{
    if (!finished.success && finished.legUnknown && finished.isUpdate()) {
        endGoneLeg(finished.callLeg);
        return;
    }
    if (!finished.success && finished.kind == Finished::Bind && finished.errorInfo.isCutByTheConnection()) {
        // The session went under it (a server gone): the next sign-in binds again. Before, the
        // user was told "Failed to call operation" with no text of a failure of nobody's.
        qWarning().noquote() << "Binding for calls cut by the connection; bound again at the next sign-in:"
                             << finished.errorInfo.toQString();
        return;
    }
    if (!finished.success) {
        qDebug().noquote() << finished.errorInfo.toQString();
        Q_EMIT error(NotificationError(tr("Failed to %1").arg(finished.name), QString(), finished.errorInfo));
        // A kill the server no longer knows the leg of (the reject before it ended the call)
        // still ends a call that is in the log now.
        if (finished.kind == Finished::Kill)
            refreshCallHistory();
        return;
    }
    switch (finished.kind) {
    case Finished::Accept:
        Q_EMIT callAccepted(finished.callLeg);
        break;
    case Finished::Reject:
        // The reject ended the call: it is in the log now.
        refreshCallHistory();
        qInfo().noquote() << QStringLiteral("Reject call with call leg '%1' and sip code '%2' success!")
                                 .arg(finished.callLeg, codeName(finished.code));
        break;
    case Finished::UpdateReject:
        qInfo().noquote() << QStringLiteral("Call update reject success with call leg '%1' and SIP code '%2'!")
                                 .arg(finished.callLeg, codeName(finished.code));
        break;
    case Finished::UpdateAccept:
        qInfo().noquote() << QStringLiteral("Call update accept success with call leg '%1'!").arg(finished.callLeg);
        break;
    case Finished::Update:
        qInfo().noquote() << QStringLiteral("Call update success with call leg '%1'!").arg(finished.callLeg);
        break;
    case Finished::Kill: {
        refreshCallHistory();
        noteEnded(finished.callLeg);
        Q_EMIT callDisconnected(finished.callLeg, QStringLiteral("Call killed"), SDP::SIPCode::OK);
        break;
    }
    default:
        break;
    }
}

void CallManager::endGoneLeg(const QString& callLeg)
{
    // The other side ended the call as this side updated it (a hold, a resume, a change of
    // media crossing its hang-up): nothing failed that the user could mend. The server's end
    // message is on its way, usually ahead of this answer; when it does not come, the call
    // ends here as a hang-up of the other side would.
    qInfo().noquote() << QStringLiteral("The server no longer knows call leg '%1': the call ended").arg(callLeg);
    if (hasEnded(callLeg)) {
        return;
    }
    QTimer::singleShot(GoneLegGraceMs, this, [this, callLeg]() {
        if (!noteEnded(callLeg)) {
            return;
        }
        qInfo().noquote() << QStringLiteral("No end message came for call leg '%1': it ends here").arg(callLeg);
        Q_EMIT callDisconnected(callLeg, QStringLiteral("Call killed"), SDP::SIPCode::OK);
        refreshCallHistory();
    });
}

bool CallManager::noteEnded(const QString& callLeg)
{
    QMutexLocker locker(&m_mutex);
    if (m_endedLegs.contains(callLeg)) {
        return false;
    }
    m_endedLegs.append(callLeg);
    while (m_endedLegs.size() > EndedLegsKept) {
        m_endedLegs.removeFirst();
    }
    return true;
}

bool CallManager::hasEnded(const QString& callLeg) const
{
    QMutexLocker locker(&m_mutex);
    return m_endedLegs.contains(callLeg);
}

QTimeZone CallManager::accountTimeZone() const
{
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    const QString name = prefs ? prefs->value(QStringLiteral("TimeZone")) : QString();
    // Without a zone of its own the account's call log is read in UTC.
    const QTimeZone zone = name.isEmpty() ? QTimeZone() : AppUtils::Date::ConvertFromRuTimeZone(name.toUtf8());
    return zone.isValid() ? zone : QTimeZone::utc();
}

std::function<void(Transaction*)> CallManager::callLogCompletion()
{
    return [this](Transaction* transaction) {
        const Finished finished(transaction);
        auto* log = dynamic_cast<tran_BalanceCallLog*>(transaction);
        const int dataType = log ? log->dataType() : 0;
        const auto calls = log ? log->calls() : QList<QSharedPointer<CallHistoryEntry>>();
        onOwnThread(this, [this, finished, dataType, calls]() { onBalanceLogFinished(finished, dataType, calls); });
    };
}

void CallManager::fetchCallHistory(int slackSecs)
{
    const QDateTime till = QDateTime::currentDateTimeUtc().toTimeZone(accountTimeZone()).addSecs(slackSecs);
    startTransaction(new tran_BalanceCallLog(till, CallHistoryCount, this, callLogCompletion()));
}

void CallManager::onBalanceLogFinished(
    const Finished& finished, int dataType, QList<QSharedPointer<CallHistoryEntry>> calls)
{
    if (!finished.success) {
        // A call log that a reconnection stopped or the network cut (the server gone under it)
        // is read again with the next session: only logged. The server's own refusal is told.
        finished.errorInfo.logThroughQt();
        if (!finished.errorInfo.isCutByTheConnection())
            Q_EMIT error(NotificationError(tr("Failed to read call history"), QString(), finished.errorInfo));
        return;
    }
    if (finished.kind != Finished::CallLog || dataType != 9) {
        return;
    }
    const QDateTime last = m_history ? m_history->lastCallDate() : QDateTime();
    const bool firstLoad = last.isNull();
    const QTimeZone zone = accountTimeZone();
    for (const auto& entry : qAsConst(calls)) {
        entry->setTimeZone(zone);
        if (firstLoad) {
            entry->setUnseen(false);
        }
    }
    if (!firstLoad) {
        // Calls already stored, by their ids; a record without an id by its start, as nothing
        // else tells it apart. Answers that cross (a hang-up's and an end event's) hold the
        // same calls: the later one finds them stored.
        QStringList ids;
        for (const auto& entry : qAsConst(calls)) {
            if (!entry->callId().isEmpty()) {
                ids.append(entry->callId());
            }
        }
        const std::optional<QSet<QString>> stored = m_history->storedCallIds(ids);
        if (!stored) {
            Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(m_history->lastError())));
            return;
        }
        QSet<QString> seen = *stored;
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                        [&last, &seen](const QSharedPointer<CallHistoryEntry>& entry) {
                            if (entry->callId().isEmpty()) {
                                return entry->started() <= last;
                            }
                            if (seen.contains(entry->callId())) {
                                return true;
                            }
                            seen.insert(entry->callId());
                            return false;
                        }),
            calls.end());
    }
    if (calls.isEmpty()) {
        return;
    }
    insertCallEntries(calls);
    noteHistoryNames(calls);
    noteConnectedSpans(calls);
    Q_EMIT callHistoryReceived(calls);
}

void CallManager::insertCallEntries(const QList<QSharedPointer<CallHistoryEntry>>& entries)
{
    // One savepoint for the whole answer: a log of thousands of calls is not thousands of
    // commits.
    if (m_history && !m_history->insert(CallHistoryDbProvider::Vector(entries.cbegin(), entries.cend()))) {
        const DBErrorInfo info(m_history->lastError());
        qCritical().noquote() << info.toQString();
        Q_EMIT error(createDefaultNotifycationDbError(info));
    }
}

void CallManager::updateCallHistoryEntiryUnseen(const QSharedPointer<CallHistoryEntry>& entry)
{
    if (!entry) {
        return;
    }
    onOwnThread(this, [this, entry]() {
        entry->setUnseen(false);
        if (m_history && !m_history->update(entry)) {
            const DBErrorInfo info(m_history->lastError());
            qCritical().noquote() << info.toQString();
            Q_EMIT error(createDefaultNotifycationDbError(info));
        }
    });
}

NotificationError CallManager::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    return NotificationError(tr("Failed db operation in calls"), info.error().text(), info);
}

QString CallManager::transactionToTrSting(const Transaction* transaction)
{
    if (!transaction) {
        return tr("call operation");
    }
    if (dynamic_cast<const tran_CallStart*>(transaction)) {
        return tr("call start");
    }
    if (dynamic_cast<const tran_CallAccept*>(transaction)) {
        return tr("call accept");
    }
    if (dynamic_cast<const tran_CallReject*>(transaction)) {
        return tr("call reject");
    }
    if (dynamic_cast<const tran_CallUpdateReject*>(transaction)) {
        return tr("call update reject");
    }
    if (dynamic_cast<const tran_CallUpdateAccept*>(transaction)) {
        return tr("call update accept");
    }
    if (dynamic_cast<const tran_CallUpdate*>(transaction)) {
        return tr("call update");
    }
    if (dynamic_cast<const tran_CallKill*>(transaction)) {
        return tr("call kill");
    }
    return tr("call operation");
}
