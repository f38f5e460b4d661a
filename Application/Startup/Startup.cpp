/*
 * Hands a second start's arguments to the running instance, or else brings up the accounts and the
 * main window. openWindows() carries the main path: it connects the account hooks and the avatar
 * cache before the accounts are initialised, runs a sign-in dialog if there are none, and then
 * shows the window. Arguments from later starts reach onMessageReceived(), wait in m_pending until
 * m_windowShown is set, and then run in order of arrival. A log-out sets a flag and quits;
 * startAgain() is the separate step that launches the new process.
 */
#include "Application/Startup/Startup.h"
#include "Application/Startup/DemoSignIn.h"
#include "Application/Startup/StartupTiming.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/ConnectionManager.h"
#include "Agent/Connection/DemoServer.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/CommandLineOptions.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/Shell/Application.h"
#include "Application/ShellUi/ApplicationUpdater.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QDebug>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSplashScreen>

#include <utility>

using Kestrune::Environment::XIMSSAgent;

namespace {

// The settings key that openWindows() reads and rememberAccount() writes; both must use the same
// one.
const QString accountKey = QStringLiteral("Account");

// Blocks until the dialog closes. The form must be on the heap, because either outcome schedules
// its deletion, and the caller must not use it afterwards.
void runModally(AuthorizationForm* form)
{
    QObject::connect(form, &QDialog::accepted, form, &QObject::deleteLater);
    QObject::connect(form, &QDialog::rejected, form, &QObject::deleteLater);
    form->exec();
}

} // namespace

void Startup::installAccountHooks(XIMSSAgent* agent)
{
    // The agent is sender and context at once, so these hooks need no Startup object and end with
    // the agent.
    QObject::connect(
        agent, &XIMSSAgent::connected, agent, [] { ApplicationUpdater::instance()->checkUpdateDaily(true); },
        Qt::DirectConnection);
    QObject::connect(
        agent, &XIMSSAgent::reconnected, agent, [] { ApplicationUpdater::instance()->checkUpdateDaily(true); },
        Qt::DirectConnection);
    QObject::connect(
        agent, &XIMSSAgent::needX2Auth, agent,
        [agent](const XIMSS::X2Auth& x2auth) {
            // Shown with show(), not exec(): the form is modal, yet this slot returns to the agent
            // at once instead of holding it in a nested event loop.
            auto* form = new AuthorizationForm(agent, x2auth, CoreForm::instance());
            QObject::connect(form, &QDialog::accepted, form, &QObject::deleteLater);
            QObject::connect(form, &QDialog::rejected, form, &QObject::deleteLater);
            form->setModal(true);
            form->show();
        },
        Qt::DirectConnection);
    QObject::connect(
        agent, &XIMSSAgent::connectionError, agent,
        [agent](QNetworkReply::NetworkError code, const QString& text) {
            // Both the code and the text must match. Any other connection error leaves the hook in
            // place, so a password refused later still raises the question.
            if (code != QNetworkReply::AuthenticationRequiredError
                || text != ConnectionManager::authenticationErrorText())
                return;
            // Asked at most once per account: nothing listens to its errors from here on.
            QObject::disconnect(agent, &XIMSSAgent::connectionError, nullptr, nullptr);
            // Without connection info the question is still asked, with an empty user name.
            const QString user = agent->getConnectionInfo() ? agent->getConnectionInfo()->getUserName() : QString();
            const int answer = StyledMessageBox::question(nullptr, QStringLiteral("Change password"),
                QStringLiteral("User %1 has changed password, would you like to enter a new password?").arg(user),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
            if (answer == QMessageBox::Yes)
                runModally(new AuthorizationForm(agent, nullptr));
        },
        Qt::DirectConnection);
}

// Only a reference to the application is kept, so it must outlive this object.
Startup::Startup(Application& application, QObject* parent)
    : QObject(parent)
    , m_application(application)
{
}

Startup::~Startup() = default;

QByteArray Startup::forwardingMessage(const QStringList& arguments)
{
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
}

// The caller's list is written only after the whole array has been checked, so it is unchanged on
// false. For example, ["app","a b"] gives two arguments, while ["app",5], {} and [] are refused.
bool Startup::parseForwardingMessage(const QByteArray& message, QStringList* arguments)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    QStringList list;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return false;
        list << value.toString();
    }
    if (list.isEmpty())
        return false;
    *arguments = list;
    return true;
}

