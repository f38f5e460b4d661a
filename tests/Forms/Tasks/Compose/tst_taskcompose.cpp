// The task page's services for the other modules, against the loopback server: "Convert to
// task" of a message opens the task composer of the signed-in account filled from the
// message with the mail's file as a copy of its part, which saves the task with that file into
// the account's default task list through the queue of user actions; without an account
// nothing opens. The preview and text of task mails answer
// once the page is there.

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "../../../Support/WindowWaits.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ComposeSdk.h"
#include "EmailTextFactories.h"
#include "Forms/Tasks/Bridge/TaskBridges.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/TaskWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Tasks/TaskManager.h"
#include "Transactions/FolderViewRequests.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/AbstractButton.h>

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <atomic>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

// The mailbox that initTestCase resets for both accounts, that serverSubjects reads and that the
// tests set as the "TasksBox" preference. These three uses have to name the same mailbox, or a
// saved task is looked for where it never arrives.
const QString List = QStringLiteral("Tasks");

// Finds the composer among the application's top-level windows, since Compose returns no pointer
// to it. A composer that is closed but not yet deleted is passed over by the visibility check, so
// one test does not pick up the window of the test before. Returns null when none is open.
CreateTaskWidget* openComposer()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* composer = qobject_cast<CreateTaskWidget*>(widget); composer && composer->isVisible()) {
            return composer;
        }
    }
    return nullptr;
}

/// A mail from bob with one attached file.
const QByteArray MailWithFile("From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: Quarterly report\r\n"
                              "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                              "--b1\r\nContent-Type: text/plain\r\n\r\nPlease read the draft\r\n"
                              "--b1\r\nContent-Type: text/plain; name=\"<b>agenda</b>.txt\"\r\n"
                              "Content-Disposition: attachment; filename=\"<b>agenda</b>.txt\"\r\n\r\nagenda text\r\n"
                              "--b1--\r\n");

/// The payload the mail page's "Convert to task" makes of message @p uid of INBOX with its
/// attachment (part 2).
TaskComposeSdk::Payload fromMessage(qint64 uid = 7)
{
    TaskComposeSdk::Payload payload;
    payload.subject = QStringLiteral("Quarterly report");
    payload.description = QStringLiteral("Please read the draft\nby Friday");
    payload.addresses = { Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")) };
    payload.mailbox = QStringLiteral("INBOX");
    payload.uid = uid;
    Kestrune::Mail::MIME file;
    file.setType(MimeType::Text);
    file.setDisposition(QStringLiteral("attachment"));
    file.setDispositionName(QStringLiteral("<b>agenda</b>.txt"));
    file.setPartID(QStringLiteral("2"));
    // The part's body "agenda text" in MailWithFile is 11 bytes long.
    file.setEstimatedSize(11);
    payload.files = { file };
    return payload;
}

} // namespace

// The tests share one server and one AgentManager and run in the order they are declared, which
// they depend on: the first needs that no account exists yet, the second signs alice in, and the
// third adds bob while alice is still there. A new test that signs an account in must therefore
// come after withoutAnAccountNothingOpens. Each test builds its own TaskWidget first, because
// Compose is answered by the page.
class TestTaskCompose : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    QTemporaryDir m_dir;

    // Reads the titles straight from the raw messages stored on the server, so a test sees what
    // was really saved and not what the client's model believes. The login must be that of an
    // account on the server, as the lookup result is used without a null check. Messages without a
    // summary element are left out.
    QStringList serverSubjects(const QString& login = QStringLiteral("alice"))
    {
        QStringList subjects;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(login)->mail.mailboxes.value(List).messages) {
                const QString text = QString::fromUtf8(message.raw);
                const int start = text.indexOf(QLatin1String("<summary>"));
                const int end = text.indexOf(QLatin1String("</summary>"));
                if (start >= 0 && end > start) {
                    // The 9 is the length of "<summary>". For "<summary>For bob</summary>" start
                    // is 0 and end is 16, so 7 characters are taken from position 9, giving "For
                    // bob".
                    subjects << text.mid(start + 9, end - start - 9);
                }
            }
        });
        return subjects;
    }

