/*
 * Shows PopupWidget and BoxShadow around a small content of known size and compares positions,
 * sizes, closing and signals with numbers worked out by hand. The content is 80 x 40 and the
 * shadow takes 20 on each side, so the whole window is 120 x 80 where translucent windows work.
 * That desktop is simulated: init installs a DesktopTransparency before each case and cleanup
 * removes it, so a widget has to be built while one is alive. A point given to popup or showAt
 * means the corner of the content, not of the window.
 */
#include "../../../Support/WindowWaits.h"
#include "../Support/DesktopTransparency.h"
#include "LibUi/BoxShadow.h"
#include "LibUi/BoxShadowForT.h"
#include "LibUi/PlatformIntegration.h"
#include "LibUi/PopupPlacement.h"
#include "LibUi/PopupWidget.h"
#include "LibUi/PopupWidgetForT.h"

#include <QtTest>
#include <QtWidgets>

using namespace LibUi;

namespace {

/// A content laid out around one child of a chosen size, as real contents are.
class Content : public QWidget
{
public:
    explicit Content(QSize size = QSize(80, 40))
        : m_child(new QWidget(this))
    {
        // The layout has no margins, so the size hint of a Content is exactly the fixed size of
        // its child.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_child);
        m_child->setFixedSize(size);
    }
    // A new fixed size reaches the surrounding box or popup through posted layout events, which is
    // why the cases poll for the result.
    void setHint(QSize size) { m_child->setFixedSize(size); }

private:
    QWidget* m_child;
};

// Global corner of the content: a window at (80, 80) with the content at (20, 20) inside it gives
// (100, 100).
QPoint contentTopLeft(const PopupWidget& popup)
{
    return popup.geometry().topLeft() + popup.rectWithoutShadow().topLeft();
}

} // namespace

class PopupWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_screen = QGuiApplication::primaryScreen()->availableGeometry(); }

    // Unless a case says otherwise, the desktop has translucent windows.
    void init() { m_desktop = std::make_unique<DesktopTransparency>(true); }
    void cleanup() { m_desktop.reset(); }

    void marginsAroundTheContent()
    {
        PopupWidget popup(new Content, nullptr);
        QCOMPARE(popup.shadowMargin(), 20);
        QCOMPARE(popup.sizeHintWithoutShadow(), QSize(80, 40));
        QCOMPARE(popup.sizeHint(), QSize(120, 80));
        QCOMPARE(popup.minimumSizeHint(), QSize(120, 80));
        QVERIFY(popup.getWidget()->graphicsEffect() != nullptr);
        QVERIFY(popup.windowFlags().testFlag(Qt::Popup));
        QVERIFY(popup.windowFlags().testFlag(Qt::FramelessWindowHint));

        popup.popup(QPoint(100, 100));
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.size(), QSize(120, 80));
        QCOMPARE(popup.rectWithoutShadow(), QRect(20, 20, 80, 40));
        QCOMPARE(contentTopLeft(popup), QPoint(100, 100));
        QCOMPARE(popup.getWidget()->geometry(), QRect(20, 20, 80, 40));
    }

    void withoutTranslucentWindowsThereIsNoShadow()
    {
        // Released before the next one is made, because the destructor clears the os-release
        // whichever object set it.
        m_desktop.reset();
        const DesktopTransparency astra(false);
        PopupWidget popup(new Content, nullptr);
        QSignalSpy hidden(&popup, &PopupWidget::aboutToHide);
        QCOMPARE(popup.shadowMargin(), 0);
        QCOMPARE(popup.sizeHint(), QSize(80, 40));
        QVERIFY(popup.getWidget()->graphicsEffect() == nullptr);

        popup.popup(QPoint(100, 100));
        // The synthetic mouse click below needs a window that is really on the screen.
        QVERIFY(MaerluneTest::waitForWindowExposed(&popup));
        QCOMPARE(popup.geometry(), QRect(100, 100, 80, 40)); // the window's corner at the point
        QCOMPARE(popup.rectWithoutShadow(), popup.rect());
        QCOMPARE(popup.getWidget()->geometry(), QRect(0, 0, 80, 40));
        // All of the window is content: a release at its very edge keeps it open.
        QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(0, 0));
        QVERIFY(popup.isVisible());
        QCOMPARE(hidden.count(), 0);

        // Centred under an anchor, the whole (unshadowed) popup is centred.
        QWidget anchor;
        anchor.setGeometry(100, 50, 50, 20);
        anchor.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&anchor));
        PopupWidget centred(new Content, &anchor);
        PopupInTheCenter(centred, anchor);
        // Without a shadow the sum uses the content's 80 columns: 249 / 2 - 79 / 2 = 124 - 39 =
        // 85. The anchor's last row is 69, and the popup starts 8 below it at 77.
        QCOMPARE(centred.pos(), QPoint((100 + 149) / 2 - 79 / 2, 77));
    }

    void thePopupStaysOnTheScreen()
    {
        PopupWidget popup(new Content, nullptr);
        const int right = m_screen.left() + m_screen.width() - 1;
        popup.popup(QPoint(right - 10, m_screen.top() + 200));
        // Unmoved, the window would start at right - 10 - 20 = right - 30 and run off the screen.
        // It is shifted until its 120 columns, shadow included, end at right - 1. The vertical
        // position has room and stays at 200 - 20.
        QCOMPARE(popup.x(), right - 120);
        QCOMPARE(popup.y(), m_screen.top() + 180);
    }

    void withoutContentTheAssertionReports()
    {
        PopupWidget popup;
        // Has to be registered before the call that reports. QtTest also fails the case if the
        // message does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Condition: _widget")));
        QVERIFY(!popup.sizeHintWithoutShadow().isValid());
    }

    void aReleaseOnTheShadowCloses()
    {
        PopupWidget popup(new Content, nullptr);
        QSignalSpy hidden(&popup, &PopupWidget::aboutToHide);
        popup.popup(QPoint(100, 100));
        QVERIFY(MaerluneTest::waitForWindowExposed(&popup));

        // The content covers columns 20 to 99 and rows 20 to 59, so (50, 50) is inside it and (5,
        // 5) below is in the margin.
        QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(50, 50)); // on the content
        QVERIFY(popup.isVisible());
        QCOMPARE(hidden.count(), 0);

        QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(5, 5)); // on the shadow
        QVERIFY(!popup.isVisible());
        QCOMPARE(hidden.count(), 1);
    }

    void aContentThatClosesItselfClosesThePopupOnce()
    {
        PopupWidget popup(new Content, nullptr);
        QSignalSpy hidden(&popup, &PopupWidget::aboutToHide);
        popup.popup(QPoint(100, 100));
        QVERIFY(MaerluneTest::waitForWindowExposed(&popup));

        popup.getWidget()->close();
        QVERIFY(popup.getWidget()->isVisible()); // the close is refused for now
        QVERIFY(popup.isVisible());
        // The popup goes away from the event loop, after close() has returned, so this has to
        // poll. The single signal shows that the content's close and the popup's own are not
        // reported twice.
        QTRY_VERIFY(!popup.isVisible());
        QCOMPARE(hidden.count(), 1);
    }

    void thePopupFollowsItsContent()
    {
        auto* content = new Content;
        PopupWidget popup(content, nullptr);
        popup.popup(QPoint(100, 100));
        content->setHint(QSize(150, 90));
        QTRY_COMPARE(popup.size(), QSize(190, 130));
        // Shrinking is tried as well as growing: 60 + 40 = 100 and 30 + 40 = 70.
        content->setHint(QSize(60, 30));
        QTRY_COMPARE(popup.size(), QSize(100, 70));
    }

    void placementUnderAnAnchor_data()
    {
        // 0 is left, 1 is centre and 2 is right; placementUnderAnAnchor picks the function by this
        // number.
        QTest::addColumn<int>("side");
        QTest::addColumn<QPoint>("popupTopLeft");

        // Anchor at global (100, 50), 50 x 20: last row 69, content 80 x 40 at y 77.
        QTest::newRow("left") << 0 << QPoint(100 - 20, 77 - 20);
        // 69 is the anchor's last column 149 less the content's width of 80. The shadow then moves
        // the window another 20 to the left, to 49.
        QTest::newRow("right") << 2 << QPoint(69 - 20, 77 - 20);
        // The whole popup (120 wide) centred: (100 + 149) / 2 - 119 / 2 = 65.
        QTest::newRow("center") << 1 << QPoint(65, 77 - 20);
    }

    void placementUnderAnAnchor()
    {
        QFETCH(int, side);
        QFETCH(QPoint, popupTopLeft);

        QWidget anchor;
        anchor.setGeometry(100, 50, 50, 20);
        anchor.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&anchor));
        // The expected positions rest on the anchor really being at this point, so a window
        // manager that moved it is noticed here first.
        QCOMPARE(anchor.mapToGlobal(QPoint(0, 0)), QPoint(100, 50));

        PopupWidget popup(new Content, &anchor);
        if (side == 0)
            PopupOnTheLeft(popup, anchor);
        else if (side == 1)
            PopupInTheCenter(popup, anchor);
        else
            PopupOnTheRight(popup, anchor);
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.pos(), popupTopLeft);
    }

    void typedContent()
    {
        PopupWidgetForT<QLabel> popup(nullptr, QStringLiteral("Hello"));
        QCOMPARE(popup.getWidget()->text(), QStringLiteral("Hello"));
    }

    void boxShadow()
    {
        QWidget window;
        window.resize(400, 300);
        auto* content = new Content;
        // Becomes null when the content is destroyed, which shows further down that deleting the
        // box deletes its content.
        QPointer<QWidget> guard(content);
        auto* box = new BoxShadow(content, &window);
        QCOMPARE(box->shadowOffset(), 20);
        QCOMPARE(box->sizeHint(), QSize(120, 80));
        QCOMPARE(box->sizeHintWithoutShadow(), QSize(80, 40));
        QVERIFY(content->graphicsEffect() != nullptr);
        QVERIFY(box->hasMouseTracking());

        window.show();
        box->showAt(QPoint(60, 70));
        // The box is a child of window, so these are window coordinates: (60, 70) less the margin
        // of 20.
        QCOMPARE(box->pos(), QPoint(40, 50));
        QTRY_COMPARE(box->size(), QSize(120, 80));
        QCOMPARE(box->rectWithoutShadow(), QRect(20, 20, 80, 40));

        content->setHint(QSize(100, 50));
        QTRY_COMPARE(box->size(), QSize(140, 90));

        delete box;
        QVERIFY(guard.isNull());

        BoxShadowForT<QLabel> typed(nullptr, QStringLiteral("Shadowed"));
        QCOMPARE(typed.getWidget()->text(), QStringLiteral("Shadowed"));
    }

    void aContentDeletedBeforeItsBox()
    {
        QWidget window;
        auto* content = new Content;
        auto* box = new BoxShadow(content, &window);
        // Declared after window and so destroyed before it. The popup leaves its parent's list of
        // children before the parent deletes what is left there.
        PopupWidget popup(new Content, &window);
        window.show();
        box->show();

        delete content;
        delete popup.getWidget();
        QCOMPARE(box->getWidget(), nullptr);
        QCOMPARE(popup.getWidget(), nullptr);
        // Without content the hints are the margins alone.
        QCOMPARE(box->sizeHint(), QSize(40, 40));
        QCOMPARE(popup.sizeHint(), QSize(40, 40));
        // A popup that has lost its content can still be shown; it is then nothing but margins.
        popup.popup(QPoint(100, 100));
        QVERIFY(popup.isVisible());
        delete box; // must not delete the content again
    }

private:
    QRect m_screen;
    std::unique_ptr<DesktopTransparency> m_desktop;
};

// Widgets need the QApplication that this main creates. The moc file is included below because a
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(PopupWidgetTest)
#include "tst_popupwidget.moc"
