// The loading indicator: the animation from the resources, its size and placement, and when it runs.

#include "MainWindowTestSupport.h"

#include "Forms/UtilityClasses/LoadingWidget.h"

#include <QtGui/QMovie>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>

// Checks the indicator through its label and its movie: the label gives size and place, the
// movie's state tells whether the animation runs. Most checks need the widget shown first, since
// showing is what starts the movie.
class LoadingWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ThemeManager::registerResources(); }

    void runsAt32PixelsCentredWithoutMargins()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* loading = new LoadingWidget(&host);
        layout->addWidget(loading);
        host.resize(200, 100);
        host.show();
        QVERIFY(loading->movie()->isValid());
        QVERIFY(loading->movie()->frameCount() > 1);
        QCOMPARE(loading->movie()->state(), QMovie::Running);
        QCOMPARE(loading->label()->size(), QSize(32, 32));
        QCOMPARE(loading->layout()->contentsMargins(), QMargins());
        const int centre = loading->label()->geometry().center().x();
        // One pixel of tolerance, because the centre of an even width is rounded down: in a widget
        // 200 wide the label covers 84 to 115, whose centre is 99, while half the width is 100.
        QVERIFY(qAbs(centre - loading->width() / 2) <= 1);
        QVERIFY(!loading->label()->pixmap(Qt::ReturnByValue).isNull() || !loading->movie()->currentPixmap().isNull());
    }

    void resizingScalesTheFramesAndKeepsRunning()
    {
        LoadingWidget loading;
        loading.show();
        loading.setSize(48);
        QCOMPARE(loading.label()->size(), QSize(48, 48));
        QCOMPARE(loading.movie()->scaledSize(), QSize(48, 48));
        QCOMPARE(loading.movie()->state(), QMovie::Running);
        // The scaled size applies to frames decoded from now on, so the test waits until a frame
        // of 48 by 48 arrives.
        QTRY_COMPARE(loading.movie()->currentPixmap().size(), QSize(48, 48));
    }

    // The animation runs only while it can be seen: a hidden indicator (or one in a hidden
    // window) would wake the idle program ten times a second for nothing.
    void runsOnlyWhileShown()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* loading = new LoadingWidget(&window);
        layout->addWidget(loading);
        // Being in a layout is not enough to start the movie; the window has not been shown yet.
        QCOMPARE(loading->movie()->state(), QMovie::NotRunning);
        window.show();
        QCOMPARE(loading->movie()->state(), QMovie::Running);
        loading->hide();
        QCOMPARE(loading->movie()->state(), QMovie::NotRunning);
        loading->show();
        QCOMPARE(loading->movie()->state(), QMovie::Running);
        // Here only the window is hidden, not the indicator itself, so the movie must also react
        // to a parent's visibility, and must resume when the window returns.
        window.hide();
        QCOMPARE(loading->movie()->state(), QMovie::NotRunning);
        window.show();
        QCOMPARE(loading->movie()->state(), QMovie::Running);
    }
};

QTEST_MAIN(LoadingWidgetTest)
#include "tst_loadingwidget.moc"
