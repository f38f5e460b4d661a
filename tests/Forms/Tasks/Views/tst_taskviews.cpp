// The task views' parts without a server: the task list model's roles and edits, the
// view-first edits that show a change before the server confirms it, the status of a task,
// the filter proxy, the list view's categories and their order, the deadline texts and
// options, and the check-box hits of the list and table painters.

#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Forms/Tasks/Models/TaskProxyModel.h"
#include "Forms/Tasks/Models/TaskStatus.h"
#include "Forms/Tasks/Models/ViewFirst.h"
#include "Forms/Tasks/TaskDelegates.h"
#include "Forms/Tasks/Views/ListViewCategoryModel.h"

#include <LibItemViews/CategoryRoles.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTranslator>
#include <QtTest/QTest>

using namespace TasksUi;
using Kestrune::Calendars::Attendee;
using Kestrune::Mail::Address;

namespace {

// The account's own address, handed to each model and also the organiser of each made task.
// Comparisons with it decide what counts as assigned to the user.
const QString Peer = QStringLiteral("alice@example.test");

// Sets the full name only; the tests identify a list by nothing else.
QSharedPointer<Kestrune::Mail::Mailbox> Folder(const QString& name)
{
    auto folder = QSharedPointer<Kestrune::Mail::Mailbox>::create();
    folder->setFullName(name);
    return folder;
}

// A plain task the user organises, with no deadline, attendees, files or completion. The iCalendar
// UID is built from uid alone, so MakeTask(1) for "Work" and for "Home" both get "t-1", which some
// tests use on purpose. The list name must fit the ProjectItem that the caller passes beside it.
Tasks::Task MakeTask(quint32 uid, const QString& subject, const QString& list = QStringLiteral("Work"))
{
    Tasks::Task task;
    task.mailbox = list;
    task.uid = uid;
    task.origUid = uid;
    task.taskUid = QStringLiteral("t-%1").arg(uid);
    task.subject = subject;
    task.isOrganizer = true;
    task.organizer = { Peer, QStringLiteral("Alice") };
    task.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    return task;
}

// NeedsAction stands for an attendee who has not answered, which suits tests where only the
// address counts.
Attendee Person(const QString& address, Kestrune::Calendars::Partstat partstat = Kestrune::Calendars::NeedsAction)
{
    return Attendee(Address(address, QString()), partstat);
}

// Takes any item model, so the same helper reads the task list and the proxies stacked on it. The
// texts come in the order of the model's rows, which makes it the usual check for both filtering
// and sorting.
QStringList Subjects(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        out << model.index(row, 0).data(TaskListModel::SubjectRole).toString();
    }
    return out;
}

} // namespace

class TestTaskViews : public QObject
{
    Q_OBJECT

    ProjectItem m_work { nullptr, Folder(QStringLiteral("Work")) };
    // Items receive plain pointers to these two lists. As members of the test object they outlive
    // each model, which is local to its test function.
    ProjectItem m_home { nullptr, Folder(QStringLiteral("Home")) };

    TaskItem item(quint32 uid, const QString& subject) { return TaskItem::Create(&m_work, MakeTask(uid, subject)); }

private Q_SLOTS:
    // Month names, weekdays and clock times are compared as text, so the locale must not depend on
    // the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // --- The model ---------------------------------------------------------------------------

