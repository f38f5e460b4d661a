// The flow layout: wrapping, measuring, vertical centring, order and ownership; and
// the scrollable flow that grows up to its maximum height.

#include "../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/FlowLayout.h"

#include <QtCore/QPointer>
#include <QtTest/QtTest>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace {

/// A widget with a fixed size hint.
class Box : public QWidget
{
public:
    Box(int width, int height, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hint(width, height)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    // Equal to the hint, because the layout item of a widget takes its minimum from here and the
    // tests on minimumSize() count on the given numbers.
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

class TestFlowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrapsIntoRows_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("areaWidth");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        // The second box starts at 50 + 6 = 56. The third would start at 112 and end past 120, so
        // it goes to the next row at 20 + 8 = 28, which makes a height of 28 + 20 = 48.
        QTest::newRow("third wraps") << QList<int> { 50, 50, 50 } << 120
                                     << QList<QPoint> { { 0, 0 }, { 56, 0 }, { 0, 28 } } << 48;
        // The right edge is the last pixel column (x + width - 1), and an item wraps when
        // its x plus its width passes it: two items of 50 with spacing 6 need 107.
        QTest::newRow("fits") << QList<int> { 50, 50 } << 107 << QList<QPoint> { { 0, 0 }, { 56, 0 } } << 20;
        // At a width of 106 the last column is 105, and 56 + 50 = 106 passes it.
        QTest::newRow("one pixel short") << QList<int> { 50, 50 } << 106 << QList<QPoint> { { 0, 0 }, { 0, 28 } } << 48;
        // A box wider than the area does not leave an empty row above itself; only the next box
        // wraps.
        QTest::newRow("too wide stays first")
            << QList<int> { 300, 20 } << 120 << QList<QPoint> { { 0, 0 }, { 0, 28 } } << 48;
    }
    void wrapsIntoRows()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, areaWidth);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);

        QWidget host;
        // Margin, horizontal spacing and vertical spacing, in this order.
        auto* layout = new FlowLayout(&host, 0, 6, 8);
        QList<Box*> boxes;
        for (int width : widths) {
            boxes.append(new Box(width, 20, &host));
            layout->addWidget(boxes.last());
        }
        // Measured before anything is placed: heightForWidth() has to find the same rows as
        // setGeometry() without relying on it.
        QCOMPARE(layout->heightForWidth(areaWidth), height);
        // The area is higher than the rows need, which shows that spare height does not stretch
        // the boxes.
        layout->setGeometry(QRect(0, 0, areaWidth, 200));
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes.at(i)->geometry(), QRect(positions.at(i), QSize(widths.at(i), 20)));
    }

    void marginsAndEmptyLayout()
    {
        QWidget host;
        auto* layout = new FlowLayout(&host, 5, 6, 8);
        // Without items the height is 0, margins left out, while the minimum size still counts
        // them: -1, the extent of an empty QSize, plus 5 on both sides gives 9.
        QCOMPARE(layout->heightForWidth(200), 0);
        QCOMPARE(layout->minimumSize(), QSize(9, 9));
        QCOMPARE(layout->sizeHint(), layout->minimumSize());
        QVERIFY(layout->hasHeightForWidth());
        QCOMPARE(layout->expandingDirections(), Qt::Orientations());
        // An index out of range gives null. Qt's layout code walks the items until it meets one,
        // so this must not fail.
        QVERIFY(!layout->itemAt(0));
        QVERIFY(!layout->takeAt(-1));

        auto* box = new Box(40, 30, &host);
        layout->addWidget(box);
        layout->addWidget(new Box(60, 10, &host));
        // Largest width and largest height taken separately, plus the margins.
        QCOMPARE(layout->minimumSize(), QSize(70, 40));
        layout->setGeometry(QRect(10, 10, 200, 100));
        QCOMPARE(box->pos(), QPoint(15, 15));
        // Both boxes fit in one row (40 + 6 + 60 within 190), so the higher one, 30, counts once
        // between the margins.
        QCOMPARE(layout->heightForWidth(200), 5 + 30 + 5);
    }

    void centresOnTallestWidgetEverAdded()
    {
        QWidget host;
        auto* layout = new FlowLayout(&host, 0, 6, 8);
        auto* tall = new Box(30, 40, &host);
        layout->addWidget(tall);
        // Takes the item out but leaves the widget to the test, and the layout goes on remembering
        // the height of 40.
        layout->removeWidget(tall);
        delete tall;
        auto* first = new Box(50, 20, &host);
        auto* second = new Box(50, 20, &host);
        layout->addWidget(first);
        layout->addWidget(second);

        layout->setGeometry(QRect(0, 0, 60, 200));
        // The width of 60 puts each box in its own row. Centred on the remembered 40, a box of 20
        // moves down by (40 - 20) / 2 = 10.
        QCOMPARE(first->pos(), QPoint(0, 10));
        // The row still counts only its own items' height.
        QCOMPARE(second->pos(), QPoint(0, 20 + 8 + 10));
        QCOMPARE(layout->heightForWidth(60), 48);

        // Without alignment the boxes return to the top of their rows. The geometry is set again
        // because that is what places them.
        layout->setItemVerticalAlignment(false);
        layout->setGeometry(QRect(0, 0, 60, 200));
        QCOMPARE(first->pos(), QPoint(0, 0));
        QCOMPARE(second->pos(), QPoint(0, 28));
    }

    void styleSpacingWhenNegative()
    {
        QWidget host;
        // A negative spacing asks the style of the parent widget. A layout without a parent has no
        // style to ask and hands back -1.
        auto* layout = new FlowLayout(&host, 0, -1, -1);
        QCOMPARE(
            layout->horizontalSpacing(), host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &host));
        FlowLayout orphan(0, -1, -1);
        QCOMPARE(orphan.horizontalSpacing(), -1);
        QCOMPARE(orphan.verticalSpacing(), -1);
        layout->setHorizontalSpacing(3);
        QCOMPARE(layout->horizontalSpacing(), 3);
    }

    void moveWidgetChangesOrderOnly()
    {
        QWidget host;
        host.resize(300, 100);
        auto* layout = new FlowLayout(&host, 0, 6, 8);
        auto* a = new Box(50, 20, &host);
        auto* b = new Box(50, 20, &host);
        auto* c = new Box(50, 20, &host);
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(c);
        layout->setGeometry(QRect(0, 0, 300, 100));

        // Index -1 means the end: a, b, c becomes b, c, a.
        layout->moveWidget(-1, a);
        QCOMPARE(layout->itemAt(0)->widget(), b);
        QCOMPARE(layout->itemAt(2)->widget(), a);
        // The move changes the order only; the box stands where it was until the next
        // setGeometry(), which puts it third, at 2 * (50 + 6) = 112.
        QCOMPARE(a->pos(), QPoint(0, 0));
        layout->setGeometry(QRect(0, 0, 300, 100));
        QCOMPARE(a->pos(), QPoint(112, 0));

        layout->moveWidget(0, a);
        QCOMPARE(layout->itemAt(0)->widget(), a);
        QWidget stranger;
        // A widget that is not in the layout is ignored and not added.
        layout->moveWidget(0, &stranger);
        QCOMPARE(layout->count(), 3);
    }

    void destroyingDeletesWidgets()
    {
        QWidget host;
        auto* layout = new FlowLayout(&host, 0, 6, 8);
        QPointer<QWidget> box = new Box(10, 10, &host);
        layout->addWidget(box);
        QLayoutItem* taken = nullptr;
        QPointer<QWidget> kept = new Box(10, 10, &host);
        layout->addWidget(kept);
        // takeAt() hands the item over to the caller. Deleting that item does not delete its
        // widget, so this box is out of the layout's reach.
        taken = layout->takeAt(1);
        QVERIFY(taken);
        delete taken;
        // Widgets still in the layout are deleted with it, unlike with Qt's own layouts, which
        // leave them to their parent. Take out first what has to live on.
        delete layout;
        QVERIFY(box.isNull());
        QVERIFY(!kept.isNull());
    }

    void scrollableGrowsUpToMaximumAndScrolls()
    {
        QWidget host;
        host.resize(120, 300);
        FlowLayoutScrollable flow(&host);
        flow.setMaximumHeight(100);
        flow.resize(120, 100);
        host.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&host));
        QCOMPARE(flow.sizeHint().height(), 0);

        // Ten rows of 22 with spacing 8 need 292 pixels.
        for (int i = 0; i < 10; ++i)
            flow.addWidget(new Box(100, 22));
        QCOMPARE(flow.minimumHeight(), 0); // queued: nothing happens before the event loop runs
        // The content needs more than the maximum, so the height stops at 100 and the rest is
        // scrolled.
        QTRY_COMPARE(flow.minimumHeight(), 100);
        QScrollBar* bar = flow.scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // After adding, the view ends at the bottom, where the newest row is.
        QTRY_COMPARE(bar->value(), bar->maximum());

        // Collected first, because each removal shifts the indexes of the items behind it.
        QList<QWidget*> widgets;
        for (int i = 0; i < flow.flowLayout()->count(); ++i)
            widgets.append(flow.flowLayout()->itemAt(i)->widget());
        for (QWidget* widget : widgets) {
            QPointer<QWidget> guard = widget;
            // The removed widget is hidden but not deleted. It passes to the caller, which is why
            // the list is deleted at the end.
            flow.removeWidget(widget);
            QVERIFY(!guard.isNull());
            QVERIFY(widget->isHidden());
        }
        QTRY_COMPARE(flow.minimumHeight(), 0);
        QCOMPARE(flow.sizeHint().height(), 0);
        qDeleteAll(widgets);
    }
};

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