void Startup::listenForSecondStarts()
{
    // A queued message is handled once an event loop runs, and the sign-in dialog's own loop
    // counts too. That is why the handler checks m_windowShown.
    connect(&m_application, &Application::receivedMessage, this, &Startup::onMessageReceived, Qt::QueuedConnection);
}

bool Startup::forwardIfSecondary()
{
    if (!m_application.isSecondary())
        return false;
    // A failed send is only logged, since returning false would tell the caller that this is the
    // first instance.
    if (!m_application.sendMessage(forwardingMessage(QCoreApplication::arguments()), 100))
        qWarning() << "Handing the arguments to the running instance failed.";
    return true;
}

void Startup::onMessageReceived(quint32 instanceId, const QByteArray& message)
{
    Q_UNUSED(instanceId)
    if (message.isEmpty()) {
        qWarning() << "Empty message received!";
        return;
    }
    QStringList arguments;
    if (!parseForwardingMessage(message, &arguments)) {
        qWarning() << "A forwarded command line that is not a list of arguments was ignored.";
        return;
    }
    // A start that comes while the sign-in dialog is open waits for the main window.
    if (!m_windowShown) {
        m_pending.append(arguments);
        return;
    }
    runForwarded(arguments);
}

// Raising the window does not depend on the parsing, so a start with a refused command line still
// brings it forward. The signal follows in both cases.
void Startup::runForwarded(const QStringList& arguments)
{
    CoreForm::instance()->activateCoreWindow();
    // A list the parser refuses (or that asks for help) is logged there and runs nothing.
    const bool parsed = CommandLineOptions::instance()->setArguments(arguments);
    if (parsed)
        CommandLineOptions::instance()->execCommandLineOptions(m_target);
    Q_EMIT argumentsForwarded(arguments, parsed);
}

void Startup::connectAvatarCache(AgentManager* manager)
{
    // The accounts are looked at on the thread that asks for a new address; the returned task
    // runs on the cache's worker and reaches the contacts only through the guarded plug-in.
    AvatarStorage::setContactLookup([](const QString& address) -> AvatarStorage::LookupTask {
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
        ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
        if (!contacts) {
            return {};
        }
        // The address is captured by value because the reference may not outlast this call. If the
        // plug-in is already gone when the task starts, the result is a null peer.
        return [guarded = QPointer<ContactsManager>(contacts), address]() -> QSharedPointer<Peer> {
            const QPointer<ContactsManager> plugin = guarded;
            return plugin ? plugin->findPeer(address) : QSharedPointer<Peer>();
        };
    });
    // The list is built anew at each call, so accounts added or removed later are taken into
    // account.
    AvatarStorage::setOwnAddresses([] {
        QStringList addresses;
        for (Kestrune::Environment::XIMSSAgent* agent : AgentManager::instance()->getAgents()) {
            addresses << agent->peer();
        }
        return addresses;
    });
    // Lookups go through the current account's contacts, so results cached for the previous
    // account must not carry over.
    connect(
        manager, &AgentManager::currentAgentChanged, this, [] { AvatarStorage::instance()->clear(); },
        Qt::DirectConnection);
}