    void rolesFollowTheTask()
    {
        TaskListModel model(Peer, nullptr);
        // Watches the model's signals and checks its consistency after each change; this mode
        // turns a violation into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Tasks::Task task = MakeTask(1, QStringLiteral("Report"));
        task.description = QStringLiteral("Draft");
        task.participants = { Person(QStringLiteral("ALICE@example.test")) };
        task.files = { { QStringLiteral("a.pdf"), QStringLiteral("2"), 10 } };
        model.addTask(TaskItem::Create(&m_work, task));
        const QModelIndex index = model.index(0, 0);
        QCOMPARE(index.data(TaskListModel::SubjectRole).toString(), QStringLiteral("Report"));
        QVERIFY(index.data(TaskListModel::HasDescriptionRole).toBool());
        QVERIFY(!index.data(TaskListModel::HasDeadlineRole).toBool());
        // Neither value was set on the task: a missing priority reads as 5 and a missing
        // completion as 0, so views need no special case for them.
        QCOMPARE(index.data(TaskListModel::PriorityRole).toInt(), 5);
        QCOMPARE(index.data(TaskListModel::CompletionRole).toInt(), 0);
        QVERIFY(index.data(TaskListModel::HasFilesRole).toBool());
        // Assigned to the account's own address, whatever its letter case.
        QVERIFY(index.data(TaskListModel::AssignedToMeRole).toBool());
        QCOMPARE(index.data(TaskListModel::MailboxRole).toString(), QStringLiteral("Work"));
        QCOMPARE(index.data(TaskListModel::ProjectRole).toString(), QStringLiteral("Work"));
        QCOMPARE(model.index(0, TaskListModel::Project).data().toString(), QStringLiteral("Work"));
        QCOMPARE(model.index(0, TaskListModel::Organizer).data().toString(), QStringLiteral("Alice"));
        QCOMPARE(model.headerData(TaskListModel::Deadline, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Deadline"));
        // Row 1 does not exist, so index() gives an invalid index and its data is an invalid
        // variant.
        QVERIFY(!model.index(1, 0).data(TaskListModel::SubjectRole).isValid());
        // Roles the model does not know, one above and one below the start of the user roles at
        // 256, must give an invalid value and not some neighbour's data.
        QVERIFY(!index.data(300).isValid());
        QVERIFY(!index.data(Qt::UserRole - 1).isValid());
    }

    void overdueIsKeptForTheItemsLife()
    {
        // The test makes a new item after each change of the task, so each answer comes from the
        // values the item was created with.
        Tasks::Task task = MakeTask(1, QStringLiteral("Late"));
        task.endAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        // 99 percent is still open: with a deadline one minute ago the task is overdue. At 100 it
        // is done, and a passed deadline no longer counts.
        task.completed = 99;
        QVERIFY(TaskItem::Create(&m_work, task).isOverdue());
        task.completed = 100;
        QVERIFY(!TaskItem::Create(&m_work, task).isOverdue());
        // Without a deadline nothing can be overdue, even with the completion unset.
        task.endAt = QDateTime();
        task.completed.reset();
        QVERIFY(!TaskItem::Create(&m_work, task).isOverdue());
    }

    // An update of an empty model reports no range: views would read rows that are not there.
    void updatingAnEmptyModelReportsNothing()
    {
        TaskListModel model(Peer, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // With no rows the last row would be -1, and a signal for such a range would mislead the
        // views.
        model.update();
        QCOMPARE(changed.size(), 0);
        model.addTask(item(1, QStringLiteral("One")));
        model.update();
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index, so this fixes the column at
        // which the reported range starts.
        QCOMPARE(changed.first().at(0).toModelIndex().column(), int(TaskListModel::Project));
    }

    void addingTakingAndExchanging()
    {
        TaskListModel model(Peer, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.addTask(item(1, QStringLiteral("One")));
        // Same list and same UID as the row before, so it is dropped: the first row keeps "One"
        // and no insertion is signalled. UID 1 of "Home" is a different task and gets its own row,
        // which makes two insertions in total.
        model.addTask(item(1, QStringLiteral("Again")));
        model.addTask(TaskItem::Create(&m_home, MakeTask(1, QStringLiteral("Other list"), QStringLiteral("Home"))));
        QCOMPARE(Subjects(model), (QStringList { "One", "Other list" }));
        QCOMPARE(inserted.size(), 2);

        // The expected message must really appear, or QTest fails the test. "t-2" is in no list,
        // and UID 9 is not in "Work"; both searches hand back nothing and leave the rows alone.
        QTest::ignoreMessage(QtDebugMsg, "Task(Mailbox: Home, ItemUID: t-2) not found");
        QVERIFY(!model.takeByItemUid(QStringLiteral("Home"), QStringLiteral("t-2")));
        QTest::ignoreMessage(QtDebugMsg, "Task(Mailbox: Work, UID: 9) not found");
        QVERIFY(!model.takeByUid(QStringLiteral("Work"), 9));

        // Exchange finds the iCalendar UID in any list and hands back what the row held.
        TaskItem edited = TaskItem::CreateLocal(&m_work, MakeTask(1, QStringLiteral("Edited")));
        QVERIFY(model.exchange(edited));
        QCOMPARE(Subjects(model), (QStringList { "Edited", "Other list" }));
        // The exchange is a swap: the row now holds the edit and the variable holds the old task.
        // A second call with the same variable therefore puts "One" back, which is what makes an
        // edit reversible.
        QCOMPARE(edited.subject(), QStringLiteral("One"));
        QVERIFY(model.exchange(edited));
        QCOMPARE(Subjects(model), (QStringList { "One", "Other list" }));

        // Taking removes the row and hands the item over, so the caller can still read its
        // subject.
        const auto taken = model.takeByOrigUid(QStringLiteral("Home"), 1);
        QVERIFY(taken);
        QCOMPARE(taken->subject(), QStringLiteral("Other list"));
        // A list name without tasks removes nothing.
        model.removeTasksByMailbox(QStringLiteral("Nowhere"));
        QCOMPARE(model.rowCount(), 1);
    }

    // A restarted server may number a stored task anew (another origUid for the same stored
    // message): the list keeps one row per stored message, the new report in the held row's
    // place; the same UID in another list is another message.
    void aStoredMessageNumberedAnewKeepsItsRow()
    {
        TaskListModel model(Peer, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Stored under UID 5 but still known by its first number 1, as an edited task is.
        Tasks::Task edited = MakeTask(5, QStringLiteral("Edited"));
        edited.origUid = 1;
        model.addTasks({ TaskItem::Create(&m_work, edited), item(6, QStringLiteral("Plain")),
            TaskItem::Create(&m_home, MakeTask(5, QStringLiteral("Home five"), QStringLiteral("Home"))) });
        QCOMPARE(Subjects(model), (QStringList { "Edited", "Plain", "Home five" }));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // UID 5 comes back with origUid 5 where the held row has 1, so the report replaces that
        // row in place. UID 6 comes back with the same numbers and changes nothing. This gives no
        // insertion and exactly one changed row.
        model.addTasks({ item(5, QStringLiteral("Edited, as reported again")), item(6, QStringLiteral("Plain")) });
        QCOMPARE(Subjects(model), (QStringList { "Edited, as reported again", "Plain", "Home five" }));
        QCOMPARE(
            model.index(0, 0).data(TaskListModel::SubjectRole).toString(), QStringLiteral("Edited, as reported again"));
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(changed.size(), 1);
        // The search by original UID follows the new numbering at once: 5 finds the row and the
        // former 1 finds nothing.
        QVERIFY(model.takeByOrigUid(QStringLiteral("Work"), 5));
        QVERIFY(!model.takeByOrigUid(QStringLiteral("Work"), 1));
    }

    // --- View-first edits --------------------------------------------------------------------

    // Reverting a shown new task never removes a task the model held before.
    void revertingAnAddKeepsATaskThatWasThere()
    {
        TaskListModel model(Peer, nullptr);
        model.addTask(item(1, QStringLiteral("Existing")));
        // Has the same list and UID as the row already there, so apply() adds nothing. The edit
        // has to know that, or revert() would take away "Existing".
        AddViewFirst add(model, TaskItem::CreateLocal(&m_work, MakeTask(1, QStringLiteral("Shown"))));
        add.apply();
        QCOMPARE(Subjects(model), QStringList { "Existing" });
        add.revert();
        QCOMPARE(Subjects(model), QStringList { "Existing" });
    }

    void anAddIsRevertedOnlyWhileItIsShown()
    {
        TaskListModel model(Peer, nullptr);
        AddViewFirst add(model, TaskItem::CreateLocal(&m_work, MakeTask(2, QStringLiteral("New"))));
        // Reverting before anything was applied must do nothing.
        add.revert();
        QCOMPARE(model.rowCount(), 0);
        add.apply();
        QCOMPARE(Subjects(model), QStringList { "New" });
        // A row shown ahead of the server is marked local, which tells it apart from one the
        // server has reported.
        QVERIFY(model.taskItems().first().isLocal());
        add.revert();
        QCOMPARE(model.rowCount(), 0);

        // The server's copy that took the shown one's place stays.
        add.apply();
        // Plays the server's answer: the shown row goes and a task with the same iCalendar UID but
        // UID 7 arrives. revert() cannot go by the iCalendar UID alone, or it would remove the
        // confirmed task.
        model.removeByUid(QStringLiteral("Work"), 2);
        Tasks::Task server = MakeTask(7, QStringLiteral("From server"));
        server.taskUid = QStringLiteral("t-2");
        model.addTask(TaskItem::Create(&m_work, server));
        add.revert();
        QCOMPARE(Subjects(model), QStringList { "From server" });
    }

    void anExchangeIsUndoneInPlace()
    {
        TaskListModel model(Peer, nullptr);
        model.addTask(item(1, QStringLiteral("First")));
        model.addTask(item(2, QStringLiteral("Second")));
        ExchangeViewFirst exchange(model, TaskItem::CreateLocal(&m_work, MakeTask(1, QStringLiteral("Edited"))));
        exchange.apply();
        // An exchange swaps, so a second swap would bring "First" back. Applying twice must have
        // the effect of applying once.
        exchange.apply();
        QCOMPARE(Subjects(model), (QStringList { "Edited", "Second" }));
        exchange.revert();
        QCOMPARE(Subjects(model), (QStringList { "First", "Second" }));
        // The original item itself returns, not a copy of the edit with the old subject, so it is
        // not local.
        QVERIFY(!model.taskItems().first().isLocal());

        // Without that UID nothing changes, neither way.
        ExchangeViewFirst none(model, TaskItem::CreateLocal(&m_work, MakeTask(5, QStringLiteral("Ghost"))));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Object with ItemUid =.*not found!")));
        none.apply();
        none.revert();
        QCOMPARE(Subjects(model), (QStringList { "First", "Second" }));
    }

    void aRemovalComesBackAsTheLastRow()
    {
        TaskListModel model(Peer, nullptr);
        model.addTask(item(1, QStringLiteral("First")));
        model.addTask(item(2, QStringLiteral("Second")));
        // Addresses the task by list and UID; the removed item has to be kept by the edit so that
        // it can return.
        RemoveViewFirst remove(model, QStringLiteral("Work"), 1);
        remove.apply();
        QCOMPARE(Subjects(model), QStringList { "Second" });
        remove.revert();
        // The second revert must not add the task again. "First" was row 0 and returns as row 1,
        // because the old position is not restored.
        remove.revert();
        QCOMPARE(Subjects(model), (QStringList { "Second", "First" }));
    }

    // --- Status ------------------------------------------------------------------------------

    void statusFollowsReplyOrCompletion_data()
    {
        // A completion of -1 means the value is left unset, which differs from an explicit 0. The
        // partstat is ignored where the assignee is empty.
        QTest::addColumn<QString>("assignee");
        QTest::addColumn<int>("partstat");
        QTest::addColumn<int>("completion");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("canChange");
        QTest::newRow("nobody, nothing done") << QString() << 0 << -1 << int(TaskStatus::New) << true;
        QTest::newRow("nobody, started") << QString() << 0 << 40 << int(TaskStatus::InProcess) << true;
        QTest::newRow("nobody, done") << QString() << 0 << 100 << int(TaskStatus::Completed) << true;
        QTest::newRow("nobody, zero") << QString() << 0 << 0 << int(TaskStatus::New) << true;
        // The assignee is the organiser's own address in capitals. Addresses compare without
        // regard to case, so this counts as the user's own task: the completion of 100 decides and
        // the Declined reply is ignored.
        QTest::newRow("organiser in other case")
            << QStringLiteral("ALICE@EXAMPLE.TEST") << int(Kestrune::Calendars::Declined) << 100
            << int(TaskStatus::Completed) << true;
        // With somebody else assigned, the reply decides: Declined wins over a completion of 100,
        // and the organiser may not change the status.
        QTest::newRow("bob declined") << QStringLiteral("bob@example.test") << int(Kestrune::Calendars::Declined) << 100
                                      << int(TaskStatus::Declined) << false;
        QTest::newRow("bob tentative") << QStringLiteral("bob@example.test") << int(Kestrune::Calendars::Tentative)
                                       << -1 << int(TaskStatus::Tentative) << false;
        // The reply alone completes the task, although no completion is set.
        QTest::newRow("bob completed") << QStringLiteral("bob@example.test") << int(Kestrune::Calendars::Completed)
                                       << -1 << int(TaskStatus::Completed) << false;
    }
    void statusFollowsReplyOrCompletion()
    {
        QFETCH(QString, assignee);
        QFETCH(int, partstat);
        QFETCH(int, completion);
        QFETCH(int, status);
        QFETCH(bool, canChange);
        Tasks::Task task = MakeTask(1, QStringLiteral("T"));
        if (!assignee.isEmpty()) {
            task.participants = { Person(assignee, static_cast<Kestrune::Calendars::Partstat>(partstat)) };
        }
        // A negative value leaves the optional empty, so "nothing done" and "zero" reach the code
        // as different inputs that must both give New.
        if (completion >= 0) {
            task.completed = static_cast<quint8>(completion);
        }
        QCOMPARE(int(TaskStatus::GetStatusForTask(task)), status);
        QCOMPARE(TaskStatus::CanChangeStatus(task), canChange);
        // The row is done (struck out, never overdue) exactly when the status says so: a task
        // the assignee completed stayed open on the organiser's list.
        QCOMPARE(TaskItem::Create(nullptr, task).isCompleted(), status == int(TaskStatus::Completed));
        // Somebody who does not organise the task cannot change its status this way, whatever the
        // row says.
        task.isOrganizer = false;
        QVERIFY(!TaskStatus::CanChangeStatus(task));
    }

    void statusesMapToReplies()
    {
        // New has no reply of its own and maps to NeedsAction, the state of an unanswered request.
        QCOMPARE(TaskStatus::GetPartstatFromStatus(TaskStatus::New), Kestrune::Calendars::NeedsAction);
        QCOMPARE(TaskStatus::GetPartstatFromStatus(TaskStatus::Tentative), Kestrune::Calendars::Tentative);
        QCOMPARE(TaskStatus::GetPartstatFromStatus(TaskStatus::Declined), Kestrune::Calendars::Declined);
        QCOMPARE(TaskStatus::GetPartstatFromStatus(TaskStatus::Completed), Kestrune::Calendars::Completed);
        QCOMPARE(TaskStatus::StatusToString(TaskStatus::InProcess), QStringLiteral("In-process"));
        QCOMPARE(TaskStatus::StatusColor(TaskStatus::Declined), QColor(QStringLiteral("#E1645B")));
        QCOMPARE(quint16(TaskStatus::StatusGlyph(TaskStatus::Completed)), quint16(0xF058));
        QCOMPARE(quint16(TaskStatus::StatusGlyph(TaskStatus::New)), quint16(0xF192));
    }

    // --- Filter proxy ------------------------------------------------------------------------

    void presetsSearchAndSwitches()
    {
        // Read once, so that all deadlines and starts below are measured from the same moment.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        TaskListModel model(Peer, nullptr);
        Tasks::Task dueLater = MakeTask(1, QStringLiteral("Due next month"));
        dueLater.endAt = now.addDays(31);
        dueLater.priority = Tasks::Priority::High;
        Tasks::Task startsTomorrow = MakeTask(2, QStringLiteral("Starts tomorrow"));
        startsTomorrow.startAt = now.addDays(1);
        Tasks::Task started = MakeTask(3, QStringLiteral("Started"));
        started.startAt = now.addDays(-1);
        started.description = QStringLiteral("the quarterly REPORT");
        Tasks::Task doneToday = MakeTask(4, QStringLiteral("Done today"));
        doneToday.completed = 100;
        // The task was due three days ago; what ties it to today is that it was finished and last
        // modified now.
        doneToday.lastModified = now;
        doneToday.endAt = now.addDays(-3);
        Tasks::Task lateOpen = MakeTask(5, QStringLiteral("Late report"));
        lateOpen.endAt = now.addDays(-1);
        // The only task given to somebody else, which the custom filters below have to tell apart
        // from unassigned ones.
        lateOpen.participants = { Person(QStringLiteral("bob@example.test")) };
        Tasks::Task mine = MakeTask(6, QStringLiteral("Mine"), QStringLiteral("Home"));
        // The user's own address in mixed case, so the filter for own tasks has to ignore case
        // too.
        mine.participants = { Person(QStringLiteral("Alice@Example.Test")) };
        mine.files = { { QStringLiteral("f"), QStringLiteral("2"), 1 } };
        for (const Tasks::Task& task : { dueLater, startsTomorrow, started, doneToday, lateOpen }) {
            model.addTask(TaskItem::Create(&m_work, task));
        }
        model.addTask(TaskItem::Create(&m_home, mine));

        TaskProxyModel proxy;
        proxy.setSourceModel(&model);
        QCOMPARE(proxy.rowCount(), 6);
        // Choosing a preset does not filter by itself: all six rows remain until
        // invalidateFilter() runs. A caller must do both.
        proxy.setFilter(TaskProxyModel::Completed);
        QCOMPARE(proxy.rowCount(), 6);
        proxy.invalidateFilter();
        QCOMPARE(Subjects(proxy), QStringList { "Done today" });
        proxy.setFilter(TaskProxyModel::Today);
        proxy.invalidateFilter();
        // "Starts tomorrow" is left out because its start lies ahead, and "Mine" because it has
        // neither a start nor a deadline. The task due next month stays.
        QCOMPARE(Subjects(proxy), (QStringList { "Due next month", "Started", "Done today", "Late report" }));
        proxy.setFilter(TaskProxyModel::Upcoming);
        proxy.invalidateFilter();
        // Only open tasks with a deadline remain, including the one already late. "Done today" has
        // a deadline but is finished.
        QCOMPARE(Subjects(proxy), (QStringList { "Due next month", "Late report" }));
        proxy.setFilter(TaskProxyModel::NoDeadline);
        proxy.invalidateFilter();
        // Goes by the deadline alone: a start date, past or future, does not matter.
        QCOMPARE(Subjects(proxy), (QStringList { "Starts tomorrow", "Started", "Mine" }));
        // The Inbox preset needs to know which list is the inbox; here it is "Home", so its single
        // task remains.
        proxy.setInbox(QStringLiteral("Home"));
        proxy.setFilter(TaskProxyModel::Inbox);
        proxy.invalidateFilter();
        QCOMPARE(Subjects(proxy), QStringList { "Mine" });
        // With the list cleared, the chosen preset matches no task at all. Naming "Work" then
        // brings back that list's five tasks.
        proxy.clearMailboxFilter();
        proxy.invalidateFilter();
        QCOMPARE(proxy.rowCount(), 0);
        proxy.setMailbox(QStringLiteral("Work"));
        proxy.invalidateFilter();
        QCOMPARE(proxy.rowCount(), 5);

        proxy.setFilter(TaskProxyModel::All);
        // Takes effect without invalidateFilter(), unlike a preset. The text is looked for in
        // subject and description without regard to case: "Started" matches by its description and
        // "Late report" by its subject.
        proxy.setStringFilter(QStringLiteral("REPORT"));
        QCOMPARE(Subjects(proxy), (QStringList { "Started", "Late report" }));
        proxy.setStringFilter(QString());

        // A custom filter also acts at once. This one leaves out bob's task only, keeping the
        // unassigned ones and the user's own.
        proxy.setFilter(TaskProxyModel::UserFilter { true, true, false, false });
        QCOMPARE(
            Subjects(proxy), (QStringList { "Due next month", "Starts tomorrow", "Started", "Done today", "Mine" }));
        // The conditions combine: "Mine" is the one task that is both assigned to the user and has
        // a file.
        proxy.setFilter(TaskProxyModel::UserFilter { true, false, false, true });
        QCOMPARE(Subjects(proxy), QStringList { "Mine" });
        // Keeps the one task with high priority.
        proxy.setFilter(TaskProxyModel::UserFilter { false, false, true, false });
        QCOMPARE(Subjects(proxy), QStringList { "Due next month" });
        proxy.clearCustomFilter();
        QCOMPARE(proxy.rowCount(), 6);
    }

    // --- Categories --------------------------------------------------------------------------

    void categoriesAndTheirOrder()
    {
        const QDate today = QDateTime::currentDateTimeUtc().date();
        // Noon UTC keeps a deadline on the same calendar day in time zones up to eleven hours away
        // on either side.
        const auto at = [](const QDate& day) { return QDateTime(day, QTime(12, 0), Qt::UTC); };
        TaskListModel model(Peer, nullptr);
        Tasks::Task none = MakeTask(1, QStringLiteral("no deadline"));
        Tasks::Task lateB = MakeTask(2, QStringLiteral("b late"));
        lateB.endAt = at(today.addDays(-1));
        Tasks::Task lateA = MakeTask(3, QStringLiteral("a late"));
        lateA.endAt = at(today.addDays(-1));
        Tasks::Task lateEarlier = MakeTask(4, QStringLiteral("z earlier"));
        lateEarlier.endAt = at(today.addDays(-2));
        Tasks::Task doneYesterday = MakeTask(5, QStringLiteral("done"));
        doneYesterday.endAt = at(today.addDays(-1));
        doneYesterday.completed = 100;
        Tasks::Task laterDone = MakeTask(6, QStringLiteral("A later"));
        // Differs from the next two in being done, and its capital A would put it first if the
        // subject alone decided.
        laterDone.endAt = at(today.addDays(3));
        laterDone.completed = 100;
        Tasks::Task laterOpenB = MakeTask(7, QStringLiteral("B later"));
        laterOpenB.endAt = at(today.addDays(3));
        Tasks::Task laterOpenSmall = MakeTask(8, QStringLiteral("a later"));
        laterOpenSmall.endAt = at(today.addDays(3));
        for (const Tasks::Task& task :
            { none, lateB, lateA, lateEarlier, doneYesterday, laterDone, laterOpenB, laterOpenSmall }) {
            model.addTask(TaskItem::Create(&m_work, task));
        }
        ListViewCategoryModel categories;
        categories.setSourceModel(&model);
        categories.sort(0, Qt::AscendingOrder);
        QStringList order;
        QStringList titles;
        for (int row = 0; row < categories.rowCount(); ++row) {
            const QModelIndex index = categories.index(row, 0);
            order << index.data(TaskListModel::SubjectRole).toString();
            const QString title = index.data(LibItemViews::CategoryRole).toString();
            // A title is noted only when it differs from the one before, so a category split into
            // two runs would appear twice and fail the comparison below.
            if (titles.isEmpty() || titles.last() != title) {
                titles << title;
            }
        }
        // Within Overdue the earlier deadline comes first, then the subject: "z earlier" is two
        // days late, "a late" and "b late" one. On the later day open tasks come before done ones,
        // and capitals before small letters: "B later", "a later", then the finished "A later".
        QCOMPARE(order,
            (QStringList { "done", "z earlier", "a late", "b late", "B later", "a later", "A later", "no deadline" }));
        // The finished task of yesterday is not overdue, so it stands under its own date, ahead of
        // the Overdue category. Tasks without a deadline come last.
        QCOMPARE(titles,
            (QStringList { ListViewCategoryModel::DateToString(today.addDays(-1)), "Overdue",
                ListViewCategoryModel::DateToString(today.addDays(3)), "Unscheduled" }));
    }

    // Through the page's filter, as the page stacks them: the same order; a change of the
    // source re-sorts from the new values (the rows the sort read before are not reused).
    void categoriesFollowTheFilterAndChanges()
    {
        const QDate today = QDateTime::currentDateTimeUtc().date();
        const auto at = [](const QDate& day) { return QDateTime(day, QTime(12, 0), Qt::UTC); };
        TaskListModel model(Peer, nullptr);
        Tasks::Task late = MakeTask(1, QStringLiteral("late"));
        late.endAt = at(today.addDays(-1));
        Tasks::Task soon = MakeTask(2, QStringLiteral("soon"));
        soon.endAt = at(today.addDays(2));
        Tasks::Task open = MakeTask(3, QStringLiteral("open"));
        Tasks::Task done = MakeTask(4, QStringLiteral("done"));
        done.completed = 100;
        // Added in an order that differs from the sorted one, so the check below cannot pass by
        // chance.
        for (const Tasks::Task& task : { open, soon, late, done }) {
            model.addTask(TaskItem::Create(&m_work, task));
        }
        TaskProxyModel proxy;
        proxy.setSourceModel(&model);
        ListViewCategoryModel categories;
        categories.setSourceModel(&proxy);
        categories.sort(0, Qt::AscendingOrder);
        QAbstractItemModelTester tester(&categories, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // "open" and "done" share the category without a deadline, where the open task goes first.
        QCOMPARE(Subjects(categories), (QStringList { "late", "soon", "open", "done" }));
        QCOMPARE(categories.index(0, 0).data(LibItemViews::CategoryRole).toString(), QStringLiteral("Overdue"));

        // Due today now: after "soon"'s day no more, before it.
        soon.endAt = at(today.addDays(5));
        late.endAt = at(today.addDays(3));
        // The new item carries the same list and UID as the old one, so the model changes that row
        // in place and signals it.
        model.update(TaskItem::Create(&m_work, soon));
        model.update(TaskItem::Create(&m_work, late));
        QCOMPARE(Subjects(categories), (QStringList { "late", "soon", "open", "done" }));
        // The order of the rows is the same as before, so only the title shows that the values
        // were read again: "late" has left Overdue for a day of its own.
        QCOMPARE(categories.index(0, 0).data(LibItemViews::CategoryRole).toString(),
            ListViewCategoryModel::DateToString(today.addDays(3)));
        // Loses its deadline and joins the unscheduled tasks. It sorts before "open" by subject,
        // and both stay ahead of the finished one.
        late.endAt = QDateTime();
        model.update(TaskItem::Create(&m_work, late));
        QCOMPARE(Subjects(categories), (QStringList { "soon", "late", "open", "done" }));

        // A filter switch and a new task.
        proxy.setFilter(TaskProxyModel::Completed);
        // Applies the preset; setFilter() alone would leave the old rows.
        proxy.refilter();
        QCOMPARE(Subjects(categories), QStringList { "done" });
        proxy.setFilter(TaskProxyModel::All);
        proxy.refilter();
        // Added after the filter was switched there and back, so the sort has to place a new row
        // among rows that were gone for a while.
        Tasks::Task overdue = MakeTask(5, QStringLiteral("overdue"));
        overdue.endAt = at(today.addDays(-3));
        model.addTask(TaskItem::Create(&m_work, overdue));
        QCOMPARE(Subjects(categories), (QStringList { "overdue", "soon", "late", "open", "done" }));
        model.removeByUid(QStringLiteral("Work"), 2);
        QCOMPARE(Subjects(categories), (QStringList { "overdue", "late", "open", "done" }));

        // A language switch names the categories anew (the page stays open across it).
        class GermanOverdue : public QTranslator
        {
        public:
            // A translator with nothing loaded counts as empty, and Qt announces no language
            // change for an empty one.
            bool isEmpty() const override { return false; }
            QString translate(const char* context, const char* source, const char*, int) const override
            {
                // Only this one text is translated. For any other the null string lets Qt go on to
                // the source text.
                return qstrcmp(context, "TasksUi::ListViewCategoryModel") == 0 && qstrcmp(source, "Overdue") == 0
                    ? QStringLiteral("\u00dcberf\u00e4llig")
                    : QString();
            }
        } german;
        // The application hands the switch on to its widgets (told here as it tells one).
        QWidget window;
        QCoreApplication::installTranslator(&german);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&window, &change);
        // The title is read while the translator is installed, but compared after its removal: a
        // failing QCOMPARE leaves the function at once and would otherwise leave the German text
        // active for later tests.
        const QString switched = categories.index(0, 0).data(LibItemViews::CategoryRole).toString();
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(switched, QStringLiteral("\u00dcberf\u00e4llig"));
    }

    // The table's columns sort as the shown values do: the same order as a plain proxy over
    // the same model, both ways.
    void tableColumnsSortAsTheirValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        // Four columns in both directions give eight runs.
        for (const int column :
            { TaskListModel::Subject, TaskListModel::Deadline, TaskListModel::Status, TaskListModel::Priority }) {
            for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
                QTest::addRow("column %d %s", column, order == Qt::AscendingOrder ? "up" : "down") << column << order;
            }
        }
    }
    void tableColumnsSortAsTheirValues()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);
        TaskListModel model(Peer, nullptr);
        // Holds the awkward cases: the same letter in both cases, two equal subjects and an empty
        // one.
        const QStringList subjects { "b", "B", "a", "c", "a", "" };
        for (int i = 0; i < subjects.size(); ++i) {
            Tasks::Task task = MakeTask(quint32(i + 1), subjects.at(i));
            // Rows 0 and 3 get no deadline. The others get noon plus (i * 7) % 5 hours: rows 1, 2,
            // 4 and 5 have 2, 4, 3 and 0 hours, so the deadlines do not follow the row order.
            if (i % 3 != 0) {
                task.endAt = noon.addSecs(qint64((i * 7) % 5) * 3600);
            }
            // Completion runs through 0, 50 and 100 twice, so each value occurs in two rows and
            // the status column has ties.
            task.completed = quint8((i % 3) * 50);
            // Rows 0 and 4 are high, row 2 is low, and the odd rows keep the priority unset.
            if (i % 2 == 0) {
                task.priority = i % 4 == 0 ? Tasks::Priority::High : Tasks::Priority::Low;
            }
            model.addTask(TaskItem::Create(&m_work, task));
        }
        // Lists UIDs and not subjects, because the two rows named "a" could swap places without
        // the subjects showing it.
        const auto order_of = [&](QSortFilterProxyModel& proxy) {
            proxy.setSourceModel(&model);
            proxy.sort(column, order);
            QStringList uids;
            for (int row = 0; row < proxy.rowCount(); ++row) {
                uids << proxy.index(row, 0).data(TaskListModel::UidRole).toString();
            }
            return uids;
        };
        // A plain proxy sorts by the displayed value by default and so supplies the expected
        // order. The task proxy has to agree with it on ties as well.
        QSortFilterProxyModel plain;
        TaskProxyModel tasks;
        QCOMPARE(order_of(tasks), order_of(plain));
    }

    void dateTitles()
    {
        const QDate today = QDateTime::currentDateTimeUtc().date();
        QVERIFY(ListViewCategoryModel::DateToString(today).contains(QStringLiteral(" \u2022 Today \u2022 ")));
        // A date outside the current year carries its year, and 6 January 2025 was a Monday. Dates
        // of the current year leave it out, as checked below.
        QCOMPARE(ListViewCategoryModel::DateToString(QDate(2025, 1, 6)), QStringLiteral("6 Jan 2025 \u2022 Monday"));
        const QDate thisYear(QDate::currentDate().year(), 3, 5);
        QVERIFY(!ListViewCategoryModel::DateToString(thisYear).contains(QString::number(thisYear.year())));
    }

    // --- Deadline texts and options ----------------------------------------------------------

    void deadlineTexts()
    {
        const QTimeZone zone("Europe/Berlin");
        // Today as seen in the zone of the deadlines; around midnight the UTC date can be another
        // day.
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
        // The last second of a day, like midnight below, stands for a deadline without a time, so
        // the text names the day. A time such as 14:30 is shown itself when the day is today.
        QCOMPARE(
            TaskItemHelper::DateToStringLocale(QDateTime(today, QTime(23, 59, 59), zone)), QStringLiteral("Today"));
        QCOMPARE(TaskItemHelper::DateToStringLocale(QDateTime(today, QTime(0, 0), zone)), QStringLiteral("Today"));
        QCOMPARE(TaskItemHelper::DateToStringLocale(QDateTime(today, QTime(14, 30), zone)), QStringLiteral("14:30"));
        // On any other day the time is dropped, even if one was set.
        QCOMPARE(TaskItemHelper::DateToStringLocale(QDateTime(today.addDays(-1), QTime(14, 30), zone)),
            QStringLiteral("Yesterday"));
        QCOMPARE(TaskItemHelper::DateToStringLocale(QDateTime(QDate(2001, 2, 3), QTime(23, 59, 59), zone)),
            QStringLiteral("3 Feb 2001"));
        // No deadline gives an empty text.
        QCOMPARE(TaskItemHelper::DateToStringLocale(QDateTime()), QString());
    }

    void deadlineOptionsDependOnTheCurrentDeadline()
    {
        const QTimeZone zone = TaskHelper::DeadlineZone();
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
        // Builds a menu for the given deadline and returns its texts. The callback does nothing,
        // since no action is triggered here.
        const auto offered = [](const QDateTime& current) {
            LibUi::PopupMenu menu;
            QStringList texts;
            TaskHelper::AddDeadlineOptions(menu, current, [](QAction*) {});
            for (QAction* action : menu.actions()) {
                texts << action->text();
            }
            return texts;
        };
        QCOMPARE(offered(QDateTime()), (QStringList { "Today", "Tomorrow", "Next Week", "No Date" }));
        // A task already due today is not offered "Today" again; "Day After Tomorrow" fills the
        // place. A deadline of tomorrow leaves the usual four options.
        QCOMPARE(offered(QDateTime(today, QTime(23, 59, 59), zone)),
            (QStringList { "Tomorrow", "Day After Tomorrow", "Next Week", "No Date" }));
        QCOMPARE(offered(QDateTime(today.addDays(1), QTime(23, 59, 59), zone)),
            (QStringList { "Today", "Tomorrow", "Next Week", "No Date" }));

        LibUi::PopupMenu menu;
        QList<QDateTime> picked;
        // Each action carries its date as data, and the callback receives the action itself.
        // Triggering all four in turn collects the dates in menu order.
        TaskHelper::AddDeadlineOptions(
            menu, QDateTime(), [&picked](QAction* action) { picked << action->data().toDateTime(); });
        for (QAction* action : menu.actions()) {
            action->trigger();
        }
        QCOMPARE(picked.size(), 4);
        // A picked day means its last second in the deadline zone, the form that the deadline
        // texts show without a time.
        QCOMPARE(picked.at(0), QDateTime(today, QTime(23, 59, 59), zone));
        // Next week is its Monday, one to seven days ahead: picked on a Monday it is seven days
        // on, on a Sunday the next day.
        QCOMPARE(picked.at(2).date().dayOfWeek(), 1);
        QVERIFY(picked.at(2).date() > today && picked.at(2).date() <= today.addDays(7));
        // "No Date" passes a null date, which is how a deadline is taken away.
        QVERIFY(picked.at(3).isNull());
    }

    void statusMenuOffersWhatTheUserMayPick()
    {
        Tasks::Task task = MakeTask(1, QStringLiteral("T"));
        const auto texts = [](const Tasks::Task& of) {
            // The menu is made without a parent, so the caller owns it and has to delete it.
            std::unique_ptr<LibUi::PopupMenu> menu(TaskHelper::CreateStatusMenu(of, nullptr));
            QStringList out;
            for (QAction* action : menu->actions()) {
                // The star marks the checked entry, so one comparison covers both the offered
                // choices and the current status.
                out << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
            }
            return out;
        };
        QCOMPARE(texts(task), (QStringList { "New*", "In-process", "Completed" }));
        task.isOrganizer = false;
        task.completed = 100;
        // An attendee picks a reply, so Accepted and Tentative take the place of New. The
        // completion of 100 puts the check mark on Completed.
        QCOMPARE(texts(task), (QStringList { "Accepted", "Tentative", "In-process", "Completed*" }));
    }

    // --- Painters ----------------------------------------------------------------------------

    void theListRowsCheckBoxTogglesOnARelease()
    {
        TaskListModel model(Peer, nullptr);
        model.addTask(item(4, QStringLiteral("Row")));
        // The list of another account, recognisable by its full name; its items must not be
        // completed by a click.
        ProjectItem shared(nullptr, Folder(QStringLiteral("~bob/Tasks")));
        model.addTask(TaskItem::Create(&shared, MakeTask(5, QStringLiteral("Shared"), QStringLiteral("~bob/Tasks"))));
        QListView view;
        view.setModel(&model);
        TaskListDelegate delegate;
        QSignalSpy toggled(&delegate, &TaskListDelegate::toggleCompletion);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 400, 73);
        // The delegate sets the cursor on this widget, which is why the cursor checks below read
        // it from the view.
        option.widget = &view;
        // Taken from the delegate's own geometry, so the test keeps hitting the box if the layout
        // changes.
        const QPoint box = TaskListDelegate::CheckboxHitArea(option.rect).center();
        // Hands the event straight to the delegate, so the view does not have to be shown. The
        // return value says whether the delegate consumed it.
        const auto send = [&](QEvent::Type type, const QPoint& at, int row) {
            QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            return delegate.editorEvent(&event, &model, option, model.index(row, 0));
        };
        // A press on the box is not consumed and toggles nothing, but the cursor already becomes
        // the hand. Only the release completes the task.
        QVERIFY(!send(QEvent::MouseButtonPress, box, 0));
        QCOMPARE(toggled.size(), 0);
        QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(send(QEvent::MouseButtonRelease, box, 0));
        QCOMPARE(toggled.size(), 1);
        // The signal names the task by list and UID, not by row, so it stays valid if the rows
        // move meanwhile.
        QCOMPARE(toggled.first(), (QVariantList { QStringLiteral("Work"), 4 }));
        // A point in the text, away from the box, is left to the view and brings the arrow back.
        QVERIFY(!send(QEvent::MouseButtonRelease, QPoint(200, 30), 0));
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
        // A shared list's task is not the user's to complete.
        QVERIFY(!send(QEvent::MouseButtonRelease, box, 1));
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);

