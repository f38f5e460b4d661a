// The S/MIME unlock prompt with a real account agent talking to the loopback
// XIMSS server, which answers the "SMIMEUnlock" requests as each test dictates.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/SmimeUnlockWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/LoadingWidget.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace AgentTest;
using Kestrune::Environment::XIMSSAgent;
using XimssTest::ScriptedReply;

// Types passwords into the unlock prompt and checks how it behaves while a request is pending,
// after a refusal and after success. All tests share one agent, signed in to a loopback server; a
// test that needs an answer scripts it before pressing the button or Return, then waits for the
// panel's signal. Qt Test runs the slots in the order of declaration, so a new test that needs a
// locked key belongs before the last one.
class SmimeUnlockWidgetTest : public QObject
{
    Q_OBJECT

private:
    Server m_server;
    std::unique_ptr<AccountsDb> m_db;
    std::unique_ptr<XIMSSAgent> m_agent;

    // A visible prompt with its spies; the agent may be null, which leaves the prompt without an
    // account.
    struct Panel
    {
        explicit Panel(XIMSSAgent* agent)
        {
            widget.setAgent(agent);
            widget.resize(469, 587);
            widget.show();
        }
        SmimeUnlockWidget widget;
        const Ui_SmimeUnlockWidget& ui = widget.form();
        // Stands for success here, whatever its name suggests: it stays silent after a refusal and
        // arrives once the server has accepted the password.
        QSignalSpy unlocked { &widget, &SmimeUnlockWidget::trySmimeUnlock };
        QSignalSpy failed { &widget, &SmimeUnlockWidget::smimeUnlockFailed };
    };

    /// The password the server was sent in the last "SMIMEUnlock" request.
    QString lastPasswordSent() const
    {
        const auto requests = m_server.server.requests(XimssTest::Endpoint::Sync);
        // Goes from the newest request back, since other requests may have followed the unlock;
        // those without a match are skipped. With no unlock request at all, the result is a null
        // string.
        for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
            const QString body = QString::fromUtf8(it->request.body);
            const QRegularExpressionMatch match
                = QRegularExpression(QStringLiteral("<SMIMEUnlock [^>]*password=\"([^\"]*)\"")).match(body);
            // The group holds the attribute as it stands in the XML, with no entities decoded, so
            // the tests use passwords that need no escaping.
            if (match.hasMatch())
                return match.captured(1);
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication();
        QVERIFY(startWithAccountsDb(m_server, m_db));
        auto info = m_server.record(QStringLiteral("alice"));
        // The account is stored before the agent is built on the same database and record.
        QVERIFY(m_db->insert(info));
        m_agent = std::make_unique<XIMSSAgent>(m_db->db, info);
        // The spy is connected before the sign-in starts, so the signal cannot slip by unseen.
        QSignalSpy authorized(m_agent.get(), &XIMSSAgent::authorized);
        m_agent->prepareState();
        QVERIFY(authorized.wait(10000));
    }

    // The agent goes while the server and the database it was built on still exist.
    void cleanupTestCase() { m_agent.reset(); }

    void cleanup() { m_server.reset(); }