int Startup::openWindows(const QString& databaseFolder, QSplashScreen* splash)
{
    AgentManager* manager = AgentManager::instance();
    // Connected before init(), or accounts added during it would miss their hooks. Accounts added
    // later through the sign-in dialog get them the same way.
    connect(manager, &AgentManager::agentAdded, this, &Startup::installAccountHooks, Qt::DirectConnection);
    connectAvatarCache(manager);
    const QString demoFile = CommandLineOptions::instance()->demoFile();
    const DemoServer::Reading demo = demoFile.isEmpty() ? DemoServer::Reading() : trustDemoServer(demoFile);
    manager->init(databaseFolder, true);

    // Restore the account that was current last time, then start remembering changes.
    const QString remembered
        = GuiApplicationSettings::instance()->value(accountKey, manager->getCurrentAgentPeer()).toString();
    // A remembered account that no longer exists is skipped, which leaves the manager's own choice
    // current.
    if (!remembered.isEmpty() && manager->containsAgent(remembered))
        manager->setCurrentAgentPeer(remembered);
    connect(manager, &AgentManager::currentAgentChanged, this, &Startup::rememberAccount, Qt::DirectConnection);

    if (manager->getAgentPeers().isEmpty()) {
        if (splash)
            splash->close();
        auto* form = new AuthorizationForm();
        connect(form, &QDialog::accepted, form, &QObject::deleteLater);
        connect(form, &QDialog::rejected, form, &QObject::deleteLater);
        // This may come before exec() because the login click is only queued; the dialog's event
        // loop delivers it.
        if (!demoFile.isEmpty())
            startDemoSignIn(demo, form);
        // Cancelling returns before the main window is created, and m_windowShown stays false.
        if (form->exec() != QDialog::Accepted)
            return 1;
        if (splash)
            splash->show();
    }

    // Connected only after the dialog, so a log-out signalled while it is open does not request a
    // restart.
    connect(manager, &AgentManager::loggedOut, this, &Startup::onLoggedOut, Qt::DirectConnection);
    CoreForm* window = CoreForm::instance();
    // A target set earlier through setActionTarget() is kept; the window is only the default.
    if (!m_target)
        m_target = window;
    StartupTiming::markFirstPaint(window);
    window->show();
    if (splash)
        splash->finish(window);
    m_windowShown = true;
    CommandLineOptions::instance()->execCommandLineOptions(m_target);
    // This process's own command line has run by now, and the held ones follow. Emptying the
    // member before the loop keeps a held list from being run twice.
    const QList<QStringList> pending = std::exchange(m_pending, {});
    for (const QStringList& arguments : pending)
        runForwarded(arguments);
    return 0;
}

DemoServer::Reading Startup::trustDemoServer(const QString& path)
{
    DemoServer::Reading reading = DemoServer::read(path);
    if (reading.server)
        reading.error = reading.server->trustAuthority();
    // A failed read and a failed trust step end alike, with an error text and no server, so
    // startDemoSignIn() only has to test the server.
    if (!reading.error.isEmpty()) {
        qWarning().noquote() << reading.error;
        reading.server.reset();
    }
    return reading;
}

void Startup::startDemoSignIn(const DemoServer::Reading& demo, AuthorizationForm* form)
{
    if (!demo.server) {
        // The ordinary sign-in stays: the person may still sign in by hand.
        form->setState(AuthorizationState::Login | AuthorizationState::Error, QString(), demo.error);
        return;
    }
    signInToDemoServer(*demo.server, form->loginPage());
}

void Startup::rememberAccount(const QString& peer)
{
    // An empty name means no account is current. Skipping it keeps the last real account stored
    // for the next start.
    if (peer.isEmpty())
        return;
    GuiApplicationSettings::instance()->setValue(accountKey, peer);
    GuiApplicationSettings::instance()->sync();
}

void Startup::onLoggedOut()
{
    // The fresh process starts once this one has let go of the single-instance lock.
    m_restartRequested = true;
    // This only asks the event loop to end; the new process is left to whoever reads
    // restartRequested() afterwards.
    QCoreApplication::quit();
}

bool Startup::startAgain(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    // The first entry is the program and the rest are passed as a list, so blanks need no quoting:
    // {"app", "a b"} starts app with the single argument "a b". The detached process lives on
    // after this one ends.
    return QProcess::startDetached(arguments.first(), arguments.mid(1));
}
