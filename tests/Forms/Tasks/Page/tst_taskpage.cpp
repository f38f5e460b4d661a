// The tasks page bound to alice's account on the loopback server, offscreen: the page shows
// the current account's tasks in the list and the table, the list tree, filters, search,
// selection and details; the check box, the task menu and the Delete key change tasks on the
// server through the bridge, shown at once and taken back when the server refuses; removing
// the account lets go of its bridge everywhere first. Pictures of the page, the details and
// the task menu go to MAERLUNE_SCREENSHOT_DIR when it is set.

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "../../../Support/WindowWaits.h"

#include "../Support/SidePaneTestSupport.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "ComposeSdk.h"
#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Forms/Tasks/Bridge/TaskBridges.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/BadgeWidget.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"
#include "Forms/Tasks/Composer/SmartFilterButton.h"
#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/EmbeddedModuleTaskWidget.h"
#include "Forms/Tasks/Models/ProjectModels.h"
#include "Forms/Tasks/Models/TaskStatus.h"
#include "Forms/Tasks/TaskContextMenu.h"
#include "Forms/Tasks/TaskDelegates.h"
#include "Forms/Tasks/TaskPageWidgets.h"
#include "Forms/Tasks/TaskViewWidget.h"
#include "Forms/Tasks/TaskWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Settings/ApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Tasks/TaskManager.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"
#include "Utils/LanguageManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibItemViews/CategorizedListView.h>
#include <LibItemViews/CategoryRoles.h>
#include <LibUi/AbstractButton.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest/QTest>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

// Drives a single TaskWidget through the whole run and checks each step twice: in the page's
// models and widgets, and in the message text the loopback server holds. Qt Test runs the slots in
// the order they are declared, and they share the page, the bridge and the server's store, so
// tasks made by one slot are still there for the next. The slots that count exactly four rows
// therefore stand before those that publish, and the one that lets go of the bridge stands last.
// Most slots start with bound(), which waits until the bridge is synchronised and idle; changes
// then go through the page or the bridge, and serverText() or serverSubjects() show what arrived.
// Menus and modal dialogs hold the calling code in an event loop of their own, so a timer armed
// beforehand does the user's part.
const QString Main = QStringLiteral("Tasks");
const QString Work = QStringLiteral("Work");

// The moment is turned to UTC before it is written, because the closing Z is quoted text in the
// format and does not come from the zone. 14:05:00 at two hours ahead of UTC ends in T120500Z;
// without the conversion it would be stored two hours late.
QString Stamp(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The three values go into the XML as they are, without escaping, so a subject with an angle
// bracket or an ampersand must be escaped by the caller. The extra text is raw XML placed after
// the summary: deadline, priority, description or attendees. All three are filled in by one arg()
// call, so a percent sign with a digit inside a value is not replaced again.
QString Vtodo(const QString& uid, const QString& summary, const QString& extra)
{
    return QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                          "<uid>%1</uid><organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                          "<summary>%2</summary>%3</vtodo></vCalendar></iCalendar>")
        .arg(uid, summary, extra);
}

/// Keeps what a module's compose registry was handed.
template <typename Sdk>
class ComposeRecorder : public Sdk::Factory
{
public:
    // Each handover is appended and none replaces another, so a size of 1 in the test proves that
    // the menu entry composed exactly once.
    void compose(typename Sdk::Payload payload) override { payloads << payload; }
    QList<typename Sdk::Payload> payloads;
};

/// Answers the next question box with the button of @p text and keeps its text.
class Answerer : public QObject
{
public:
    // Make it before the call that opens the box: that call returns only after the box is closed,
    // and the 10 ms timer runs inside the box's own event loop. The button's text is compared
    // exactly. The tests keep the object in a block of its own, so that the timer ends with it and
    // cannot answer a later box.
    explicit Answerer(const QString& text)
        : m_text(text)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                return;
            }
            // Kept before the click, since the click closes the box. One box answered at the first
            // tick leaves one entry, which is what the size checks of the tests count.
            asked << box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == m_text) {
                    button->click();
                    return;
                }
            }
        });
        m_timer.start(10);
    }
    // The box texts in the order seen; empty when no box came up while the object lived.
    QStringList asked;

private:
    QString m_text;
    QTimer m_timer;
};

/// Types @p name into the next list dialog and saves it.
class DialogNamer : public QObject
{
public:
    // Works like Answerer: made first, then the dialog is opened, and the timer fills it in from
    // within the dialog's event loop. Only a visible MailboxCreateRenameDialog that is the active
    // modal window is touched, and only one per object.
    explicit DialogNamer(const QString& name)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, name] {
            auto* dialog = qobject_cast<MailboxCreateRenameDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || named) {
                return;
            }
            // Set before the save, so that a tick arriving while save() runs events does not type
            // and save a second time.
            named = true;
            dialog->nameField()->setText(name);
            dialog->save();
        });
        m_timer.start(10);
    }
    // True once a dialog was met and saved; a test reads it right after the opening call returns,
    // to tell that a dialog came up at all.
    bool named = false;

private:
    QTimer m_timer;
};

} // namespace

