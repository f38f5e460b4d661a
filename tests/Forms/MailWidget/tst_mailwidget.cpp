// The mail page against the test server's mail store: binding to the current account,
// the folder tree and the list of the selected folder with its status line, the reader
// pane, layouts with the tool bar folding, sort, keyboard and drops onto folders.

#include "../../Support/MailTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "../MainWindow/MainWindowTestSupport.h"

#include "EmailMenu.h"
#include "EmbeddedModuleMainWidget.h"
#include "FolderOperations/MailboxOperations.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "MailReaderWidget.h"
#include "MailViewForm/MailViewForm.h"
#include "MailWidget.h"
#include "MailWriter/MailWriterWidget.h"
#include "MailsTableItemDateDelegate.h"
#include "MailsTableItemFlagsDelegate.h"
#include "MailsTableItemSubjectDelegate.h"
#include "MessageTagLabel.h"
#include "MessageTagsFilterWidget.h"

#include "Folders/BaseMailboxItem.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MessageTag.h"
#include "Utils/LanguageManager.h"
#include "Utils/TextUtils.h"

#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebView>

using namespace MailTest;
using MainWindowTest::setTheme;
using EmailAction = EmailMenu::EmailAction;

namespace {

// Searches the whole tree of children for the object name and the type. A miss is reported by name
// and gives null, so the log tells which child a following failure is about.
template <typename T>
T* child(const QWidget& page, const char* name)
{
    T* found = page.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

// Reads the label's text, which may be more than the label draws in a narrow list.
QString status(const MailWidget& page)
{
    return child<QLabel>(page, "labelLoadedMails")->text();
}

// Lists the subjects in row order. A row whose message is not loaded gives "-" instead of being
// skipped, so a position in the list is also a row number, and rowOf() relies on that.
QStringList subjects(MailTableModel* model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto email = model->fetchEmail(model->index(row, 0));
        list << (email ? email->getSubject() : QStringLiteral("-"));
    }
    return list;
}

/// Waits until the model finished a reload and its queued handlers ran.
bool settle(MailWidget& page)
{
    const bool done = MaerluneTest::waitFor(
        [&page] {
            MailTableModel* model = page.emailModel();
            // The model is asked for anew at each poll, because an account change replaces it. No
            // model yet, or one for which isSelected() still holds, counts as unfinished.
            if (!model || model->isSelected())
                return false;
            // One row without its message keeps the wait going. A folder with no rows passes at
            // once.
            for (int row = 0; row < model->rowCount(); ++row)
                if (!model->fetchEmail(model->index(row, 0)))
                    return false;
            return true;
        },
        10000);
    // The pages arrive as queued calls on this thread: what they queued in turn runs now.
    QCoreApplication::processEvents();
    // False after ten seconds without a settled list. The queued events have run in either case.
    return done;
}

// Empty while no folder is selected, so a test can poll it until the tree has chosen one.
QString currentFolder(const MailWidget& page)
{
    const BaseMailboxItem* item = page.selectedItem();
    return item ? item->fullName() : QString();
}

// Looks through all levels for the exact full name and takes the first hit. A failed check in here
// marks the test as failed but returns from this helper only, so the caller goes on.
void selectFolder(MailWidget& page, const QString& name)
{
    auto* tree = child<QTreeView>(page, "treeViewFolders");
    const QModelIndexList found = tree->model()->match(
        tree->model()->index(0, 0), BaseMailboxItemModel::FullNameRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    tree->setCurrentIndex(found.first());
}

// Gives -1 for a subject that is not listed and the first row when several share it.
int rowOf(MailTableModel* model, const QString& subject)
{
    return subjects(model).indexOf(subject);
}

// Replaces the earlier selection by the whole row and makes its first column current. Tests of the
// reader need the current index, while tests of menus and deleting need the selected row as well.
void selectRow(MailWidget& page, int row)
{
    page.emailSelectionModel()->setCurrentIndex(page.emailModel()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows);
}

/// The page as it is told of a new width; a window cannot be made narrower than its
/// layout allows, so the event is sent directly.
void resizeTo(MailWidget& page, int width)
{
    // The page keeps its real size: only the event carries the new width, with 800 as its height.
    // Code that reads width() from the page still sees the old value, so this suits checks of what
    // the resize handler does, not of the layout.
    QResizeEvent event(QSize(width, 800), page.size());
    QCoreApplication::sendEvent(&page, &event);
}

// Counts instead of asking whether the action is there, so that an action put into a menu twice is
// noticed.
int occurrences(const QList<QAction*>& actions, QAction* action)
{
    return static_cast<int>(std::count(actions.begin(), actions.end(), action));
}

// A side pane module standing for "My Calendar": a label made when first asked for.
struct CalendarPane : EmbeddedModuleProvider
{
    QString name() override { return QStringLiteral("Calendar"); }
    QString localizedName() override { return QStringLiteral("Calendar"); }
    QWidget* widget() override
    {
        // Made at the first request and handed out again afterwards. If the pane that shows the
        // label deletes it, the guarded pointer is null and the next request makes a new one.
        if (!label)
            label = new QLabel(QStringLiteral("My Calendar"));
        return label;
    }
    EmbeddedModule module() const override { return EmbeddedModule::Calendar; }
    LibFontAwesome::Glyph glyph() const override { return LibFontAwesome::Glyph(0xF073); }
    // Guarded, since a widget taken into a page is deleted with it. The tests delete what is left,
    // and deleting null does nothing.
    QPointer<QLabel> label;
};

/// A mail page @p width wide whose side pane can show "My Calendar", shown; the module goes with
/// the page.
struct SidePanePage
{
    // The module is registered before the page is built, so the page finds it from the start. The
    // child pointers are looked up once and stay valid as long as the page lives.
    explicit SidePanePage(int width)
        : calendar(QSharedPointer<CalendarPane>::create())
    {
        EmbeddedModuleRegistry::Instance()->add(calendar);
        page = std::make_unique<MailWidget>();
        page->resize(width, 700);
        page->show();
        splitter = child<QSplitter>(*page, "splitter");
        folders = child<QWidget>(*page, "frameMailboxes");
        pane = child<EmbeddedModuleMainWidget>(*page, "embeddedModule");
        collapse = child<LibUi::ToolbarButton>(*page, "btnCollapseView");
        context = child<LibUi::ToolbarButton>(*page, "btnContext");
    }
    ~SidePanePage()
    {
        // The page goes before its module is taken from the registry, so that no page is left
        // showing a module that has been removed.
        page.reset();
        EmbeddedModuleRegistry::Instance()->remove(calendar);
        // Deletes the label if the page did not take it along.
        delete calendar->label;
    }
    /// Once the page is shown and its list read, the folders at their least width.
    bool ready()
    {
        if (!MaerluneTest::waitForWindowExposed(page.get()) || !settle(*page))
            return false;
        // The three sizes are folders, mail side and side pane. A page 942 wide gives 241, 701 and
        // 0, so the side pane starts closed and the folders have a known width to come back to.
        splitter->setSizes({ 241, page->width() - 241, 0 });
        // The layout may apply the sizes a little later, so the width is waited for and not just
        // assumed.
        return MaerluneTest::waitFor([this] { return folders->width() == 241; });
    }

    QSharedPointer<CalendarPane> calendar;
    std::unique_ptr<MailWidget> page;
    // This and the pointers below are children of the page and are not owned here.
    QSplitter* splitter = nullptr;
    QWidget* folders = nullptr;
    EmbeddedModuleMainWidget* pane = nullptr;
    LibUi::ToolbarButton* collapse = nullptr;
    LibUi::ToolbarButton* context = nullptr;
};

} // namespace

// The environment and the fixture object last for the whole run, while the account and its mail
// are made anew for each test: init() starts the fixture and fills the mailbox, cleanup() closes
// the windows and stops it.
class tst_MailWidget : public QObject
{
    Q_OBJECT

private:
    /// The main window's environment: theme, GUI settings and the account registry.
    std::unique_ptr<MainWindowTest::Environment> m_env;
    // Declared after the environment, so it is destroyed first.
    std::unique_ptr<Fixture> m_fixture;

    /// Three messages in the inbox (one unread), one in Sent.
    void fillMailbox()
    {
        // The dates rise with the order of storing, so newest first gives "Build is green", "Lunch
        // on Friday?", "Quarterly report". Only the lunch message lacks the Seen flag, which makes
        // it the one hit of the unread filter. Many tests below count on these three rows.
        Fixture& f = *m_fixture;
        f.stored({ QStringLiteral("Bob Builder"), QStringLiteral("bob@example.test"),
            QStringLiteral("Quarterly report"), QStringLiteral("Figures attached."), { QStringLiteral("Seen") },
            QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC) });
        f.stored({ QStringLiteral("Carol"), QStringLiteral("carol@example.test"), QStringLiteral("Lunch on Friday?"),
            QStringLiteral("Shall we?"), {}, QDateTime(QDate(2026, 6, 2), QTime(12, 0), Qt::UTC) });
        f.stored({ QStringLiteral("Dave"), QStringLiteral("dave@example.test"), QStringLiteral("Build is green"),
            QStringLiteral("All tests pass."), { QStringLiteral("Seen") },
            QDateTime(QDate(2026, 6, 3), QTime(8, 0), Qt::UTC) });
        // Stored in Sent, so the inbox keeps its three rows while the other folder has one to
        // show.
        f.stored({ QStringLiteral("Alice Example"), QStringLiteral("alice@example.test"), QStringLiteral("Minutes"),
                     QStringLiteral("Notes of the meeting."), { QStringLiteral("Seen") } },
            QStringLiteral("Sent"));
    }

    // At 1400 pixels the page is wider than the 1080 at which the tool bar begins to fold. The
    // list is not waited for here: callers use settle() before they read it.
    std::unique_ptr<MailWidget> openPage()
    {
        auto page = std::make_unique<MailWidget>();
        page->resize(1400, 800);
        page->show();
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt has to know the message pointer type before a queued signal or a signal spy can carry
        // it.
        qRegisterMetaType<QSharedPointer<Kestrune::Mail::EMail>>();
        m_env = std::make_unique<MainWindowTest::Environment>();
        m_fixture = std::make_unique<Fixture>();
        m_fixture->arrival = Arrival::Synced;
    }

    void init()
    {
        // The environment is put back before the account starts, and the mailbox is filled last
        // because that needs the running fixture. If the check of start() fails here, Qt Test does
        // not run the test function.
        m_env->reset();
        QVERIFY(m_fixture->start(Account::Current));
        fillMailbox();
    }

    void cleanup()
    {
        // A window may own other top-level windows (its dialogs): guard each before deleting.
        QList<QPointer<QWidget>> windows;
        // The windows are gathered first and deleted afterwards, so the list is not changed by
        // deletions while it is walked.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<MailReaderWidget*>(window) || qobject_cast<MailWriterWidget*>(window))
                windows.append(window);
        for (const QPointer<QWidget>& window : qAsConst(windows))
            delete window.data();
        // Stopped after the windows are gone, since they still use the account.
        m_fixture->stop();
    }

