#pragma once

#include "Agent/Connection/DemoServer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class AgentManager;
class Application;
class AuthorizationForm;
class CommandLineActionTarget;
class QSplashScreen;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The part of start-up that runs once the application object exists: the
/// single-instance decision with the hand-over of a second start's arguments, the
/// accounts, the sign-in dialog when none is stored, the main window and the restart
/// after a log-out.
class Startup : public QObject
{
    Q_OBJECT

public:
    explicit Startup(Application& application, QObject* parent = nullptr);
    ~Startup() override;

    /// The message a second start sends: its arguments as a JSON array of strings, so
    /// that quotes, blanks and line breaks inside an argument arrive unchanged.
    static QByteArray forwardingMessage(const QStringList& arguments);
    /// The argument list of a forwarding message; false for a message that is not one.
    static bool parseForwardingMessage(const QByteArray& message, QStringList* arguments);

    /// Listens for the arguments later starts hand over (queued, in the GUI thread).
    void listenForSecondStarts();
    /// In a second start: hands this process's arguments to the running instance and
    /// returns true (the caller then ends with status 0, whatever the sending gave).
    bool forwardIfSecondary();

    /// Opens the accounts stored in @p databaseFolder; with none, runs the sign-in dialog
    /// modally (with @p splash hidden meanwhile; signing in at once to the demo server of
    /// --demo when it is given); then shows the main window, lets @p splash
    /// finish on it and runs what the command line asks. Returns 0 when the event loop may
    /// run, 1 when the sign-in was cancelled.
    int openWindows(const QString& databaseFolder, QSplashScreen* splash = nullptr);

    /// Where command lines are carried out; the main window unless set.
    void setActionTarget(CommandLineActionTarget* target) { m_target = target; }

    /// The hooks each account gets: the daily update check on (re)connecting, the two-factor
    /// form, and the question for a new password when the server refuses the stored one.
    static void installAccountHooks(Kestrune::Environment::XIMSSAgent* agent);

    /// Whether a log-out asked for a fresh process.
    bool restartRequested() const { return m_restartRequested; }
    /// Starts the program again with @p arguments (the program first). Called once the
    /// old application object is gone, so the new process becomes the first instance.
    static bool startAgain(const QStringList& arguments);

Q_SIGNALS:
    /// A later start handed over @p arguments (program first); @p parsed tells whether
    /// the command-line parser accepted them.
    void argumentsForwarded(const QStringList& arguments, bool parsed);

private:
    /// The avatar cache's lookup of stored photos in the current account's contacts, the
    /// accounts' own addresses it keeps, and its clearing when the current account changes.
    void connectAvatarCache(AgentManager* manager);
    void onMessageReceived(quint32 instanceId, const QByteArray& message);
    void runForwarded(const QStringList& arguments);
    void onLoggedOut();
    void rememberAccount(const QString& peer);
    /// Reads the demo server that @p path describes and trusts its authority for its host and
    /// port. On every start of a demo profile, before the stored accounts connect: a restored
    /// session needs that trust as much as a first sign-in. The error (logged) is in the result.
    static DemoServer::Reading trustDemoServer(const QString& path);
    /// Signs in to the demo server through @p form; an unusable description is shown on the
    /// form, which then waits for a sign-in by hand.
    void startDemoSignIn(const DemoServer::Reading& demo, AuthorizationForm* form);

    Application& m_application;
    CommandLineActionTarget* m_target = nullptr;
    bool m_restartRequested = false;
    bool m_windowShown = false;
    QList<QStringList> m_pending;
};