private Q_SLOTS:
    // Fonts, theme and the task plugin are registered before any widget or agent is made. When a
    // QVERIFY fails here, Qt Test runs none of the tests. The lists are reset only once, so what
    // one test saves is still on the server in the next.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        Tasks::TaskManager::registerPlugin();
        QVERIFY(m_server.start());
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), List);
            XimssTest::resetTaskList(state, QStringLiteral("bob"), List);
            // Bob signs in here with his password alone.
            state.findAccount(QStringLiteral("bob"))->secondFactor.clear();
        });
    }

    void withoutAnAccountNothingOpens()
    {
        TaskWidget page;
        TaskComposeSdk::Compose(fromMessage());
        // Gives an opening that was merely queued the chance to happen; without this turn of the
        // event loop the check below could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(!openComposer());
    }

    void convertToTaskOpensTheComposerAndSavesTheTask()
    {
        TaskWidget page;
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        // The spy is set up before the sign-in starts, so the signal cannot slip by between the
        // two calls.
        QSignalSpy authorized(agent, &XIMSSAgent::authorized);
        agent->prepareState();
        QVERIFY(authorized.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(page.bridges()->firstBridge(), 10000);
        TaskManagerBridge* bridge = page.bridges()->firstBridge();
        QTRY_VERIFY_WITH_TIMEOUT(bridge->isSyncFinished(), 10000);
        // No list is chosen in the composer, so the task goes to the account's main mailbox. The
        // preference is set here and its arrival in the bridge is awaited before the composer
        // opens.
        agent->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("TasksBox"), List);
        QTRY_COMPARE(bridge->settings()->mainMailbox(), List);

        // The page answers for task mails in the mail list and the reader.
        const QByteArray taskMail("<iCalendar><vCalendar method=\"REQUEST\"><vtodo><uid>m-1</uid>"
                                  "<summary>From mail</summary><description>Preview me</description>"
                                  "</vtodo></vCalendar></iCalendar>");
        // The preview is exactly the description, while the longer text only has to contain the
        // summary.
        QCOMPARE(EmailPreviewFactory::Create(taskMail), QStringLiteral("Preview me"));
        QVERIFY(EmailTextFactory::Create(taskMail).contains(QLatin1String("From mail")));

        // The real uid is handed to fromMessage below, because the server must find part 2 of this
        // very message when the task is saved. The other tests can keep the default uid, since
        // neither of them gets as far as copying a file.
        const int uid = m_server.server.deliverMessage(QStringLiteral("alice"), MailWithFile);
        QVERIFY(uid > 0);
        // The mail page has the message's folder open, as the server needs for copying its parts.
        // Told on the account's worker.
        std::atomic<bool> opened { false };
        agent->startTransaction(new tran_FolderOpen(QStringLiteral("INBOX"),
            Kestrune::Mail::Mailbox::fetchViewName(QStringLiteral("INBOX")), QString(), this,
            [&opened](Transaction* done) { opened = done->isSuccess(); }));
        // A failed open leaves the flag false, so it shows up here as a timeout after ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(opened.load(), 10000);
        m_server.server.clearRequests();
        TaskComposeSdk::Compose(fromMessage(uid));
        // Looked up without waiting: with an account ready, Compose has the window open when it
        // returns. The QPointer turns null once the composer is deleted, which is how the end of
        // the saving is noticed further down.
        QPointer<CreateTaskWidget> composer = openComposer();
        QVERIFY(composer);
        QVERIFY(MaerluneTest::waitForWindowExposed(composer.data()));
        QCOMPARE(composer->findChild<QPlainTextEdit*>(QStringLiteral("subjectTextEdit"))->toPlainText(),
            QStringLiteral("Quarterly report"));
        QCOMPARE(composer->findChild<QPlainTextEdit*>(QStringLiteral("descriptionTextEdit"))->toPlainText(),
            QStringLiteral("Please read the draft\nby Friday"));
        // The message's file is offered as a copy of its part.
        auto* files = composer->findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        QVERIFY(files->isVisible());
        QCOMPARE(files->countAttachments(), 1);
        // Reads what the composer would send at this moment, without pressing the button.
        const PublishActionPayload offered = composer->preparePayload();
        QCOMPARE(offered.copyFiles->size(), 1);
        QCOMPARE(offered.copyFiles->first().fileName, QStringLiteral("<b>agenda</b>.txt"));
        QCOMPARE(offered.copyFiles->first().mailbox, QStringLiteral("INBOX"));
        QCOMPARE(offered.copyFiles->first().uid, qint64(uid));
        QCOMPARE(offered.copyFiles->first().partId, QStringLiteral("2"));
        // Takes a picture only when the variable is set. The folder must already exist, as saving
        // does not create it and a failed save fails the test.
        if (const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QVERIFY(composer->grab().save(dir + QStringLiteral("/task-composer.png")));
        }

        // A title is needed: blanks count, nothing does not.
        auto* subject = composer->findChild<QPlainTextEdit*>(QStringLiteral("subjectTextEdit"));
        auto* create = composer->findChild<LibUi::AbstractButton*>(QStringLiteral("btnCreate"));
        // The button has to follow the text at once, without a turn of the event loop. The same
        // title is then typed again, so the comparison with the server's list below still holds.
        subject->clear();
        QVERIFY(!create->isEnabled());
        QTest::keyClicks(subject, QStringLiteral("Quarterly report"));
        QVERIFY(create->isEnabled());

        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_VERIFY(composer.isNull());

        // Compares the whole list, so a task stored twice would not match either.
        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(), QStringList { "Quarterly report" }, 10000);
        // The row count is tested first because first() needs a list that is not empty. The second
        // half waits until the row is no longer the local one.
        QTRY_VERIFY_WITH_TIMEOUT(
            bridge->taskModel()->rowCount() == 1 && !bridge->taskModel()->taskItems().first().isLocal(), 10000);
        const Tasks::Task saved = bridge->taskModel()->taskItems().first().task();
        QCOMPARE(saved.mailbox, List);
        QCOMPARE(saved.description, QStringLiteral("Please read the draft\nby Friday"));
        QCOMPARE(saved.organizer.userName, QStringLiteral("alice@example.test"));
        QVERIFY(saved.isOrganizer);
        // Bob was in the payload's addresses, yet writing the mail does not make him a participant
        // of the task.
        QVERIFY(saved.participants.isEmpty());
        // The file was copied from the mail into the task, its name kept as text.
        QCOMPARE(saved.files.size(), 1);
        QCOMPARE(saved.files.first().name, QStringLiteral("<b>agenda</b>.txt"));
        // Waited for separately, since the task can be on the server before the client has
        // finished with its action.
        QTRY_VERIFY(bridge->queuedActions().isEmpty());
        QVERIFY(bridge->failedActions().isEmpty());
    }

    // With two accounts the composer saves into the current one (alice is signed in already).
    void theComposerSavesIntoTheCurrentAccount()
    {
        TaskWidget page;
        auto info = m_server.record(QStringLiteral("bob"));
        info->setUserName(QStringLiteral("bob@example.test"));
        XIMSSAgent* bob = AgentManager::instance()->createNewAgent(info);
        QSignalSpy authorized(bob, &XIMSSAgent::authorized);
        bob->prepareState();
        QVERIFY(authorized.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(page.bridges()->bridge(QStringLiteral("bob@example.test")), 10000);
        TaskManagerBridge* bridge = page.bridges()->bridge(QStringLiteral("bob@example.test"));
        QTRY_VERIFY_WITH_TIMEOUT(bridge->isSyncFinished(), 10000);
        bob->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("TasksBox"), List);
        QTRY_COMPARE(bridge->settings()->mainMailbox(), List);
        // Bob's bridge is not the first one, so a save that simply took the first bridge would
        // miss his list and fail below.
        QVERIFY(page.bridges()->firstBridge() != bridge);

        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        TaskComposeSdk::Payload payload = fromMessage();
        payload.subject = QStringLiteral("For bob");
        // The payload's file refers to a mail in INBOX that this test never delivers, so it is
        // taken out. It also lets the test see the composer without attachments.
        payload.files.clear();
        TaskComposeSdk::Compose(payload);
        QPointer<CreateTaskWidget> composer = openComposer();
        QVERIFY(composer);
        // isHidden asks about the widget's own state, so it does not pass merely because a parent
        // is not visible yet.
        QVERIFY(composer->findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"))->isHidden());
        QTest::mouseClick(composer->findChild<LibUi::AbstractButton*>(QStringLiteral("btnCreate")), Qt::LeftButton);
        QTRY_VERIFY(composer.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(QStringLiteral("bob")), QStringList { "For bob" }, 10000);
        // Alice's list still holds the task of the test before, so only the absence of this one
        // title is checked.
        QVERIFY(!serverSubjects(QStringLiteral("alice")).contains(QStringLiteral("For bob")));
        QTRY_VERIFY_WITH_TIMEOUT(bridge->queuedActions().isEmpty(), 10000);
    }
};

QTEST_MAIN(TestTaskCompose)
#include "tst_taskcompose.moc"
