// The folder operations of the mail page (menus, confirmations, server requests, quota line)
// and the folder transfers between the server and the local archive, against alice's
// account on the loopback server, her mail table and the local archive's database.

#include "MailFoldersTestSupport.h"

#include "Folders/BaseMailboxItemModel.h"
#include "Forms/MailWidget/FolderOperations/MailboxOperations.h"
#include "Forms/UtilityClasses/PstImportWidget.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"
#include "Mail/Archiving/EmailExporter.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Transactions/MessageStore.h"

#include <LibUi/Menu.h>
#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeView>

using namespace MailFoldersTest;
using Kestrune::Mail::EMail;

namespace {

/// The operations with the picker and, when asked, the confirmations answered by the test.
class Operations : public MailboxOperations
{
public:
    using MailboxOperations::MailboxOperations;

    // The path pickTarget() hands back. While it is empty, pickTarget() returns false, which is
    // how a test plays a picker closed without a choice.
    QString target;
    // Handed back through isRemote. Tests that move something into the archive set it to false
    // together with a target below Local; the moves to the server leave it true.
    bool remote = true;
    bool pickerShown = false;
    bool localPageAsked = false;
    /// -1: show the real message box.
    int answer = -1;
    // Titles of the questions answered from `answer`, in the order asked. A question passed on to
    // the real message box is not recorded here.
    QStringList confirmations;

protected:
    // Takes the place of the picker dialog, so a move runs straight through without a modal
    // window. Both outputs are written even when the result is false, and the flags let a test
    // check that the picker was asked for and with which page.
    bool pickTarget(const QString& fullName, bool localPage, QString* chosen, bool* isRemote) override
    {
        Q_UNUSED(fullName)
        pickerShown = true;
        localPageAsked = localPage;
        *chosen = target;
        *isRemote = remote;
        return !target.isEmpty();
    }
    // With a negative answer the base class shows its real box, which a BoxAnswer must then close.
    // Otherwise the answer is returned at once, and no window opens. In the archive test 0 goes
    // ahead and 1 declines.
    int confirm(const QString& title, const QString& text, const QStringList& buttons, int defaultButton,
        int escapeButton) override
    {
        if (answer < 0) {
            return MailboxOperations::confirm(title, text, buttons, defaultButton, escapeButton);
        }
        confirmations << title;
        return answer;
    }
};

// A minimal mail page: folder model, sorting proxy, tree and the operations working on the tree's
// current folder. The member order matters: widget comes first because operations takes its
// address as parent, and operations comes last so that it is destroyed first, while the model and
// the proxy it works with still exist. Being destroyed before its parent, it is also not deleted a
// second time by the widget.
struct Page
{
    explicit Page(MailTest::Fixture& f)
        : operations(&widget)
    {
        model.reset(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        proxy.setSourceModel(model.get());
        proxy.sort(0, Qt::DescendingOrder);
        // Owned by the widget, so the raw pointer needs no delete.
        tree = new QTreeView(&widget);
        tree->setModel(&proxy);
        operations.setAgent(f.agent.get());
        operations.setTreeView(tree);
        // Upper limit in milliseconds for waiting until a folder exists on the server.
        // waitingForAFolderEnds() replaces it with limits of its own.
        operations.setFolderWaitTimeout(5000);
    }

    // Makes the folder with this full name the tree's current one, which is what the menu entries
    // and the move and remove slots work on. Returns false, leaving the current folder as it was,
    // when the tree has no such folder.
    bool select(const QString& name)
    {
        // MatchFixedString on its own ignores case, so without MatchCaseSensitive a search for
        // "work" could stop at "Work". The recursive flag is needed to reach nested folders such
        // as Projects/2026, and one hit is enough because full names identify folders.
        const QModelIndexList hits = proxy.match(proxy.index(0, 0), BaseMailboxItemModel::FullNameRole, name, 1,
            Qt::MatchRecursive | Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchWrap);
        if (hits.isEmpty()) {
            return false;
        }
        tree->setCurrentIndex(hits.first());
        return true;
    }

    QWidget widget;
    std::unique_ptr<MailboxItemModel> model;
    MailboxItemProxyModel proxy;
    QTreeView* tree = nullptr;
    Operations operations;
};

/// "+" for a visible and enabled entry, "o" for visible and disabled, "-" for hidden.
QString states(const MailboxOperations& operations)
{
    // One character per entry in enum order, so the loop relies on the values from NewMailbox to
    // DeleteMailbox being consecutive. For INBOX the result is "+++-+++++++": the fourth entry,
    // Unsubscribe, is hidden and the other ten can be used.
    QString result;
    for (int entry = MailboxOperations::NewMailbox; entry <= MailboxOperations::DeleteMailbox; ++entry) {
        const QAction* action = operations.action(MailboxOperations::Entry(entry));
        // Visibility is tested first: a hidden entry gives "-" whether or not it is enabled.
        result += !action->isVisible() ? QLatin1Char('-') : action->isEnabled() ? QLatin1Char('+') : QLatin1Char('o');
    }
    return result;
}

} // namespace

// One signed-in fixture serves the whole run. Qt Test calls init() before each test function and
// again before each data row, so every row starts from freshly reset folders, while the session
// and the opened view carry over.
class TestMailFolderOperations : public QObject
{
    Q_OBJECT

private:
    MailTest::Fixture f;

