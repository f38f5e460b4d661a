#include "XimssTestServer/XimssTestServer.h"

#include "Handlers/Calls/CallControl.h"
#include "Handlers/Chat/ChatCall.h"
#include "Handlers/Mail/MailAccess.h"
#include "Store/MailFixture.h"
#include "Store/StateFile.h"
#include "Transport/ServerCore.h"
#include "XimssTestServer/Fixture.h"
#include "XimssTestServer/OwnCopy.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTimer>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace XimssTest {

namespace {

// What a test reads of the state is its own copy, made under the lock (see ownCopy()).
Mailbox ownCopy(const Mailbox& shared)
{
    Mailbox copy = shared;
    copy.messages = ownCopy(shared.messages);
    return copy;
}

} // namespace

namespace {

// A step posted to the server's thread. Qt's event queue synchronises out of
// ThreadSanitizer's sight, so each construction ends with a release at the object's address
// (the last one inside the posted event, after Qt has filled in the rest of it) and the call
// acquires there before it reads anything. (The test server shares no code with the client,
// so it does not use the client's hand-over.)
class PostedStep
{
public:
    explicit PostedStep(std::function<void()> step)
        : m_step(std::move(step))
    {
        tellReleased();
    }
    PostedStep(PostedStep&& other) noexcept
        : m_step(std::move(other.m_step))
    {
        tellReleased();
    }
    PostedStep(const PostedStep&) = delete;
    PostedStep& operator=(const PostedStep&) = delete;
    PostedStep& operator=(PostedStep&&) = delete;
    // Qt may let the event go on this side once the step ran: its end is acquired here.
    ~PostedStep() { tellAcquired(); }

    void operator()()
    {
        tellAcquired();
        m_step();
        tellReleased();
    }

private:
    void tellReleased()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(this);
#endif
    }
    void tellAcquired()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(this);
#endif
    }

    std::function<void()> m_step;
};

} // namespace

