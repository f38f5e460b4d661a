#include "ApplicationArguments.h"

#include "Utils/StringUtils.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

QCommandLineOption valueOption(const QStringList& names, const QString& valueName)
{
    return QCommandLineOption(names, QString(), valueName);
}

} // namespace

ApplicationArguments ApplicationArguments::parseArguments(QCoreApplication& app, QTextStream* input)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addVersionOption();
    parser.addHelpOption();

    const QCommandLineOption log = valueOption({ QStringLiteral("l"), QStringLiteral("log") }, QStringLiteral("path"));
    const QCommandLineOption domain = valueOption({ QStringLiteral("domain") }, QStringLiteral("domain"));
    const QCommandLineOption newDomain = valueOption({ QStringLiteral("newDomain") }, QStringLiteral("newDomain"));
    const QCommandLineOption login = valueOption({ QStringLiteral("login") }, QStringLiteral("login"));
    const QCommandLineOption password = valueOption({ QStringLiteral("password") }, QStringLiteral("password"));
    const QCommandLineOption ssl(QStringLiteral("ssl"));
    const QCommandLineOption locale(QStringLiteral("locale"), QCoreApplication::translate("CLI", "Locale"),
        QStringLiteral("locale (Russian,English)"));
    const QCommandLineOption type = valueOption({ QStringLiteral("type") }, QStringLiteral("type"));
    const QCommandLineOption convertContacts(QStringLiteral("convertContacts"));
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"),
        QStringLiteral("Reads the password from the first line of standard input (preferred over --password)."));
    const QCommandLineOption demo(QStringLiteral("demo"),
        QStringLiteral("Trusts the loopback demo server that the file describes (as the client started with it does)."),
        QStringLiteral("file"));
    parser.addOptions(
        { log, domain, newDomain, login, password, ssl, locale, type, convertContacts, passwordStdin, demo });

    parser.process(app);

    ApplicationArguments result;
    if (parser.isSet(log)) {
        result.setLogPath(parser.value(log));
    }
    if (parser.isSet(domain)) {
        result.setDomain(parser.value(domain));
    }
    if (parser.isSet(newDomain)) {
        result.setNewDomain(parser.value(newDomain));
    }
    if (parser.isSet(login)) {
        result.setLogin(parser.value(login));
    }
    if (parser.isSet(password)) {
        result.setPassword(parser.value(password));
    }
    result.setSsl(parser.isSet(ssl));
    if (parser.isSet(locale)) {
        result.setLocale(parser.value(locale));
    }
    if (parser.isSet(type)) {
        result.setReportType(parser.value(type));
    }
    result.setCovertContacts(parser.isSet(convertContacts));
    if (parser.isSet(demo)) {
        result.setDemoFile(parser.value(demo));
    }
    if (parser.isSet(passwordStdin)) {
        QTextStream standardInput(stdin);
        QTextStream* stream = input ? input : &standardInput;
        QString line = stream->readLine();
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        result.setPassword(line);
    }
    return result;
}

void ApplicationArguments::splitHostAndPort(const QString& value, QString& host, int& port)
{
    QString parsedHost;
    int parsedPort = 0;
    if (StringUtils::tryParseHostAndPort(value, parsedHost, parsedPort) && (parsedPort < 1 || parsedPort > 65535)) {
        parsedPort = 0;
    }
    host = parsedHost.isEmpty() ? value : parsedHost;
    port = parsedHost.isEmpty() ? 0 : parsedPort;
}

void ApplicationArguments::setDomain(const QString& value)
{
    splitHostAndPort(value, m_domain, m_domainPort);
}

void ApplicationArguments::setNewDomain(const QString& value)
{
    splitHostAndPort(value, m_newDomain, m_newDomainPort);
}

void ApplicationArguments::setLogPath(const QString& value)
{
    m_logPath = value;
    if (m_logPath.endsWith(QLatin1Char('/'))) {
        m_logPath.chop(1);
    }
}

void ApplicationArguments::setReportType(const QString& value)
{
    m_reportType = Kestrune::fromQString(value);
}

QString ApplicationArguments::peer() const
{
    return QStringLiteral("%1@%2").arg(m_login, m_domain);
}

bool ApplicationArguments::hasAuthorizationInfo() const
{
    return !m_domain.isEmpty() && !m_login.isEmpty() && m_newDomain.isEmpty() && m_logPath.isEmpty()
        && m_locale.isEmpty() && m_reportType == Kestrune::ReportType::None;
}

bool ApplicationArguments::hasChangeDomainInfo() const
{
    return !m_domain.isEmpty() && !m_newDomain.isEmpty() && m_login.isEmpty() && m_logPath.isEmpty()
        && m_locale.isEmpty() && m_reportType == Kestrune::ReportType::None;
}
