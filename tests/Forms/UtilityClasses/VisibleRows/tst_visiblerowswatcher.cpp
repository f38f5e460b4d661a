// The prefetcher of a list model and the watcher that feeds it from real views offscreen: which
// rows a table, a list and a tree report as shown (through sorting and concatenating proxies),
// when they report them, and how the prefetcher asks for each row once while it is awaited.

#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/VisibleRowsWatcher.h"

#include "Models/VisibleRowsPrefetcher.h"

#include <QConcatenateTablesProxyModel>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

/// A list of @p rows rows "r<n>" whose prefetcher records the rows it is asked for; a row
/// lacks something while its text has no "+".
struct Fixture
{
    explicit Fixture(int rows, const QString& prefix = QStringLiteral("r"))
    {
        for (int row = 0; row < rows; ++row) {
            model.appendRow(new QStandardItem(prefix + QString::number(row)));
        }
        prefetcher = new VisibleRowsPrefetcher(&model, [this](int row) {
            if (model.item(row)->text().contains(QLatin1Char('+'))) {
                return false;
            }
            fetched << row;
            return true;
        });
    }

    /// The row's answer arrives: it lacks nothing more.
    void answer(int row) { model.item(row)->setText(model.item(row)->text() + QLatin1Char('+')); }

    QStandardItemModel model;
    VisibleRowsPrefetcher* prefetcher = nullptr;
    QVector<int> fetched;
};

/// Shows @p view, @p height pixels high, and waits until it is exposed.
void show(QAbstractItemView& view, int height)
{
    view.resize(200, height);
    view.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&view));
}

QVector<int> range(int first, int last)
{
    QVector<int> rows;
    for (int row = first; row <= last; ++row) {
        rows << row;
    }
    return rows;
}

} // namespace