// The private helpers read the server, look up rows and operate menus; the slots below them are
// the tests. A helper that returns bool leaves the failing to its caller's QVERIFY, which stops
// the slot there.
class TestTaskPage : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    // Holds settings.ini and the agent manager's data, so the run neither reads nor changes the
    // settings of the user who starts it; the directory is removed with the test object.
    QTemporaryDir m_dir;
    // Made by AgentManager in initTestCase() and not deleted here; null until then.
    XIMSSAgent* m_alice = nullptr;
    // One page for the run, made before alice signs in as the main window makes it: its
    // bridge sees her lists' first synchronisation, after which queued actions run.
    std::unique_ptr<TaskWidget> m_page;

    QStringList serverSubjects(const QString& list)
    {
        // Takes the subjects out of the raw message text of one list, sorted and with duplicates
        // kept, so that count() can show a task stored twice. They stay in their XML form, with
        // angle brackets escaped. A list the server does not have gives an empty result, because
        // value() returns an empty mailbox for an unknown name.
        QStringList subjects;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message :
                state.findAccount(QStringLiteral("alice"))->mail.mailboxes.value(list).messages) {
                const QString text = QString::fromUtf8(message.raw);
                const int start = text.indexOf(QLatin1String("<summary>"));
                const int end = text.indexOf(QLatin1String("</summary>"));
                if (start >= 0 && end > start) {
                    // The opening tag is 9 characters long. With it at 100 and the closing tag at
                    // 115, the text starts at 109 and has 115 - 100 - 9 = 6 characters, as
                    // "Report" does.
                    subjects << text.mid(start + 9, end - start - 9);
                }
            }
        });
        subjects.sort();
        return subjects;
    }
    QString serverText(const QString& list, const QString& summary)
    {
        // The whole message whose summary is exactly the given text, for checks on its other
        // elements. The summary is compared together with its tags, so "Made here" does not match
        // "Made here, edited"; it must be given in its XML form. When several messages match, the
        // last one is returned, and when none does, the text is empty.
        QString found;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message :
                state.findAccount(QStringLiteral("alice"))->mail.mailboxes.value(list).messages) {
                const QString text = QString::fromUtf8(message.raw);
                if (text.contains(QStringLiteral("<summary>%1</summary>").arg(summary))) {
                    found = text;
                }
            }
        });
        return found;
    }
    static QStringList rows(const QAbstractItemModel* model)
    {
        // Sorted, so that a comparison with the expected subjects does not depend on the order the
        // view gives its rows. Duplicates stay in and would make the comparison fail.
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row) {
            out << model->index(row, 0).data(TaskListModel::SubjectRole).toString();
        }
        out.sort();
        return out;
    }
    // The first row with this exact subject, or an invalid index, whose data() is empty. The index
    // belongs to the model passed in: one from the task proxy must be mapped before the list view
    // can use it, since that view shows a further proxy.
    static QModelIndex rowOf(const QAbstractItemModel* model, const QString& subject)
    {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(TaskListModel::SubjectRole).toString() == subject) {
                return model->index(row, 0);
            }
        }
        return {};
    }
    // Looks in the bridge's own model, so filters and search of the page play no part. A missing
    // subject gives a default item without a projectItem(), which is how the tests ask whether a
    // task is there. They call this again after every change, rather than keep an item whose state
    // may be old.
    static TaskItem itemOf(TaskManagerBridge* bridge, const QString& subject)
    {
        for (const TaskItem& item : bridge->taskModel()->taskItems()) {
            if (item.subject() == subject) {
                return item;
            }
        }
        return {};
    }
    /// The page, bound to alice with every stored task shown and no action left.
    bool bound(TaskWidget& page)
    {
        // The bridge comes only once the account is current, so it is waited for before anything
        // is read from it; the pointer is null until then.
        if (!MaerluneTest::waitFor(
                [&] { return page.currentBridge() && page.currentBridge()->isSyncFinished(); }, 15000)) {
            qWarning() << "no bridge or no sync";
            return false;
        }
        TaskManagerBridge* bridge = page.currentBridge();
        const bool ready = MaerluneTest::waitFor(
            [&] {
                // At least four rows and not exactly four: the seeded tasks must be in, but later
                // slots add their own to the same account. Both action checks are needed, as an
                // action that has left the queue may still be running.
                return bridge->settings()->mainMailbox() == Main && bridge->taskModel()->rowCount() >= 4
                    && bridge->queuedActions().isEmpty() && bridge->runningAction().isEmpty();
            },
            15000);
        if (!ready) {
            // On a timeout the values waited for are printed, so that the log tells which of the
            // conditions did not come true.
            qWarning() << "not ready:" << bridge->settings()->mainMailbox() << bridge->taskModel()->rowCount()
                       << bridge->queuedActions() << bridge->runningAction();
        }
        return ready;
    }
    void select(TaskWidget& page, const QStringList& subjects)
    {
        // Chooses tasks by subject in the table's selection model, with indexes of the task proxy.
        // Rows widens each index of column 0 to its full row, and ClearAndSelect drops what was
        // chosen before; an empty list therefore clears the selection. A subject that is filtered
        // out fails the test, but QVERIFY2 leaves only this helper and the caller goes on.
        QItemSelection selection;
        for (const QString& subject : subjects) {
            const QModelIndex index = rowOf(page.taskProxy(), subject);
            QVERIFY2(index.isValid(), qPrintable(subject));
            selection.select(index, index);
        }
        page.tableView->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    /// A task of alice's, made through the page's bridge and confirmed by the server.
    bool publish(
        TaskWidget& page, const QString& list, const QString& subject, std::optional<QDateTime> deadline = std::nullopt)
    {
        TaskManagerBridge* bridge = page.currentBridge();
        // The values a new task gets here are relied on later: normal priority is what a refused
        // change must return to, and completion 0 is the status New. Without a deadline argument
        // the task has none.
        PublishActionPayload payload;
        payload.mailbox = list;
        payload.subject = subject;
        payload.deadline = std::move(deadline);
        payload.priority = Tasks::Priority::Normal;
        payload.organizer = Kestrune::Mail::Address(m_alice->peer(), QStringLiteral("Alice"));
        payload.completion = 0;
        bridge->publish(std::move(payload));
        return MaerluneTest::waitFor(
            [&] {
                // The task shows in the model as soon as it is published, so its presence is not
                // enough: isLocal() must have become false, which it does once the server's copy
                // is in. The idle bridge then lets the caller check the queue or script the server
                // without this publish getting in the way.
                const TaskItem item = itemOf(bridge, subject);
                return item.projectItem() && !item.isLocal() && bridge->queuedActions().isEmpty()
                    && bridge->runningAction().isEmpty();
            },
            15000);
    }
    /// Opens the page's task menu on the selection, hands it to @p act and closes it; the
    /// texts of its entries.
    QStringList taskMenu(TaskWidget& page, const std::function<void(TaskContextMenu&)>& act)
    {
        // The timer is armed before the menu opens, because doTaskContextMenu() has to stay in the
        // menu's event loop until the menu is hidden; the lambda writes to this local list by
        // reference. If no task menu is found among the page's children, the list stays empty and
        // the caller's comparison fails.
        QStringList entries;
        QTimer::singleShot(50, this, [&] {
            auto* menu = page.findChild<TaskContextMenu*>();
            if (!menu) {
                return;
            }
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries << action->text();
                }
            }
            // Runs while the menu is still open, so the callback may emit its signals or trigger
            // its entries; hiding it afterwards lets the call below return.
            act(*menu);
            menu->hideTopLevelMenu();
        });
        page.doTaskContextMenu();
        return entries;
    }
    void picture(QWidget& widget, const QString& name)
    {
        // Does nothing unless the directory is set, so an ordinary run writes no pictures. The
        // theme is added to the name: "task-menu" with the theme "dark" becomes
        // task-menu-dark.png, which keeps two runs into one directory apart. The directory must
        // exist, since saving does not make it, and a failed save fails the test.
        const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            return;
        }
        const QString theme = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME");
        QVERIFY(widget.grab().save(
            dir + QStringLiteral("/%1%2.png").arg(name, theme.isEmpty() ? QString() : QLatin1Char('-') + theme)));
    }

    /// The row of the list @p name below the tree's root; invalid when the tree has none.
    static QModelIndex listRow(TaskWidget& page, const QString& name)
    {
        // The lists are children of the first top-level row. The index is good only until the
        // model changes, so callers look it up again after each create, rename or removal.
        QAbstractItemModel* tree = page.treeViewFolders->model();
        const QModelIndex root = tree->index(0, 0);
        for (int row = 0; row < tree->rowCount(root); ++row) {
            if (tree->index(row, 0, root).data().toString() == name) {
                return tree->index(row, 0, root);
            }
        }
        return {};
    }
    bool serverHasList(const QString& name)
    {
        // The state may be read only inside the callback, so the answer is carried out through a
        // local variable.
        bool found = false;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            found = state.findAccount(QStringLiteral("alice"))->mail.mailboxes.contains(name);
        });
        return found;
    }
    /// Right-clicks the tree's row @p index and, when a list menu opens, triggers its entry
    /// @p entry (none when empty) and closes it; the texts of its entries, empty when no menu
    /// opened.
    QStringList listMenu(TaskWidget& page, const QModelIndex& index, const QString& entry = QString())
    {
        // Unlike taskMenu(), this looks every 10 ms for a visible menu instead of once. When the
        // row has no menu, the signal below returns at once, the local timer dies with the
        // function, and the empty list is the answer.
        QStringList entries;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            auto* menu = page.findChild<LibUi::PopupMenu*>(QStringLiteral("projectContextMenu"));
            if (!menu || !menu->isVisible()) {
                return;
            }
            // Stopped before the entry is triggered: "Rename..." and "Remove" open a dialog with
            // its own event loop, in which further ticks would find the menu again and add its
            // entries twice.
            look.stop();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries << action->text();
                }
                if (action->text() == entry) {
                    chosen = action;
                }
            }
            // trigger() returns only after the dialog it opens has been dealt with, so the
            // DialogNamer or Answerer must already exist when listMenu() is called.
            if (chosen) {
                chosen->trigger();
            }
            menu->hideTopLevelMenu();
        });
        look.start();
        // A row outside the viewport would give a point that hits nothing, so it is scrolled into
        // view first. visualRect() is in the viewport's coordinates, the ones the signal carries
        // for an item view.
        page.treeViewFolders->scrollTo(index);
        Q_EMIT page.treeViewFolders->customContextMenuRequested(page.treeViewFolders->visualRect(index).center());
        return entries;
    }

