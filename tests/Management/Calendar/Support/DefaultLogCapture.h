#pragma once

// Collects the messages written to the default logger while it lives.

#include <QStringList>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

class DefaultLogCapture
{
public:
    DefaultLogCapture()
        : m_previous(spdlog::default_logger())
        , m_sink(std::make_shared<Sink>())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", m_sink);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~DefaultLogCapture() { spdlog::set_default_logger(m_previous); }
    DefaultLogCapture(const DefaultLogCapture&) = delete;
    DefaultLogCapture& operator=(const DefaultLogCapture&) = delete;

    QStringList messages() const { return m_sink->messages(); }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex>
    {
    public:
        QStringList messages() const
        {
            std::lock_guard<std::mutex> lock(m_listMutex);
            return m_messages;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override
        {
            std::lock_guard<std::mutex> lock(m_listMutex);
            m_messages << QString::fromUtf8(message.payload.data(), int(message.payload.size()));
        }
        void flush_() override { }

    private:
        mutable std::mutex m_listMutex;
        QStringList m_messages;
    };

    std::shared_ptr<spdlog::logger> m_previous;
    std::shared_ptr<Sink> m_sink;
};
