#include "../../Support/WindowWaits.h"
#include "LibItemViews/CategorizedListView.h"
#include "LibItemViews/CategorizedProxyModel.h"
#include "LibItemViews/CategoryPainter.h"
#include "LibItemViews/CategoryRoles.h"

#include <QAbstractItemModelTester>
#include <QIdentityProxyModel>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace LibItemViews;

namespace {

constexpr int RowHeight = 30;
constexpr int HeaderHeight = 20;

QStandardItem* makeItem(const QString& text, const QString& category, qint64 sortKey, int height = RowHeight)
{
    auto* item = new QStandardItem(text);
    item->setData(category, CategoryRole);
    item->setData(sortKey, CategorySortRole);
    item->setData(QSize(100, height), Qt::SizeHintRole);
    return item;
}

/// Counts the reads of the category role that reach the source rows.
class CategoryReadCounter : public QIdentityProxyModel
{
public:
    int reads = 0;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == CategoryRole)
            ++const_cast<CategoryReadCounter*>(this)->reads;
        return QIdentityProxyModel::data(index, role);
    }
};

/// Records the rows it is asked to draw.
class RowRecordingDelegate : public QStyledItemDelegate
{
public:
    QList<int> painted;
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const_cast<RowRecordingDelegate*>(this)->painted.append(index.row());
    }
};

/// Records the headers the view asks for instead of drawing them.
class RecordingPainter : public CategoryPainter
{
public:
    struct Call
    {
        QRect rect;
        QString category;
        int firstRow;
    };
    QList<Call>* calls = nullptr;
    int header = HeaderHeight;
    int top = 0;
    int bottom = 0;

    void paint(QPainter&, const QRect& rect, const QModelIndex& index) override
    {
        if (calls)
            calls->append({ rect, index.data(CategoryRole).toString(), index.row() });
    }
    int height() const override { return header; }
    int topOffset() const override { return top; }
    int bottomOffset() const override { return bottom; }
};

class TestView : public CategorizedListView
{
public:
    using CategorizedListView::CategorizedListView;
    using CategorizedListView::setSelection;
    using CategorizedListView::updateGeometries;
};

struct Fixture
{
    QStandardItemModel source;
    CategorizedProxyModel proxy;
    TestView view;
    std::unique_ptr<QAbstractItemModelTester> tester;

    Fixture()
    {
        proxy.setSourceModel(&source);
        tester = std::make_unique<QAbstractItemModelTester>(
            &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.resize(300, 400);
    }

    void add(const QString& text, const QString& category, qint64 sortKey, int height = RowHeight)
    {
        source.appendRow(makeItem(text, category, sortKey, height));
    }

    /// a1 and a2 in A, b1 in B: rows at 20, 50 and 100 with the default painter.
    void addTwoCategories()
    {
        add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        add(QStringLiteral("a2"), QStringLiteral("A"), 1);
        add(QStringLiteral("b1"), QStringLiteral("B"), 2);
    }

    void showView()
    {
        view.setModel(&proxy);
        view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view));
    }

    QRect rect(int row) const { return view.visualRect(proxy.index(row, 0)); }
    QString text(int row) const { return proxy.index(row, 0).data().toString(); }
    int rowOf(const QString& text) const
    {
        for (int row = 0; row < proxy.rowCount(); ++row)
            if (proxy.index(row, 0).data().toString() == text)
                return row;
        return -1;
    }
    QRect rectOf(const QString& text) const { return rect(rowOf(text)); }
};

} // namespace

class CategorizedListViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void proxyKeepsCategoriesTogether()
    {
        Fixture f;
        f.add(QStringLiteral("b1"), QStringLiteral("B"), 2);
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.add(QStringLiteral("b2"), QStringLiteral("B"), 2);
        f.add(QStringLiteral("a2"), QStringLiteral("A"), 1);
        // Stable: rows of one key keep their source order.
        QCOMPARE(f.text(0), QStringLiteral("a1"));
        QCOMPARE(f.text(1), QStringLiteral("a2"));
        QCOMPARE(f.text(2), QStringLiteral("b1"));
        QCOMPARE(f.text(3), QStringLiteral("b2"));

        // A new sort key moves the row.
        f.source.item(1)->setData(qint64(3), CategorySortRole);
        QCOMPARE(f.text(3), QStringLiteral("a1"));
    }

    void oneCategoryShowsOneHeaderAndItsRows()
    {
        Fixture f;
        QList<RecordingPainter::Call> calls;
        auto* painter = new RecordingPainter;
        painter->calls = &calls;
        f.view.setCategoryPainter(painter);
        for (int i = 0; i < 3; ++i)
            f.add(QStringLiteral("row %1").arg(i), QStringLiteral("Today"), 1);
        f.showView();

        const int width = f.view.viewport()->width();
        for (int row = 0; row < 3; ++row)
            QCOMPARE(f.rect(row), QRect(0, HeaderHeight + row * RowHeight, width, RowHeight));

        f.view.viewport()->repaint();
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls.last().category, QStringLiteral("Today"));
        QCOMPARE(calls.last().firstRow, 0);
        QCOMPARE(calls.last().rect, QRect(QPoint(0, 0), QPoint(width - 1, HeaderHeight + 3 * RowHeight - 1)));
    }

    void geometry_data()
    {
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("topOffset");
        QTest::addColumn<int>("bottomOffset");
        QTest::addColumn<QList<int>>("tops");

        // Rows a1, a2 in A and b1 in B.
        QTest::newRow("uniform sizes ignore the spacing") << true << 5 << 0 << 0 << QList<int> { 20, 50, 100 };
        QTest::newRow("every row preceded by the spacing") << false << 5 << 0 << 0 << QList<int> { 25, 60, 110 };
        QTest::newRow("no spacing") << false << 0 << 0 << 0 << QList<int> { 20, 50, 100 };
        // Body offsets: A body starts at 20, rows at +4; A height 4 + 60 + 6 = 70; B body at 20 + 70 + 20.
        QTest::newRow("painter offsets") << true << 0 << 4 << 6 << QList<int> { 24, 54, 114 };
    }

    void geometry()
    {
        QFETCH(bool, uniform);
        QFETCH(int, spacing);
        QFETCH(int, topOffset);
        QFETCH(int, bottomOffset);
        QFETCH(QList<int>, tops);

        Fixture f;
        auto* painter = new RecordingPainter;
        painter->top = topOffset;
        painter->bottom = bottomOffset;
        f.view.setCategoryPainter(painter);
        f.view.setUniformItemSizes(uniform);
        f.view.setSpacing(spacing);
        f.addTwoCategories();
        f.showView();

        for (int row = 0; row < 3; ++row) {
            QCOMPARE(f.rect(row).top(), tops[row]);
            QCOMPARE(f.rect(row).height(), RowHeight);
            QCOMPARE(f.rect(row).left(), 0);
            QCOMPARE(f.rect(row).width(), f.view.viewport()->width());
        }
    }

    void rowsOfDifferentHeights()
    {
        Fixture f;
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1, 10);
        f.add(QStringLiteral("a2"), QStringLiteral("A"), 1, 40);
        f.add(QStringLiteral("b1"), QStringLiteral("B"), 2, 15);
        f.showView();
        QCOMPARE(f.rect(0), QRect(0, 20, f.view.viewport()->width(), 10));
        QCOMPARE(f.rect(1).top(), 30);
        QCOMPARE(f.rect(1).height(), 40);
        QCOMPARE(f.rect(2).top(), 20 + 50 + 20);
        QCOMPARE(f.rect(2).height(), 15);
    }

    void insertingIntoACategoryMovesTheFollowingHeaders_data()
    {
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<int>("shift");
        QTest::newRow("uniform") << true << RowHeight;
        QTest::newRow("with spacing") << false << RowHeight + 3;
    }

    void insertingIntoACategoryMovesTheFollowingHeaders()
    {
        QFETCH(bool, uniform);
        QFETCH(int, shift);

        Fixture f;
        QList<RecordingPainter::Call> calls;
        auto* painter = new RecordingPainter;
        painter->calls = &calls;
        f.view.setCategoryPainter(painter);
        f.view.setUniformItemSizes(uniform);
        f.view.setSpacing(uniform ? 0 : 3);
        // Keys 10 to 19 keep a row in A; a2 sorts between a1 and a3.
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 10);
        f.add(QStringLiteral("a3"), QStringLiteral("A"), 12);
        f.add(QStringLiteral("b1"), QStringLiteral("B"), 20);
        f.add(QStringLiteral("c1"), QStringLiteral("C"), 30);
        f.showView();
        const QRect a3 = f.rectOf(QStringLiteral("a3"));
        const QRect b1 = f.rectOf(QStringLiteral("b1"));
        const QRect c1 = f.rectOf(QStringLiteral("c1"));

        f.source.appendRow(makeItem(QStringLiteral("a2"), QStringLiteral("A"), 11));
        QCOMPARE(f.text(1), QStringLiteral("a2"));
        QCOMPARE(f.rectOf(QStringLiteral("a2")).top(), a3.top());
        QCOMPARE(f.rectOf(QStringLiteral("a3")).top(), a3.top() + shift);
        QCOMPARE(f.rectOf(QStringLiteral("b1")).top(), b1.top() + shift);
        QCOMPARE(f.rectOf(QStringLiteral("c1")).top(), c1.top() + shift);

        calls.clear();
        f.view.viewport()->repaint();
        QSet<int> headerTops;
        for (const auto& call : calls)
            if (call.category == QLatin1String("C"))
                headerTops.insert(call.rect.top());
        // Without uniform sizes the body's first row is preceded by the spacing.
        const int headerTop = c1.top() + shift - HeaderHeight - (uniform ? 0 : 3);
        QCOMPARE(headerTops, QSet<int> { headerTop });
    }

    void insertingANewCategory()
    {
        Fixture f;
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.add(QStringLiteral("c1"), QStringLiteral("C"), 3);
        f.showView();
        f.source.appendRow(makeItem(QStringLiteral("b1"), QStringLiteral("B"), 2));
        QCOMPARE(f.rectOf(QStringLiteral("a1")).top(), 20);
        QCOMPARE(f.rectOf(QStringLiteral("b1")).top(), 20 + 30 + 20);
        QCOMPARE(f.rectOf(QStringLiteral("c1")).top(), 20 + 30 + 20 + 30 + 20);
    }

    void removingRows_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("expectedOrder");
        QTest::addColumn<QList<int>>("tops");

        QTest::newRow("last row of a category removes its header")
            << QStringList { QStringLiteral("b1") }
            << QStringList { QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("c1") }
            << QList<int> { 20, 50, 100 };
        QTest::newRow("first row of a category")
            << QStringList { QStringLiteral("a1") }
            << QStringList { QStringLiteral("a2"), QStringLiteral("b1"), QStringLiteral("c1") }
            << QList<int> { 20, 70, 120 };
        QTest::newRow("block over two categories")
            << QStringList { QStringLiteral("a2"), QStringLiteral("b1") }
            << QStringList { QStringLiteral("a1"), QStringLiteral("c1") } << QList<int> { 20, 70 };
    }

    void removingRows()
    {
        QFETCH(QStringList, removed);
        QFETCH(QStringList, expectedOrder);
        QFETCH(QList<int>, tops);

        Fixture f;
        f.addTwoCategories();
        f.add(QStringLiteral("c1"), QStringLiteral("C"), 3);
        f.showView();
        for (int row = 0; row < f.proxy.rowCount(); ++row)
            f.rect(row); // fill the caches first, so that their repair is what is tested

        const int first = f.source.findItems(removed.first()).first()->row();
        f.source.removeRows(first, removed.size());

        QCOMPARE(f.proxy.rowCount(), expectedOrder.size());
        for (int row = 0; row < expectedOrder.size(); ++row) {
            QCOMPARE(f.text(row), expectedOrder[row]);
            QCOMPARE(f.rect(row).top(), tops[row]);
        }
    }

    void removingAllRowsClearsTheCategories()
    {
        Fixture f;
        QList<RecordingPainter::Call> calls;
        auto* painter = new RecordingPainter;
        painter->calls = &calls;
        f.view.setCategoryPainter(painter);
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.add(QStringLiteral("b1"), QStringLiteral("B"), 2);
        f.showView();
        f.source.removeRows(0, 2);
        calls.clear();
        f.view.viewport()->repaint();
        QVERIFY(calls.isEmpty());
        QCOMPARE(f.view.verticalScrollBar()->maximum(), 0);

        f.add(QStringLiteral("c1"), QStringLiteral("C"), 3);
        QCOMPARE(f.rect(0).top(), 20);
        f.view.viewport()->repaint();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().category, QStringLiteral("C"));
    }

    void changingTheCategoryThroughDataChanged()
    {
        qRegisterMetaType<QList<QPersistentModelIndex>>();
        qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
        Fixture f;
        f.addTwoCategories();
        f.showView();
        QCOMPARE(f.rect(2).top(), 100);
        QSignalSpy resets(&f.proxy, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&f.proxy, &QAbstractItemModel::layoutChanged);
        QSignalSpy changes(&f.proxy, &QAbstractItemModel::dataChanged);

        // a2 sits at the border: it joins B without moving.
        f.source.item(1)->setData(QStringLiteral("B"), CategoryRole);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(layouts.count(), 0);
        QCOMPARE(f.rect(0).top(), 20);
        QCOMPARE(f.rect(1).top(), 20 + 30 + 20);
        QCOMPARE(f.rect(2).top(), 20 + 30 + 20 + 30);

        // And back: B's first row leaves it.
        f.source.item(1)->setData(QStringLiteral("A"), CategoryRole);
        QCOMPARE(f.rect(1).top(), 50);
        QCOMPARE(f.rect(2).top(), 100);

        // A row that becomes a category of its own.
        f.source.item(0)->setData(QStringLiteral("Z"), CategoryRole);
        QCOMPARE(f.rect(0).top(), 20);
        QCOMPARE(f.rect(1).top(), 20 + 30 + 20);
        QCOMPARE(f.rect(2).top(), 20 + 30 + 20 + 30 + 20);
    }

    void aSortKeyChangeRebuildsTheCategories()
    {
        Fixture f;
        f.addTwoCategories();
        f.showView();
        QStandardItem* a1 = f.source.item(0);
        a1->setData(qint64(3), CategorySortRole);
        a1->setData(QStringLiteral("C"), CategoryRole);
        QCOMPARE(f.text(2), QStringLiteral("a1"));
        QCOMPARE(f.rectOf(QStringLiteral("a2")).top(), 20);
        QCOMPARE(f.rectOf(QStringLiteral("b1")).top(), 70);
        QCOMPARE(f.rectOf(QStringLiteral("a1")).top(), 120);
    }

    void aTallerRowPushesTheNextCategoryDown()
    {
        Fixture f;
        f.addTwoCategories();
        f.showView();
        QCOMPARE(f.rect(2).top(), 100);
        f.source.item(1)->setData(QSize(100, 50), Qt::SizeHintRole);
        QCOMPARE(f.rect(1).height(), 50);
        QCOMPARE(f.rect(2).top(), 120);
    }

    void aRowWithoutCategoryBelongsToTheUnnamedOne()
    {
        Fixture f;
        auto* item = new QStandardItem(QStringLiteral("plain"));
        item->setData(QSize(100, RowHeight), Qt::SizeHintRole);
        f.source.appendRow(item);
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.showView();
        QCOMPARE(f.rectOf(QStringLiteral("plain")).top(), 20);
        QCOMPARE(f.rectOf(QStringLiteral("a1")).top(), 70);
    }

    void clickingSelectsTheRowUnderThePointer()
    {
        Fixture f;
        f.addTwoCategories();
        f.showView();

        QCOMPARE(f.view.indexAt(QPoint(10, 25)), f.proxy.index(0, 0));
        QCOMPARE(f.view.indexAt(QPoint(10, 79)), f.proxy.index(1, 0));
        QVERIFY(!f.view.indexAt(QPoint(10, 85)).isValid()); // B's header
        QVERIFY(!f.view.indexAt(QPoint(10, 300)).isValid()); // below the rows

        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, QPoint(20, 105));
        QCOMPARE(f.view.selectionModel()->selectedIndexes(), QModelIndexList { f.proxy.index(2, 0) });
        QCOMPARE(f.view.currentIndex(), f.proxy.index(2, 0));

        // A press on a header is a one-point selection of nothing.
        f.view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(f.view.selectionModel()->selectedIndexes().isEmpty());
    }

    void rubberBandSelection()
    {
        Fixture f;
        for (int i = 0; i < 3; ++i)
            f.add(QStringLiteral("a%1").arg(i), QStringLiteral("A"), 1);
        for (int i = 0; i < 3; ++i)
            f.add(QStringLiteral("b%1").arg(i), QStringLiteral("B"), 2);
        f.showView();
        // From inside a1 to inside b0, across B's header: rows 1 to 3.
        f.view.setSelection(QRect(QPoint(5, 55), QPoint(50, 135)), QItemSelectionModel::ClearAndSelect);
        QModelIndexList selected = f.view.selectionModel()->selectedIndexes();
        std::sort(selected.begin(), selected.end());
        QCOMPARE(selected, (QModelIndexList { f.proxy.index(1, 0), f.proxy.index(2, 0), f.proxy.index(3, 0) }));

        // A rectangle over a header only selects nothing.
        f.view.setSelection(QRect(QPoint(5, 112), QPoint(50, 118)), QItemSelectionModel::ClearAndSelect);
        QVERIFY(f.view.selectionModel()->selectedIndexes().isEmpty());
    }

    void scrollRangeCoversHeadersAndRows()
    {
        Fixture f;
        for (int i = 0; i < 10; ++i)
            f.add(QStringLiteral("a%1").arg(i), QStringLiteral("A"), 1);
        for (int i = 0; i < 10; ++i)
            f.add(QStringLiteral("b%1").arg(i), QStringLiteral("B"), 2);
        f.showView();
        QTRY_VERIFY(f.view.verticalScrollBar()->isVisible());
        const int viewportHeight = f.view.viewport()->height();
        const int contentHeight = 2 * HeaderHeight + 20 * RowHeight;
        QCOMPARE(f.view.verticalScrollBar()->maximum(), contentHeight - viewportHeight - 1);
        QCOMPARE(f.view.horizontalScrollBar()->maximum(), 0);

        f.view.verticalScrollBar()->setValue(100);
        QCOMPARE(f.rect(0).top(), 20 - 100);
        QCOMPARE(f.view.indexAt(QPoint(5, 5)), f.proxy.index(2, 0)); // row 2 spans 80..109 in content

        f.view.scrollTo(f.proxy.index(19, 0));
        QCOMPARE(f.view.verticalScrollBar()->value(), f.view.verticalScrollBar()->maximum());
        QVERIFY(f.view.viewport()->rect().contains(f.rect(19).topLeft()));
    }

    void resizeFollowsTheViewportWidth()
    {
        Fixture f;
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.showView();
        f.view.resize(200, 400);
        QTRY_COMPARE(f.rect(0).width(), f.view.viewport()->width());
    }

    void aModelThatIsNotAProxyIsRefused()
    {
        Fixture f;
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.showView();
        QStandardItemModel other;
        f.view.setModel(&other);
        QCOMPARE(f.view.model(), &f.proxy);
        QVERIFY(!f.view.indexAt(QPoint(10, 25)).isValid());
        QVERIFY(f.rect(0).isEmpty());
        f.view.viewport()->repaint(); // must not touch the old categories

        f.view.setModel(&f.proxy);
        QCOMPARE(f.view.indexAt(QPoint(10, 25)), f.proxy.index(0, 0));
    }

    void withoutCategoriesItIsAPlainListView()
    {
        Fixture f;
        f.view.setCategorizedViewEnabled(false);
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.add(QStringLiteral("b1"), QStringLiteral("B"), 2);
        f.showView();
        QCOMPARE(f.rect(0).top(), 0);
        QCOMPARE(f.rect(1).top(), RowHeight);
        QCOMPARE(f.view.indexAt(QPoint(5, 35)), f.proxy.index(1, 0));
    }

    void defaultHeader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("line");
        QTest::newRow("short text gets a line") << QStringLiteral("Today") << true;
        QTest::newRow("long text is elided without line") << QString(60, QLatin1Char('W')) << false;
    }

    void defaultHeader()
    {
        QFETCH(QString, text);
        QFETCH(bool, line);

        QStandardItemModel model;
        auto* item = new QStandardItem;
        item->setData(text, CategoryRole);
        model.appendRow(item);

        QImage image(240, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        const QRect block(0, 0, 200, 40);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            CategoryPainter header;
            header.paint(painter, block, model.index(0, 0));
        }
        auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };

        // The header band is rows 0 to 19; the line lies on row 9 + 2.
        int longestRun = 0;
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = dark(x, 11) ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
        QCOMPARE(longestRun >= 40, line);
        if (line) {
            QVERIFY(dark(block.right() - 12, 11));
            QVERIFY(!dark(block.right() - 11, 11));
        }
        // Nothing is drawn beyond the block (the text is elided) or below the header band.
        for (int y = 0; y < image.height(); ++y)
            for (int x = block.right() + 1; x < image.width(); ++x)
                QVERIFY(!dark(x, y));
        for (int y = 20; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(!dark(x, y));
    }

    void aRepaintLooksOnlyAtTheVisibleRows()
    {
        QStandardItemModel source;
        for (int i = 0; i < 2000; ++i)
            source.appendRow(makeItem(QStringLiteral("row %1").arg(i), QStringLiteral("All"), 1));
        CategoryReadCounter counter;
        counter.setSourceModel(&source);
        CategorizedProxyModel proxy;
        proxy.setSourceModel(&counter);
        TestView view;
        RowRecordingDelegate delegate;
        view.setItemDelegate(&delegate);
        view.setUniformItemSizes(true);
        view.resize(300, 400);
        view.setModel(&proxy);
        view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view));
        view.viewport()->repaint();

        // With the rectangles cached, a repaint costs the visible rows (and a
        // binary search), not the 2000 rows of the category.
        counter.reads = 0;
        view.viewport()->repaint();
        QVERIFY2(counter.reads < 200, qPrintable(QString::number(counter.reads)));
        view.verticalScrollBar()->setValue(30000);
        counter.reads = 0;
        view.viewport()->repaint();
        QVERIFY2(counter.reads < 200, qPrintable(QString::number(counter.reads)));
        // Still every row in the viewport is drawn.
        delegate.painted.clear();
        view.viewport()->repaint();
        QCOMPARE(delegate.painted.size(), view.viewport()->height() / RowHeight + 1);
        const int top = view.indexAt(QPoint(10, 0)).row();
        QCOMPARE(delegate.painted.first(), top);
        QCOMPARE(delegate.painted.last(), top + view.viewport()->height() / RowHeight);
    }

    void dumpWritesDebugMessages()
    {
        Fixture f;
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.showView();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^A firstIndex: 0 dirtyIndex: ")));
        QTest::ignoreMessage(QtDebugMsg, "  rows: 0");
        QVERIFY(QMetaObject::invokeMethod(&f.view, "dumpCategories"));
    }

    void scrollPerItemIsUnsupported()
    {
        Fixture f;
        f.add(QStringLiteral("a1"), QStringLiteral("A"), 1);
        f.showView();
        f.view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        QTest::ignoreMessage(QtDebugMsg, "Unsupported scroll mode!");
        f.view.updateGeometries();
    }
};

QTEST_MAIN(CategorizedListViewTest)
#include "tst_categorizedlistview.moc"