    void aRefusedPasswordShowsTheServerErrorAndClearsTheField()
    {
        m_server.server.scriptReply(
            QStringLiteral("SMIMEUnlock"), ScriptedReply::error(5, QStringLiteral("wrong password")));
        Panel p(m_agent.get());
        QVERIFY(!p.ui.lblUnlockProgress->isVisible());
        // The object name, which style sheets can select by, differs from the name of the form's
        // member.
        QCOMPARE(p.ui.lePasswordInput->objectName(), QStringLiteral("boxedInput"));
        QTest::keyClicks(p.ui.lePasswordInput, QStringLiteral("Secret-42"));
        QTest::mouseClick(p.ui.btnEncUnlock, Qt::LeftButton);
        // Read before the wait below, so these checks see the prompt while its request is pending:
        // input is locked and progress shows.
        QVERIFY(!p.ui.lePasswordInput->isEnabled());
        QVERIFY(!p.ui.btnEncUnlock->isEnabled());
        QVERIFY(p.ui.lblUnlockProgress->isVisible());
        QVERIFY(p.ui.animation->isVisible());

        QVERIFY(p.failed.wait(10000));
        // The server sent "wrong password"; the prompt puts a capital in front and a full stop at
        // the end.
        QCOMPARE(p.ui.lblUnlockFail->text(), QStringLiteral("Wrong password."));
        QCOMPARE(p.ui.lblUnlockFail->textFormat(), Qt::PlainText);
        // After a refusal the field is open again and empty, ready for another try.
        QVERIFY(p.ui.lePasswordInput->isEnabled());
        QCOMPARE(p.ui.lePasswordInput->text(), QString());
        // Polled, because the progress display may go a little later than the signal.
        QTRY_VERIFY(!p.ui.lblUnlockProgress->isVisible());
        QVERIFY(!p.ui.animation->isVisible());
        QCOMPARE(p.unlocked.size(), 0);
        QCOMPARE(lastPasswordSent(), QStringLiteral("Secret-42"));
        QVERIFY(!m_agent->isSmimeUnlocked());
    }