    void theInboxOfTheCurrentAccountIsShownWithItsFolderTree()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        QCOMPARE(page->property("WidgetType").value<MainSidebar::WidgetType>(), MainSidebar::WidgetType::Mails);
        QCOMPARE(page->objectName(), QStringLiteral("MailWidget"));
        QVERIFY(page->undockButton());
        auto* tree = child<QTreeView>(*page, "treeViewFolders");
        // The server's folders and the local archive's root, which always holds "Archive".
        QCOMPARE(tree->model()->rowCount(), 6);
        // The inbox stands first in the tree, and the next check finds it selected without a
        // click.
        QCOMPARE(
            tree->model()->index(0, 0).data(BaseMailboxItemModel::FullNameRole).toString(), QStringLiteral("INBOX"));
        QCOMPARE(currentFolder(*page), QStringLiteral("INBOX"));
        // First start: columns layout, newest first, no quick filter.
        QCOMPARE(page->mailLayoutMode(), MailWidget::Columns);
        QCOMPARE(
            subjects(page->emailModel()), QStringList({ "Build is green", "Lunch on Friday?", "Quarterly report" }));
        QCOMPARE(status(*page), QStringLiteral("Displaying 3 E-mails"));
        QVERIFY(child<QStackedWidget>(*page, "stackedWidget")->currentWidget() == child<QWidget>(*page, "hotkeysInfo"));
        QCOMPARE(child<QWidget>(*page, "hotkeysInfo")->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
            QStringLiteral("No E-mail selected"));
    }

    void theStatusLineCountsRowsThatArriveAfterTheFolderWasShown()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        QCOMPARE(status(*page), QStringLiteral("Displaying 3 E-mails"));
        m_fixture->stored({ QStringLiteral("Erin"), QStringLiteral("erin@example.test"), QStringLiteral("Late arrival"),
            QStringLiteral("Hello."), {}, QDateTime(QDate(2026, 6, 4), QTime(7, 0), Qt::UTC) });
        // The row and the text are waited for one after the other, because the label may follow
        // the model with a delay.
        QTRY_COMPARE(page->emailModel()->rowCount(), 4);
        QTRY_COMPARE(status(*page), QStringLiteral("Displaying 4 E-mails"));
    }

    void theStatusLineTellsDownloadedFilteredAndFound_data()
    {
        // Each row names a folder, the count the server claims to hold, a filter button, a search
        // text, and the line and animation expected from them. An empty button or search leaves
        // that step out.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("onServer"); // -1: as the server tells
        QTest::addColumn<QString>("filterButton");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("loading");

        QTest::newRow("all stored") << "INBOX" << -1 << ""
                                    << ""
                                    << "Displaying 3 E-mails" << false;
        // The server claims 1000 messages while three are stored, which the page has to take for a
        // download under way. It is the one row that expects the animation.
        QTest::newRow("still downloading") << "INBOX" << 1000 << ""
                                           << ""
                                           << "Downloaded 3 out of 1000 E-mail(s)" << true;
        QTest::newRow("filtered by unseen") << "INBOX" << -1 << "toolButtonFilterUnseen"
                                            << ""
                                            << "Filtered 1 out of 3 E-mails" << false;
        QTest::newRow("found by text") << "INBOX" << -1 << ""
                                       << "Lunch"
                                       << "Found 1 out of 3 E-mails" << false;
        // The unread filter leaves just the lunch message, and "report" occurs only in a message
        // that is read. Together they match none of the three.
        QTest::newRow("filtered and searched") << "INBOX" << -1 << "toolButtonFilterUnseen"
                                               << "report"
                                               << "Displaying 0 of 3 E-mails" << false;
        // A folder without messages has an empty line, not a count of 0.
        QTest::newRow("empty folder") << "Trash" << -1 << ""
                                      << ""
                                      << "" << false;
    }

    void theStatusLineTellsDownloadedFilteredAndFound()
    {
        QFETCH(QString, folder);
        QFETCH(int, onServer);
        QFETCH(QString, filterButton);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        QFETCH(bool, loading);

        // Set before the page opens, so that the page meets the claimed count from its first look
        // at the folder.
        if (onServer >= 0)
            m_fixture->setServerCount(folder, onServer);
        auto page = openPage();
        QVERIFY(settle(*page));
        selectFolder(*page, folder);
        QVERIFY(settle(*page));
        if (!filterButton.isEmpty())
            child<QFontIconButton>(*page, filterButton.toLatin1().constData())->setChecked(true);
        if (!search.isEmpty())
            child<MailSearchWidget>(*page, "searchWidget")->getLineEdit()->setText(search);
        // The filter and the search each make the list reload, so it has to settle once more
        // before the line is read.
        QVERIFY(settle(*page));
        QCOMPARE(status(*page), expected);
        QCOMPARE(child<QWidget>(*page, "widgetEMailsLoadingAnimation")->isVisible(), loading);
    }

    void aMessageShowsInTheReaderPaneAndARowWithoutDetailsIsFetchedOnce()
    {
        // Older than the download interval: the mail service keeps its headers only.
        auto withoutDetails = m_fixture->stored(
            { QStringLiteral("Eve <script>"), QStringLiteral("eve@example.test"), QStringLiteral("<b>Offer</b> & more"),
                QStringLiteral("<img src=x>"), {}, QDateTime(QDate(2016, 6, 4), QTime(8, 0), Qt::UTC) },
            QStringLiteral("INBOX"));
        auto page = openPage();
        QVERIFY(settle(*page));
        MailTableModel* model = page->emailModel();
        // The row is found by its raw subject, markup included. The message is from 2016 and
        // therefore comes after the three of fillMailbox().
        const int row = rowOf(model, QStringLiteral("<b>Offer</b> & more"));
        QVERIFY2(row >= 0, qPrintable(subjects(model).join(QLatin1Char('|'))));
        // The mail service may have asked for the body in the background already; either
        // way the server is asked once for it.
        const QString folderRead = QStringLiteral("folderRead");
        const int uid = withoutDetails->uid();
        selectRow(*page, row);
        auto* reader = child<MailViewForm>(*page, "widgetEmailContent");
        QCOMPARE(child<QStackedWidget>(*page, "stackedWidget")->currentWidget(), static_cast<QWidget*>(reader));
        QVERIFY(reader->email());
        // The reader must hold the message that was stored, compared by its identifier and not
        // just by its subject.
        QCOMPARE(reader->email()->getIID(), withoutDetails->getIID());
        // Requests are counted on the server by command and message number, so reads of other
        // messages do not disturb the count.
        QTRY_COMPARE(m_fixture->requestCount(folderRead, uid), 1);
        // The row changes (its details arrive, say): the page re-reads the selection but
        // does not ask the server again.
        Q_EMIT m_fixture->manager->emailUpdated(reader->email());
        // Both signals are sent by hand: the manager's for the message, and the model's for
        // columns 0 to 7 of its row. Either could lead the page to fetch the body a second time.
        Q_EMIT model->dataChanged(model->index(row, 0), model->index(row, 7));
        QTest::qWait(200); // proves that the server is not asked again
        QCOMPARE(m_fixture->requestCount(folderRead, uid), 1);
        // Texts of mail are plain text in the reader's labels and escaped in its HTML.
        auto* subject = reader->findChild<QLabel*>(QStringLiteral("title"));
        QVERIFY(subject);
        QCOMPARE(subject->textFormat(), Qt::PlainText);
        QCOMPARE(subject->text(), QStringLiteral("<b>Offer</b> & more"));
        QVERIFY(!reader->mainFrameHtml().contains(QStringLiteral("<img")));
        // The selection drives the tool bar.
        QVERIFY(child<LibUi::ToolbarButton>(*page, "btnReply")->isEnabled());
        QVERIFY(child<LibUi::ToolbarButton>(*page, "btnDelete")->isEnabled());
        // The menu acts on the selection and must therefore hold exactly the message shown.
        QCOMPARE(page->emailMenu()->emails().size(), 1);
    }

    void theSentFolderShowsRecipientsAndTheInboxSenders()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        auto* table = child<QTableView>(*page, "tableViewEmails");
        QActionGroup* sort = page->findChild<QActionGroup*>();
        Q_UNUSED(sort)
        auto visibleSortEntry = [&page](const QString& text) {
            // Goes through all actions of the page and takes the checkable one with this text. The
            // test for 3 or 4 as its data keeps out other actions that happen to have the same
            // text.
            for (QAction* action : page->findChildren<QAction*>())
                if (action->isCheckable() && action->text() == text && action->data().toInt() >= 3
                    && action->data().toInt() <= 4)
                    return action->isVisible();
            // An entry that does not exist counts as hidden.
            return false;
        };
        QVERIFY(!table->isColumnHidden(MailTableModel::From));
        QVERIFY(table->isColumnHidden(MailTableModel::To));
        QVERIFY(visibleSortEntry(QStringLiteral("From")));
        QVERIFY(!visibleSortEntry(QStringLiteral("To")));

        selectFolder(*page, QStringLiteral("Sent"));
        QVERIFY(settle(*page));
        QCOMPARE(subjects(page->emailModel()), QStringList({ "Minutes" }));
        QVERIFY(table->isColumnHidden(MailTableModel::From));
        QVERIFY(!table->isColumnHidden(MailTableModel::To));
        QVERIFY(!visibleSortEntry(QStringLiteral("From")));
        QVERIFY(visibleSortEntry(QStringLiteral("To")));

        // Going back to the inbox shows that the switch works in both directions and not just
        // once.
        selectFolder(*page, QStringLiteral("INBOX"));
        QVERIFY(settle(*page));
        QVERIFY(!table->isColumnHidden(MailTableModel::From));
        QVERIFY(table->isColumnHidden(MailTableModel::To));
    }

    void comingBackToAFolderSelectsItsLastMessageUnlessEscapeClearedIt()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        // A row in the middle of the list is chosen on purpose: a page that simply selected the
        // first or the last row on return would not pass.
        const int row = rowOf(page->emailModel(), QStringLiteral("Lunch on Friday?"));
        selectRow(*page, row);
        selectFolder(*page, QStringLiteral("Sent"));
        QVERIFY(settle(*page));
        // Sent has no remembered message yet, so nothing is current there.
        QVERIFY(!page->emailSelectionModel()->currentIndex().isValid());
        selectFolder(*page, QStringLiteral("INBOX"));
        QVERIFY(settle(*page));
        QCOMPARE(page->emailSelectionModel()->currentIndex().row(), row);
        auto* reader = child<MailViewForm>(*page, "widgetEmailContent");
        QVERIFY(reader->email());
        QCOMPARE(reader->email()->getSubject(), QStringLiteral("Lunch on Friday?"));

        // Escape goes to the page itself and not to the list. It clears the current row, empties
        // the reader and brings back the hot-key help.
        QTest::keyClick(page.get(), Qt::Key_Escape);
        QVERIFY(!page->emailSelectionModel()->currentIndex().isValid());
        QVERIFY(!reader->email());
        QCOMPARE(child<QStackedWidget>(*page, "stackedWidget")->currentWidget(), child<QWidget>(*page, "hotkeysInfo"));
        selectFolder(*page, QStringLiteral("Sent"));
        QVERIFY(settle(*page));
        selectFolder(*page, QStringLiteral("INBOX"));
        QVERIFY(settle(*page));
        // The cleared choice is remembered too: the earlier message must not come back after the
        // detour through Sent.
        QVERIFY(!page->emailSelectionModel()->currentIndex().isValid());
    }

    // The reading pane (a web view inside) is made when the first message is shown: the page
    // opens on the hot-key help. Made after an account change, it reads the account now current;
    // it stays the one pane of the stack.
    void theReaderPaneIsMadeWhenTheFirstMessageIsShown()
    {
        // A second account with an inbox of its own, so that the pane can be made while an account
        // other than the first is current.
        auto* bob = m_fixture->addOfflineAccount(QStringLiteral("bob"), { "INBOX" });
        QVERIFY(bob);
        m_fixture->stored({ QStringLiteral("Zed"), QStringLiteral("zed@example.test"), QStringLiteral("For Bob"),
                              QStringLiteral("Hi Bob."), {} },
            QStringLiteral("INBOX"), MailManager::of(bob));
        auto page = openPage();
        QVERIFY(settle(*page));
        auto* stack = child<QStackedWidget>(*page, "stackedWidget");
        QWidget* help = child<QWidget>(*page, "hotkeysInfo");
        QVERIFY(page->findChildren<MailViewForm*>().isEmpty());
        QCOMPARE(stack->currentWidget(), help);
        // The stack keeps the pane's least width and asks the pane's room meanwhile: the panes
        // start as wide as with it, and its making moves nothing.
        QCOMPARE(stack->minimumWidth(), 360);
        auto* splitter = child<QSplitter>(*page, "splitter_2");
        // Kept from before the pane exists, to be compared with the sizes once it has been made.
        const QList<int> sizes = splitter->sizes();
        QVERIFY2(sizes.last() > 360, qPrintable(QString::number(sizes.last())));

        // The account changes while there is still no pane, and the change alone must not make
        // one.
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("bob@example.test"));
        QVERIFY(settle(*page));
        QVERIFY(page->findChildren<MailViewForm*>().isEmpty());
        const int row = rowOf(page->emailModel(), QStringLiteral("For Bob"));
        QVERIFY2(row >= 0, qPrintable(subjects(page->emailModel()).join(QLatin1Char('|'))));
        selectRow(*page, row);
        // Taken as a list, so that a second pane would show in the count. The same list is
        // compared again at the end, which proves that the pane is reused.
        const QList<MailViewForm*> panes = page->findChildren<MailViewForm*>();
        QCOMPARE(panes.size(), 1);
        MailViewForm* pane = panes.first();
        QCOMPARE(pane->objectName(), QStringLiteral("widgetEmailContent"));
        QCOMPARE(pane, page->reader());
        QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(pane));
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->minimumWidth(), 360);
        QCOMPARE(pane->agent(), bob);
        // Lets waiting layout work run first. A shift of the panes caused by the new widget would
        // show in the sizes after it.
        QCoreApplication::processEvents();
        QCOMPARE(splitter->sizes(), sizes);
        QVERIFY(pane->email());
        QCOMPARE(pane->email()->getSubject(), QStringLiteral("For Bob"));

        QTest::keyClick(page.get(), Qt::Key_Escape);
        QCOMPARE(stack->currentWidget(), help);
        QVERIFY(!pane->email());
        selectRow(*page, row);
        QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(pane));
        QCOMPARE(page->findChildren<MailViewForm*>(), panes);
    }

    void anAccountChangeRebuildsThePageAndKeepsDateRangeAndTags()
    {
        // Bob has two folders and one message, so the page has to look different once it shows his
        // account.
        auto* bob = m_fixture->addOfflineAccount(QStringLiteral("bob"), { "INBOX", "Archive" });
        QVERIFY(bob);
        m_fixture->stored({ QStringLiteral("Zed"), QStringLiteral("zed@example.test"), QStringLiteral("For Bob"),
                              QStringLiteral("Hi Bob."), {} },
            QStringLiteral("INBOX"), MailManager::of(bob));
        const Kestrune::Mail::MessageTag important(
            QStringLiteral("$label1"), QColor(0xff0000), QStringLiteral("Important"));
        // Both accounts know the tag, so the filter keeps it selected across the change.
        m_fixture->manager->getSettings()->setCustomMessageTags({ important });
        MailManager::of(bob)->getSettings()->setCustomMessageTags({ important,
            Kestrune::Mail::MessageTag(QStringLiteral("$label2"), QColor(0x00aa00), QStringLiteral("Bob")) });
        auto page = openPage();
        QVERIFY(settle(*page));
        // Guarded pointers to the list and the tree of the first account tell later whether both
        // were really deleted.
        QPointer<MailTableModel> oldList = page->emailModel();
        QPointer<MailboxItemModel> oldTree = page->mailboxModel();
        // The reading pane made for alice follows the change.
        MailViewForm* reader = page->reader();
        QCOMPARE(reader->agent(), m_fixture->alice());

        const QDateTimeRange range(
            QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2026, 12, 31), QTime(0, 0), Qt::UTC));
        // The signal of the search field is sent directly, which sets the date range without going
        // through the field's own controls.
        Q_EMIT child<MailSearchWidget>(*page, "searchWidget")->rangeChanged(range);
        // The user unfolds the tag filter and picks alice's tag.
        auto* tagFilter = child<MessageTagsFilterWidget>(*page, "messageTagsWidget");
        // The chips can be clicked only once the filter is unfolded, hence the click on its button
        // first.
        QTest::mouseClick(tagFilter->findChild<QToolButton*>(QStringLiteral("toolButtonTags")), Qt::LeftButton);
        MessageTagLabel* chip = nullptr;
        // Picks the chip by the name of its tag, since the filter may offer more tags than the one
        // added here.
        for (MessageTagLabel* label : tagFilter->findChildren<MessageTagLabel*>())
            if (label->messageTag().name() == important.name())
                chip = label;
        QVERIFY(chip);
        QVERIFY(chip->isVisible());
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(tagFilter->selection().size(), 1);
        QVERIFY(settle(*page));
        QCOMPARE(page->emailModel()->messageTags().size(), 1);
        // The number is read from the settings and not written down, because the full list may
        // hold more than the custom tags.
        const int aliceTags = m_fixture->manager->getSettings()->allMessageTags().size();
        QCOMPARE(page->emailMenu()->messageTagsQWidgetActions().size(), aliceTags);

        QSignalSpy unread(page.get(), &ModuleWidget::unreadCountChanged);
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("bob@example.test"));
        // The new list must be in place as soon as the switch returns, while the old objects may
        // be deleted a little later. That is why the next checks of them wait.
        QVERIFY(page->emailModel() != oldList);
        QCOMPARE(page->emailModel()->dateTimeRange().begin(), range.begin());
        QCOMPARE(page->emailModel()->messageTags().size(), 1);
        QCOMPARE(page->emailModel()->messageTags().first().name(), QStringLiteral("$label1"));
        QTRY_VERIFY(oldList.isNull());
        QTRY_VERIFY(oldTree.isNull());
        auto* tree = child<QTreeView>(*page, "treeViewFolders");
        QCOMPARE(tree->model()->rowCount(), 3); // with the local archive's root
        // The action menu and the reader pane follow bob: his tags (not alice's own), his account.
        const int bobTags = MailManager::of(bob)->getSettings()->allMessageTags().size();
        // Guards the comparison that follows: with equal numbers it could not tell Bob's menu from
        // Alice's. Bob's custom tags are two, Alice's one.
        QVERIFY(bobTags != aliceTags);
        QCOMPARE(page->emailMenu()->messageTagsQWidgetActions().size(), bobTags);
        QCOMPARE(reader->agent(), bob);

        // Back to alice, then to bob again: one set of connections, to bob's service only.
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("alice@example.test"));
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("bob@example.test"));
        // The switches may have reported counts of their own, so the spy starts again from
        // nothing.
        unread.clear();
        m_fixture->manager->updateInboxCount();
        // A connection left over from Alice's service would be heard here.
        QCOMPARE(unread.size(), 0);
        MailManager::of(bob)->updateInboxCount();
        // Exactly one signal. Bob was made current twice, so connections that pile up would give
        // two.
        QCOMPARE(unread.size(), 1);
    }

    void theInboxUnreadCountReachesTheSidebar()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        QSignalSpy unread(page.get(), &ModuleWidget::unreadCountChanged);
        // Sets the count on the folder alone. unreadCount() gives the new number at once, while
        // the signal is expected when the manager is told to update.
        m_fixture->manager->getMailbox(QStringLiteral("INBOX"))->setUnseen(4);
        QCOMPARE(page->unreadCount(), 4);
        m_fixture->manager->updateInboxCount();
        QCOMPARE(unread.size(), 1);
        QCOMPARE(unread.first().first().toInt(), 4);

        // An account without an inbox counts 0.
        QVERIFY(m_fixture->addOfflineAccount(QStringLiteral("carol"), { "Archive" }));
        AgentManager::instance()->setCurrentAgentPeer(QStringLiteral("carol@example.test"));
        QCOMPARE(page->unreadCount(), 0);
    }

    void theFourLayouts_data()
    {
        // The mode is both the value of mailLayoutMode() and the number kept in the settings.
        // listShown tells whether the messages appear in the list view or, when false, in the
        // table view.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("readerShown");
        QTest::addColumn<int>("orientation");

        QTest::newRow("columns") << 0 << "Columns" << true << true << int(Qt::Horizontal);
        QTest::newRow("table") << 1 << "Table" << false << true << int(Qt::Vertical);
        QTest::newRow("list") << 2 << "List" << false << false << int(Qt::Vertical);
        QTest::newRow("compact") << 3 << "Compact" << true << true << int(Qt::Horizontal);
    }

    void theFourLayouts()
    {
        QFETCH(int, mode);
        QFETCH(QString, menuText);
        QFETCH(bool, listShown);
        QFETCH(bool, readerShown);
        QFETCH(int, orientation);

        {
            // The page lives in a block of its own, because the layout is read from the settings
            // after the page has been destroyed.
            auto page = openPage();
            QVERIFY(settle(*page));
            QAction* entry = nullptr;
            // The entry is found by its English text and triggered as a click in the menu would do
            // it.
            for (QAction* action : child<LibUi::ToolbarButton>(*page, "btnView")->menu()->actions())
                if (action->text() == menuText)
                    entry = action;
            QVERIFY(entry);
            entry->trigger();
            QCOMPARE(int(page->mailLayoutMode()), mode);
            QCOMPARE(child<QListView>(*page, "listViewEmails")->isVisible(), listShown);
            QCOMPARE(child<QTableView>(*page, "tableViewEmails")->isVisible(), !listShown);
            QCOMPARE(child<QStackedWidget>(*page, "stackedWidget")->isVisible(), readerShown);
            // The reader stands beside the list in a horizontal splitter and below the table in a
            // vertical one.
            QCOMPARE(int(child<QSplitter>(*page, "splitter_2")->orientation()), orientation);
            // Both views share the selection.
            selectRow(*page, 1);
            QCOMPARE(child<QListView>(*page, "listViewEmails")->selectionModel()->currentIndex().row(), 1);
            QCOMPARE(child<QTableView>(*page, "tableViewEmails")->selectionModel()->currentIndex().row(), 1);
        }
        // The page that goes keeps the layout, and the next one opens in it.
        QCOMPARE(m_env->settings->value(QStringLiteral("MailWidget/ViewLayout")).toInt(), mode);
        auto again = openPage();
        QCOMPARE(int(again->mailLayoutMode()), mode);
        // Goes over each entry, so the right one must be checked and the others must not be.
        for (QAction* action : child<LibUi::ToolbarButton>(*again, "btnView")->menu()->actions())
            QCOMPARE(action->isChecked(), action->text() == menuText);
    }

    // The filter keeps the quick filter buttons; the next page starts with them and lists by them.
    void theQuickFiltersAreRememberedAcrossARestart()
    {
        {
            // The first page is destroyed at the end of the block, which stands for closing the
            // program. The second page can then know the filters only from what was kept.
            auto page = openPage();
            QVERIFY(settle(*page));
            child<QFontIconButton>(*page, "toolButtonFilterUnseen")->setChecked(true);
            child<QFontIconButton>(*page, "btnFilterCalendar")->setChecked(true);
        }
        auto again = openPage();
        QVERIFY(child<QFontIconButton>(*again, "toolButtonFilterUnseen")->isChecked());
        QVERIFY(!child<QFontIconButton>(*again, "toolButtonFilterAttachment")->isChecked());
        // The calendar button was checked on the first page, but it is not expected back: only the
        // unread filter returns.
        QVERIFY(!child<QFontIconButton>(*again, "btnFilterCalendar")->isChecked());
        QVERIFY(settle(*again));
        // The button must not merely look pressed. The list has to be filtered from the start,
        // which leaves the one unread message.
        QCOMPARE(subjects(again->emailModel()), QStringList { "Lunch on Friday?" });
    }

    void anUnknownStoredLayoutTriggersNoEntry()
    {
        // The known layouts are 0 to 3, so 7 matches no entry. It is written before the page
        // opens, because the page takes its layout when it is made.
        m_env->settings->setValue(QStringLiteral("MailWidget/ViewLayout"), 7);
        auto page = openPage();
        QCOMPARE(int(page->mailLayoutMode()), 0);
        for (QAction* action : child<LibUi::ToolbarButton>(*page, "btnView")->menu()->actions())
            QCOMPARE(action->isChecked(), action->text() == QLatin1String("Columns"));
        QVERIFY(child<QListView>(*page, "listViewEmails")->isVisible());
        // No layout has been applied at this point: both views are visible and the splitter is
        // still vertical. A triggered Columns entry would have hidden the table and turned the
        // splitter, as theFourLayouts() shows.
        QVERIFY(child<QTableView>(*page, "tableViewEmails")->isVisible());
        QCOMPARE(child<QSplitter>(*page, "splitter_2")->orientation(), Qt::Vertical);
    }

    // The Context button opens the side pane beside the mail with the module it offers ("My
    // Calendar" in the program), and closes it again.
    void theContextButtonOpensTheSidePane()
    {
        // Registered before the page is opened, so that the button has a module to offer.
        auto calendar = QSharedPointer<CalendarPane>::create();
        EmbeddedModuleRegistry::Instance()->add(calendar);
        auto page = openPage();
        QVERIFY(settle(*page));
        auto* button = child<LibUi::ToolbarButton>(*page, "btnContext");
        auto* pane = child<EmbeddedModuleMainWidget>(*page, "embeddedModule");
        auto* splitter = child<QSplitter>(*page, "splitter");
        // The place of the pane in the splitter is looked up, so the checks of its size do not
        // depend on a fixed position.
        const int index = splitter->indexOf(pane);
        QVERIFY(index >= 0);
        QCOMPARE(splitter->sizes().at(index), 0);

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        // The label does not exist until the pane first asks for it, so the check covers both its
        // making and its showing.
        QTRY_VERIFY(calendar->label && calendar->label->isVisible());
        QCOMPARE(splitter->sizes().at(index), 320);

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isChecked());
        QCOMPARE(splitter->sizes().at(index), 0);
        // The page is closed before the module is removed, as in ~SidePanePage().
        page.reset();
        EmbeddedModuleRegistry::Instance()->remove(calendar);
        delete calendar->label;
    }

    // On a 1024-pixel screen (the page 942 wide beside the side bar) the folders, the list, the
    // reader and the side pane do not fit: the folder pane yields its width while the side pane is
    // open and comes back when it closes; on a wide page nothing moves.
    void theSidePaneOnANarrowPageTakesTheFoldersWidth_data()
    {
        // The parts ask for 241 for the folders, 280 for the list, 360 for the reader and 320 for
        // the side pane, 1201 in all before the handles. A width of 942 is below that and 1838 is
        // above it, so only the first makes the folders yield.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("foldersYield");
        QTest::newRow("1024 screen") << 942 << true;
        QTest::newRow("1920 screen") << 1838 << false;
    }
    void theSidePaneOnANarrowPageTakesTheFoldersWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, foldersYield);
        SidePanePage side(width);
        QVERIFY(side.ready());
        MailWidget* page = side.page.get();
        QSplitter* splitter = side.splitter;
        QWidget* folders = side.folders;
        EmbeddedModuleMainWidget* pane = side.pane;
        LibUi::ToolbarButton* collapse = side.collapse;
        auto* list = child<QWidget>(*page, "listViewEmails");
        auto* reader = child<QWidget>(*page, "stackedWidget");

        QTest::mouseClick(side.context, Qt::LeftButton);
        QTRY_COMPARE(pane->width(), 320);
        QCOMPARE(collapse->isChecked(), foldersYield);
        // The button and the splitter must tell the same story: checked goes with a folder width
        // of 0, unchecked with any other.
        QCOMPARE(splitter->sizes().first() == 0, foldersYield);
        // The list keeps its least width; the reader, squeezed to 178 before, keeps all but 20 px
        // of its docked least width at 1024 (942 - 320 - 280 - the handles).
        QVERIFY2(list->width() >= list->minimumWidth(), qPrintable(QString::number(list->width())));
        QVERIFY2(reader->width() >= 340, qPrintable(QString::number(reader->width())));

        QTest::mouseClick(side.context, Qt::LeftButton);
        QTRY_COMPARE(splitter->sizes().at(splitter->indexOf(pane)), 0);
        QVERIFY(!collapse->isChecked());
        // The folders come back at the width they had before, not at some default.
        QCOMPARE(splitter->sizes().first(), 241);
        QTRY_COMPARE(folders->width(), 241);

        // Folded by the user while the pane is open, the folders stay folded after it.
        if (foldersYield) {
            QTest::mouseClick(side.context, Qt::LeftButton);
            QTRY_VERIFY(collapse->isChecked());
            QTest::mouseClick(collapse, Qt::LeftButton); // the user opens them again
            // Opening and folding again by hand turns the fold from the page's into the user's.
            // Without these two clicks, closing the side pane would bring the folders back, as it
            // did above.
            QTest::mouseClick(collapse, Qt::LeftButton); // and folds them
            QTest::mouseClick(side.context, Qt::LeftButton);
            QVERIFY(collapse->isChecked());
        }
    }

    // The window narrowed to a 1024-pixel screen while the side pane is open: the folders yield
    // their width as when the pane opens on a narrow page, and come back when the window is
    // widened again; folded by the user, they stay folded. (Narrowing left them open and the
    // reader squeezed.)
    void narrowingThePageWithTheSidePaneOpenFoldsTheFolders()
    {
        // Starts wide, so that the side pane opens with all the parts in place and only the later
        // narrowing can fold the folders.
        SidePanePage side(1838);
        QVERIFY(side.ready());
        auto* list = child<QWidget>(*side.page, "listViewEmails");
        QTest::mouseClick(side.context, Qt::LeftButton);
        QTRY_COMPARE(side.pane->width(), 320);
        QVERIFY(!side.collapse->isChecked());

        side.page->resize(942, 700);
        QTRY_VERIFY(side.collapse->isChecked());
        QCOMPARE(side.splitter->sizes().first(), 0);
        QCOMPARE(side.pane->width(), 320);
        // The mail side takes the folders' width whole: the list keeps its least width, the
        // reader the rest.
        QVERIFY2(list->width() >= list->minimumWidth(), qPrintable(QString::number(list->width())));
        // With the folders at 0 the mail side gets all of the splitter except the 320 of the side
        // pane and the two handles, which remain even beside a folded part.
        QCOMPARE(side.splitter->sizes().at(1),
            side.splitter->width() - side.pane->width() - 2 * side.splitter->handleWidth());

        // Wider, but not enough for the folders beside the mail side's least width: still folded.
        side.page->resize(1100, 700);
        // The parts ask for 241 + 280 + 360 + 320 = 1201, so 1100 is still too narrow for the
        // folders, while the 1838 that follows has room.
        QTRY_COMPARE(side.page->width(), 1100);
        // Gives a wrong unfolding that was merely queued the chance to happen before the button is
        // read.
        QCoreApplication::processEvents();
        QVERIFY(side.collapse->isChecked());
        side.page->resize(1838, 700);
        QTRY_VERIFY(!side.collapse->isChecked());
        QTRY_COMPARE(side.folders->width(), 241);
        QCOMPARE(side.pane->width(), 320);

        // Folded by the user, they stay folded through a narrowing and a widening.
        QTest::mouseClick(side.collapse, Qt::LeftButton);
        QTRY_COMPARE(side.splitter->sizes().first(), 0);
        side.page->resize(942, 700);
        QTRY_COMPARE(side.page->width(), 942);
        side.page->resize(1838, 700);
        QTRY_COMPARE(side.page->width(), 1838);
        QCoreApplication::processEvents();
        // This fold was made by the user on the wide page. The narrowing found nothing left to
        // fold, so the widening has nothing to undo.
        QVERIFY(side.collapse->isChecked());
        QCOMPARE(side.splitter->sizes().first(), 0);

        // Opened by the user while folded for the pane on a narrow page, they are the user's
        // again: a widening does not touch them, closing the pane neither.
        QTest::mouseClick(side.collapse, Qt::LeftButton);
        QTRY_COMPARE(side.folders->width(), 241);
        side.page->resize(942, 700);
        // Here the page folds the folders itself. The click that follows opens them on the narrow
        // page and thereby takes them out of the page's hands.
        QTRY_VERIFY(side.collapse->isChecked());
        QTest::mouseClick(side.collapse, Qt::LeftButton);
        QTRY_COMPARE(side.folders->width(), 241);
        side.page->resize(1838, 700);
        QTRY_COMPARE(side.page->width(), 1838);
        QCoreApplication::processEvents();
        QVERIFY(!side.collapse->isChecked());
        QTest::mouseClick(side.context, Qt::LeftButton);
        QTRY_COMPARE(side.splitter->sizes().at(side.splitter->indexOf(side.pane)), 0);
        // Closing the side pane is the other moment at which the page restores what it folded, so
        // it is checked as well as the widening.
        QVERIFY(!side.collapse->isChecked());
        QCOMPARE(side.folders->width(), 241);
    }

    // On a 1024 or 1280-pixel screen with the side pane open the folders yield their width, and the
    // list (280) and the reader (360) still ask for more than the rest: the reader gives up its
    // width, and its lines wrap to the room it has rather than run on under the side pane. With
    // the folders opened again as well the list gives up width too; every part stays inside the
    // mail side. Closing the side pane gives both their least widths back.
    void theReaderWrapsToTheRoomBesideTheSidePane_data()
    {
        // Even the 1198 of the wider screen is below the 1201 that the four parts ask for, so all
        // three rows fold the folders when the side pane opens.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("theme");
        QTest::newRow("1024 screen, light") << 942 << "Light";
        QTest::newRow("1024 screen, dark") << 942 << "Space";
        QTest::newRow("1280 screen, light") << 1198 << "Light";
    }
    void theReaderWrapsToTheRoomBesideTheSidePane()
    {
        QFETCH(int, width);
        QFETCH(QString, theme);
        // The theme is set before the page is built, so that the page and the message shown in it
        // are made with it from the start.
        setTheme(theme);
        // One long paragraph without line breaks of its own. It fits the reader only if the web
        // view wraps it.
        const QString words = QStringLiteral("The figures for the second quarter are in the sheet. ").repeated(12);
        m_fixture->stored({ QStringLiteral("Bob Builder"), QStringLiteral("bob@example.test"),
            QStringLiteral("Second quarter"), words, { QStringLiteral("Seen") } });
        SidePanePage side(width);
        QVERIFY(side.ready());
        MailWidget* page = side.page.get();
        auto* mailSide = child<QSplitter>(*page, "splitter_2");
        auto* list = child<QWidget>(*page, "listViewEmails");
        auto* stack = child<QStackedWidget>(*page, "stackedWidget");
        // The row is looked up by subject, since its place depends on the date the message was
        // stored with.
        selectRow(*page, rowOf(page->emailModel(), QStringLiteral("Second quarter")));
        MailViewForm* pane = page->reader();
        auto* web = pane->findChild<QWebView*>();
        QVERIFY(web);
        // Measuring before the message has loaded would measure an empty page, which fits any
        // width.
        QTRY_VERIFY_WITH_TIMEOUT(
            web->page()->mainFrame()->toPlainText().contains(QStringLiteral("second quarter")), 10000);

        // Every part of the mail side inside it, the reader's text within the reader: empty, or
        // what does not fit.
        const auto misfit = [&](const char* step) {
            // Delivers the layout requests still waiting, so the geometry read below is the final
            // one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The width of the contents exceeds that of the view when a line runs on instead of
            // wrapping.
            const int text = web->page()->mainFrame()->contentsSize().width();
            // Four things have to hold: the reader's stack lies within the mail side, the list
            // ends before the stack begins, the pane is no wider than its stack, and the text no
            // wider than the web view.
            if (mailSide->rect().contains(stack->geometry()) && list->width() <= stack->x()
                && pane->width() <= stack->width() && text <= web->width())
                return QString();
            // A misfit returns the numbers as text and not just false, so a failed comparison with
            // the empty string prints where each part was.
            return QStringLiteral("%1: side %2 wide, list %3+%4, reader %5+%6, pane %7, text %8")
                .arg(QLatin1String(step))
                .arg(mailSide->width())
                .arg(list->x())
                .arg(list->width())
                .arg(stack->x())
                .arg(stack->width())
                .arg(pane->width())
                .arg(text);
        };
        QCOMPARE(misfit("side pane closed"), QString());
        QVERIFY2(stack->width() >= 360, qPrintable(QString::number(stack->width())));

        QTest::mouseClick(side.context, Qt::LeftButton);
        QTRY_COMPARE(side.pane->width(), 320);
        QVERIFY(side.collapse->isChecked());
        QTRY_COMPARE(misfit("side pane open"), QString());
        // The list keeps its least width and the reader has the rest.
        QCOMPARE(list->width(), 280);
        QCOMPARE(stack->x() + stack->width(), mailSide->width());

        QTest::mouseClick(side.collapse, Qt::LeftButton); // the user opens the folders again
        // Now the folders and the side pane are open together on a page too narrow for both. The
        // list may shrink as well, but nothing may be pushed out of the page.
        QTRY_COMPARE(side.folders->width(), 241);
        QTRY_COMPARE(misfit("folders opened"), QString());
        QVERIFY2(side.pane->geometry().right() < page->width(), "the side pane is cut at the page's edge");

        QTest::mouseClick(side.context, Qt::LeftButton);
        QTRY_COMPARE(side.splitter->sizes().at(side.splitter->indexOf(side.pane)), 0);
        QTRY_COMPARE(misfit("side pane closed again"), QString());
        // The least widths must be whole again after the side pane has closed. If a lowered one
        // stayed behind, the parts could later be dragged too narrow.
        QCOMPARE(stack->minimumWidth(), 360);
        QCOMPARE(pane->minimumWidth(), 360);
        QCOMPARE(list->minimumWidth(), 280);
        // The theme holds for the whole program, so the tests that follow get the light one back.
        setTheme(QStringLiteral("Light"));
    }

    // Till the reading pane is made, its stack asks for the room the pane will ask, measured
    // without making it; a change of style (where the program's fonts come from) is measured
    // again, so the number is never stale. Made, the pane asks just that.
    void theReaderStackAsksThePanesRoomBeforeItIsMade_data()
    {
        // An empty style sheet leaves the style alone. The other two enlarge what the pane shows:
        // all labels, or just the subject, which is the label named "title".
        QTest::addColumn<QString>("styleSheet");
        QTest::newRow("the style as it is") << QString();
        QTest::newRow("larger labels") << "QLabel { font-size: 24px; }";
        QTest::newRow("a larger subject") << "QLabel#title { font-size: 40px; }";
    }
    void theReaderStackAsksThePanesRoomBeforeItIsMade()
    {
        QFETCH(QString, styleSheet);
        auto page = openPage();
        QVERIFY(settle(*page));
        auto* stack = child<QStackedWidget>(*page, "stackedWidget");
        const QSize before = stack->sizeHint();
        QVERIFY2(before.width() >= 800, qPrintable(QString::number(before.width())));
        if (!styleSheet.isEmpty()) {
            // Set on the stack, the style reaches the pane as well, since a child made later
            // inherits the style sheets of its parents.
            stack->setStyleSheet(styleSheet);
            QCoreApplication::processEvents();
            // The height must grow with the larger letters, though there is still no pane in the
            // stack. An unchanged value would mean that the old measurement was kept.
            QVERIFY2(stack->sizeHint().height() > before.height(),
                qPrintable(QStringLiteral("%1 before, %2 after").arg(before.height()).arg(stack->sizeHint().height())));
        }
        QVERIFY(page->findChildren<MailViewForm*>().isEmpty());
        const QSize measured = stack->sizeHint();

        // Called for its effect: asking for the reader makes the pane without a message being
        // selected.
        page->reader();
        QCOMPARE(page->findChildren<MailViewForm*>().size(), 1);
        // Fonts from a style sheet take effect when a widget is polished, so that is done before
        // its size is asked for.
        page->reader()->ensurePolished();
        // The size asked on behalf of the pane and the one asked with the pane in place must be
        // equal, or the splitter would move when the first message is shown.
        QCOMPARE(stack->sizeHint(), measured);
    }

    void narrowPagesFoldTheToolBarIntoMore()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        EmailMenu* menu = page->emailMenu();
        QAction* tags = menu->action(EmailAction::Tags);
        QAction* replyAll = menu->action(EmailAction::ReplyAll);
        QAction* reply = menu->action(EmailAction::Reply);
        auto* btnTags = child<LibUi::ToolbarButton>(*page, "btnTags");
        auto* btnReplyAll = child<LibUi::ToolbarButton>(*page, "btnReplyAll");
        auto* btnReply = child<LibUi::ToolbarButton>(*page, "btnReply");
        // The actions are read again at each call, because folding adds entries to the menu and
        // removes them.
        auto more = [&page] { return page->moreMenu()->actions(); };

        // The limit belongs to the wide side: at 1080 all three buttons are shown, and at 1079 the
        // first one folds.
        resizeTo(*page, 1080);
        QVERIFY(btnTags->isVisible() && btnReplyAll->isVisible() && btnReply->isVisible());
        QCOMPARE(occurrences(more(), tags) + occurrences(more(), replyAll) + occurrences(more(), reply), 0);

        resizeTo(*page, 1079);
        QVERIFY(!btnTags->isVisible());
        QVERIFY(btnReplyAll->isVisible());
        QCOMPARE(occurrences(more(), tags), 1);
        // The place in the menu matters as much as the presence: Tags goes right before the
        // submenu for moving.
        QCOMPARE(more().at(more().indexOf(tags) + 1), menu->menuEmailMove()->menuAction());

        // The next button folds when the page is narrower by the width of the Tags button and 8
        // pixels more. With a button 40 wide, that would be at 1079 - 48 = 1031. The real width is
        // used because it depends on the font and the style.
        const int tagsWidth = btnTags->width() + 8;
        resizeTo(*page, 1079 - tagsWidth);
        QVERIFY(!btnReplyAll->isVisible());
        QVERIFY(btnReply->isVisible());
        QCOMPARE(more().at(more().indexOf(replyAll) + 1), menu->action(EmailAction::Forward));

        resizeTo(*page, 700);
        QVERIFY(!btnReply->isVisible());
        // Reply is put before Reply All, which was already folded, so the menu keeps the order of
        // the tool bar although the buttons fold from the other end.
        QCOMPARE(more().at(more().indexOf(reply) + 1), replyAll);
        QCOMPARE(occurrences(more(), tags) + occurrences(more(), replyAll) + occurrences(more(), reply), 3);
        resizeTo(*page, 650);
        // A further narrowing with everything folded must not insert the actions a second time.
        QCOMPARE(occurrences(more(), tags) + occurrences(more(), replyAll) + occurrences(more(), reply), 3);

        resizeTo(*page, 1400);
        QVERIFY(btnTags->isVisible());
        QVERIFY(btnReplyAll->isVisible() && btnReply->isVisible());
        // After the widening the menu holds none of the three, so the entries are taken out again
        // and not merely hidden.
        QCOMPARE(occurrences(more(), tags) + occurrences(more(), replyAll) + occurrences(more(), reply), 0);
        // "Open Email..." stands before "Save Email..." in More.
        const QList<QAction*> actions = more();
        const int save = actions.indexOf(menu->action(EmailAction::Save));
        // Must be above 0 and not just found, because the next line reads the entry before it.
        QVERIFY(save > 0);
        QCOMPARE(actions.at(save - 1)->text(), QStringLiteral("Open Email..."));
    }

    void theSortMenuAndTheTableHeaderAgree()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        QHeaderView* header = child<QTableView>(*page, "tableViewEmails")->horizontalHeader();
        auto* sortField = child<QToolButton>(*page, "btnSortField");
        auto* direction = child<QFontIconButton>(*page, "btnSortDirection");
        // A first start sorts by date, newest first.
        QCOMPARE(page->emailModel()->sortColumn(), MailTableModel::Date);
        QCOMPARE(page->emailModel()->sortOrder(), Qt::DescendingOrder);
        QVERIFY(direction->isChecked());
        QCOMPARE(sortField->text(), QStringLiteral("Date"));

        auto sortAction = [&page](const QString& text) -> QAction* {
            // The sort entries are told from other checkable actions with the same text by their
            // group, which has eight members.
            for (QAction* action : page->findChildren<QAction*>())
                if (action->isCheckable() && action->text() == text && action->actionGroup()
                    && action->actionGroup()->actions().size() == 8)
                    return action;
            return nullptr;
        };
        QVERIFY(sortAction(QStringLiteral("Attachments")));
        sortAction(QStringLiteral("Attachments"))->trigger();
        // Sorting by attachments shows no arrow in the table's header, while a sort by subject
        // brings the arrow back.
        QVERIFY(!header->isSortIndicatorShown());
        QCOMPARE(sortField->text(), QStringLiteral("Attachments"));
        sortAction(QStringLiteral("Subject"))->trigger();
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), int(MailTableModel::Subject));
        QVERIFY(settle(*page));
        // Choosing a field leaves the direction as it was, so the subjects come in descending
        // order: Q, L, B.
        QCOMPARE(
            subjects(page->emailModel()), QStringList({ "Quarterly report", "Lunch on Friday?", "Build is green" }));

        // The header's sort checks the menu entry and sets the direction button.
        header->setSortIndicator(MailTableModel::From, Qt::AscendingOrder);
        QVERIFY(sortAction(QStringLiteral("From"))->isChecked());
        QCOMPARE(sortField->text(), QStringLiteral("From"));
        QVERIFY(!direction->isChecked());
        QVERIFY(settle(*page));
        // Senders in ascending order are Bob, Carol and Dave, which happens to give the same order
        // of rows as the sort by subject before. The column therefore has to be checked on its own
        // to show that the list was sorted anew.
        QCOMPARE(page->emailModel()->sortColumn(), MailTableModel::From);
        QCOMPARE(
            subjects(page->emailModel()), QStringList({ "Quarterly report", "Lunch on Friday?", "Build is green" }));
    }

    // A language switch with the inbox shown: the sort button names the sort field in the new
    // language, the loading animation stays still and the count line says what it said, and
    // the local archive takes the new language's name (it kept "Archive" until a restart).
    void aLanguageSwitchRenamesTheSortFieldAndTheArchive_data()
    {
        // The expected names are written out in each language, so a translation that is missing
        // and falls back to English would fail.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QString>("archive");
        QTest::newRow("German") << QStringLiteral("German") << QStringLiteral("Datum") << QStringLiteral("Archiv");
        QTest::newRow("Russian") << QStringLiteral("Russian") << QString::fromUtf8("Дата")
                                 << QString::fromUtf8("Архив");
    }

    void aLanguageSwitchRenamesTheSortFieldAndTheArchive()
    {
        QFETCH(QString, language);
        QFETCH(QString, sortField);
        QFETCH(QString, archive);
        auto page = openPage();
        QVERIFY(settle(*page));
        auto* sortButton = child<QToolButton>(*page, "btnSortField");
        auto* tree = child<QTreeView>(*page, "treeViewFolders");
        // Finds the archive by its full name, which is compared with localMailboxName(), and
        // returns the name displayed for the first folder below it. The display name is what the
        // language switch has to change.
        const auto archiveShown = [tree]() -> QString {
            QAbstractItemModel* model = tree->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex root = model->index(row, 0);
                if (root.data(BaseMailboxItemModel::FullNameRole).toString() != BaseMailboxItem::localMailboxName())
                    continue;
                for (int below = 0; below < model->rowCount(root); ++below) {
                    const QModelIndex folder = model->index(below, 0, root);
                    if (folder.data(BaseMailboxItemModel::FullNameRole)
                            .toString()
                            .startsWith(BaseMailboxItem::localMailboxName() + QLatin1Char('/')))
                        return folder.data(Qt::DisplayRole).toString();
                }
            }
            // Empty when the archive or a folder in it is not there, which no expected name
            // matches.
            return {};
        };
        QCOMPARE(archiveShown(), QStringLiteral("Archive"));
        QCOMPARE(sortButton->text(), QStringLiteral("Date"));

        const QString english = QLocale::languageToString(QLocale::English);
        // Runs however the test ends, also when a check returns early, so the following tests find
        // the program in English.
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        LanguageManager::instance().setCurrentLanguage(language);
        // The texts may change only after the switch has returned, once events have been handled,
        // hence the wait.
        QTRY_COMPARE(sortButton->text(), sortField);
        QVERIFY(settle(*page));
        QVERIFY(!child<QWidget>(*page, "widgetEMailsLoadingAnimation")->isVisible());
        // The expected line is translated at this moment with the count of 3, so it comes in the
        // plural form of the language now set.
        QTRY_COMPARE(status(*page), QCoreApplication::translate("MailWidget", "Displaying %n E-mails", nullptr, 3));
        QTRY_COMPARE(archiveShown(), archive);
        // The way back is part of the test: the English names must return without a restart as
        // well.
        LanguageManager::instance().setCurrentLanguage(english);
        QTRY_COMPARE(sortButton->text(), QStringLiteral("Date"));
        QTRY_COMPARE(archiveShown(), QStringLiteral("Archive"));
        QTRY_COMPARE(status(*page), QStringLiteral("Displaying 3 E-mails"));
    }

    // The sort field's name is longer in German and Russian than in English. Where the list gives
    // the bar under it less than the bar asks for (the page of a 1400 pixel window, the list at
    // its least width), the name shows its start and "…", never a piece of its middle ("atu" of
    // "Datum"), and once the list is read the loading animation is still. The count beside it
    // shows all of itself or nothing at every width of the list from its least on: never "D..."
    // (English at 1400 pixels) or a sliver of a letter (German); given room it shows whole.
    void theSortFieldShowsTheStartOfItsNameInANarrowList_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("pageWidth");
        // leastList squeezes the list as far as it goes. Without it the list has the width that
        // the page gives it at 1320 pixels.
        QTest::addColumn<bool>("leastList");
        QTest::newRow("German, a 1400 pixel window") << QStringLiteral("German") << 1320 << false;
        QTest::newRow("Russian, the list at its least") << QStringLiteral("Russian") << 1320 << true;
        QTest::newRow("English, the list at its least") << QStringLiteral("English") << 1320 << true;
    }

    void theSortFieldShowsTheStartOfItsNameInANarrowList()
    {
        QFETCH(QString, language);
        QFETCH(int, pageWidth);
        QFETCH(bool, leastList);
        const QString english = QLocale::languageToString(QLocale::English);
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        LanguageManager::instance().setCurrentLanguage(language);
        // Created after the guard, so the page is destroyed before the language is set back.
        MailWidget page;
        page.resize(pageWidth, 800);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        // The list can settle only for a folder that is chosen, so the inbox has to be current
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(currentFolder(page), QStringLiteral("INBOX"), 10000);
        QVERIFY(settle(page));
        auto* splitter = child<QSplitter>(page, "splitter_2");
        if (leastList)
            splitter->setSizes({ 0, splitter->width() });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        auto* sortField = child<QToolButton>(page, "btnSortField");
        const QString name = sortField->text();
        QCOMPARE(name, MailTableModel::localeColumnName(MailTableModel::Date));
        // What the button draws of its name: a button that elides says so; any other draws the
        // whole name only in the room of it.
        const QVariant elided = sortField->property("shownText");
        // A button without the shownText property counts as showing its whole name only if it is
        // as wide as it asks to be. Otherwise the text in brackets stands in, which fails the
        // check below.
        const QString shown = elided.isValid()                    ? elided.toString()
            : sortField->width() >= sortField->sizeHint().width() ? name
                                                                  : QStringLiteral("(cut at both sides)");
        const QString ellipsis = QStringLiteral("…");
        // Put together beforehand, so that each failing check prints the name, what is shown of it
        // and the widths behind it.
        const QString what = QStringLiteral("\"%1\" shows \"%2\" at %3 of %4 pixels, the bar %5 of %6")
                                 .arg(name, shown)
                                 .arg(sortField->width())
                                 .arg(sortField->sizeHint().width())
                                 .arg(child<QWidget>(page, "mailFilters")->width())
                                 .arg(child<QWidget>(page, "mailFilters")->layout()->minimumSize().width());
        // The whole name passes, and so does a start of it followed by the ellipsis. For "Dat…"
        // the last character is dropped and "Datum" does begin with "Dat", whereas "atu" passes
        // neither way.
        QVERIFY2(shown == name || (shown.endsWith(ellipsis) && name.startsWith(shown.chopped(1))), qPrintable(what));
        // The name keeps at least its first letter beside the count, which gives room first.
        QVERIFY2(shown.size() >= 2, qPrintable(what));

        auto* animation = child<LoadingWidget>(page, "widgetEMailsLoadingAnimation");
        QTRY_VERIFY(!animation->isVisible());
        // A hidden animation could go on running unseen, so the film itself is checked too.
        QVERIFY(animation->movie()->state() != QMovie::Running);
        QCOMPARE(status(page), QCoreApplication::translate("MailWidget", "Displaying %n E-mails", nullptr, 3));

        // What the count draws: its whole text (as the label reports it laid out), or not a
        // pixel of it (a grab of one colour), and nothing only without the room for the whole.
        auto* count = child<ElidedLabel>(page, "labelLoadedMails");
        const auto countShowsWholeOrNothing = [count](bool mustShow) -> QString {
            // The check works on the drawn picture, because the text of the label stays complete
            // even where only a piece of it is visible.
            const QImage drawn = count->grab().toImage();
            const int needed = count->fontMetrics().horizontalAdvance(count->text());
            const QString at
                = QStringLiteral("\"%1\" at %2 of %3 pixels").arg(count->text()).arg(count->width()).arg(needed);
            // The label's own account of its layout: not shortened, not left out, and each
            // character visible.
            const bool whole
                = !count->isElided() && !count->isLeftOut() && count->visibleLength() == count->text().size();
            bool blank = true;
            // Compares each pixel with the one in the corner and stops at the first that differs.
            // One colour throughout means that no letter was drawn.
            for (int y = 0; y < drawn.height() && blank; ++y)
                for (int x = 0; x < drawn.width() && blank; ++x)
                    blank = drawn.pixel(x, y) == drawn.pixel(0, 0);
            // Whole is right only if the width holds the text, so a label that claims more than
            // its room is reported.
            if (whole && !blank)
                return count->width() >= needed ? QString() : at + QStringLiteral(": whole beyond its room");
            // Nothing drawn is allowed only while the text would not fit, and not at all when
            // mustShow is set. What is left after these two cases is a piece of the text, or a
            // count missing despite its room.
            if (blank && !whole && !mustShow)
                return count->width() < needed ? QString() : at + QStringLiteral(": left out with room");
            return at + (mustShow ? QStringLiteral(": not shown whole with room") : QStringLiteral(": a piece shown"));
        };
        // From the list's least width on, through the widths at which the count has some room
        // but not all it asks for.
        const int least = splitter->widget(0)->minimumSizeHint().width();
        // Goes up in steps of 5 from the least width to 255 beyond it, 52 widths in all. The
        // pieces to be caught appear only at some widths in between, so trying the two ends would
        // not find them.
        for (int list = least; list < least + 260; list += 5) {
            splitter->setSizes({ list, splitter->width() - list });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString squeezed = countShowsWholeOrNothing(false);
            QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed));
        }
        // The list given room, the count is there again in full.
        splitter->setSizes({ 700, splitter->width() - 700 });
        // With 700 pixels the count has room, and leaving it out is no longer accepted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString roomy = countShowsWholeOrNothing(true);
        QVERIFY2(roomy.isEmpty(), qPrintable(roomy));
    }

    void homeEndEscapeAndCtrlOOnTheList()
    {
        // Twenty more messages, all from 1 May and so older than the first three. The inbox then
        // has 23 rows, which makes 22 the last, and End and Home have a way to go.
        for (int i = 0; i < 20; ++i)
            m_fixture->stored({ QStringLiteral("Sender %1").arg(i), QStringLiteral("s%1@example.test").arg(i),
                QStringLiteral("Bulk %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("."),
                { QStringLiteral("Seen") }, QDateTime(QDate(2026, 5, 1), QTime(8, i), Qt::UTC) });
        auto page = openPage();
        // Keys and focus work reliably only in the active window, so that is waited for before the
        // list gets the focus.
        QVERIFY(MaerluneTest::waitForWindowActive(page.get()));
        QVERIFY(settle(*page));
        auto* list = child<QListView>(*page, "listViewEmails");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(page->emailSelectionModel()->currentIndex().row(), 22);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(page->emailSelectionModel()->currentIndex().row(), 0);

        // Ctrl+O opens every selected message in a window of its own.
        page->emailSelectionModel()->select(
            QItemSelection(page->emailModel()->index(0, 0), page->emailModel()->index(2, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
        int readers = 0;
        // Counts just the visible windows at the top level. The reader pane inside the page is of
        // another type and is not counted.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<MailReaderWidget*>(window) && window->isVisible())
                ++readers;
        QCOMPARE(readers, 3);
        // The new windows may have taken the activation, so the page is made active again before
        // it gets the next key.
        page->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(page.get()));

        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!page->emailSelectionModel()->currentIndex().isValid());
        QCOMPARE(child<QStackedWidget>(*page, "stackedWidget")->currentWidget(), child<QWidget>(*page, "hotkeysInfo"));
    }

    void ctrlFFocusesTheSearchAndBackspaceThereNeverDeletes()
    {
        auto page = openPage();
        QVERIFY(MaerluneTest::waitForWindowActive(page.get()));
        QVERIFY(settle(*page));
        selectRow(*page, 0);
        QAction* remove = page->emailMenu()->action(EmailAction::Delete);
        QVERIFY(remove->isEnabled());
        // Listens to the Delete action itself, so that a deletion is noticed however the key
        // reached it.
        QSignalSpy deleted(remove, &QAction::triggered);

        auto* list = child<QListView>(*page, "listViewEmails");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        QLineEdit* field = child<MailSearchWidget>(*page, "searchWidget")->getLineEdit();
        QTRY_VERIFY(field->hasFocus());
        // Two letters and three Backspaces: the third meets an empty field. That is the critical
        // press, since a key the field has no use for could be passed on to the page.
        QTest::keyClicks(field, QStringLiteral("ab"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        QCOMPARE(deleted.size(), 0);

        // On the list the same key is the Delete action.
        QVERIFY(settle(*page));
        // Typing and erasing made the list reload, so a row is selected again. Delete needs a
        // selection to act on.
        selectRow(*page, 0);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(deleted.size(), 1);
    }

    void messagesDroppedOnAFolderAreMoved()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        // The first two rows are the build and the lunch message, and the report stays behind as
        // the one that must not move.
        page->emailSelectionModel()->select(
            QItemSelection(page->emailModel()->index(0, 0), page->emailModel()->index(1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The model makes a new data object for the caller, who has to delete it.
        std::unique_ptr<QMimeData> data(page->emailModel()->mimeData(page->emailSelectionModel()->selectedRows()));
        QVERIFY(data);
        auto* tree = child<QTreeView>(*page, "treeViewFolders");
        // Without the recursive flag only the top level is searched, so a folder of the same name
        // further down would not be taken.
        const QModelIndexList trash = tree->model()->match(tree->model()->index(0, 0),
            BaseMailboxItemModel::FullNameRole, QStringLiteral("Trash"), 1, Qt::MatchExactly);
        QCOMPARE(trash.size(), 1);
        // Row and column -1 together with a valid parent mean a drop onto the folder itself and
        // not between two folders.
        QVERIFY(tree->model()->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, trash.first()));
        QVERIFY(tree->model()->dropMimeData(data.get(), Qt::MoveAction, -1, -1, trash.first()));
        // The action menu's move reaches the server: both messages leave the inbox for Trash.
        QTRY_COMPARE(
            m_fixture->serverSubjects(QStringLiteral("Trash")), QStringList({ "Build is green", "Lunch on Friday?" }));
        QCOMPARE(m_fixture->serverSubjects(QStringLiteral("INBOX")), QStringList({ "Quarterly report" }));
        // Other data is not taken.
        QMimeData text;
        // Plain text stands for anything dragged in from elsewhere.
        text.setText(QStringLiteral("x"));
        QVERIFY(!tree->model()->canDropMimeData(&text, Qt::MoveAction, -1, -1, trash.first()));
    }

    /// Pictures of the page with a realistic mailbox, light and dark, into
    /// $MAERLUNE_SCREENSHOT_DIR (scripts/screenshots-mail-page.sh); skipped without it.
    /// Per theme: a message shown ("<theme>-mail-page.png"), no message shown with the hot
    /// keys and the hint ("<theme>-mail-page-empty.png") and a narrow page
    /// ("<theme>-mail-page-narrow.png").
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // Without a folder to write to there is nothing to do, so an ordinary run reports the test
        // as skipped.
        if (folder.isEmpty())
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        Fixture& f = *m_fixture;
        // The account gets a limit of 2 GiB, so the storage line has numbers to show. The LL
        // suffix matters: 2 * 1024 * 1024 * 1024 is one more than a 32-bit int can hold.
        f.server.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->status.insert(QStringLiteral("messageStoreLimit"), 2LL * 1024 * 1024 * 1024);
        });
        f.manager->getSettings()->setCustomMessageTags({ Kestrune::Mail::MessageTag(QStringLiteral("$label1"),
                                                             QColor(0xe5, 0x39, 0x35), QStringLiteral("Important")),
            Kestrune::Mail::MessageTag(QStringLiteral("$label2"), QColor(0xfb, 0x8c, 0x00), QStringLiteral("Work")) });
        const QList<Message> mailbox {
            { "Nora Lindqvist", "nora@example.test", "Design review moved to Thursday",
                "Hi Alice,\n\nthe design review moves to Thursday 14:00, room Aster.\n\nNora", { "$label2" },
                QDateTime(QDate(2026, 6, 5), QTime(9, 12), Qt::UTC) },
            { "Build Server", "ci@example.test", "Nightly build #1289 passed", "All 412 tests passed.", { "Seen" },
                QDateTime(QDate(2026, 6, 5), QTime(3, 2), Qt::UTC) },
            { "Mia Chen", "mia@example.test", "Re: Offsite agenda", "Sounds good, I added the workshop slot.",
                { "Seen", "Answered" }, QDateTime(QDate(2026, 6, 4), QTime(11, 5), Qt::UTC) },
            { "HR Team", "hr@example.test", "Summer schedule: please confirm your holidays",
                "Please confirm your holidays by 15 June.", { "Seen", "Flagged", "$label1" },
                QDateTime(QDate(2026, 6, 3), QTime(10, 30), Qt::UTC) },
            { "Olle Karlsson", "olle@example.test", "Lunch on Friday?", "Thai place at noon?", { "Seen" },
                QDateTime(QDate(2026, 6, 2), QTime(12, 0), Qt::UTC) },
            { "Support", "support@example.test", "Ticket #5521 resolved", "Your ticket has been resolved.",
                { "Seen", "Forwarded" }, QDateTime(QDate(2026, 6, 1), QTime(8, 45), Qt::UTC) },
            { "Eva Nilsson", "eva@example.test", "Photos from the conference", "Here is the link to the album.",
                { "Seen" }, QDateTime(QDate(2026, 5, 29), QTime(18, 20), Qt::UTC) },
        };
        for (const Message& message : mailbox)
            f.stored(message);
        // Two messages the plain fixture cannot make: one with attachments, one of high priority.
        const auto deliver = [&f](const QByteArray& raw, const QStringList& flags, const QDateTime& date) {
            // Hands the raw message to the server and waits until the mail database of the account
            // has a row for it. The server knowing the message is not enough, since the page lists
            // what is stored locally.
            const int uid
                = f.server.server.deliverMessage(QStringLiteral("alice"), raw, flags, QStringLiteral("INBOX"), date);
            return MaerluneTest::waitFor(
                [&f, uid] {
                    return !MailDbProvider(f.manager->getDbEngine()).selectByUid(QStringLiteral("INBOX"), uid).isNull();
                },
                10000);
        };
        // A message in three parts: the text, and two files marked as attachments with names of
        // their own.
        QVERIFY(deliver(
            QByteArrayLiteral("From: Tomas Berg <tomas@example.test>\r\nTo: Alice Example <alice@example.test>\r\n"
                              "Subject: Invoice 2026-117 for May\r\nMessage-ID: <invoice@example.test>\r\n"
                              "Date: Thu, 04 Jun 2026 16:40:00 +0000\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                              "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                              "Hello Alice,\r\nplease find the invoice and the time sheet attached.\r\nTomas\r\n"
                              "--b1\r\nContent-Type: application/pdf; name=\"invoice-2026-117.pdf\"\r\n"
                              "Content-Disposition: attachment; filename=\"invoice-2026-117.pdf\"\r\n"
                              "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQKJcfsj6IKJSVFT0YK\r\n"
                              "--b1\r\nContent-Type: text/csv; name=\"timesheet-may.csv\"\r\n"
                              "Content-Disposition: attachment; filename=\"timesheet-may.csv\"\r\n\r\n"
                              "day,hours\r\n1,8\r\n--b1--\r\n"),
            {}, QDateTime(QDate(2026, 6, 4), QTime(16, 40), Qt::UTC)));
        QVERIFY(deliver(QByteArrayLiteral("From: IT Operations <it@example.test>\r\nTo: Alice Example "
                                          "<alice@example.test>\r\nSubject: Password expires tomorrow\r\n"
                                          "Message-ID: <password@example.test>\r\nX-Priority: 1\r\n"
                                          "Date: Fri, 05 Jun 2026 07:30:00 +0000\r\n\r\n"
                                          "Please change your password before Saturday.\r\n"),
            {}, QDateTime(QDate(2026, 6, 5), QTime(7, 30), Qt::UTC)));
        f.manager->getMailbox(QStringLiteral("INBOX"))->setUnseen(3);

        // MAERLUNE_SCREENSHOT_LANGUAGE ("German", "Russian"): the pictures in that language, named
        // after it ("light-german-mail-page.png").
        const QString language = qEnvironmentVariable("MAERLUNE_SCREENSHOT_LANGUAGE");
        const QString english = QLocale::languageToString(QLocale::English);
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        if (!language.isEmpty())
            LanguageManager::instance().setCurrentLanguage(language);
        // English adds nothing to the file names, while "German" adds "-german" between the theme
        // and the rest.
        const QString named
            = language.isEmpty() || language == english ? QString() : QLatin1Char('-') + language.toLower();
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            const QString prefix
                = (theme == QLatin1String("Light") ? QStringLiteral("light") : QStringLiteral("dark")) + named;
            // Each picture once the list settled and the layouts took their new sizes.
            const auto save = [&](MailWidget& page, const QString& name) {
                // A failed check leaves only this lambda, and the test is marked as failed all the
                // same.
                QVERIFY(settle(page));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QVERIFY(page.grab().save(QDir(folder).filePath(prefix + name)));
            };
            setTheme(theme);
            MailWidget page;
            page.resize(1400, 860);
            page.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&page));
            // The tree fills from the mail service's folders: the picture waits for its inbox,
            // the list of that inbox and the quota line.
            QTRY_COMPARE_WITH_TIMEOUT(currentFolder(page), QStringLiteral("INBOX"), 10000);
            QVERIFY(settle(page));
            // Three messages from fillMailbox(), seven from the list above and two delivered raw
            // make the twelve waited for.
            QTRY_VERIFY_WITH_TIMEOUT(page.emailModel()->rowCount() >= 12, 10000);
            const QString calculating
                = QCoreApplication::translate("MailWidget", "Calculating available storage space...");
            // The line first says that the storage is being calculated. The wait compares with
            // that text in the current language, so it works for translated pictures too.
            QTRY_VERIFY_WITH_TIMEOUT(!child<QLabel>(page, "lblFreeSpace")->text().isEmpty()
                    && child<QLabel>(page, "lblFreeSpace")->text() != calculating,
                10000);
            // Taken first, while no message has been selected and the hot-key help is still shown.
            save(page, QStringLiteral("-mail-page-empty.png"));
            auto* web = page.reader()->findChild<QWebView*>();
            QVERIFY(web);
            // The reader is made and watched before the row is selected, so the end of loading
            // cannot be missed.
            QSignalSpy loaded(web, &QWebView::loadFinished);
            selectRow(page, 0);
            QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000); // the reader shows the message
            save(page, QStringLiteral("-mail-page.png"));
            page.onCompactView();
            save(page, QStringLiteral("-mail-page-compact.png"));
            // Back to columns before the page is made smaller, so the narrow picture shows the
            // same layout as the first ones.
            page.onColumnView();
            page.resize(1000, 700);
            save(page, QStringLiteral("-mail-page-narrow.png"));
        }
        setTheme(QStringLiteral("Light"));
    }

    void theTableTreeAndFolderMenuUseTheirParts()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        auto* table = child<QTableView>(*page, "tableViewEmails");
        for (int column :
            { MailTableModel::Unread, MailTableModel::Favorite, MailTableModel::Priority, MailTableModel::Attachments })
            QVERIFY(qobject_cast<MailsTableItemFlagsDelegate*>(table->itemDelegateForColumn(column)));
        QVERIFY(qobject_cast<MailsTableItemSubjectDelegate*>(table->itemDelegateForColumn(MailTableModel::Subject)));
        QVERIFY(qobject_cast<MailsTableItemDateDelegate*>(table->itemDelegateForColumn(MailTableModel::Date)));
        // No delegate is set for this column, so the table draws it with its general one.
        QVERIFY(!table->itemDelegateForColumn(MailTableModel::From));
        auto* tree = child<QTreeView>(*page, "treeViewFolders");
        QVERIFY(qobject_cast<MailboxItemDelegate*>(tree->itemDelegate()));

        // The folder menu follows the tree's current folder.
        MailboxOperations* operations = page->mailboxOperations();
        QVERIFY(operations);
        QVERIFY(operations->folderMenu());
        QCOMPARE(operations->selectedItem(), page->selectedItem());
        selectFolder(*page, QStringLiteral("Sent"));
        QCOMPARE(operations->selectedItem()->fullName(), QStringLiteral("Sent"));
    }

    void aMailtoLinkOpensAFilledComposer_data()
    {
        // For a link that must be refused, only the link and opens count. The test returns before
        // it compares the other columns.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("cc");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");

        QTest::newRow("two recipients") << "mailto:a@example.test,b@example.test?subject=Hi" << true
                                        << QStringList { "a@example.test", "b@example.test" } << QStringList() << "Hi"
                                        << "";
        QTest::newRow("only cc") << "mailto:?cc=c@example.test" << true << QStringList()
                                 << QStringList { "c@example.test" } << ""
                                 << "";
        // A field given twice leaves open which value is meant, so the whole link is expected to
        // be refused, not just the second value. The same holds for the body below.
        QTest::newRow("two subjects") << "mailto:a@example.test?subject=x&subject=y" << false << QStringList()
                                      << QStringList() << ""
                                      << "";
        QTest::newRow("two bodies") << "mailto:a@example.test?body=x&body=y" << false << QStringList() << QStringList()
                                    << ""
                                    << "";
        // The value is decoded first and then escaped for HTML: %0A becomes a line break tag, %20
        // a space, and %3Cb%3E comes out as visible text instead of markup.
        QTest::newRow("encoded line feed and markup") << "mailto:a@example.test?body=one%0Atwo%20%3Cb%3E" << true
                                                      << QStringList { "a@example.test" } << QStringList() << ""
                                                      << "one<br/>two &lt;b&gt;";
        // A link with no address and no fields is still a mail link and opens an empty composer.
        QTest::newRow("prefix only") << "mailto:" << true << QStringList() << QStringList() << ""
                                     << "";
        QTest::newRow("not a mail link") << "https://example.test" << false << QStringList() << QStringList() << ""
                                         << "";
    }

    void aMailtoLinkOpensAFilledComposer()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QFETCH(QStringList, to);
        QFETCH(QStringList, cc);
        QFETCH(QString, subject);
        QFETCH(QString, body);

        auto page = openPage();
        // Counted before and after, so that composers already open do not matter.
        const int before = MailWriterWidget::openWidgets().size();
        page->systemOpenURL(QUrl(link, QUrl::TolerantMode));
        const QList<MailWriterWidget*> writers = MailWriterWidget::openWidgets();
        QCOMPARE(writers.size(), before + (opens ? 1 : 0));
        if (!opens)
            return;
        // The new composer is expected at the end of the list.
        MailWriterWidget* writer = writers.last();
        QVERIFY(writer->isVisible());
        // Without a parent the composer is a window of its own.
        QVERIFY(!writer->parentWidget());
        QCOMPARE(writer->mode(), MailWriterWidget::Mode::New);
        QCOMPARE(writer->to(), to);
        QCOMPARE(writer->cc(), cc);
        QCOMPARE(writer->subject(), subject);
        QCOMPARE(writer->body(), body);
    }

    // A file that a link names is attached only after the user saw its path and agreed;
    // an encoded "&" inside a value never makes an attachment field of its own.
    void aLinkAttachesFilesOnlyWhenTheUserAgrees()
    {
        auto page = openPage();
        // Opens the link and returns the new composer, or null unless exactly one was added.
        const auto open = [&page](const QString& link) {
            const int before = MailWriterWidget::openWidgets().size();
            page->systemOpenURL(QUrl(link, QUrl::TolerantMode));
            const QList<MailWriterWidget*> writers = MailWriterWidget::openWidgets();
            return writers.size() == before + 1 ? writers.last() : nullptr;
        };

        // The question box shows the path; its default answer attaches nothing.
        QStringList asked;
        // The question box is modal and holds up systemOpenURL() until it is answered. The timer
        // keeps running in the event loop of the box and presses the button from there.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&asked]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // The text is kept, so that the test can check afterwards that the user saw the path,
            // and that the question came just once.
            asked << box->text();
            const QString pictures = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
            if (!pictures.isEmpty())
                box->grab().save(pictures + QStringLiteral("/mailto-attachment-question.png"));
            box->button(QMessageBox::No)->click();
        });
        answer.start(10);
        MailWriterWidget* writer = open(QStringLiteral("mailto:a@example.test?attachment=/etc/hostname&subject=Hi"));
        answer.stop();
        QVERIFY(writer);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("/etc/hostname")), qPrintable(asked.first()));
        // After the answer No the composer still opens with the other fields of the link, only
        // without the file.
        QCOMPARE(writer->attachments(), QStringList());
        QCOMPARE(writer->subject(), QStringLiteral("Hi"));

        QStringList confirmed;
        bool agree = true;
        // Takes the place of the question box for the links that follow: it notes the paths it is
        // asked about and agrees. It holds references to the two variables above.
        MailWidget::setAttachmentConfirmation([&confirmed, &agree](const QStringList& paths, QWidget*) {
            confirmed << paths;
            return agree;
        });
        // %26 and %3D are an encoded "&" and "=". If the link were decoded before it was split
        // into fields, the end of the body would turn into an attachment. It must stay text, and
        // the user must not be asked.
        writer = open(QStringLiteral("mailto:a@example.test?body=a%26attachment%3D/etc/hostname"));
        QVERIFY(writer);
        QCOMPARE(confirmed, QStringList());
        QCOMPARE(writer->attachments(), QStringList());
        QCOMPARE(writer->body(), QStringLiteral("a&amp;attachment=/etc/hostname"));

        const QString file = QDir::temp().filePath(QStringLiteral("report.txt"));
        writer = open(QStringLiteral("mailto:a@example.test?attachment=") + QUrl::fromLocalFile(file).toString());
        QVERIFY(writer);
        // The link names the file as a URL, but the question and the attachment both have to show
        // the local path.
        QCOMPARE(confirmed, QStringList { file });
        QCOMPARE(writer->attachments(), QStringList { file });
        // Set back before the test ends, because the function refers to local variables of this
        // test.
        MailWidget::setAttachmentConfirmation({});
    }

    void filesFromTheCommandLineOpenOneComposer()
    {
        auto page = openPage();
        const int before = MailWriterWidget::openWidgets().size();
        // Announces the warning expected from the next call. Qt Test fails the test if that
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'paths' is empty!");
        page->createMailWithAttachment({});
        QCOMPARE(MailWriterWidget::openWidgets().size(), before);

        // Two files go into one composer, not into one each.
        page->createMailWithAttachment({ QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.txt") });
        QCOMPARE(MailWriterWidget::openWidgets().size(), before + 1);
        MailWriterWidget* writer = MailWriterWidget::openWidgets().last();
        QVERIFY(writer->isVisible());
        QCOMPARE(writer->mode(), MailWriterWidget::Mode::New);
        QCOMPARE(writer->attachments(), QStringList({ "/tmp/a.pdf", "/tmp/b.txt" }));
    }

    void removingTheCurrentMessageSelectsTheRowTakingItsPlace()
    {
        auto page = openPage();
        QVERIFY(settle(*page));
        const int row = rowOf(page->emailModel(), QStringLiteral("Lunch on Friday?"));
        selectRow(*page, row);
        const auto current = page->emailModel()->fetchEmail(page->emailModel()->index(row, 0));
        // The signal is sent by hand, so the page sees a removal although nothing was deleted on
        // the server.
        Q_EMIT m_fixture->manager->emailRemoved(current);
        QTRY_COMPARE(page->emailModel()->rowCount(), 2);
        const QModelIndex now = page->emailSelectionModel()->currentIndex();
        QVERIFY(now.isValid());
        // Being current is not enough: the row has to be selected as well, since the menu works on
        // the selection.
        QVERIFY(page->emailSelectionModel()->isRowSelected(now.row(), QModelIndex()));
    }

    void theQuotaLineShowsTheServersMessageStoreAndFollowsChanges()
    {
        // 50 MiB, which is 52428800 bytes. As a compile-time constant it can be used in the
        // lambdas below without being captured.
        constexpr qint64 limit = 50 * 1024 * 1024;
        m_fixture->server.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->status.insert(QStringLiteral("messageStoreLimit"), limit);
        });
        // Asks the server for the size of the whole store at each call, so a message that arrives
        // later is counted.
        const auto used = [this] {
            qint64 total = 0;
            m_fixture->server.server.withState([&total](XimssTest::ServerState& state) {
                total = state.findAccount(QStringLiteral("alice"))->mail.totalSize();
            });
            return total;
        };
        // Worked out anew each time the waiting comparison tries again, so the expected text
        // follows the store.
        const auto expected = [&used] {
            return QStringLiteral("Available %1 of %2")
                .arg(AppUtils::Text::bytesToHuman(limit - used()), AppUtils::Text::bytesToHuman(limit));
        };
        auto page = openPage();
        QVERIFY(settle(*page));
        auto* label = child<QLabel>(*page, "lblFreeSpace");
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), expected(), 5000);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->property("error").toBool());

        // Once the folders are loaded, a change of the store asks the server again.
        const int asked = m_fixture->requestCount(QStringLiteral("readStatus"));
        m_fixture->stored({ QStringLiteral("Erin"), QStringLiteral("erin@example.test"), QStringLiteral("Big file"),
            QString(20000, QLatin1Char('x')), {} });
        // First the new request is proved, then the new text. The text alone could look the same
        // if the change were lost in rounding.
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->requestCount(QStringLiteral("readStatus")) > asked, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), expected(), 5000);

        // At the folder pane's narrowest the whole text still has room: it wraps, it is not cut.
        auto* splitter = child<QSplitter>(*page, "splitter");
        splitter->setSizes({ 241, splitter->width() - 241 });
        QTRY_COMPARE(child<QWidget>(*page, "frameMailboxes")->width(), 241);
        label->setText(QStringLiteral("Calculating available storage space..."));
        // A label that wraps needs more height when it is narrow. The height has to reach what
        // this text asks for at the present width, or its last line would be cut.
        QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(label->width() >= label->minimumSizeHint().width());
    }

    void theHintHasAPlaceOfItsOwnInTheReaderPane_data()
    {
        QTest::addColumn<QString>("layout");
        // The List layout has no row here, because it hides the reader pane that the hint belongs
        // in.
        QTest::newRow("columns") << "Columns";
        QTest::newRow("table") << "Table";
        QTest::newRow("compact") << "Compact";
    }
    void theHintHasAPlaceOfItsOwnInTheReaderPane()
    {
        QFETCH(QString, layout);
        auto page = openPage();
        QVERIFY(MaerluneTest::waitForWindowExposed(page.get()));
        QVERIFY(settle(*page));
        for (QAction* action : child<LibUi::ToolbarButton>(*page, "btnView")->menu()->actions())
            if (action->text() == layout)
                action->trigger();
        HintFolderReader* hint = page->findChild<HintFolderReader*>();
        QVERIFY(hint);
        // The hint may appear only after the layout has changed, so it is waited for.
        QTRY_VERIFY(hint->isVisible());
        auto* reader = child<QStackedWidget>(*page, "stackedWidget");
        auto* hotkeys = child<QWidget>(*page, "hotkeysInfo");
        QTRY_VERIFY(reader->currentWidget() == hotkeys);
        // Both rectangles are turned into coordinates of the page, so that they can be compared
        // with the geometry of the hint.
        const QRect readerRect(reader->mapTo(page.get(), QPoint(0, 0)), reader->size());
        const QRect hotkeysRect(hotkeys->mapTo(page.get(), QPoint(0, 0)), hotkeys->size());
        QTRY_VERIFY2(!hotkeysRect.intersects(hint->geometry()),
            qPrintable(QStringLiteral("hot keys %1,%2 %3x%4, hint at %5,%6")
                           .arg(hotkeysRect.x())
                           .arg(hotkeysRect.y())
                           .arg(hotkeysRect.width())
                           .arg(hotkeysRect.height())
                           .arg(hint->x())
                           .arg(hint->y())));
        QVERIFY(readerRect.contains(hint->geometry()));

        // Once the hint is closed the pane takes its whole height again.
        hint->setVisible(false);
        // The rectangle is worked out again at each try, since the help grows only when the layout
        // has run.
        QTRY_COMPARE(QRect(hotkeys->mapTo(page.get(), QPoint(0, 0)), hotkeys->size()).bottom(), readerRect.bottom());
    }

    void theSearchFieldTakesTheThemesColours_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Space";
    }
    void theSearchFieldTakesTheThemesColours()
    {
        QFETCH(QString, theme);
        setTheme(theme);
        auto page = openPage();
        QVERIFY(MaerluneTest::waitForWindowExposed(page.get()));
        QLineEdit* field = child<MailSearchWidget>(*page, "searchWidget")->getLineEdit();
        // The colour comes from the theme now set and is not written down, so one check serves the
        // light and the dark row.
        const QColor surface = ThemeManager::instance()->color(ColorName::BgLight);
        // The idle field is pictured first, because the focus and the text given in the second
        // round remain.
        for (bool focused : { false, true }) {
            if (focused) {
                field->setFocus(Qt::OtherFocusReason);
                field->setText(QStringLiteral("report"));
                QTRY_VERIFY(field->hasFocus());
            }
            const QImage picture = field->grab().toImage();
            // A point right of the text, inside the field's border.
            const QColor shown = picture.pixelColor(picture.width() - 6, picture.height() / 2);
            // Lightness runs from 0 to 255. A difference below 24 allows for slight shading, but
            // not for a light field in a dark theme or the reverse.
            QVERIFY2(qAbs(shown.lightness() - surface.lightness()) < 24,
                qPrintable(QStringLiteral("%1 field shows %2, the theme's surface is %3")
                               .arg(focused ? QStringLiteral("focused") : QStringLiteral("idle"), shown.name(),
                                   surface.name())));
        }
        setTheme(QStringLiteral("Light"));
    }
};

// Makes the QApplication that the widgets need and runs the private slots, with init() and
// cleanup() around each test and each of its data rows.
QTEST_MAIN(tst_MailWidget)
#include "tst_mailwidget.moc"
