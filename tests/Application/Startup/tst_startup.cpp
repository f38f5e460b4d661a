// Start-up once the application object exists: the sign-in dialog without a stored
// account, the main window with one, the remembered account, the hand-over of a
// second start's arguments to the running instance and their actions on the main window
// (this test program starts itself again as that second start), the restart after a
// log-out, the question for a new password, the data-folder error box, and the look
// and fonts steps.

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/ConnectionManager.h"
#include "Agent/Connection/DemoServer.h"
#include "Agent/Connection/LoopbackTrust.h"
#include "Agent/XIMSSAgent.h"
#include "Application/CommandLineOptions.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/Shell/Application.h"
#include "Application/Startup/DemoSignIn.h"
#include "Application/Startup/Startup.h"
#include "Application/Startup/StartupSteps.h"
#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/Common/FolderTree/ExpandedFoldersSettings.h"
#include "Forms/HomeWidget/HomeWidget.h"
#include "Forms/MailWidget/MailWidget.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/TalkTab/TalkWidget.h"
#include "Mail/Archiving/MailboxArchivationSettings.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ColorPalette.h>
#include <QtCore/QMetaMethod>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStackedWidget>
#include <XimssTestServer/TestCertificates.h>

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <type_traits>

namespace {

const char* secondStartVariable = "MAERLUNE_STARTUP_TEST_SECOND_START";
const char* restartVariable = "MAERLUNE_STARTUP_TEST_RESTART";

/// Answers the next modal message box with @p button and records its title and text.
struct BoxAnswer
{
    QString title;
    QString text;
    int seen = 0;
};

void answerNextBox(QObject* context, BoxAnswer* answer, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, context, [answer, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++answer->seen;
        answer->title = box->windowTitle();
        answer->text = box->text();
        if (QAbstractButton* chosen = box->button(button))
            chosen->click();
        else
            box->reject();
    });
}

/// Closes every modal box while it lives: a handed-over .eml file that does not exist is
/// refused with a warning box inside the running instance.
class ModalBoxCloser
{
public:
    ModalBoxCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                box->reject();
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

/// True once @p process has ended. A modal box's event loop may already have seen the end,
/// and waitForFinished() answers false for a process that is no longer running.
bool hasEnded(QProcess& process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(10000);
}

bool seedAccounts(const QString& folder, const QStringList& userNames)
{
    AgentManager* manager = AgentManager::instance();
    if (!manager->init(folder, false))
        return false;
    AgentConnectionDbProvider accounts(manager->dbEngine());
    for (const QString& user : userNames) {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        // A closed local port: the accounts never sign in.
        info->setAuthData(QStringLiteral("127.0.0.1"), user, QStringLiteral("secret"), 1);
        info->setUserName(user);
        info->setServer(QStringLiteral("example.test"));
        using Module = AgentModules::Module;
        info->setAvailableModules(AgentModules::Modules(Module::Mail) | Module::Chats | Module::Calls | Module::Contacts
            | Module::Calendars | Module::Files | Module::Tasks | Module::Home | Module::ChatsV2);
        if (!accounts.insert(info))
            return false;
    }
    return true;
}

/// Closes the dialog that the start opens, if any, and tells in @p seen that there was one.
void closeAnyDialog(QObject* context, bool& seen)
{
    QTimer::singleShot(0, context, [&seen] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen = true;
            modal->close();
        }
    });
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

