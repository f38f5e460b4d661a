// The log files of a whole client session against the loopback server, logging set up as
// start-up sets it: alice signs in with the demo's mailbox, every page is opened, the server
// forgets her session (the restore fails and a new login follows) and every page is opened
// again. A session id gives access to its session and the logs are offered for sending, so no
// id the server handed out is in any log file, whole.

#include "MainWindowTestSupport.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Logging/LoggerRegistry.h"
#include "Logging/QDebugMessageHandler.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <XimssTestServer/XimssTestServer.h>

#include <cstdio>

using namespace MainWindowTest;
using Type = MainSidebar::WidgetType;
using Kestrune::Environment::XIMSSAgent;

class CoreFormLogsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_logs;
    Environment* m_env = nullptr;

    /// Opens every page once, as the user does.
    static void openEveryPage(CoreForm& window)
    {
        for (Type type : { Type::Mails, Type::Chats, Type::ChatsV2, Type::CallHistory, Type::Contacts,
                 Type::Calendars, Type::Files, Type::Tasks, Type::Settings, Type::Home }) {
            if (QAbstractButton* button = window.sidebar()->buttonBy(type); button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_logs.isValid());
        auto* registry = Kestrune::LoggerRegistry::instance();
        registry->setLevel(Kestrune::LoggerLevel::info);
        registry->setPath(m_logs.path() + QLatin1Char('/'));
        registry->registerLogger(std::string("environment"));
        registry->registerLogger(std::string("database"));
        QDebugMessageHandler::installMessageHandler();
        m_env = new Environment;
        ChatV2::ChatManager::registerPlugin();
        ChatViewModels::registerMetaTypes();
    }
    void cleanupTestCase() { delete m_env; }

    void noLogFileHoldsASessionIdTheServerHandedOut()
    {
        XimssTest::XimssTestServer server;
        QString error;
        QVERIFY2(server.loadFixture(QStringLiteral(MAERLUNE_DEMO_FIXTURE), &error), qPrintable(error));
        QVERIFY(server.listen());
        m_env->reset();
        XIMSSAgent* alice = Environment::startWithStoredAccount(server.port());
        QVERIFY(alice);
        QSet<QString> handedOut;
        {
            CoreForm window;
            window.resize(1280, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE_WITH_TIMEOUT(alice->state(), XIMSSAgent::Authorized, 20000);
            openEveryPage(window);
            QVERIFY(server.waitSettled(20000));
            const QString first = alice->getConnectionInfo()->getSessionId();
            QVERIFY(!first.isEmpty());
            for (const QString& id : server.sessionIds())
                handedOut << id;

            // The server forgets the session: the long poll fails, the restore finds the session
            // unknown, and a new login follows.
            QVERIFY(server.endSession(first));
            QTRY_VERIFY_WITH_TIMEOUT(alice->getConnectionInfo()->getSessionId() != first
                    && !alice->getConnectionInfo()->getSessionId().isEmpty(),
                30000);
            QTRY_COMPARE_WITH_TIMEOUT(alice->state(), XIMSSAgent::Authorized, 20000);
            openEveryPage(window);
            QVERIFY(server.waitSettled(20000));
            for (const QString& id : server.sessionIds())
                handedOut << id;
            handedOut << first;
        }
        AgentManager::instance()->init(AgentManager::instance()->databaseFolder() + QStringLiteral("-after"), false);
        Kestrune::LoggerRegistry::instance()->flush();
        QVERIFY(handedOut.size() >= 2);

        const QStringList files = QDir(m_logs.path()).entryList({ QStringLiteral("*.log") }, QDir::Files);
        QVERIFY2(files.contains(QStringLiteral("default.log")), qPrintable(files.join(QLatin1Char(' '))));
        QStringList found;
        qint64 bytes = 0;
        for (const QString& name : files) {
            QFile file(QDir(m_logs.path()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            int number = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                bytes += line.size();
                ++number;
                for (const QString& id : qAsConst(handedOut)) {
                    if (line.contains(id))
                        found << QStringLiteral("%1:%2: %3").arg(name).arg(number).arg(line.trimmed().left(300));
                }
            }
        }
        // The session was logged at all: otherwise the check proves nothing.
        QVERIFY(bytes > 10000);
        for (const QString& line : qAsConst(found))
            std::fprintf(stderr, "%s\n", qPrintable(line));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 log lines hold a session id").arg(found.size())));
    }
};

QTEST_MAIN(CoreFormLogsTest)
#include "tst_coreformlogs.moc"
