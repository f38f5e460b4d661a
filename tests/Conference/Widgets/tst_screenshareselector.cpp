// The screen-share selector on an Xvfb display of the test's own: the application windows
// and the display as live thumbnails, two to a row; a selection, Begin with the quality and
// cursor choices; a window that closes takes its thumbnail (and the selection) along; the tab
// switch; what the cross and the destruction report. Then the pre-join selector sharing the
// display through it.

#include "../../Support/WindowWaits.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Conference/Widgets/MediaDeviceSelector.h"
#include "Conference/Widgets/ScreenShareSelector.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Utils/LanguageManager.h"

#include "../../Support/ThemeTestSupport.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QtTest>

#include "PrivateXvfbMain.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

/// A plain top-level window of the test, painted in one colour.
std::unique_ptr<QWidget> window(const QString& title, const QColor& colour, const QPoint& at)
{
    auto widget = std::make_unique<QWidget>();
    widget->setWindowTitle(title);
    // The background is filled from the palette's Window colour, so the whole window has one known
    // colour that a thumbnail can be checked against.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Callers that open several windows place them 400 px apart, so at 320 px wide they do not
    // overlap: 0 to 319, 400 to 719, 800 to 1119.
    widget->setGeometry(QRect(at, QSize(320, 200)));
    widget->setWindowFlag(Qt::FramelessWindowHint);
    widget->show();
    // QVERIFY cannot be used here, since it returns without a value. The window is handed back
    // unmarked, and the callers do their own check of its exposure.
    if (!MaerluneTest::waitForWindowExposed(widget.get())) {
        return widget;
    }
    // Without a window manager nobody marks the window as an application's (WM_STATE
    // normal), which is how window lists find windows: the test does it.
    Display* display = XOpenDisplay(nullptr);
    // A connection separate from Qt's is opened just for this property. If it cannot be opened,
    // the window stays unmarked.
    if (display) {
        const Atom state = XInternAtom(display, "WM_STATE", False);
        // Xlib expects format 32 data as an array of long, even where a long has 64 bits. The
        // first value, 1, is the normal state; the second, 0, says that there is no icon window.
        const long normal[2] = { 1, 0 };
        XChangeProperty(display, Window(widget->winId()), state, state, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(normal), 2);
        // Closing the connection also sends the requests still in its buffer, so no separate flush
        // is needed.
        XCloseDisplay(display);
    }
    return widget;
}

// Keeps the order of sources(), so a position in this list is also a position there.
QStringList titles(const ScreenShareSelector& selector)
{
    QStringList result;
    for (const ScreenInfo& source : selector.sources()) {
        result << source.title;
    }
    return result;
}

// Gives -1 if no source has the title, and the first position if several do. The result also
// indexes thumbnails(), which follows the same order as sources().
int indexOf(const ScreenShareSelector& selector, const QString& title)
{
    return titles(selector).indexOf(title);
}

QAbstractButton* button(const QWidget& widget, const char* name)
{
    return widget.findChild<QAbstractButton*>(name);
}

} // namespace

// Most tests open their own coloured windows or use the display itself, wait until the selector
// lists them, then click a thumbnail and read the signals. The list fills through the event loop,
// hence the QTRY macros before a thumbnail is used. The last test changes the language and the
// style sheet of the whole application and puts both back at its end.
class tst_ScreenShareSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        AV::installWebRtcVideoPlatform();
    }

    void windowsAreThumbnailsAndBeginSaysWhatWasChosen();
    void aClosedWindowTakesItsThumbnailAndTheSelection();
    void theCrossAndTheDestructionReportCancel();
    void thePreJoinSelectorSharesTheChosenDisplay();
    void everyTextFitsAtTheDefaultSize_data();
    void everyTextFitsAtTheDefaultSize();
};

