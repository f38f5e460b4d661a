// The task page's views over 10,000 tasks in 20 lists, offscreen: the first paint (items made
// from the stored rows, the filter, category and table models set, the categorised list
// painted), a switch of the smart filter to "Today" and back (the pair, and each switch on its
// own), a search for a word, and a sort of the table by deadline, each until the view has
// painted again. Beside each, the floor:
// the plain SQLite query (C API) for the same rows from a table of the same tasks, in the
// order the view shows them. Rounds interleave the floor and the views. Prints the median and
// the best of each side, the ratio views/floor of the medians, and the goal of each step
// (first paint under 300 ms, a filter or sort under 100 ms) beside the view's median, which
// is the figure the goal is for.
//
//     QT_QPA_PLATFORM=offscreen bench_taskpage [tasks] [rounds]

#include "../BenchStats.h"

#include "Forms/Tasks/Models/TaskListModel.h"
#include "Forms/Tasks/Models/TaskProxyModel.h"
#include "Forms/Tasks/TaskDelegates.h"
#include "Forms/Tasks/Views/ListViewCategoryModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibItemViews/CategorizedListView.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace TasksUi;

namespace {

// Shared by makeRows(), which spreads the tasks over list numbers 0 to 19, and main(), which
// creates one project for each. 10,000 tasks give 500 per list.
constexpr int Lists = 20;

// makeRows() picks with modulo 10, so the array must keep at least ten entries. "budget" is also
// the word that the search step looks for.
const char* const Words[]
    = { "report", "review", "budget", "plan", "call", "draft", "order", "check", "update", "release" };

// The common source for both sides: openStore() writes these rows to SQLite and firstPaint() turns
// the same rows into task items.
struct Row
{
    int uid;
    // An index into Views::projects, from 0 to Lists - 1.
    int list;
    QString subject;
    QString description;
    // Left invalid for a task without deadline; openStore() stores that as NULL.
    QDateTime deadline;
    int completion;
};

// Everything but the current time follows from the index, so runs are comparable. For i = 123: uid
// 124, list 3, subject "plan budget #123", description "Notes for item 123 of check", not
// completed.
QList<Row> makeRows(int count)
{
    QList<Row> rows;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        Row row;
        row.uid = i + 1;
        row.list = i % Lists;
        row.subject
            = QStringLiteral("%1 %2 #%3").arg(QLatin1String(Words[i % 10]), QLatin1String(Words[(i / 10) % 10])).arg(i);
        row.description = QStringLiteral("Notes for item %1 of %2").arg(i).arg(QLatin1String(Words[(i / 7) % 10]));
        // A quarter without deadline, the others spread over sixty days around today.
        if (i % 4 != 0) {
            // The multiplier scatters neighbouring tasks over 1440 hours, then thirty days are
            // taken off. For i = 123, 974037 % 1440 is 597 hours, less 720 gives a deadline 123
            // hours ago. Tasks 1440 apart share a deadline, so sorts meet ties.
            row.deadline = now.addSecs(qint64((i * 7919) % (60 * 24)) * 3600 - 30LL * 24 * 3600);
        }
        // One task in five is completed, 2,000 of the default 10,000.
        row.completion = i % 5 == 0 ? 100 : 0;
        rows << row;
    }
    return rows;
}

// The caller owns the returned handle and closes it with sqlite3_close().
sqlite3* openStore(const QString& path, const QList<Row>& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
        "CREATE TABLE Tasks(uid INTEGER PRIMARY KEY, mailbox TEXT, subject TEXT, description TEXT, deadline INTEGER, "
        "completion INTEGER);",
        nullptr, nullptr, nullptr);
    // One transaction around all inserts; otherwise SQLite would commit, and sync to disk, once
    // for each row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Tasks VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const Row& row : rows) {
        const QByteArray list = QStringLiteral("List %1").arg(row.list).toUtf8();
        const QByteArray subject = row.subject.toUtf8();
        const QByteArray description = row.description.toUtf8();
        sqlite3_bind_int(insert, 1, row.uid);
        // SQLITE_TRANSIENT makes SQLite take its own copy. The byte arrays die at the end of each
        // pass, while a binding stays in the statement until it is replaced.
        sqlite3_bind_text(insert, 2, list.constData(), list.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, subject.constData(), subject.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, description.constData(), description.size(), SQLITE_TRANSIENT);
        if (row.deadline.isValid()) {
            sqlite3_bind_int64(insert, 5, row.deadline.toSecsSinceEpoch());
        } else {
            // sqlite3_reset() keeps old bindings, so the NULL has to be bound explicitly; without
            // it the task would inherit the deadline of the row before.
            sqlite3_bind_null(insert, 5);
        }
        sqlite3_bind_int(insert, 6, row.completion);
        sqlite3_step(insert);
        // The statement must be reset before the next pass can bind new values and step it again.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