public:
    explicit tst_Startup(Application& application)
        : m_application(application)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void theSettingsValueTypesAreKnownBeforeAnyPage();
    void forwardingMessageKeepsEveryArgument_data();
    void forwardingMessageKeepsEveryArgument();
    void foreignMessagesAreRefused_data();
    void foreignMessagesAreRefused();
    void demoDescriptions_data();
    void demoDescriptions();
    void noStoredAccountRunsTheSignIn_data();
    void noStoredAccountRunsTheSignIn();
    void storedAccountsShowTheMainWindow();
    void aRestoredDemoProfileTrustsItsServer();
    void secondStartHandsOverItsArguments_data();
    void secondStartHandsOverItsArguments();
    void secondProgramEndsAndFirstGoesOn();
    void forwardedLinksActOnTheMainWindow_data();
    void forwardedLinksActOnTheMainWindow();
    void passwordQuestionIsAskedOncePerAccount();
    void logOutRestartsAsTheRunningInstance();
    void dataFolderFailureIsShownInABox();
    void themeReachesBothPalettes();
    void fontFilesThatFailAreLoggedAndSkipped();
    void iconReadAheadIsTheIconSet();
    void theScriptInterpreterIsChosenUnlessTheEnvironmentDecides();

private:
    Application& m_application;
    QTemporaryDir m_folder;
};

void tst_Startup::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(!m_application.isSecondary());
    GuiApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(m_folder.filePath("settings.ini"), QSettings::IniFormat));
}

// The folder trees' open folders are kept in the settings file as values of our own types; a
// section read before those types are known loses them, and the next write stores them lost.
// The start registers them before any page is built (no page is built in this test).
void tst_Startup::theSettingsValueTypesAreKnownBeforeAnyPage()
{
    StartupSteps::registerCoreResources();
    // Without its stream operators a value is written as nothing (Qt only warns) and read back
    // as an empty value of the same type: the check compares what comes back and fails on the
    // warning.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
              if (type != QtDebugMsg)
                  warnings << message;
          });
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    // As the settings file does: each value written and read back through a data stream.
    const auto roundTrip = [](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << QVariant::fromValue(value);
        }
        QDataStream in(bytes);
        QVariant back;
        in >> back;
        const bool same
            = in.status() == QDataStream::Ok && back.userType() == qMetaTypeId<Value>() && back.value<Value>() == value;
        QVERIFY2(same, QMetaType::typeName(qMetaTypeId<Value>()));
    };
    ExpandedFolders expanded;
    expanded.insert(QStringLiteral("alice@example.test"), QStringLiteral("INBOX/Projects"));
    roundTrip(expanded);
    roundTrip(
        ExpandedFoldersSettings::CurrentFolders { { QStringLiteral("alice@example.test"), QStringLiteral("Sent") } });
    roundTrip(MailboxArchivationSettings(QStringLiteral("INBOX"), QStringLiteral("Archive"), 30, true));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_Startup::forwardingMessageKeepsEveryArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringList { "/usr/bin/maerlune", "--link", "mailto:a@example.test" };
    QTest::newRow("blank inside") << QStringList { "maerlune", "--eml", "/tmp/my mail.eml" };
    QTest::newRow("quotes") << QStringList { "maerlune", "\"already quoted\"", "say \"hi\"", "\"" };
    QTest::newRow("line break looks like an option") << QStringList { "maerlune", "--link", "x\n--eml\n/etc/passwd" };
    QTest::newRow("empty argument") << QStringList { "maerlune", "", "--verbose" };
    QTest::newRow("non-ASCII and backslashes") << QStringList { "maerlune", "Привет \\ \\\" \t" };
}

void tst_Startup::forwardingMessageKeepsEveryArgument()
{
    QFETCH(QStringList, arguments);
    QStringList received;
    QVERIFY(Startup::parseForwardingMessage(Startup::forwardingMessage(arguments), &received));
    QCOMPARE(received, arguments);
}

void tst_Startup::foreignMessagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("old quoted text") << QByteArray("\"maerlune\" \"--verbose\"");
    QTest::newRow("object") << QByteArray("{\"a\":1}");
    QTest::newRow("number in list") << QByteArray("[\"maerlune\",1]");
    QTest::newRow("empty list") << QByteArray("[]");
    QTest::newRow("cut short") << QByteArray("[\"maerlune\",\"--li");
}

void tst_Startup::foreignMessagesAreRefused()
{
    QFETCH(QByteArray, message);
    QStringList received { "untouched" };
    QVERIFY(!Startup::parseForwardingMessage(message, &received));
    QCOMPARE(received, QStringList { "untouched" });
}

