/*
 * Supplies the defaults that a new settings object starts from and turns a log folder and a logger
 * name into a file path. The folder is resolved at each read: an empty stored path stands for the
 * "logs" folder beside the program, so storing an empty string brings the default back.
 */
#include "Logging/LoggerSettings.h"

#include "Logging/SafeFileName.h"

#include <QCoreApplication>
#include <QString>

namespace Kestrune {

const unsigned long LoggerSettings::DefaultFileSize = 20971520;
const unsigned long LoggerSettings::DefaultMaxFiles = 1;
const std::string LoggerSettings::DefaultName = "default";
const std::string LoggerSettings::DefaultNetworkName = "network";
const LoggerLevel LoggerSettings::DefaultLevel = LoggerLevel::debug;
const std::string LoggerSettings::DefaultMessagePattern = "%v";
const std::string LoggerSettings::DefaultFileMessagePattern = "[%d.%m.%Y %T] [%-8l] %v (%s:%#, %!)";
const std::string LoggerSettings::DefaultStdOutMessagePattern = "[%-8l] %v (%s:%#, %!)";
const std::string LoggerSettings::DefaultHeaderVersion = "0.0.0";

std::string LoggerSettings::path() const
{
    return m_path.empty() ? defaultPath() : m_path;
}

void LoggerSettings::setPath(const std::string& path)
{
    m_path = path;
}

std::string LoggerSettings::defaultPath()
{
    return QStringLiteral("%1/logs/").arg(QCoreApplication::applicationDirPath()).toUtf8().toStdString();
}

std::string LoggerSettings::logPathWithName(const std::string& path, const std::string& name)
{
    // Nothing is put between folder and name: "/tmp/logs" with "mail" would give
    // "/tmp/logsmail.log", "/tmp/logs/" gives "/tmp/logs/mail.log".
    return path + safeFileName(name) + ".log";
}

} // namespace Kestrune
