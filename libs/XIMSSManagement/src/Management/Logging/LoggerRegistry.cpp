/*
 * Builds the program's named loggers on spdlog and applies settings changes to those that already
 * run. A registration takes a copy of the shared settings and hands it to createLogger(), which
 * joins a console echo and a log file under one name; lookups only search what is registered and
 * fall back to the default logger. Level changes store the new value under the registry's mutex,
 * then go out to the loggers from a copy. setPath() replaces the default logger and starts the
 * periodic flush.
 */
#include "Logging/LoggerRegistry.h"

#include "Logging/LineFormatters.h"
#include "Logging/LogSinks.h"

#include <QCoreApplication>
#include <QDateTime>

#include <chrono>
#include <cstdio>
#include <mutex>

#include <spdlog/spdlog.h>

namespace Kestrune {

namespace {

// The fields are padded so that each line is 60 characters wide: 14 before the time, 44 for it and
// 2 after, or 11 + 47 + 2 for the version. A longer version is not cut and pushes the closing star
// outwards.
constexpr const char* BannerFormat = "************************************************************\n"
                                     "*                                                          *\n"
                                     "* Starting at {:<44} *\n"
                                     "* Version: {:<47} *\n"
                                     "*                                                          *\n"
                                     "************************************************************\n";

// The two enums number their levels differently, so LoggerLevel must not be cast directly: warning
// is 2 there, which spdlog reads as info, while the helper gives 3, spdlog's warn.
spdlog::level::level_enum spdLevel(LoggerLevel level)
{
    return static_cast<spdlog::level::level_enum>(LoggerLevelHelpers::toSpdLevel(level));
}

// A name that is already registered gives its logger back as it is; the path, sizes and levels in
// the settings then have no effect.
std::shared_ptr<spdlog::logger> createLogger(const std::string& name, const LoggerSettings& settings)
{
    if (auto existing = spdlog::get(name)) {
        return existing;
    }

    auto console = std::make_shared<ConsoleEchoSink>();
    // The file is written in blocks of the sink's buffer: a busy network log costs one write
    // call per few hundred lines.
    auto file = std::make_shared<RotatingLogFileSink>(
        LoggerSettings::logPathWithName(settings.path(), name), settings.fileSize(), settings.maxFiles());

    const auto level = spdLevel(settings.level());
    // The logger's own level is checked before the sinks', so a console level below it shows
    // nothing more: with level info and console level debug, debug records appear nowhere.
    console->set_level(spdLevel(settings.consoleLevel()));
    file->set_level(level);

    // Keep exactly these two sinks in this order: appendedDirectly() in Logger.cpp looks for the
    // console at index 0 and the file at index 1, and otherwise takes the slower way through the
    // logger.
    auto logger = std::make_shared<spdlog::logger>(name, spdlog::sinks_init_list { console, file });
    logger->set_level(level);
    // A warning or worse reaches the console and the file at once.
    logger->flush_on(spdlog::level::warn);
    try {
        spdlog::register_logger(logger);
    } catch (const spdlog::spdlog_ex&) {
        // Another thread registered the same name first: use that one.
        if (auto existing = spdlog::get(name)) {
            return existing;
        }
    }

    console->set_pattern(settings.messagePattern());
    file->set_pattern(settings.messagePattern());

    // The banner goes to the file only.
    QString version = QCoreApplication::applicationVersion();
    const std::string versionText = version.isEmpty() ? settings.defaultHeaderVersion() : version.toStdString();
    const std::string startTime
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    const std::string banner = fmt::format(BannerFormat, startTime, versionText);
    spdlog::details::log_msg message(name, spdlog::level::info,
        spdlog::string_view_t(banner.data(), banner.size() - 1)); // pattern adds the last EOL
    // Calling the sink itself bypasses the logger's level checks, so they do not hold the info
    // banner back when the level is warning.
    file->log(message);

    // Each record is formatted once: the file line is the console line behind a time stamp.
    console->set_pattern(settings.stdOutMessagePattern());
    // appendRecord() also depends on this formatter type; with another one it returns false for
    // every record.
    file->set_formatter(std::make_unique<FileLineFormatter>(settings.fileMessagePattern()));
    return logger;
}

} // namespace

LoggerRegistry* LoggerRegistry::instance()
{
    static std::mutex creationMutex;
    static LoggerRegistry* registry = nullptr;
    std::lock_guard<std::mutex> lock(creationMutex);
    if (!registry) {
        registry = new LoggerRegistry; // never destroyed: loggers are used until the process ends
    }
    return registry;
}

LoggerSettings LoggerRegistry::settings() const
{
    // The mutex is not recursive: code that holds it must read m_settings directly and not call
    // settings().
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

void LoggerRegistry::setLevel(LoggerLevel level)
{
    LoggerSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings.setLevel(level);
        settings = m_settings;
    }
    applyLevels(settings);
}

void LoggerRegistry::setConsoleLevel(LoggerLevel level)
{
    LoggerSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings.setConsoleLevel(level);
        settings = m_settings;
    }
    applyLevels(settings);
}