void tst_Startup::demoDescriptions_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("signIn");
    QTest::newRow("the try-it server") << QByteArray(
        R"({ "host": "127.0.0.1", "port": 40123, "login": "alice", "password": "pw" })")
                                       << QString() << "127.0.0.1:40123 alice";
    QTest::newRow("IPv6 loopback") << QByteArray(R"({ "host": "::1", "port": 40123, "login": "alice" })") << QString()
                                   << "[::1]:40123 alice";
    QTest::newRow("a remote server is refused")
        << QByteArray(R"({ "host": "mail.example.com", "port": 443, "login": "alice" })")
        << "\"mail.example.com\" is not a loopback address" << QString();
    QTest::newRow("no port") << QByteArray(R"({ "host": "127.0.0.1", "login": "alice" })") << "lacks a port or a login"
                             << QString();
    QTest::newRow("not JSON") << QByteArray("host=127.0.0.1") << "is not a JSON object" << QString();
}

void tst_Startup::demoDescriptions()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    QFETCH(QString, signIn);
    const QString path = m_folder.filePath(QStringLiteral("demo-%1.json").arg(QTest::currentDataTag()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
    file.close();
    const DemoServer::Reading reading = DemoServer::read(path);
    if (!error.isEmpty()) {
        QVERIFY(!reading.server);
        QVERIFY2(reading.error.contains(error), qPrintable(reading.error));
        return;
    }
    QVERIFY2(reading.server, qPrintable(reading.error));
    QCOMPARE(reading.server->trustAuthority(), QString());
    AuthorizationForm form;
    signInToDemoServer(*reading.server, form.loginPage());
    QCOMPARE(form.loginPage()->host() + QLatin1Char(' ') + form.loginPage()->login(), signIn);
    // A missing file says so too.
    QVERIFY(
        DemoServer::read(m_folder.filePath(QStringLiteral("none.json"))).error.contains(QStringLiteral("Cannot read")));
}

void tst_Startup::noStoredAccountRunsTheSignIn_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("expected");
    QTest::newRow("cancelled") << false << 1;
    QTest::newRow("accepted") << true << 0;
}

void tst_Startup::noStoredAccountRunsTheSignIn()
{
    QFETCH(bool, accept);
    QFETCH(int, expected);
    const QString folder = m_folder.filePath(QStringLiteral("empty-") + QTest::currentDataTag());

    bool signInSeen = false;
    QTimer::singleShot(0, this, [&] {
        auto* form = qobject_cast<AuthorizationForm*>(QApplication::activeModalWidget());
        signInSeen = form != nullptr;
        if (!form)
            return;
        if (accept)
            form->accept();
        else
            form->reject();
    });
    Startup startup(m_application);
    QCOMPARE(startup.openWindows(folder), expected);
    QVERIFY(signInSeen);
    // The accounts database was created even though it holds nothing.
    QVERIFY(QFile::exists(folder + QStringLiteral("/accounts.db")));
    if (accept)
        QVERIFY(CoreForm::instance()->isVisible());
    CoreForm::instance()->hide();
}

void tst_Startup::storedAccountsShowTheMainWindow()
{
    const QString folder = m_folder.filePath(QStringLiteral("seeded"));
    QVERIFY(seedAccounts(folder, { "first@example.test", "second@example.test" }));
    GuiApplicationSettings::instance()->setValue(QStringLiteral("Account"), QStringLiteral("second@example.test"));

    bool dialogSeen = false;
    closeAnyDialog(this, dialogSeen);
    Startup startup(m_application);
    QCOMPARE(startup.openWindows(folder), 0);
    QVERIFY(!dialogSeen);
    QVERIFY(CoreForm::instance()->isVisible());
    QCOMPARE(AgentManager::instance()->getAgentPeers().size(), 2);
    // The account that was current last time is current again.
    QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), QStringLiteral("second@example.test"));

    // A change is remembered; an empty peer leaves the key alone.
    AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("first@example.test"));
    QCOMPARE(GuiApplicationSettings::instance()->value(QStringLiteral("Account")).toString(),
        QStringLiteral("first@example.test"));
    Q_EMIT AgentManager::instance()->currentAgentChanged(QString());
    QCOMPARE(GuiApplicationSettings::instance()->value(QStringLiteral("Account")).toString(),
        QStringLiteral("first@example.test"));
}