class tst_VisibleRowsWatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRowIsAskedForOnceUntilItChangesOrLeavesTheShownRows()
    {
        Fixture f(10);
        QCOMPARE(f.prefetcher->prefetch({ 1, 2, 3 }), 3);
        QCOMPARE(f.prefetcher->prefetch({ 1, 2, 3 }), 0);
        QCOMPARE(f.fetched, QVector<int>({ 1, 2, 3 }));
        // The answer of row 2 changes it: it lacks nothing more and is not asked again.
        f.answer(2);
        QCOMPARE(f.prefetcher->awaitedRows(), QVector<int>({ 1, 3 }));
        QCOMPARE(f.prefetcher->prefetch({ 1, 2, 3 }), 0);
        // A row inserted above shifts the awaited rows with it.
        f.model.insertRow(0, new QStandardItem(QStringLiteral("new+")));
        QCOMPARE(f.prefetcher->awaitedRows(), QVector<int>({ 2, 4 }));
        QCOMPARE(f.prefetcher->prefetch({ 2, 3, 4 }), 0);
        // Row 4 (was 3) scrolled away and back, and row 2 (was 1) removed and put back: asked again.
        QCOMPARE(f.prefetcher->prefetch({ 2 }), 0);
        f.model.removeRow(2);
        f.model.insertRow(2, new QStandardItem(QStringLiteral("r1")));
        f.fetched.clear();
        QCOMPARE(f.prefetcher->prefetch({ 2, 4 }), 2);
        QCOMPARE(f.fetched, QVector<int>({ 2, 4 }));
        // A reset forgets every awaited row.
        QCOMPARE(f.prefetcher->awaitedRows(), QVector<int>({ 2, 4 }));
        f.model.clear();
        QVERIFY(f.prefetcher->awaitedRows().isEmpty());
        QCOMPARE(f.prefetcher->prefetch({ 0, 1 }), 0); // rows that are no more are skipped
    }

    void oneBatchAsksForAtMostTheLimit()
    {
        Fixture f(2 * VisibleRowsPrefetcher::BatchLimit + 10);
        const QVector<int> all = range(0, f.model.rowCount() - 1);
        QCOMPARE(f.prefetcher->prefetch(all), VisibleRowsPrefetcher::BatchLimit);
        QCOMPARE(f.fetched, range(0, VisibleRowsPrefetcher::BatchLimit - 1));
        QCOMPARE(f.prefetcher->prefetch(all), VisibleRowsPrefetcher::BatchLimit);
        QCOMPARE(f.prefetcher->prefetch(all), 10);
        QCOMPARE(f.prefetcher->prefetch(all), 0);
    }

    void readingEveryRowAsksForNothing()
    {
        Fixture f(500);
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(&f.model);
        sorted.sort(0, Qt::DescendingOrder);
        for (int row = 0; row < sorted.rowCount(); ++row) {
            sorted.index(row, 0).data();
        }
        // A view that is never shown reports nothing either.
        QTableView hidden;
        hidden.setModel(&sorted);
        VisibleRowsWatcher::watch(&hidden);
        QTest::qWait(50); // proves that nothing is reported
        QVERIFY(f.fetched.isEmpty());
    }

    void aTableReportsTheRowsItShowsAsItScrolls()
    {
        Fixture f(500);
        QTableView view;
        view.setModel(&f.model);
        view.verticalHeader()->setDefaultSectionSize(20);
        VisibleRowsWatcher::watch(&view);
        show(view, 200);
        QTRY_VERIFY(!f.fetched.isEmpty());
        const int first = view.rowAt(0);
        const int last = view.rowAt(view.viewport()->height() - 1);
        QCOMPARE(first, 0);
        QCOMPARE(f.fetched, range(first, last));
        // Scrolled to the end: the rows shown there, none in between.
        f.fetched.clear();
        view.scrollToBottom();
        QTRY_VERIFY(!f.fetched.isEmpty());
        QCOMPARE(f.fetched, range(view.rowAt(0), 499));
        // Answers change the rows shown: rows that still lack something are not asked again.
        f.fetched.clear();
        f.answer(499);
        QTest::qWait(50); // proves that the change asks for nothing more
        QVERIFY(f.fetched.isEmpty());
    }

    void aSortedListReportsItsSourceRowsAndAHiddenOneNothing()
    {
        Fixture f(300);
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(&f.model);
        sorted.sort(0, Qt::DescendingOrder); // "r99", "r98", ... "r299", ...
        QListView list;
        list.setModel(&sorted);
        VisibleRowsWatcher::watch(&list);
        QTableView table; // the same rows, in a view never shown
        table.setModel(&sorted);
        VisibleRowsWatcher::watch(&table);
        show(list, 150);
        QTRY_VERIFY(!f.fetched.isEmpty());
        QVector<int> shown;
        for (int row = 0; row < sorted.rowCount(); ++row) {
            const QRect rect = list.visualRect(sorted.index(row, 0));
            if (rect.intersects(list.viewport()->rect())) {
                shown << sorted.mapToSource(sorted.index(row, 0)).row();
            }
        }
        QCOMPARE(shown.first(), 99);
        QCOMPARE(f.fetched, shown);
    }

    void aTreeOverConcatenatedListsReportsEachListItsRows()
    {
        Fixture first(3, QStringLiteral("a"));
        Fixture second(40, QStringLiteral("b"));
        QConcatenateTablesProxyModel both;
        both.addSourceModel(&first.model);
        both.addSourceModel(&second.model);
        QTreeView tree;
        tree.setUniformRowHeights(true);
        tree.setModel(&both);
        VisibleRowsWatcher::watch(&tree);
        show(tree, 150);
        QTRY_VERIFY(!second.fetched.isEmpty());
        QCOMPARE(first.fetched, QVector<int>({ 0, 1, 2 }));
        const QModelIndex bottom = tree.indexAt(QPoint(1, tree.viewport()->height() - 1));
        QCOMPARE(second.fetched, range(0, bottom.row() - 3));
        // Growing the view shows more rows; only the new ones are asked for.
        second.fetched.clear();
        tree.resize(200, 300);
        QTRY_VERIFY(!second.fetched.isEmpty());
        const QModelIndex lower = tree.indexAt(QPoint(1, tree.viewport()->height() - 1));
        QCOMPARE(second.fetched, range(bottom.row() - 2, lower.row() - 3));
    }
};

QTEST_MAIN(tst_VisibleRowsWatcher)
#include "tst_visiblerowswatcher.moc"
