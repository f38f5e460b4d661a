/*
 * Turns command lines into actions on the main window. One process-wide object keeps a single
 * parser, filled either from the application's own arguments or from a forwarded list, and each
 * new parse replaces the results of the last. The getters read that parser on every call and
 * return empty values until a parse has succeeded, so setProcess or a successful setArguments has
 * to come before execCommandLineOptions. That method asks the getters what is set and passes the
 * results to a CommandLineActionTarget.
 */
#include "CommandLineOptions.h"

#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Utils/CalltoParser.h"
#include "Utils/FileSystemUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

CommandLineOptions* CommandLineOptions::instance()
{
    // The first load avoids the lock once the object exists. The second, under the mutex, stops
    // two threads that both saw null from creating two objects. The object is never deleted, so
    // the pointer stays valid until the process ends.
    static std::atomic<CommandLineOptions*> options { nullptr };
    static QMutex creation;
    CommandLineOptions* current = options.load();
    if (!current) {
        QMutexLocker locker(&creation);
        current = options.load();
        if (!current) {
            current = new CommandLineOptions();
            options.store(current);
        }
    }
    return current;
}

CommandLineOptions::CommandLineOptions()
    : m_verbose(QStringLiteral("verbose"), QStringLiteral("Write more verbose information to the log files."))
    , m_link(QStringLiteral("link"), QStringLiteral("Use Maerlune to handle XMPP URI and MAILTO URI."),
          QStringLiteral("ximss:url/mailto:url"))
    , m_sendMailFile(
          QStringLiteral("sendmailfile"), QStringLiteral("Send file within email."), QStringLiteral("path to file"))
    , m_eml(QStringLiteral("eml"), QStringLiteral("Open eml file."), QStringLiteral("path to file"))
    , m_flatpak(QStringLiteral("flatpak"), QStringLiteral("The application runs under Flatpak."))
    , m_demo(QStringLiteral("demo"),
          QStringLiteral("Sign in to the loopback demo server that the file describes (written by scripts/run.sh)."),
          QStringLiteral("file"))
{
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption(m_verbose);
    m_parser.addOption(m_link);
    m_parser.addOption(m_sendMailFile);
    m_parser.addOption(m_eml);
    m_parser.addOption(m_flatpak);
    m_parser.addOption(m_demo);
}

void CommandLineOptions::setProcess(const QCoreApplication& app)
{
    // QCommandLineParser::process does not return on --help, --version or a bad option, so
    // m_parsed becomes true only for an accepted command line.
    m_parser.process(app);
    m_parsed = true;
}

bool CommandLineOptions::setArguments(const QStringList& arguments)
{
    // QCommandLineParser::process would print and exit on --help, --version or a
    // bad option; a forwarded list must never end the running instance.
    if (!m_parser.parse(arguments)) {
        qWarning().noquote() << "Forwarded command line not accepted:" << m_parser.errorText();
        // Parsing the program name alone drops whatever the rejected list left in the parser. With
        // m_parsed false as well, the getters answer empty instead of mixing in options from the
        // rejected or an earlier list.
        m_parser.parse(QStringList { arguments.value(0) });
        m_parsed = false;
        return false;
    }
    // parse() merely records these two options, which addHelpOption and addVersionOption
    // registered, so they have to be looked for here.
    if (m_parser.isSet(QStringLiteral("help")) || m_parser.isSet(QStringLiteral("version"))) {
        qInfo() << "Forwarded command line asks for help or the version; ignored.";
        m_parser.parse(QStringList { arguments.value(0) });
        m_parsed = false;
        return false;
    }
    m_parsed = true;
    return true;
}