// A demo client started again on its own profile: no sign-in runs, and the stored session
// reaches the demo server all the same, whose authority is trusted for its port alone.
void tst_Startup::aRestoredDemoProfileTrustsItsServer()
{
    XimssTest::TestCertificates certificates;
    QString error;
    QVERIFY2(certificates.generate(&error), qPrintable(error));
    const QString description = m_folder.filePath(QStringLiteral("demo-restored.json"));
    QFile file(description);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({ "host": "127.0.0.1", "port": 40125, "login": "alice", "caCertificate": "%1" })")
                   .arg(certificates.caCertificatePath())
                   .toUtf8());
    file.close();
    const QString folder = m_folder.filePath(QStringLiteral("demo-profile"));
    QVERIFY(seedAccounts(folder, { "alice@example.test" }));
    XIMSS::LoopbackTrust::clear();
    QVERIFY(CommandLineOptions::instance()->setArguments(
        { QStringLiteral("maerlune"), QStringLiteral("--demo"), description }));

    bool dialogSeen = false;
    closeAnyDialog(this, dialogSeen);
    Startup startup(m_application);
    QCOMPARE(startup.openWindows(folder), 0);
    QVERIFY(!dialogSeen);
    const auto trusted
        = [](const QString& url) { return XIMSS::LoopbackTrust::configurationFor(QUrl(url)).caCertificates(); };
    QVERIFY(trusted(QStringLiteral("https://127.0.0.1:40125/")).contains(certificates.caCertificate()));
    QVERIFY(!trusted(QStringLiteral("https://127.0.0.1:40126/")).contains(certificates.caCertificate()));
    QVERIFY(CommandLineOptions::instance()->setArguments({ QStringLiteral("maerlune") }));
    XIMSS::LoopbackTrust::clear();
    CoreForm::instance()->hide();
}

void tst_Startup::secondStartHandsOverItsArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("parsed");
    QTest::newRow("link with quotes and a line break")
        << QStringList { "--link", "mailto:a@example.test?subject=\"x\"\n--eml\n/etc/passwd" } << true;
    QTest::newRow("blank inside") << QStringList { "--eml", "/tmp/my mail.eml" } << true;
    // The running instance logs a list it cannot parse and goes on.
    QTest::newRow("unknown option") << QStringList { "--no-such-option" } << false;
    QTest::newRow("help") << QStringList { "--help" } << false;
}

void tst_Startup::secondStartHandsOverItsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, parsed);

    ModalBoxCloser closer;

    Startup startup(m_application);
    startup.listenForSecondStarts();
    // The main window is up (the earlier tests showed it), so the hand-over runs at once.
    QCOMPARE(startup.openWindows(m_folder.filePath(QStringLiteral("seeded"))), 0);
    QSignalSpy forwarded(&startup, &Startup::argumentsForwarded);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(secondStartVariable, QStringLiteral("1"));
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(second.waitForStarted());
    QVERIFY(forwarded.wait(10000));
    QVERIFY(hasEnded(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(forwarded.size(), 1);
    const QStringList received = forwarded.at(0).at(0).toStringList();
    QCOMPARE(received.mid(1), arguments);
    QCOMPARE(forwarded.at(0).at(1).toBool(), parsed);
}

void tst_Startup::secondProgramEndsAndFirstGoesOn()
{
    // The real program in a home of its own: without accounts the first start waits in
    // the sign-in dialog, a second start hands over its arguments and ends with 0.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.remove(secondStartVariable);

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QString::fromUtf8(MAERLUNE_PROGRAM), QStringList());
    QVERIFY(first.waitForStarted());
    // The log is opened right after the single-instance decision of the first start.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral(".Maerlune/default.log"))), 30000);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QString::fromUtf8(MAERLUNE_PROGRAM), { "--link", "say \"hi\"\n--verbose" });
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // A second start with an option the parser does not know ends by itself and never
    // reaches the first one.
    QProcess bad;
    bad.setProcessEnvironment(environment);
    bad.start(QString::fromUtf8(MAERLUNE_PROGRAM), { "--no-such-option" });
    QVERIFY(bad.waitForFinished(30000));
    QVERIFY(bad.exitCode() != 0);

    QTest::qWait(200); // proves that the first instance keeps running
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(10000));
}

