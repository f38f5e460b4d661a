// The log files of a whole client session against the loopback server, logging set up as
// start-up sets it: alice signs in with the demo's mailbox, every page is opened, the server
// forgets her session (the restore fails and a new login follows) and every page is opened
// again. A session id gives access to its session and the logs are offered for sending, so no
// id the server handed out is in any log file, whole.

#include "../../Support/WindowWaits.h"
#include "DemoMailboxSupport.h"

#include "ChatV2/ChatManager.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Logging/LoggerRegistry.h"
#include "Logging/QDebugMessageHandler.h"
#include "Storage/StorageManager.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <XimssTestServer/XimssTestServer.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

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
        for (Type type : { Type::Mails, Type::Chats, Type::ChatsV2, Type::CallHistory, Type::Contacts, Type::Calendars,
                 Type::Files, Type::Tasks, Type::Settings, Type::Home }) {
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
        StorageManager::registerPlugin();
        ChatViewModels::registerMetaTypes();
    }
    void cleanupTestCase() { delete m_env; }

private:
    /// The walk of the session, once; every check reads its log files.
    void walk()
    {
        if (m_walked)
            return;
        m_walked = true;
        XimssTest::XimssTestServer server;
        QString error;
        XIMSSAgent* alice = startDemo(server, *m_env, &error);
        QVERIFY2(alice, qPrintable(error));
        {
            CoreForm window;
            window.resize(1280, 800);
            window.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&window));
            QTRY_COMPARE_WITH_TIMEOUT(alice->state(), XIMSSAgent::Authorized, 20000);
            openEveryPage(window);
            QVERIFY(server.waitSettled(MaerluneTest::scaledTimeout(20000)));
            const QString first = alice->getConnectionInfo()->getSessionId();
            QVERIFY(!first.isEmpty());
            for (const QString& id : server.sessionIds())
                m_handedOut << id;

            // Requests are on their way when the session goes: the call log, which a call that
            // ended elsewhere asks for, is held by the server; the mail and file storage figures
            // and the address book's file wait behind it. The new login stops the first (code
            // 499), and the disconnection ends the others unsent.
            const auto sent = [&server](const QString& tag) {
                for (const auto& request : server.requests(XimssTest::Endpoint::Sync))
                    if (request.ximssTags().contains(tag))
                        return true;
                return false;
            };
            server.clearRequests();
            server.injectFault(
                XimssTest::Fault::hold().forTag(QStringLiteral("balance")).on(XimssTest::Endpoint::Sync));
            QVERIFY(server.queueMessage(first, QStringLiteral("<callDisconnected callLeg=\"ended-elsewhere\"/>")));
            QTRY_VERIFY_WITH_TIMEOUT(sent(QStringLiteral("balance")), 10000);
            QVERIFY(MailManager::current());
            QVERIFY(StorageManager::current());
            // Shared: a call still posted when a check gives up finds it alive.
            const auto asked = std::make_shared<std::atomic<int>>(0);
            QMetaObject::invokeMethod(MailManager::current(), [asked] {
                MailManager::current()->freeSpaceRequest();
                ++*asked;
            });
            QMetaObject::invokeMethod(StorageManager::current(), [asked] {
                StorageManager::current()->freeSpaceRequest();
                ++*asked;
            });
            QMetaObject::invokeMethod(LocalAddressBook::instance(), [asked, alice] {
                LocalAddressBook::instance()->checkAndDowloadLocalDb(alice);
                ++*asked;
            });
            QTRY_COMPARE_WITH_TIMEOUT(asked->load(), 3, 10000);

            // The server forgets the session: the long poll fails, the restore finds the session
            // unknown, and a new login follows.
            QVERIFY(server.endSession(first));
            QTRY_VERIFY_WITH_TIMEOUT(alice->getConnectionInfo()->getSessionId() != first
                    && !alice->getConnectionInfo()->getSessionId().isEmpty(),
                30000);
            QTRY_COMPARE_WITH_TIMEOUT(alice->state(), XIMSSAgent::Authorized, 20000);
            server.releaseHeldReplies();
            openEveryPage(window);
            QVERIFY(server.waitSettled(MaerluneTest::scaledTimeout(20000)));
            for (const QString& id : server.sessionIds())
                m_handedOut << id;
            m_handedOut << first;
        }
        AgentManager::instance()->init(AgentManager::instance()->databaseFolder() + QStringLiteral("-after"), false);
        Kestrune::LoggerRegistry::instance()->flush();

        const QStringList files = QDir(m_logs.path()).entryList({ QStringLiteral("*.log") }, QDir::Files);
        QVERIFY2(files.contains(QStringLiteral("default.log")), qPrintable(files.join(QLatin1Char(' '))));
        for (const QString& name : files) {
            QFile file(QDir(m_logs.path()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            for (int number = 1; !file.atEnd(); ++number)
                m_lines << QStringLiteral("%1:%2: %3")
                               .arg(name)
                               .arg(number)
                               .arg(QString::fromUtf8(file.readLine()).trimmed());
        }
    }

    /// The lines of the walk's logs that pass @p test, listed on standard error.
    QStringList linesHolding(const std::function<bool(const QString&)>& test) const
    {
        QStringList found;
        for (const QString& line : m_lines) {
            if (test(line)) {
                found << line;
                std::fprintf(stderr, "%s\n", qPrintable(line.left(300)));
            }
        }
        return found;
    }

    QSet<QString> m_handedOut;
    QStringList m_lines;
    bool m_walked = false;

private Q_SLOTS:
    void noLogFileHoldsASessionIdTheServerHandedOut()
    {
        walk();
        QVERIFY(m_handedOut.size() >= 2);
        // The session was logged at all: otherwise the check proves nothing.
        QVERIFY(m_lines.size() > 200);
        const QStringList found = linesHolding([this](const QString& line) {
            for (const QString& id : m_handedOut)
                if (line.contains(id))
                    return true;
            return false;
        });
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 log lines hold a session id").arg(found.size())));
    }

    // After the new login the client stops what was meant for the old session (code 499): an
    // expected event, which the logs tell at info level, not as a critical failure.
    void requestsTheClientStoppedAreNoCriticals()
    {
        walk();
        const QStringList found = linesHolding([](const QString& line) {
            return line.contains(QLatin1String("[critical]")) && line.contains(QLatin1String("code '499'"));
        });
        QVERIFY2(
            found.isEmpty(), qPrintable(QStringLiteral("%1 critical lines of stopped requests").arg(found.size())));
        QVERIFY(
            !linesHolding([](const QString& line) { return line.contains(QLatin1String("code '499'")); }).isEmpty());
    }

    // The server forgetting the session is what a server restart brings: the restore is told it
    // no longer knows the session (550) and a new login follows, and what was queued for the old
    // session ends unsent to be sent again. Expected events, which the logs tell as warnings or
    // at info level, not as critical failures.
    void aForgottenSessionAndTheRequestsItCutAreNoCriticals()
    {
        walk();
        const auto expected = [](const QString& line) {
            return line.contains(QLatin1String("unknown session"))
                || line.contains(TransactionErrorInfo::disconnectedText(), Qt::CaseInsensitive);
        };
        const QStringList found = linesHolding(
            [&](const QString& line) { return line.contains(QLatin1String("[critical]")) && expected(line); });
        QVERIFY2(
            found.isEmpty(), qPrintable(QStringLiteral("%1 critical lines of an expected event").arg(found.size())));
        // Each request the walk had on its way when the session went ended so, at info level:
        // otherwise the check proves nothing.
        for (const QString& tag : { QStringLiteral("balance"), QStringLiteral("readStatus"),
                 QStringLiteral("fileDirInfo"), QStringLiteral("fileList") }) {
            const QString ended = QStringLiteral("Transaction '%1' error occurred with code ").arg(tag);
            QVERIFY2(!linesHolding([&](const QString& line) {
                return line.contains(QLatin1String("[info")) && line.contains(ended)
                    && (line.contains(QLatin1String("code '499'")) || expected(line));
            }).isEmpty(),
                qPrintable(tag));
        }
        // The restore was refused in the walk: otherwise the check proves nothing.
        QVERIFY(!linesHolding([](const QString& line) {
            return line.contains(QLatin1String("statusCode=550"));
        }).isEmpty());
    }
};

QTEST_MAIN(CoreFormLogsTest)
#include "tst_coreformlogs.moc"
