// Start-up once the application object exists: the sign-in dialog without a stored
// account, the main window with one, the remembered account, and the hand-over of a
// second start's arguments to the running instance (this test program starts itself
// again as that second start).

#include "Agent/AgentConnectionDbProvider.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSConnectionInfo.h"
#include "Authorization/AuthorizationForm.h"
#include "CoreForm.h"
#include "Settings/GuiApplicationSettings.h"
#include "Shell/Application.h"
#include "Startup/Startup.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

namespace {

const char* secondStartVariable = "MAERLUNE_STARTUP_TEST_SECOND_START";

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
        if (!accounts.insert(info))
            return false;
    }
    return true;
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
    void forwardingMessageKeepsEveryArgument_data();
    void forwardingMessageKeepsEveryArgument();
    void foreignMessagesAreRefused_data();
    void foreignMessagesAreRefused();
    void noStoredAccountRunsTheSignIn_data();
    void noStoredAccountRunsTheSignIn();
    void storedAccountsShowTheMainWindow();
    void secondStartHandsOverItsArguments_data();
    void secondStartHandsOverItsArguments();
    void secondProgramEndsAndFirstGoesOn();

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
    QTimer::singleShot(0, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogSeen = true;
            modal->close();
        }
    });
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
    QVERIFY(second.waitForFinished(10000));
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

    QTest::qWait(200);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(10000));
}

int main(int argc, char** argv)
{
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