XimssTestServer::XimssTestServer(QObject* parent)
    : QObject(parent)
    , m_core(new ServerCore(m_state, m_mutex))
{
    qRegisterMetaType<XimssTest::RecordedRequest>();
    m_thread.setObjectName(QStringLiteral("XimssTestServer"));
    m_core->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_core, &QObject::deleteLater);
    // Handed to this object's thread as a posted step rather than a queued signal, whose copy
    // of the request ThreadSanitizer cannot see handed over.
    connect(
        m_core, &ServerCore::requestRecorded, this,
        [this](const RecordedRequest& entry) {
            QMetaObject::invokeMethod(
                this, PostedStep([this, entry]() { Q_EMIT requestReceived(entry); }), Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    m_thread.start();
    // The server's clock: a call that rings past its time-out ends with 408.
    QMetaObject::invokeMethod(m_core, PostedStep([this]() {
        auto* clock = new QTimer(m_core);
        clock->setInterval(100);
        connect(clock, &QTimer::timeout, m_core, [this, ticks = 0]() mutable {
            bool ended = false;
            {
                QMutexLocker locker(&m_mutex);
                ended = m_state.calls.hasRingingCalls() && endUnansweredCalls(m_state, QDateTime::currentDateTimeUtc());
                if (ended) {
                    // The calls it ended are in the call logs, which are kept.
                    m_state.persist();
                }
                // Once a second: conference participants whose client is gone are dropped.
                if (++ticks % 10 == 0 && m_state.sfuPeer) {
                    dropSilentConferencePeers(m_state);
                    ended = true;
                }
            }
            if (ended) {
                m_core->servicePolls();
            }
        });
        clock->start();
    }),
        Qt::QueuedConnection);
}

void XimssTestServer::connectNotify(const QMetaMethod& signal)
{
    // Only once something listens are recorded requests handed over to this thread.
    if (signal == QMetaMethod::fromSignal(&XimssTestServer::requestReceived)) {
        m_core->announceRequests();
    }
}

XimssTestServer::~XimssTestServer()
{
    close();
    {
        // A server that ends (a SIGTERM, the walk's server-stop) keeps its state as of its end:
        // the calls under way lasted until now. (The last request's save, often the answer a
        // second into the call, made them as long as that in the logs after a restart.)
        QMutexLocker locker(&m_mutex);
        if (!m_state.calls.calls.isEmpty()) {
            m_state.persist();
        }
    }
    m_thread.quit();
    m_thread.wait();
}

bool XimssTestServer::loadFixture(const QString& path, QString* error)
{
    QMutexLocker locker(&m_mutex);
    const bool loaded = Fixture::loadFile(path, m_state, error);
    m_state.persist();
    return loaded;
}

bool XimssTestServer::loadFixtureJson(const QByteArray& json, QString* error)
{
    QMutexLocker locker(&m_mutex);
    const bool loaded = Fixture::load(json, m_state, error);
    m_state.persist();
    return loaded;
}

bool XimssTestServer::useStateFile(const QString& path, QString* error)
{
    QMutexLocker locker(&m_mutex);
    if (QFile::exists(path)) {
        if (!takeKeptState(path, error)) {
            return false;
        }
    } else if (!StateFile::save(m_state, path, error)) {
        return false;
    }
    m_state.stateFile = path;
    return true;
}

bool XimssTestServer::saveState(const QString& path, QString* error) const
{
    QMutexLocker locker(&m_mutex);
    return StateFile::save(m_state, path, error);
}

bool XimssTestServer::loadState(const QString& path, QString* error)
{
    {
        QMutexLocker locker(&m_mutex);
        if (!takeKeptState(path, error)) {
            return false;
        }
        m_state.persist();
    }
    wakePolls();
    return true;
}

bool XimssTestServer::takeKeptState(const QString& path, QString* error)
{
    // The skin files are files installed with the server, not state its clients change: those
    // the fixtures gave win over the kept ones (so a kept demo shows a newer fixture's pages).
    const auto installedSkinFiles = m_state.skinFiles;
    if (!StateFile::load(path, m_state, error)) {
        return false;
    }
    if (!installedSkinFiles.isEmpty()) {
        m_state.skinFiles = installedSkinFiles;
    }
    return true;
}

void XimssTestServer::addAccount(const Account& account)
{
    QMutexLocker locker(&m_mutex);
    m_state.accounts.insert(account.login, account);
    m_state.persist();
}

void XimssTestServer::withState(const std::function<void(ServerState&)>& change)
{
    {
        QMutexLocker locker(&m_mutex);
        change(m_state);
        m_state.persist();
    }
    wakePolls();
}

void XimssTestServer::registerHandler(const QString& tag, const RequestHandler& handler, HandlerScope scope)
{
    QMutexLocker locker(&m_mutex);
    m_state.handlers.add(tag, handler, scope);
}

bool XimssTestServer::listen(quint16 port)
{
    return startListening(port, QSslCertificate(), QSslKey());
}

bool XimssTestServer::listenTls(const QSslCertificate& certificate, const QSslKey& key, quint16 port)
{
    if (certificate.isNull() || key.isNull()) {
        m_errorString = QStringLiteral("a certificate and its key are required for TLS");
        return false;
    }
    return startListening(port, certificate, key);
}

bool XimssTestServer::startListening(quint16 port, const QSslCertificate& certificate, const QSslKey& key)
{
    bool ok = false;
    QString error;
    quint16 chosen = 0;
    onServerThreadAndWait([&]() {
        ok = m_core->listen(port, certificate, key, &error);
        chosen = m_core->port();
    });
    m_errorString = error;
    m_port = ok ? chosen : 0;
    m_tls = ok && !certificate.isNull();
    {
        QMutexLocker locker(&m_mutex);
        m_state.baseUrl = ok ? baseUrl().toString() : QString();
    }
    return ok;
}

void XimssTestServer::onServerThreadAndWait(const std::function<void()>& step)
{
    // A blocking queued call, told to ThreadSanitizer (the semaphore is told by the TSan
    // build's Qt support).
    QSemaphore done;
    QMetaObject::invokeMethod(m_core, PostedStep([&]() {
        step();
        done.release();
    }),
        Qt::QueuedConnection);
    done.acquire();
}

void XimssTestServer::close()
{
    onServerThreadAndWait([this]() { m_core->close(); });
    m_port = 0;
    m_tls = false;
}

QUrl XimssTestServer::baseUrl() const
{
    return QUrl(
        QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port));
}

QString XimssTestServer::openSession(const QString& login)
{
    QMutexLocker locker(&m_mutex);
    const Account* account = m_state.findAccount(login);
    return account ? m_state.openSession(*account, QStringLiteral("127.0.0.1")).id : QString();
}

QStringList XimssTestServer::sessionIds(const QString& login) const
{
    QMutexLocker locker(&m_mutex);
    QStringList ids;
    for (const Session& session : m_state.sessions) {
        if (session.live && (login.isEmpty() || session.login == login)) {
            ids.append(session.id);
        }
    }
    return ids;
}

bool XimssTestServer::hasSession(const QString& id) const
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_state.sessions.constFind(id);
    return it != m_state.sessions.constEnd() && it->live;
}

