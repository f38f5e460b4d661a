// The reader window against the loopback server: a folder message shown with its
// actions, the rights and read-only rules on buttons and menu, the events that close
// the window, printing, and messages opened from .eml files.

#include "../../../Support/MailTestSupport.h"
#include "../../../Support/WindowWaits.h"
#include "../../UtilityClasses/ControlsTestSupport.h"

#include "Forms/MailWidget/EmailMenu.h"
#include "Forms/MailWidget/EmlFileOpener.h"
#include "Forms/MailWidget/MailPrinterDialog.h"
#include "Forms/MailWidget/MailReaderWidget.h"
#include "Forms/MailWidget/MailViewForm/MailViewForm.h"
#include "Forms/MailWidget/Ui_MailReaderWidget.h"

#include "Agent/AgentManager.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/EMail.h"
#include "Types/Contacts/Peer.h"

#include <LibUi/ToolbarButton.h>

#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QtTest>
#include <QtWebKitWidgets/QWebView>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>

#include <functional>

using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using MailTest::Fixture;

namespace {

// initTestCase adds a mailbox with this name to the manager, and sharedRightsDecideMoveAndDelete
// fetches it again by name to set its rights, so both depend on the same string.
const QString SharedFolder = QStringLiteral("~bob/Shared");

/// "on: A B | off: C" of the buttons, in toolbar order.
QString buttonStates(const MailReaderWidget& reader)
{
    const Ui_MailReaderWidget& ui = *reader.form();
    QStringList on;
    QStringList off;
    // The order of this list is the order of the names in the result, and the expected strings
    // rely on it. Each name loses its first ten characters, so "toolButtonReplyAll" becomes
    // "ReplyAll".
    for (LibUi::ToolbarButton* button :
        { ui.toolButtonMove, ui.toolButtonReply, ui.toolButtonReplyAll, ui.toolButtonForward, ui.toolButtonMore,
            ui.toolButtonCreateEvent, ui.toolButtonPrint, ui.toolButtonDelete }) {
        (button->isEnabled() ? on : off) << button->objectName().mid(QStringLiteral("toolButton").size());
    }
    // With nothing disabled the result still ends in "off: " including the space, which is why
    // some expected strings end that way.
    return QStringLiteral("on: %1 | off: %2").arg(on.join(QLatin1Char(' ')), off.join(QLatin1Char(' ')));
}

/// Runs @p handle on the first visible top-level widget of type T (other than a
/// reader window) once it appears: for modal dialogs, which block the caller until
/// closed. The returned timer polls until then.
template <typename T>
QPointer<QTimer> whenShown(std::function<void(T*)> handle)
{
    // Owned by the application, so the timer survives the return of this function and goes on
    // polling while the test is blocked in a dialog.
    auto* poll = new QTimer(qApp);
    // The callback is copied into the connection, but what it captured by reference is not. Such
    // locals must live until the callback has run or the timer is deleted.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* found = qobject_cast<T*>(widget);
            // The reader windows are excluded because a broad T, such as a base class of theirs,
            // would otherwise match the window under test instead of its dialog.
            if (found && found->isVisible() && !qobject_cast<MailReaderWidget*>(widget)) {
                // Stopped before the callback runs, so that an event loop started inside it cannot
                // fire the timer again. Deletion is deferred because this code is still running
                // from the timer's own signal.
                poll->stop();
                poll->deleteLater();
                handle(found);
                // The callback may have closed or destroyed widgets, so the rest of the list is
                // not touched after it.
                return;
            }
        }
    });
    // A modal dialog runs its own event loop, which still delivers timeouts. That is how the
    // callback gets to run while the caller waits, and why whenShown has to be called before the
    // dialog is opened.
    poll->start(20);
    return poll;
}

} // namespace

// One server and one agent serve the whole run: initTestCase starts them, init resets the fixture
// before each test function or data row, and cleanup deletes leftover reader windows. Most tests
// store a message, open it with reader() and compare the window with expected strings. News from
// the mail service or the account list is simulated by emitting the signals of the manager or
// AgentManager directly.
class tst_MailReaderWidget : public QObject
{
    Q_OBJECT

    Fixture f;
    // Holds the settings file and the printed PDF, and is removed with its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;

