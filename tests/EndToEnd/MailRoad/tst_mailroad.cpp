// The mail road as a person walks it, through the windows of the program, against the
// loopback server over TLS: alice signs in and reads bob's message, opens bob's card from the
// message and mails him from it, replies with a contact from the picker, a file from the
// attachment menu, signed and with a read notification, schedules a message, subscribes to
// bob's shared folder from the folder menu, gets a card when bob writes, and quits.
//
// With MAERLUNE_SCREENSHOT_DIR set, each step leaves a picture of the screen there, in the
// theme MAERLUNE_SCREENSHOT_THEME names ("dark" or light) (scripts/screenshots-mail-road.sh).

#include "../../Crypto/Support/SmimeTestMessages.h"
#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "../Support/MailPageWalk.h"
#include "../Support/WindowWalkSupport.h"

#include "Application/Startup/StartupSteps.h"
#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/Notification/Notifications.h"
#include "MailViewForm/EmailParticipant.h"
#include "MailViewForm/MailViewForm.h"
#include "MailWidget.h"
#include "MailWriter/MailWriterWidget.h"
#include "ScheduledMailWidgets/ScheduledMailWriterWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ContactsPeerModel.h"
#include "Crypto/CryptoManager.h"
#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/CompactContactSelectionWidget.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailboxItemModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <XimssTestServer/ContactStore.h>

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/ToolbarButton.h>

#include <openssl/pem.h>

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtNetwork/QSslKey>
#include <QtTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

using Kestrune::Environment::XIMSSAgent;

namespace {

/// Generous: the machine that runs the suite may be busy with other builds.
constexpr int Patience = 60000;

const QString Inbox = QStringLiteral("INBOX");

QByteArray fromBob(const QString& subject, int serial, const QString& text)
{
    return QStringLiteral("From: Bob Example <bob@example.test>\r\nTo: Alice Example <alice@example.test>\r\n"
                          "Subject: %1\r\nMessage-ID: <road%2@example.test>\r\nDate: %3\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n\r\n%4\r\n")
        .arg(subject)
        .arg(serial)
        .arg(QDateTime::currentDateTimeUtc().addSecs(-3600 + serial * 60).toString(Qt::RFC2822Date), text)
        .toUtf8();
}

/// The private key of @p identity as the program keeps keys.
QSslKey keyOf(const SmimeTest::Identity& identity)
{
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(memory, identity.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory, &data);
    const QByteArray pem(data, int(size));
    BIO_free(memory);
    return QSslKey(pem, QSsl::Ec);
}

// The pointer reaches pop-up menus as the window system delivers it: to the window of the
// pop-up that is open on top.
QWindow* popupWindow()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

void clickAt(const QPoint& global)
{
    if (QWindow* window = popupWindow()) {
        // Qt drops a move to where the pointer already is: come from one pixel aside.
        QTest::mouseMove(window, window->mapFromGlobal(global + QPoint(1, 1)));
        QCursor::setPos(global);
        QTest::mouseMove(window, window->mapFromGlobal(global));
    }
    if (QWindow* window = popupWindow()) {
        QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }
    if (QWindow* window = popupWindow()) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    }
}

QAction* entryNamed(LibUi::PopupMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    qWarning() << "no entry" << text;
    return nullptr;
}

/// Clicks the entry @p text of the open pop-up menu @p menu.
bool chooseEntry(LibUi::PopupMenu* menu, const QString& text)
{
    QAction* action = entryNamed(menu, text);
    if (!action || !menu->isVisible()) {
        return false;
    }
    clickAt(menu->menuWidget().mapToGlobal(menu->menuWidget().actionRect(action).center()));
    return true;
}

} // namespace