void tst_ScreenShareSelector::windowsAreThumbnailsAndBeginSaysWhatWasChosen()
{
    // The three pointers own their windows and live to the end of the test. Letting one go would
    // close its window and take it off the list.
    const auto notes = window(QStringLiteral("Notes"), Qt::red, { 0, 0 });
    const auto slides = window(QStringLiteral("Slides"), Qt::blue, { 400, 0 });
    const auto sheet = window(QStringLiteral("Sheet"), Qt::green, { 800, 0 });
    QVERIFY(MaerluneTest::waitForWindowExposed(sheet.get()));

    ScreenShareSelector selector;
    selector.show();
    QVERIFY(button(selector, "tbApps")->isChecked());
    // The order of the windows is not fixed, so each title is searched for. Further windows in the
    // list would not fail the test.
    QTRY_VERIFY2(indexOf(selector, "Notes") >= 0 && indexOf(selector, "Slides") >= 0 && indexOf(selector, "Sheet") >= 0,
        qPrintable(titles(selector).join(", ")));
    for (const ScreenInfo& source : selector.sources()) {
        QCOMPARE(source.type, SharingSourceType::App);
    }
    // Two to a row, each 176 x 128 with its caption.
    auto* grid = selector.findChild<QGridLayout*>("loScreens");
    // Equal counts show that the grid holds the thumbnails and nothing else, with no leftover
    // items.
    QCOMPARE(grid->count(), selector.thumbnails().size());
    for (int i = 0; i < selector.thumbnails().size(); ++i) {
        DisplayerWithCaption* thumbnail = selector.thumbnails().at(i);
        // row and column start at -1, which no expected position equals, so a thumbnail missing
        // from the grid fails the comparison. For i = 2 the expected place is row 1, column 0.
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(thumbnail), &row, &column, &rows, &columns);
        QCOMPARE(row, i / 2);
        QCOMPARE(column, i % 2);
        QCOMPARE(thumbnail->size(), QSize(176, 128));
        QCOMPARE(thumbnail->findChild<QLabel*>("lblCaption")->text(), selector.sources().at(i).title);
    }
    // The thumbnails are live: the blue window's shows blue within a few preview frames.
    DisplayerWithCaption* slidesThumbnail = selector.thumbnails().at(indexOf(selector, "Slides"));
    // The macro evaluates the lambda again on each poll, so every try grabs a new image. The
    // limits leave room around pure blue (0, 0, 255) for changes made by scaling.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QImage image = slidesThumbnail->displayer()->grab().toImage();
            const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
            return middle.blue() > 200 && middle.red() < 60 && middle.green() < 60;
        }(),
        8000);

    auto* begin = button(selector, "tbBegin");
    QVERIFY(!begin->isEnabled());
    // Begin is disabled until this click, as there is nothing to share without a selection.
    QTest::mouseClick(slidesThumbnail, Qt::LeftButton);
    QVERIFY(begin->isEnabled());
    QCOMPARE(selector.selection().title, QStringLiteral("Slides"));
    QCOMPARE(slidesThumbnail->findChild<QWidget*>("frDisplayer")->property("selected").toBool(), true);
    // Index 1 is "For text" and must arrive as Readable in the signal's third argument. The cursor
    // box is left alone at first, which gives No in the second.
    selector.findChild<QComboBox*>("cbQuality")->setCurrentIndex(1);
    QCOMPARE(selector.findChild<QComboBox*>("cbQuality")->currentText(), QStringLiteral("For text"));
    QSignalSpy selected(&selector, &ScreenShareSelector::screenSelected);
    begin->click();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().at(0).value<ScreenInfo>().title, QStringLiteral("Slides"));
    // The values are compared as int, so a failure prints numbers.
    QCOMPARE(int(selected.first().at(1).value<CursorCapture>()), int(CursorCaptureType::No));
    QCOMPARE(int(selected.first().at(2).value<SharingQuality>()), int(SharingQualityType::Readable));

    // With the cursor ticked.
    selector.findChild<LibUi::Checkbox*>("cbCursor")->setChecked(true);
    // Begin reports the choice but does not close the selector, so it can be pressed again. last()
    // reads this second report.
    begin->click();
    QCOMPARE(int(selected.last().at(1).value<CursorCapture>()), int(CursorCaptureType::Yes));

    // The Screens tab: the display alone, at once, and the selection is gone.
    button(selector, "tbScreens")->click();
    QCOMPARE(selector.sources().size(), 1);
    QCOMPARE(selector.sources().first().type, SharingSourceType::Display);
    // Begin was enabled for Slides a moment ago, so its being disabled shows that changing the tab
    // dropped the selection.
    QVERIFY(!begin->isEnabled());
}

