/*
 * Exercises the helpers that lay widgets over, beside or inside one another: the closable overlay,
 * centring and geometry followers, fades, focus and visibility reporters, and the page and pair
 * containers. The overlay tests send keys and clicks to the window or the overlay and watch a
 * QPointer, since a closed overlay deletes itself. Where an overlay must stay, they flush deferred
 * deletions first, so that a close begun by mistake would show. The remaining tests change a
 * watched widget and compare the helper's geometry, signals or visibility with exact values.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/WidgetAnimations.h"
#include "Forms/UtilityClasses/WidgetCenterAlign.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"
#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"
#include "Forms/UtilityClasses/WidgetPage.h"
#include "Forms/UtilityClasses/WidgetPair.h"
#include "Forms/UtilityClasses/WidgetUtils.h"
#include "Forms/UtilityClasses/WidgetVisibilityHandler.h"

#include <QtCore/QSequentialAnimationGroup>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

using namespace std::chrono_literals;

namespace {

// Content that can veto closing: the overlay asks canClose() on Escape and on outside clicks. It
// refuses until the test sets the flag.
class GuardedContent : public OverlayCloseWidget
{
public:
    bool allowed = false;
    bool canClose() const override { return allowed; }
};

/// A line edit that takes Escape itself.
class EscapeEater : public QLineEdit
{
protected:
    // An accepted key event does not travel on to the parent widgets, so the window does not see
    // this Escape.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

// Reports a fixed size hint whatever its real size is, which lets the tests tell whether a helper
// uses the hint or the size.
class HintedWidget : public QWidget
{
public:
    explicit HintedWidget(QSize hint = QSize(40, 20))
        : m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

class TestOverlayUtilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contentWidthFollowsTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("contentWidth");
        // Four tenths of 1000 would be 400, which is below the minimum of 600.
        QTest::newRow("narrow window keeps the minimum") << 1000 << 600;
        QTest::newRow("wide window gives four tenths") << 2000 << 800;
    }

    void contentWidthFollowsTheWindow()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, contentWidth);
        QWidget window;
        window.resize(windowWidth, 700);
        auto* content = new QWidget;
        // The window becomes the parent of the overlay and so deletes it if it is still open at
        // the end.
        auto* overlay = new OverlayWidget(content, &window);
        window.show();
        overlay->show();
        QCOMPARE(overlay->parentWidget(), &window);
        QCOMPARE(overlay->size(), window.size());
        QCOMPARE(content->width(), contentWidth);
    }

    void escapeClosesTheOverlayUnlessAChildTakesIt()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* eater = new EscapeEater;
        layout->addWidget(eater);
        window.resize(800, 600);
        QPointer<OverlayWidget> overlay = new OverlayWidget(new QWidget, &window);
        window.show();
        overlay->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));

        // The line edit accepts the key, so the overlay has to stay.
        QTest::keyClick(eater, Qt::Key_Escape);
        QVERIFY(!overlay.isNull());
        // Sent to the window and not to the overlay, which therefore has to react to the keys of
        // its parent window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(overlay.isNull());
    }

    void contentThatRefusesKeepsTheOverlayOpen()
    {
        QWidget window;
        window.resize(800, 600);
        auto* content = new GuardedContent;
        QPointer<OverlayWidget> overlay = new OverlayWidget(content, &window);
        window.show();
        overlay->show();
        // Sent by hand so that the accepted flag can be read afterwards: a refused Escape still
        // counts as handled.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(QCoreApplication::sendEvent(&window, &escape));
        QVERIFY(escape.isAccepted());
        // The point (2, 2) lies in the layout margins of the overlay, 8 pixels at the sides and 64
        // above and below, and so outside the content.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        // Deferred deletions run now; without this an overlay already marked for deletion would
        // still look alive in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overlay.isNull());

        content->allowed = true;
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(overlay.isNull());
    }

    void clickOnTheContentKeepsTheOverlayOpen()
    {
        QWidget window;
        window.resize(800, 600);
        auto* content = new QWidget;
        // A bare QWidget has no size hint, so the minimum height gives it an area to click on.
        content->setMinimumHeight(100);
        QPointer<OverlayWidget> overlay = new OverlayWidget(content, &window);
        window.show();
        overlay->show();
        // The event goes to the overlay itself with a position inside the content, so the overlay
        // has to judge by the position and not by the receiver.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, content->geometry().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overlay.isNull());
        // With this switched off, even a click in the margins keeps the overlay open.
        overlay->setCloseOnOutsideClick(false);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overlay.isNull());
    }

    void destroyingTheContentRemovesTheOverlay()
    {
        QWidget window;
        auto* content = new QWidget;
        QPointer<OverlayWidget> overlay = new OverlayWidget(content, &window);
        window.show();
        overlay->show();
        // An overlay without its content would go on covering the window, so it has to disappear
        // too.
        delete content;
        QTRY_VERIFY(overlay.isNull());
    }

    void marginsAreRestored()
    {
        QWidget window;
        auto* overlay = new OverlayWidget(new QWidget, &window);
        overlay->setMarginsEnabled(false);
        QCOMPARE(overlay->layout()->contentsMargins(), QMargins());
        overlay->setMarginsEnabled(true);
        QCOMPARE(overlay->layout()->contentsMargins(), QMargins(8, 64, 8, 64));
    }

    void overlayFillsWithItsColour()
    {
        QWidget window;
        window.resize(300, 200);
        auto* overlay = new OverlayWidget(new QWidget, &window);
        overlay->setFillColor(QColor(10, 20, 30));
        window.show();
        overlay->show();
        const QImage image = overlay->grab().toImage();
        // The pixel (1, 1) lies in the margins, where nothing but the fill colour is painted.
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(10, 20, 30));
    }

    void centerUnderWidgetLeavesSevenPixels()
    {
        // Without a window frame, the position and size of the anchor are those of its visible
        // area.
        QWidget anchor(nullptr, Qt::FramelessWindowHint);
        anchor.setGeometry(100, 50, 41, 20);
        HintedWidget popup(QSize(21, 10));
        anchor.show();
        // Positions are compared relative to this point, because the window system may place the
        // window somewhere other than requested.
        const QPoint origin = anchor.mapToGlobal(QPoint(0, 0));
        const QPoint position = AppUtils::Widget::CenterUnderWidget(popup, anchor);
        // (100, 50) with 41 x 20 and a 21 x 10 hint gives (110, 77): 10 right and 27 down.
        QCOMPARE(position - origin, QPoint(10, 27));
    }

    void centerAlignUsesTheSizeHint()
    {
        QWidget window;
        auto* anchor = new QWidget(&window);
        anchor->setGeometry(10, 10, 101, 51);
        HintedWidget aligned;
        // Deliberately different from the 40 x 20 hint: centring by the real size would give an
        // offset of 150 instead of 20 and 10.
        aligned.resize(300, 300);
        WidgetCenterAlign align(anchor, &aligned);
        window.show();
        // Moving the anchor after the helper was created shows that the alignment is renewed and
        // not just computed once.
        anchor->move(20, 10);
        // The centre of a 101 x 51 widget is (50, 25); half of the 40 x 20 hint is subtracted from
        // it below.
        const QPoint centre = anchor->mapToGlobal(QPoint(50, 25));
        QCOMPARE(aligned.pos(), centre - QPoint(20, 10));
    }

    void geometryMatcherFollowsUntilTheTargetDies()
    {
        QWidget parent;
        auto* target = new QWidget(&parent);
        auto* follower = new QWidget(&parent);
        target->setGeometry(5, 6, 70, 80);
        parent.show();
        WidgetGeometryMatcher matcher(follower, target);
        // The geometry is copied on construction, before the target has moved.
        QCOMPARE(follower->geometry(), QRect(5, 6, 70, 80));
        target->setGeometry(1, 2, 30, 40);
        QCOMPARE(follower->geometry(), QRect(1, 2, 30, 40));
        delete target;
        // Once the target is gone the matcher must leave the follower alone, so this size has to
        // stay.
        follower->resize(9, 9);
        QCOMPARE(follower->size(), QSize(9, 9));
    }

    void fadesShowAndHide()
    {
        QWidget shown;
        shown.hide();
        WidgetAnimations::FadeIn(&shown, 30ms);
        // A fade-in shows the widget at once, whereas the fade-out below hides it when the
        // animation ends.
        QVERIFY(!shown.isHidden());

        QWidget faded;
        faded.show();
        WidgetAnimations::FadeOut(&faded, 30ms);
        QTRY_VERIFY(faded.isHidden());

        WidgetAnimations::FadeIn(nullptr, 30ms); // reported, nothing else
        // QCOMPARE needs the same type on both sides, hence the cast of the null pointer.
        QCOMPARE(WidgetAnimations::PrepareSlideIn(nullptr, {}, {}, 30ms), static_cast<QPropertyAnimation*>(nullptr));
    }

    void fadeInOutHoldsThenHides()
    {
        QWidget toast;
        toast.hide();
        // The caller owns the group. It is declared after the toast and so destroyed before the
        // widget it animates.
        std::unique_ptr<QSequentialAnimationGroup> group(WidgetAnimations::CreateFadeInOutAnimation(toast));
        // Creating the group already shows the toast, although the animation has not been started.
        QVERIFY(!toast.isHidden());
        QCOMPARE(group->duration(), 3250);
        QCOMPARE(group->state(), QAbstractAnimation::Stopped);
        group->start();
        // Jumps to the end of the 3250 ms instead of waiting for them.
        group->setCurrentTime(3250);
        QTRY_VERIFY(toast.isHidden());
    }

    void focusAndVisibilityHandlersReport()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        WidgetFocusHandler focus(first);
        QSignalSpy focusChanges(&focus, &WidgetFocusHandler::focusChanged);
        window.show();
        // Qt delivers focus changes to the widgets of the active window, so the test waits for
        // activation.
        QVERIFY(MaerluneTest::waitForWindowActive(&window));
        first->setFocus();
        second->setFocus();
        // One gain and one loss. If activation has already focused the first edit, setFocus() on
        // it adds no second report.
        QCOMPARE(focusChanges.count(), 2);
        QCOMPARE(focusChanges.at(0).at(0).toBool(), true);
        QCOMPARE(focusChanges.at(1).at(0).toBool(), false);

        // Created when the edit is already visible, so the counts cover just the hide and show
        // below.
        WidgetVisibilityHandler visibility(second);
        QSignalSpy hidden(&visibility, &WidgetVisibilityHandler::hidden);
        QSignalSpy visible(&visibility, &WidgetVisibilityHandler::visible);
        second->hide();
        second->show();
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(visible.count(), 1);
    }

    void widgetPageReportsItsButtons()
    {
        WidgetPage page;
        QSignalSpy back(&page, &WidgetPage::back);
        QSignalSpy next(&page, &WidgetPage::next);
        page.setTitle(QStringLiteral("Title"));
        page.setNextButtonVisible(false);
        page.show();
        auto* action = page.findChild<QToolButton*>(QStringLiteral("btnAction"));
        QVERIFY(!action->isVisible());
        // The hidden button keeps its place in the layout, so the rest of the row does not shift
        // when it comes and goes.
        QVERIFY(action->sizePolicy().retainSizeWhenHidden());
        QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("btnBack")), Qt::LeftButton);
        page.setNextButtonVisible(true);
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(next.count(), 1);
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("widget"))->isVisible());
    }

    void widgetPairHoldsGlyphThenWidget()
    {
        auto* label = new QLabel(QStringLiteral("x"));
        WidgetPair pair(LibFontAwesome::Glyph(0xF0E0), label);
        QCOMPARE(pair.widget(), label);
        QCOMPARE(pair.layout()->spacing(), 8);
        // The glyph comes first in the layout, in a fixed square of 20 pixels.
        QCOMPARE(pair.layout()->itemAt(0)->widget()->size(), QSize(20, 20));
        auto* first = new QLabel;
        WidgetTuple tuple(LibFontAwesome::Glyph(0xF0E0), QList<QWidget*> { first, new QLabel });
        // With several widgets, widget() returns the first of the list.
        QCOMPARE(tuple.widget(), first);
        QCOMPARE(tuple.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    }
};

QTEST_MAIN(TestOverlayUtilities)
#include "tst_overlayutilities.moc"
