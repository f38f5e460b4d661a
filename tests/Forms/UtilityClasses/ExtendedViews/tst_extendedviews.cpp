/*
 * Checks how the list, tree, table, label, stack and size grid react to sizes and mouse events,
 * with expected numbers worked out from fixed row heights and pixel positions. Each test builds
 * its own widgets and models, so nothing carries over from one to the next. Where a press must
 * land on a real row or on the space below it, the window is shown and exposed first, since
 * positions are only dependable after layout.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/QToolTipper.h"
#include "Forms/UtilityClasses/QTreeViewExt.h"
#include "Forms/UtilityClasses/TableSizeSelectWidget.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>

namespace {

// Rows of 24 px whatever the font or style, so that list heights can be written as plain numbers.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(50, 24); }
};

// A page with a chosen size hint; a bare QWidget without a layout would report an invalid one.
class SizedWidget : public QWidget
{
public:
    explicit SizedWidget(QSize hint)
        : m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Appends to what the model already holds, one column per row. The model owns the items.
void fill(QStandardItemModel& model, int rows)
{
    for (int i = 0; i < rows; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(i)));
}

} // namespace

class TestExtendedViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listSizesItselfToItsRows()
    {
        // Declared before the view, so the view is destroyed first and never outlives its model.
        QStandardItemModel model;
        fill(model, 5);
        QListViewExt view;
        view.setItemDelegate(new FixedRowDelegate);
        view.setModel(&model);
        // 5 rows * 24 px = 120, with nothing added for a frame.
        QCOMPARE(view.sizeHint().height(), 120);
        // The cap counts rows, not pixels: 3 * 24 = 72.
        view.setMaxRowCount(3);
        QCOMPARE(view.sizeHint().height(), 72);
        // Without the cap the content no longer decides: the hint equals that of a plain
        // QListView, although five rows are still there.
        view.setMaxRowCountEnabled(false);
        QListView plain;
        QCOMPARE(view.sizeHint(), static_cast<QAbstractScrollArea&>(plain).sizeHint());
        QCOMPARE(view.minimumSizeHint(), view.sizeHint());
    }

    void emptyListWithPlaceholderSizesToTheText()
    {
        QStandardItemModel model;
        QListViewExt view;
        view.resize(200, 100);
        view.setModel(&model);
        view.setPlaceholder(QStringLiteral("No contacts"));
        // The expected text is measured over the view's own 200 px width with word wrap, so the
        // resize has to come first. Only the height gets the extra 16 px.
        const QRect text = view.fontMetrics().boundingRect(
            view.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("No contacts"));
        QCOMPARE(view.sizeHint(), QSize(text.width(), text.height() + 16));
    }

    void treePressOnEmptySpaceClearsTheSelection()
    {
        QStandardItemModel model;
        fill(model, 2);
        QTreeViewExt tree;
        tree.setModel(&model);
        tree.resize(200, 300);
        tree.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&tree));
        tree.setCurrentIndex(model.index(0, 0));
        QSignalSpy clicked(&tree, &QAbstractItemView::clicked);
        // Two rows end far above y = 250, so the press hits no item.
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, QPoint(50, 250));
        QVERIFY(tree.selectionModel()->selectedIndexes().isEmpty());
        // The signal comes with the press itself, as no release is sent, and carries an invalid
        // index to say that nothing was hit.
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!clicked.at(0).at(0).value<QModelIndex>().isValid());

        tree.setCurrentIndex(model.index(0, 0));
        // With deselecting off the same press emits nothing, so the count stays at the 1 from the
        // first half.
        tree.setDeselectable(false);
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, QPoint(50, 250));
        QCOMPARE(clicked.count(), 1);
    }

    void dragFromBelowTheLastRowSelectsUpwards()
    {
        QStandardItemModel model;
        fill(model, 10);
        QTableView table;
        table.setModel(&model);
        // 10 rows * 20 px end at y = 200, which leaves y = 300 below the last row.
        table.verticalHeader()->setDefaultSectionSize(20);
        table.resize(300, 400);
        // As an event filter on the viewport, the tipper sees the press and the move before the
        // table does.
        table.viewport()->installEventFilter(new QToolTipper(&table));
        table.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&table));
        table.selectRow(0);
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, QPoint(20, 300));
        QVERIFY(table.selectionModel()->selectedRows().isEmpty());
        // The move reports the left button as held, which makes it a drag. Its y is 2 * 20 + 5 =
        // 45, inside row 2.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, table.rowViewportPosition(2) + 5), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table.viewport(), &move);
        // The drag began below the last row, so it covers rows 2 to 9, which is 8 rows, and the
        // row under the mouse becomes current.
        QCOMPARE(table.selectionModel()->selectedRows().size(), 8);
        QCOMPARE(table.currentIndex().row(), 2);
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, QPoint(20, 50));
    }

    void clickableLabelReportsLeftClicks()
    {
        QLabelClickable label;
        label.setText(QStringLiteral("Open"));
        label.resize(100, 20);
        label.setUnderlineOnHover(true);
        label.show();
        QSignalSpy clicked(&label, &QLabelClickable::clicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        // The right click adds nothing, so the count below is the left click's alone.
        QTest::mouseClick(&label, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("Open"));

        // Sent by hand, so the result does not hang on where the real cursor is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&label, &enter);
        QVERIFY(label.font().underline());

        // Releasing at the end of a drag that selected text does not count as a click.
        label.setText(QStringLiteral("Open the folder"));
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(1, 10));
        // Dragging from x = 1 to x = 60 with the button held selects text; the check below makes
        // sure of it, or the release would prove nothing.
        QMouseEvent drag(QEvent::MouseMove, QPointF(60, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &drag);
        QVERIFY(label.hasSelectedText());
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(clicked.count(), 1);
    }

    void tableGridCells_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("cell");
        // Cells are counted from 1. In the far corner (201 - 2) / 20 and (214 - 15) / 20 both give
        // 9, hence cell 10, 10; x = 1 is one pixel short of the grid.
        QTest::newRow("top-left corner") << QPoint(2, 15) << QPoint(1, 1);
        QTest::newRow("bottom-right corner") << QPoint(201, 214) << QPoint(10, 10);
        QTest::newRow("left of the grid") << QPoint(1, 15) << QPoint(-1, -1);
    }

    void tableGridCells()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, cell);
        TableSizeSelectWidget grid;
        grid.resize(205, 230);
        grid.show();
        // 10 cells of 20 px make the side of 200; the positions in the data rows hold only for
        // this widget size.
        QCOMPARE(grid.gridRect(), QRect(2, 15, 200, 200));
        QCOMPARE(grid.cellSize(), 20);
        QSignalSpy hovered(&grid, &TableSizeSelectWidget::cellHovered);
        QSignalSpy clicked(&grid, &TableSizeSelectWidget::cellClicked);
        QTest::mouseMove(&grid, position);
        QTRY_COMPARE(hovered.count(), 1);
        // Leaving the grid is reported as a hover too, with the invalid cell, while a click there
        // is not reported at all.
        QCOMPARE(hovered.at(0).at(0).toPoint(), cell);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, position);
        QCOMPARE(clicked.count(), cell == TableSizeSelectWidget::InvalidCell ? 0 : 1);
    }

    void tinyGridHasNoCells()
    {
        TableSizeSelectWidget grid;
        // 9 px cannot give ten columns even one pixel each, so the widget's centre belongs to no
        // cell either.
        grid.resize(9, 50);
        grid.show();
        QCOMPARE(grid.cellAt(QPoint(4, 25)), TableSizeSelectWidget::InvalidCell);
    }

    void stackedWidgetFollowsTheCurrentPage()
    {
        QWidget window; // windows never shrink below 200 x 100, so the stack is a child
        auto* stack = new QStackedWidgetExt(&window);
        auto* large = new SizedWidget(QSize(400, 400));
        auto* small = new SizedWidget(QSize(50, 40));
        stack->addWidget(large);
        stack->addWidget(small);
        stack->resize(400, 400);
        stack->setCurrentIndex(1);
        // The stack shrinks as soon as the page changes, without waiting for the event loop.
        QCOMPARE(stack->size(), QSize(50, 40));
        // Only the current page may claim space. The Ignored policy keeps the hidden 400 x 400
        // page from holding the stack at its size.
        QCOMPARE(small->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(large->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    }
};

QTEST_MAIN(TestExtendedViews)
#include "tst_extendedviews.moc"
