/*
 * Runs a delegate that paints list rows from real widgets through its caching, size hint, painting
 * and tooltip handling. RecordingDelegate supplies the widgets through createWidget and logs
 * creations and fills, while RowWidget notes the size of the surface it was painted on, so the
 * cases compare counts and sizes instead of pictures. The application is built by hand in main,
 * because the scale factor has to be in place first and the pixel ratio case expects exactly 1.5.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/QToolTipper.h"
#include "Forms/UtilityClasses/WidgetItemDelegate.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QToolTip>

namespace {

/// A row widget that remembers the size of the device it was last rendered into.
class RowWidget : public QLabel
{
public:
    // Stays at the invalid QSize of -1 by -1 until the first paint.
    QSize lastDeviceSize;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The label finishes its own painting before a second painter is opened, since a device
        // accepts one active painter at a time.
        QLabel::paintEvent(event);
        QPainter painter(this);
        // The engine's device is the surface the widget is redirected into while being rendered,
        // whereas the painter itself was opened on the widget.
        QPaintDevice* device = painter.paintEngine()->paintDevice();
        lastDeviceSize = QSize(device->width(), device->height());
    }
};

class RecordingDelegate : public WidgetItemDelegate
{
public:
    // The overridden hooks are const, so the records they write have to be mutable.
    mutable int created = 0;
    mutable QStringList filled;
    bool returnNull = false;

    QWidget* createWidget(const QModelIndex&) const override
    {
        // Counted before the null check, so that failed attempts show up in the total too.
        ++created;
        if (returnNull)
            return nullptr;
        auto* widget = new RowWidget;
        widget->setFixedHeight(48);
        return widget;
    }
    void setDataIntoWidget(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        filled.append(index.data().toString());
        // Needs a non-null widget, which is why the case with returnNull stays with sizeHint and
        // delegateWidget and does not paint.
        static_cast<QLabel*>(delegateWidget(index))->setText(index.data().toString());
    }
};

} // namespace

class TestWidgetItemDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharedModeCreatesOneWidget()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        model.appendRow(new QStandardItem(QStringLiteral("b")));
        RecordingDelegate delegate;
        delegate.setAllwaysOneWidget(true);
        QCOMPARE(delegate.delegateWidget(model.index(0, 0)), delegate.delegateWidget(model.index(1, 0)));
        QCOMPARE(delegate.created, 1);
    }

    void perIndexCacheKeepsWidgetsUntilCleared()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        model.appendRow(new QStandardItem(QStringLiteral("b")));
        RecordingDelegate delegate;
        // The QPointer turns null as soon as the widget is destroyed. No event loop runs in
        // between, so clearIndexWidgets has to delete at once.
        QPointer<QWidget> first = delegate.delegateWidget(model.index(0, 0));
        delegate.delegateWidget(model.index(1, 0));
        QCOMPARE(delegate.created, 2);
        delegate.clearIndexWidgets();
        QVERIFY(first.isNull());
        delegate.delegateWidget(model.index(0, 0));
        QCOMPARE(delegate.created, 3);
    }

    void sizeHintFollowsTheFlag()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        RecordingDelegate delegate;
        delegate.setAllwaysOneWidget(true);
        QStyleOptionViewItem option;
        // Without the horizontal flag the width is 0, and the 48 is the fixed height set in
        // createWidget.
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(0, 48));

        delegate.setHorizontalSizeHint(true);
        QImage target(320, 48, QImage::Format_ARGB32);
        QPainter painter(&target);
        option.rect = QRect(0, 0, 320, 48);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(320, 48));
        // Two size hints and one paint leave a single entry: measuring a row does not fill it with
        // data.
        QCOMPARE(delegate.filled, QStringList { QStringLiteral("a") });
    }

    void nullWidgetGivesAnInvalidHintAndIsRetried()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        RecordingDelegate delegate;
        delegate.returnNull = true;
        QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)), QSize(-1, -1));
        // sizeHint already asked once and got null. A second request raises the count to 2, so a
        // null result is not cached.
        delegate.delegateWidget(model.index(0, 0));
        QCOMPARE(delegate.created, 2);
    }

    void rowIsRenderedAtTheDevicePixelRatio()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("a")));
        RecordingDelegate delegate;
        QImage target(200, 100, QImage::Format_ARGB32);
        QPainter painter(&target);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 101, 40);
        delegate.paint(&painter, option, model.index(0, 0));
        // The caller's painter must still be usable after paint returns.
        QVERIFY(painter.isActive());
        painter.end();
        const qreal ratio = qApp->devicePixelRatio();
        auto* row = static_cast<RowWidget*>(delegate.delegateWidget(model.index(0, 0)));
        // The odd width exercises the rounding: 101 * 1.5 = 151.5 becomes 152, and 40 * 1.5 = 60.
        QCOMPARE(row->lastDeviceSize, QSize(qRound(101 * ratio), qRound(40 * ratio)));
        // At a ratio of 1 the comparison above would hold without any scaling, so the ratio itself
        // is checked as well.
        QCOMPARE(ratio, 1.5);
    }

    void tooltipsOfWidgetRowsAreNotShown()
    {
        QStandardItemModel model;
        auto* item = new QStandardItem(QStringLiteral("a"));
        item->setToolTip(QStringLiteral("tip"));
        model.appendRow(item);
        QListView view;
        RecordingDelegate delegate;
        delegate.setAllwaysOneWidget(true);
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        QToolTipper tipper;
        view.viewport()->installEventFilter(&tipper);
        view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view));
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
        // sendEvent returns true when the event was handled, here with no tooltip appearing
        // although the item has one.
        QVERIFY(QCoreApplication::sendEvent(view.viewport(), &help));
        QVERIFY(!QToolTip::isVisible());
    }
};

int main(int argc, char** argv)
{
    // Rows must come out sharp on high-density screens: run at a ratio of 1.5.
    qputenv("QT_SCALE_FACTOR", "1.5");
    // Qt needs this attribute and the scale factor before the application object is constructed;
    // set later, they have no effect.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication application(argc, argv);
    TestWidgetItemDelegate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgetitemdelegate.moc"