/// Runs @p sql with @p text bound (when given) and reads every column of every row.
double query(sqlite3* db, const char* sql, const QByteArray& text = QByteArray())
{
    // Preparing and finalising the statement fall inside the measured time, which is returned in
    // milliseconds.
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A null array, the default argument, means that the query has no parameter. An empty but
    // non-null one would still be bound.
    if (!text.isNull()) {
        sqlite3_bind_text(statement, 1, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    qint64 sink = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // Asking for the byte count makes SQLite produce each value, numbers included, which
            // it converts to text to measure them.
            sink += sqlite3_column_bytes(statement, c);
        }
    }
    sqlite3_finalize(statement);
    // The sum can't be negative, so nothing is printed; the test merely gives the sum a use.
    if (sink < 0) {
        std::puts("");
    }
    return timer.nsecsElapsed() / 1e6;
}

// Members are destroyed from last to first, so the order matters: delegates go before the views,
// views before the models, and the projects last of all.
struct Views
{
    // Task items are created with raw pointers into this vector, so the projects must outlive the
    // model.
    std::vector<std::unique_ptr<ProjectItem>> projects;
    std::unique_ptr<TaskListModel> model;
    std::unique_ptr<TaskProxyModel> proxy;
    std::unique_ptr<ListViewCategoryModel> categories;
    std::unique_ptr<LibItemViews::CategorizedListView> list;
    std::unique_ptr<QTableView> table;
    std::unique_ptr<TaskListDelegate> listDelegate;
    // Created with the table as its QObject parent. Being destroyed first, it leaves the parent's
    // child list, and the table doesn't delete it a second time.
    std::unique_ptr<TaskTableDelegate> tableDelegate;
};

void paint(QWidget& widget)
{
    // grab() lays out and renders the widget before it returns, so the cost lands in the caller's
    // timer and not in a later paint event.
    widget.grab();
}

/// From the stored rows to the first painted list.
double firstPaint(Views& views, const QList<Row>& rows)
{
    QElapsedTimer timer;
    timer.start();
    // From the second round on, the assignments to model, proxy and categories also destroy the
    // previous round's objects, inside the timed stretch. Each round therefore starts with a new
    // proxy, untouched by the last round's filter, search and sort.
    views.model = std::make_unique<TaskListModel>(QStringLiteral("alice@example.test"), nullptr);
    QList<TaskItem> items;
    items.reserve(rows.size());
    for (const Row& row : rows) {
        Tasks::Task task;
        task.uid = task.origUid = quint32(row.uid);
        task.taskUid = QString::number(row.uid);
        task.subject = row.subject;
        task.description = row.description;
        task.endAt = row.deadline;
        task.completed = quint8(row.completion);
        task.isOrganizer = true;
        // at() throws if a list number has no project. The task is moved away here and must not be
        // read afterwards.
        items << TaskItem::Create(views.projects.at(std::size_t(row.list)).get(), std::move(task));
    }
    // All items go in as one batch before a proxy is attached, so filtering and sorting start on
    // the complete model.
    views.model->addTasks(items);
    views.proxy = std::make_unique<TaskProxyModel>();
    views.proxy->setSourceModel(views.model.get());
    views.categories = std::make_unique<ListViewCategoryModel>();
    views.categories->setSourceModel(views.proxy.get());
    views.categories->sort(0, Qt::AscendingOrder);
    // The list reads through the category model and the table straight from the proxy. A filter
    // set on the proxy thus reaches both views.
    views.list->setModel(views.categories.get());
    views.table->setModel(views.proxy.get());
    // Only the list is painted; the table just receives its model here.
    paint(*views.list);
    return timer.nsecsElapsed() / 1e6;
}

// The widget passed in decides whose repaint is counted: the list for filter and search, the table
// for the sort.
template <typename Step>
double timed(QWidget& view, Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    paint(view);
    return timer.nsecsElapsed() / 1e6;
}

