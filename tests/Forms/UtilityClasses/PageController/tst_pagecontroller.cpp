/*
 * Runs the page stack through pushes, pops and a full cleanup, and checks which pages are visible,
 * where they stand and when they are deleted. The base controller is tested with plain widgets
 * through a subclass that opens its protected operations; the page controller wraps its content in
 * titled pages and adds a policy for pushes during an animation. Slides take time, so results that
 * must hold at once are checked directly and later ones are awaited. A controller works on a
 * container it does not own, which may die before it.
 */
#include "Forms/UtilityClasses/PageController.h"
#include "Forms/UtilityClasses/WidgetPage.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

/// Opens the protected stack operations of the base controller.
class TestController : public BasePageController
{
public:
    using BasePageController::BasePageController;
    using BasePageController::cleanup;
    using BasePageController::pop;
    using BasePageController::push;
};

/// The page controller with the end of its animations in view.
class WatchedPageController : public PageController
{
public:
    using BasePageController::isIdle;
    using PageController::PageController;
};

/// A shown window with a container filling it.
struct Fixture
{
    // Declared before the container, whose initialiser passes this window as the parent; members
    // are initialised in the order of declaration.
    QWidget window;
    QWidget* container = new QWidget(&window);

    Fixture()
    {
        window.resize(400, 300);
        container->setGeometry(0, 0, 400, 300);
        window.show();
    }
};

// Makes a plain page that already fills the container and belongs to it, so the container deletes
// it if the controller has not done so.
QWidget* makePage(QWidget* container)
{
    auto* page = new QWidget(container);
    page->resize(400, 300);
    return page;
}

} // namespace