    // Puts the server, the manager and the archive back to a known start. The three folders are
    // added on the server as well as in the manager's list, since renames and removals are really
    // sent there. Folders in `extra` go to the manager's list and are not created on the server by
    // this function.
    void resetFolders(const QVector<QSharedPointer<Mailbox>>& extra = {})
    {
        f.reset();
        f.server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            for (const char* name : { "Archive", "Projects", "Projects/2026" }) {
                alice->mail.mailboxes[name].name = name;
            }
        });
        useFolders(f, extra);
        // The archive is a database shared by all tests in the run. Several of them compare the
        // exact number of archived messages, so rows left by an earlier test have to go.
        QSqlQuery(EmailLocalStorageSystem::instance()->database()).exec(QStringLiteral("DELETE FROM Mails;"));
    }

    /// Waits until the mail service has taken in the server's report of a message just
    /// delivered to @p folder, when the folder's view is open: the service counts the new
    /// message itself, so a count a test sets before that would be raised by one behind its
    /// back (and an archive would then rightly find the account's copy short of the folder).
    /// The report makes the service sync the view; once a request sent after that sync is
    /// answered, the sync's answer has been handled too. Without an open view (an earlier
    /// test removed the folder) nothing is reported.
    bool settleDelivery(const QString& folder)
    {
        // Sessions register open folders under a view name derived from the folder, so the search
        // below has to use that name and not the folder's path.
        const QString view = Mailbox::fetchViewName(folder);
        bool watched = false;
        f.server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& session : qAsConst(state.sessions)) {
                watched = watched || (session.live && session.views.contains(view));
            }
        });
        if (!watched) {
            return true;
        }
        // The two steps must run in this order: a request sent before the sync would prove nothing
        // about the sync's answer. If no sync is seen within ten seconds the second step is
        // skipped and the result is false, which fails the caller's QVERIFY.
        return MaerluneTest::waitFor([this]() { return !f.requests(QStringLiteral("folderSync")).isEmpty(); }, 10000)
            && AgentTest::answered(*f.agent);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Signing in comes first, and the folders are set before one of them is opened:
        // Projects/2026 is among those that resetFolders() puts on the server.
        QVERIFY(f.start());
        resetFolders();
        // The view stays open on the server for the whole run.
        QVERIFY(f.open(QStringLiteral("Projects/2026")));
    }
    void cleanupTestCase() { f.stop(); }
    void init() { resetFolders(); }

    void menuFollowsTheCurrentFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVector<QSharedPointer<Mailbox>>>("extra");
        QTest::addColumn<QString>("expected");
        // Entries: New, Rename, Share, Unsubscribe, Move folder, Move inside server, Archive
        // to local, Read all, Purge, Empty, Delete.
        using Folders = QVector<QSharedPointer<Mailbox>>;
        // The account's own folder: there is no subscription to end, so Unsubscribe is hidden, and
        // everything else is enabled.
        QTest::newRow("own folder") << "INBOX" << Folders() << "+++-+++++++";
        // The root is no real folder. What remains is New, Move inside server and Archive to
        // local, the first, sixth and seventh characters.
        QTest::newRow("server root") << "MRLN-SERVER-MAILBOX" << Folders() << "+----++----";
        QTest::newRow("local folder") << Local + "/Old" << Folders() << "+----++----";
        const ACLTypes all = ACLType::Lookup | ACLType::Seen | ACLType::Insert | ACLType::Create | ACLType::Delete
            | ACLType::Admin | ACLType::Read | ACLType::Write;
        // Compared with the account's own folder, the one difference is the fourth character: a
        // folder of another user can be unsubscribed.
        QTest::newRow("shared folder with every right")
            << "~bob/Team/Sub" << Folders { shared("~bob/Team", all), shared("~bob/Team/Sub", all) } << "+++++++++++";
        // With just Lookup and Read on the folder, the entries that would change it stay visible
        // but disabled. Unsubscribe, Move folder and Archive to local, the fourth, fifth and
        // seventh characters, stay enabled.
        QTest::newRow("shared folder without d, s, a, c")
            << "~bob/Team/Sub"
            << Folders { shared("~bob/Team", all), shared("~bob/Team/Sub", ACLType::Lookup | ACLType::Read) }
            << "ooo++o+oooo";
        // The folder itself grants everything, yet Rename, Move inside server and Delete are
        // disabled. These three change the parent's list of folders, so the parent's Create right
        // decides, and the parent here grants just Lookup.
        QTest::newRow("below a parent without c")
            << "~bob/Team/Sub" << Folders { shared("~bob/Team", ACLType::Lookup), shared("~bob/Team/Sub", all) }
            << "+o+++o++++o";
        // Same result as the row above, for another reason: above ~bob/Team stands the owner's
        // root and no folder that could grant Create.
        QTest::newRow("directly below the owner")
            << "~bob/Team" << Folders { shared("~bob/Team", all) } << "+o+++o++++o";
    }
    void menuFollowsTheCurrentFolder()
    {
        QFETCH(QString, name);
        QFETCH(QVector<QSharedPointer<Mailbox>>, extra);
        QFETCH(QString, expected);
        // init() has already reset the folders, but without this row's extra ones. They must be in
        // place before the Page is built and the folder is selected.
        resetFolders(extra);
        Page page(f);
        QVERIFY(page.select(name));
        QCOMPARE(states(page.operations), expected);
    }

    // Another user's folders are subscribed from the folder tree: the empty area offers
    // "Subscribe to Mailbox...", a shared root "Modify Subscription..."; each opens the
    // subscription panel, the second already listing that user's folders.
    void subscriptionPanelsOpenFromTheTree()
    {
        // Writes a menu as a list of texts with "|" for each separator, so one comparison checks
        // the entries, their order and the grouping.
        const auto texts = [](const LibUi::PopupMenu& menu) {
            QStringList result;
            for (const QAction* action : menu.actions())
                result << (action->isSeparator() ? QStringLiteral("|") : action->text());
            return result;
        };
        // Finds panels among the children of the page's widget. An empty list after closing
        // therefore shows that the panel was deleted and not merely hidden.
        const auto panels = [](const QWidget& page) { return page.findChildren<SubscribeWidget*>(); };
        {
            // This first page lives in a scope of its own, so it is gone before the folders are
            // reset for the second half.
            Page page(f);
            // The caller owns the returned menu. It is never shown; its actions are triggered
            // directly.
            std::unique_ptr<LibUi::PopupMenu> menu(page.operations.createEmptyMailboxTreeContextMenu());
            QCOMPARE(texts(*menu),
                (QStringList { "New Mailbox...", "|", "Subscribe to Mailbox...", "|", "Import PST archive..." }));
            // Compares pointers: the menu holds the very same New action that operations.action()
            // returns, not a second one with the same text.
            QCOMPARE(menu->actions().at(0), page.operations.action(MailboxOperations::NewMailbox));
            // The archive import opens its own window, without a parent; closing deletes it.
            QVERIFY(menu->actions().at(4)->isEnabled());
            // Positions count the separators, so 4 is the import and 2 the subscription.
            menu->actions().at(4)->trigger();
            // The import window deletes itself on closing. QPointer then turns null, which the
            // check after close() waits for; a plain pointer would be left dangling.
            QPointer<PstImportWidget> import;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<PstImportWidget*>(widget); found && found->isVisible()) {
                    import = found;
                }
            }
            QVERIFY(import);
            QVERIFY(!import->parentWidget());
            QCOMPARE(import->windowTitle(), QStringLiteral("Import Outlook PST"));
            import->close();
            // Deletion happens in the event loop after close() has returned, so the check has to
            // retry while events are processed.
            QTRY_VERIFY(!import);
            menu->actions().at(2)->trigger();
            QCOMPARE(panels(page.widget).size(), 1);
            QVERIFY(panels(page.widget).first()->isVisible());
            QVERIFY(panels(page.widget).first()->form().searchWidget->getLineEdit()->text().isEmpty());
            panels(page.widget).first()->close();
            QTRY_VERIFY(panels(page.widget).isEmpty());
        }

        // The list names just ~bob/Shared; the tree adds the ~bob root above it, and that root is
        // what gets selected below.
        resetFolders({ shared(QStringLiteral("~bob/Shared"), ACLType::Lookup | ACLType::Read) });
        Page page(f);
        QVERIFY(page.select(QStringLiteral("~bob")));
        std::unique_ptr<LibUi::PopupMenu> menu(page.operations.createSharedRootContextMenu());
        QCOMPARE(texts(*menu), (QStringList { "Modify Subscription...", "Unsubscribe from User" }));
        menu->actions().at(0)->trigger();
        QCOMPARE(panels(page.widget).size(), 1);
        QPointer<SubscribeWidget> panel = panels(page.widget).first();
        // A failing QCOMPARE returns from the function at once. The guard closes the panel on that
        // path too, and the QPointer keeps it from touching a panel that is already deleted.
        const auto closePanel = qScopeGuard([&panel] {
            if (panel)
                panel->close();
        });
        // The search field holds the bare user name, without the "~" that marks the user's root in
        // folder paths.
        QCOMPARE(panel->form().searchWidget->getLineEdit()->text(), QStringLiteral("bob"));
        // The panel asks the server at once for the folders bob shares.
        QTRY_VERIFY_WITH_TIMEOUT(
            f.requests(QStringLiteral("mailboxList")).join(QLatin1Char('\n')).contains(QStringLiteral("~bob/*")),
            10000);
    }

    void renameIsRefusedWhileOffline()
    {
        const ACLTypes all = ACLType::Lookup | ACLType::Seen | ACLType::Insert | ACLType::Create | ACLType::Delete;
        // Folder and parent both grant Create and Delete, so rights cannot be what disables the
        // entries below; the folder's state is the one thing that differs from a synced folder.
        auto sub = shared(QStringLiteral("~bob/Team/Sub"), all);
        // Has to be set before resetFolders(), which copies this state onto the manager's own
        // object when the manager already knows the folder.
        sub->setObjectState(ObjectState::osChanged);
        resetFolders({ shared(QStringLiteral("~bob/Team"), all), sub });
        Page page(f);
        QVERIFY(page.select(QStringLiteral("~bob/Team/Sub")));
        QVERIFY(!page.operations.action(MailboxOperations::RenameMailbox)->isEnabled());
        QVERIFY(!page.operations.action(MailboxOperations::MoveInsideServer)->isEnabled());
        QCOMPARE(page.operations.action(MailboxOperations::RenameMailbox)->toolTip(),
            QStringLiteral("It is not possible to rename Mailbox while offline."));
        // Deleting stays possible in this state, unlike renaming and moving, which shows that the
        // state does not simply switch off the whole menu.
        QVERIFY(page.operations.action(MailboxOperations::DeleteMailbox)->isEnabled());
    }

    void destructiveActionsAskFirst_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<QString>("request");
        // The one row whose default button is Cancel: Return must not purge, so the test needs a
        // third box in which OK is clicked.
        QTest::newRow("purge: Enter cancels") << "onMailboxExpunge"
                                              << "Remove Marked?"
                                              << "Cancel"
                                              << "folderExpunge";
        QTest::newRow("read all") << "onMailboxReadAll"
                                  << "Read all mails?"
                                  << "Mark as read"
                                  << "messageMark";
        QTest::newRow("empty") << "onMailboxClear"
                               << "Empty Mailbox?"
                               << "Delete"
                               << "emptyMailbox";
        QTest::newRow("delete") << "onMailboxRemove"
                                << "Removing mailbox"
                                << "Delete"
                                << "mailboxRemove";
    }
    void destructiveActionsAskFirst()
    {
        QFETCH(QString, slot);
        QFETCH(QString, title);
        QFETCH(QString, defaultButton);
        QFETCH(QString, request);
        f.manager->getMailbox(QStringLiteral("Projects/2026"))->setUnseen(3);
        Page page(f);
        QVERIFY(page.select(QStringLiteral("Projects/2026")));
        {
            // The answer must be armed before the slot runs, because the slot blocks in the modal
            // box and the answering timer fires from the box's own event loop. Operations::answer
            // is still -1, so the real box appears. invokeMethod() calls directly within one
            // thread, hence the box is closed when it returns.
            BoxAnswer cancel(Qt::Key_Escape);
            QMetaObject::invokeMethod(&page.operations, slot.toLatin1().constData());
            QVERIFY(cancel.seen);
            QCOMPARE(cancel.title, title);
            QCOMPARE(cancel.defaultButton, defaultButton);
            QVERIFY(!cancel.escapeIgnored);
        }
        {
            // Return gives the default button.
            BoxAnswer enter(Qt::Key_Return);
            QMetaObject::invokeMethod(&page.operations, slot.toLatin1().constData());
            QVERIFY(enter.seen);
        }
        // In these rows the default button carries the action out, so Return has sent the request.
        // Escape came first, and a count of exactly one therefore also shows that Escape sent
        // nothing.
        if (defaultButton != QLatin1String("Cancel")) {
            QTRY_COMPARE(f.requests(request).size(), 1);
            return;
        }
        QTest::qWait(200); // proves that cancelling sends nothing
        QCOMPARE(f.requests(request).size(), 0);
        {
            // Reached by the purge row alone. The box is answered by the button's text because
            // neither Escape nor Return accepts it.
            BoxAnswer confirm(QStringLiteral("OK"));
            QMetaObject::invokeMethod(&page.operations, slot.toLatin1().constData());
            QVERIFY(confirm.seen);
        }
        QTRY_COMPARE(f.requests(request).size(), 1);
    }

    void folderNamesInBoxesArePlainText()
    {
        // A folder name that is valid HTML: a box reading its text as rich text would show the
        // name in bold and hide the tags.
        resetFolders({ folder(QStringLiteral("<b>Bold</b>")) });
        Page page(f);
        QVERIFY(page.select(QStringLiteral("<b>Bold</b>")));
        BoxAnswer cancel(QStringLiteral("Cancel"));
        page.operations.onMailboxRemove();
        QVERIFY(cancel.seen);
        // text() returns the string as it was set, so the tags must be in it literally, neither
        // stripped nor turned into entities.
        QVERIFY(cancel.text.contains(QStringLiteral("delete <b>Bold</b> Mailbox?")));
        QVERIFY(f.requests(QStringLiteral("mailboxRemove")).isEmpty());
    }

    void localRemovalHasNoEscape()
    {
        Page page(f);
        QVERIFY(page.select(Local + QStringLiteral("/Old")));
        {
            // Escape leaves this box open. BoxAnswer notes that in escapeIgnored and then clicks
            // the last button, without which the modal call would not return.
            BoxAnswer escape(Qt::Key_Escape);
            page.operations.onMailboxRemoveLocal();
            QVERIFY(escape.seen);
            QVERIFY(escape.escapeIgnored);
        }
        // The last button was the way out of the box, and it must not have removed anything.
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(Local + QStringLiteral("/Old")));
        {
            BoxAnswer remove(QStringLiteral("Continue"));
            page.operations.onMailboxRemoveLocal();
        }
        // Removing Old takes its subfolder along: the archive is checked for the child and the
        // tree for the parent.
        QVERIFY(!EmailLocalStorageSystem::instance()->hasLocalMailbox(Local + QStringLiteral("/Old/2020")));
        QVERIFY(!page.model->hasMailboxItem(Local + QStringLiteral("/Old")));
    }

    void findsTheExactFolderFirst()
    {
        // Two folders that differ in case alone are legal, so a lookup ignoring case could return
        // the wrong one, depending on sort order.
        resetFolders({ folder(QStringLiteral("Work")), folder(QStringLiteral("work")) });
        Page page(f);
        for (const char* name : { "Work", "work" }) {
            const QModelIndex found = MailboxOperations::findFolder(&page.proxy, name);
            QCOMPARE(found.data(BaseMailboxItemModel::FullNameRole).toString(), QString::fromLatin1(name));
        }
        // No folder is spelled "PROJECTS", so the lookup falls back to a match that ignores case
        // and finds "Projects".
        QCOMPARE(MailboxOperations::findFolder(&page.proxy, QStringLiteral("PROJECTS"))
                     .data(BaseMailboxItemModel::FullNameRole)
                     .toString(),
            QStringLiteral("Projects"));
    }

    void quotaLine_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("error");
        // A negative limit means that no quota is known; it must not be read as exceeded although
        // 10 is more than -1.
        QTest::newRow("no limit") << qint64(10) << qint64(-1) << "No storage limit data" << false;
        QTest::newRow("exceeded") << qint64(1200) << qint64(1000) << "Limit is exceeded: " << true;
        // The boundary between full and exceeded: 1000 of 1000 leaves 0, which is out of space but
        // not over the limit.
        QTest::newRow("full") << qint64(1000) << qint64(1000) << "Out of space: 0 MB of " << true;
        // 1000 - 900 leaves 100, exactly ten per cent, and that already counts as low: the text
        // carries a <span>, but the error property stays false.
        QTest::newRow("exactly ten per cent left") << qint64(900) << qint64(1000) << "Available <span" << false;
        // 900 of 1000 are free. This start also fits the low-space text, so the end of the test
        // checks separately that there is no markup.
        QTest::newRow("plenty") << qint64(100) << qint64(1000) << "Available " << false;
    }
    void quotaLine()
    {
        QFETCH(qint64, used);
        QFETCH(qint64, limit);
        QFETCH(QString, start);
        QFETCH(bool, error);
        Page page(f);
        QFontIconLabel* icon = nullptr;
        QLabel text;
        page.operations.setQuotaLabels(icon, &text);
        page.operations.onRequestedFreeSpace(MessageStore(used, limit));
        QVERIFY(text.text().isEmpty()); // no icon label: nothing is shown
        // Owned by the page's widget. The same figures are sent again below, since the first call
        // had no icon label and showed nothing.
        auto* realIcon = new QFontIconLabel(&page.widget);
        page.operations.setQuotaLabels(realIcon, &text);
        page.operations.onRequestedFreeSpace(MessageStore(used, limit));
        QVERIFY2(text.text().startsWith(start), qPrintable(text.text()));
        // The property is checked alongside the text; it is true just for the exceeded and the
        // full rows.
        QCOMPARE(text.property("error").toBool(), error);
        // Only the low-space form is marked up; every other text shows as written.
        QCOMPARE(text.textFormat(), start.contains(QLatin1Char('<')) ? Qt::RichText : Qt::PlainText);
        if (start == QLatin1String("Available ")) {
            QVERIFY(!text.text().contains(QLatin1Char('<')));
        }
    }

    // Folder transfer -------------------------------------------------------------------

    void movesInsideTheServer_data()
    {
        QTest::addColumn<QString>("target");
        // Name of the folder the server must be asked to create first; empty when the target
        // exists and no creation may be sent.
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("renamed");
        // The root's own name must not end up in the path: the folder becomes "2026", not
        // "MRLN-SERVER-MAILBOX/2026".
        QTest::newRow("to the top") << "MRLN-SERVER-MAILBOX"
                                    << ""
                                    << "2026";
        QTest::newRow("into a folder") << "Archive"
                                       << ""
                                       << "Archive/2026";
        // Reports is in neither the server's nor the manager's list after a reset, so the rename
        // has to wait until its new parent exists.
        QTest::newRow("into a new folder") << "Reports"
                                           << "Reports"
                                           << "Reports/2026";
    }
    void movesInsideTheServer()
    {
        QFETCH(QString, target);
        QFETCH(QString, created);
        QFETCH(QString, renamed);
        Page page(f);
        QVERIFY(page.select(QStringLiteral("Projects/2026")));
        page.operations.target = target;
        page.operations.onMailboxMoveServerToServer();
        QVERIFY(page.operations.pickerShown);
        QVERIFY(!page.operations.localPageAsked);
        // The rename is finished when the server's answer has reached the tree, so the test waits
        // for the new name before checking that the old one is gone and which requests were sent.
        QTRY_VERIFY_WITH_TIMEOUT(page.model->hasMailboxItem(renamed), 20000);
        QVERIFY(!page.model->hasMailboxItem(QStringLiteral("Projects/2026")));
        const QStringList creates = f.requests(QStringLiteral("mailboxCreate"));
        QCOMPARE(creates.size(), created.isEmpty() ? 0 : 1);
        QVERIFY(f.requests(QStringLiteral("mailboxRename")).first().contains(QStringLiteral("newName=") + renamed));
    }

    void archiveToLocalKeepsServerMailUntilStored()
    {
        // Two messages in the folder, both in the account's copy with their text.
        auto first = f.stored(QStringLiteral("Projects/2026"), {}, QStringLiteral("One"));
        // Both messages go into the server's folder and the account's table; their text is added
        // in the loop below, so the archive has something complete to copy.
        auto second = f.stored(QStringLiteral("Projects/2026"), {}, QStringLiteral("Two"));
        for (const auto& email : { first, second }) {
            email->setDetails(QStringLiteral("<folderMessage>%1</folderMessage>").arg(email->getSubject()));
            QVERIFY(MailDbProvider(f.mail).updateDetails(email));
        }
        auto projects = f.manager->getMailbox(QStringLiteral("Projects/2026"));
        projects->setMessages(3); // the server holds one more than the account's copy
        Page page(f);
        QVERIFY(page.select(QStringLiteral("Projects/2026")));
        page.operations.target = Local + QStringLiteral("/Kept");
        page.operations.remote = false;

        // Declined: nothing happens.
        page.operations.answer = 1;
        // A declined question ends the call right away, so the checks can follow without waiting.
        page.operations.onMailboxMoveServerToLocal();
        QVERIFY(page.operations.localPageAsked);
        QCOMPARE(page.operations.confirmations, QStringList { QStringLiteral("Archive to local") });
        // The archived folder keeps its last name part below the target: Projects/2026 archived to
        // Kept becomes Kept/2026.
        QVERIFY(!EmailLocalStorageSystem::instance()->hasLocalMailbox(Local + QStringLiteral("/Kept/2026")));

        // Incomplete copy: the archive gets what there is, the server keeps everything.
        page.operations.answer = 0;
        // wait() sees just signals emitted while it is waiting, so this relies on the archive
        // finishing after the slot has returned.
        QSignalSpy finished(&page.operations, &MailboxOperations::archiveFinished);
        page.operations.onMailboxMoveServerToLocal();
        QVERIFY(finished.wait(5000));
        // The argument tells whether the folder was removed from the server. The folder reports 3
        // messages and the account's copy has 2, so the removal must not happen.
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(EmailLocalStorageSystem::instance()->selectEmails(Local + QStringLiteral("/Kept/2026")).size(), 2);
        QVERIFY(f.requests(QStringLiteral("mailboxRemove")).isEmpty());
        QVERIFY(page.model->hasMailboxItem(QStringLiteral("Projects/2026")));

        // Complete: stored, read back, then removed from the server.
        projects->setMessages(2);
        page.operations.target = Local + QStringLiteral("/Done");
        // Drops the first run's signal; otherwise first() below would still read its false.
        finished.clear();
        page.operations.onMailboxMoveServerToLocal();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), true);
        const auto archived = EmailLocalStorageSystem::instance()->selectEmails(Local + QStringLiteral("/Done/2026"));
        QCOMPARE(archived.size(), 2);
        QStringList details;
        for (const auto& email : archived) {
            details << email->getDetails();
        }
        // The order in which the archive returns messages is not part of the check.
        details.sort();
        QCOMPARE(details,
            (QStringList { QStringLiteral("<folderMessage>One</folderMessage>"),
                QStringLiteral("<folderMessage>Two</folderMessage>") }));
        // Counts over the whole test, so it also confirms that the declined and the incomplete
        // runs sent no removal.
        QCOMPARE(f.requests(QStringLiteral("mailboxRemove")).size(), 1);
        QTRY_VERIFY(!page.model->hasMailboxItem(QStringLiteral("Projects/2026")));
    }

    void archiveOutcomeCountsOnlyWhatIsStored_data()
    {
        // `refused` is the request the server answers with an error, empty for none. `removed` is
        // whether the folder ends up gone from the server.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("removed");
        QTest::newRow("nothing refused") << "" << true;
        // The view is closed before the folder goes; a refused close loses nothing.
        QTest::newRow("closing the view refused") << "folderClose" << true;
        // The mail is in the archive and stays on the server too: kept, not lost.
        QTest::newRow("removing the folder refused") << "mailboxRemove" << false;
    }
    void archiveOutcomeCountsOnlyWhatIsStored()
    {
        QFETCH(QString, refused);
        QFETCH(bool, removed);
        const QString name = QStringLiteral("Projects/2026");
        auto email = f.stored(name, {}, QStringLiteral("One"));
        email->setDetails(QStringLiteral("<folderMessage>One</folderMessage>"));
        QVERIFY(MailDbProvider(f.mail).updateDetails(email));
        // Must come before setMessages(1). If the delivery were counted afterwards, the folder
        // would report 2 messages against 1 in the account's copy, and the exporter would keep the
        // folder in every row.
        QVERIFY(settleDelivery(name));
        auto folder = f.manager->getMailbox(name);
        folder->setMessages(1);
        if (!refused.isEmpty()) {
            f.server.server.scriptReply(refused, XimssTest::ScriptedReply::error(5, QStringLiteral("refused")));
        }

        // The exporter is driven directly, without a Page, so neither picker nor confirmation is
        // involved.
        EmailExporter exporter(f.agent.get(), folder, { folder });
        exporter.setPath(Local + QStringLiteral("/Outcome"));
        QSignalSpy finished(&exporter, &EmailExporter::finished);
        exporter.start();
        QVERIFY(finished.wait(5000));

        // Success means that the mail is stored in the archive. It stays true when the server
        // refuses the removal; serverDataRemoved() and a non-empty errorText() report that case.
        QVERIFY2(exporter.isSuccess(), qPrintable(exporter.errorText()));
        QCOMPARE(exporter.serverDataRemoved(), removed);
        QCOMPARE(exporter.errorText().isEmpty(), removed);
        QCOMPARE(EmailLocalStorageSystem::instance()->selectEmails(Local + QStringLiteral("/Outcome/2026")).size(), 1);
        if (!refused.isEmpty()) {
            QVERIFY(!f.requests(refused).isEmpty());
        }
        // The removal is requested once in each row, also where it is refused: a refusal is not
        // retried.
        QCOMPARE(f.requests(QStringLiteral("mailboxRemove")).size(), 1);
        QCOMPARE(f.manager->hasMailbox(name), !removed);
        QTest::qWait(100); // proves that the export does not finish twice
        QCOMPARE(finished.size(), 1);
    }

    void archiveWithoutMessageTextKeepsTheServerCopy()
    {
        // Neither source can supply the text: none is stored with the account, and the server
        // refuses each read. The export must then fail and leave the server's folder alone.
        f.stored(QStringLiteral("Projects/2026")); // no details stored
        QVERIFY(settleDelivery(QStringLiteral("Projects/2026")));
        f.manager->getMailbox(QStringLiteral("Projects/2026"))->setMessages(1);
        // and the server does not give the text either
        f.server.server.scriptReply(
            QStringLiteral("folderRead"), XimssTest::ScriptedReply::error(5, QStringLiteral("refused")).always());
        EmailExporter exporter(f.agent.get(), f.manager->getMailbox(QStringLiteral("Projects/2026")),
            { f.manager->getMailbox(QStringLiteral("Projects/2026")) });
        exporter.setPath(Local + QStringLiteral("/Partial"));
        QSignalSpy finished(&exporter, &EmailExporter::finished);
        exporter.start();
        QVERIFY(finished.wait(5000));
        QVERIFY(!exporter.isSuccess());
        // The refusal was scripted to repeat, so it is lifted before the remaining checks and the
        // next test.
        f.server.server.clearScriptsAndFaults();
        QVERIFY(f.requests(QStringLiteral("mailboxRemove")).isEmpty());
        // Looks at the server's own data, not just at the requests: the message itself is still
        // there.
        QCOMPARE(f.serverMailbox(QStringLiteral("Projects/2026")).messages.size(), 1);
    }

    void archiveFetchesTheTextTheAccountHasNotReadYet()
    {
        // Starts like the test above, but here the server answers the read, so the exporter can
        // fetch the text itself and complete the archive.
        auto email = f.stored(QStringLiteral("Projects/2026"), {}, QStringLiteral("Unread")); // no details stored
        QVERIFY(settleDelivery(QStringLiteral("Projects/2026")));
        auto folder = f.manager->getMailbox(QStringLiteral("Projects/2026"));
        folder->setMessages(1);
        EmailExporter exporter(f.agent.get(), folder, { folder });
        exporter.setPath(Local + QStringLiteral("/Fetched"));
        QSignalSpy finished(&exporter, &EmailExporter::finished);
        exporter.start();
        QVERIFY(finished.wait(5000));
        QVERIFY2(exporter.isSuccess(), qPrintable(exporter.errorText()));
        const auto archived
            = EmailLocalStorageSystem::instance()->selectEmails(Local + QStringLiteral("/Fetched/2026"));
        QCOMPARE(archived.size(), 1);
        // This text was not in the account's copy, so finding it in the archive shows that the
        // fetched body was stored.
        QVERIFY(archived.first()->getDetails().contains(QStringLiteral("Hello.")));
        QCOMPARE(f.requests(QStringLiteral("mailboxRemove")).size(), 1);
    }

    void movesLocalFolders()
    {
        Page page(f);
        QVERIFY(page.select(Local + QStringLiteral("/Old")));
        // Added after the page was built, for a third level: the move has to carry the whole
        // subtree, and the tree has to follow a folder it did not start with.
        EmailLocalStorageSystem::instance()->createLocalMailbox(Local + QStringLiteral("/Old/2020/Q1"));
        QSignalSpy renamed(EmailLocalStorageSystem::instance(), &EmailLocalStorageSystem::mailboxRenamed);
        page.operations.target = Local + QStringLiteral("/T");
        page.operations.remote = false;
        page.operations.onMailboxMoveLocalToLocal();
        QVERIFY(page.operations.localPageAsked);
        QVERIFY(!renamed.isEmpty());
        // The second argument is the old name. The top folder is reported first, before its
        // subfolders.
        QCOMPARE(renamed.first().at(1).toString(), Local + QStringLiteral("/Old"));
        // T did not exist before the move, so it is created as well; each level must be in both
        // the archive and the tree.
        for (const char* name : { "/T", "/T/Old", "/T/Old/2020", "/T/Old/2020/Q1" }) {
            QVERIFY2(EmailLocalStorageSystem::instance()->hasLocalMailbox(Local + name), qPrintable(name));
            QVERIFY2(page.model->hasMailboxItem(Local + name), qPrintable(name));
        }
        QVERIFY(!page.model->hasMailboxItem(Local + QStringLiteral("/Old")));
    }

    void movesLocalFoldersToTheServer_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expected");
        // Parents come before their children. The first name is the folder that holds the message,
        // which the last check of the test relies on.
        QTest::newRow("to the top") << "MRLN-SERVER-MAILBOX" << QStringList { "Old", "Old/2020" };
        QTest::newRow("into a folder") << "Archive" << QStringList { "Archive/Old", "Archive/Old/2020" };
    }
    void movesLocalFoldersToTheServer()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        auto email = QSharedPointer<EMail>::create();
        email->setSubject(QStringLiteral("Kept"));
        email->setMessageId(QStringLiteral("<kept@example.test>"));
        // The single message goes into Old, and Old/2020 stays empty, so the two folders cover the
        // cases with and without mail.
        QVERIFY(EmailLocalStorageSystem::instance()->storeEmails({ email }, Local + QStringLiteral("/Old")));
        Page page(f);
        QStringList moved;
        // Records each transfer as "folder:count" instead of moving messages. A failing QVERIFY in
        // here leaves just the lambda, but the test is still marked as failed.
        page.operations.setEmailMover(
            [&moved](const QVector<QSharedPointer<EMail>>& emails, const QString& folder, bool move) {
                QVERIFY(move);
                moved << QStringLiteral("%1:%2").arg(folder).arg(emails.size());
            });
        QVERIFY(page.select(Local + QStringLiteral("/Old")));
        page.operations.target = target;
        page.operations.onMailboxMoveLocalToServer();
        // Every folder exists on the server, also one without messages; only Old had one.
        for (const QString& name : expected) {
            QTRY_VERIFY2(f.manager->hasMailbox(name), qPrintable(name));
        }
        // Exactly one entry, for example "Archive/Old:1": the empty folder is created without a
        // call to the mover.
        QTRY_COMPARE(moved, QStringList { expected.first() + QStringLiteral(":1") });
    }

    void waitingForAFolderEnds()
    {
        // Declared outside the scope below because the handlers hold a reference to it; a handler
        // that wrongly ran after the page was gone would still write to a live variable.
        int calls = 0;
        {
            Page page(f);
            // INBOX is known to the manager, so the handler runs within the call, with no waiting.
            page.operations.whenServerFolderExists(QStringLiteral("INBOX"), [&calls]() { ++calls; });
            QCOMPARE(calls, 1);
            // The server refuses a name that exists there but not in the account's list: no call.
            page.operations.setFolderWaitTimeout(300);
            page.operations.whenServerFolderExists(QStringLiteral("Never"), [&calls]() { ++calls; });
            // The handlers belong to the operations: they go with it.
        }
        // Announces the awaited folder after the operations were destroyed; a connection left
        // behind would raise the count to 2.
        Q_EMIT f.manager->mailboxAdded(folder(QStringLiteral("Never")));
        QTest::qWait(400); // proves that no handler runs later, its time limit passed too
        QCOMPARE(calls, 1);

        Page page(f);
        page.operations.setFolderWaitTimeout(100);
        // Adds the folder on the server without telling the manager, which makes a creation fail
        // there while the account's list still lacks the name.
        f.server.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes[QStringLiteral("Late")].name
                = QStringLiteral("Late");
        });
        // Each wait keeps a timer of its own under the operations while it lasts.
        const auto waits = [&page]() { return page.operations.findChildren<QTimer*>().size(); };
        // The operations may own other timers, so the test compares with this number and not with
        // zero.
        const int before = waits();
        page.operations.whenServerFolderExists(QStringLiteral("Late"), [&calls]() { ++calls; });
        QCOMPARE(waits(), before + 1);
        QTRY_COMPARE(waits(), before); // the wait ended: the server refused or the time was up
        // The folder turns up after its wait has ended; the handler must have been dropped along
        // with the timer.
        Q_EMIT f.manager->mailboxAdded(folder(QStringLiteral("Late")));
        QCOMPARE(calls, 1);

        // Another request's failure while the creation is on its way (an earlier rename refused)
        // does not end the wait: the folder comes, and what waited for it is done.
        page.operations.setFolderWaitTimeout(MaerluneTest::scaledTimeout(10000));
        // Holds the creation's answer back for 300 ms, so that the error emitted below arrives
        // while the wait is still running.
        f.server.server.injectFault(XimssTest::Fault::delay(300).forTag(QStringLiteral("mailboxCreate")));
        page.operations.whenServerFolderExists(QStringLiteral("Made later"), [&calls]() { ++calls; });
        Q_EMIT f.manager->error(NotificationError(QStringLiteral("Failed to rename"),
            TransactionErrorInfo(
                409, QStringLiteral("Mailbox with this name already exists"), QStringLiteral("mailboxRename"))));
        // One call from INBOX and one from "Made later"; "Never" and "Late" added none.
        QTRY_COMPARE(calls, 2);
    }
};

QTEST_MAIN(TestMailFolderOperations)
#include "tst_mailfolderoperations.moc"