bool XimssTestServer::isSettled(const QString& sessionId)
{
    bool settled = false;
    onServerThreadAndWait([&]() { settled = m_core->isSettled(sessionId); });
    return settled;
}

bool XimssTestServer::waitSettled(int timeoutMs, const QString& sessionId)
{
    // Checked at the pace of a QTRY_ loop: the server's thread is asked each time.
    QDeadlineTimer deadline(timeoutMs);
    while (!isSettled(sessionId)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return true;
}

std::optional<Session> XimssTestServer::session(const QString& id) const
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_state.sessions.constFind(id);
    if (it == m_state.sessions.constEnd()) {
        return std::nullopt;
    }
    return it.value();
}

bool XimssTestServer::endSession(const QString& id)
{
    bool ended = false;
    withState([&](ServerState& state) { ended = state.endSession(id); });
    return ended;
}

bool XimssTestServer::completeSecondFactor(const QString& sessionId)
{
    bool done = false;
    withState([&](ServerState& state) {
        Session* session = state.findLiveSession(sessionId);
        if (session && session->secondFactorPending) {
            session->secondFactorPending = false;
            done = state.queueMessage(sessionId, XmlElement(QStringLiteral("x2authCompleted")));
        }
    });
    return done;
}

bool XimssTestServer::setSessionData(const QString& sessionId, const QString& name, const QString& value)
{
    bool done = false;
    withState([&](ServerState& state) {
        if (Session* session = state.findLiveSession(sessionId)) {
            session->data.insert(name, XmlElement(QStringLiteral("value")).setText(value));
            done = state.queueMessage(sessionId, XmlElement(QStringLiteral("sessionDataModified")));
        }
    });
    return done;
}

int XimssTestServer::deliverMessage(
    const QString& login, const QByteArray& raw, const QStringList& flags, const QString& mailbox)
{
    int uid = 0;
    withState([&](ServerState& state) {
        if (Account* account = state.findAccount(login)) {
            uid = XimssTest::deliverMessage(state, *account, raw, flags, mailbox);
        }
    });
    return uid;
}

int XimssTestServer::deliverMessage(const QString& login, const QByteArray& raw, const QStringList& flags,
    const QString& mailbox, const QDateTime& received)
{
    int uid = 0;
    withState([&](ServerState& state) {
        if (Account* account = state.findAccount(login)) {
            uid = XimssTest::deliverMessage(state, *account, raw, flags, mailbox);
            Mailbox* target = uid ? account->mail.find(mailbox) : nullptr;
            if (StoredMessage* message = target ? target->find(uid) : nullptr) {
                message->internalDate = received.toUTC();
            }
        }
    });
    return uid;
}