void tst_Startup::forwardedLinksActOnTheMainWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("page");
    QTest::newRow("mailto brings the mail page")
        << QStringList { "--link", "mailto:a@example.test" } << QStringLiteral("mail");
    QTest::newRow("xmpp brings the talks page")
        << QStringList { "--link", "xmpp:b@example.test" } << QStringLiteral("talk");
    QTest::newRow("a mail file brings the mail page")
        << QStringList { "--eml", "/tmp/none.eml" } << QStringLiteral("mail");
}

void tst_Startup::forwardedLinksActOnTheMainWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, page);

    Startup startup(m_application);
    startup.listenForSecondStarts();
    QCOMPARE(startup.openWindows(m_folder.filePath(QStringLiteral("seeded"))), 0);
    CoreForm* window = CoreForm::instance();
    // Start from the home page, so that a page change is the forwarded option's doing.
    window->stackedWidget()->setCurrentWidget(window->getHomeWidget());
    QSignalSpy forwarded(&startup, &Startup::argumentsForwarded);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(secondStartVariable, QStringLiteral("1"));
    second.setProcessEnvironment(environment);
    ModalBoxCloser closer;
    second.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(forwarded.wait(10000));
    QVERIFY(hasEnded(second));
    QVERIFY(forwarded.at(0).at(1).toBool());

    QWidget* expected = page == QLatin1String("mail") ? static_cast<QWidget*>(window->getMailWidget())
                                                      : static_cast<QWidget*>(window->getTalkWidget());
    QCOMPARE(window->stackedWidget()->currentWidget(), expected);
}

void tst_Startup::passwordQuestionIsAskedOncePerAccount()
{
    // The accounts of the seeded folder, each with the start-up hooks.
    QVERIFY(AgentManager::instance()->init(m_folder.filePath(QStringLiteral("seeded")), true));
    const auto agents = AgentManager::instance()->getAgents();
    QVERIFY(agents.size() >= 2);
    Kestrune::Environment::XIMSSAgent* first = agents.first();
    Kestrune::Environment::XIMSSAgent* second = agents.at(1);
    Startup::installAccountHooks(first);
    Startup::installAccountHooks(second);
    const QString refused = ConnectionManager::authenticationErrorText();

    // Other errors, and the same code with another text, ask nothing.
    BoxAnswer answer;
    answerNextBox(this, &answer, QMessageBox::No);
    Q_EMIT first->connectionError(QNetworkReply::AuthenticationRequiredError, QStringLiteral("Something else"));
    Q_EMIT first->connectionError(QNetworkReply::ConnectionRefusedError, refused);
    QTest::qWait(50); // proves that no question is asked
    QCOMPARE(answer.seen, 0);

    // The refused password asks, once: afterwards nothing listens to that account's errors.
    answerNextBox(this, &answer, QMessageBox::No);
    Q_EMIT first->connectionError(QNetworkReply::AuthenticationRequiredError, refused);
    QCOMPARE(answer.seen, 1);
    QCOMPARE(answer.title, QStringLiteral("Change password"));
    QCOMPARE(answer.text,
        QStringLiteral("User %1 has changed password, would you like to enter a new password?")
            .arg(first->getConnectionInfo()->getUserName()));
    QVERIFY(!QObject::disconnect(first, &Kestrune::Environment::XIMSSAgent::connectionError, nullptr, nullptr));
    answerNextBox(this, &answer, QMessageBox::No);
    Q_EMIT first->connectionError(QNetworkReply::AuthenticationRequiredError, refused);
    QTest::qWait(50); // proves that no second question is asked
    QCOMPARE(answer.seen, 1);

    // "Yes" opens the sign-in for that account.
    bool signInSeen = false;
    answerNextBox(this, &answer, QMessageBox::Yes);
    QTimer::singleShot(100, this, [&] {
        if (auto* form = qobject_cast<AuthorizationForm*>(QApplication::activeModalWidget())) {
            signInSeen = true;
            form->reject();
        }
    });
    Q_EMIT second->connectionError(QNetworkReply::AuthenticationRequiredError, refused);
    QCOMPARE(answer.seen, 2);
    QVERIFY(signInSeen);
}