private Q_SLOTS:
    // The order matters: resources before the style sheet that uses them, the settings and the
    // task plugin before anything that makes an agent, the server's tasks before signing in, and
    // the page before the agent. If a check fails here, Qt Test runs none of the test slots.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        // Pictures in the dark theme come from a run of their own: the painters take their
        // colours once per process.
        if (qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark")) {
            // The theme is found by its name and set by its index. If no theme has that name, the
            // current one stays.
            ThemeManager* themes = ThemeManager::instance();
            const auto schemes = themes->themes();
            for (int i = 0; i < schemes.size(); ++i) {
                if (schemes.at(i).name() == QLatin1String("Space")) {
                    themes->setCurrentTheme(i);
                }
            }
        }
        qApp->setStyleSheet(ThemeManager::instance()->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
        ThemePalette::applyCurrentThemeToKit();
        // Registered before the agent is made further down, so that the task module is known when
        // alice's account is set up.
        Tasks::TaskManager::registerPlugin();
        // Application settings go to a file in the temporary directory. It starts out empty, and
        // so the page comes up in its default layout, which the first test checks.
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        QVERIFY(m_server.start());
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_server.server.withState([&](XimssTest::ServerState& state) {
            // This preference names the account's main task list. bound() and the end of this slot
            // wait until the bridge reports the same name, which proves that the preferences have
            // been read.
            state.findAccount(QStringLiteral("alice"))
                ->prefs.insert(
                    QStringLiteral("TasksBox"), XimssTest::XmlElement(QStringLiteral("TasksBox")).setText(Main));
            XimssTest::resetTaskList(state, QStringLiteral("alice"), Main);
            XimssTest::resetTaskList(state, QStringLiteral("alice"), Work);
            // The four tasks are chosen so that every filter has a different answer: "Report" has
            // priority 1 and is due in two days, "Late review" was due two days ago, "Plain" has
            // no deadline, and "Done" is complete although its deadline is still ahead. Only
            // "Report" is in the main list; the other three are in Work.
            XimssTest::putTask(state, QStringLiteral("alice"), Main,
                Vtodo(QStringLiteral("p-1"), QStringLiteral("Report"),
                    QStringLiteral("<description>Quarterly figures</description><priority>1</priority><due>%1</due>")
                        .arg(Stamp(now.addDays(2)))));
            XimssTest::putTask(state, QStringLiteral("alice"), Work,
                Vtodo(QStringLiteral("p-2"), QStringLiteral("Late review"),
                    QStringLiteral("<due>%1</due>").arg(Stamp(now.addDays(-2)))));
            XimssTest::putTask(
                state, QStringLiteral("alice"), Work, Vtodo(QStringLiteral("p-3"), QStringLiteral("Plain"), QString()));
            XimssTest::putTask(state, QStringLiteral("alice"), Work,
                Vtodo(QStringLiteral("p-4"), QStringLiteral("Done"),
                    QStringLiteral("<percent-complete>100</percent-complete><due>%1</due>")
                        .arg(Stamp(now.addDays(1)))));
        });
        m_page = std::make_unique<TaskWidget>();
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        m_alice = AgentManager::instance()->createNewAgent(info);
        // The spy is connected before prepareState(), so that a quick sign-in cannot pass unseen
        // and leave wait() to time out.
        QSignalSpy authorized(m_alice, &XIMSSAgent::authorized);
        m_alice->prepareState();
        QVERIFY(authorized.wait(10000));
        // The page follows the current account, so it is this call, after the sign-in, that leads
        // to currentBridge() being set.
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QTRY_VERIFY_WITH_TIMEOUT(m_page->currentBridge() && m_page->currentBridge()->isSyncFinished(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_page->currentBridge()->settings()->mainMailbox(), Main, 10000);
    }
    // Runs before every test slot and puts the shared page back to the list view with all tasks,
    // no search, no filter and no selection. It does not touch tasks, hidden columns or the
    // choices in the filter button's menu; those last for the run, and the choices have no effect
    // while the button is unchecked.
    void init()
    {
        m_page->setCurrentView(TaskWidget::ListView);
        QTest::mouseClick(m_page->btnAll, Qt::LeftButton);
        m_page->searchWidget->getLineEdit()->clear();
        m_page->btnFilter->setChecked(false);
        m_page->tableView->selectionModel()->clearSelection();
    }
    // Done here while the other members still exist. The pointer may be empty if set-up stopped
    // before the page was made, and reset() allows that.
    void cleanupTestCase() { m_page.reset(); }

    // Has to come before any slot that publishes: it expects exactly the four seeded tasks in the
    // proxy and both views, and a page that was never folded or laid out before.
    void thePageShowsTheCurrentAccountsTasks()
    {
        TaskWidget& page = *m_page;
        page.resize(1280, 760);
        page.show();
        QVERIFY(bound(page));
        // A page made with nothing stored shows its left column, and its fold button says so.
        QVERIFY(page.frameFilters->isVisible() && page.frameFilters->width() > 0);
        QVERIFY(!page.btnCollapseView->isChecked());
        // The page's colours are all filled in: the header text in the secondary text colour,
        // the splitter in the line colour.
        QVERIFY2(!page.styleSheet().contains(QLatin1Char('%')), qPrintable(page.styleSheet()));
        ThemeManager* theme = ThemeManager::instance();
        QVERIFY(page.styleSheet().contains(QStringLiteral("QHeaderView::section { font-size: 12px; color: %1;")
                                               .arg(theme->colorString(ColorName::TxtAlt))));
        QVERIFY(page.styleSheet().contains(
            QStringLiteral("#splitter::handle { background-color: %1;").arg(theme->colorString(ColorName::FgLine))));
        TaskManagerBridge* bridge = page.currentBridge();
        // The proxy must read the bridge's own model and not a copy; changes the bridge makes at
        // once are seen in the views only through this link.
        QCOMPARE(page.taskProxy()->sourceModel(), static_cast<QAbstractItemModel*>(bridge->taskModel()));
        QCOMPARE(rows(page.taskProxy()), (QStringList { "Done", "Late review", "Plain", "Report" }));
        QCOMPARE(page.listView->model()->rowCount(), 4);
        QCOMPARE(page.tableView->model()->rowCount(), 4);
        // One overdue task: the module badge.
        QCOMPARE(page.unreadCount(), 1);
        // The tree: "Projects" with Work; the taskbox is not listed.
        QTRY_COMPARE(page.treeViewFolders->model()->rowCount(), 1);
        const QModelIndex root = page.treeViewFolders->model()->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("Projects"));
        QCOMPARE(page.treeViewFolders->model()->rowCount(root), 1);
        QCOMPARE(page.treeViewFolders->model()->index(0, 0, root).data().toString(), Work);
        QCOMPARE(page.lblStatus->text(), QStringLiteral("All"));
        // In the list view the details pane stays visible without a selection and shows the
        // placeholder; the table, further down, hides the pane instead.
        QVERIFY(page.taskViewerPages->isVisible());
        QCOMPARE(page.taskViewerPages->currentWidget(), static_cast<QWidget*>(page.taskViewerPlaceholder));
        QTest::qWait(0); // only lets the layout run before the picture
        picture(page, QStringLiteral("task-page-list"));

        page.setCurrentView(TaskWidget::TableView);
        QCOMPARE(page.stackedWidget->currentWidget(), static_cast<QWidget*>(page.tableView));
        // In the table the details show only with a selection.
        QVERIFY(!page.taskViewerPages->isVisible());
        select(page, { QStringLiteral("Report") });
        QVERIFY(page.taskViewerPages->isVisible());
        QCOMPARE(page.taskViewerPages->currentWidget(), static_cast<QWidget*>(page.taskViewer));
        picture(page, QStringLiteral("task-page-table"));
        picture(*page.taskViewer, QStringLiteral("task-details"));
        // The task menu; its "Move..." page is the task-list picker with the task's list marked.
        QString marked;
        // Written out instead of calling taskMenu(), because the move page has to be opened and
        // pictured while the main menu is still up.
        QTimer::singleShot(50, this, [&] {
            auto* menu = page.findChild<TaskContextMenu*>();
            if (!menu) {
                return;
            }
            if (MaerluneTest::waitForWindowExposed(menu)) {
                picture(*menu, QStringLiteral("task-menu"));
            }
            // The move page is a submenu among the menu's children, found by the text of the
            // action that opens it. Inside this loop "page" is that submenu and hides the task
            // page of the same name.
            for (auto* page : menu->findChildren<LibUi::PopupMenu*>()) {
                if (page->menuAction() && page->menuAction()->text() == QLatin1String("Move...")) {
                    page->popup(menu->geometry().topRight());
                    ProjectPickerWidget* picker = nullptr;
                    // The picker may be made and filled only after its page is shown, so its
                    // visibility and its rows are waited for before the marked list is read.
                    if (MaerluneTest::waitFor(
                            [&] {
                                picker = page->findChild<ProjectPickerWidget*>();
                                return picker && picker->isVisible() && picker->combinedModel()->rowCount() > 0;
                            },
                            5000)) {
                        marked = picker->currentSelection();
                        picture(*page, QStringLiteral("task-menu-move"));
                    }
                }
            }
            menu->hideTopLevelMenu();
        });
        page.doTaskContextMenu();
        // "Report" is in the main list, so that list must be marked. If the menu, the page or the
        // picker was missing, the text is still empty and this fails.
        QCOMPARE(marked, Main);
        // The selection is the list view's too.
        QCOMPARE(page.listView->selectionModel()->selectedRows().size(), 1);
        page.tableView->selectionModel()->clearSelection();
        QVERIFY(!page.taskViewerPages->isVisible());
    }

    // Relies on the four seeded tasks being the only ones. Each button is clicked as a user would,
    // and the proxy's rows are compared at once, since filtering needs no answer from the server.
    void filtersSearchAndTheTree()
    {
        TaskWidget& page = *m_page;
        QVERIFY(bound(page));
        QTest::mouseClick(page.btnCompleted, Qt::LeftButton);
        QCOMPARE(rows(page.taskProxy()), QStringList { "Done" });
        QCOMPARE(page.lblStatus->text(), QStringLiteral("Completed"));
        // Of the four tasks only "Report" is open with a deadline still ahead: "Late review" is
        // overdue, "Plain" has no deadline and "Done" is complete.
        QTest::mouseClick(page.btnBucket, Qt::LeftButton);
        QCOMPARE(rows(page.taskProxy()), QStringList { "Report" });
        QTest::mouseClick(page.btnNoDeadline, Qt::LeftButton);
        QCOMPARE(rows(page.taskProxy()), QStringList { "Plain" });

        // A list of the tree: its tasks only, its name above them, no smart filter checked.
        QAbstractItemModel* tree = page.treeViewFolders->model();
        QTRY_COMPARE(tree->rowCount(tree->index(0, 0)), 1);
        const QModelIndex work = tree->index(0, 0, tree->index(0, 0));
        // Work holds three of the tasks, so "Report" from the main list must drop out, while
        // "Done" stays although it is complete: a list is shown without regard to status.
        page.onProjectClicked(work);
        QCOMPARE(rows(page.taskProxy()), (QStringList { "Done", "Late review", "Plain" }));
        QCOMPARE(page.lblStatus->text(), Work);
        QVERIFY(!page.bgSmartFilters->checkedButton());
        QVERIFY(page.btnCreateTask->isEnabled());
        // The root changes nothing.
        page.onProjectClicked(tree->index(0, 0));
        QCOMPARE(page.lblStatus->text(), Work);
        QTest::mouseClick(page.btnAll, Qt::LeftButton);
        QCOMPARE(page.taskProxy()->rowCount(), 4);

        // The word is only in the description of "Report", and there as "Quarterly". The one hit
        // thus shows that the search reads more than the subject and ignores case.
        QTest::keyClicks(page.searchWidget->getLineEdit(), QStringLiteral("QUARTERLY"));
        QCOMPARE(rows(page.taskProxy()), QStringList { "Report" });
        page.searchWidget->getLineEdit()->clear();
        QCOMPARE(page.taskProxy()->rowCount(), 4);

        // "High Priority" checks the filter button; unchecking the button shows all again.
        LibUi::PopupMenu* menu = page.btnFilter->menu();
        QAction* high = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("High Priority")) {
                high = action;
            }
        }
        QVERIFY(high);
        high->setChecked(true);
        QVERIFY(page.btnFilter->isChecked());
        QCOMPARE(rows(page.taskProxy()), QStringList { "Report" });
        // The button switches the chosen filters off and on without forgetting them: the rows go
        // from 1 to 4 and back to 1, while "High Priority" keeps its check throughout. init()
        // unchecks the button again for the next slot.
        page.btnFilter->setChecked(false);
        QCOMPARE(page.taskProxy()->rowCount(), 4);
        QVERIFY(high->isChecked());
        page.btnFilter->setChecked(true);
        QCOMPARE(page.taskProxy()->rowCount(), 1);
    }

    // The list menu of the tree: none on the root "Projects"; on a list of the user's,
    // "Rename...", "Remove" and "Update Color...". A list made with the create dialog reaches
    // the tree once the server has it; renaming and removing go to the server as well, and
    // removal asks first.
    void theListMenuRenamesAndRemovesLists()
    {
        TaskWidget& page = *m_page;
        page.show();
        QVERIFY(bound(page));
        QAbstractItemModel* tree = page.treeViewFolders->model();
        const QModelIndex root = tree->index(0, 0);
        // The empty list means that no menu opened at all, not that a menu without entries did.
        QVERIFY(listMenu(page, root).isEmpty());

        {
            // The namer must exist before the click, as the click returns only when the dialog is
            // closed; that is also why its flag can be read on the line after it.
            DialogNamer namer(QStringLiteral("Errands"));
            QTest::mouseClick(page.btnCreateFolder, Qt::LeftButton);
            QVERIFY(namer.named);
        }
        // The tree is waited for first. The list gets there only after the server has accepted it,
        // so the server can then be asked without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(listRow(page, QStringLiteral("Errands")).isValid(), 15000);
        QVERIFY(serverHasList(QStringLiteral("Errands")));
        QCOMPARE(listMenu(page, listRow(page, QStringLiteral("Errands"))),
            (QStringList { "Rename...", "Remove", "Update Color..." }));
        // A right-click chooses the list, as a click does.
        QCOMPARE(page.lblStatus->text(), QStringLiteral("Errands"));

        {
            DialogNamer namer(QStringLiteral("Chores"));
            listMenu(page, listRow(page, QStringLiteral("Errands")), QStringLiteral("Rename..."));
            QVERIFY(namer.named);
        }
        // The rename is done when the server has the new name and no longer the old one. The tree
        // follows separately, so it gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(serverHasList(QStringLiteral("Chores")), 15000);
        QVERIFY(!serverHasList(QStringLiteral("Errands")));
        QTRY_VERIFY_WITH_TIMEOUT(listRow(page, QStringLiteral("Chores")).isValid(), 15000);

        {
            // The question must name the list, and Cancel must leave it on the server. The same
            // entry is then chosen again and confirmed, so both answers are tried on one list.
            Answerer answer(QStringLiteral("Cancel"));
            listMenu(page, listRow(page, QStringLiteral("Chores")), QStringLiteral("Remove"));
            QCOMPARE(answer.asked.size(), 1);
            QVERIFY2(answer.asked.first().contains(QLatin1String("<i>Chores</i>")), qPrintable(answer.asked.first()));
        }
        QVERIFY(serverHasList(QStringLiteral("Chores")));
        {
            Answerer answer(QStringLiteral("Delete"));
            listMenu(page, listRow(page, QStringLiteral("Chores")), QStringLiteral("Remove"));
            QCOMPARE(answer.asked.size(), 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!serverHasList(QStringLiteral("Chores")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!listRow(page, QStringLiteral("Chores")).isValid(), 15000);
        // The removed list was the chosen one. Work and then All are chosen, so that the page is
        // left on something that exists.
        page.onProjectClicked(listRow(page, Work));
        QTest::mouseClick(page.btnAll, Qt::LeftButton);
    }

    // A list made on another device (the server has it, nothing told this session) is in the
    // tree once the page is shown again; it stayed away until the program started again.
    void aListMadeOnAnotherDeviceAppearsWhenThePageIsShown()
    {
        TaskWidget& page = *m_page;
        page.show();
        QVERIFY(bound(page));
        // The store is changed directly and not by a command of this session, so nothing the page
        // did can explain the new list.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), QStringLiteral("Holidays"));
        });
        // Still missing here, which makes the check after hide() and show() mean something: it is
        // the showing that brings the list in.
        QVERIFY(!listRow(page, QStringLiteral("Holidays")).isValid());
        page.hide();
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(listRow(page, QStringLiteral("Holidays")).isValid(), 15000);
        // Taken away in the server's store only, so that later slots find the lists there as they
        // were.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.remove(QStringLiteral("Holidays"));
        });
    }

    void theTableHeaderMenuHidesAndShowsColumns()
    {
        TaskWidget& page = *m_page;
        QVERIFY(bound(page));
        QStringList offered;
        // Armed first, as onTableHeaderContextMenu() returns only after the menu is hidden;
        // "offered" would otherwise still be empty at the comparison.
        QTimer::singleShot(50, this, [&] {
            auto* menu = page.findChild<LibUi::PopupMenu*>(QStringLiteral("tableHeaderMenu"));
            if (!menu) {
                return;
            }
            for (QAction* action : menu->actions()) {
                offered << action->text();
            }
            // The menu reports the trigger before the check flips: Status is shown, so hidden.
            for (QAction* action : menu->actions()) {
                if (action->text() == QLatin1String("Status")) {
                    // The signal is emitted by hand with the action's check untouched. Using
                    // trigger() on the action would flip the check as well, and the handler would
                    // meet a different state.
                    Q_EMIT menu->triggered(action);
                }
            }
            menu->hideTopLevelMenu();
        });
        page.onTableHeaderContextMenu();
        // The subject column is not among the entries, so it cannot be hidden. Separators are not
        // skipped while collecting, so the comparison also shows that there are none. Status stays
        // hidden for the slots after this one, none of which needs that column.
        QCOMPARE(offered, (QStringList { "Deadline", "Status", "Priority", "Project", "Organizer", "Assignee" }));
        QVERIFY(page.tableView->isColumnHidden(TaskListModel::Status));
    }

    void selectionFillsTheDetails()
    {
        TaskWidget& page = *m_page;
        page.show();
        QVERIFY(bound(page));
        select(page, { QStringLiteral("Report") });
        QCOMPARE(page.taskViewerPages->currentWidget(), static_cast<QWidget*>(page.taskViewer));
        TaskViewWidget* details = page.taskViewer;
        QCOMPARE(details->findChild<QLabel*>(QStringLiteral("lblName"))->text(), QStringLiteral("Report"));
        QCOMPARE(
            details->findChild<QLabel*>(QStringLiteral("lblDescription"))->text(), QStringLiteral("Quarterly figures"));
        // The main list is shown by its display name "Taskbox" and not by its mailbox name
        // "Tasks". With no completion stored, the status is New.
        QCOMPARE(details->projectBadge()->title(), QStringLiteral("Taskbox"));
        QCOMPARE(details->statusBadge()->title(), QStringLiteral("New"));
        QVERIFY(details->findChild<QWidget*>(QStringLiteral("deadlineBadge")));
        QCOMPARE(details->findChild<QLabel*>(QStringLiteral("lblOrgUsername"))->text(), QStringLiteral("Alice"));
        // An empty selection in the list view: the placeholder.
        page.listView->selectionModel()->clearSelection();
        QCOMPARE(page.taskViewerPages->currentWidget(), static_cast<QWidget*>(page.taskViewerPlaceholder));
        // So too after the table, where a task was chosen and let go (the pane hid there): the list
        // view showed that task's details although nothing was selected.
        page.setCurrentView(TaskWidget::TableView);
        select(page, { QStringLiteral("Report") });
        QVERIFY(page.taskViewerPages->isVisible());
        page.tableView->selectionModel()->clearSelection();
        QVERIFY(!page.taskViewerPages->isVisible());
        // Going back to the list view must both show the pane again and put the placeholder in it;
        // the table had only hidden the pane, with "Report" as the last task in it.
        page.setCurrentView(TaskWidget::ListView);
        QVERIFY(page.taskViewerPages->isVisible());
        QCOMPARE(page.taskViewerPages->currentWidget(), static_cast<QWidget*>(page.taskViewerPlaceholder));
        // An item without its list clears the view rather than showing a task of no list.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("item.projectItem")));
        // The default item has no projectItem(), which the view reports as a critical message.
        // That message is announced on the line before: Qt Test keeps it out of the log and fails
        // the test if it does not come.
        details->setTask(TaskItem());
        QVERIFY(!details->projectBadge());
        QCOMPARE(details->mailbox(), QString());
    }

    // A language switch with a task shown: its list, status and deadline badges and the list
    // view's day titles speak the new language, as they do for a task chosen after it (the
    // details kept "Taskbox" and "New").
    void theDetailsFollowALanguageSwitch()
    {
        TaskWidget& page = *m_page;
        page.show();
        QVERIFY(bound(page));
        select(page, { QStringLiteral("Report") });
        TaskViewWidget* details = page.taskViewer;
        QCOMPARE(details->projectBadge()->title(), QStringLiteral("Taskbox"));
        const auto deadlineTitle = [details] {
            auto* badge = details->findChild<BadgeWidget*>(QStringLiteral("deadlineBadge"));
            return badge ? badge->title() : QString();
        };
        // Worked out anew on every call, in the language and zone of that moment, so the waiting
        // comparison below follows the switch instead of holding on to the first text.
        const auto expectedDeadline = [details] {
            return TaskItemHelper::DateToStringLocale(details->task().endAt.toTimeZone(TaskHelper::DeadlineZone()));
        };
        QCOMPARE(deadlineTitle(), expectedDeadline());
        const QString englishDeadline = deadlineTitle();
        LanguageManager& languages = LanguageManager::instance();
        const QString english = QLocale::languageToString(QLocale::English);
        // English comes last, so that the run goes on in the language it started with and the
        // checks after the loop can compare with the first texts.
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), english }) {
            languages.setCurrentLanguage(language);
            // Proves that the translation was loaded. Without it, badge and expected text could
            // both still be "Taskbox" and the next comparison would pass with nothing translated.
            QVERIFY(ProjectItem::TaskboxLocaleString() != QLatin1String("Taskbox") || language == english);
            // The badges may be made again only on a later turn of the event loop, so they are
            // waited for rather than read straight after the switch.
            QTRY_COMPARE(details->projectBadge()->title(), ProjectItem::TaskboxLocaleString());
            QTRY_COMPARE(details->statusBadge()->title(), TaskStatus::StatusToString(TaskStatus::New));
            QTRY_COMPARE(deadlineTitle(), expectedDeadline());
            if (language != english)
                QVERIFY(deadlineTitle() != englishDeadline);
        }
        QCOMPARE(details->statusBadge()->title(), QStringLiteral("New"));
        QCOMPARE(deadlineTitle(), englishDeadline);
    }

    // The list's day titles write the day as the rows under them write their deadlines, in the
    // interface language: in Russian a title "06 Янв 2030" stood over a row's "6 янв. 2030" (and
    // "06 Jan 2030" over "6 Jan 2030" in English).
    void theDayTitlesWriteTheDayAsTheRowsDo()
    {
        TaskWidget& page = *m_page;
        page.resize(1280, 760);
        page.show();
        QVERIFY(bound(page));
        // The 6th (one digit) of a January in another year: the rows write the year too.
        const QDate day(QDate::currentDate().year() + 3, 1, 6);
        // Noon in the deadline zone is stored as UTC, and the row's date is turned back to the
        // same zone before it is written, so both name the 6th whatever the machine's own zone is.
        QVERIFY(publish(
            page, Work, QStringLiteral("Far ahead"), QDateTime(day, QTime(12, 0), TaskHelper::DeadlineZone()).toUTC()));
        const QAbstractItemModel* list = page.listView->model();
        // Both lambdas look the row up again on each call: a language change may rebuild the
        // categories, and an index kept from before would no longer be good.
        const auto title
            = [list] { return rowOf(list, QStringLiteral("Far ahead")).data(LibItemViews::CategoryRole).toString(); };
        const auto rowDate = [list] {
            const QModelIndex row = rowOf(list, QStringLiteral("Far ahead"));
            return TaskItemHelper::DateToStringLocale(
                row.data(TaskListModel::DeadlineRole).toDateTime().toTimeZone(TaskHelper::DeadlineZone()));
        };
        QTRY_VERIFY(!title().isEmpty());
        const QString english = QLocale::languageToString(QLocale::English);
        // Puts English back also when a check in the loop fails, since a failed check returns from
        // the slot at once.
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        QStringList titles;
        for (const QString& language : { QStringLiteral("Russian"), QStringLiteral("German"), english }) {
            LanguageManager::instance().setCurrentLanguage(language);
            const QLocale locale = LanguageManager::toLocale(language);
            // The expected day without a leading zero and with the year. For 2030 in English this
            // is "6 Jan 2030", and the title over the row must start with just that, followed by
            // the bullet.
            const QString written = locale.toString(day, QStringLiteral("d MMM yyyy"));
            QCOMPARE(rowDate(), written);
            const QString weekday = locale.dayName(day.dayOfWeek());
            QTRY_VERIFY2(title().startsWith(written + QStringLiteral(" \u2022 ")),
                qPrintable(QStringLiteral("%1: \"%2\" over \"%3\"").arg(language, title(), written)));
            // The first letter of the weekday is left out of the comparison, because a title may
            // begin it with a capital where the locale writes it small. For 6 January 2030 in
            // English the title has to end in "unday".
            QVERIFY2(title().endsWith(weekday.mid(1)), qPrintable(title()));
            titles << title();
            // The picture once the details pane (made again a turn after the change) and the
            // layouts have followed too.
            if (BadgeWidget* status = page.taskViewer->statusBadge()) {
                QTRY_COMPARE(
                    status->title(), TaskStatus::StatusToString(TaskStatus::GetStatusForTask(page.taskViewer->task())));
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            picture(page, QStringLiteral("task-page-dates-%1").arg(language.toLower()));
        }
        // removeDuplicates() returns how many it took out. None means that the three titles
        // differ, so the language really changed each time.
        QCOMPARE(titles.removeDuplicates(), 0);
    }

    // The check box of a row: the server gets the completed task, the list shows it done.
    void theCheckBoxCompletesTheTaskOnTheServer()
    {
        TaskWidget& page = *m_page;
        page.resize(1100, 700);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QVERIFY(bound(page));
        QVERIFY(publish(page, Work, QStringLiteral("Tick me")));
        // The index belongs to the task proxy, while the list view shows a categorising proxy on
        // top of it. It has to be mapped up one level before visualRect() can find the row.
        const QModelIndex source = rowOf(page.taskProxy(), QStringLiteral("Tick me"));
        QVERIFY(source.isValid());
        auto* categories = static_cast<QAbstractProxyModel*>(page.listView->model());
        const QRect rect = page.listView->visualRect(categories->mapFromSource(source));
        QVERIFY(rect.isValid());
        // The delegate tells where it takes clicks on the check box, so the test does not repeat
        // its geometry. The click goes to the viewport, which is where an item view gets its mouse
        // events and what visualRect() is measured in.
        const QPoint box = TaskListDelegate::CheckboxHitArea(rect).center();
        QTest::mouseClick(page.listView->viewport(), Qt::LeftButton, Qt::NoModifier, box);
        QTRY_VERIFY_WITH_TIMEOUT(
            serverText(Work, QStringLiteral("Tick me")).contains(QLatin1String("<percent-complete>100")), 15000);
        // The server having the change and the row showing it are separate events, so each is
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(
            rowOf(page.taskProxy(), QStringLiteral("Tick me")).data(TaskListModel::CompletedRole).toBool(), 15000);
    }

    // The menu's entries reach the actions: two own tasks get two edits.
    void theTaskMenuActsOnTheSelection()
    {
        TaskWidget& page = *m_page;
        page.show();
        QVERIFY(bound(page));
        QVERIFY(publish(page, Work, QStringLiteral("Menu one")));
        QVERIFY(publish(page, Work, QStringLiteral("Menu two")));
        select(page, { QStringLiteral("Menu one"), QStringLiteral("Menu two") });
        // The menu's signal is emitted directly, without opening the priority submenu. What is
        // tested is that the page applies one request to every selected task.
        const QStringList entries
            = taskMenu(page, [](TaskContextMenu& menu) { Q_EMIT menu.priorityChangeRequest(Tasks::Priority::High); });
        // Two tasks: no Edit..., Status or Duplicate...
        QCOMPARE(entries,
            (QStringList { "Today", "Tomorrow", "Next Week", "No Date", "Choose date...", "Priority", "Assignee...",
                "Move...", "Remove" }));
        // High priority is stored as 1, the value "Report" was seeded with. Each task is its own
        // edit and message, so both are looked at.
        QTRY_VERIFY_WITH_TIMEOUT(
            serverText(Work, QStringLiteral("Menu one")).contains(QLatin1String("<priority>1")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(
            serverText(Work, QStringLiteral("Menu two")).contains(QLatin1String("<priority>1")), 15000);
    }

    // A task with a file: the details show the file; "Email" and "Event" of its menu hand the
    // task to the mail and the event composers' registries with its subject, text, the
    // participants but the organiser as recipients, and its files to copy from its message.
    void theDetailsAndTheMenuCarryTheTasksFiles()
    {
        TaskWidget& page = *m_page;
        page.show();
        QVERIFY(bound(page));
        // Put straight into the store, with an attachment part and two attendees. Alice is both
        // organiser and attendee, which lets the test see that she is left out of the recipients.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::putTask(state, QStringLiteral("alice"), Work,
                Vtodo(QStringLiteral("p-compose"), QStringLiteral("Write to them"),
                    QStringLiteral("<description>Bring the notes</description>"
                                   "<attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\">MAILTO:bob@example.test</attendee>"
                                   "<attendee CN=\"Alice\" PARTSTAT=\"ACCEPTED\">MAILTO:alice@example.test"
                                   "</attendee>")),
                0,
                QList<QByteArray> { QByteArrayLiteral("Content-Type: text/plain; name=\"notes.txt\"\r\n"
                                                      "Content-Disposition: attachment; filename=\"notes.txt\"\r\n\r\n"
                                                      "the notes") });
        });
        TaskManagerBridge* bridge = page.currentBridge();
        QTRY_VERIFY_WITH_TIMEOUT(itemOf(bridge, QStringLiteral("Write to them")).projectItem(), 15000);
        // Kept to compare with the payloads: its uid and the file's part number are given by the
        // server and are not known beforehand.
        const Tasks::Task task = itemOf(bridge, QStringLiteral("Write to them")).task();
        QCOMPARE(task.files.size(), 1);

        // The details show the file, ready to open or download from the task's message.
        select(page, { QStringLiteral("Write to them") });
        auto* files = page.taskViewer->findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        QVERIFY(files);
        // isVisibleTo() asks whether the file area would show with the details, whatever the state
        // of the windows above. The count may come later than the selection, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(files->isVisibleTo(page.taskViewer) && files->countAttachments() == 1, 10000);
        QVERIFY(files->isEnabled());
        QCOMPARE(files->tiles().size(), 1);
        picture(*page.taskViewer, QStringLiteral("task-details-files"));
        // A task without files must empty the area and hide it; otherwise the files of the task
        // before it would seem to belong to this one.
        page.taskViewer->setTask(itemOf(bridge, QStringLiteral("Plain")));
        QVERIFY(!files->isVisibleTo(page.taskViewer));
        QCOMPARE(files->countAttachments(), 0);

        // The entries "Email" and "Event" lead to other modules, so the account must have both for
        // the comparison below to hold.
        QVERIFY(m_alice->hasModule(AgentModules::Module::Mail));
        QVERIFY(m_alice->hasModule(AgentModules::Module::Calendars));

        auto mails = QSharedPointer<ComposeRecorder<EmailComposeSdk>>::create();
        auto events = QSharedPointer<ComposeRecorder<EventComposeSdk>>::create();
        // From here to Remove() the recorders receive what the page composes. Both payload lists
        // must end with one entry: each turn of the loop triggers only its own menu entry.
        EmailComposeSdk::Register(mails);
        EventComposeSdk::Register(events);
        for (const QString& entry : { QStringLiteral("Email"), QStringLiteral("Event") }) {
            // Chosen again on each turn: the details were just switched to "Plain" by hand, and
            // the menu acts on the selection.
            select(page, { QStringLiteral("Write to them") });
            const QStringList entries = taskMenu(page, [&entry](TaskContextMenu& menu) {
                for (QAction* action : menu.actions()) {
                    if (action->text() == entry) {
                        action->trigger();
                    }
                }
            });
            // Assigned to bob: no Move...
            QCOMPARE(entries.mid(entries.indexOf(QStringLiteral("Duplicate..."))),
                (QStringList { "Duplicate...", "Email", "Event", "Remove" }));
        }
        EmailComposeSdk::Remove(mails);
        EventComposeSdk::Remove(events);

        QCOMPARE(mails->payloads.size(), 1);
        const EmailComposePayload& mail = mails->payloads.first();
        QCOMPARE(mail.subject, QStringLiteral("Write to them"));
        QCOMPARE(mail.body, QStringLiteral("Bring the notes"));
        // Of alice and bob only bob is left.
        QCOMPARE(mail.addresses.size(), 1);
        QCOMPARE(mail.addresses.first().getPeer(), QStringLiteral("bob@example.test"));
        QCOMPARE(mail.mailbox, Work);
        // Both uid values are brought to one type, as QCOMPARE does not compare different ones.
        QCOMPARE(mail.uid, qint64(task.uid));
        QCOMPARE(mail.files.size(), 1);
        QCOMPARE(mail.files.first().dispositionName(), QStringLiteral("notes.txt"));
        // The file is handed over by reference and not by content: the part number together with
        // the uid of the task's message says where to copy it from.
        QCOMPARE(mail.files.first().partID(), task.files.first().partId);
        QCOMPARE(mail.files.first().uploadID(), QString::number(task.uid));

        QCOMPARE(events->payloads.size(), 1);
        const EventComposePayload& event = events->payloads.first();
        QCOMPARE(event.subject, QStringLiteral("Write to them"));
        QCOMPARE(event.description, QStringLiteral("Bring the notes"));
        QVERIFY(event.location.isEmpty());
        QCOMPARE(event.addresses.size(), 1);
        QCOMPARE(event.addresses.first().getPeer(), QStringLiteral("bob@example.test"));
        QCOMPARE(event.files.size(), 1);
        QCOMPARE(event.mailbox, Work);
    }

    void theTaskActionsChangeTheServersTask()
    {
        TaskWidget& page = *m_page;
        QVERIFY(bound(page));
        // Each change is awaited on the server, and the bridge is let go idle before the next one
        // starts, so that every check is about one action alone.
        TaskManagerBridge* bridge = page.currentBridge();
        QVERIFY(publish(page, Work, QStringLiteral("Act on me")));
        const QDate day = QDate::currentDate().addDays(5);
        page.doSetTaskDeadline(itemOf(bridge, QStringLiteral("Act on me")), day, QTime(23, 59, 59));
        QTRY_VERIFY_WITH_TIMEOUT(serverText(Work, QStringLiteral("Act on me")).contains(QLatin1String("<due>")), 15000);
        // The bridge shows the deadline at once. Waiting until the item is no longer local makes
        // sure that the date compared next is the one that came back from the server.
        QTRY_VERIFY_WITH_TIMEOUT(itemOf(bridge, QStringLiteral("Act on me")).deadline().isValid()
                && !itemOf(bridge, QStringLiteral("Act on me")).isLocal(),
            15000);
        // Compared as a local date because the stored moment is UTC: at five hours behind UTC,
        // 23:59:59 on the 10th is 04:59:59 on the 11th, and the bare UTC date would be a day off.
        QCOMPARE(itemOf(bridge, QStringLiteral("Act on me")).deadline().toLocalTime().date(), day);

        // The same status sends nothing; In-process is completion 50.
        QTRY_VERIFY_WITH_TIMEOUT(bridge->queuedActions().isEmpty() && bridge->runningAction().isEmpty(), 15000);
        // The bridge was idle just before, so an empty queue right after the call proves that
        // setting New on a new task adds no action.
        page.doSetTaskStatus(itemOf(bridge, QStringLiteral("Act on me")), TaskStatus::New);
        QVERIFY(bridge->queuedActions().isEmpty());
        QVERIFY(bridge->runningAction().isEmpty());
        page.doSetTaskStatus(itemOf(bridge, QStringLiteral("Act on me")), TaskStatus::InProcess);
        QTRY_VERIFY_WITH_TIMEOUT(
            serverText(Work, QStringLiteral("Act on me")).contains(QLatin1String("<percent-complete>50")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(bridge->queuedActions().isEmpty() && bridge->runningAction().isEmpty(), 15000);

        page.doSetTaskAssignee(itemOf(bridge, QStringLiteral("Act on me")),
            Kestrune::Calendars::Attendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QString())));
        QTRY_VERIFY_WITH_TIMEOUT(
            serverText(Work, QStringLiteral("Act on me")).contains(QLatin1String("bob@example.test")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(bridge->queuedActions().isEmpty() && bridge->runningAction().isEmpty(), 15000);

        // A move: the task leaves Work for the main list on the server.
        QTRY_VERIFY_WITH_TIMEOUT(!itemOf(bridge, QStringLiteral("Act on me")).isLocal(), 15000);
        // A move shows on the server as two changes, the task arriving in one list and leaving the
        // other, so the two are waited for one after the other.
        page.doSetTaskProject(itemOf(bridge, QStringLiteral("Act on me")), Main);
        QTRY_VERIFY_WITH_TIMEOUT(serverSubjects(Main).contains(QStringLiteral("Act on me")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!serverSubjects(Work).contains(QStringLiteral("Act on me")), 15000);
    }

    void duplicateAndCreateOpenTheComposer()
    {
        TaskWidget& page = *m_page;
        QVERIFY(bound(page));
        TaskManagerBridge* bridge = page.currentBridge();
        // The composer is a window of its own and the call returns with it open, so it is looked
        // for among the visible top-level widgets.
        page.doDuplicateTask(itemOf(bridge, QStringLiteral("Report")));
        CreateTaskWidget* composer = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CreateTaskWidget*>(window); found && found->isVisible()) {
                composer = found;
            }
        }
        QVERIFY(composer);
        // The copy takes over what "Report" has: the main list, priority 1 read as High, and a
        // deadline. It is a new task all the same, hence not editing.
        QCOMPARE(composer->task().mailbox, Main);
        QCOMPARE(composer->task().priority, std::optional<Tasks::Priority>(Tasks::Priority::High));
        QVERIFY(composer->task().endAt.isValid());
        QVERIFY(!composer->isEditing());
        // Gone without the question about its changes.
        delete composer;

        QTest::mouseClick(page.btnToday, Qt::LeftButton);
        page.createTask();
        // The old composer has just been deleted. The pointer is cleared so that a search without
        // a result fails the check instead of leaving an address that is no longer good.
        composer = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CreateTaskWidget*>(window); found && found->isVisible()) {
                composer = found;
            }
        }
        QVERIFY(composer);
        // With the Today filter chosen, a new task starts with a deadline of today: midnight at
        // the current UTC date.
        QCOMPARE(composer->task().endAt.time(), QTime(0, 0));
        QCOMPARE(composer->task().endAt.date(), QDateTime::currentDateTimeUtc().date());
        // Gone without the question about its changes.
        delete composer;

        page.doEditTask(itemOf(bridge, QStringLiteral("Plain")));
        composer = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CreateTaskWidget*>(window); found && found->isVisible()) {
                composer = found;
            }
        }
        QVERIFY(composer);
        QVERIFY(composer->isEditing());
        // Gone without the question about its changes.
        delete composer;
    }

    // A task the server does not hold yet (made offline; here its publish is still on its
    // way) opens for editing from the list with a double click, as any other task does; the
    // edit goes after the publish, and the server holds the task once, with the edit.
    void aTaskNotOnTheServerYetOpensForEditing()
    {
        TaskWidget& page = *m_page;
        page.resize(1100, 700);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QVERIFY(bound(page));
        TaskManagerBridge* bridge = page.currentBridge();
        // The server holds its answer to the publish back for 3 seconds. In that time the task is
        // local only, and the double click and the opening of the composer must happen within it.
        m_server.server.injectFault(
            XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("calendarPublish")));
        // Sent through the bridge directly, because the publish() helper would wait for the
        // server's confirmation and the task would no longer be local.
        PublishActionPayload payload;
        payload.mailbox = Work;
        payload.subject = QStringLiteral("Made here");
        payload.priority = Tasks::Priority::Normal;
        payload.organizer = Kestrune::Mail::Address(m_alice->peer(), QStringLiteral("Alice"));
        bridge->publish(std::move(payload));
        QVERIFY(itemOf(bridge, QStringLiteral("Made here")).isLocal());

        const QModelIndex source = rowOf(page.taskProxy(), QStringLiteral("Made here"));
        QVERIFY(source.isValid());
        auto* categories = static_cast<QAbstractProxyModel*>(page.listView->model());
        // Earlier slots have filled the list, so the row may lie below the visible part; without
        // scrolling, the click would miss it.
        page.listView->scrollTo(categories->mapFromSource(source));
        const QRect rect = page.listView->visualRect(categories->mapFromSource(source));
        QVERIFY(rect.isValid());
        QSignalSpy doubleClicked(page.listView, &QAbstractItemView::doubleClicked);
        // A double click as the user makes it: the first click, then the second.
        QTest::mouseClick(page.listView->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(page.listView->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // Exactly one double click reached the view, so a composer that fails to open cannot be
        // blamed on a click that missed.
        QCOMPARE(doubleClicked.count(), 1);
        // Becomes null when the composer is destroyed, which is how the end of saving is noticed
        // below.
        QPointer<CreateTaskWidget> composer;
        // The lambda is called on the spot and so runs again at every retry; when it finds a
        // visible composer it also stores it for the checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (CreateTaskWidget* open : CreateTaskWidget::openComposers()) {
                    if (open->isVisible()) {
                        composer = open;
                    }
                }
                return !composer.isNull();
            }(),
            5000);
        QVERIFY(composer->isEditing());
        QCOMPARE(composer->task().subject, QStringLiteral("Made here"));
        // Still local, so the composer did open before the server had the task, and not after a
        // wait for it.
        QVERIFY(itemOf(bridge, QStringLiteral("Made here")).isLocal());
        composer->setSubject(QStringLiteral("Made here, edited"));
        QTest::mouseClick(composer->findChild<LibUi::AbstractButton*>(QStringLiteral("btnCreate")), Qt::LeftButton);
        QTRY_VERIFY(composer.isNull());

        // The wait is longer than elsewhere, since the delayed publish has to finish before the
        // edit can go. A count of exactly 1, with the first subject gone, shows that the edit
        // replaced the task and did not add a second one.
        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(Work).count(QStringLiteral("Made here, edited")), 1, 20000);
        QVERIFY(!serverSubjects(Work).contains(QStringLiteral("Made here")));
        QTRY_VERIFY_WITH_TIMEOUT(!itemOf(bridge, QStringLiteral("Made here, edited")).isLocal(), 15000);
        // Lifts the delay, so that the publishes of later slots are answered at once.
        m_server.server.clearScriptsAndFaults();
    }

    // Delete with nothing selected asks nothing; with one task it names it; Cancel keeps it.
    void removalAsksFirst()
    {
        TaskWidget& page = *m_page;
        page.show();
        QVERIFY(bound(page));
        {
            // init() has cleared the selection, so the call has no task to ask about. "Cancel" is
            // only there so that a box would be recorded and closed, not left to block the run.
            Answerer answer(QStringLiteral("Cancel"));
            page.onRemoveTaskShortcut();
            QTest::qWait(50); // proves that nothing is asked
            QVERIFY(answer.asked.isEmpty());
        }
        QVERIFY(publish(page, Work, QStringLiteral("Remove <me>")));
        select(page, { QStringLiteral("Remove <me>") });
        {
            Answerer answer(QStringLiteral("Cancel"));
            page.onRemoveTaskShortcut();
            QCOMPARE(answer.asked.size(), 1);
            // The box shows plain text: the subject as typed, no markup.
            QCOMPARE(answer.asked.first(), QStringLiteral("Are you sure you want to delete task Remove <me>?"));
        }
        // In the stored XML the angle brackets are escaped, so the subject is looked for in that
        // form. One copy is left after Cancel.
        QCOMPARE(serverSubjects(Work).count(QStringLiteral("Remove &lt;me&gt;")), 1);
        {
            Answerer answer(QStringLiteral("Delete"));
            page.onRemoveTaskShortcut();
            QCOMPARE(answer.asked.size(), 1);
        }
        // Checked without waiting: the row goes away at once, and the server follows later.
        QVERIFY(!rowOf(page.taskProxy(), QStringLiteral("Remove <me>")).isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!serverSubjects(Work).contains(QStringLiteral("Remove &lt;me&gt;")), 15000);
    }

    // A change the server refuses is shown at once and taken back; a refused removal says so.
    // (The refusal travels as an exception through the actions' futures: it is caught there
    // also in a program that holds every module.)
    void refusedChangesAreTakenBack()
    {
        TaskWidget& page = *m_page;
        QVERIFY(bound(page));
        TaskManagerBridge* bridge = page.currentBridge();
        QVERIFY(publish(page, Work, QStringLiteral("Refused")));
        // The task had to be published before this, as from here on every calendarOpen fails until
        // clearScriptsAndFaults() is called.
        m_server.server.scriptReply(QStringLiteral("calendarOpen"),
            XimssTest::ScriptedReply::error(5, QStringLiteral("mailbox does not exist")).always());
        // Three states are followed: Low and local right after the call, then no longer local once
        // the refusal is in, and Normal again, the value given by publish().
        page.doSetTaskPriority(itemOf(bridge, QStringLiteral("Refused")), Tasks::Priority::Low);
        QCOMPARE(itemOf(bridge, QStringLiteral("Refused")).priority(), Tasks::Priority::Low);
        QVERIFY(itemOf(bridge, QStringLiteral("Refused")).isLocal());
        QTRY_VERIFY_WITH_TIMEOUT(!itemOf(bridge, QStringLiteral("Refused")).isLocal(), 15000);
        QCOMPARE(itemOf(bridge, QStringLiteral("Refused")).priority(), Tasks::Priority::Normal);
        QTRY_VERIFY_WITH_TIMEOUT(bridge->runningAction().isEmpty(), 15000);

        select(page, { QStringLiteral("Refused") });
        {
            Answerer answer(QStringLiteral("Delete"));
            page.onRemoveTaskShortcut();
        }
        // Gone at once although the server will refuse; afterwards the item must come back into
        // the model by itself.
        QVERIFY(!itemOf(bridge, QStringLiteral("Refused")).projectItem());
        QTRY_VERIFY_WITH_TIMEOUT(itemOf(bridge, QStringLiteral("Refused")).projectItem(), 15000);
        // The notice is a top-level window and no child of the page, so it is looked for among the
        // application's windows.
        const auto bubbleShown = [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<TextBubbleWidget*>(window)) {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(bubbleShown(), 15000);
        // The script would otherwise refuse the changes of the next slot as well. The wait after
        // it leaves the bridge idle for that slot.
        m_server.server.clearScriptsAndFaults();
        QTRY_VERIFY_WITH_TIMEOUT(bridge->queuedActions().isEmpty() && bridge->runningAction().isEmpty(), 15000);
    }

    // The side pane's task list opens the page's task menu: its deadline and priority edits
    // reach the server.
    void theSidePanesListEditsDeadlineAndPriority()
    {
        TaskWidget& page = *m_page;
        QVERIFY(bound(page));
        TaskManagerBridge* bridge = page.currentBridge();
        QVERIFY(publish(page, Work, QStringLiteral("Side pane")));
        // The task gets a deadline first, so that taking it away at the end is a visible change on
        // the server.
        page.doSetTaskDeadline(
            itemOf(bridge, QStringLiteral("Side pane")), QDate::currentDate().addDays(3), QTime(23, 59, 59));
        QTRY_VERIFY_WITH_TIMEOUT(serverText(Work, QStringLiteral("Side pane")).contains(QLatin1String("<due>"))
                && !itemOf(bridge, QStringLiteral("Side pane")).isLocal() && bridge->queuedActions().isEmpty()
                && bridge->runningAction().isEmpty(),
            15000);
        EmbeddedModuleTaskWidget pane;
        // The pane shares the page's bridge and has no account of its own. It is a local object
        // and is gone before the next slot removes the account.
        pane.setBridge(bridge);
        auto* list = SidePaneTest::listOf(pane);
        QModelIndex row;
        // The row is assigned inside the condition, so each retry looks it up again and the last
        // one leaves a good index behind.
        QTRY_VERIFY_WITH_TIMEOUT((row = SidePaneTest::rowOf(pane, QStringLiteral("Side pane"))).isValid(), 10000);
        pane.resize(300, 500);
        pane.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&pane));
        list->scrollTo(row);
        QPoint point = list->visualRect(row).center();
        // The same pattern as taskMenu(), for the pane's list: the timer acts while the signal
        // below is still being handled. The point is captured by reference, so the new position
        // set before the second use counts. False means that no menu was found.
        const auto openAndSend = [&](std::function<void(TaskContextMenu*)> send) {
            bool opened = false;
            QTimer::singleShot(50, this, [&] {
                auto* menu = pane.findChild<TaskContextMenu*>();
                if (!menu) {
                    return;
                }
                opened = true;
                send(menu);
                menu->hideTopLevelMenu();
            });
            Q_EMIT list->customContextMenuRequested(point);
            return opened;
        };
        QVERIFY(openAndSend([](TaskContextMenu* menu) { Q_EMIT menu->priorityChangeRequest(Tasks::Priority::Low); }));
        // Low priority is stored as 9.
        QTRY_VERIFY_WITH_TIMEOUT(
            serverText(Work, QStringLiteral("Side pane")).contains(QLatin1String("<priority>9")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!itemOf(bridge, QStringLiteral("Side pane")).isLocal()
                && bridge->queuedActions().isEmpty() && bridge->runningAction().isEmpty(),
            15000);
        // The priority change may have replaced or moved the row, so the index and the click point
        // are taken again.
        QTRY_VERIFY_WITH_TIMEOUT((row = SidePaneTest::rowOf(pane, QStringLiteral("Side pane"))).isValid(), 10000);
        list->scrollTo(row);
        point = list->visualRect(row).center();
        // An invalid moment stands for no deadline, and the element must then be gone from the
        // stored task rather than be left empty.
        QVERIFY(openAndSend([](TaskContextMenu* menu) { Q_EMIT menu->deadlineChangeRequest(QDateTime()); }));
        QTRY_VERIFY_WITH_TIMEOUT(
            !serverText(Work, QStringLiteral("Side pane")).contains(QLatin1String("<due>")), 15000);
    }

    // Removing the account lets go of its bridge in the views, the details and the embeds
    // before the bridge is deleted.
    void removingTheAccountReleasesItsBridge()
    {
        // Must stay the last slot: afterwards the page has no bridge, and bound() would wait in
        // vain.
        TaskWidget& page = *m_page;
        QVERIFY(bound(page));
        select(page, { QStringLiteral("Report") });
        QCOMPARE(page.taskViewerPages->currentWidget(), static_cast<QWidget*>(page.taskViewer));
        TaskManagerBridge* bridge = page.currentBridge();
        QSignalSpy released(page.bridges(), &TaskBridges::bridgeAboutToBeRemoved);
        // Turns null when the model is deleted, which proves that the bridge's model is really
        // gone and not merely taken out of the views.
        QPointer<QAbstractItemModel> model(bridge->taskModel());
        // The manager's signal is emitted directly. The checks after it do not wait, so the
        // release and the deletion both have to happen within this call.
        Q_EMIT AgentManager::instance()->agentRemoved(m_alice->peer());
        QCOMPARE(released.size(), 1);
        QVERIFY(model.isNull());
        // The proxy keeps a source model, only one without rows, so the views go on with a valid,
        // empty model.
        QVERIFY(page.taskProxy()->sourceModel() != nullptr);
        QCOMPARE(page.taskProxy()->rowCount(), 0);
        QCOMPARE(page.taskViewerPages->currentWidget(), static_cast<QWidget*>(page.taskViewerPlaceholder));
        QCOMPARE(page.currentBridge(), nullptr);
        QCOMPARE(page.unreadCount(), 0);
        // Nothing of the page reaches for the gone bridge.
        page.toggleTaskCompletion(Main, 1);
        // These calls name a list and a uid, or use the selection, while there is no bridge; each
        // must do nothing. The events posted by them are then run, so that a late use of the old
        // bridge would still happen inside this test.
        page.onRemoveTaskShortcut();
        page.changeTaskPriority(Main, 1, Tasks::Priority::High);
        QCoreApplication::processEvents();
    }
};

// Makes the QApplication that widgets need and runs the slots in the order they are declared.
QTEST_MAIN(TestTaskPage)
#include "tst_taskpage.moc"
