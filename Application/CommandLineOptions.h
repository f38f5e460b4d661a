#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QUrl>

class QCoreApplication;

/// What the command line can ask of the main window's pages. The main window
/// implements it and hands itself to CommandLineOptions::execCommandLineOptions.
class CommandLineActionTarget
{
public:
    virtual ~CommandLineActionTarget() = default;

    /// Hands an "xmpp:" address to the instant-messaging page.
    virtual void handleXmpp(const QString& uri) = 0;
    virtual void activateTalk() = 0;
    /// Opens a composer filled from a "mailto:" link.
    virtual void systemOpenURL(const QUrl& url) = 0;
    virtual void activateMail() = 0;
    /// Asks the user, then starts an audio call to @p number.
    virtual void startCallAudioWithConfirm(const QString& number) = 0;
    virtual void openEmlFile(const QString& path) = 0;
    /// Opens a new mail with @p paths attached.
    virtual void createMailWithAttachment(const QStringList& paths) = 0;
};

/// The process-wide parser of the command line: the client's own at start-up and
/// the list a second instance forwards. It also carries out what the options ask.
class CommandLineOptions
{
public:
    enum Options { verbose = 0, link = 1, sendmailfile = 2, eml = 3, flatpak = 4, demo = 5 };

    static CommandLineOptions* instance();
    virtual ~CommandLineOptions() = default;

    /// Parses the application's own arguments; help, version and errors end the process.
    void setProcess(const QCoreApplication& app);
    /// Parses a forwarded list (its first element is the program). Never ends the
    /// process: a list that fails to parse, or asks for help or the version, is
    /// logged and leaves no options set. Returns whether the list parsed.
    bool setArguments(const QStringList& arguments);

    /// The link to handle: the value of --link, else the first argument that is a link
    /// ("mailto:", "xmpp:", "callto:" or "tel:"), as a desktop's "%u" hands it over.
    QString uri() const;
    bool isXMPP() const;
    bool isMailTo() const;
    bool isCallTo() const;
    bool isTel() const;
    QString emlFilePath() const;
    /// The files to attach to a new mail: --sendmailfile and the arguments that are no links.
    QStringList sendFilePaths() const;
    /// The file that describes the loopback demo server to sign in to (--demo).
    QString demoFile() const;
    /// Whether @p argument is a link (see uri()) rather than a file.
    static bool isLinkArgument(const QString& argument);
    bool isSendMailFile() const;
    bool isSet(Options option) const;

    /// Runs the actions of the last parse on @p target: link, eml, verbose, files to send.
    void execCommandLineOptions(CommandLineActionTarget* target);

    /// The help text of the parser (for a person asking on a second start).
    QString helpText() const;

protected:
    CommandLineOptions();

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_verbose;
    QCommandLineOption m_link;
    QCommandLineOption m_sendMailFile;
    QCommandLineOption m_eml;
    QCommandLineOption m_flatpak;
    QCommandLineOption m_demo;
    bool m_parsed = false;
};