bool XimssTestServer::generateMessages(const QString& login, const QString& name, int count, quint32 seed)
{
    bool done = false;
    withState([&](ServerState& state) {
        Account* account = state.findAccount(login);
        Mailbox* mailbox = account ? account->mail.find(name) : nullptr;
        if (mailbox) {
            XimssTest::generateMessages(*mailbox, count, seed, state.domain);
            mailboxChanged(state, account->login, name, nullptr);
            done = true;
        }
    });
    return done;
}

std::optional<Mailbox> XimssTestServer::mailbox(const QString& login, const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    const auto account = m_state.accounts.constFind(login);
    const Mailbox* mailbox = account == m_state.accounts.constEnd() ? nullptr : account->mail.find(name);
    return mailbox ? std::optional<Mailbox>(ownCopy(*mailbox)) : std::nullopt;
}

QVector<SentMessage> XimssTestServer::sentMessages() const
{
    QMutexLocker locker(&m_mutex);
    return ownCopy(m_state.sentMessages);
}

bool XimssTestServer::queueMessage(const QString& sessionId, const XmlElement& message)
{
    bool queued = false;
    withState([&](ServerState& state) { queued = state.queueMessage(sessionId, message); });
    return queued;
}

bool XimssTestServer::queueMessage(const QString& sessionId, const QString& xml)
{
    const XmlElement message = XmlElement::parse(xml);
    return !message.isNull() && queueMessage(sessionId, message);
}

void XimssTestServer::scriptReply(const QString& requestTag, const ScriptedReply& reply)
{
    QMutexLocker locker(&m_mutex);
    if (reply.count != 0) {
        m_state.scripts[requestTag].append(reply);
    }
}

void XimssTestServer::injectFault(const Fault& fault)
{
    QMutexLocker locker(&m_mutex);
    if (fault.count != 0) {
        m_state.faults.append(fault);
    }
}

void XimssTestServer::clearScriptsAndFaults()
{
    QMutexLocker locker(&m_mutex);
    m_state.scripts.clear();
    m_state.faults.clear();
    m_state.chat.refusals.clear();
    m_state.chat.silences.clear();
    m_state.chat.scriptedAnswers.clear();
}

void XimssTestServer::releaseHeldReplies()
{
    QMetaObject::invokeMethod(m_core, &ServerCore::releaseHeld, Qt::QueuedConnection);
}

int XimssTestServer::heldReplies() const
{
    return m_core->heldCount();
}

QVector<RecordedRequest> XimssTestServer::requests() const
{
    QMutexLocker locker(&m_mutex);
    return ownCopy(m_state.requestLog);
}

QVector<RecordedRequest> XimssTestServer::requests(Endpoint endpoint) const
{
    QMutexLocker locker(&m_mutex);
    QVector<RecordedRequest> matching;
    for (const RecordedRequest& entry : m_state.requestLog) {
        if (entry.endpoint == endpoint) {
            matching.append(entry);
        }
    }
    return matching;
}

void XimssTestServer::clearRequests()
{
    QMutexLocker locker(&m_mutex);
    m_state.requestLog.clear();
}

void XimssTestServer::setRequestLogLimit(int limit)
{
    QMutexLocker locker(&m_mutex);
    m_state.requestLogLimit = limit;
}

void XimssTestServer::setVerbose(bool verbose)
{
    m_core->setVerbose(verbose);
}

void XimssTestServer::setQuickAcknowledgements(bool on)
{
    m_core->setQuickAcknowledgements(on);
}

void XimssTestServer::wakePolls()
{
    QMetaObject::invokeMethod(m_core, PostedStep([this]() { m_core->servicePolls(); }), Qt::QueuedConnection);
}

} // namespace XimssTest
