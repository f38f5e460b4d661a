#pragma once

#include "ReportType.h"

#include <QString>
#include <QStringList>

class QCoreApplication;
class QTextStream;

/// The tool's parsed command line: the account (server, port, login, password), a new server
/// name, the client's log folder, the interface language and the report type. A plain value.
///
/// The password may come on standard input instead of the command line (where other users of
/// the machine see it): with "--password-stdin" the first line read there is the password, and it
/// wins over "--password".
class ApplicationArguments
{
public:
    /// Builds the parser, processes the application's arguments and returns the filled value.
    /// Unknown options and missing values end the process with 1, help and version with 0.
    /// @p input is read for the password when "--password-stdin" is given (standard input when null).
    static ApplicationArguments parseArguments(QCoreApplication& app, QTextStream* input = nullptr);

    QString domain() const { return m_domain; }
    QString newDomain() const { return m_newDomain; }
    QString login() const { return m_login; }
    QString password() const { return m_password; }
    bool ssl() const { return m_ssl; }
    QString logPath() const { return m_logPath; }
    QString locale() const { return m_locale; }
    Kestrune::ReportType reportType() const { return m_reportType; }
    int domainPort() const { return m_domainPort; }
    int newDomainPort() const { return m_newDomainPort; }
    bool convertContacts() const { return m_convertContacts; }
    /// The description of the loopback demo server whose authority the tool trusts (--demo).
    QString demoFile() const { return m_demoFile; }

    /// Host and port split at the last colon followed by digits; a port outside 1 to 65535 is 0,
    /// a value without a usable host is kept whole with port 0.
    void setDomain(const QString& value);
    void setNewDomain(const QString& value);
    void setLogin(const QString& value) { m_login = value; }
    void setPassword(const QString& value) { m_password = value; }
    void setSsl(bool value) { m_ssl = value; }
    /// One trailing "/" is dropped.
    void setLogPath(const QString& value);
    void setLocale(const QString& value) { m_locale = value; }
    /// By key name, case-sensitive; anything else is None.
    void setReportType(const QString& value);
    void setReportType(Kestrune::ReportType value) { m_reportType = value; }
    void setCovertContacts(bool value) { m_convertContacts = value; }
    void setDemoFile(const QString& value) { m_demoFile = value; }

    /// "<login>@<domain>".
    QString peer() const;
    /// Server and login given, and nothing of the other jobs (new server, log folder, language, report type).
    bool hasAuthorizationInfo() const;
    /// Server and new server given, and no login, log folder, language or report type.
    bool hasChangeDomainInfo() const;

private:
    static void splitHostAndPort(const QString& value, QString& host, int& port);

    QString m_domain;
    QString m_newDomain;
    QString m_login;
    QString m_password;
    bool m_ssl = false;
    QString m_logPath;
    QString m_locale;
    Kestrune::ReportType m_reportType = Kestrune::ReportType::None;
    int m_domainPort = 0;
    int m_newDomainPort = 0;
    bool m_convertContacts = false;
    QString m_demoFile;
};