    // Returns a hidden window without a parent, which the caller has to dispose of. The window
    // deletes itself on close, so tests that let it close hold it in a QPointer, and tests that
    // keep it in a unique_ptr must not close it, or it would be deleted twice.
    MailReaderWidget* reader(const QSharedPointer<EMail>& email)
    {
        auto* window = new MailReaderWidget(f.agent.get());
        window->setEmail(email);
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication();
        // Settings go to an ini file in the temporary directory, so the tests work on a fresh
        // store of their own.
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
        // The callback puts the preference into the server state. A delay of one second keeps the
        // wait for the read mark short, yet leaves time to check the state before it.
        QVERIFY(f.start([](XimssTest::ServerState& state) {
            state.defaultPrefs.insert(QStringLiteral("MarkAsReadTimeout"),
                XimssTest::XmlElement(QStringLiteral("MarkAsReadTimeout")).setText(QStringLiteral("1s")));
        }));
        // The settings arrive from the server asynchronously. Waiting until "1s" shows up as 1
        // makes sure that later windows use the short delay.
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->getSettings()->markAsReadTimeout(), 1, 10000);
        auto shared = QSharedPointer<Mailbox>::create(SharedFolder);
        // The current list is extended and set again as a whole, so the folders that are already
        // known stay beside the shared one.
        auto folders = f.manager->mailboxes();
        folders << shared;
        f.manager->setMailboxes(folders);
    }

    void cleanupTestCase() { f.stop(); }

    void init() { f.reset(); }

    // Also runs after a failed check, which leaves a test function early. Without it a leftover
    // window would break refusalIsShownAndOpensNoWindow, which expects no reader window at all.
    void cleanup()
    {
        // The windows are collected first and deleted afterwards, so the loop never reads a widget
        // that is already gone. A QPointer turns null if deleting one window takes another with
        // it, and deleting null does nothing.
        QList<QPointer<MailReaderWidget>> open;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* reader = qobject_cast<MailReaderWidget*>(widget)) {
                open << reader;
            }
        }
        qDeleteAll(open);
    }

    // A message of the inbox: the window shows it under its subject, keeps Reply, Reply All,
    // Print and Delete out of the More menu, and once the read delay has passed the
    // message is read on the server and the menu offers "Mark as Unread".
    void folderMessageIsShownAndMarkedRead()
    {
        auto email = f.stored(QStringLiteral("INBOX"), {}, QStringLiteral("Quarterly report"));
        // This test never closes the window; cleanup deletes it.
        QPointer<MailReaderWidget> window = reader(email);
        window->show();
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("Quarterly report"));
        QCOMPARE(window->emailView()->email(), email);
        QCOMPARE(window->emailView()->findChild<QLabel*>(QStringLiteral("title"))->text(),
            QStringLiteral("Quarterly report"));
        QCOMPARE(buttonStates(*window),
            QStringLiteral("on: Move Reply ReplyAll Forward More CreateEvent Print Delete | off: "));

        EmailMenu* menu = window->emailMenu();
        const QList<QAction*> entries = menu->actions();
        // The menu still hands out these actions through action(), because the buttons trigger
        // them; they are only absent from its visible list. On failure the message names the enum
        // key.
        for (auto type : { EmailMenu::Reply, EmailMenu::ReplyAll, EmailMenu::Print, EmailMenu::Delete }) {
            QVERIFY2(!entries.contains(menu->action(type)), QMetaEnum::fromType<EmailMenu::EmailAction>().key(type));
        }
        QVERIFY(entries.contains(menu->action(EmailMenu::Forward)));
        QVERIFY(entries.contains(menu->action(EmailMenu::CreateEvent)));
        QVERIFY(entries.contains(menu->menuEmailMove()->menuAction()));

        // These two checks must come before the one-second delay is over, while the message still
        // counts as unread.
        QVERIFY(window->emailView()->isReadTimerActive());
        QVERIFY(menu->action(EmailMenu::MarkSeen)->isVisible());
        // Looks at the server's own copy of the message, so a flag changed only on the client
        // would not pass.
        QTRY_VERIFY_WITH_TIMEOUT(
            f.serverMailbox(QStringLiteral("INBOX")).find(email->uid())->flags.contains(QStringLiteral("Seen")), 10000);

        // The mail service reports the message read: the menu follows, the body is not rendered again.
        auto web = window->emailView()->findChild<QWebView*>(QStringLiteral("emailView"));
        // Counts page loads from here on. The first rendering must not be included, so the spy is
        // created only after the read mark has reached the server.
        QSignalSpy rendered(web, &QWebView::loadStarted);
        auto read = QSharedPointer<EMail>::create(*email);
        // The update is a separate object, and it carries the IID of the shown message so that it
        // stands for the same one.
        read->setIID(email->getIID());
        read->setFlagsString(QStringLiteral("Seen"));
        Q_EMIT f.manager->emailUpdated(read);
        // Checked without waiting: the window has to handle the signal during the emit itself.
        QVERIFY(menu->action(EmailMenu::MarkUnseen)->isVisible());
        QVERIFY(!menu->action(EmailMenu::MarkSeen)->isVisible());
        QVERIFY(window->email()->isSeen());
        QCOMPARE(rendered.size(), 0);
    }

    // The title is set along with the message, so the window need not be shown for this check.
    void emptySubjectTitlesTheWindowWithTheProgram()
    {
        auto email = f.stored(QStringLiteral("INBOX"), {}, QString());
        std::unique_ptr<MailReaderWidget> window(reader(email));
        QCOMPARE(window->windowTitle(), QStringLiteral("Maerlune"));
    }

    // The buttons run their menu actions; the shortcuts of Reply, Reply All and Print
    // reach them through the buttons, and Ctrl+W closes the window.
    void buttonsAndShortcutsRunTheirActions()
    {
        QPointer<MailReaderWidget> window = reader(f.stored());
        window->show();
        window->activateWindow();
        // Shortcuts are delivered only in the active window, so key presses sent earlier would be
        // lost.
        QVERIFY(MaerluneTest::waitForWindowActive(window));
        EmailMenu* menu = window->emailMenu();

        // The spies watch the menu actions, not the buttons, so a count of 1 proves the whole way
        // from key or click through the button to the action.
        QSignalSpy reply(menu->action(EmailMenu::Reply), &QAction::triggered);
        QSignalSpy replyAll(menu->action(EmailMenu::ReplyAll), &QAction::triggered);
        QSignalSpy event(menu->action(EmailMenu::CreateEvent), &QAction::triggered);
        QCOMPARE(window->form()->toolButtonReply->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(window->form()->toolButtonReplyAll->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+R")));
        QCOMPARE(window->form()->toolButtonPrint->shortcut(), QKeySequence(QKeySequence::Print));
        QVERIFY(window->form()->toolButtonDelete->shortcut().isEmpty());

        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(reply.size(), 1);
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QTRY_COMPARE(replyAll.size(), 1);
        QTest::mouseClick(window->form()->toolButtonCreateEvent, Qt::LeftButton);
        QCOMPARE(event.size(), 1);

        // The actions triggered above may have moved the focus to another window, so this one is
        // activated again before the next shortcut.
        window->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        // Closing deletes the window later from the event loop, so the pointer becomes null only
        // after some events have been processed.
        QTRY_VERIFY(window.isNull());
    }

    // Read-only: Move, Delete and Forward are off, and so is every menu action that would
    // change the message or send it on, also after the menu is refreshed.
    void readOnlyDisablesButtonsAndChangingMenuActions()
    {
        auto email = f.stored();
        std::unique_ptr<MailReaderWidget> window(reader(email));
        // Has to follow setEmail, which reader() has done; without a message the call is refused,
        // as readOnlyWithoutMessageChangesNothing shows.
        window->setReadOnly();
        QVERIFY(window->isReadOnly());
        QCOMPARE(buttonStates(*window),
            QStringLiteral("on: Reply ReplyAll More CreateEvent Print | off: Move Forward Delete"));
        EmailMenu* menu = window->emailMenu();
        // Lists the disabled entries in menu order. Hidden ones are skipped, so for an unread
        // message "Mark as Read" appears but its counterpart "Mark as Unread" does not.
        const auto offActions = [menu]() {
            QStringList off;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator() && action->isVisible() && !action->isEnabled()) {
                    off << action->text();
                }
            }
            return off.join(QLatin1Char(','));
        };
        const QString expected = QStringLiteral("Forward as attachment...,Forward inline...,Redirect...,Mark as Read,"
                                                "Mark as Favorite,Put a tag...,Move email");
        QCOMPARE(offActions(), expected);
        // Delete is not an entry of the reader's menu, so offActions cannot report it and it is
        // checked by itself.
        QVERIFY(!menu->action(EmailMenu::Delete)->isEnabled());

        // The mail service reports a change: the menu is refreshed and stays read-only.
        auto changed = QSharedPointer<EMail>::create(*email);
        changed->setIID(email->getIID());
        changed->setFlagsString(QStringLiteral("Seen"));
        Q_EMIT f.manager->emailUpdated(changed);
        QVERIFY(menu->action(EmailMenu::MarkUnseen)->isVisible());
        QVERIFY(!menu->action(EmailMenu::MarkUnseen)->isEnabled());
        QCOMPARE(buttonStates(*window),
            QStringLiteral("on: Reply ReplyAll More CreateEvent Print | off: Move Forward Delete"));

        // A disabled action never runs, whatever the button does.
        QSignalSpy deleted(menu->action(EmailMenu::Delete), &QAction::triggered);
        // The button is forced on to show that the block lies in the action and not just in the
        // button's state.
        window->form()->toolButtonDelete->setEnabled(true);
        QTest::mouseClick(window->form()->toolButtonDelete, Qt::LeftButton);
        QCOMPARE(deleted.size(), 0);
    }

    void readOnlyWithoutMessageChangesNothing()
    {
        MailReaderWidget window(f.agent.get());
        // The window lives on the stack, so closing it must not delete it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        // Must be registered before the call. It also makes the test fail if the message is not
        // logged.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("E-mail must be set before calling this method!"));
        window.setReadOnly();
        QVERIFY(!window.isReadOnly());
        QVERIFY(window.form()->toolButtonDelete->isEnabled());
    }

    void sharedRightsDecideMoveAndDelete_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("buttons");
        // Lookup, Read and Seen without Delete. In this row both Move and Delete are expected to
        // be off, since moving also takes the message out of its folder.
        const int withoutDelete = ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Seen;
        QTest::newRow("shared folder without the delete right")
            << SharedFolder << withoutDelete << "on: Reply ReplyAll Forward More CreateEvent Print | off: Move Delete";
        QTest::newRow("shared folder with the delete right")
            << SharedFolder << int(withoutDelete | ACLType::Delete)
            << "on: Move Reply ReplyAll Forward More CreateEvent Print Delete | off: ";
        // The rights of 0 are still set on the shared folder, but the message lies in INBOX, so
        // they must not affect its buttons.
        QTest::newRow("own folder") << "INBOX" << 0
                                    << "on: Move Reply ReplyAll Forward More CreateEvent Print Delete | off: ";
    }

    void sharedRightsDecideMoveAndDelete()
    {
        QFETCH(QString, folder);
        QFETCH(int, rights);
        QFETCH(QString, buttons);
        // Set before the window gets its message, since the button states are compared right after
        // it is created.
        f.manager->getMailbox(SharedFolder)->setSharedRights(ACLTypes(QFlag(rights)));
        // Built by hand and not stored on the server: the folder name alone links it to the
        // mailbox whose rights count.
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(folder);
        email->setSubject(QStringLiteral("Shared"));
        email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        email->setObjectState(Kestrune::Environment::osSynced);
        std::unique_ptr<MailReaderWidget> window(reader(email));
        QCOMPARE(buttonStates(*window), buttons);
        // The Seen right lets the read timer run.
        QVERIFY(window->emailView()->isReadTimerActive());
    }

    // The window closes when its message is removed or its account is; other messages
    // and other accounts leave it open.
    void removalsCloseTheWindow()
    {
        auto email = f.stored();
        auto other = f.stored();
        QPointer<MailReaderWidget> window = reader(email);
        window->show();

        // Both signals concern something else, another message and another account, and must be
        // ignored.
        Q_EMIT f.manager->emailRemoved(other);
        Q_EMIT AgentManager::instance()->agentRemoved(QStringLiteral("bob@example.test"));
        QTest::qWait(50); // proves that the window does not close later
        QVERIFY(window);
        QVERIFY(window->isVisible());

        Q_EMIT f.manager->emailRemoved(email);
        QTRY_VERIFY(window.isNull());

        // The first window is gone by now, so the same pointer can follow a second one, which
        // shows the message whose removal was only announced by a signal.
        window = reader(other);
        window->show();
        Q_EMIT AgentManager::instance()->agentRemoved(f.agent->peer());
        QTRY_VERIFY(window.isNull());
    }

    void widthFollowsTheWindow()
    {
        std::unique_ptr<MailReaderWidget> window(reader(f.stored()));
        window->show();
        // Growing first and then shrinking checks that the limit from the wider size does not hold
        // the view at 900 when the window goes to 700.
        for (int width : { 900, 700 }) {
            window->resize(width, 600);
            // The window system may apply a resize later, so the view is compared only once the
            // window has its new width.
            QTRY_COMPARE(window->width(), width);
            QCOMPARE(window->emailView()->maximumWidth(), width);
            QVERIFY(window->emailView()->width() <= width);
        }
    }

    void senderPictureFollowsTheContact()
    {
        std::unique_ptr<MailReaderWidget> window(reader(f.stored()));
        // Neither a null contact nor another address disturbs the view; the sender's does not either.
        window->onUpdateFromAvatar({});
        window->onUpdateFromAvatar(QSharedPointer<Peer>::create(QStringLiteral("carol@example.test")));
        window->onUpdateFromAvatar(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test")));
        // The check is that the view still holds the window's message after all three calls; the
        // picture itself is not compared.
        QCOMPARE(window->emailView()->email(), window->email());
    }

    // Print opens the print dialog over what the view shows; its page goes to a PDF file.
    void printsThroughAPdfPrinter()
    {
        // The subject contains markup on purpose: it must be printed as typed, not as bold text.
        auto email = f.stored(QStringLiteral("INBOX"), {}, QStringLiteral("<b>Budget</b> plan"));
        std::unique_ptr<MailReaderWidget> window(reader(email));
        window->show();
        // The body loads asynchronously, and printing takes what the view shows, so the text has
        // to be there before the click.
        QTRY_VERIFY(window->emailView()->mainFrameHtml().contains(QStringLiteral("Hello.")));

        const QString pdf = m_dir.filePath(QStringLiteral("reader.pdf"));
        bool printed = false;
        // Prepared before the click, because the click returns only when the dialog has closed.
        // The callback paints the page straight into a PDF file, so no real printer is needed, and
        // then rejects the dialog to release the click.
        whenShown<MailPrinterDialog>([&](MailPrinterDialog* dialog) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            dialog->paintPage(&printer);
            printed = true;
            dialog->reject();
        });
        QTest::mouseClick(window->form()->toolButtonPrint, Qt::LeftButton);
        QVERIFY(printed);

        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        const QString toText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Reading the text back needs an external tool. Without it the test is skipped here, after
        // the file and its header have been checked.
        if (toText.isEmpty()) {
            QSKIP("pdftotext is not installed; the PDF file was made");
        }
        QProcess process;
        // The final "-" makes the tool write the text to standard output, where it is read below.
        process.start(toText, { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("<b>Budget</b> plan")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Hello.")));
    }

    void printWithoutMessageDoesNothing()
    {
        MailReaderWidget window(f.agent.get());
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        bool shown = false;
        // The pointer is kept because no dialog should appear, so the timer would never delete
        // itself.
        QPointer<QTimer> poll = whenShown<MailPrinterDialog>([&](MailPrinterDialog* dialog) {
            shown = true;
            dialog->reject();
        });
        window.onEmailPrint();
        QTest::qWait(100); // proves that no printer dialog opens
        QVERIFY(!shown);
        // Ends the polling before the local flag used by the callback goes away. Had the timer
        // already deleted itself, the pointer would be null and this would do nothing.
        delete poll;
    }

    // A message file opens read-only in a window titled by its subject, with its parts.
    void emlFileOpensReadOnly()
    {
        const QString path = QStringLiteral(EXAMPLE_MAIL_DIR "/multipart.eml");
        // Unlike reader(), this returns a window that is already shown.
        QPointer<MailReaderWidget> window = EmlFileOpener::open(path, f.agent.get(), nullptr);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->parent());
        QCOMPARE(window->windowTitle(), QString::fromUtf8("Grüße aus Köln"));
        QVERIFY(window->isReadOnly());
        QCOMPARE(buttonStates(*window),
            QStringLiteral("on: Reply ReplyAll More CreateEvent Print | off: Move Forward Delete"));
        QVERIFY(!window->emailView()->isReadTimerActive());

        const QSharedPointer<EMail> email = window->email();
        QCOMPARE(email->getMailboxName(), QStringLiteral("FAKE_MAILBOX"));
        QCOMPARE(int(email->getObjectState()), 7);
        QCOMPARE(email->getFrom().getPeer(), QStringLiteral("juergen@example.org"));
        QCOMPARE(email->getCc().size(), 1);
        // Compared in UTC, so the time zone of the test machine does not matter.
        QCOMPARE(email->dateTime().toUTC(), QDateTime(QDate(2024, 1, 9), QTime(8, 30), Qt::UTC));
        QStringList files;
        for (const auto& file : email->getAllFiles()) {
            files << file.first;
        }
        QVERIFY2(files.contains(QString::fromUtf8("Pläne.pdf")), qPrintable(files.join(QLatin1Char('|'))));
        QTRY_VERIFY(window->emailView()->mainFrameHtml().contains(QString::fromUtf8("Köln")));
        // The inline picture is shown from its decoded bytes.
        QVERIFY(window->emailView()->bodyHtml().contains(QStringLiteral("data:image/png;base64, iVBORw0KGgo")));
        QVERIFY(email->getPlainText().contains(QString::fromUtf8("Grüße aus Köln!")));
    }

    // The texts are compared exactly, and "%1" stands for the full path of the file. "missing.eml"
    // has no branch in refusedFiles, so that file is never created.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing file") << "missing.eml"
                                      << "Can't open file '%1'! File does't not exist!";
        QTest::newRow("PDF document") << "notes.pdf"
                                      << "Can't open file '%1'! File is't eml!";
        // The name ends in ".eml", so this row shows that the suffix alone does not get a path
        // accepted.
        QTest::newRow("folder") << "folder.eml"
                                << "Can't open file '%1'! File is't eml!";
        QTest::newRow("unreadable file") << "locked.eml"
                                         << "Can't open eml file!";
        QTest::newRow("empty file") << "empty.eml"
                                    << "Read eml file failed!";
    }

    void refusedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        if (file == QLatin1String("notes.pdf")) {
            // The file object goes out of scope at the end of the branch, which flushes and closes
            // the file before it is read.
            QFile pdf(path);
            QVERIFY(pdf.open(QIODevice::WriteOnly));
            pdf.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
        } else if (file == QLatin1String("folder.eml")) {
            QVERIFY(QDir(dir.path()).mkdir(file));
        } else if (file == QLatin1String("locked.eml")) {
            QFile locked(path);
            QVERIFY(locked.open(QIODevice::WriteOnly));
            // The content is a proper message, so the missing read permission is the only reason
            // left for a refusal.
            locked.write(MailTest::rfc822(QStringLiteral("Locked"), QStringLiteral("<l@example.test>")));
            locked.close();
            QVERIFY(locked.setPermissions(QFileDevice::Permissions()));
            // Some users, such as root on Unix, can read a file whatever its permissions. The
            // refusal cannot be provoked for them, so the row is skipped.
            if (locked.open(QIODevice::ReadOnly)) {
                QSKIP("This user reads files without read permission");
            }
        } else if (file == QLatin1String("empty.eml")) {
            // Opening for writing creates the file, and nothing is written, so it stays at zero
            // bytes.
            QFile empty(path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const auto result = EmlFileOpener::read(path);
        // Checked first, because std::get throws if the result holds the other alternative.
        QVERIFY(std::holds_alternative<EmlFileOpener::Refusal>(result));
        QCOMPARE(
            std::get<EmlFileOpener::Refusal>(result).text, text.contains(QLatin1String("%1")) ? text.arg(path) : text);
    }

    // A refused file is reported in a warning box and opens no window; an empty path does nothing.
    void refusalIsShownAndOpensNoWindow()
    {
        QWidget page;
        QString title;
        QString text;
        // Has to be set up before open(), which does not return until the box is closed. The texts
        // are copied out while the box still exists.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        const QString path = m_dir.filePath(QStringLiteral("gone.eml"));
        QVERIFY(!EmlFileOpener::open(path, f.agent.get(), &page));
        QCOMPARE(title, QStringLiteral("Open eml file error"));
        QCOMPARE(text, QStringLiteral("Can't open file '%1'! File does't not exist!").arg(path));
        // No callback is waiting any more, so a warning box at this point would block the test
        // instead of passing unnoticed.
        QVERIFY(!EmlFileOpener::open(QString(), f.agent.get(), &page));
        // Looks at every top-level widget, so it also covers a window that was created but not
        // returned.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            QVERIFY(!qobject_cast<MailReaderWidget*>(widget));
        }
    }
};

// Provides main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(tst_MailReaderWidget)
#include "tst_mailreaderwidget.moc"
