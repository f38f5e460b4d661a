/*
 * Spawns a helper program on one end of a Unix socket pair and exchanges newline-terminated JSON
 * objects with it. The first call for a server state creates the link, and a hello exchange must
 * succeed before the link is stored there. Later requests take the mutex, so one request and its
 * answer finish before the next begins. A sequence number ties an answer to its request, and bytes
 * read past one answer stay in a buffer for the next call. A closed or failing socket marks the
 * link broken for good, while a timeout does not.
 */
#include "Handlers/Conference/SfuPeerLink.h"

#include "XimssTestServer/ServerState.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace XimssTest {

namespace {

constexpr int StartTimeoutMs = 30000; // the first answer waits for Python's imports
constexpr int RequestTimeoutMs = 10000;
constexpr int MaxAnswerBytes = 1 << 20;
constexpr int ChildFd = 3;

// A variable that is set but empty counts as unset, so the fallback applies.
QByteArray setting(const char* name, const char* fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(fallback) : value;
}

} // namespace

SfuPeerLink* SfuPeerLink::of(ServerState& state, QString* error)
{
    if (!state.sfuPeer) {
        // The link is stored only after a successful start. After a failure the local pointer
        // destroys it, and the next call tries again from scratch.
        auto link = std::make_shared<SfuPeerLink>();
        if (!link->start(error)) {
            return nullptr;
        }
        state.sfuPeer = link;
    }
    return state.sfuPeer.get();
}

SfuPeerLink::~SfuPeerLink()
{
    stop();
}

bool SfuPeerLink::start(QString* error)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        *error = QStringLiteral("socketpair: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    const QByteArray python = setting("MAERLUNE_SFU_PYTHON", "/usr/bin/python3");
    const QByteArray script = setting("MAERLUNE_SFU_SCRIPT", MAERLUNE_SFU_SCRIPT);
    // These byte arrays back the argv pointers, so they must live until posix_spawn has returned.
    const QByteArray fd = QByteArray::number(ChildFd);
    char* argv[] = { const_cast<char*>(python.constData()), const_cast<char*>(script.constData()),
        const_cast<char*>("--fd"), const_cast<char*>(fd.constData()), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the child's copy; both originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], ChildFd);
    // posix_spawn does not search PATH, so the interpreter setting has to be a path. It returns
    // the error number instead of setting errno, which is why the message below uses the return
    // value.
    const int spawned = posix_spawn(&m_pid, python.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the child's end, or recv would not report end of file when
    // the program dies.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        // A failed spawn leaves the pid unspecified, and stop() would wait for or kill whatever it
        // named.
        m_pid = -1;
        *error = QStringLiteral("cannot start %1: %2")
                     .arg(QString::fromLocal8Bit(python), QString::fromLocal8Bit(strerror(spawned)));
        return false;
    }
    m_fd = fds[0];
    QMutexLocker locker(&m_mutex);
    if (!exchange(QJsonObject { { QStringLiteral("op"), QStringLiteral("hello") } }, StartTimeoutMs, error)) {
        locker.unlock();
        stop();
        return false;
    }
    return true;
}

std::optional<QJsonObject> SfuPeerLink::request(const QString& op, const QJsonObject& args, QString* error)
{
    QMutexLocker locker(&m_mutex);
    QJsonObject request = args;
    // This replaces an "op" that the arguments may already carry.
    request.insert(QStringLiteral("op"), op);
    return exchange(request, RequestTimeoutMs, error);
}

// The caller holds m_mutex and passes a non-null error, which is written on each failure path.
std::optional<QJsonObject> SfuPeerLink::exchange(const QJsonObject& request, int timeoutMs, QString* error)
{
    if (!m_broken.isEmpty() || m_fd < 0) {
        *error = m_broken.isEmpty() ? QStringLiteral("sfu peer not running") : m_broken;
        return std::nullopt;
    }
    const qint64 sequence = ++m_sequence;
    QJsonObject numbered = request;
    numbered.insert(QStringLiteral("seq"), sequence);
    QByteArray line = QJsonDocument(numbered).toJson(QJsonDocument::Compact) + '\n';
    while (!line.isEmpty()) {
        // A stream socket may take only part of the line, so the loop sends the rest. MSG_NOSIGNAL
        // turns a vanished reader into an error return instead of a SIGPIPE that would end the
        // server.
        const ssize_t written = send(m_fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            m_broken = QStringLiteral("sfu peer gone");
            *error = m_broken;
            return std::nullopt;
        }
        line.remove(0, static_cast<int>(written));
    }
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const int newline = m_buffer.indexOf('\n');
        if (newline >= 0) {
            const QByteArray answerLine = m_buffer.left(newline);
            m_buffer.remove(0, newline + 1);
            const QJsonObject answer = QJsonDocument::fromJson(answerLine).object();
            // If request 7 timed out, request 8 may read answer 7 first, drop it here and go on to
            // answer 8. A line that is no JSON object yields -1, which matches no sequence number
            // because they start at 1.
            if (static_cast<qint64>(answer.value(QStringLiteral("seq")).toDouble(-1)) != sequence) {
                continue; // the late answer of a request that timed out
            }
            if (!answer.value(QStringLiteral("ok")).toBool()) {
                *error = answer.value(QStringLiteral("error")).toString(QStringLiteral("sfu peer failed"));
                return std::nullopt;
            }
            return answer.value(QStringLiteral("result")).toObject();
        }
        const qint64 left = timeoutMs - timer.elapsed();
        // The size is checked only while no complete line is buffered, so it bounds an unfinished
        // answer.
        if (left <= 0 || m_buffer.size() > MaxAnswerBytes) {
            *error = QStringLiteral("sfu peer did not answer");
            return std::nullopt;
        }
        pollfd entry { m_fd, POLLIN, 0 };
        const int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        char chunk[16384];
        const ssize_t got = recv(m_fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            m_broken = QStringLiteral("sfu peer gone");
            *error = m_broken;
            return std::nullopt;
        }
        m_buffer.append(chunk, static_cast<int>(got));
    }
}

void SfuPeerLink::stop()
{
    if (m_fd >= 0) {
        close(m_fd); // the program ends when its socket closes
        m_fd = -1;
    }
    if (m_pid > 0) {
        QElapsedTimer timer;
        timer.start();
        // The exit status must be collected, or the program would stay a zombie. It gets about 3
        // seconds to leave by itself before it is killed.
        while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (timer.elapsed() > 3000) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            QThread::msleep(10);
        }
        m_pid = -1;
    }
}

} // namespace XimssTest