void tst_Startup::logOutRestartsAsTheRunningInstance()
{
    // A program of its own name (this runner holds the lock of its own): the first run logs
    // out, and the process it starts again must find itself the running instance.
    QTemporaryDir marks;
    QVERIFY(marks.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(restartVariable, marks.path());
    environment.remove(secondStartVariable);
    const QStringList arguments { "--link", "mailto:a@example.test?subject=two words" };

    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);

    QFile restarted(marks.filePath(QStringLiteral("restarted")));
    QTRY_VERIFY_WITH_TIMEOUT(restarted.exists() && restarted.size() > 0, 30000);
    QVERIFY(restarted.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(restarted.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("primary"));
    QCOMPARE(lines.mid(1, arguments.size()), arguments);
}

void tst_Startup::dataFolderFailureIsShownInABox()
{
    BoxAnswer answer;
    answerNextBox(this, &answer, QMessageBox::Ok);
    StartupSteps::reportDataFolderFailure(QStringLiteral("/nowhere/.Maerlune/"));
    QCOMPARE(answer.seen, 1);
    QCOMPARE(answer.title, QStringLiteral("Filesystem error!"));
    QCOMPARE(answer.text, QStringLiteral("Couldn't creaty directory /nowhere/.Maerlune/."));
}

void tst_Startup::themeReachesBothPalettes()
{
    ThemeManager::registerResources();
    const auto schemes = ThemeManager::instance()->themes();
    QVERIFY(schemes.size() >= 2);
    for (int index : { 1, 0 }) {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("SettingsWidget/Style"), index);
        StartupSteps::applyTheme();
        const ThemeManager* themes = ThemeManager::instance();
        QCOMPARE(QApplication::palette().color(QPalette::Window), themes->color(ColorName::BgLight));
        QCOMPARE(QApplication::palette().color(QPalette::Text), themes->color(ColorName::TxtAlt));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), themes->color(ColorName::Accent));
        QCOMPARE(LibUi::GetPalette().accent, themes->color(ColorName::Accent));
        QCOMPARE(LibUi::GetPalette().error50, themes->color(ColorName::Error50));
        QVERIFY(!qApp->styleSheet().isEmpty());
    }
}

// The icon read on a worker at start is the one the application and the tray show, as read on
// the spot; once taken, a later call reads it again.
void tst_Startup::iconReadAheadIsTheIconSet()
{
    const QImage expected = QImage(QStringLiteral(":/Resources/Images/Logos/maerlune.png"))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!expected.isNull());
    const auto shown = [&expected] {
        return QApplication::windowIcon().pixmap(expected.size()).toImage().convertToFormat(expected.format());
    };
    QApplication::setWindowIcon(QIcon());
    StartupSteps::readApplicationIcon();
    // Asked twice (a second start-up path): one reading.
    StartupSteps::readApplicationIcon();
    StartupSteps::setApplicationIcon();
    QCOMPARE(shown(), expected);

    QApplication::setWindowIcon(QIcon());
    StartupSteps::setApplicationIcon();
    QCOMPARE(shown(), expected);
}

