// The chat creation forms that need no server: the section button, the square crop page (its
// mask, drags and the crop at the picture's own resolution), the group photo flow (bounded
// reading, the written photo at most 640 x 640 in the private temporary folder), the contact
// picker with its chips and rows over a real contact book, and the group invite panel.

#include "../../../Support/WindowWaits.h"
#include "CreationTestSupport.h"

#include "../../../Support/HugePng.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatInviteWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ChatCreateContactPickerForm.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactPickerWidget.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/UserCheckableDelegate.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupChatCreateWidget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupPhotoPicker.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/ImageCropScene.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/ImageCropWidget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/MaskGraphicsItem.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Utils/FileSystemUtils.h"

#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace CreationTest;

namespace {

// Brings a pixmap into the format that quarters() paints in. QImage compares images of different
// formats as unequal, so without the conversion a correct crop could fail against source.copy()
// although every colour matches.
QImage pixelsOf(const QPixmap& pixmap)
{
    // RGB32 also drops any alpha channel the pixmap took on, so the comparison is about colours
    // alone.
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

/// A crop page of @p size over a picture, shown and laid out.
struct CropPage
{
    // The view and the mask are ready once the constructor has run, so a test can read maskRect()
    // on its next line.
    CropPage(const QPixmap& picture, const QSize& size)
        : page(picture)
    {
        page.resize(size);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        view = page.findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
        // The mask gets its rectangle with the layout of the page, which may come after the window
        // is exposed. Drags and expected rectangles are computed from it, so an empty one would
        // make them meaningless.
        QTRY_VERIFY(!page.scene()->mask()->maskRect().isEmpty());
    }
    // The mask's rectangle is in the picture's own pixels, however small the picture is shown.
    // Expected values can therefore be compared with the source image directly.
    MaskGraphicsItem* mask() const { return page.scene()->mask(); }
    /// A point of the shown picture (the mask's coordinates) in the view's viewport.
    QPoint at(const QPointF& point) const { return view->mapFromScene(page.scene()->pixmapItem()->mapToScene(point)); }
    // Presses at one point of the picture and moves to another, both in the mask's coordinates.
    // The points may lie outside the picture, as at() maps them all the same. With release false
    // the button stays held, and the test has to send the release itself.
    void drag(const QPointF& from, const QPointF& to, bool release = true)
    {
        // QGraphicsView receives its mouse events through the viewport, so they are sent there and
        // not to the view.
        QWidget* viewport = view->viewport();
        mouse(viewport, QEvent::MouseButtonPress, at(from));
        // In steps, as a hand moves it: every step is one move event.
        const QPointF step = (to - from) / 8;
        // The loop starts at 1 and includes 8, so the last move lands on the target itself: from 0
        // to 80 it visits 10, 20 and so on up to 80.
        for (int i = 1; i <= 8; ++i) {
            // A move is caused by no button, hence NoButton, while the default for the held
            // buttons still reports the left one. Without that the move would count as hovering
            // and not as a drag.
            mouse(viewport, QEvent::MouseMove, at(from + step * i), Qt::NoButton);
        }
        if (release) {
            // On a release the button is named as the cause but no longer counts as held.
            mouse(viewport, QEvent::MouseButtonRelease, at(to), Qt::LeftButton, Qt::NoButton);
        }
    }
    // Presses "Accept" and returns what the page emitted. A null pixmap means that the signal came
    // not at all or more than once, so a size or pixel check afterwards fails. The page stays
    // usable, and a test may accept several times to compare crops.
    QPixmap accept()
    {
        // The spy is made anew for each call, so crops accepted earlier are not counted.
        QSignalSpy cropped(&page, &ImageCropWidget::pixmapCropped);
        QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("btnAccept")), Qt::LeftButton);
        return cropped.count() == 1 ? cropped.at(0).at(0).value<QPixmap>() : QPixmap();
    }