        Tasks::Task described = MakeTask(6, QStringLiteral("D"));
        described.description = QStringLiteral("More");
        model.addTask(TaskItem::Create(&m_work, described));
        // A row without a description is 56 pixels high, one with a description 73.
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 56);
        QCOMPARE(delegate.sizeHint(option, model.index(2, 0)).height(), 73);
    }

    void theTablesCheckBoxFollowsTheSubjectColumn()
    {
        TaskListModel model(Peer, nullptr);
        model.addTask(item(4, QStringLiteral("Row")));
        // A task the server has not confirmed yet: its box must not react.
        model.addTask(TaskItem::CreateLocal(&m_work, MakeTask(5, QStringLiteral("Local"))));
        QTableView view;
        view.setModel(&model);
        TaskTableDelegate delegate(&view);
        QSignalSpy toggled(&delegate, &TaskTableDelegate::toggleCompletion);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 44);
        const auto release = [&](const QPoint& at, const QModelIndex& index) {
            QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            return delegate.editorEvent(&event, &model, option, index);
        };
        // The Subject cell in the first visual column has its box moved in by 16 pixels, so the
        // area has to be asked for with that inset.
        const QPoint inset = TaskTableDelegate::CheckboxArea(option.rect, 16).center();
        QVERIFY(release(inset, model.index(0, 0)));
        QCOMPARE(toggled.size(), 1);
        // The same point that worked in row 0 is refused for the local row, and the cursor stays
        // an arrow.
        QVERIFY(!release(inset, model.index(1, 0)));
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
        // Only the Subject column has a box; the same spot in another cell does nothing.
        QVERIFY(!release(inset, model.index(0, TaskListModel::Deadline)));
        // Moved away from the first visual column, the Subject cell loses its inset.
        view.horizontalHeader()->moveSection(0, 2);
        QCOMPARE(delegate.leftInset(TaskListModel::Subject), 0);
        // Without the inset the box lies further left, so a point ten pixels to the right of its
        // former centre misses it, while the centre of the new area hits.
        QVERIFY(!release(inset + QPoint(10, 0), model.index(0, 0)));
        QVERIFY(release(TaskTableDelegate::CheckboxArea(option.rect, 0).center(), model.index(0, 0)));
        // Of the five releases only the first and the last toggled.
        QCOMPARE(toggled.size(), 2);
    }
};

// The views, menus and widgets used here need a full widget application.
QTEST_MAIN(TestTaskViews)
#include "tst_taskviews.moc"
