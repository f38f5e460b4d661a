// The contacts page's folder commands against the loopback server: the folder menu follows
// the folder's kind and, for another user's book, the rights held on it and on its owner's
// account; books are created, renamed, deleted, shared and subscribed through the address
// books' commands, a refusal of the server reaches the user's error notice, and a book made
// or deleted offline reaches the server once signed in; Refresh reads a domain directory
// folder again. Also the page's hand-over of contacts to the mail composer, and the
// directory-entry and friend commands of the contact menu.

#include "../../Support/WindowWaits.h"
#include "ComposeSdk.h"
#include "ContactsPageTestSupport.h"
#include "ContactsServerTestSupport.h"
#include "Forms/ContactsWidget/CardEditorDialog.h"
#include "Forms/ContactsWidget/ContactFolderActions.h"
#include "Forms/ContactsWidget/ContactsWidget.h"
#include "Forms/ContactsWidget/DirectoryPeerEditForm.h"

#include "../../Support/AssertionRecorder.h"
#include "AccessRights/ACLDialog.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/ContactsDatabase.h"
#include "Database/NotificationError.h"
#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"

#include <LibUi/PopupMenu.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <LibUi/ToolbarButton.h>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidgetItem>

#include <functional>

using Kestrune::Environment::XIMSSAgent;

using namespace ContactsPageSupport;
using ContactsServerSupport::signIn;

namespace {

// alice owns the books Contacts and Old; bob shares Team (look and read), Work (with delete,
// create and administer) and Work/Sub (with delete) with her and grants her account right
// "c", carol shares Stuff (with delete) and grants nothing; bob's Extra is shared with alice
// but not subscribed. alice's roster holds bob; her dataset Friends is a directory book.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test",
                "defaultPrefs": { "EnableDomainBooks": "YES",
                    "DirectoryBooks": "<DirectoryBooks><dictionary><subKey key='People'>ou=People,o=example.test</subKey></dictionary></DirectoryBooks>" },
                "directory": [ { "dn": "uid=dana,ou=People,o=example.test", "cn": "Dana Scott", "mail": "dana@example.test" } ] },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "prefs": { "ContactsBox": "Contacts" },
          "roster": [ { "peer": "bob@example.test", "name": "Bob", "subscription": "both", "group": "Work" } ],
          "datasets": { "Friends": { "f1": { "addressbook.Email": "fran@friends.test",
                                             "addressbook.CommonName": "Fran" } } },
          "mailboxes": [
              { "name": "INBOX" },
              { "name": "Contacts", "class": "IPF.Contact", "contacts": [
                  "<vCard><FN><VALUE>Carol Jensen</VALUE></FN><EMAIL><INTERNET/><WORK/><VALUE>carol@example.test</VALUE></EMAIL></vCard>",
                  "<vCard><FN><VALUE>Bob Example</VALUE></FN><EMAIL><INTERNET/><WORK/><VALUE>bob@example.test</VALUE></EMAIL></vCard>",
                  "<vCard><FN><VALUE>Nomail Person</VALUE></FN></vCard>" ] },
              { "name": "Old", "class": "IPF.Contact" } ],
          "subscriptions": [ "~bob/Team", "~bob/Work", "~bob/Work/Sub", "~carol/Stuff" ] },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example",
          "accountACL": { "alice": "c" },
          "mailboxes": [
              { "name": "INBOX" },
              { "name": "Team", "class": "IPF.Contact", "acl": { "alice": "lr" } },
              { "name": "Work", "class": "IPF.Contact", "acl": { "alice": "lrdca" } },
              { "name": "Work/Sub", "class": "IPF.Contact", "acl": { "alice": "lrd" } },
              { "name": "Extra", "class": "IPF.Contact", "acl": { "alice": "lr" } } ] },
        { "login": "carol", "password": "carol-password", "realName": "Carol Jensen",
          "mailboxes": [ { "name": "INBOX" }, { "name": "Stuff", "class": "IPF.Contact", "acl": { "alice": "lrd" } } ] }
    ] })";

/// Runs @p step once on every modal window that comes up while it lives.
struct OnModal
{
    // Create it before the call that opens the window: that call returns only once the window is
    // closed, so only this timer, running in the window's own event loop, can answer it. Keep it
    // in a narrow block, or it goes on answering the windows of later steps.
    explicit OnModal(std::function<void(QWidget*)> onWindow)
        : step(std::move(onWindow))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A fresh window has no such property, which reads as false. A window that stays open
            // over several ticks is therefore handled at the first tick and passed over at the
            // rest, while a second window opened after it gets its own turn.
            if (!modal || modal->property("handled").toBool())
                return;
            // Marked before the step runs, because the step may close the window or open another
            // event loop in which this timer fires again. Marking it afterwards could run the step
            // twice or touch a window that is already gone.
            modal->setProperty("handled", true);
            step(modal);
        });
        timer.start();
    }
    // Declared before the timer, so it is destroyed after it. The timer's handler uses this member
    // through the captured this, and the connection ends with the timer.
    std::function<void(QWidget*)> step;
    QTimer timer;
};

