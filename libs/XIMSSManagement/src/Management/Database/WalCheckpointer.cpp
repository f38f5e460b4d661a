#include "Database/WalCheckpointer.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace WalCheckpointer {

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->namedOrDefault(std::string_view("database"));
}

/// The one thread of the process that checkpoints, started by the first request and ended
/// (after the checkpoint under way) when the process ends.
class Checkpointer
{
public:
    static Checkpointer& instance()
    {
        static Checkpointer checkpointer;
        return checkpointer;
    }

    ~Checkpointer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Asks for a checkpoint of @p file; a request for a file already waiting adds nothing.
    /// Called by every commit past the bound, so it only queues.
    void request(const char* file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            return;
        }
        if (std::find(m_queue.cbegin(), m_queue.cend(), file) == m_queue.cend()) {
            m_queue.emplace_back(file);
        }
        if (!m_thread.joinable()) {
            m_thread = std::thread([this]() { run(); });
        }
        m_wake.notify_one();
    }

    void setObserver(std::function<void(const QByteArray&, int, int)> observer)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_observer = std::move(observer);
        // A call of the observer before, under way on the thread, ends first: what it uses may
        // go once this returns (the observer itself asks for no change).
        if (std::this_thread::get_id() != m_thread.get_id()) {
            m_observed.wait(lock, [this]() { return !m_observing; });
        }
    }

private:
    Checkpointer() = default;

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this]() { return m_stopping || !m_queue.empty(); });
            if (m_stopping) {
                return;
            }
            const QByteArray file = m_queue.front();
            m_queue.pop_front();
            lock.unlock();
            int logPages = -1;
            int copiedPages = -1;
            checkpoint(file, &logPages, &copiedPages);
            lock.lock();
            // Told outside the lock: the observer may take locks of its own.
            {
                const auto observer = m_observer;
                m_observing = static_cast<bool>(observer);
                lock.unlock();
                if (observer) {
                    observer(file, logPages, copiedPages);
                }
            }
            lock.lock();
            m_observing = false;
            m_observed.notify_all();
        }
    }

    /// One passive checkpoint of @p file on a connection of this thread, opened for it alone:
    /// a database that is gone in the meantime is not made again.
    static void checkpoint(const QByteArray& file, int* logPages, int* copiedPages)
    {
        sqlite3* handle = nullptr;
        const int opened = sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        if (opened == SQLITE_OK) {
            // Its one read waits out another connection's recovery of the log.
            sqlite3_busy_timeout(handle, 5000);
        }
        // A new connection knows that the file is in WAL mode (and finds its log) only once it
        // has read from it: without a read first the checkpoint would do nothing.
        if (opened == SQLITE_OK
            && sqlite3_exec(handle, "PRAGMA schema_version;", nullptr, nullptr, nullptr) != SQLITE_OK) {
            KLOG_WARNING(log(), "Checkpoint of '{}' not made: {}", QString::fromUtf8(file),
                QString::fromUtf8(sqlite3_errmsg(handle)));
        } else if (opened == SQLITE_OK) {
            const int done
                = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, logPages, copiedPages);
            if (done != SQLITE_OK && done != SQLITE_BUSY) {
                KLOG_WARNING(log(), "Checkpoint of '{}' failed: {}", QString::fromUtf8(file),
                    QString::fromUtf8(sqlite3_errmsg(handle)));
            }
        } else if ((opened & 0xff) != SQLITE_CANTOPEN) {
            // A file that is gone (its account removed meanwhile) needs no checkpoint.
            KLOG_WARNING(log(), "Checkpoint of '{}' not made: the file does not open ({})", QString::fromUtf8(file),
                QString::fromUtf8(sqlite3_errstr(opened)));
        }
        sqlite3_close(handle);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_queue;
    std::function<void(const QByteArray&, int, int)> m_observer;
    /// The thread is in a call of (a copy of) the observer; m_observed tells when it ends.
    bool m_observing = false;
    std::condition_variable m_observed;
    std::thread m_thread;
    bool m_stopping = false;
};

/// SQLite's call after each commit of a watched connection, with the write lock let go.
int afterCommit(void*, sqlite3* handle, const char* database, int logPages)
{
    if (logPages >= PagesBeforeOwnCheckpoint) {
        // What SQLite's own hook does, at a bound ten times as long.
        sqlite3_wal_checkpoint(handle, database);
        return SQLITE_OK;
    }
    if (logPages >= PagesBeforeCheckpoint) {
        const char* file = sqlite3_db_filename(handle, database);
        if (file && *file) {
            Checkpointer::instance().request(file);
        }
    }
    return SQLITE_OK;
}

} // namespace

void watch(sqlite3* handle)
{
    if (handle) {
        // In place of the hook of SQLite's automatic checkpoints.
        sqlite3_wal_hook(handle, &afterCommit, nullptr);
    }
}

void setObserver(std::function<void(const QByteArray&, int, int)> observer)
{
    Checkpointer::instance().setObserver(std::move(observer));
}

} // namespace WalCheckpointer