class TestPageController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void popOnEmptyStackFinishesAtOnce()
    {
        Fixture f;
        TestController controller(f.container);
        QSignalSpy finished(&controller, &BasePageController::finished);
        controller.pop();
        // With nothing to slide out, the signal comes within the call itself.
        QCOMPARE(finished.count(), 1);
    }

    void poppingTheLastPageFinishesAfterTheSlideOutAndDeletesIt()
    {
        Fixture f;
        TestController controller(f.container);
        QPointer<QWidget> page = makePage(f.container);
        controller.push(page);
        QVERIFY(page->isVisible());
        // The slide starts one pixel inside the right edge of the 400 pixel wide container.
        QCOMPARE(page->pos().x(), 399);
        QTRY_COMPARE(page->pos(), QPoint(0, 0));

        QSignalSpy finished(&controller, &BasePageController::finished);
        controller.pop();
        // The signal has to wait for the slide-out, so none may have come by the time pop()
        // returns.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.count(), 1);
        // The page is deleted through the event loop, possibly after the signal.
        QTRY_VERIFY(page.isNull());
        QVERIFY(!controller.hasPages());
    }

    void pageBelowIsHiddenAfterSlideInAndShownWhenTheTopLeaves()
    {
        Fixture f;
        TestController controller(f.container);
        QWidget* lower = makePage(f.container);
        QWidget* upper = makePage(f.container);
        controller.push(lower);
        QTRY_COMPARE(lower->pos(), QPoint(0, 0));
        controller.push(upper);
        // The lower page stays visible while the upper one slides over it; hiding it sooner would
        // uncover the empty container.
        QVERIFY(lower->isVisible());
        QTRY_VERIFY(!lower->isVisible());
        QTRY_COMPARE(upper->pos(), QPoint(0, 0));
        controller.pop();
        // Shown as soon as the pop begins, so that it can be seen behind the leaving page.
        QVERIFY(lower->isVisible());
    }

    void cleanupRemovesLowerPagesAtOnceAndSlidesTheTopOut()
    {
        Fixture f;
        TestController controller(f.container);
        QList<QPointer<QWidget>> pages;
        // The pages are pushed without waiting, so cleanup() meets slides that are still running.
        for (int i = 0; i < 4; ++i) {
            pages.append(makePage(f.container));
            controller.push(pages.last());
        }
        QSignalSpy finished(&controller, &BasePageController::finished);
        controller.cleanup();
        QCOMPARE(finished.count(), 0);
        // Carries out the deletions that cleanup() has requested, without giving the slide-out
        // time to finish.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(pages[0].isNull() && pages[1].isNull() && pages[2].isNull());
        QVERIFY(!pages[3].isNull());
        QVERIFY(finished.wait(2000));
        QTRY_VERIFY(pages[3].isNull());
    }

    void cleanupOnEmptyStackFinishesTwice()
    {
        Fixture f;
        TestController controller(f.container);
        QSignalSpy finished(&controller, &BasePageController::finished);
        controller.cleanup();
        // On an empty stack cleanup() signals twice where pop() signals once, so a receiver must
        // cope with a repeated signal.
        QCOMPARE(finished.count(), 2);
    }

    void cleanupAfterTheContainerIsGoneDeletesNothingTwice()
    {
        // Created on the heap so that the container can be destroyed while the controller still
        // lives.
        auto* f = new Fixture;
        TestController controller(f->container);
        controller.push(makePage(f->container));
        controller.push(makePage(f->container));
        delete f; // the pages die with their container
        // The stack was filled with pages that no longer exist; cleanup() has to drop them without
        // touching them.
        controller.cleanup();
        QVERIFY(!controller.hasPages());
    }

    void skipIfBusyDropsThePushDuringASlideIn()
    {
        Fixture f;
        PageController controller(f.container);
        // The slide-in of this page is still running when the next push comes, which makes the
        // controller busy.
        QVERIFY(controller.push(new QWidget, { QStringLiteral("First") }, PageController::SkipIfBusy));
        QPointer<QWidget> skipped = new QWidget;
        QCOMPARE(controller.push(skipped, { QStringLiteral("Second") }, PageController::SkipIfBusy),
            static_cast<WidgetPage*>(nullptr));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The controller takes over the content even when it refuses the push, and deletes it. The
        // caller must not use that pointer again.
        QVERIFY(skipped.isNull());
        QCOMPARE(f.container->findChildren<WidgetPage*>().size(), 1);
    }

    void enqueuedPagesSlideInOneAfterTheOther()
    {
        Fixture f;
        PageController controller(f.container);
        // An enqueued push returns its page at once, even if the page has to wait hidden for its
        // turn.
        WidgetPage* first = controller.push(new QWidget, { QStringLiteral("1") }, PageController::Enqueue);
        WidgetPage* second = controller.push(new QWidget, { QStringLiteral("2") }, PageController::Enqueue);
        WidgetPage* third = controller.push(new QWidget, { QStringLiteral("3") }, PageController::Enqueue);
        QVERIFY(first && second && third);
        QVERIFY(first->isVisible());
        QVERIFY(!second->isVisible());
        QVERIFY(!third->isVisible());
        QTRY_VERIFY(second->isVisible());
        // The third page may not start together with the second; it waits for that slide to end.
        QVERIFY(!third->isVisible());
        QTRY_VERIFY(third->isVisible());
        QTRY_COMPARE(third->pos(), QPoint(0, 0));
    }

    void pageQueuedDuringAPopWaitsForTheNextPush()
    {
        Fixture f;
        WatchedPageController controller(f.container);
        WidgetPage* first = controller.push(new QWidget, {}, PageController::Enqueue);
        QTRY_COMPARE(first->pos(), QPoint(0, 0));
        // The page can reach its final position before the controller counts the slide as
        // finished, so both are awaited.
        QTRY_VERIFY(controller.isIdle());
        controller.pop();
        // Arrives during the slide-out and is therefore queued.
        WidgetPage* queued = controller.push(new QWidget, {}, PageController::Enqueue);
        QVERIFY(!controller.isIdle());
        QTRY_VERIFY(controller.isIdle()); // the pop has finished
        // The end of a pop does not start the queue; the page stays hidden until another push sets
        // it going.
        QVERIFY(!queued->isVisible());
        controller.push(new QWidget, {}, PageController::Enqueue);
        QTRY_VERIFY(queued->isVisible());
    }

    void pageOptionsAreApplied()
    {
        Fixture f;
        PageController controller(f.container);
        WidgetPage* page = controller.push(
            new QWidget, { QStringLiteral("Members"), true, false, QStringLiteral("Next") }, PageController::Enqueue);
        auto* action = page->findChild<QToolButton*>(QStringLiteral("btnAction"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Members"));
        QCOMPARE(action->text(), QStringLiteral("Next"));
        QVERIFY(!action->isEnabled());
        // The page slides in from the side, so it matches the container after a while and not at
        // once.
        QTRY_COMPARE(page->geometry(), f.container->geometry());
    }

    void backButtonPopsTheTopPage()
    {
        Fixture f;
        WatchedPageController controller(f.container);
        // Held in QPointers because a popped page is deleted.
        QPointer<WidgetPage> lower = controller.push(new QWidget, {}, PageController::Enqueue);
        QTRY_COMPARE(lower->pos(), QPoint(0, 0));
        QTRY_VERIFY(controller.isIdle());
        QPointer<WidgetPage> upper = controller.push(new QWidget, {}, PageController::Enqueue);
        QTRY_COMPARE(upper->pos(), QPoint(0, 0));
        QTRY_VERIFY(controller.isIdle());
        // The lower page's button, though hidden, pops the page on top.
        lower->findChild<QToolButton*>(QStringLiteral("btnBack"))->click();
        // The button asks the controller for a pop and is not tied to its own page, so the upper
        // page goes and the lower one stays.
        QTRY_VERIFY(upper.isNull());
        QVERIFY(!lower.isNull());
    }
};

QTEST_MAIN(TestPageController)
#include "tst_pagecontroller.moc"