bool CommandLineOptions::isLinkArgument(const QString& argument)
{
    for (const char* scheme : { "mailto:", "xmpp:", "callto:", "tel:" }) {
        if (argument.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString CommandLineOptions::uri() const
{
    if (!m_parsed) {
        return QString();
    }
    // An explicit --link wins over link arguments and is returned exactly as given.
    if (m_parser.isSet(m_link)) {
        return m_parser.value(m_link);
    }
    for (const QString& positional : m_parser.positionalArguments()) {
        if (isLinkArgument(positional)) {
            // The scheme in lower case, so that "MAILTO:" is a mail link too.
            const int colon = positional.indexOf(QLatin1Char(':'));
            return positional.left(colon).toLower() + positional.mid(colon);
        }
    }
    return QString();
}

QString CommandLineOptions::demoFile() const
{
    return m_parsed ? m_parser.value(m_demo) : QString();
}

bool CommandLineOptions::isXMPP() const
{
    return uri().startsWith(QLatin1String("xmpp:"));
}

bool CommandLineOptions::isMailTo() const
{
    return uri().startsWith(QLatin1String("mailto:"));
}

bool CommandLineOptions::isCallTo() const
{
    return uri().startsWith(QLatin1String("callto:"));
}

bool CommandLineOptions::isTel() const
{
    return uri().startsWith(QLatin1String("tel:"));
}

QString CommandLineOptions::emlFilePath() const
{
    if (!m_parsed)
        return QString();
    QString path = m_parser.value(m_eml);
    // Removes one pair of enclosing quotes, so that "\"/tmp/a b.eml\"" becomes /tmp/a b.eml. The
    // size test keeps a lone quote from counting as both the opening and the closing one.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    return path;
}

QStringList CommandLineOptions::sendFilePaths() const
{
    if (!m_parsed)
        return {};
    QStringList paths;
    for (const QString& value : m_parser.values(m_sendMailFile)) {
        if (value.trimmed().isEmpty())
            continue;
        // One option value may carry several paths: "a.txt,,b.txt" adds a.txt and b.txt.
        // Positional arguments below are not split, so a comma in them stays part of the path.
        for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            paths.append(AppUtils::FileSystem::fromFileSystemPath(part));
    }
    for (const QString& positional : m_parser.positionalArguments()) {
        if (!positional.trimmed().isEmpty() && !isLinkArgument(positional))
            paths.append(AppUtils::FileSystem::fromFileSystemPath(positional));
    }
    // If one of the paths is the program's own executable, the whole list is dropped, not just
    // that entry.
    const QString self = QCoreApplication::applicationFilePath();
    for (const QString& path : paths) {
        if (QFileInfo(path).absoluteFilePath() == self)
            return {};
    }
    return paths;
}

bool CommandLineOptions::isSendMailFile() const
{
    return !sendFilePaths().isEmpty();
}

// The two plain switches count as set by their presence, the options with a value only when their
// getter returns something. An --eml with an empty value is therefore not set, and link is set by
// a positional link even without --link.
bool CommandLineOptions::isSet(Options option) const
{
    switch (option) {
    case verbose:
        return m_parsed && m_parser.isSet(m_verbose);
    case flatpak:
        return m_parsed && m_parser.isSet(m_flatpak);
    case link:
        return !uri().isEmpty();
    case sendmailfile:
        return !sendFilePaths().isEmpty();
    case eml:
        return !emlFilePath().isEmpty();
    case demo:
        return !demoFile().isEmpty();
    }
    return false;
}

void CommandLineOptions::execCommandLineOptions(CommandLineActionTarget* target)
{
    if (!target)
        return;
    if (isSet(link)) {
        // Inside this block the local name hides the enumerator link, so isSet(link) has to be
        // evaluated outside it.
        const QString link = uri();
        if (isXMPP()) {
            target->handleXmpp(link);
            target->activateTalk();
        } else if (isMailTo()) {
            // The main window first: the composer opens over it, not behind it.
            target->activateMail();
            target->systemOpenURL(QUrl(link, QUrl::TolerantMode));
        } else if (isCallTo() || isTel()) {
            // A number that cannot be parsed is logged and starts no call; the remaining options
            // are still carried out.
            CalltoParser parser;
            if (parser.parse(link))
                target->startCallAudioWithConfirm(parser.number());
            else
                qWarning().noquote() << "Parse number from '" + link + "' failed!";
        }
    }
    if (isSet(eml)) {
        target->openEmlFile(emlFilePath());
        target->activateMail();
    }
    // Verbose logging is only ever switched on here. A later forwarded list without the option
    // leaves the setting as it is.
    if (isSet(verbose))
        XIMSSNetworkManager::setVerbose(true);
    if (isSet(sendmailfile))
        target->createMailWithAttachment(sendFilePaths());
}

QString CommandLineOptions::helpText() const
{
    return m_parser.helpText();
}
