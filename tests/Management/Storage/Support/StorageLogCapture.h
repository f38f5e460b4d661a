#pragma once

// Collects what named loggers write while it lives, to check a test's log lines.

#include "Logging/LoggerRegistry.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace StorageTest {

class LogCapture
{
public:
    explicit LogCapture(const QStringList& loggerNames = { QStringLiteral("default") })
        : m_sink(std::make_shared<Sink>())
    {
        for (const QString& name : loggerNames) {
            auto* registry = Kestrune::LoggerRegistry::instance();
            auto backend
                = (name == QLatin1String("default") ? registry->defaultLogger() : registry->registerLogger(name))
                      .backend();
            backend->set_level(spdlog::level::debug);
            backend->sinks().push_back(m_sink);
            m_backends.push_back(backend);
        }
    }
    ~LogCapture()
    {
        for (const auto& backend : m_backends) {
            auto& sinks = backend->sinks();
            sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
        }
    }
    QString text() const { return m_sink->text(); }
    int count(const QString& part) const { return text().count(part); }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex>
    {
    public:
        QString text() const
        {
            QMutexLocker locker(&m_textMutex);
            return m_text;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override
        {
            const QString line = QString::fromUtf8(message.payload.data(), int(message.payload.size()));
            QMutexLocker locker(&m_textMutex);
            m_text += line + QLatin1Char('\n');
        }
        void flush_() override { }

    private:
        mutable QMutex m_textMutex;
        QString m_text;
    };

    std::shared_ptr<Sink> m_sink;
    std::vector<std::shared_ptr<spdlog::logger>> m_backends;
};

} // namespace StorageTest
