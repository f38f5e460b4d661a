// The daily handling of mail through the windows a person uses, against the loopback server
// over TLS: alice signs in, opens her inbox on the mail page and moves messages to another
// folder by the message menu, by Ctrl+M and by dragging a row onto the folder, deletes one,
// marks one unread and as a favourite, and writes to an address that is none. After every
// step the server's mailboxes, the list, the line under it, the folder's unread count, the
// sidebar's badge and the favourites filter agree, without a restart.
//
// Built twice: against a server that gives the folder preferences (Sent, Drafts, Trash, Junk)
// and, with WITHOUT_FOLDER_PREFERENCES, against one that gives none, where the usual folder
// names stand in for them.

#include "../../Forms/MailWidget/EmailMenu/EmailMenuActionsTestSupport.h"
#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "../Support/MailPageWalk.h"
#include "../Support/WindowWalkSupport.h"

#include "Application/Startup/StartupSteps.h"
#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/MailWidget/EmailMenu.h"
#include "Forms/MailWidget/FolderPicker/EmailMoveWidget.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "MailViewForm/MailViewForm.h"
#include "MailWidget.h"
#include "MailWriter/MailWriterWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/QTreeViewExt.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailboxItemModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Menu.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

/// Whether the pictures are asked for in the dark theme (scripts/screenshots-mail-handling.sh).
bool darkPictures()
{
    return qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark");
}

/// Generous: the machine that runs the suite may be busy with other builds.
constexpr int Patience = 60000;

const QString Inbox = QStringLiteral("INBOX");
const QString Archive = QStringLiteral("Archive");

QByteArray fromBob(const QString& subject, int serial)
{
    return QStringLiteral("From: Bob Example <bob@example.test>\r\nTo: Alice Example <alice@example.test>\r\n"
                          "Subject: %1\r\nMessage-ID: <handling%2@example.test>\r\nDate: %3\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n\r\nAbout %1.\r\n")
        .arg(subject)
        .arg(serial)
        .arg(QDateTime(QDate(2026, 6, 1), QTime(9, serial), Qt::UTC).toString(Qt::RFC2822Date))
        .toUtf8();
}

// The pointer reaches pop-up menus as the window system delivers it: to the window of the
// pop-up that is open on top.
QWindow* popupWindow()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

void pointAt(const QPoint& global)
{
    if (QWindow* window = popupWindow()) {
        // Qt drops a move to where the pointer already is: come from one pixel aside.
        QTest::mouseMove(window, window->mapFromGlobal(global + QPoint(1, 1)));
        QCursor::setPos(global);
        QTest::mouseMove(window, window->mapFromGlobal(global));
    }
}

void clickAt(const QPoint& global)
{
    pointAt(global);
    if (QWindow* window = popupWindow()) {
        QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }
    if (QWindow* window = popupWindow()) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }
}

QPoint entryOf(LibUi::PopupMenu& menu, QAction* action)
{
    return menu.menuWidget().mapToGlobal(menu.menuWidget().actionRect(action).center());
}

} // namespace