// Both vectors need at least one sample, because the smallest element is dereferenced. Medians of
// 50 ms and 20 ms with a goal of 100 print a ratio of 2.5 and "met"; a median equal to the goal
// counts as missed, and a zero floor prints a ratio of 0.
void report(const char* name, const std::vector<double>& views, const std::vector<double>& floor, double goal)
{
    const double v = median(views);
    const double f = median(floor);
    std::printf("%-12s views median %8.1f ms (best %8.1f) | floor median %7.1f ms (best %7.1f) | views/floor %5.1f x "
                "| goal < %.0f ms: %s\n",
        name, v, *std::min_element(views.begin(), views.end()), f, *std::min_element(floor.begin(), floor.end()),
        f > 0 ? v / f : 0.0, goal, v < goal ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, whose constructor loads the platform plugin. A platform
    // already chosen in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;

    QTemporaryDir dir;
    const QList<Row> rows = makeRows(count);
    sqlite3* db = openStore(dir.filePath(QStringLiteral("tasks.db")), rows);

    Views views;
    // Creates the projects in index order, since Row::list addresses them by position. The names
    // match the mailbox column that openStore() writes.
    for (int i = 0; i < Lists; ++i) {
        auto folder = QSharedPointer<Kestrune::Mail::Mailbox>::create();
        folder->setFullName(QStringLiteral("List %1").arg(i));
        views.projects.push_back(std::make_unique<ProjectItem>(nullptr, folder));
    }
    views.list = std::make_unique<LibItemViews::CategorizedListView>();
    views.list->resize(700, 900);
    views.list->setCategoryPainter(new TaskCategoryPainter);
    views.listDelegate = std::make_unique<TaskListDelegate>();
    views.list->setItemDelegate(views.listDelegate.get());
    views.table = std::make_unique<QTableView>();
    views.table->resize(1100, 900);
    views.table->verticalHeader()->setDefaultSectionSize(44);
    views.tableDelegate = std::make_unique<TaskTableDelegate>(views.table.get());
    views.table->setItemDelegate(views.tableDelegate.get());
    views.table->setSortingEnabled(true);
    // Both views are shown while still empty, so the cost of showing them stays out of the first
    // round's paint.
    views.list->show();
    views.table->show();

    const qint64 today = QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const QByteArray todaySql = QStringLiteral(
        "SELECT * FROM Tasks WHERE (completion = 100 AND 0) OR (completion <> 100 AND deadline IS NOT NULL) "
        "ORDER BY CASE WHEN deadline IS NULL THEN 1 ELSE 0 END, deadline, subject")
                                    .toUtf8();
    Q_UNUSED(today)
    std::vector<double> paintV, paintF, filterV, filterF, switchV, switchF, searchV, searchF, sortV, sortF;
    for (int round = 0; round < rounds; ++round) {
        // SQLite puts NULL first in ascending order; the CASE expression gives such rows 1 and the
        // others 0, which moves tasks without deadline to the end.
        paintF.push_back(query(db,
            "SELECT * FROM Tasks ORDER BY CASE WHEN deadline IS NULL THEN 1 ELSE 0 END, deadline, completion, "
            "subject"));
        paintV.push_back(firstPaint(views, rows));

        const double todayFloor = query(db, todaySql.constData());
        const double allFloor = query(db, "SELECT * FROM Tasks ORDER BY deadline");
        // The pair is compared with the sum of both queries, while the single switches go in one
        // by one. Seven rounds thus give seven filter samples and fourteen switch samples on each
        // side.
        filterF.push_back(todayFloor + allFloor);
        switchF.push_back(todayFloor);
        switchF.push_back(allFloor);
        // To "Today" and back, each switch until painted: the pair, and each switch alone.
        const double toToday = timed(*views.list, [&] {
            views.proxy->setFilter(TaskProxyModel::Today);
            views.proxy->invalidate();
        });
        const double back = timed(*views.list, [&] {
            views.proxy->setFilter(TaskProxyModel::All);
            views.proxy->invalidate();
        });
        filterV.push_back(toToday + back);
        switchV.push_back(toToday);
        switchV.push_back(back);

        // ?1 stands twice in the statement but is one parameter, so query() binds the pattern
        // once. LIKE ignores ASCII case, and the leading % rules out an index lookup, so every row
        // is examined.
        searchF.push_back(
            query(db, "SELECT * FROM Tasks WHERE subject LIKE ?1 OR description LIKE ?1 ORDER BY deadline, subject",
                QByteArrayLiteral("%budget%")));
        searchV.push_back(timed(*views.list, [&] { views.proxy->setStringFilter(QStringLiteral("budget")); }));
        // Clears the search outside the timers, so that the sort below doesn't run on the search
        // result.
        views.proxy->setStringFilter(QString());

        sortF.push_back(query(db, "SELECT * FROM Tasks ORDER BY deadline DESC"));
        sortV.push_back(timed(*views.table, [&] {
            // Even rounds sort by deadline and odd ones by subject; seven rounds give four samples
            // of the first and three of the second.
            views.table->sortByColumn(
                round % 2 ? TaskListModel::Subject : TaskListModel::Deadline, Qt::DescendingOrder);
        }));
    }
    std::printf("bench_taskpage: %d tasks in %d lists, %d interleaved rounds, load %s\n", count, Lists, rounds,
        loadAverage().c_str());
    std::printf("The ratio is views/floor of the medians; the goal is for the views' median.\n");
    report("first paint", paintV, paintF, 300);
    report("filter", filterV, filterF, 100);
    report("one switch", switchV, switchF, 100);
    report("search", searchV, searchF, 100);
    report("table sort", sortV, sortF, 100);
    // Works because query() and openStore() finalise their statements; sqlite3_close() refuses a
    // connection that still has open ones. It also comes before the temporary directory is
    // removed.
    sqlite3_close(db);
    return 0;
}