    void thePasswordNeverReachesTheLog()
    {
        QStringList messages;
        // qInstallMessageHandler takes a plain function pointer, which a lambda with captures
        // cannot become, so the handler reaches the list through a static pointer.
        static QStringList* sink = nullptr;
        // Assigned separately, because the initialiser of a static runs only once while the list
        // is new at each call.
        sink = &messages;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { sink->append(message); });
        LogCapture network({ QStringLiteral("network-alice@127.0.0.1") });
        m_server.server.scriptReply(QStringLiteral("SMIMEUnlock"), ScriptedReply::error(5, QStringLiteral("no")));
        {
            // The inner block destroys the prompt while both captures are still running, so
            // anything logged on its way out is caught too.
            Panel p(m_agent.get());
            QTest::keyClicks(p.ui.lePasswordInput, QStringLiteral("Hidden-Pass-7"));
            QTest::mouseClick(p.ui.btnEncUnlock, Qt::LeftButton);
            QVERIFY(p.failed.wait(10000));
        }
        qInstallMessageHandler(previous);
        // Shows that the capture worked; with an empty log the checks for the missing password
        // would pass without proving anything.
        QVERIFY(messages.contains(QStringLiteral("SMIME unlock requested...")));
        QVERIFY(!messages.join(QLatin1Char('\n')).contains(QStringLiteral("Hidden-Pass-7")));
        QVERIFY(!network.text().contains(QStringLiteral("Hidden-Pass-7")));
    }

    void theButtonFollowsTheFieldAndAnEmptyPasswordIsNotSent()
    {
        Panel p(m_agent.get());
        // An untouched prompt starts with an empty field and an enabled button; only emptying the
        // field by hand disables it.
        QVERIFY(p.ui.btnEncUnlock->isEnabled());
        QTest::keyClicks(p.ui.lePasswordInput, QStringLiteral("ab"));
        QVERIFY(p.ui.btnEncUnlock->isEnabled());
        QTest::keyClick(p.ui.lePasswordInput, Qt::Key_Backspace);
        QTest::keyClick(p.ui.lePasswordInput, Qt::Key_Backspace);
        QVERIFY(!p.ui.btnEncUnlock->isEnabled());
        QTest::keyClick(p.ui.lePasswordInput, Qt::Key_Return);
        // A started request would have locked the field and shown the progress, so neither may
        // have happened.
        QVERIFY(p.ui.lePasswordInput->isEnabled());
        QVERIFY(!p.ui.lblUnlockProgress->isVisible());
    }

    void withoutAnAgentUnlockIsReportedAndChangesNothing()
    {
        Panel p(nullptr);
        QTest::keyClicks(p.ui.lePasswordInput, QStringLiteral("secret"));
        // An ignored message is also an expected one: the test fails if it does not arrive.
        QTest::ignoreMessage(QtInfoMsg, "SMIME unlock requested...");
        // The (?s) lets the dot cross line breaks, so "_agent" may stand on a later line than the
        // heading.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("(?s)Assertion Failed!.*_agent")));
        QTest::mouseClick(p.ui.btnEncUnlock, Qt::LeftButton);
        // Without an agent no answer could ever unlock the form again, so it must not be locked.
        QVERIFY(p.ui.lePasswordInput->isEnabled());
        QVERIFY(!p.ui.lblUnlockProgress->isVisible());
    }

    void aFormerAgentNoLongerReachesThePanel()
    {
        Panel p(m_agent.get());
        p.widget.setAgent(nullptr);
        // Sent straight from the agent, in place of a server answer that arrives after the prompt
        // has let go of it.
        Q_EMIT m_agent->smimeUnlockFail(TransactionErrorInfo(5, QStringLiteral("late"), QStringLiteral("SMIMEUnlock")));
        // Gives a queued delivery the chance to arrive before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(p.failed.size(), 0);
        QVERIFY(p.ui.lblUnlockFail->text().isEmpty());
    }

    // Runs last: the key stays unlocked for the rest of the process.
    void returnUnlocksLikeTheButtonAndSuccessIsReported()
    {
        m_server.server.scriptReply(
            QStringLiteral("SMIMEUnlock"), ScriptedReply::error(5, QStringLiteral("Bad password.")));
        Panel p(m_agent.get());
        QTest::keyClicks(p.ui.lePasswordInput, QStringLiteral("first"));
        QTest::keyClick(p.ui.lePasswordInput, Qt::Key_Return);
        QVERIFY(p.failed.wait(10000));
        // A text that already ends with a full stop gets no second one.
        QCOMPARE(p.ui.lblUnlockFail->text(), QStringLiteral("Bad password."));

        m_server.server.scriptReply(QStringLiteral("SMIMEUnlock"), ScriptedReply::success());
        // The refusal has emptied the field, so "second" is the whole password and not
        // "firstsecond".
        QTest::keyClicks(p.ui.lePasswordInput, QStringLiteral("second"));
        QTest::keyClick(p.ui.lePasswordInput, Qt::Key_Return);
        // Checked before the wait, so the old error goes when the new try starts and not when its
        // answer comes.
        QVERIFY(p.ui.lblUnlockFail->text().isEmpty());
        QVERIFY(p.unlocked.wait(10000));
        QVERIFY(m_agent->isSmimeUnlocked());
        QCOMPARE(p.ui.lePasswordInput->text(), QString());
        // Unlike after a refusal, the field stays locked.
        QVERIFY(!p.ui.lePasswordInput->isEnabled());
        QCOMPARE(lastPasswordSent(), QStringLiteral("second"));

        // Unlocked: a further click sends nothing.
        const int sent = m_server.server.requests(XimssTest::Endpoint::Sync).size();
        // Opens the field again although the key remains unlocked, so that the click below can be
        // tried at all.
        p.widget.resetForm();
        QVERIFY(p.ui.lePasswordInput->isEnabled());
        QTest::keyClicks(p.ui.lePasswordInput, QStringLiteral("third"));
        QTest::mouseClick(p.ui.btnEncUnlock, Qt::LeftButton);
        QVERIFY(!p.ui.lblUnlockProgress->isVisible());
        QTest::qWait(300); // proves that no unlock request goes out
        QCOMPARE(m_server.server.requests(XimssTest::Endpoint::Sync).size(), sent);
    }
};

QTEST_MAIN(SmimeUnlockWidgetTest)
#include "tst_smimeunlockwidget.moc"
