#pragma once

#include "Logging/Logger.h"

#include <string>

class QString;

namespace Kestrune {

/// Sizes, names and line patterns of the loggers.
class LoggerSettings
{
public:
    static const unsigned long DefaultFileSize;
    static const unsigned long DefaultMaxFiles;
    static const std::string DefaultName;
    static const std::string DefaultNetworkName;
    static const LoggerLevel DefaultLevel;
    static const std::string DefaultMessagePattern;
    static const std::string DefaultFileMessagePattern;
    static const std::string DefaultStdOutMessagePattern;
    static const std::string DefaultHeaderVersion;

    /// The log folder, or defaultPath() when none was set.
    std::string path() const;
    void setPath(const std::string& path);
    unsigned long fileSize() const { return m_fileSize; }
    void setFileSize(unsigned long size) { m_fileSize = size; }
    unsigned long maxFiles() const { return m_maxFiles; }
    void setMaxFiles(unsigned long count) { m_maxFiles = count; }
    std::string defaultName() const { return m_defaultName; }
    void setDefaulltName(const std::string& name) { m_defaultName = name; }
    std::string defaultNetworkName() const { return m_defaultNetworkName; }
    void setDefaultNetworkName(const std::string& name) { m_defaultNetworkName = name; }
    LoggerLevel level() const { return m_level; }
    void setLevel(LoggerLevel level) { m_level = level; }
    /// The least level that standard output echoes (never below level()): a program whose
    /// console is read by a person shows its warnings there and keeps the detail in its files.
    LoggerLevel consoleLevel() const { return m_consoleLevel > m_level ? m_consoleLevel : m_level; }
    void setConsoleLevel(LoggerLevel level) { m_consoleLevel = level; }
    std::string messagePattern() const { return m_messagePattern; }
    void setMessagePattern(const std::string& pattern) { m_messagePattern = pattern; }
    std::string fileMessagePattern() const { return m_fileMessagePattern; }
    void setFileMessagePattern(const std::string& pattern) { m_fileMessagePattern = pattern; }
    std::string stdOutMessagePattern() const { return m_stdOutMessagePattern; }
    void setStdOutMessagePattern(const std::string& pattern) { m_stdOutMessagePattern = pattern; }
    std::string defaultHeaderVersion() const { return m_defaultHeaderVersion; }
    void setDefaultHeaderVersion(const std::string& version) { m_defaultHeaderVersion = version; }

    /// "<program folder>/logs/".
    static std::string defaultPath();
    /// path + safeFileName(name) + ".log": a name from a server never leaves
    /// @p path, which is expected to end with a slash.
    static std::string logPathWithName(const std::string& path, const std::string& name);

private:
    std::string m_path;
    unsigned long m_fileSize = DefaultFileSize;
    unsigned long m_maxFiles = DefaultMaxFiles;
    std::string m_defaultName = DefaultName;
    std::string m_defaultNetworkName = DefaultNetworkName;
    LoggerLevel m_level = DefaultLevel;
    LoggerLevel m_consoleLevel = LoggerLevel::debug;
    std::string m_messagePattern = DefaultMessagePattern;
    std::string m_fileMessagePattern = DefaultFileMessagePattern;
    std::string m_stdOutMessagePattern = DefaultStdOutMessagePattern;
    std::string m_defaultHeaderVersion = DefaultHeaderVersion;
};

} // namespace Kestrune