void LoggerRegistry::applyLevels(const LoggerSettings& settings)
{
    const auto mapped = spdLevel(settings.level());
    const auto console = spdLevel(settings.consoleLevel());
    // spdlog holds its registry lock during apply_all(), so the callback must not look up,
    // register or drop loggers.
    spdlog::apply_all([mapped, console](const std::shared_ptr<spdlog::logger>& logger) {
        logger->set_level(mapped);
        for (const auto& sink : logger->sinks()) {
            sink->set_level(std::dynamic_pointer_cast<ConsoleEchoSink>(sink) ? console : mapped);
        }
    });
    spdlog::set_level(mapped);
}

void LoggerRegistry::setPath(const QString& path)
{
    LoggerSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings.setPath(path.toUtf8().toStdString());
        settings = m_settings;
    }
    const std::string name = settings.defaultName();
    // Without the drop, createLogger() would find the old logger under this name and return it,
    // still writing to the old path. Loggers with other names keep their files.
    if (auto current = spdlog::default_logger(); current && current->name() == name) {
        spdlog::drop(name);
    }
    auto logger = createLogger(name, settings);
    spdlog::set_default_logger(logger);
    // The outputs keep their buffers; records of a quiet program reach the file within a few
    // seconds all the same.
    spdlog::flush_every(std::chrono::seconds(3));
}

Logger LoggerRegistry::namedOrDefault(const QString& name) const
{
    return Logger(name.toUtf8().toStdString());
}

Logger LoggerRegistry::namedOrDefault(std::string_view name) const
{
    return Logger(std::string(name));
}

Logger LoggerRegistry::defaultLogger() const
{
    return Logger();
}

Logger LoggerRegistry::registerLogger(const std::string& name) const
{
    if (name.empty()) {
        return Logger();
    }
    return Logger(createLogger(name, settings()));
}

Logger LoggerRegistry::registerLogger(const QString& name) const
{
    return registerLogger(name.toUtf8().toStdString());
}

Logger LoggerRegistry::registerNetworkLogger(const QString& name) const
{
    const std::string networkName = settings().defaultNetworkName();
    if (name.isEmpty()) {
        return registerLogger(networkName);
    }
    return registerLogger(fmt::format("{}-{}", networkName, name.toUtf8().toStdString()));
}

// The user name wins; otherwise login and server count only together. Login "u1" and server "host"
// give a name ending in "-u1@host", but with an empty server the login is ignored and the plain
// network logger is used.
Logger LoggerRegistry::registerNetworkLogger(const QString& userName, const QString& login, const QString& server) const
{
    if (!userName.isEmpty()) {
        return registerNetworkLogger(userName);
    }
    if (!login.isEmpty() && !server.isEmpty()) {
        return registerLogger(fmt::format(
            "{}-{}@{}", settings().defaultNetworkName(), login.toUtf8().toStdString(), server.toUtf8().toStdString()));
    }
    return registerNetworkLogger(QString());
}

void LoggerRegistry::flush()
{
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) {
        // Flushing sink by sink, instead of through the logger, lets a failure in one be caught
        // before the next is tried.
        for (const auto& sink : logger->sinks()) {
            try {
                sink->flush();
            } catch (const std::exception& error) {
                // Report through the logger's own error handler and go on with the other sinks.
                spdlog::details::log_msg message(logger->name(), spdlog::level::err, error.what());
                logger->log(spdlog::level::err, std::string("Flushing a sink failed: ") + error.what());
            }
        }
    });
}

} // namespace Kestrune