/// Answers a message box with the button of @p text and keeps what it said.
struct BoxAnswer : OnModal
{
    // The base is built before title, said and buttons exist, but the lambda only stores this. It
    // runs from a later timer tick, when the whole object is ready.
    explicit BoxAnswer(const QString& text)
        : OnModal([this, text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Windows of another kind are left open and unanswered, though the base has already
            // marked them as handled.
            if (!box)
                return;
            title = box->windowTitle();
            said = box->text();
            // The labels are all collected, also those after the clicked one, so a test can check
            // the full set and its order. The text must match exactly; with no matching button the
            // box stays open.
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == text)
                    button->click();
            }
        })
    {
    }
    // Title and text hold the last box answered, while the button labels add up over all boxes.
    // Use one object per expected box, or a list of your own as the friend test does.
    QString title;
    QString said;
    QStringList buttons;
};

// Takes the composer's place while it is registered: each request is kept in order instead of
// opening a mail window. Tests count the payloads to see how many mails were asked for and read
// the last one for its addresses.
class RecordingMailComposer : public EmailComposeSdk::Factory
{
public:
    void compose(EmailComposePayload payload) override { payloads << payload; }
    QVector<EmailComposePayload> payloads;
};

QString addressesOf(const EmailComposePayload& payload)
{
    QStringList addresses;
    for (const auto& address : payload.addresses)
        addresses << address.toString();
    return addresses.join(QStringLiteral(", "));
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one server, client and
// page, so what one changes the next ones see. The subscription test takes away carol's Stuff, the
// refusal test takes away Old on the server, and the directory edit leaves Fran named "Fran B.",
// which the next test expects. Moving or inserting a test means checking the state it starts from.
class TestContactFolderActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The order of these members matters at the end: the page is bound to the agent, the agent
    // works on the accounts database and the server's port, and destruction runs in reverse, page
    // first.
    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<XIMSSAgent> m_agent;
    std::unique_ptr<ContactsWidget> m_page;

    // Needs the server listening, since its port is read here, and the accounts database open.
    // Each call makes a new connection record but uses the same database, which lets a later
    // client start from what an earlier one kept. The client comes back signed out.
    std::unique_ptr<XIMSSAgent> client()
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        info->setSSL(false);
        return ContactsServerSupport::aliceClient(info, *m_accounts);
    }

    // The page is bound to the caller's agent without owning it, so reset the page before the
    // agent. It is really shown, because the tests check visibility and send mouse clicks.
    std::unique_ptr<ContactsWidget> openPage(XIMSSAgent& agent)
    {
        auto page = std::make_unique<ContactsWidget>();
        page->bindAgent(&agent);
        page->resize(1100, 640);
        page->show();
        return page;
    }

    // Valid only while a page is open. The last test replaces the page, so ask again each time
    // instead of keeping the reference.
    ContactFolderActions& actions() const { return *m_page->folderActions(); }
    AddressBook* books() const
    {
        return qobject_cast<AddressBook*>(m_agent->getPlugin<ContactsManager>()->getAddressBook());
    }

    /// Makes the book of @p fullName the tree's current folder; false when it is not there.
    static bool select(ContactsWidget& page, const QString& fullName)
    {
        QTreeView* tree = page.folderTree();
        tree->expandAll();
        // Starts at the first top-level row and descends, stopping at the first hit. The full name
        // is compared, such as "~bob/Work/Sub", not the label shown; without the case-sensitive
        // flag this match ignores case.
        const QModelIndexList hits = tree->model()->match(tree->model()->index(0, 0),
            BaseMailboxItemModel::FullNameRole, fullName, 1, Qt::MatchRecursive | Qt::MatchFixedString);
        // A miss leaves the current folder as it was. Returning false instead of failing lets
        // callers poll: QTRY_VERIFY on select() waits for a folder to arrive, and on !select() for
        // it to vanish.
        if (hits.isEmpty())
            return false;
        tree->setCurrentIndex(hits.first());
        return true;
    }

    /// The folder menu's entries Create, Rename, Share, Unsubscribe, Delete: "-" hidden,
    /// "o" shown but off, "+" shown and on.
    QString states() const
    {
        QString text;
        // The order of this list fixes the place of each sign. "+++-+" reads as Create, Rename and
        // Share on, Unsubscribe hidden, Delete on.
        for (auto entry : { ContactFolderActions::Create, ContactFolderActions::Rename, ContactFolderActions::Share,
                 ContactFolderActions::Unsubscribe, ContactFolderActions::Delete }) {
            const QAction* action = actions().action(entry);
            // Visibility is asked first, so a hidden entry gives "-" whether or not it is enabled.
            text += !action->isVisible() ? QLatin1Char('-') : action->isEnabled() ? QLatin1Char('+') : QLatin1Char('o');
        }
        return text;
    }

    // The pointer leads into the server's own state: use it only inside the withState() call that
    // supplied the state. The owner must be an account of the fixture, as the lookup is not
    // checked.
    XimssTest::Mailbox* serverBook(XimssTest::ServerState& state, const QString& owner, const QString& name)
    {
        return state.findAccount(owner)->mail.find(name);
    }
    /// alice's address books on the server, in name order.
    QStringList serverBooks()
    {
        QStringList names;
        // Names are copied out inside the callback, so the caller compares a snapshot and can poll
        // by calling again. The class filter leaves out INBOX; the fixture as loaded gives
        // Contacts and Old.
        m_server.withState([&](XimssTest::ServerState& state) {
            for (const auto& mailbox : state.findAccount(QStringLiteral("alice"))->mail.mailboxes)
                if (mailbox.mailboxClass == QLatin1String("IPF.Contact"))
                    names << mailbox.name;
        });
        return names;
    }
    QStringList serverSubscriptions()
    {
        QStringList names;
        m_server.withState([&](XimssTest::ServerState& state) {
            names = state.findAccount(QStringLiteral("alice"))->mail.subscriptions;
        });
        // Sorted so that tests can compare the whole list without depending on the order in which
        // the subscriptions were made.
        names.sort();
        return names;
    }

    /// Fills the folder dialog that comes up with @p name and saves.
    static void nameTheFolder(QWidget* modal, const QString& name)
    {
        auto* dialog = qobject_cast<MailboxCreateRenameDialog*>(modal);
        QVERIFY(dialog);
        // Cleared first so that the typed text is the whole name, whatever the dialog started
        // with. Typing by key events goes through the field's normal editing, after which the OK
        // button must be on.
        dialog->nameField()->clear();
        QTest::keyClicks(dialog->nameField(), name);
        QVERIFY(dialog->okButton()->isEnabled());
        dialog->save();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The registrations come before client(), because aliceClient() starts the contacts
        // plug-in as soon as the agent is made.
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        DirectoryBook::registerBook();
        DomainBook::registerBook();
        RosterManager::registerRoster();
        // The profile lies in the temporary directory, so a run starts empty and leaves nothing
        // behind in the user's own profile.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("profile")), false));
        QVERIFY(m_server.loadFixtureJson(Fixture));
        // Must come before client(), which puts the server's port into the connection record.
        QVERIFY(m_server.listen());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("contact-folder-accounts"));
        QVERIFY(m_accounts->ok);
        m_agent = client();
        QVERIFY(signIn(*m_agent));
        m_page = openPage(*m_agent);
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        // Waiting for books of both other users means the tree is filled before the first test.
        // Several tests rely on this and call select() once, without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("~bob/Work/Sub")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("~carol/Stuff")), 10000);
    }

    void cleanupTestCase()
    {
        // The page goes first, since it is bound to the agent.
        m_page.reset();
        m_agent.reset();
    }

    // Each row names a folder and the five signs states() must give for it. The expected signs
    // follow from the access lists in the fixture, so change the two together.
    void theFolderMenuFollowsTheFolderAndItsRights_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own address book") << "Contacts"
                                          << "+++-+";
        // A folder that is no address book keeps just Create; the other entries are hidden, not
        // merely off.
        QTest::newRow("roster") << "Buddies"
                                << "+----";
        QTest::newRow("directory book") << "Friends"
                                        << "+----";
        QTest::newRow("domain directory folder") << "People"
                                                 << "+----";
        // With "lr" alone nothing can be changed, but alice can always drop her own subscription:
        // Unsubscribe is the one entry that is on.
        QTest::newRow("shared with look and read only") << "~bob/Team"
                                                        << "ooo+o";
        // The book's "lrdca" covers creating below it and sharing it. Renaming and deleting also
        // need a right where the book lies, here bob's account, and the account grants alice "c".
        QTest::newRow("shared at the top with delete, the owner grants c") << "~bob/Work"
                                                                           << "+++++";
        // Has the delete right just as Work/Sub does, but lies at the top of an account that
        // grants nothing, so Rename and Delete stay off.
        QTest::newRow("shared at the top with delete, the owner grants nothing") << "~carol/Stuff"
                                                                                 << "ooo+o";
        // The book's own "lrd" lacks "c" and "a", so Create and Share are off. Rename and Delete
        // are on because it has "d" and the book above it, Work, grants "c"; the owner's account
        // is not what counts here.
        QTest::newRow("shared below a book with create") << "~bob/Work/Sub"
                                                         << "o+o++";
        QTest::newRow("empty area") << ""
                                    << "+----";
    }
    void theFolderMenuFollowsTheFolderAndItsRights()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        if (folder.isEmpty()) {
            // An invalid current index is how the tree looks after a click on its empty area.
            m_page->folderTree()->setCurrentIndex(QModelIndex());
        } else {
            // The rights of the shared books and of their owners come after the list.
            QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, folder), 10000);
        }
        // Polled because the rights arrive separately from the folder: a shared book can already
        // be selected while its entries still show the state without them.
        QTRY_COMPARE_WITH_TIMEOUT(states(), expected, 10000);
        // Online, the tooltip must not blame the connection. The offline test at the end checks
        // the opposite case on this same book.
        if (folder == QLatin1String("~bob/Work"))
            QVERIFY(!actions().action(ContactFolderActions::Rename)->toolTip().contains(QStringLiteral("offline")));
    }

    void onlyAddressBooksCarryTheFolderMenu()
    {
        QTreeView* tree = m_page->folderTree();
        for (const QString& folder : { QStringLiteral("Buddies"), QStringLiteral("Friends") }) {
            QVERIFY(select(*m_page, folder));
            // Calls the slot directly with the middle of the current row, the position a right
            // click on that folder would report.
            actions().onFolderContextMenu(tree->visualRect(tree->currentIndex()).center());
            QVERIFY2(!actions().contextMenu()->isVisible(), qPrintable(folder));
        }
        QVERIFY(select(*m_page, QStringLiteral("Contacts")));
        actions().onFolderContextMenu(tree->visualRect(tree->currentIndex()).center());
        QTRY_VERIFY(actions().contextMenu()->isVisible());
        // An open popup takes the mouse and keyboard input, so it is closed before the tests that
        // click on the page.
        actions().contextMenu()->hide();
        // The empty area's menu and the shared root's.
        const auto empty = actions().createEmptyMailboxTreeContextMenu();
        QCOMPARE(empty->actions().size(), 1);
        QCOMPARE(empty->actions().first()->text(), QStringLiteral("Create Folder"));
        const auto root = actions().createSharedRootTreeContextMenu();
        QStringList texts;
        for (const QAction* action : root->actions())
            texts << action->text();
        QCOMPARE(
            texts, (QStringList { QStringLiteral("Modify Subscription..."), QStringLiteral("Unsubscribe from User") }));
    }

    void refreshReadsADomainFolderAgain()
    {
        auto* refresh = m_page->button(QStringLiteral("btnRefresh"));
        QVERIFY(select(*m_page, QStringLiteral("Contacts")));
        QVERIFY(!refresh->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("People")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(refresh->isEnabled(), 10000);
        // Counts requests of every kind, not just listings. The check further down therefore asks
        // only that the number has grown.
        const int listings = m_server.requests().size();
        QTest::mouseClick(refresh, Qt::LeftButton);
        // Off until the book reports the folder read again.
        QVERIFY(!refresh->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(refresh->isEnabled(), 10000);
        QVERIFY(m_server.requests().size() > listings);
        // A folder of the domain's local address book (downloaded whole) has nothing to refresh:
        // the page asked the domain book, which holds no reader for it, and an assertion failed.
        TestSupport::AssertionRecorder recorder;
        // The reports are shared by all recorders, so they are emptied before the call; what the
        // list holds afterwards comes from this step alone.
        TestSupport::AssertionRecorder::reports().clear();
        m_page->onFolderStateChanged(LocalAddressBook::localMailboxPrefix() + QStringLiteral("Partners"));
        QVERIFY(!refresh->isEnabled());
        QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
    }

    void aBookIsCreatedRenamedAndDeletedOnTheServer()
    {
        // The new book goes below the chosen one, which the dialog offers as the parent.
        QVERIFY(select(*m_page, QStringLiteral("Contacts")));
        {
            // The block ends the helper with the create step. The next window is another dialog
            // that needs another name, and a helper still alive would compete for it.
            OnModal name([](QWidget* modal) { nameTheFolder(modal, QStringLiteral("Family")); });
            QTest::mouseClick(m_page->folderButton(QStringLiteral("btnFolderCreate")), Qt::LeftButton);
        }
        // Only "Family" was typed: the full name "Contacts/Family" shows that the selected book
        // was taken as the parent.
        QTRY_VERIFY_WITH_TIMEOUT(serverBooks().contains(QStringLiteral("Contacts/Family")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("Contacts/Family")), 10000);
        // Waits until Rename is on, because trigger() on a disabled action does nothing and the
        // next step would then never open its dialog.
        QTRY_COMPARE_WITH_TIMEOUT(states(), QStringLiteral("+++-+"), 10000);

        {
            OnModal name([](QWidget* modal) { nameTheFolder(modal, QStringLiteral("Relatives")); });
            actions().action(ContactFolderActions::Rename)->trigger();
        }
        // Comparing the whole list shows a rename and not a copy: "Contacts/Family" has to be gone
        // as well.
        QTRY_COMPARE_WITH_TIMEOUT(serverBooks(),
            (QStringList { QStringLiteral("Contacts"), QStringLiteral("Contacts/Relatives"), QStringLiteral("Old") }),
            10000);
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("Contacts/Relatives")), 10000);

        // Asked first; Cancel keeps the book.
        {
            BoxAnswer cancel(QStringLiteral("Cancel"));
            actions().action(ContactFolderActions::Delete)->trigger();
            // Can be checked right after trigger(), as that returns only when the box has been
            // answered.
            QCOMPARE(cancel.title, QStringLiteral("Delete Folder?"));
            QCOMPARE(cancel.said,
                QStringLiteral(
                    "You sure you want to delete Folder \u201cContacts/Relatives\u201d? This action is permanent!"));
            QCOMPARE(cancel.buttons, (QStringList { QStringLiteral("Delete"), QStringLiteral("Cancel") }));
        }
        // Gives work that might have been queued a turn before the server is read, so a delete
        // sent in spite of Cancel has a chance to show.
        QCoreApplication::processEvents();
        QVERIFY(serverBooks().contains(QStringLiteral("Contacts/Relatives")));
        {
            BoxAnswer remove(QStringLiteral("Delete"));
            actions().action(ContactFolderActions::Delete)->trigger();
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            serverBooks(), (QStringList { QStringLiteral("Contacts"), QStringLiteral("Old") }), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!select(*m_page, QStringLiteral("Contacts/Relatives")), 10000);
    }

    void entriesThatAreOffDoNothingWhenTheirKeysArePressed()
    {
        // Through its key sequence a disabled entry's slot is still reachable.
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("~bob/Team")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(states(), QStringLiteral("ooo+o"), 10000);
        // Taken after the states have settled. Requests for the rights of the folder could
        // otherwise still come in and be counted against the three calls below.
        const int requests = m_server.requests().size();
        // Any window at all is a failure here, including a question asked before the command would
        // be refused.
        OnModal anyWindow([](QWidget* modal) {
            QFAIL(qPrintable(QStringLiteral("a window came up: ") + modal->metaObject()->className()));
        });
        // The slots are called directly, past the actions: trigger() would stop at the disabled
        // entry and prove nothing about the slots' own check.
        actions().actionRemoveFolder();
        actions().renameFolderClicked();
        actions().onShareClicked();
        QTest::qWait(50); // proves that nothing is sent
        QCOMPARE(m_server.requests().size(), requests);
    }

    void sharingABookWritesItsAccessList()
    {
        QVERIFY(select(*m_page, QStringLiteral("Contacts")));
        QString object;
        {
            // The label is read before saving, while the dialog still exists, and kept for the
            // check after it has closed. Return adds the typed name to the list; nothing is
            // written until Save is clicked.
            OnModal share([&object](QWidget* modal) {
                auto* dialog = qobject_cast<ACLDialog*>(modal);
                QVERIFY(dialog);
                object = dialog->form().lblFilename->text();
                QTest::keyClicks(dialog->form().lePeer, QStringLiteral("bob"));
                QTest::keyClick(dialog->form().lePeer, Qt::Key_Return);
                QTest::mouseClick(dialog->form().btnSave, Qt::LeftButton);
            });
            actions().action(ContactFolderActions::Share)->trigger();
        }
        // Shows that the dialog opened for the selected folder. It also fails with an empty string
        // if no dialog came up.
        QCOMPARE(object, QStringLiteral("Contacts"));
        // The lambda is called inside the macro's expression, so each polling round reads the
        // server's state again. A value fetched once before the macro would never change.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                bool shared = false;
                m_server.withState([&](XimssTest::ServerState& state) {
                    shared = serverBook(state, QStringLiteral("alice"), QStringLiteral("Contacts"))
                                 ->acl.contains(QStringLiteral("bob"));
                });
                return shared;
            }(),
            10000);
    }

    void subscriptionsAreMadeAndDroppedOnTheServer()
    {
        // The panel beside the button: bob's books, Extra ticked.
        QTest::mouseClick(m_page->folderButton(QStringLiteral("btnFolderSubscribe")), Qt::LeftButton);
        const auto panels = m_page->findChildren<SubscribeWidget*>();
        // The panel is a child of the page, and exactly one must exist, or the steps below could
        // work on the wrong one.
        QCOMPARE(panels.size(), 1);
        // The panel closes itself (and goes) once it has subscribed.
        QPointer<SubscribeWidget> panel = panels.first();
        QVERIFY(panel->isVisible());
        QLineEdit* edit = panel->form().searchWidget->getLineEdit();
        QTest::keyClicks(edit, QStringLiteral("bob"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(panel->folderItems().contains(QStringLiteral("Extra")), 10000);
        panel->folderItems().value(QStringLiteral("Extra"))->setCheckState(0, Qt::Checked);
        QTest::mouseClick(panel->form().btnSubscribe, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(serverSubscriptions().contains(QStringLiteral("~bob/Extra")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("~bob/Extra")), 10000);
        // The QPointer is null if the panel has already gone, and deleting null does nothing. If
        // it is only hidden or waiting for its deletion, it goes now and cannot stand over the
        // page in later tests.
        delete panel.data();

        // Unsubscribe drops that one book.
        QTRY_COMPARE_WITH_TIMEOUT(states(), QStringLiteral("ooo+o"), 10000);
        actions().action(ContactFolderActions::Unsubscribe)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!serverSubscriptions().contains(QStringLiteral("~bob/Extra")), 10000);
        // Another book of the same owner must survive; dropping all of a user's books is the
        // separate command tried next.
        QVERIFY(serverSubscriptions().contains(QStringLiteral("~bob/Team")));

        // "Unsubscribe from User" on carol's root drops all of hers.
        QVERIFY(select(*m_page, QStringLiteral("~carol")));
        actions().onFolderUnsubAll();
        // The list is what is left for the tests that follow: carol's Stuff is no longer
        // subscribed.
        QTRY_COMPARE_WITH_TIMEOUT(serverSubscriptions(),
            (QStringList { QStringLiteral("~bob/Team"), QStringLiteral("~bob/Work"), QStringLiteral("~bob/Work/Sub") }),
            10000);
        QTRY_VERIFY_WITH_TIMEOUT(!select(*m_page, QStringLiteral("~carol/Stuff")), 10000);
    }

    void aRefusalOfTheServerReachesTheUsersNotice()
    {
        // The server lost "Old" behind the client's back: deleting it is refused.
        m_server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.remove(QStringLiteral("Old"));
        });
        // The client has not heard of the removal, so the folder is still in its tree and can be
        // selected.
        QVERIFY(select(*m_page, QStringLiteral("Old")));
        // Connected before the delete is started, so a notice that comes early is not missed.
        QSignalSpy notices(m_agent.get(), &XIMSSAgent::error);
        {
            BoxAnswer remove(QStringLiteral("Delete"));
            actions().action(ContactFolderActions::Delete)->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(notices.count() > 0, 10000);
        // The signal's first argument carries the notice: the header says what failed and the text
        // names the book.
        const auto notice = notices.first().first().value<NotificationError>();
        QCOMPARE(notice.header(), QStringLiteral("Failed to remove"));
        QCOMPARE(notice.text(), QStringLiteral("Old"));
    }

    void emailOpensTheComposerAddressedToTheSelectedContacts()
    {
        auto composer = QSharedPointer<RecordingMailComposer>::create();
        EmailComposeSdk::Register(composer);
        QVERIFY(select(*m_page, QStringLiteral("Contacts")));
        // Waits for a row to be loaded before others are looked up; rowOf() gives an invalid index
        // for rows that have not come yet.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*m_page, QStringLiteral("Nomail Person")).isValid(), 10000);
        auto* email = m_page->button(QStringLiteral("btnEmail"));
        // The button depends on the selection in the list, not on the folder, and no contact is
        // selected yet.
        QVERIFY(!email->isEnabled());

        // Making a row current in the view also selects it alone, so this is a selection of one.
        m_page->contactList()->setCurrentIndex(rowOf(*m_page, QStringLiteral("Carol Jensen")));
        QVERIFY(email->isEnabled());
        QTest::mouseClick(email, Qt::LeftButton);
        QCOMPARE(composer->payloads.size(), 1);
        QCOMPARE(addressesOf(composer->payloads.last()), QStringLiteral("Carol Jensen <carol@example.test>"));
        QVERIFY(composer->payloads.last().body.isEmpty());

        // Two contacts: one mail to both.
        m_page->contactList()->selectionModel()->select(
            rowOf(*m_page, QStringLiteral("Bob Example")), QItemSelectionModel::Select);
        QVERIFY(email->isEnabled());
        QTest::mouseClick(email, Qt::LeftButton);
        QCOMPARE(composer->payloads.size(), 2);
        QVERIFY(addressesOf(composer->payloads.last()).contains(QStringLiteral("bob@example.test")));
        QVERIFY(addressesOf(composer->payloads.last()).contains(QStringLiteral("carol@example.test")));

        // A contact without e-mail alone, or among others, has nobody to write to.
        m_page->contactList()->selectionModel()->select(
            rowOf(*m_page, QStringLiteral("Nomail Person")), QItemSelectionModel::Select);
        // Three contacts are selected now, two of them with an address. One without is enough to
        // turn the button off, rather than being left out of the mail.
        QVERIFY(!email->isEnabled());
        // From three selected rows back to this one, so that the contact without an address is
        // also tried alone.
        m_page->contactList()->setCurrentIndex(rowOf(*m_page, QStringLiteral("Nomail Person")));
        m_page->contactList()->selectionModel()->select(
            rowOf(*m_page, QStringLiteral("Nomail Person")), QItemSelectionModel::ClearAndSelect);
        QVERIFY(!email->isEnabled());
        // Must match the registration above, or later mail commands in this run would still go to
        // this recorder.
        EmailComposeSdk::Remove(composer);
    }

    void editingADirectoryEntryChangesItOnTheServer()
    {
        // Returns the names of all entries in the dataset. Comparing with a list of one name thus
        // checks two things at once: the name was changed and no second entry was added.
        const auto serverName = [this] {
            QStringList entries;
            m_server.withState([&](XimssTest::ServerState& state) {
                const auto dataset
                    = state.findAccount(QStringLiteral("alice"))->datasets.value(QStringLiteral("Friends"));
                for (auto it = dataset.cbegin(); it != dataset.cend(); ++it)
                    entries << it->value(QStringLiteral("addressbook.CommonName"));
            });
            return entries;
        };
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("Friends")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*m_page, QStringLiteral("Fran")).isValid(), 10000);

        // In place: the one entry gets the new name, no second entry is added.
        m_page->contactList()->setCurrentIndex(rowOf(*m_page, QStringLiteral("Fran")));
        QTest::mouseClick(m_page->button(QStringLiteral("btnContactEdit")), Qt::LeftButton);
        // The editor in place is the viewport's current page, and its first line edit holds the
        // name. value(0) gives null when there is none, which the next check catches.
        auto* name = m_page->viewport()->currentWidget()->findChildren<QLineEdit*>().value(0);
        QVERIFY(name);
        name->setText(QStringLiteral("Francesca"));
        QTest::mouseClick(m_page->button(QStringLiteral("btnEditSave")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(serverName(), QStringList { QStringLiteral("Francesca") }, 10000);

        // In the dialog (a double click): the same.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*m_page, QStringLiteral("Francesca")).isValid(), 10000);
        m_page->contactList()->setCurrentIndex(rowOf(*m_page, QStringLiteral("Francesca")));
        {
            OnModal edit([](QWidget* modal) {
                auto* dialog = qobject_cast<CardEditorDialog*>(modal);
                QVERIFY(dialog);
                auto* form = dialog->findChild<DirectoryPeerEditForm*>();
                // The dialog must be showing the form for directory entries; finding it as a child
                // is not enough, since a hidden one would be found too.
                QVERIFY(form && form->isVisibleTo(dialog));
                auto* field = form->findChildren<QLineEdit*>().value(0);
                QVERIFY(field);
                field->setText(QStringLiteral("Fran B."));
                dialog->saveButton()->click();
            });
            // Stands for the double click and returns once the dialog has closed, so the edit is
            // done when the block ends.
            m_page->onContactDoubleClickEdit();
        }
        QTRY_COMPARE_WITH_TIMEOUT(serverName(), QStringList { QStringLiteral("Fran B.") }, 10000);
    }

    // A new entry of a directory book goes to that book, kept with its queued add, and
    // reaches the server once (it went to the address books before, which never hold a
    // dataset, and was dropped).
    void anEntryMadeInADirectoryBookReachesTheServerOnce()
    {
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("Friends")), 10000);
        // Empties the log so that the count below starts at zero and the edits of the test before
        // do not add to it.
        m_server.clearRequests();
        {
            OnModal create([](QWidget* modal) {
                auto* dialog = qobject_cast<CardEditorDialog*>(modal);
                QVERIFY(dialog);
                auto* form = dialog->findChild<DirectoryPeerEditForm*>();
                QVERIFY(form && form->isVisibleTo(dialog));
                const auto fields = form->findChildren<QLineEdit*>();
                // The fields are found by position, name first and e-mail second, so their number
                // is checked before they are filled.
                QCOMPARE(fields.size(), 2);
                fields.at(0)->setText(QStringLiteral("Gil New"));
                fields.at(1)->setText(QStringLiteral("gil@friends.test"));
                dialog->saveButton()->click();
            });
            m_page->createContactClicked();
        }
        // Counts elements, not requests, because one request can carry several. Two adds sent
        // together would give 2.
        const auto datasetSets = [this] {
            int count = 0;
            for (const auto& request : m_server.requests())
                for (const auto& element : request.ximssRequests())
                    count += element.name() == QLatin1String("datasetSet") ? 1 : 0;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(datasetSets(), 1, 10000);
        QStringList entries;
        m_server.withState([&](XimssTest::ServerState& state) {
            for (const auto& entry :
                state.findAccount(QStringLiteral("alice"))->datasets.value(QStringLiteral("Friends")))
                entries << entry.value(QStringLiteral("addressbook.Email")) + QLatin1Char('/')
                        + entry.value(QStringLiteral("addressbook.CommonName"));
        });
        entries.sort();
        // Each entry reads e-mail, slash, name. Fran appears under the name the test before gave
        // her, so this test depends on that one having run.
        QCOMPARE(entries, (QStringList { "fran@friends.test/Fran B.", "gil@friends.test/Gil New" }));
    }

    void removingAFriendRemovesTheRosterRecord()
    {
        // The address-book card of bob, not his roster row: the roster's own record goes.
        RosterManager* roster = m_agent->getPlugin<ContactsManager>()->getRosterManager();
        QVERIFY(roster);
        // The client's own roster must hold bob first; the command could otherwise take him for
        // someone who is no friend.
        QTRY_VERIFY_WITH_TIMEOUT(roster->getPeer(QStringLiteral("bob@example.test")), 10000);
        QVERIFY(select(*m_page, QStringLiteral("Contacts")));
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(*m_page, QStringLiteral("Bob Example")).isValid(), 10000);
        m_page->contactList()->setCurrentIndex(rowOf(*m_page, QStringLiteral("Bob Example")));
        {
            BoxAnswer remove(QStringLiteral("Remove"));
            m_page->onFriendRemove();
            QCOMPARE(remove.said, QStringLiteral("Are you sure you want to remove this user from your friend list?"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                bool gone = false;
                m_server.withState([&](XimssTest::ServerState& state) {
                    gone = !state.findAccount(QStringLiteral("alice"))
                                ->roster.contains(QStringLiteral("bob@example.test"));
                });
                return gone;
            }(),
            10000);
        // The server's record and the client's copy are checked apart, as the client may catch up
        // later.
        QTRY_VERIFY_WITH_TIMEOUT(!roster->getPeer(QStringLiteral("bob@example.test")), 10000);
        // The card itself stays in the address book.
        QVERIFY(rowOf(*m_page, QStringLiteral("Bob Example")).isValid());

        // Someone who is no friend: told so, nothing sent.
        m_page->contactList()->setCurrentIndex(rowOf(*m_page, QStringLiteral("Carol Jensen")));
        // Also a check: Qt Test fails the test if this warning is not printed.
        QTest::ignoreMessage(QtWarningMsg, "Trying to remove non Roster peer from Roster.");
        const int requests = m_server.requests().size();
        QStringList said;
        {
            // "Remove" to the question, then OK to what comes after it.
            OnModal answer([&said](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    said << box->text();
                    // Picks the first button instead of a given text, because the two boxes carry
                    // different buttons: it is "Remove" on the question and OK on the message
                    // after it.
                    box->buttons().first()->click();
                }
            });
            m_page->onFriendRemove();
        }
        // Index 0 holds the question, index 1 the answer to it. value() gives an empty string if
        // the second box never came, so the comparison fails instead of reading past the end.
        QCOMPARE(said.value(1), QStringLiteral("This user doesn't seem to belong to your friend list."));
        QCoreApplication::processEvents();
        QCOMPARE(m_server.requests().size(), requests);
    }

    // Last: the shared client goes, a new one starts offline on the same profile.
    void booksMadeAndDeletedOfflineReachTheServerOnceSignedIn()
    {
        m_page.reset();
        m_agent.reset();
        // Added while no client is connected, so the next one learns of the book when it signs in.
        m_server.withState([](XimssTest::ServerState& state) {
            XimssTest::Mailbox book;
            book.name = QStringLiteral("Spare");
            book.mailboxClass = QStringLiteral("IPF.Contact");
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(book.name, book);
        });
        {
            // Signed in once so that the book is known.
            m_agent = client();
            QVERIFY(signIn(*m_agent));
            m_page = openPage(*m_agent);
            QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("Spare")), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(states(), QStringLiteral("+++-+"), 10000);
            // This client goes completely before the next is made; what it leaves for its
            // successor is what the kept database holds.
            m_page.reset();
            m_agent.reset();
        }
        // Not signed in on purpose. Its folders come from what the earlier clients stored, so
        // Spare can be selected below without a connection.
        m_agent = client();
        m_page = openPage(*m_agent);
        // Another user's book offline: no rename.
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("~bob/Work")), 10000);
        // Delete waits for the owner's account rights, which are asked for once signed in.
        QTRY_COMPARE_WITH_TIMEOUT(states(), QStringLiteral("+o++o"), 10000);
        QCOMPARE(actions().action(ContactFolderActions::Rename)->toolTip(),
            QStringLiteral("It is not possible to rename Folder while offline."));
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("Contacts")), 10000);
        {
            OnModal name([](QWidget* modal) { nameTheFolder(modal, QStringLiteral("Trips")); });
            actions().action(ContactFolderActions::Create)->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(select(*m_page, QStringLiteral("Spare")), 10000);
        {
            BoxAnswer remove(QStringLiteral("Delete"));
            actions().action(ContactFolderActions::Delete)->trigger();
        }
        QCoreApplication::processEvents();
        // The two commands were accepted, yet the server must not have changed: Trips is missing
        // and Spare still there. Without these checks the test could not tell queued changes from
        // ones that had already gone out.
        QVERIFY(!serverBooks().contains(QStringLiteral("Contacts/Trips")));
        QVERIFY(serverBooks().contains(QStringLiteral("Spare")));
        QVERIFY(signIn(*m_agent));
        // The client and page stay the same from the offline commands to the sign-in, so what
        // arrives now is what was queued.
        QTRY_VERIFY_WITH_TIMEOUT(serverBooks().contains(QStringLiteral("Contacts/Trips")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!serverBooks().contains(QStringLiteral("Spare")), 15000);
        QCOMPARE(serverBooks().count(QStringLiteral("Contacts/Trips")), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so its generated moc
// code has to be included after it, as the last line does.
QTEST_MAIN(TestContactFolderActions)
#include "tst_contactfolderactions.moc"
