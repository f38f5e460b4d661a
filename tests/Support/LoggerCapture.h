#pragma once

// The one capture of the program's own (spdlog) loggers in the tests. Each logger gets one hub
// sink for good, the first time a capture asks for it; the captures of the moment come and go
// under the hub's lock, so no thread that logs ever reads a list of sinks being changed.
// "default" names the default logger.

#include "Logging/LoggerRegistry.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace TestLog {

/// Collects the records of named loggers while it lives (any thread may log).
class LoggerCapture
{
public:
    explicit LoggerCapture(const QStringList& loggerNames = { QStringLiteral("default") })
        : m_sink(std::make_shared<Sink>())
    {
        for (const QString& name : loggerNames) {
            const std::shared_ptr<Hub> hub = Hub::of(name);
            hub->add(m_sink);
            m_hubs.push_back(hub);
        }
    }
    LoggerCapture(const LoggerCapture&) = delete;
    LoggerCapture& operator=(const LoggerCapture&) = delete;
    ~LoggerCapture()
    {
        // Out of the hubs under their lock: a record a worker is handing on is in before this
        // returns, and no later one reaches the sink.
        for (const auto& hub : m_hubs) {
            hub->remove(m_sink);
        }
        m_sink->close();
    }
    QString text() const { return m_sink->text(); }
    bool contains(const QString& part) const { return text().contains(part); }
    /// When the records holding @p part were written, in milliseconds on the steady clock.
    QVector<qint64> times(const QString& part) const { return m_sink->times(part); }
    int count(const QString& part) const { return text().count(part); }
    /// Whether a record holding @p part was written at @p level ("critical", "warning", "info", ...).
    bool containsAt(const QString& level, const QString& part) const { return m_sink->containsAt(level, part); }
    /// Every record as "level: text", in the order written.
    QStringList levelledLines() const { return m_sink->levelledLines(); }
    /// Every record's text, in the order written.
    QStringList messages() const { return m_sink->messagesFrom(spdlog::level::trace); }
    /// The texts of the records written at @p level or above, in the order written.
    QStringList messagesFrom(spdlog::level::level_enum level) const { return m_sink->messagesFrom(level); }
    /// Forgets the records so far.
    void clear() { m_sink->clear(); }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex>
    {
    public:
        // A worker that still wrote to the closed sink let its lock go before the sink goes.
        ~Sink() override { QMutexLocker locker(&m_textMutex); }
        void close()
        {
            QMutexLocker locker(&m_textMutex);
            m_closed = true;
        }
        QString text() const
        {
            QMutexLocker locker(&m_textMutex);
            return m_text;
        }
        bool containsAt(const QString& level, const QString& part) const
        {
            QMutexLocker locker(&m_textMutex);
            for (int i = 0; i < m_records.size(); ++i) {
                if (m_levels.at(i) == level && m_records.at(i).second.contains(part)) {
                    return true;
                }
            }
            return false;
        }
        QStringList levelledLines() const
        {
            QMutexLocker locker(&m_textMutex);
            QStringList lines;
            for (int i = 0; i < m_records.size(); ++i) {
                lines << m_levels.at(i) + QStringLiteral(": ") + m_records.at(i).second;
            }
            return lines;
        }
        QStringList messagesFrom(spdlog::level::level_enum level) const
        {
            QMutexLocker locker(&m_textMutex);
            QStringList from;
            for (int i = 0; i < m_records.size(); ++i) {
                if (m_levelValues.at(i) >= level) {
                    from << m_records.at(i).second;
                }
            }
            return from;
        }
        void clear()
        {
            QMutexLocker locker(&m_textMutex);
            m_text.clear();
            m_records.clear();
            m_levels.clear();
            m_levelValues.clear();
        }
        QVector<qint64> times(const QString& part) const
        {
            QMutexLocker locker(&m_textMutex);
            QVector<qint64> result;
            for (const auto& record : m_records) {
                if (record.second.contains(part)) {
                    result << record.first;
                }
            }
            return result;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override
        {
            const QString line = QString::fromUtf8(message.payload.data(), int(message.payload.size()));
            const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
            QMutexLocker locker(&m_textMutex);
            if (m_closed) {
                return;
            }
            m_text += line + QLatin1Char('\n');
            m_records.append({ now, line });
            const auto level = spdlog::level::to_string_view(message.level);
            m_levels.append(QString::fromUtf8(level.data(), int(level.size())));
            m_levelValues.append(message.level);
        }
        void flush_() override { }

    private:
        mutable QMutex m_textMutex;
        bool m_closed = false;
        QString m_text;
        QVector<QPair<qint64, QString>> m_records;
        QStringList m_levels; ///< the level of each record, by its index
        QVector<spdlog::level::level_enum> m_levelValues; ///< the same, as spdlog's values
    };

    /// The one sink of a logger that hands its records on to the captures of the moment. A
    /// logger's list of sinks is read by every thread that logs, without a lock: it is changed
    /// once, when the logger's first capture begins, and the hub stays in it for good.
    class Hub : public spdlog::sinks::sink
    {
    public:
        static std::shared_ptr<Hub> of(const QString& loggerName)
        {
            static std::mutex mutex;
            static auto* hubs = new std::map<QString, std::shared_ptr<Hub>>;
            std::lock_guard<std::mutex> locker(mutex);
            std::shared_ptr<Hub>& hub = (*hubs)[loggerName];
            if (!hub) {
                hub = std::make_shared<Hub>();
                auto* registry = Kestrune::LoggerRegistry::instance();
                auto backend = (loggerName == QLatin1String("default") ? registry->defaultLogger()
                                                                       : registry->registerLogger(loggerName))
                                   .backend();
                backend->set_level(spdlog::level::debug);
                backend->sinks().push_back(hub);
            }
            return hub;
        }

        void add(const std::shared_ptr<Sink>& sink)
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            m_captures.push_back(sink);
        }
        void remove(const std::shared_ptr<Sink>& sink)
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            m_captures.erase(std::remove(m_captures.begin(), m_captures.end(), sink), m_captures.end());
        }

        void log(const spdlog::details::log_msg& message) override
        {
            std::lock_guard<std::mutex> locker(m_mutex);
            for (const auto& capture : m_captures) {
                capture->log(message);
            }
        }
        void flush() override { }
        void set_pattern(const std::string&) override { }
        void set_formatter(std::unique_ptr<spdlog::formatter>) override { }

    private:
        std::mutex m_mutex;
        std::vector<std::shared_ptr<Sink>> m_captures;
    };

    std::shared_ptr<Sink> m_sink;
    std::vector<std::shared_ptr<Hub>> m_hubs;
};

} // namespace TestLog