class tst_MailHandling : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    QPointer<XIMSSAgent> m_alice;
    MailManager* m_manager = nullptr;
    MailWidget* m_page = nullptr;

    // The server's side ---------------------------------------------------------------------

    QStringList serverSubjects(const QString& folder, const QString& flag = QString()) const
    {
        QStringList subjects;
        if (const auto mailbox = m_server.server.mailbox(QStringLiteral("alice"), folder)) {
            for (const auto& message : mailbox->messages) {
                if (!flag.isEmpty() && !message.hasFlag(flag)) {
                    continue;
                }
                const int start = message.raw.indexOf("Subject: ") + 9;
                subjects << QString::fromUtf8(message.raw.mid(start, message.raw.indexOf('\r', start) - start));
            }
        }
        subjects.sort();
        return subjects;
    }

    int serverUnseen(const QString& folder) const
    {
        const auto mailbox = m_server.server.mailbox(QStringLiteral("alice"), folder);
        return mailbox ? mailbox->unseen() : -1;
    }

    /// The requests of that name the server received since the last clearRequests().
    int requestsNamed(const QString& name) const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == name ? 1 : 0;
            }
        }
        return count;
    }

    // The page's side -----------------------------------------------------------------------

    QAbstractItemView* listView() const { return MailPageWalk::listView(m_page); }

    /// The row showing @p subject, in the column the list view shows; invalid when none does.
    QModelIndex rowOf(const QString& subject) const { return MailPageWalk::rowOf(m_page, subject); }

    /// Every row's subject, sorted; "-" for a row not read yet. With @p flag, only the rows
    /// that show that flag.
    QStringList listSubjects(Kestrune::Mail::EMailFlag flag = Kestrune::Mail::EMailFlag::Empty) const
    {
        QStringList subjects;
        MailTableModel* model = m_page->emailModel();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const auto email = model->fetchEmail(model->index(row, 0));
            if (flag != Kestrune::Mail::EMailFlag::Empty && !(email && email->getFlags().testFlag(flag))) {
                continue;
            }
            subjects << (email ? email->getSubject() : QStringLiteral("-"));
        }
        subjects.sort();
        return subjects;
    }

    QModelIndex folderIndex(const QString& folder) const
    {
        auto* tree = child<QTreeView>(m_page, "treeViewFolders");
        return tree->model()
            ->match(tree->model()->index(0, 0), BaseMailboxItemModel::FullNameRole, folder, 1,
                Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    }

    bool clickFolder(const QString& folder)
    {
        auto* tree = child<QTreeView>(m_page, "treeViewFolders");
        const QModelIndex index = folderIndex(folder);
        if (!index.isValid()) {
            return false;
        }
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
        return m_page->selectedItem() && m_page->selectedItem()->fullName() == folder;
    }

    /// Clicks the row of @p subject in the main window, as the only selected one, and waits
    /// until the message menu has taken it.
    bool clickRow(const QString& subject)
    {
        // A closed dialog leaves no window active on this platform; a person's window
        // system gives the main window back the keyboard.
        CoreForm::instance()->activateWindow();
        if (!MaerluneTest::waitForWindowActive(CoreForm::instance())) {
            return false;
        }
        if (!MaerluneTest::waitFor([&]() { return rowOf(subject).isValid(); }, Patience)) {
            qWarning() << "the list does not show" << subject << "but" << listSubjects();
            return false;
        }
        QAbstractItemView* view = listView();
        const QModelIndex row = rowOf(subject);
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
        const QModelIndexList selected = m_page->emailSelectionModel()->selectedRows();
        if (selected.size() != 1 || selected.first().row() != rowOf(subject).row()) {
            return false;
        }
        return MaerluneTest::waitFor(
            [&]() {
                const EmailMenu::Emails emails = m_page->emailMenu()->emails();
                return emails.size() == 1 && emails.first() && emails.first()->getSubject() == subject;
            },
            Patience);
    }

    /// What the page says about the inbox, as one line: the list, its read and flagged rows,
    /// the line under it, the folder's unread count in the tree and the sidebar's badge.
    QString pageState() const
    {
        const QModelIndex folder = folderIndex(Inbox);
        auto* badge = CoreForm::instance()
                          ->sidebar()
                          ->buttonBy(MainSidebar::WidgetType::Mails)
                          ->findChild<QLabel*>(QStringLiteral("unreadCounter"));
        return QStringLiteral("%1 | read %2 | flagged %3 | %4 | unread %5 | badge %6")
            .arg(listSubjects().join(QLatin1Char(',')),
                listSubjects(Kestrune::Mail::EMailFlag::Seen).join(QLatin1Char(',')),
                listSubjects(Kestrune::Mail::EMailFlag::Flagged).join(QLatin1Char(',')),
                child<QLabel>(m_page, "labelLoadedMails")->text())
            .arg(folder.data(MailboxItemModel::UnseenRole).toInt())
            .arg(badge && badge->isVisible() ? badge->text() : QStringLiteral("0"));
    }

    /// The same line as the server's inbox makes it.
    QString serverState() const
    {
        const QStringList subjects = serverSubjects(Inbox);
        return QStringLiteral("%1 | read %2 | flagged %3 | Displaying %4 E-mails | unread %5 | badge %5")
            .arg(subjects.join(QLatin1Char(',')), serverSubjects(Inbox, QStringLiteral("Seen")).join(QLatin1Char(',')),
                serverSubjects(Inbox, QStringLiteral("Flagged")).join(QLatin1Char(',')))
            .arg(subjects.size())
            .arg(serverUnseen(Inbox));
    }

    /// The list under the favourites filter, and without it again.
    QStringList favourites()
    {
        auto* filter = child<QAbstractButton>(m_page, "toolButtonFilterFavorite");
        QTest::mouseClick(filter, Qt::LeftButton);
        const QStringList expected = serverSubjects(Inbox, QStringLiteral("Flagged"));
        static_cast<void>(MaerluneTest::waitFor([&]() { return listSubjects() == expected; }, Patience));
        const QStringList shown = listSubjects();
        QTest::mouseClick(filter, Qt::LeftButton);
        static_cast<void>(
            MaerluneTest::waitFor([&]() { return listSubjects().size() == serverSubjects(Inbox).size(); }, Patience));
        return shown;
    }

    /// Picks @p folder in the next folder picker and presses OK.
    void pickFolder(const QString& folder, std::shared_ptr<bool> picked)
    {
        EmailMenuTest::whenModal<EmailMoveWidget>([folder, picked](EmailMoveWidget* picker) {
            QTreeView* tree = picker->treeView();
            const QModelIndex index = tree->model()
                                          ->match(tree->model()->index(0, 0), BaseMailboxItemModel::FullNameRole,
                                              folder, 1, Qt::MatchExactly | Qt::MatchRecursive)
                                          .value(0);
            if (index.isValid()) {
                tree->scrollTo(index);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
            }
            *picked = picker->selectedMailboxName() == folder;
            QTest::mouseClick(picker->findChild<QAbstractButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
            if (picker->isVisible()) {
                picker->reject();
            }
        });
    }

    /// Opens the message menu on the selected row by a right click, as a person would.
    LibUi::PopupMenu* openMessageMenu(const QString& subject)
    {
        QAbstractItemView* view = listView();
        const QPoint at = view->visualRect(rowOf(subject)).center();
        QCursor::setPos(view->viewport()->mapToGlobal(at));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        EmailMenu* menu = m_page->emailMenu();
        return MaerluneTest::waitFor([menu]() { return menu->isVisible(); }, 5000) ? menu : nullptr;
    }

    /// Chooses @p entry of the open message menu, in the submenu @p submenu when given.
    bool choose(LibUi::PopupMenu* menu, QAction* entry, LibUi::PopupMenu* submenu = nullptr)
    {
        if (!menu || !entry || !entry->isEnabled()) {
            return false;
        }
        if (submenu) {
            pointAt(entryOf(*menu, submenu->menuAction()));
            if (!MaerluneTest::waitFor([submenu]() { return submenu->isVisible(); }, 5000)) {
                return false;
            }
            clickAt(entryOf(*submenu, entry));
        } else {
            clickAt(entryOf(*menu, entry));
        }
        return MaerluneTest::waitFor([menu]() { return !menu->isVisible(); }, 5000);
    }

    /// The widgets below @p top whose minimum widths are the largest, for a message that says
    /// what holds a pane wider than its window.
    static QString widestMinimum(QWidget* top) { return MailPageWalk::widestMinimum(top); }

    /// After a change: the page and the server's inbox tell the same, and a row that left
    /// the inbox stands in @p movedTo on the server.
    void checkInboxAgrees()
    {
        QTRY_COMPARE_WITH_TIMEOUT(pageState(), serverState(), Patience);
        QCOMPARE(favourites(), serverSubjects(Inbox, QStringLiteral("Flagged")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        MailManager::registerPlugin();
        ThemeManager::registerResources();
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        // The theme as the program applies it at its start, from the chosen style.
        m_settings->setValue(QStringLiteral("SettingsWidget/Style"), darkPictures() ? 1 : 0);
        StartupSteps::applyTheme();

        QVERIFY(m_server.start(true));
        m_server.server.withState([](XimssTest::ServerState& state) {
#ifndef WITHOUT_FOLDER_PREFERENCES
            for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                     qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                     qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                     qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
            }
#endif
            XimssTest::Mailbox archive;
            archive.name = Archive;
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(Archive, archive);
        });
        int serial = 0;
        for (const char* subject : { "Move by menu", "Move by keys", "Move by drag", "Delete me", "Mark me" }) {
            QVERIFY(m_server.server.deliverMessage(
                QStringLiteral("alice"), fromBob(QString::fromLatin1(subject), ++serial), { QStringLiteral("Seen") }));
        }
        QVERIFY(m_server.server.deliverMessage(QStringLiteral("alice"), fromBob(QStringLiteral("Unread"), ++serial)));
        // The program's own accounts folder, as a first start finds it: empty.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), true));
    }

    void cleanupTestCase()
    {
        for (MailWriterWidget* writer : MailWriterWidget::openWidgets()) {
            delete writer;
        }
    }

    void signInAndOpenTheInbox()
    {
        QVERIFY(MailPageWalk::signIn(
            m_server.server.port(), QStringLiteral("alice"), QStringLiteral("alice-password"), Patience));

        m_alice = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_alice);
        m_manager = MailManager::of(m_alice);
        QVERIFY(m_manager);

        m_page = MailPageWalk::openMailPage(QSize(1280, 800), Patience);
        QVERIFY(m_page);
        QTRY_VERIFY_WITH_TIMEOUT(folderIndex(Archive).isValid(), Patience);
        QVERIFY(clickFolder(Inbox));
        QTRY_COMPARE_WITH_TIMEOUT(listSubjects(), serverSubjects(Inbox), Patience);
        checkInboxAgrees();
    }

    void moveByTheMessageMenu()
    {
        QVERIFY(m_page);
        QVERIFY(clickRow(QStringLiteral("Move by menu")));
        m_server.server.clearRequests();
        auto picked = std::make_shared<bool>(false);
        pickFolder(Archive, picked);
        LibUi::PopupMenu* menu = openMessageMenu(QStringLiteral("Move by menu"));
        QVERIFY(menu);
        QVERIFY(
            choose(menu, m_page->emailMenu()->action(EmailMenu::MoveToServer), m_page->emailMenu()->menuEmailMove()));
        QVERIFY(*picked);

        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(Archive), QStringList { "Move by menu" }, Patience);
        QCOMPARE(requestsNamed(QStringLiteral("messageMove")), 1);
        checkInboxAgrees();
        QVERIFY(!rowOf(QStringLiteral("Move by menu")).isValid());
    }

    void moveByCtrlM()
    {
        QVERIFY(m_page);
        QVERIFY(clickRow(QStringLiteral("Move by keys")));
        m_server.server.clearRequests();
        auto picked = std::make_shared<bool>(false);
        pickFolder(Archive, picked);
        QTest::keyClick(listView(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(*picked);

        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(Archive), (QStringList { "Move by keys", "Move by menu" }), Patience);
        QCOMPARE(requestsNamed(QStringLiteral("messageMove")), 1);
        checkInboxAgrees();
    }

    void moveByDraggingTheRowOntoAFolder()
    {
        QVERIFY(m_page);
        QVERIFY(clickRow(QStringLiteral("Move by drag")));
        m_server.server.clearRequests();
        // The row is pressed and pulled: the page starts its drag with the selected rows,
        // which the window system then drops on the folder under the pointer.
        QAbstractItemView* view = listView();
        const QPoint at = view->visualRect(rowOf(QStringLiteral("Move by drag"))).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent pull(QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() * 2, 0), Qt::LeftButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &pull);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        std::unique_ptr<QMimeData> carried(
            m_page->emailModel()->mimeData(m_page->emailSelectionModel()->selectedRows()));

        auto* tree = child<QTreeView>(m_page, "treeViewFolders");
        const QPoint onFolder = tree->visualRect(folderIndex(Archive)).center();
        QDragEnterEvent enter(onFolder, Qt::MoveAction, carried.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent over(onFolder, Qt::MoveAction, carried.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &over);
        QVERIFY2(over.isAccepted(), "the folder refuses the dragged row");
        QDropEvent drop(onFolder, Qt::MoveAction, carried.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &drop);

        QTRY_COMPARE_WITH_TIMEOUT(
            serverSubjects(Archive), (QStringList { "Move by drag", "Move by keys", "Move by menu" }), Patience);
        QCOMPARE(requestsNamed(QStringLiteral("messageMove")), 1);
        checkInboxAgrees();
    }

    void deleteByTheDeleteKey()
    {
        QVERIFY(m_page);
        QVERIFY(clickRow(QStringLiteral("Delete me")));
        m_server.server.clearRequests();
        // Moving to the Trash asks nothing; a box (about a missing Trash folder) is a fault.
        BoxWatch boxes;
        QTest::keyClick(listView(), Qt::Key_Delete);

        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(QStringLiteral("Trash")), QStringList { "Delete me" }, Patience);
        QCOMPARE(boxes.seen, QStringList());
        checkInboxAgrees();
    }

    void markUnreadAndAsFavourite()
    {
        QVERIFY(m_page);
        QVERIFY(clickRow(QStringLiteral("Mark me")));
        EmailMenu* menu = m_page->emailMenu();
        // A read message offers "Mark as Unread", and Ctrl+Shift+U does it.
        QVERIFY(menu->action(EmailMenu::MarkUnseen)->isVisible());
        QVERIFY(!menu->action(EmailMenu::MarkSeen)->isVisible());
        m_server.server.clearRequests();
        QTest::keyClick(listView(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE_WITH_TIMEOUT(serverUnseen(Inbox), 2, Patience);
        checkInboxAgrees();
        // The menu follows the message: now it offers "Mark as Read".
        QTRY_VERIFY_WITH_TIMEOUT(menu->action(EmailMenu::MarkSeen)->isVisible(), Patience);
        QVERIFY(!menu->action(EmailMenu::MarkUnseen)->isVisible());

        // "Mark as Favorite" from the message menu.
        LibUi::PopupMenu* popup = openMessageMenu(QStringLiteral("Mark me"));
        QVERIFY(popup);
        QVERIFY(choose(popup, menu->action(EmailMenu::MarkFavorite)));
        QTRY_COMPARE_WITH_TIMEOUT(
            serverSubjects(Inbox, QStringLiteral("Flagged")), QStringList { "Mark me" }, Patience);
        checkInboxAgrees();
        QTRY_VERIFY_WITH_TIMEOUT(menu->action(EmailMenu::UnmarkFavorite)->isVisible(), Patience);
    }

    void anInvalidRecipientBlocksSending()
    {
        QVERIFY(m_page);
        const QList<MailWriterWidget*> before = MailWriterWidget::openWidgets();
        QTest::mouseClick(child<QWidget>(m_page, "btnCreate"), Qt::LeftButton);
        QPointer<MailWriterWidget> writer;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (MailWriterWidget* open : MailWriterWidget::openWidgets()) {
                    if (!before.contains(open) && open->isVisible()) {
                        writer = open;
                    }
                }
                return !writer.isNull();
            }(),
            Patience);
        PeerListSelectorWidget* to = writer->form().addressTo;
        QLineEdit* input = to->form().lineEdit;
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("bob@example.test, Bob at the office"));
        QTest::keyClicks(writer->form().lineEditSubject, QStringLiteral("Plans"));
        m_server.server.clearRequests();

        // The text left in To is a recipient that is no address: Send refuses and says so.
        {
            BoxWatch boxes(QStringLiteral("OK"));
            QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), 1, Patience);
            QCOMPARE(boxes.seen.first(),
                QStringLiteral("Invalid recipient|These recipients are not valid E-mail addresses:\nBob at the office"
                               "\n\nCorrect or remove them before sending."));
        }
        QVERIFY(writer && writer->isVisible());
        QCOMPARE(requestsNamed(QStringLiteral("messageSubmit")), 0);
        QCOMPARE(to->invalidAddresses().size(), 1);

        // The keyboard takes the chip away: Backspace marks it, Backspace removes it.
        input->setFocus();
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClick(input, Qt::Key_Backspace);
        QCOMPARE(to->getAddresses().size(), 1);
        QCOMPARE(to->getAddresses().first().getPeer(), QStringLiteral("bob@example.test"));

        QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(writer.isNull() || !writer->isVisible(), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(requestsNamed(QStringLiteral("messageSubmit")), 1, Patience);
        const auto sent = m_server.server.sentMessages();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.last().recipients, QStringList { "bob@example.test" });
    }

    // At a small and a large screen's size the message side reflows: nothing of the reading
    // pane lies beyond the window's right edge, whichever size the window had before.
    void theReadingPaneFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("subject");
        QTest::newRow("1024x768") << QSize(1024, 768) << QStringLiteral("Unread");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QStringLiteral("Unread");
        QTest::newRow("1024x768 after 1920x1080") << QSize(1024, 768) << QStringLiteral("Unread");
        // A sender outside the domain brings the warning banner into the pane.
        QTest::newRow("1024x768, HTML from outside the domain") << QSize(1024, 768) << QStringLiteral("Newsletter");
    }

    void theReadingPaneFitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(QString, subject);
        QVERIFY(m_page);
        CoreForm* window = CoreForm::instance();
        MailViewForm* reader = m_page->reader();
        QVERIFY(reader);
        window->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), size, Patience);
        if (subject == QLatin1String("Newsletter")) {
            QVERIFY(m_server.server.deliverMessage(QStringLiteral("alice"),
                QByteArrayLiteral("From: Maerlune Newsletter <news@maerlune.org>\r\nTo: alice@example.test\r\n"
                                  "Subject: Newsletter\r\nMessage-ID: <newsletter@maerlune.org>\r\n"
                                  "Date: Thu, 18 Dec 2026 12:49:00 +0000\r\nMIME-Version: 1.0\r\n"
                                  "Content-Type: text/html; charset=utf-8\r\n\r\n"
                                  "<html><body><h1>This month</h1><table><tr><td>Release 4.8: faster folders"
                                  "</td><td>Monday</td></tr></table></body></html>\r\n"),
                { QStringLiteral("Seen") }));
            QTRY_VERIFY_WITH_TIMEOUT(listSubjects().contains(subject), Patience);
        }
        QVERIFY(clickRow(subject));
        QTRY_VERIFY_WITH_TIMEOUT(reader->isVisible(), Patience);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect shown(reader->mapTo(window, QPoint()), reader->size());
        QVERIFY2(shown.right() < window->width(),
            qPrintable(QStringLiteral("the reading pane ends at %1 in a window %2 wide; %3")
                           .arg(shown.right())
                           .arg(window->width())
                           .arg(widestMinimum(m_page))));
    }

    // The main window with a message open, at a small and a large screen's size, in the
    // theme MAERLUNE_SCREENSHOT_THEME names ("dark" or light), applied at the start as the
    // program applies it; the reading pane fits the window at either size.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        QVERIFY(m_page);
        CoreForm* window = CoreForm::instance();
        MailViewForm* reader = m_page->reader();
        QVERIFY(reader);
        // The pictures show the message itself, not the wait for its body.
        QSignalSpy bodyShown(reader, &MailViewForm::bodyShown);
        QVERIFY(clickRow(QStringLiteral("Unread")));
        QTRY_VERIFY_WITH_TIMEOUT(!bodyShown.isEmpty(), Patience);
        for (const QSize& size : { QSize(1024, 768), QSize(1920, 1080) }) {
            window->resize(size);
            QTRY_COMPARE_WITH_TIMEOUT(window->size(), size, Patience);
            QTRY_VERIFY_WITH_TIMEOUT(reader->isVisible(), Patience);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Nothing of the reading pane lies beyond the window's right edge.
            const QRect shown(reader->mapTo(window, QPoint()), reader->size());
            QVERIFY2(shown.right() < window->width(),
                qPrintable(QStringLiteral("the reading pane ends at %1 in a window %2 wide")
                               .arg(shown.right())
                               .arg(window->width())));
            const QString name = QStringLiteral("%1-mail-handling-%2x%3.png")
                                     .arg(darkPictures() ? QStringLiteral("dark") : QStringLiteral("light"))
                                     .arg(size.width())
                                     .arg(size.height());
            QVERIFY(window->grab().save(QDir(folder).filePath(name)));
        }
    }
};

QTEST_MAIN(tst_MailHandling)
#include "tst_mailhandling.moc"
