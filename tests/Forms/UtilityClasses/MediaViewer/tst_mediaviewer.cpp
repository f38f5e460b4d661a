/*
 * Drives the media viewer with real key and mouse events and compares its current page, emitted
 * signals and child widgets with what a user should get. Pages are numbered from 0 in the order
 * they are created, and that id links the viewer, its page stack, the thumbnail gallery and the
 * download signal. The later tests take the image page and the thumbnail widgets on their own, to
 * check scaling, centring and cropping in exact pixels.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/ImagePage.h"
#include "Forms/UtilityClasses/ImageViewer/ThumbnailGalleryWidget.h"
#include "Forms/UtilityClasses/ImageViewer/ThumbnailWidget.h"
#include "Forms/UtilityClasses/MediaViewerWidget.h"
#include "Forms/UtilityClasses/MediaViewerWindowBase.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace {

QPixmap picture(int width, int height, QColor color = Qt::blue)
{
    // A new QPixmap has undefined contents until it is filled.
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

class TestMediaViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysStepThroughThePagesWithinBounds()
    {
        // Created on the heap because Escape makes the window delete itself; the QPointer shows
        // when that has happened.
        auto* window = new MediaViewerWindowBase;
        QPointer<MediaViewerWindowBase> guard = window;
        MediaViewerWidget* viewer = window->viewer();
        for (int i = 0; i < 3; ++i)
            viewer->createImagePage(picture(100, 100));
        viewer->setCurrentPage(0);
        window->show();
        auto* gallery = viewer->findChild<ThumbnailGalleryWidget*>(QStringLiteral("widgetImages"));

        // Already on the first page, so the key must neither wrap round to page 2 nor leave the
        // valid range.
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(viewer->currentPage(), 0);
        QTest::keyClick(window, Qt::Key_Right);
        QTest::keyClick(window, Qt::Key_Right);
        // The third press finds the last page, 2, and changes nothing.
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(viewer->currentPage(), 2);
        QCOMPARE(gallery->currentImageId(), 2);
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(viewer->currentPage(), 1);
        QCOMPARE(gallery->currentImageId(), 1);

        QTest::keyClick(window, Qt::Key_Escape);
        // The deletion may come in a later pass of the event loop, so the check is repeated until
        // it holds.
        QTRY_VERIFY(guard.isNull());
    }

    void downloadWithOnePageEmitsAtOnce()
    {
        MediaViewerWidget viewer;
        viewer.createImagePage(picture(10, 10));
        QSignalSpy download(&viewer, &MediaViewerWidget::download);
        viewer.findChild<QToolButton*>(QStringLiteral("btnDownload"))->click();
        QCOMPARE(download.count(), 1);
        QCOMPARE(download.at(0).at(0).value<MediaViewerWidget::PageId>(), 0);
    }

    void downloadWithSeveralPagesOffersAMenu()
    {
        MediaViewerWidget viewer;
        for (int i = 0; i < 4; ++i)
            viewer.createImagePage(picture(10, 10));
        viewer.setCurrentPage(2);
        viewer.show();
        QSignalSpy download(&viewer, &MediaViewerWidget::download);
        QStringList texts;
        // The click below does not return until the menu is closed, so the code that reads and
        // closes the menu has to be queued beforehand.
        QTimer::singleShot(0, [&texts] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failure here leaves just the lambda; the list of texts then stays empty and the
            // comparison after the click fails as well.
            QVERIFY(menu);
            for (QAction* action : menu->actions())
                texts.append(action->text());
            menu->actions().first()->trigger();
            menu->close();
        });
        viewer.findChild<QToolButton*>(QStringLiteral("btnDownload"))->click();
        // The 4 in the last text is the number of pages. The first entry stands for the current
        // page, which is why the signal carries id 2.
        QCOMPARE(texts, (QStringList { QStringLiteral("This Image"), QString(), QStringLiteral("All 4 Images") }));
        QCOMPARE(download.count(), 1);
        QCOMPARE(download.at(0).at(0).value<MediaViewerWidget::PageId>(), 2);
    }

    void clickBesideThePictureClosesButNotOnIt()
    {
        MediaViewerWidget viewer;
        viewer.resize(800, 600);
        viewer.show();
        viewer.createImagePage(picture(100, 100));
        viewer.setCurrentPage(0);
        QVERIFY(MaerluneTest::waitForWindowExposed(&viewer));
        auto* page = qobject_cast<ImagePage*>(viewer.findChild<QStackedWidget*>()->currentWidget());
        page->showImage();
        QSignalSpy close(&viewer, &MediaViewerWidget::closeRequested);

        // The point is taken in viewer coordinates and childAt() finds the widget lying there, so
        // the click reaches the one a real mouse would hit.
        const QPoint onPicture = page->imageLabel()->mapTo(&viewer, page->imageLabel()->rect().center());
        QTest::mouseClick(
            viewer.childAt(onPicture), Qt::LeftButton, {}, viewer.childAt(onPicture)->mapFrom(&viewer, onPicture));
        QCOMPARE(close.count(), 0);

        const QPoint beside = page->mapTo(&viewer, QPoint(5, 5));
        // The 100 x 100 picture sits in the middle of a much larger page, so a point 5 pixels from
        // the corner is beside it.
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
        Q_UNUSED(beside);
        QCOMPARE(close.count(), 1);
    }

    void pagesShowTheirStates()
    {
        MediaViewerWidget viewer;
        // A page created without a picture starts in the loading state.
        const MediaViewerWidget::PageId id = viewer.createImagePage();
        // The page id also serves as the index in the stacked widget.
        auto* page = qobject_cast<ImagePage*>(viewer.findChild<QStackedWidget*>()->widget(int(id)));
        // The viewer is not shown in this test, so isVisible() would be false for every child;
        // isHidden() tells whether the child itself was hidden.
        QVERIFY(!page->loadingIndicator()->isHidden());
        viewer.updatePageState(id, MediaViewerWidget::Failed);
        QVERIFY(!page->errorLabel()->isHidden());
        QVERIFY(page->loadingIndicator()->isHidden());
        // A picture that arrives after a failure replaces the error message.
        viewer.updateImage(id, picture(20, 10));
        QVERIFY(page->errorLabel()->isHidden());
        QVERIFY(!page->imageLabel()->isHidden());
        QCOMPARE(viewer.image(id).size(), QSize(20, 10));
        // No page has the id 42: reading gives a null pixmap, and the two updates below must do
        // nothing.
        QVERIFY(viewer.image(42).isNull());
        viewer.updateImage(42, picture(1, 1)); // ignored
        viewer.updatePageState(42, MediaViewerWidget::Failed);
    }

    void pictureIsFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("shown");
        // The height limits the scale: 1012 * 4000 / 3000 gives a width of 1349, and (1920 - 1349)
        // / 2 gives the left edge 285.
        QTest::newRow("large picture scaled down") << QSize(4000, 3000) << QRect(285, 0, 1349, 1012);
        // Small pictures are not enlarged: (1920 - 100) / 2 = 910 and (1012 - 100) / 2 = 456.
        QTest::newRow("small picture unscaled and centred") << QSize(100, 100) << QRect(910, 456, 100, 100);
    }

    void pictureIsFittedAndCentred()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, shown);
        ImagePage page;
        page.resize(1920, 1012);
        // The fetched variable hides the helper function of the same name, so the pixmap is built
        // by hand here.
        QPixmap pixmap(picture);
        pixmap.fill(Qt::red);
        page.setImage(pixmap);
        page.showImage();
        QCOMPARE(page.imageLabel()->geometry(), shown);
        // pixmap() returns the picture in its original size, not the scaled one on the label.
        QCOMPARE(page.pixmap().size(), picture);
    }

    void thumbnailClicksMoveTheCheck()
    {
        ThumbnailGalleryWidget gallery;
        gallery.addImage(0, picture(10, 10));
        gallery.addImage(1, picture(10, 10));
        gallery.show();
        // The first thumbnail added becomes the current one without a click.
        QCOMPARE(gallery.currentImageId(), 0);
        QSignalSpy clicked(&gallery, &ThumbnailGalleryWidget::thumbnailClicked);
        QTest::mouseClick(gallery.thumbnails().at(0), Qt::LeftButton);
        // Clicking the thumbnail that is already current emits nothing.
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(gallery.thumbnails().at(1), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toLongLong(), 1);
        QCOMPARE(gallery.currentImageId(), 1);
        QCOMPARE(gallery.thumbnails().at(0)->property("checked").toBool(), false);

        // The expected message has to be announced before the call that prints it; QtTest also
        // fails the test if it does not appear.
        QTest::ignoreMessage(QtDebugMsg, "Failed to find image with id ' 7 '!");
        gallery.setCurrentImageId(7);
        QCOMPARE(gallery.currentImageId(), 1);
    }

    void thumbnailShowsTheCentredSquare()
    {
        // Left third red, middle blue, right third green: the crop keeps the blue square.
        QPixmap pixmap(300, 100);
        QPainter painter(&pixmap);
        painter.fillRect(0, 0, 100, 100, Qt::red);
        painter.fillRect(100, 0, 100, 100, Qt::blue);
        painter.fillRect(200, 0, 100, 100, Qt::green);
        // The painter has to let go of the pixmap before the thumbnail reads it.
        painter.end();
        ThumbnailWidget thumbnail(pixmap);
        QCOMPARE(thumbnail.size(), QSize(56, 56));
        const QImage shown = thumbnail.shownPixmap().toImage();
        QCOMPARE(shown.size(), QSize(48, 48));
        // The crop covers x from 100 to 199, scaled to 48 x 48. Samples one pixel inside two
        // opposite corners would show red or green if it were off centre.
        QCOMPARE(QColor(shown.pixel(1, 1)), QColor(Qt::blue));
        QCOMPARE(QColor(shown.pixel(46, 46)), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestMediaViewer)
#include "tst_mediaviewer.moc"