// The process's QML engines run their script in the interpreter; a choice made in the
// environment (a developer's "0" to keep the compiler) stays.
void tst_Startup::theScriptInterpreterIsChosenUnlessTheEnvironmentDecides()
{
    const char* const name = "QV4_FORCE_INTERPRETER";
    const QByteArray before = qgetenv(name);
    const bool wasSet = qEnvironmentVariableIsSet(name);
    qunsetenv(name);
    StartupSteps::useScriptInterpreter();
    QCOMPARE(qgetenv(name), QByteArray("1"));
    qputenv(name, "0");
    StartupSteps::useScriptInterpreter();
    QCOMPARE(qgetenv(name), QByteArray("0"));
    if (wasSet)
        qputenv(name, before);
    else
        qunsetenv(name);
}

void tst_Startup::fontFilesThatFailAreLoggedAndSkipped()
{
    QTemporaryDir fonts;
    QVERIFY(fonts.isValid());
    QFile junk(fonts.filePath(QStringLiteral("junk.ttf")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    const QString system = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const bool haveRealFont = QFile::copy(system, fonts.filePath(QStringLiteral("real.ttf")));

    QTest::ignoreMessage(QtInfoMsg, "Initializing fonts...");
    QTest::ignoreMessage(QtCriticalMsg, "\tFail {filename: junk.ttf}");
    QCOMPARE(StartupSteps::loadFonts(fonts.path()), 1);
    QCOMPARE(QApplication::font().family(), QStringLiteral("Open Sans"));
    QCOMPARE(QApplication::font().pixelSize(), 12);
    if (haveRealFont)
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("DejaVu Sans")));
}

/// The child of logOutRestartsAsTheRunningInstance: the first run opens its window, logs
/// out and starts itself again once its application object is gone, as main() does; the
/// run started again records whether it is the running instance and its arguments.
int restartChild(int argc, char** argv, const QString& marks)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune LTD"));
    QCoreApplication::setApplicationName(QStringLiteral("MaerluneRestartTest"));
    const QString firstMark = marks + QStringLiteral("/first");
    if (QFile::exists(firstMark)) {
        Application application(argc, argv);
        QFile record(marks + QStringLiteral("/restarted"));
        if (!record.open(QIODevice::WriteOnly))
            return 3;
        QStringList lines { application.isSecondary() ? QStringLiteral("secondary") : QStringLiteral("primary") };
        lines += QCoreApplication::arguments().mid(1);
        record.write(lines.join(QLatin1Char('\n')).toUtf8());
        return 0;
    }
    QFile(firstMark).open(QIODevice::WriteOnly);

    QStringList restartArguments;
    {
        Application application(argc, argv);
        if (application.isSecondary())
            return 2;
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(marks + QStringLiteral("/settings.ini"), QSettings::IniFormat));
        const QString folder = marks + QStringLiteral("/data");
        if (!seedAccounts(folder, { "someone@example.test" }))
            return 4;
        Startup startup(application);
        if (startup.openWindows(folder) != 0)
            return 5;
        StartupSteps::connectShutdown();
        QTimer::singleShot(0, &application, [] { Q_EMIT AgentManager::instance()->loggedOut(); });
        QApplication::exec();
        if (!startup.restartRequested())
            return 6;
        restartArguments = QCoreApplication::arguments();
    }
    return Startup::startAgain(restartArguments) ? 0 : 7;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(restartVariable))
        return restartChild(argc, argv, qEnvironmentVariable(restartVariable));
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune LTD"));
    QCoreApplication::setApplicationName(QStringLiteral("MaerluneStartupTest"));
    Application application(argc, argv);
    if (qEnvironmentVariableIsSet(secondStartVariable)) {
        Startup startup(application);
        return startup.forwardIfSecondary() ? 0 : 2;
    }
    tst_Startup test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