class tst_MailRoad : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    QPointer<XIMSSAgent> m_alice;
    MailManager* m_manager = nullptr;
    MailWidget* m_page = nullptr;
    int m_serial = 0;
    int m_shot = 0;

    // Pictures ------------------------------------------------------------------------------

    /// A picture of the whole screen named after the step, when pictures are asked for.
    void shoot(const QString& step)
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            return;
        }
        QCoreApplication::processEvents();
        const QString theme = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark")
            ? QStringLiteral("dark")
            : QStringLiteral("light");
        const QString name = QStringLiteral("%1-%2-%3.png").arg(theme).arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step);
        if (!QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name))) {
            qWarning() << "could not save" << name;
        }
    }

    // The server's side ---------------------------------------------------------------------

    /// The messages bob's INBOX holds whose text contains @p part.
    QList<QByteArray> bobsMail(const QByteArray& part) const
    {
        QList<QByteArray> found;
        if (const auto inbox = m_server.server.mailbox(QStringLiteral("bob"), Inbox)) {
            for (const auto& message : inbox->messages) {
                if (message.raw.contains(part)) {
                    found << message.raw;
                }
            }
        }
        return found;
    }

    /// The bodies of the requests of that name the server received.
    QList<XimssTest::XmlElement> requestsNamed(const QString& name) const
    {
        QList<XimssTest::XmlElement> found;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == name) {
                    found << element;
                }
            }
        }
        return found;
    }

    /// The value of the first attribute @p name in @p element or below it.
    static QString attributeIn(const XimssTest::XmlElement& element, const QString& name)
    {
        if (element.hasAttribute(name)) {
            return element.attribute(name);
        }
        for (const XimssTest::XmlElement& child : element.children()) {
            const QString value = attributeIn(child, name);
            if (!value.isEmpty()) {
                return value;
            }
        }
        return {};
    }

    QStringList aliceSubscriptions()
    {
        QStringList names;
        m_server.server.withState([&names](XimssTest::ServerState& state) {
            if (const XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"))) {
                names = alice->mail.subscriptions;
            }
        });
        return names;
    }

    // The page's side -----------------------------------------------------------------------

    QAbstractItemView* listView() const { return MailPageWalk::listView(m_page); }

    QModelIndex rowOf(const QString& subject) const { return MailPageWalk::rowOf(m_page, subject); }

    QModelIndex folderIndex(const QString& folder) const { return MailPageWalk::folderIndex(m_page, folder); }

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

    /// Clicks the row of @p subject and waits until the reading pane shows it.
    bool readMessage(const QString& subject)
    {
        if (!MaerluneTest::waitFor([&]() { return rowOf(subject).isValid(); }, Patience)) {
            qWarning() << "the list does not show" << subject;
            return false;
        }
        QAbstractItemView* view = listView();
        view->scrollTo(rowOf(subject));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(rowOf(subject)).center());
        auto* reader = child<MailViewForm>(m_page, "widgetEmailContent");
        return MaerluneTest::waitFor(
            [&]() { return reader->isVisible() && reader->email() && reader->email()->getSubject() == subject; },
            Patience);
    }

    /// The composer that opens while @p open runs.
    QPointer<MailWriterWidget> composerOpenedBy(const std::function<void()>& open)
    {
        const QList<MailWriterWidget*> before = MailWriterWidget::openWidgets();
        open();
        QPointer<MailWriterWidget> writer;
        static_cast<void>(MaerluneTest::waitFor(
            [&]() {
                for (MailWriterWidget* candidate : MailWriterWidget::openWidgets()) {
                    if (!before.contains(candidate) && candidate->isVisible()) {
                        writer = candidate;
                    }
                }
                return !writer.isNull();
            },
            Patience));
        if (writer) {
            writer->activateWindow();
            static_cast<void>(MaerluneTest::waitForWindowActive(writer));
        }
        return writer;
    }

    /// A new message from the page's Create button, to bob, with @p subject.
    QPointer<MailWriterWidget> newMessageToBob(const QString& subject)
    {
        CoreForm::instance()->activateWindow();
        if (!MaerluneTest::waitForWindowActive(CoreForm::instance())) {
            return {};
        }
        QPointer<MailWriterWidget> writer
            = composerOpenedBy([&]() { QTest::mouseClick(child<QWidget>(m_page, "btnCreate"), Qt::LeftButton); });
        if (writer) {
            writer->move(80, 60);
            QTest::keyClicks(writer->form().addressTo->form().lineEdit, QStringLiteral("bob@example.test"));
            QTest::keyClick(writer->form().addressTo->form().lineEdit, Qt::Key_Return);
            QTest::keyClicks(writer->form().lineEditSubject, subject);
        }
        return writer;
    }

    /// Runs @p open, which opens a pop-up menu below @p owner that holds the window until it
    /// closes, and runs @p inside while the menu is open: the steps run from the event loop
    /// the menu spins. Closes the menu if @p inside left it open. False when no menu opened.
    bool whileMenuOpen(
        QWidget* owner, const std::function<void()>& open, const std::function<void(LibUi::PopupMenu*)>& inside)
    {
        QPointer<LibUi::PopupMenu> opened;
        bool ran = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&]() {
            if (ran) {
                return;
            }
            for (LibUi::PopupMenu* menu : owner->findChildren<LibUi::PopupMenu*>()) {
                if (menu->isVisible() && !menu->currentSubmenu()) {
                    opened = menu;
                }
            }
            if (!opened) {
                return;
            }
            ran = true;
            poll.stop();
            inside(opened);
            if (opened) {
                closeMenu(opened);
            }
        });
        poll.start(20);
        open();
        return ran && MaerluneTest::waitFor([&]() { return !opened || !opened->isVisible(); }, 5000);
    }

    /// Clicks @p button where it opens its menu (the arrow of a button that also acts, the
    /// whole button otherwise) and runs @p inside while the menu is open.
    bool withMenuOf(LibUi::ToolbarButton* button, const std::function<void(LibUi::PopupMenu*)>& inside)
    {
        const QPoint at = button->hasInteractiveMenu() ? button->menuRect().center() : button->rect().center();
        return whileMenuOpen(
            button, [&]() { QTest::mouseClick(button, Qt::LeftButton, {}, at); }, inside);
    }

    static void closeMenu(LibUi::PopupMenu* menu)
    {
        if (menu->isVisible() && QApplication::activePopupWidget()) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            static_cast<void>(MaerluneTest::waitFor([menu]() { return !menu->isVisible(); }, 5000));
        }
        if (menu->isVisible()) {
            menu->close();
        }
    }

    /// Sends the composer by its Send button and waits until it has closed.
    bool send(QPointer<MailWriterWidget> writer)
    {
        QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
        return MaerluneTest::waitFor([&]() { return writer.isNull() || !writer->isVisible(); }, Patience);
    }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        MailManager::registerPlugin();
        // The contacts database and the personal address books, as the program starts them.
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        ThemeManager::registerResources();
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        // The theme as the program applies it at its start, from the chosen style.
        const bool dark = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark");
        m_settings->setValue(QStringLiteral("SettingsWidget/Style"), dark ? 1 : 0);
        StartupSteps::applyTheme();

        QVERIFY(m_server.start(true));
        m_server.server.withState([](XimssTest::ServerState& state) {
            for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                     qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                     qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                     qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
            }
            // The server keeps alice's S/MIME key, unlocked by the password of her certificate.
            state.findAccount(QStringLiteral("alice"))->smimeKeySet = true;
            state.findAccount(QStringLiteral("alice"))->smimePassword = QStringLiteral("alice-key-password");
            // The server accepts deliveries up to a week ahead.
            state.findAccount(QStringLiteral("alice"))->status.insert(QStringLiteral("MaxPostponeDelay"), 7 * 86400);
            // bob shares a folder with alice.
            XimssTest::Mailbox shared;
            shared.name = QStringLiteral("Shared");
            shared.acl.insert(QStringLiteral("alice"), QStringLiteral("lrs"));
            state.findAccount(QStringLiteral("bob"))->mail.mailboxes.insert(shared.name, shared);
            // alice's address book knows bob.
            XimssTest::Mailbox book;
            book.name = QStringLiteral("Contacts");
            book.mailboxClass = QStringLiteral("IPF.Contact");
            QVERIFY(XimssTest::appendContact(book,
                        QStringLiteral("<vCard><FN><VALUE>Bob Example</VALUE></FN><N><FAMILY>Example</FAMILY>"
                                       "<GIVEN>Bob</GIVEN></N><EMAIL><INTERNET/><WORK/>"
                                       "<VALUE>bob@example.test</VALUE></EMAIL></vCard>"))
                != 0);
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(book.name, book);
            state.defaultPrefs.insert(
                QStringLiteral("ContactsBox"), XimssTest::XmlElement(QStringLiteral("ContactsBox")).setText(book.name));
        });
        QVERIFY(m_server.server.deliverMessage(QStringLiteral("alice"),
            fromBob(QStringLiteral("Budget"), ++m_serial, QStringLiteral("Can we go over the budget on Monday?"))));
        // The program's own accounts folder, as a first start finds it: empty.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), true));
    }

    void cleanupTestCase()
    {
        for (MailWriterWidget* writer : MailWriterWidget::openWidgets()) {
            delete writer;
        }
    }

    void signInAndReadAMessage()
    {
        QVERIFY(MailPageWalk::signIn(m_server.server.port(), QStringLiteral("alice"), QStringLiteral("alice-password"),
            Patience, [this]() { shoot(QStringLiteral("sign-in")); }));

        m_alice = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_alice);
        m_manager = MailManager::of(m_alice);
        QVERIFY(m_manager);

        m_page = MailPageWalk::openMailPage(QSize(1280, 800), Patience);
        QVERIFY(m_page);
        QTRY_VERIFY_WITH_TIMEOUT(folderIndex(Inbox).isValid(), Patience);
        QVERIFY(clickFolder(Inbox));
        QVERIFY(readMessage(QStringLiteral("Budget")));
        // The header lays its participants out once the message is in: bob's name in full.
        auto* sender = child<EmailSender>(child<MailViewForm>(m_page, "widgetEmailContent"), "lblSender");
        QTRY_VERIFY_WITH_TIMEOUT(sender->width() >= sender->sizeHint().width(), 5000);
        shoot(QStringLiteral("read"));
    }

    // The sender of the message opens bob's card; its "E-mail" writes to him.
    void theSendersCardMailsThem()
    {
        QVERIFY(m_page);
        auto* reader = child<MailViewForm>(m_page, "widgetEmailContent");
        auto* sender = child<EmailSender>(reader, "lblSender");
        QVERIFY(sender && sender->isVisible());
        QTest::mouseClick(sender, Qt::LeftButton, {}, QPoint(4, sender->height() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(reader->findChildren<ContactPreviewWidget*>().size(), 1, Patience);
        QPointer<ContactPreviewWidget> card = reader->findChildren<ContactPreviewWidget*>().first();
        QCOMPARE(card->peer(), QStringLiteral("bob@example.test"));
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), Patience);
        shoot(QStringLiteral("card"));

        QPointer<MailWriterWidget> writer
            = composerOpenedBy([&]() { QTest::mouseClick(card->form().btnEmail, Qt::LeftButton); });
        QVERIFY(writer);
        QCOMPARE(writer->to().size(), 1);
        QVERIFY2(writer->to().first().contains(QStringLiteral("bob@example.test")), qPrintable(writer->to().first()));
        QTest::keyClicks(writer->form().lineEditSubject, QStringLiteral("Lunch"));
        shoot(QStringLiteral("card-composer"));
        m_server.server.clearRequests();
        QVERIFY(send(writer));
        QTRY_COMPARE_WITH_TIMEOUT(bobsMail("Subject: Lunch").size(), 1, Patience);
        QCOMPARE(requestsNamed(QStringLiteral("messageSubmit")).size(), 1);
    }

    // A reply with a contact from the picker beside Cc, a file from the attachment menu's
    // "Local Computer", signed and with a read notification: the option menus stay open
    // while their items are ticked.
    void replyWithPickerFileSignatureAndReadNotification()
    {
        QVERIFY(m_page);
        // alice's own certificate, as the settings import it.
        const SmimeTest::Identity authority
            = SmimeTest::makeIdentity(QStringLiteral("Example CA"), QStringLiteral("ca@example.test"), nullptr, true);
        const SmimeTest::Identity alice = SmimeTest::makeIdentity(
            QStringLiteral("Alice Example"), QStringLiteral("alice@example.test"), &authority, false);
        auto* crypto = m_alice->getPlugin<CryptoManager>();
        QVERIFY(crypto);
        crypto->addOwnCertificate(alice.qt(), keyOf(alice), QStringLiteral("alice-key-password"));
        QVERIFY(crypto->hasOwnCertificate());

        CoreForm::instance()->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(CoreForm::instance()));
        QVERIFY(readMessage(QStringLiteral("Budget")));
        QPointer<MailWriterWidget> writer
            = composerOpenedBy([&]() { QTest::mouseClick(child<QWidget>(m_page, "btnReply"), Qt::LeftButton); });
        QVERIFY(writer);
        QCOMPARE(writer->subject(), QStringLiteral("Re: Budget"));
        writer->move(80, 60);

        // The picker beside Cc: bob, from alice's address book.
        writer->form().toolButtonAdditionalTo->click();
        writer->form().addressCc->setFocus();
        QFontIconButton* picker = writer->contactPickerButtons().value(1);
        QVERIFY(picker);
        QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), Patience);
        QTest::mouseClick(picker, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(writer->contactSelectionPopup()->isVisible(), Patience);
        const CompactContactSelectionWidget::Ui& pickerForm = writer->contactSelection()->form();
        const auto rowNamed = [](QTreeView* tree, const QString& name) {
            return tree->model()
                ->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive)
                .value(0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(pickerForm.folderTree, QStringLiteral("Contacts")).isValid(), Patience);
        const QModelIndex book = rowNamed(pickerForm.folderTree, QStringLiteral("Contacts"));
        QTest::mouseClick(
            pickerForm.folderTree->viewport(), Qt::LeftButton, {}, pickerForm.folderTree->visualRect(book).center());
        QTest::keyClicks(pickerForm.search, QStringLiteral("Bob"));
        const auto bobRow = [&]() {
            return pickerForm.contactTree->model()
                ->match(pickerForm.contactTree->model()->index(0, 0), BaseContactsPeerModel::PeerString,
                    QStringLiteral("bob@example.test"), 1, Qt::MatchExactly)
                .value(0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(bobRow().isValid(), Patience);
        shoot(QStringLiteral("reply-contact-picker"));
        QTest::mouseClick(pickerForm.contactTree->viewport(), Qt::LeftButton, {},
            pickerForm.contactTree->visualRect(bobRow()).center());
        QTRY_COMPARE_WITH_TIMEOUT(writer->cc().size(), 1, Patience);
        QVERIFY2(writer->cc().first().contains(QStringLiteral("bob@example.test")), qPrintable(writer->cc().first()));
        if (writer->contactSelectionPopup()->isVisible()) {
            writer->contactSelectionPopup()->close();
        }

        // A file from the computer through the attachment menu.
        const QString file = m_dir.filePath(QStringLiteral("agenda.txt"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("1. Budget\n2. Hiring\n");
        }
        {
            FileDialogAnswer pick(file);
            QVERIFY(withMenuOf(writer->form().toolButtonAttachments, [&](LibUi::PopupMenu* attach) {
                shoot(QStringLiteral("reply-attachment-menu"));
                QVERIFY(chooseEntry(attach, QStringLiteral("Local Computer")));
            }));
            QTRY_VERIFY_WITH_TIMEOUT(pick.answered, Patience);
        }
        QTRY_COMPARE_WITH_TIMEOUT(writer->attachments(), QStringList { file }, Patience);

        // Signed: the Secure menu stays open while its item is ticked.
        bool stayedOpen = false;
        QVERIFY(writer->form().toolButtonEncryption->isEnabled());
        QVERIFY(withMenuOf(writer->form().toolButtonEncryption, [&](LibUi::PopupMenu* secure) {
            QVERIFY(chooseEntry(secure, QStringLiteral("Sign the email")));
            QTRY_VERIFY_WITH_TIMEOUT(writer->isSignEnabled(), Patience);
            stayedOpen = secure->isVisible();
            shoot(QStringLiteral("reply-secure-menu"));
        }));
        QVERIFY(writer->isSignEnabled());
        QVERIFY2(stayedOpen, "the Secure menu closed on its item");

        // A read notification: the Notification menu stays open too.
        stayedOpen = false;
        QVERIFY(withMenuOf(writer->form().toolButtonNotification, [&](LibUi::PopupMenu* notification) {
            QVERIFY(chooseEntry(notification, QStringLiteral("Read Notification")));
            QTRY_VERIFY_WITH_TIMEOUT(writer->isReadNotificationEnabled(), Patience);
            stayedOpen = notification->isVisible();
            shoot(QStringLiteral("reply-notification-menu"));
        }));
        QVERIFY(writer->isReadNotificationEnabled());
        QVERIFY2(stayedOpen, "the Notification menu closed on its item");

        QTRY_VERIFY_WITH_TIMEOUT(!writer->attachmentsContainer()->isLoading(), Patience);
        m_server.server.clearRequests();
        BoxWatch boxes;
        QVERIFY(send(writer));
        QCOMPARE(boxes.seen, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(bobsMail("Subject: Re: Budget").size(), 1, Patience);
        const QByteArray raw = bobsMail("Subject: Re: Budget").first();
        QVERIFY2(raw.contains("Disposition-Notification-To:"), raw.left(800).constData());
        QVERIFY(raw.contains("agenda.txt"));
        // The server signs with the key it keeps for alice, unlocked by her password.
        QCOMPARE(requestsNamed(QStringLiteral("messageSubmit")).size(), 1);
        QCOMPARE(attributeIn(requestsNamed(QStringLiteral("messageSubmit")).first(), QStringLiteral("sign")),
            QStringLiteral("yes"));
        QCOMPARE(requestsNamed(QStringLiteral("SMIMEUnlock")).size(), 1);
    }

    // A signed message while the server keeps no S/MIME key for alice: nothing goes out, a
    // card says the message could not be signed, and the message stays in alice's Sent
    // folder with its error, to go out again once the key is there.
    void aSignedSendWithoutAServerKeyIsReported()
    {
        QVERIFY(m_page);
        m_server.server.withState(
            [](XimssTest::ServerState& state) { state.findAccount(QStringLiteral("alice"))->smimeKeySet = false; });
        const QString subject = QStringLiteral("Signed figures");
        QPointer<MailWriterWidget> writer = newMessageToBob(subject);
        QVERIFY(writer);
        QVERIFY(withMenuOf(writer->form().toolButtonEncryption, [&](LibUi::PopupMenu* secure) {
            QVERIFY(chooseEntry(secure, QStringLiteral("Sign the email")));
            QTRY_VERIFY_WITH_TIMEOUT(writer->isSignEnabled(), Patience);
        }));
        QVERIFY(writer->isSignEnabled());

        NotificationManager* notifications = CoreForm::instance()->notificationManager();
        const auto errorCard = [&]() -> NotificationBase* {
            for (NotificationBase* card : notifications->cardsOf(m_alice)) {
                if (qobject_cast<NotificationErrorWidget*>(card) && card->text().contains(subject)) {
                    return card;
                }
            }
            return nullptr;
        };
        m_server.server.clearRequests();
        QVERIFY(send(writer));
        QTRY_VERIFY_WITH_TIMEOUT(errorCard(), Patience);
        QCOMPARE(errorCard()->title(), QStringLiteral("Failed to encrypt email"));
        // The card says why, in the server's words.
        QVERIFY2(errorCard()->text().contains(QStringLiteral("no S/MIME key"), Qt::CaseInsensitive),
            qPrintable(errorCard()->text()));
        QTRY_VERIFY_WITH_TIMEOUT(errorCard()->isVisible(), Patience);
        shoot(QStringLiteral("signed-without-key-card"));
        QCOMPARE(requestsNamed(QStringLiteral("SMIMEUnlock")).size(), 1);
        QCOMPARE(requestsNamed(QStringLiteral("messageSubmit")).size(), 0);
        QVERIFY(bobsMail("Subject: " + subject.toUtf8()).isEmpty());

        // The message is kept in Sent with the server's refusal.
        QVERIFY(clickFolder(QStringLiteral("Sent")));
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(subject).isValid(), Patience);
        const auto kept = m_page->emailModel()->fetchEmail(rowOf(subject));
        QVERIFY(kept);
        QTRY_COMPARE_WITH_TIMEOUT(int(kept->getObjectState()), int(Kestrune::Environment::osError), Patience);

        m_server.server.withState(
            [](XimssTest::ServerState& state) { state.findAccount(QStringLiteral("alice"))->smimeKeySet = true; });
        QVERIFY(clickFolder(Inbox));
    }

    // A message for later: ticking the schedule under Send changes the Send icon, and the
    // server is given the moment of delivery.
    void scheduleAMessage()
    {
        QVERIFY(m_page);
        QPointer<MailWriterWidget> writer = newMessageToBob(QStringLiteral("Tomorrow's agenda"));
        QVERIFY(writer);

        LibUi::ToolbarButton* sendButton = writer->form().toolButtonSend;
        const QImage now = sendButton->grab().toImage();
        ScheduledMailWriterWidget* schedule = writer->scheduledMailWriterWidget();
        QVERIFY2(schedule, "the Send button offers no later delivery");
        QVERIFY(withMenuOf(sendButton, [&](LibUi::PopupMenu*) {
            auto* tick = child<LibUi::Checkbox>(schedule, "cbScheduleSent");
            QVERIFY(tick);
            QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
            QTRY_VERIFY_WITH_TIMEOUT(schedule->isScheduleSentToggled(), 5000);
            // The moment on offer first is the next whole minute, which a busy machine can pass
            // before the message goes: the composer then rightly refuses it. A moment as far
            // ahead as this test may take to send stays valid.
            const int margin = MaerluneTest::scaledTimeout(Patience) / 60000 + 2;
            const QDateTime later = schedule->earliest().addSecs(60 * margin);
            QVERIFY2(later <= schedule->latest(), "the server allows no delay long enough for this machine");
            auto* date = child<QDateEdit>(schedule, "dateEdit");
            auto* time = child<QTimeEdit>(schedule, "timeEdit");
            QVERIFY(date && time);
            date->setDate(later.date());
            time->setTime(later.time());
            QCOMPARE(schedule->scheduledDateTime(), later);
            shoot(QStringLiteral("schedule-menu"));
        }));
        QVERIFY(schedule->isScheduleSentToggled());
        QTRY_VERIFY_WITH_TIMEOUT(sendButton->grab().toImage() != now, 5000);
        shoot(QStringLiteral("schedule-send-icon"));

        m_server.server.clearRequests();
        QVERIFY(send(writer));
        QTRY_COMPARE_WITH_TIMEOUT(requestsNamed(QStringLiteral("messageSubmit")).size(), 1, Patience);
        const XimssTest::XmlElement submit = requestsNamed(QStringLiteral("messageSubmit")).first();
        QVERIFY2(!attributeIn(submit, QStringLiteral("delay")).isEmpty(), "the message went out without its time");
    }

    // The folder tree's menu subscribes to the folder bob shares.
    void subscribeToBobsSharedFolder()
    {
        QVERIFY(m_page);
        CoreForm::instance()->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(CoreForm::instance()));
        auto* tree = child<QTreeView>(m_page, "treeViewFolders");
        // Below the last folder: the empty area's menu.
        const QPoint empty(tree->viewport()->width() / 2, tree->viewport()->height() - 4);
        QCursor::setPos(tree->viewport()->mapToGlobal(empty));
        QVERIFY(whileMenuOpen(
            m_page,
            [&]() {
                QContextMenuEvent event(QContextMenuEvent::Mouse, empty, tree->viewport()->mapToGlobal(empty));
                QApplication::sendEvent(tree->viewport(), &event);
            },
            [&](LibUi::PopupMenu* menu) {
                shoot(QStringLiteral("folder-menu"));
                QVERIFY(chooseEntry(menu, QStringLiteral("Subscribe to Mailbox...")));
            }));

        QPointer<SubscribeWidget> panel;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (SubscribeWidget* candidate : m_page->findChildren<SubscribeWidget*>()) {
                    if (candidate->isVisible()) {
                        panel = candidate;
                    }
                }
                return !panel.isNull();
            }(),
            Patience);
        QLineEdit* user = panel->form().searchWidget->getLineEdit();
        QTest::keyClicks(user, QStringLiteral("bob"));
        QTest::keyClick(user, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(panel->folderItems().contains(QStringLiteral("Shared")), Patience);
        QTreeWidgetItem* item = panel->folderItems().value(QStringLiteral("Shared"));
        QTreeWidget* folders = panel->form().treeWidgetFolders;
        const QRect row = folders->visualItemRect(item);
        // The box sits at the start of the row.
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 10, row.center().y()));
        if (item->checkState(0) != Qt::Checked) {
            QTest::keyClick(folders, Qt::Key_Space);
        }
        QCOMPARE(item->checkState(0), Qt::Checked);
        shoot(QStringLiteral("subscribe-panel"));
        QTest::mouseClick(panel->form().btnSubscribe, Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(aliceSubscriptions().contains(QStringLiteral("~bob/Shared")), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(folderIndex(QStringLiteral("~bob/Shared")).isValid(), Patience);
        tree->expandAll();
        shoot(QStringLiteral("subscribed"));
    }

    // bob writes: a card tells alice of the new message.
    void aCardWhenBobWrites()
    {
        QVERIFY(m_page);
        NotificationManager* notifications = CoreForm::instance()->notificationManager();
        QVERIFY(notifications);
        // The card may be one that earlier unread mail brought up, and it goes when its time
        // is over: from the delivery on, every turn of the event loop looks for the card
        // that tells of bob's message, and the picture is taken while it is up.
        bool shown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&]() {
            for (NotificationBase* card : notifications->cardsOf(m_alice)) {
                auto* unread = qobject_cast<NotificationUnreadEmailWidget*>(card);
                for (const auto& email : unread ? unread->emails() : QVector<QSharedPointer<Kestrune::Mail::EMail>>()) {
                    if (!shown && unread->isVisible() && email
                        && email->getSubject() == QLatin1String("Quarterly figures")) {
                        shown = true;
                        shoot(QStringLiteral("new-mail-card"));
                    }
                }
            }
        });
        watch.start(0);
        QVERIFY(m_server.server.deliverMessage(QStringLiteral("alice"),
            fromBob(QStringLiteral("Quarterly figures"), ++m_serial, QStringLiteral("The figures are in."))));
        QTRY_VERIFY_WITH_TIMEOUT(shown, Patience);
    }

    // Exit: the window goes, and a small window says the program is finishing.
    void quitShowsTheFinishingWindow()
    {
        CoreForm* window = CoreForm::instance();
        QVERIFY(window);
        window->onExit();
        QWidget* finishing = window->finishingWindow();
        QVERIFY(finishing);
        QTRY_VERIFY_WITH_TIMEOUT(finishing->isVisible(), Patience);
        QCOMPARE(child<QLabel>(finishing, "labelText")->text(), QStringLiteral("Finishing Maerlune..."));
        shoot(QStringLiteral("finishing"));
    }
};

QTEST_MAIN(tst_MailRoad)
#include "tst_mailroad.moc"