    ImageCropWidget page;
    QGraphicsView* view = nullptr;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the test of the same name. Each test builds its own widgets and contact
// book; the folder and the applied theme are what they share.
class TestChatCreationForms : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by a _data slot still exist when its rows
    // run. The folder is deleted with the object.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs once before the other slots. Icon and theme resources are registered before the style
    // sheet is applied, and no widget is created earlier, so all of them start with the same look.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        applyTheme();
    }

    // The section button.

    void sectionButtonDefaultsAndLayout()
    {
        SectionButton button;
        button.resize(300, 40);
        button.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&button));
        auto* icon = button.findChild<QFontIconLabel*>(QStringLiteral("lblIcon"));
        auto* right = button.findChild<QFontIconLabel*>(QStringLiteral("lblRightIcon"));
        auto* title = button.findChild<QLabel*>(QStringLiteral("lblTitle"));
        // A label without a glyph yields 0 here, so a missing icon shows up as a failed comparison
        // of numbers.
        QCOMPARE(int(icon->glyph().value_or(LibFontAwesome::Glyph(0))), 0xF188);
        QCOMPARE(int(right->glyph().value_or(LibFontAwesome::Glyph(0))), 0xF054);
        QCOMPARE(icon->iconStyle(), LibFontAwesome::Style::Light);
        QCOMPARE(right->iconStyle(), LibFontAwesome::Style::Light);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

        // The chevron's room goes to the title, and comes back unchanged.
        const int narrow = title->width();
        button.setRightIconVisible(false);
        // The layout reacts to the hidden chevron through the event loop, so the new width is
        // waited for and not read at once.
        QTRY_VERIFY(title->width() > narrow);
        button.setRightIconVisible(true);
        QTRY_COMPARE(title->width(), narrow);
        QCOMPARE(int(right->glyph().value_or(LibFontAwesome::Glyph(0))), 0xF054);

        // A larger left glyph keeps the row 40 px high.
        button.setIconSize(QSize(32, 32));
        QTRY_COMPARE(icon->size(), QSize(32, 32));
        // The size set above belongs to the left icon; the chevron keeps its 16 px.
        QCOMPARE(right->size(), QSize(16, 16));
        QCOMPARE(button.height(), 40);

        SectionButton titled(LibFontAwesome::Glyph(0xF0C1), QStringLiteral("<b>Add by Link</b>"));
        QCOMPARE(int(titled.findChild<QFontIconLabel*>(QStringLiteral("lblIcon"))
                         ->glyph()
                         .value_or(LibFontAwesome::Glyph(0))),
            0xF0C1);
        // Plain text shows the tags of the title as typed. With automatic detection the label
        // would take this title for rich text and print it in bold.
        QCOMPARE(titled.findChild<QLabel*>(QStringLiteral("lblTitle"))->textFormat(), Qt::PlainText);
    }

    void sectionButtonClicksOnEveryPress_data()
    {
        // The button travels through the data table as an int, a type that needs no registration,
        // and is cast back in the test.
        QTest::addColumn<int>("which");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void sectionButtonClicksOnEveryPress()
    {
        QFETCH(int, which);
        const auto button = Qt::MouseButton(which);
        SectionButton section;
        section.resize(300, 40);
        section.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&section));
        QSignalSpy clicked(&section, &SectionButton::clicked);
        QTest::mousePress(&section, button, Qt::NoModifier, QPoint(100, 20));
        // The signal is already there before any release, so the press itself is the click.
        QCOMPARE(clicked.count(), 1);
        // Dragged off and released: still the one click; a release emits nothing.
        QTest::mouseRelease(&section, button, Qt::NoModifier, QPoint(500, 90));
        QCOMPARE(clicked.count(), 1);
        // A double click: press, release, the second press as a double click, release.
        QTest::mouseClick(&section, button, Qt::NoModifier, QPoint(100, 20));
        QTest::mouseDClick(&section, button, Qt::NoModifier, QPoint(100, 20));
        // One from the first press, one from the press of the single click, and one from the
        // double click event, which Qt delivers in place of a second press. A widget that handled
        // presses alone would stop at 2.
        QCOMPARE(clicked.count(), 3);
        // The space bar does not trigger this widget, unlike a QAbstractButton with the focus.
        QTest::keyClick(&section, Qt::Key_Space);
        QCOMPARE(clicked.count(), 3);
    }

    // The crop page.

    void aSmallPictureIsNeverEnlargedAndTheFirstCropIsItsCentre()
    {
        const QImage source = quarters(QSize(400, 300));
        CropPage crop(QPixmap::fromImage(source), QSize(900, 800));
        // The page has room for far more than 400 x 300, yet the scene keeps the picture's own
        // size.
        QCOMPARE(crop.page.scene()->sceneRect(), QRectF(0, 0, 400, 300));
        // Three quarters of the shorter side, centred.
        QCOMPARE(crop.mask()->maskRect(), QRectF(87.5, 37.5, 225, 225));
        const QPixmap result = crop.accept();
        QCOMPARE(result.size(), QSize(225, 225));
        // The mask may start at half pixels, the cut may not. toRect() rounds 87.5 and 37.5 up to
        // 88 and 38, so the expected piece is 225 x 225 at (88, 38).
        QCOMPARE(pixelsOf(result), source.copy(QRectF(87.5, 37.5, 225, 225).toRect()));
    }

    void theCropIsCutAtTheSourceResolution()
    {
        // 2000 x 1000 shown in about 600 px: the crop still has 750 px sides of the source.
        const QImage source = quarters(QSize(2000, 1000));
        CropPage crop(QPixmap::fromImage(source), QSize(600, 500));
        // Makes sure that the picture is really shown reduced; otherwise the size check below
        // would prove nothing about the resolution.
        QVERIFY(crop.page.scene()->sceneRect().width() <= 600);
        const QPixmap result = crop.accept();
        QCOMPARE(result.size(), QSize(750, 750));
        // The side is 1000 * 3 / 4 = 750, the left edge (2000 - 750) / 2 = 625 and the top edge
        // (1000 - 750) / 2 = 125. A crop taken from the shown picture would have less than a third
        // of that side.
        QCOMPARE(pixelsOf(result), source.copy(QRect(625, 125, 750, 750)));
    }

    void aShortSideUnderTheMinimumIsCoveredWhole()
    {
        CropPage crop(QPixmap::fromImage(quarters(QSize(100, 80))), QSize(600, 500));
        // Three quarters of 80 would be 60, less than the usual minimum of 132, and 132 does not
        // fit into the picture. The minimum therefore falls back to the shorter side.
        QCOMPARE(crop.mask()->minimumSide(), 80.0);
        // The square takes the full height, and the rest of the width is split: (100 - 80) / 2 =
        // 10 on each side.
        QCOMPARE(crop.mask()->maskRect(), QRectF(10, 0, 80, 80));
        QCOMPARE(crop.accept().size(), QSize(80, 80));
    }

    void draggingStopsAtTheEdgesAndOnlyTheReleaseCounts()
    {
        const QImage source = quarters(QSize(400, 300));
        CropPage crop(QPixmap::fromImage(source), QSize(900, 800));
        const QRectF start = crop.mask()->maskRect();
        // Far beyond the left edge, and a little down: the mask stops at x 0 and moves down.
        crop.drag(start.center(), start.center() + QPointF(-400, 20), false);
        // The two axes are limited separately: the horizontal move is cut off at the edge while
        // the vertical one goes through.
        QCOMPARE(crop.mask()->maskRect().x(), 0.0);
        QVERIFY(crop.mask()->maskRect().y() > start.y());
        // Not released yet: "Accept" still cuts the old place.
        QCOMPARE(pixelsOf(crop.accept()), source.copy(start.toRect()));
        // Ends the drag left open above. The next drag starts with a press of its own, so the
        // button has to be up before it.
        mouse(crop.view->viewport(), QEvent::MouseButtonRelease, crop.at(QPointF(0, 0)), Qt::LeftButton, Qt::NoButton);
        // Read after the release, since this is the place that later crops are cut from.
        const QRectF moved = crop.mask()->maskRect();
        QCOMPARE(moved.size(), start.size());
        // Further left beyond the edge: no horizontal move, and the vertical move is kept too.
        crop.drag(moved.center(), moved.center() + QPointF(-50, 0));
        QCOMPARE(crop.mask()->maskRect(), moved);
        // After a release the crop follows the mask, in contrast to the accept during the open
        // drag.
        QCOMPARE(pixelsOf(crop.accept()), source.copy(moved.toRect()));
        // Down to the bottom edge and beyond: the mask sits on it.
        crop.drag(moved.center(), moved.center() + QPointF(0, 500));
        // The mask is 225 high, so its top can go down to 300 - 225 = 75 at most, however far the
        // pointer travels.
        QCOMPARE(crop.mask()->maskRect().bottom(), 300.0);
    }

    void resizingKeepsTheSquareAtLeastTheMinimum()
    {
        const QImage source = quarters(QSize(400, 300));
        CropPage crop(QPixmap::fromImage(source), QSize(900, 800));
        const QRectF start = crop.mask()->maskRect();
        // The bottom-right corner pulled in: smaller, square, the top-left corner fixed.
        crop.drag(start.bottomRight(), start.bottomRight() - QPointF(40, 60));
        QRectF now = crop.mask()->maskRect();
        QCOMPARE(now.topLeft(), start.topLeft());
        QCOMPARE(now.width(), now.height());
        QVERIFY(now.width() < start.width());
        // The top-left corner dragged past the fixed bottom-right corner: the minimum square there.
        const QPointF fixed = now.bottomRight();
        // The pointer ends 60 px beyond the fixed corner on both axes. The mask neither flips over
        // nor shrinks to nothing: it stops at the minimum and keeps that corner.
        crop.drag(now.topLeft(), fixed + QPointF(60, 60));
        now = crop.mask()->maskRect();
        // 132 is the minimum side for a picture whose shorter side is larger than that.
        QCOMPARE(now.size(), QSizeF(132, 132));
        QCOMPARE(now.bottomRight(), fixed);
        // The minimum holds for the cut as well as for the shown mask.
        QCOMPARE(crop.accept().size(), QSize(132, 132));
    }

    void theCropNeverReachesBeyondThePicture()
    {
        // The minimum square anchored at a corner near the edge would stick out: it stays inside.
        const QImage source = quarters(QSize(400, 300));
        CropPage crop(QPixmap::fromImage(source), QSize(900, 800));
        QRectF start = crop.mask()->maskRect();
        // Moves the mask into the top left corner of the picture, so that the later resize has no
        // room above or to the left.
        crop.drag(start.center(), start.center() + QPointF(-400, -400));
        start = crop.mask()->maskRect();
        QCOMPARE(start.topLeft(), QPointF(0, 0));
        // 225 - 150 = 75 would be under the minimum, so the side stops at 132 and the corner at
        // (0, 0) stays.
        crop.drag(start.bottomRight(), start.bottomRight() - QPointF(150, 150));
        const QRectF small = crop.mask()->maskRect();
        QCOMPARE(small, QRectF(0, 0, 132, 132));
        // The bottom-left corner pulled past the top-right one: its square would start above 0.
        crop.drag(small.bottomLeft(), small.topRight() + QPointF(20, -80));
        const QRectF inside = crop.mask()->maskRect();
        // The test does not say where the square has to end up, just that no part of it lies
        // outside the picture. A cut reaching outside would have pixels that the source does not
        // have.
        QVERIFY(QRectF(0, 0, 400, 300).contains(inside));
        const QPixmap result = crop.accept();
        QCOMPARE(result.width(), result.height());
        QCOMPARE(pixelsOf(result), source.copy(inside.toRect()));
    }

    void resizingThePageKeepsTheSelection()
    {
        const QImage source = quarters(QSize(800, 600));
        CropPage crop(QPixmap::fromImage(source), QSize(900, 800));
        // With 800 x 600 the first mask has a side of 450 at (175, 75), which leaves room for the
        // whole drag of 60 to the right and 40 up.
        const QRectF start = crop.mask()->maskRect();
        crop.drag(start.center(), start.center() + QPointF(60, -40));
        // The reference is cut after the finished drag and before the page changes its size.
        const QPixmap before = crop.accept();
        const qreal shown = crop.page.scene()->sceneRect().width();
        crop.page.resize(500, 450);
        // The smaller page has to be laid out first. An accept before that would cut at the old
        // scale and pass without testing anything.
        QTRY_VERIFY(crop.page.scene()->sceneRect().width() < shown);
        // The selection belongs to the picture and not to the screen, so a different scale must
        // give the same pixels.
        QCOMPARE(pixelsOf(crop.accept()), pixelsOf(before));
    }

    void cancelOnlyCancels()
    {
        CropPage crop(QPixmap::fromImage(quarters(QSize(400, 300))), QSize(900, 800));
        QSignalSpy canceled(&crop.page, &ImageCropWidget::canceled);
        QSignalSpy cropped(&crop.page, &ImageCropWidget::pixmapCropped);
        QTest::mouseClick(crop.page.findChild<QToolButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        QCOMPARE(canceled.count(), 1);
        QCOMPARE(cropped.count(), 0);
        // The page only reports the wish to cancel. Taking it away is left to its owner, as the
        // photo flow does.
        QVERIFY(crop.page.isVisible());
    }

    void theCursorFollowsThePartUnderIt()
    {
        CropPage crop(QPixmap::fromImage(quarters(QSize(400, 300))), QSize(900, 800));
        const QRectF mask = crop.mask()->maskRect();
        // The points are given in the mask's coordinates and need no mapping to the view.
        QCOMPARE(crop.mask()->cursorPosition(mask.center()), MaskGraphicsItem::Inside);
        // A corner is a zone and not a point: it takes in places some pixels inside the mask and,
        // as the two bottom cases show, slightly outside it.
        QCOMPARE(crop.mask()->cursorPosition(mask.topLeft() + QPointF(10, 1)), MaskGraphicsItem::TopLeft);
        QCOMPARE(crop.mask()->cursorPosition(mask.topRight() + QPointF(-1, 10)), MaskGraphicsItem::TopRight);
        QCOMPARE(crop.mask()->cursorPosition(mask.bottomLeft() + QPointF(2, -3)), MaskGraphicsItem::BottomLeft);
        QCOMPARE(crop.mask()->cursorPosition(mask.bottomRight() + QPointF(2, 0)), MaskGraphicsItem::BottomRight);
        // The mask starts at (87.5, 37.5), so this point is far from any corner zone.
        QCOMPARE(crop.mask()->cursorPosition(QPointF(1, 1)), MaskGraphicsItem::Outside);
        // No button is held, so this is hovering: the cursor has to change before a drag begins.
        mouse(crop.view->viewport(), QEvent::MouseMove, crop.at(mask.topRight() + QPointF(-5, 0)), Qt::NoButton,
            Qt::NoButton);
        // The top right corner moves along the rising diagonal, which is the direction this cursor
        // shows.
        QTRY_COMPARE(crop.mask()->cursor().shape(), Qt::SizeBDiagCursor);
        mouse(crop.view->viewport(), QEvent::MouseMove, crop.at(mask.center()), Qt::NoButton, Qt::NoButton);
        QTRY_COMPARE(crop.mask()->cursor().shape(), Qt::SizeAllCursor);
    }

    // The group photo flow.

    void picturesAreReadOnlyWithinBounds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("readable");
        // The files are written while the table is built. A write that fails puts an empty path
        // into the row, and the test rejects that before it reads anything.
        QTest::newRow("a picture") << writeImage(m_dir.filePath("fine.png"), quarters(QSize(300, 200))) << true;
        // Both writing and reading this one depend on Qt's WebP image plugin being installed.
        QTest::newRow("a WebP picture") << writeImage(m_dir.filePath("fine.webp"), quarters(QSize(300, 200))) << true;
        // 40000 x 40000 are 1.6 billion pixels, or 6.4 GB at four bytes each, so the picture has
        // to be turned down before it is decoded.
        QTest::newRow("a picture bomb") << writeFile(m_dir.filePath("bomb.png"), TestSupport::hugePng(40000, 40000))
                                        << false;
        // The name promises a PNG but the content does not, so the suffix alone must not decide.
        QTest::newRow("no picture") << writeFile(m_dir.filePath("text.png"), "not a picture") << false;
        QTest::newRow("no file") << m_dir.filePath("missing.png") << false;
        QTest::newRow("a folder") << m_dir.path() << false;
        // Larger than any photo is read; its bytes are never looked at.
        const QString huge = m_dir.filePath("huge.png");
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The picture itself is tiny, so its dimensions are no reason to refuse it and the length
        // of the file is what counts.
        file.write(TestSupport::hugePng(10, 10));
        // Extends the file to one byte over the bound without writing the filler, so the row stays
        // quick to prepare.
        QVERIFY(file.resize(GroupPhotoPicker::MaxFileSize + 1));
        QTest::newRow("a file over the size bound") << huge << false;
    }
    void picturesAreReadOnlyWithinBounds()
    {
        QFETCH(QString, file);
        QFETCH(bool, readable);
        QVERIFY(!file.isEmpty());
        QString error;
        const QPixmap picture = GroupPhotoPicker::readPicture(file, &error);
        // The two results go together: a picture comes with an empty error, and a refusal comes
        // with a null pixmap and a message.
        QCOMPARE(!picture.isNull(), readable);
        QCOMPARE(error.isEmpty(), readable);
    }

    void theWrittenPhotoIsAtMost640InThePrivateFolder_data()
    {
        QTest::addColumn<QSize>("crop");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("written");
        QTest::newRow("large") << QSize(1500, 1500) << 1.0 << "a.png" << QSize(640, 640);
        // The upper case suffix must come out as it went in, since the test compares suffixes with
        // regard to case.
        QTest::newRow("large at pixel ratio 2") << QSize(1500, 1500) << 2.0 << "a.PNG" << QSize(640, 640);
        QTest::newRow("small stays") << QSize(300, 300) << 1.0 << "photo.jpeg" << QSize(300, 300);
        // At ratio 2 these 900 px count as 450 in logical units, which is under 640. The row
        // expects 640 all the same, because the bound is meant in real pixels.
        QTest::newRow("small at pixel ratio 2") << QSize(900, 900) << 2.0 << "b.jpg" << QSize(640, 640);
    }
    void theWrittenPhotoIsAtMost640InThePrivateFolder()
    {
        QFETCH(QSize, crop);
        QFETCH(qreal, ratio);
        QFETCH(QString, source);
        QFETCH(QSize, written);
        QPixmap cropped = QPixmap::fromImage(quarters(crop));
        cropped.setDevicePixelRatio(ratio);
        // The source path names a file that these rows do not create, so the name is all that
        // saveCropped() can use of it here.
        const QString path = GroupPhotoPicker::saveCropped(cropped, m_dir.filePath(source));
        QVERIFY(!path.isEmpty());
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath());
        QVERIFY(info.fileName().startsWith(QLatin1String("photo-")));
        QCOMPARE(info.suffix(), QFileInfo(source).suffix());
        // Neither the group nor others may list the folder. The mask keeps just those two bits,
        // and an empty set means that both are off.
        QCOMPARE(
            QFileInfo(info.absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        // The file is read back, so the size is the one stored on disk and does not depend on the
        // pixmap's ratio.
        QCOMPARE(QImage(path).size(), written);
        // The photo lies outside this class's own folder and would remain after the run.
        QFile::remove(path);
    }

    void thePhotoFlowCropsAChosenFileOverTheWindow()
    {
        QWidget window;
        window.resize(900, 800);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        const QImage source = quarters(QSize(1200, 800));
        const QString file = writeImage(m_dir.filePath("chosen.png"), source);
        GroupPhotoPicker picker(&window);
        QString asked;
        // Supplies the choice of a file without opening a dialog, which would wait for a user.
        // Filling the variable proves that start() asked.
        picker.setFileChooser([&asked, file](QWidget*) {
            asked = file;
            return file;
        });
        QSignalSpy chosen(&picker, &GroupPhotoPicker::photoChosen);
        picker.start();
        QCOMPARE(asked, file);
        // A QPointer turns null when the page is deleted, which lets the test wait for that
        // further down.
        QPointer<ImageCropWidget> crop = window.findChild<ImageCropWidget*>();
        QVERIFY(crop);
        QTRY_VERIFY(crop->isVisible());
        QVERIFY(dynamic_cast<OverlayWidget*>(crop->parentWidget()));
        QTest::mouseClick(crop->findChild<QToolButton*>(QStringLiteral("btnAccept")), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        const auto cropped = chosen.at(0).at(0).value<QPixmap>();
        // The side is 800 * 3 / 4 = 600, starting at (1200 - 600) / 2 = 300 and (800 - 600) / 2 =
        // 100.
        QCOMPARE(cropped.size(), QSize(600, 600));
        QCOMPARE(pixelsOf(cropped), source.copy(QRect(300, 100, 600, 600)));
        const QString path = chosen.at(0).at(1).toString();
        // 600 is under the bound of 640, so the written file keeps the size of the crop.
        QCOMPARE(QImage(path).size(), QSize(600, 600));
        // Has to be over before the next start(), as findChild() could otherwise return the old
        // page.
        QTRY_VERIFY(crop.isNull());
        QFile::remove(path);

        // Cancelled, and a file that is no picture: nothing is chosen, nothing is left open.
        QSignalSpy canceled(&picker, &GroupPhotoPicker::canceled);
        // The chooser set at the top still answers with the good picture, so the crop page opens
        // again.
        picker.start();
        crop = window.findChild<ImageCropWidget*>();
        QVERIFY(crop);
        QTest::mouseClick(crop->findChild<QToolButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        QCOMPARE(canceled.count(), 1);
        QTRY_VERIFY(crop.isNull());
        const QString text = writeFile(m_dir.filePath("text.jpg"), "no picture");
        picker.setFileChooser([text](QWidget*) { return text; });
        picker.start();
        // The unreadable file is turned down before a crop page is made.
        QVERIFY(!window.findChild<ImageCropWidget*>());
        // An empty path is what a dismissed file dialog returns.
        picker.setFileChooser([](QWidget*) { return QString(); });
        picker.start();
        QVERIFY(!window.findChild<ImageCropWidget*>());
        // Still the one from the accepted crop: none of the three later starts added another.
        QCOMPARE(chosen.count(), 1);
    }

    // The contact picker.

    void rowsAndEnterPickContactsAsChips()
    {
        // The book is declared before the picker and so destroyed after it. The completion model,
        // which is the picker's child, keeps its database for its whole life.
        ContactBook book({ { "ann@example.test", "Ann Lee" }, { "bo@home.test", "Bo Berg" }, { "zoe@home.test", "zoe" },
            { "mark@home.test", "<b>Mark</b> Up" } });
        ContactPickerWidget picker;
        picker.resize(420, 460);
        picker.setModel(book.completer(&picker));
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        auto* list = picker.findChild<QListView*>(QStringLiteral("listView"));
        auto* search = picker.findChild<SearchWidgetBase*>(QStringLiteral("searchWidget"));
        auto* delegate = qobject_cast<UserCheckableDelegate*>(list->itemDelegate());
        // The rows may arrive after the window is shown. The clicks below need them all in place.
        QTRY_COMPARE(list->model()->rowCount(), 4);
        // Typing works at once, without a click into the search field.
        QCOMPARE(QApplication::focusWidget(), search->getLineEdit());
        // Finds a row by its address, so the test does not depend on the sort order. It is asked
        // anew before each click, since an index kept from earlier may be stale after a reload.
        auto row = [list](const QString& address) {
            for (int i = 0; i < list->model()->rowCount(); ++i) {
                const QModelIndex index = list->model()->index(i, 0);
                if (index.data(Qt::UserRole + 3).toString() == address) {
                    return index;
                }
            }
            return QModelIndex();
        };
        auto chips = [&picker]() {
            QStringList names;
            // Removed chips can exist a little longer as hidden widgets, so these are left out.
            // The names are sorted because the order of child widgets says nothing about the order
            // on the screen.
            for (QLabel* label : picker.findChildren<QLabel*>(QStringLiteral("lblUserName"))) {
                if (!label->parentWidget()->isHidden()) {
                    names << label->text();
                }
            }
            names.sort();
            return names.join(QLatin1Char(','));
        };
        // Not sorted, unlike the chips: the order of users() is part of what is checked.
        auto addresses = [&picker]() {
            QStringList list;
            for (const Peer& peer : picker.users()) {
                list << peer.getPeer();
            }
            return list.join(QLatin1Char(','));
        };
        QSignalSpy changed(&picker, &ContactPickerWidget::selectionChanged);

        // Picked in the order zoe, Ann, the marked-up name: listed by address, names' first words as text.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row("zoe@home.test")).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row("ann@example.test")).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row("mark@home.test")).center());
        QCOMPARE(addresses(), QStringLiteral("ann@example.test,mark@home.test,zoe@home.test"));
        // "Ann Lee" becomes "Ann" and the marked-up name is cut at its space. The sort is by
        // character code, which puts "<" before capitals and capitals before small letters.
        QTRY_COMPARE(chips(), QStringLiteral("<b>Mark</b>,Ann,zoe"));
        for (QLabel* label : picker.findChildren<QLabel*>(QStringLiteral("lblUserName"))) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(delegate->selectedUsers(), (QSet<QString> { "ann@example.test", "mark@home.test", "zoe@home.test" }));
        // At least one signal for each of the three picks; further ones are tolerated.
        QVERIFY(changed.count() >= 3);

        // A second click on a picked row unpicks it, a third picks it again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row("zoe@home.test")).center());
        QCOMPARE(addresses(), QStringLiteral("ann@example.test,mark@home.test"));
        QVERIFY(!delegate->selectedUsers().contains(QStringLiteral("zoe@home.test")));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row("zoe@home.test")).center());
        QCOMPARE(addresses(), QStringLiteral("ann@example.test,mark@home.test,zoe@home.test"));

        // A chip's close button unpicks its contact.
        const int before = changed.count();
        // Works on the list as it was when the loop began, so a chip that goes away after the
        // click does not disturb it.
        for (auto* chip : picker.findChildren<QWidget*>(QStringLiteral("UserChipWidget"))) {
            if (chip->findChild<QLabel*>(QStringLiteral("lblUserName"))->text() == QLatin1String("Ann")) {
                QTest::mouseClick(chip->findChild<QToolButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
            }
        }
        QCOMPARE(addresses(), QStringLiteral("mark@home.test,zoe@home.test"));
        QVERIFY(changed.count() > before);
        QTRY_COMPARE(chips(), QStringLiteral("<b>Mark</b>,zoe"));

        // Enter picks the typed address as it is, also one that the book knows: the chip shows
        // the typed text, the row its check mark. The same text again adds nothing.
        QTest::keyClicks(search->getLineEdit(), QStringLiteral("bo@home.test"));
        QTest::keyClick(search->getLineEdit(), Qt::Key_Return);
        // Enter also empties the field, so the next address starts from nothing.
        QCOMPARE(search->getLineEdit()->text(), QString());
        QCOMPARE(addresses(), QStringLiteral("bo@home.test,mark@home.test,zoe@home.test"));
        QTRY_VERIFY(chips().contains(QLatin1String("bo@home.test")));
        QVERIFY(delegate->selectedUsers().contains(QStringLiteral("bo@home.test")));
        QTest::keyClicks(search->getLineEdit(), QStringLiteral("bo@home.test"));
        QTest::keyClick(search->getLineEdit(), Qt::Key_Return);
        // Unlike a second click on a row, entering a picked address again does not unpick it.
        QCOMPARE(picker.users().size(), 3);
        // A lower bound, because chips unpicked earlier may still await their deletion.
        QCOMPARE(picker.findChildren<QWidget*>(QStringLiteral("UserChipWidget")).size() >= 3, true);
        QTest::keyClicks(search->getLineEdit(), QStringLiteral("  outside@other.test "));
        QTest::keyClick(search->getLineEdit(), Qt::Key_Return);
        // The typed text is taken with its spaces, and a space sorts before letters, so this
        // address comes first.
        QVERIFY(addresses().startsWith(QLatin1String("  outside@other.test ,")));
    }

    // A person in two contacts under two names (the roster's "Bob", the directory's "Bob
    // Example") is listed once, so that the group's member list names him once.
    void aPersonInTwoContactsIsListedOnce()
    {
        // The two addresses differ only in the case of one letter, and that is enough to make them
        // two cards in the book.
        ContactBook book({ { "bob@example.test", "Bob" }, { "Bob@example.test", "Bob Example" },
            { "ann@example.test", "Ann Lee" } });
        ContactPickerWidget picker;
        picker.resize(420, 460);
        picker.setModel(book.completer(&picker));
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        auto* list = picker.findChild<QListView*>(QStringLiteral("listView"));
        const auto addresses = [list]() {
            QStringList shown;
            for (int i = 0; i < list->model()->rowCount(); ++i) {
                // Lower case on purpose: either of the two spellings may represent the person.
                shown << list->model()->index(i, 0).data(Qt::UserRole + 3).toString().toLower();
            }
            return shown.join(QLatin1Char(','));
        };
        QTRY_COMPARE(addresses(), QStringLiteral("ann@example.test,bob@example.test"));
    }

    void searchingFiltersAndAnEmptyFieldListsAllAgain()
    {
        ContactBook book(
            { { "ann@example.test", "Ann Lee" }, { "bo@home.test", "Bo Berg" }, { "zoe@home.test", "zoe" } });
        ContactPickerWidget picker;
        picker.setModel(book.completer(&picker));
        picker.setPlaceholder(QStringLiteral("Nobody"));
        picker.show();
        auto* list = picker.findChild<QListView*>(QStringLiteral("listView"));
        auto* edit = picker.findChild<SearchWidgetBase*>(QStringLiteral("searchWidget"))->getLineEdit();
        QTRY_COMPARE(list->model()->rowCount(), 3);
        QTest::keyClicks(edit, QStringLiteral("home"));
        // "home" is part of two addresses; the one at example.test drops out.
        QTRY_COMPARE(list->model()->rowCount(), 2);
        // Typed behind the text already there, so the search is now for "home-nobody".
        QTest::keyClicks(edit, QStringLiteral("-nobody"));
        QTRY_COMPARE(list->model()->rowCount(), 0);
        edit->clear();
        QTRY_COMPARE(list->model()->rowCount(), 3);
    }

    void presetAddressesArePickedAfterTheFirstLoad()
    {
        ContactBook book({ { "ann@example.test", "Ann Lee" }, { "bo@home.test", "Bo Berg" } });
        ContactPickerWidget picker;
        picker.setModel(book.completer(&picker));
        // Set before any row is loaded, so the picker has to remember the addresses until it can
        // look them up.
        picker.setUsers({ QStringLiteral("bo@home.test"), QStringLiteral("unknown@home.test") });
        auto* list = picker.findChild<QListView*>(QStringLiteral("listView"));
        QTRY_COMPARE(list->model()->rowCount(), 2);
        // The address that the book does not know is dropped, without an error and without a chip.
        QTRY_COMPARE(picker.users().size(), 1);
        QCOMPARE(picker.users().at(0).getPeer(), QStringLiteral("bo@home.test"));
        // The name comes from the card, as the preset consisted of the address alone.
        QCOMPARE(picker.users().at(0).getDisplayName(), QStringLiteral("Bo Berg"));
        // Only once: a later reload does not toggle the preselection off again.
        auto* edit = picker.findChild<SearchWidgetBase*>(QStringLiteral("searchWidget"))->getLineEdit();
        // Filters the picked row away and back, which makes the list load twice more.
        QTest::keyClicks(edit, QStringLiteral("ann"));
        QTRY_COMPARE(list->model()->rowCount(), 1);
        edit->clear();
        QTRY_COMPARE(list->model()->rowCount(), 2);
        QCOMPARE(picker.users().size(), 1);
    }

    void rowsShowTheirMarkAndAllButTheLastASeparator()
    {
        ContactBook book(
            { { "ann@example.test", "Ann Lee" }, { "bo@home.test", "Bo Berg" }, { "zoe@home.test", "zoe" } });
        ContactPickerWidget picker;
        picker.resize(420, 460);
        picker.setModel(book.completer(&picker));
        picker.setUsers({ QStringLiteral("bo@home.test") });
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        auto* list = picker.findChild<QListView*>(QStringLiteral("listView"));
        // The preset must have taken effect before the picture is taken, or the mark would be
        // missing from it.
        QTRY_COMPARE(picker.users().size(), 1);
        QCOMPARE(list->sizeHintForIndex(list->model()->index(0, 0)), QSize(100, 52));
        const QImage shot = list->viewport()->grab().toImage();
        // The grabbed image is in device pixels while the rows are in logical ones, so each
        // coordinate is multiplied by this ratio.
        const qreal ratio = shot.devicePixelRatio();
        ThemeManager* theme = ThemeManager::instance();
        const QColor line = theme->color(ColorName::FgLine);
        const QColor accent = theme->color(ColorName::Accent);
        // Allows less than 12 steps of difference in each channel, which absorbs rounding and soft
        // edges.
        auto near = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
        };
        // Searches part of a row for a colour. The x range is in the viewport and leaves out its
        // end; the y range counts from the row's top and includes it.
        auto rowHasColour = [&](int row, const QColor& colour, int fromX, int toX, int y0, int y1) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            for (int y = rect.top() + y0; y <= rect.top() + y1; ++y) {
                for (int x = fromX; x < toX; ++x) {
                    if (near(shot.pixelColor(int(x * ratio), int(y * ratio)), colour)) {
                        return true;
                    }
                }
            }
            return false;
        };
        const int width = list->viewport()->width();
        for (int row = 0; row < 3; ++row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            // The theme's line colour is translucent: it shows over the row's background.
            const QColor above = shot.pixelColor(int(120 * ratio), int((rect.bottom() - 2) * ratio));
            const qreal alpha = line.alphaF();
            // The usual blend over an opaque ground: at an alpha of 0.25 a line value of 0 over a
            // ground of 200 gives 200 * 0.75 = 150.
            const QColor blended = QColor::fromRgbF(above.redF() * (1 - alpha) + line.redF() * alpha,
                above.greenF() * (1 - alpha) + line.greenF() * alpha,
                above.blueF() * (1 - alpha) + line.blueF() * alpha);
            const QColor bottom = shot.pixelColor(int(120 * ratio), int(rect.bottom() * ratio));
            // A faint line blends to nearly the background, so being near it is not enough: the
            // pixel must also differ from the one above. Of the three rows the first two have a
            // separator.
            QCOMPARE(near(bottom, blended) && bottom != above, row < 2);
            const bool picked
                = list->model()->index(row, 0).data(Qt::UserRole + 3).toString() == QLatin1String("bo@home.test");
            // The mark is looked for in a band near the right edge, from 14 to 38 px below the
            // row's top, which is the middle of its 52 px.
            QCOMPARE(rowHasColour(row, accent, width - 34, width - 10, 14, 38), picked);
        }
    }

    // Both pages of group creation narrow their content with the width of the area they cover.

    void thePagesUseAShareOfTheirWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("content");
        // The share less both margins of 6 px, cut toward zero.
        QTest::newRow("1600: three quarters") << 1600 << 1188;
        // One pixel narrower and the share rises: 1599 * 0.85 = 1359.15, less 12 is 1347.15, cut
        // to 1347.
        QTest::newRow("1599") << 1599 << 1347;
        // 861 * 0.85 = 731.85, less 12 is 719.85. Rounding would give 720, so this row settles
        // that the value is cut.
        QTest::newRow("861") << 861 << 719;
        // The next step: 860 * 0.95 = 817, less 12 is 805. The content gets wider here although
        // the page gets narrower.
        QTest::newRow("860") << 860 << 805;
        // 533 * 0.95 = 506.35, less 12 is 494.35, cut to 494.
        QTest::newRow("533") << 533 << 494;
        QTest::newRow("532: all of it") << 532 << 520;
    }
    void thePagesUseAShareOfTheirWidth()
    {
        QFETCH(int, width);
        QFETCH(int, content);
        ContactBook book(QList<QPair<QString, QString>> { { "ann@example.test", "Ann Lee" } });
        // As in the page stack: children placed over an area, whatever their content's minimum.
        QWidget area;
        // Wider than the largest page in the table, so the area itself limits none of them.
        area.resize(1700, 800);
        auto* picker = new ChatCreateContactPickerForm(book.completer(), &area);
        ChatGlobalContext context;
        auto* form = new GroupChatCreateWidget(&context, &area);
        area.show();
        for (QWidget* page : { static_cast<QWidget*>(picker), static_cast<QWidget*>(form) }) {
            // No layout is involved, so the page gets just this width, even below what its content
            // would ask for.
            page->setGeometry(0, 0, width, 700);
            QTRY_COMPARE(page->findChild<QFrame*>(QStringLiteral("mainFrame"))->width(), content);
        }
    }

    // The group invite panel.

    void theInvitePanelOffersTheLinkWhileNobodyIsPicked()
    {
        ContactBook book(QList<QPair<QString, QString>> { { "ann@example.test", "Ann Lee" } });
        GroupChatInviteWidget panel;
        panel.resize(480, 600);
        panel.setModel(book.completer(&panel));
        panel.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
        auto* accept = panel.findChild<QToolButton*>(QStringLiteral("btnAccept"));
        auto* link = panel.findChild<SectionButton*>(QStringLiteral("btnInviteLink"));
        auto* edit = panel.findChild<SearchWidgetBase*>(QStringLiteral("searchWidget"))->getLineEdit();
        QVERIFY(!accept->isEnabled());
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), QStringLiteral("Add by Link"));
        // The panel uses the section button without its chevron.
        QVERIFY(!link->findChild<QWidget*>(QStringLiteral("lblRightIcon"))->isVisible());
        // The link's title reads like the panel's title.
        auto* title = panel.findChild<QLabel*>(QStringLiteral("lblTitle"));
        auto* linkTitle = link->findChild<QLabel*>(QStringLiteral("lblTitle"));
        QCOMPARE(title->text(), QStringLiteral("Add members"));
        QCOMPARE(linkTitle->font().pixelSize(), 18);
        QCOMPARE(linkTitle->font().pixelSize(), title->font().pixelSize());
        // Size and colour are compared with the panel's own title, so a style rule that reaches
        // only one of the two is noticed.
        QCOMPARE(linkTitle->palette().color(QPalette::WindowText), title->palette().color(QPalette::WindowText));

        QSignalSpy linkClicked(&panel, &GroupChatInviteWidget::inviteLinkButtonClicked);
        // A press is enough, since the section button clicks on the press.
        QTest::mousePress(link, Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(linkClicked.count(), 1);

        QTest::keyClicks(edit, QStringLiteral("carol@example.test"));
        QTest::keyClick(edit, Qt::Key_Return);
        // The first pick switches both at once: there is someone to accept, and the link is no
        // longer offered.
        QVERIFY(accept->isEnabled());
        QVERIFY(!link->isVisible());
        QSignalSpy accepted(&panel, &GroupChatInviteWidget::accepted);
        QTest::mouseClick(accept, Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        // The selection is still in the panel after accepting, and this is where its owner can
        // read it.
        QCOMPARE(panel.users().size(), 1);
        QCOMPARE(panel.users().at(0).getPeer(), QStringLiteral("carol@example.test"));

        auto* chipClose = panel.findChild<QWidget*>(QStringLiteral("UserChipWidget"))->findChild<QToolButton*>();
        QTest::mouseClick(chipClose, Qt::LeftButton);
        // Without a selection the panel is back in its first state.
        QVERIFY(!accept->isEnabled());
        QVERIFY(link->isVisible());

        // Switched off, the entry stays away whatever the selection does.
        panel.setAddByLinkVisible(false);
        QVERIFY(!link->isVisible());
        QTest::keyClicks(edit, QStringLiteral("dave@example.test"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(accept->isEnabled());
        // The link is hidden here for two reasons, the switch and the selection; the check after
        // the unpicking leaves just the switch.
        QVERIFY(!link->isVisible());
        // The chip of the first address may still be among the children. New children are added at
        // the end, so the last chip is the one just made.
        chipClose = panel.findChildren<QWidget*>(QStringLiteral("UserChipWidget")).last()->findChild<QToolButton*>();
        QTest::mouseClick(chipClose, Qt::LeftButton);
        QVERIFY(!accept->isEnabled());
        // Without the switch, an empty selection would bring the link back at this point.
        QVERIFY(!link->isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChatCreationForms)
#include "tst_chatcreationforms.moc"