void tst_ScreenShareSelector::aClosedWindowTakesItsThumbnailAndTheSelection()
{
    // Not const, unlike the windows of the test above, because it is released halfway through to
    // close the window.
    auto notes = window(QStringLiteral("Draft"), Qt::red, { 0, 300 });
    QVERIFY(MaerluneTest::waitForWindowExposed(notes.get()));
    ScreenShareSelector selector;
    // The selector is not shown in this test: its list fills all the same.
    QTRY_VERIFY(indexOf(selector, "Draft") >= 0);
    QTest::mouseClick(selector.thumbnails().at(indexOf(selector, "Draft")), Qt::LeftButton);
    QVERIFY(button(selector, "tbBegin")->isEnabled());
    // The count is taken while the window is still open. Exactly one less afterwards means that
    // the other sources kept their places in both lists.
    const int before = selector.sources().size();
    notes.reset();
    QTRY_COMPARE_WITH_TIMEOUT(indexOf(selector, "Draft"), -1, 3000);
    QCOMPARE(selector.sources().size(), before - 1);
    QCOMPARE(selector.thumbnails().size(), before - 1);
    QVERIFY(!button(selector, "tbBegin")->isEnabled());
    // An id of -1 stands for no selection, so the chosen source must not outlive its window.
    QCOMPARE(selector.selection().id, qint64(-1));
}

void tst_ScreenShareSelector::theCrossAndTheDestructionReportCancel()
{
    {
        auto selector = std::make_unique<ScreenShareSelector>();
        QSignalSpy cancelled(selector.get(), &ScreenShareSelector::cancelClicked);
        button(*selector, "tbClose")->click();
        QCOMPARE(cancelled.size(), 1);
        button(*selector, "tbCancel")->click();
        QCOMPARE(cancelled.size(), 2);
        // Destruction reports a cancel even after the cross and Cancel have done so, which makes
        // three. An owner has to expect more than one cancelClicked from the same selector.
        selector.reset();
        QCOMPARE(cancelled.size(), 3);
    }
    auto selector = std::make_unique<ScreenShareSelector>();
    // The Screens tab is used because the display is there without any window being opened.
    button(*selector, "tbScreens")->click();
    QTRY_VERIFY(!selector->thumbnails().isEmpty());
    QTest::mouseClick(selector->thumbnails().first(), Qt::LeftButton);
    // This spy sees both Begin and the destruction. A count of 0 shows that a selector which has
    // begun ends without a cancel.
    QSignalSpy cancelled(selector.get(), &ScreenShareSelector::cancelClicked);
    button(*selector, "tbBegin")->click();
    selector.reset();
    QCOMPARE(cancelled.size(), 0);
}

void tst_ScreenShareSelector::thePreJoinSelectorSharesTheChosenDisplay()
{
    std::unique_ptr<MediaDeviceSelector> prejoin(MediaDeviceSelector::forCreate(nullptr));
    prejoin->resize(800, 640);
    prejoin->show();
    QVERIFY(MaerluneTest::waitForWindowExposed(prejoin.get()));
    // The screen button appears once the devices have loaded, so this wait stands for the end of
    // loading.
    QTRY_VERIFY_WITH_TIMEOUT(button(*prejoin, "tbScreen")->isVisible(), 10000);
    button(*prejoin, "tbCamera")->click();
    // Holds with or without a camera: the click either checks the button or, if the button is
    // disabled, does nothing.
    QVERIFY(button(*prejoin, "tbCamera")->isChecked() || !button(*prejoin, "tbCamera")->isEnabled());

    button(*prejoin, "tbScreen")->click();
    ScreenShareSelector* share = nullptr;
    // The assignment inside the macro is intended: each poll searches again and stores the result,
    // until the panel exists and share is no longer null.
    QTRY_VERIFY(share = prejoin->findChild<ScreenShareSelector*>());
    button(*share, "tbScreens")->click();
    QTRY_VERIFY(!share->thumbnails().isEmpty());
    QTest::mouseClick(share->thumbnails().first(), Qt::LeftButton);
    // Copied before Begin, because the panel is destroyed afterwards and can no longer be asked.
    const ScreenInfo display = share->selection();
    button(*share, "tbBegin")->click();
    // Once this holds, share points to a deleted panel and must not be used until it is assigned
    // again below.
    QTRY_VERIFY(!prejoin->findChild<ScreenShareSelector*>());
    QCOMPARE(prejoin->selectedScreen().id, display.id);
    // Neither option was touched in the panel, so its defaults must arrive: Smooth and no cursor.
    QCOMPARE(int(prejoin->sharingQuality()), int(SharingQualityType::Smooth));
    QCOMPARE(int(prejoin->cursorCapture()), int(CursorCaptureType::No));
    QVERIFY(button(*prejoin, "tbScreen")->isChecked());
    // The camera was switched on above. Beginning to share a screen has to switch it off.
    QVERIFY(!button(*prejoin, "tbCamera")->isChecked());
    // The shared display reaches the preview.
    const QImage placeholder = prejoin->preview()->grab().toImage();
    QTRY_VERIFY_WITH_TIMEOUT(prejoin->preview()->grab().toImage() != placeholder, 5000);

    // Cancelling the share panel unchecks the screen button.
    button(*prejoin, "tbScreen")->click(); // off
    button(*prejoin, "tbScreen")->click(); // on again: the panel
    // A new panel is made each time the button is switched on, so it has to be looked up again.
    QTRY_VERIFY(share = prejoin->findChild<ScreenShareSelector*>());
    button(*share, "tbCancel")->click();
    QTRY_VERIFY(!prejoin->findChild<ScreenShareSelector*>());
    QVERIFY(!button(*prejoin, "tbScreen")->isChecked());
}

