#pragma once

#include "Logging/Logger.h"
#include "Logging/LoggerSettings.h"

#include <QSharedPointer>
#include <QString>

#include <mutex>
#include <string>
#include <string_view>

class XIMSSConnectionInfo;

namespace Kestrune {

/// The process-wide registry of named loggers. Each logger writes a rotating
/// file "<path><name>.log" that starts with a banner, and echoes to standard output.
class LoggerRegistry
{
public:
    /// The single registry, created on first use and never destroyed; never null.
    static LoggerRegistry* instance();

    void setLevel(LoggerLevel level);
    /// Standard output echoes only records of @p level and above (and never below setLevel()'s);
    /// the files keep every record of the level. Applies to the loggers made before, too.
    void setConsoleLevel(LoggerLevel level);
    /// Sets the log folder and installs the file-backed default logger.
    void setPath(const QString& path);

    Logger namedOrDefault(const QString& name) const;
    Logger namedOrDefault(std::string_view name) const;
    Logger defaultLogger() const;

    /// The logger of that name, created with its file on first use; the default logger for an empty name.
    Logger registerLogger(const std::string& name) const;
    Logger registerLogger(const QString& name) const;
    /// "network" for an empty name, otherwise "network-<name>".
    Logger registerNetworkLogger(const QString& name) const;
    /// The per-account network logger: "network-<user name>" when the user name is known,
    /// else "network-<login>@<server>", else "network".
    Logger registerNetworkLogger(const QString& userName, const QString& login, const QString& server) const;
    /// The account's network logger, named as above from the connection record's user name,
    /// login and server; "network" for a null record. Defined with the record, in the value-types
    /// library (Types/Agent/NetworkLogger.cpp): only code that has a record calls these.
    Logger registerNetworkLogger(QSharedPointer<XIMSSConnectionInfo> info) const;
    Logger registerNetworkLogger(const XIMSSConnectionInfo& info) const;

    /// Flushes every registered logger; a failing sink does not keep the others from flushing.
    void flush();

    LoggerSettings settings() const;

private:
    LoggerRegistry() = default;
    static void applyLevels(const LoggerSettings& settings);

    mutable std::mutex m_mutex;
    LoggerSettings m_settings;
};

} // namespace Kestrune