void tst_ScreenShareSelector::everyTextFitsAtTheDefaultSize_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    // Languages are passed by name, because setCurrentLanguage() takes the text that
    // languageToString() gives, such as "German".
    QTest::newRow("English, light") << QLocale::languageToString(QLocale::English) << QStringLiteral("Light");
    QTest::newRow("English, dark") << QLocale::languageToString(QLocale::English) << QStringLiteral("Space");
    QTest::newRow("German, dark") << QLocale::languageToString(QLocale::German) << QStringLiteral("Space");
    QTest::newRow("Russian, light") << QLocale::languageToString(QLocale::Russian) << QStringLiteral("Light");
    QTest::newRow("Russian, dark") << QLocale::languageToString(QLocale::Russian) << QStringLiteral("Space");
}

void tst_ScreenShareSelector::everyTextFitsAtTheDefaultSize()
{
    // The panel at its own size under the application's style sheet, as the conference shows
    // it over a 1024 x 768 window: every label, button and quality option whole.
    QFETCH(QString, language);
    QFETCH(QString, theme);
    // Language and theme are set before the panel is built, so that its texts and sizes come out
    // in them from the start.
    LanguageManager::instance().setCurrentLanguage(language);
    ThemeTest::apply(theme);
    QWidget host;
    host.resize(1024, 768);
    // The host owns the panel and deletes it when the test ends, also when a check fails midway.
    auto* selector = new ScreenShareSelector(&host);
    // Centres the panel: at 448 x 565 in 1024 x 768 it goes to x = 288 and y = 101, the half pixel
    // being dropped.
    selector->move((host.width() - selector->width()) / 2, (host.height() - selector->height()) / 2);
    host.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&host));
    // Delivers layout requests still in the queue, so the geometry read below is final.
    QCoreApplication::sendPostedEvents();
    QVERIFY(host.rect().contains(selector->geometry()));
    QCOMPARE(selector->size(), QSize(448, 565));

    auto* quality = selector->findChild<QComboBox*>(QStringLiteral("cbQuality"));
    QVERIFY(quality && quality->count() == 2);
    // The expected text goes through the same translation as the panel's own, so one check serves
    // all the languages.
    QCOMPARE(quality->currentText(), QCoreApplication::translate("ScreenShareSelector", "For images"));
    const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        // The row's name becomes part of the file name, as in "screen-share-German, dark.png".
        selector->grab().save(dir + QStringLiteral("/screen-share-%1.png").arg(QTest::currentDataTag()));
    }
    QVERIFY(selector->rect().contains(QRect(quality->mapTo(selector, QPoint(0, 0)), quality->size())));
    // Each option's text is drawn in the box as in the box made much wider: nothing of it is
    // cut off by the box's arrow or edge.
    QVector<QImage> own;
    for (int i = 0; i < quality->count(); ++i) {
        quality->setCurrentIndex(i);
        // One picture per option at the normal width, stored at the option's index for the
        // comparison with the wide box.
        own << quality->grab().toImage();
    }
    // setFixedWidth() overwrites both the minimum and the maximum size, so both are kept here and
    // put back after the comparison.
    const QSize ownMinimum = quality->minimumSize();
    const QSize ownMaximum = quality->maximumSize();
    quality->setFixedWidth(quality->width() + 160);
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < quality->count(); ++i) {
        quality->setCurrentIndex(i);
        const QImage wide = quality->grab().toImage();
        // The background is read right of the text and left of the arrow. A box of 200 px becomes
        // 360 px wide, and the point is then x = 360 / 2 + 60 = 240.
        const QRgb background = wide.pixel(wide.width() / 2 + 60, wide.height() / 2);
        int lastInk = -1;
        // Finds the last column that differs from the background, which is where the text ends.
        // The top and bottom three rows are left out to keep the box's border from counting. The
        // left border does no harm, since a later column replaces it.
        for (int x = 0; x < wide.width() / 2 + 60; ++x) {
            for (int y = 3; y < wide.height() - 3; ++y) {
                if (wide.pixel(x, y) != background) {
                    lastInk = x;
                }
            }
        }
        QVERIFY(lastInk > 0);
        int differing = -1;
        // Compares the columns up to one past the end of the text and stops at the first that
        // differs. A column beyond the normal box counts as different, and testing that first
        // keeps pixel() inside the image. If the text ends at x = 120 and the box is 110 px wide,
        // x = 110 is reported at the latest.
        for (int x = 0; x <= lastInk + 1 && differing < 0; ++x) {
            for (int y = 3; y < wide.height() - 3; ++y) {
                if (x >= own.at(i).width() || own.at(i).pixel(x, y) != wide.pixel(x, y)) {
                    differing = x;
                    break;
                }
            }
        }
        QVERIFY2(differing < 0,
            qPrintable(QStringLiteral("\"%1\" (drawn up to x = %2) is cut at x = %3 in a box %4 px wide")
                           .arg(quality->itemText(i))
                           .arg(lastInk)
                           .arg(differing)
                           .arg(own.at(i).width())));
    }
    quality->setMinimumSize(ownMinimum);
    quality->setMaximumSize(ownMaximum);
    quality->setCurrentIndex(0);
    for (QWidget* part : selector->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the part would show along with the panel, so parts hidden on
        // purpose are not measured.
        if (!part->isVisibleTo(selector)) {
            continue;
        }
        const QRect inSelector(part->mapTo(selector, QPoint(0, 0)), part->size());
        QString text;
        if (auto* label = qobject_cast<QLabel*>(part)) {
            text = label->text();
            // contentsRect() leaves out the label's frame and margins, so the text is measured
            // against the room it really has.
            QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(),
                qPrintable(QStringLiteral("\"%1\" cut").arg(text)));
        } else if (auto* pressable = qobject_cast<QAbstractButton*>(part)) {
            text = pressable->text();
            // sizeHint() includes the icon and padding as well as the text. Buttons without text
            // pass, as nothing of theirs can be cut.
            QVERIFY2(text.isEmpty() || pressable->width() >= pressable->sizeHint().width(),
                qPrintable(QStringLiteral("\"%1\" %2 px wide, needs %3")
                               .arg(text)
                               .arg(pressable->width())
                               .arg(pressable->sizeHint().width())));
        } else {
            // Other widgets are skipped; the quality box has had its own check above.
            continue;
        }
        if (!text.isEmpty()) {
            QVERIFY2(selector->rect().contains(inSelector), qPrintable(QStringLiteral("\"%1\" outside").arg(text)));
        }
    }
    // Style sheet and language belong to the whole application, so they are reset here for the
    // next row.
    qApp->setStyleSheet(QString());
    LanguageManager::instance().setCurrentLanguage(QLocale::languageToString(QLocale::English));
}

int main(int argc, char* argv[])
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/native"); // no sound devices needed here
    // Used in place of QTEST_MAIN, so that the test class runs on the private display. Its result
    // becomes the exit code of the program.
    return TestSupport::runOnPrivateXvfb<tst_ScreenShareSelector>(argc, argv);
}

#include "tst_screenshareselector.moc"
