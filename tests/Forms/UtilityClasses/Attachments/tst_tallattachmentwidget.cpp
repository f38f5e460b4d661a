// The tall attachment tile: what it shows for each kind, its status machine driven by
// progress reports, and its mouse handling with real events.

#include "../../../Support/WindowWaits.h"
#include "../ControlsTestSupport.h"
#include "AttachmentsTestSupport.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/TextUtils.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

using namespace AttachmentsTest;
using Kestrune::Mail::EMail;

// Each test builds tiles of its own and reads their inner labels, button and bar through form(),
// so no tile's state passes from one test to the next. Tests that ask isVisible() or send mouse
// events show the tile first; the test of the kinds leaves its tiles unshown and asks isHidden()
// instead.
class TallAttachmentWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ControlsTest::setUpApplication(true); }

    // A part's name comes from the sender: "many" U+202E "gpj.vcf" read "manyfcv.jpg".
    void aHostileNameReadsInItsStoredOrder()
    {
        TallAttachmentWidget file(QStringLiteral("/tmp/many\u202Egpj.vcf"), 10);
        QCOMPARE(file.form().lblFilename->text(), QStringLiteral("manygpj.vcf"));
        QCOMPARE(file.toolTip(), QStringLiteral("manygpj.vcf"));
    }

    void eachKindShowsItsTitleGlyphAndSize()
    {
        // The expected size text comes from bytesToHuman(), so the test does not depend on how
        // 2048 bytes are written out.
        TallAttachmentWidget file(QStringLiteral("/home/u/report.pdf"), 2048);
        QCOMPARE(file.title(), QStringLiteral("report.pdf"));
        QCOMPARE(file.form().lblSize->text(), AppUtils::Text::bytesToHuman(2048));
        QCOMPARE(file.toolTip(), QStringLiteral("report.pdf"));
        QCOMPARE(file.types(), int(TallAttachmentWidget::File));
        QCOMPARE(file.status(), TallAttachmentWidget::Ready);
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false here
        // for any child, because the tile is not shown.
        QVERIFY(file.form().btnAction->isHidden());
        QVERIFY(file.form().progressBar->isHidden());
        // A ready tile keeps its bar at 100 even though the bar is hidden.
        QCOMPARE(file.form().progressBar->value(), 100);
        QCOMPARE(file.size(), QSize(152, 72));

        // A link keeps the link glyph whatever its extension, and its size is unknown.
        TallAttachmentWidget link(QStringLiteral("https://x.test/big.pdf"));
        QCOMPARE(link.typeGlyph(), LibFontAwesome::Glyph(0xE1CB));
        QCOMPARE(link.typeColor(), ThemeManager::instance()->color(ColorName::Link));
        QCOMPARE(link.form().lblSize->text(), QStringLiteral("Size unknown"));

        // A mail without a subject is titled by its sender.
        auto mail = EMail::makeFromXML(
            QStringLiteral("<EMail><From>ann@example.test</From></EMail>"), QStringLiteral("INBOX"), 4);
        // The XML has a From and no Subject, so the title must equal the text of getFrom().
        TallAttachmentWidget letter(mail, 300);
        QCOMPARE(letter.typeGlyph(), LibFontAwesome::Glyph(0xF0E0));
        QCOMPARE(letter.title(), mail->getFrom().toString());
        QVERIFY(!letter.filePath().contains(QLatin1Char('/')));
        QCOMPARE(letter.email(), mail);

        // The extension .EML does not make this tile a mail: its types are File and Local
        // together, so types() is a set of flags and not one kind. No size is passed; the 4 is the
        // length of the attachment's bytes "data".
        TallAttachmentWidget stored(QStringLiteral("/tmp/x/offer.EML"),
            QSharedPointer<EmailAttachment>::create(QStringLiteral("offer.EML"), QByteArray("data")));
        QCOMPARE(stored.types(), TallAttachmentWidget::File | TallAttachmentWidget::Local);
        QCOMPARE(stored.fileSize(), 4);

        // The former 2048 falls to 0, but the label shows words and not a formatted zero.
        file.setSizeUnknown();
        QCOMPARE(file.fileSize(), 0);
        QCOMPARE(file.form().lblSize->text(), QStringLiteral("Size unknown"));
    }

    void progressDrivesTheStatus_data()
    {
        // QTest checks the type of each streamed value against its column, hence the ULL literals
        // and the int() around the enum values in the rows.
        QTest::addColumn<qulonglong>("read");
        QTest::addColumn<qulonglong>("total");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("barVisible");
        QTest::addColumn<int>("value");
        // A report with nothing read already means Loading, yet the bar stays hidden until the
        // first byte.
        QTest::newRow("nothing yet") << 0ULL << 100ULL << int(TallAttachmentWidget::Loading) << false << 0;
        // 1 of 200 is 0.5 percent, which gives the value 0. The bar is visible all the same, so
        // its visibility follows the bytes read and not the rounded percentage.
        QTest::newRow("half a percent") << 1ULL << 200ULL << int(TallAttachmentWidget::Loading) << true << 0;
        QTest::newRow("ten percent") << 10ULL << 100ULL << int(TallAttachmentWidget::Loading) << true << 10;
        // A complete transfer hides the bar but leaves the status at Loading: a full count alone
        // does not make the tile Ready.
        QTest::newRow("all") << 100ULL << 100ULL << int(TallAttachmentWidget::Loading) << false << 100;
        // A total of zero gives no percentage. The tile is in Error after the report as it was
        // before it, with the bar hidden at 100.
        QTest::newRow("no total") << 5ULL << 0ULL << int(TallAttachmentWidget::Error) << false << 100;
    }

    void progressDrivesTheStatus()
    {
        QFETCH(qulonglong, read);
        QFETCH(qulonglong, total);
        QFETCH(int, status);
        QFETCH(bool, barVisible);
        QFETCH(int, value);
        TallAttachmentWidget tile(QStringLiteral("a.txt"), 100);
        // isVisible() is asked below, and a child is visible only when its window is shown.
        tile.show();
        // Every row starts from Error, so the rows that end in Loading also prove that a progress
        // report takes a tile out of its error.
        tile.setErrorDescription(QStringLiteral("Broken pipe"));
        tile.setStatus(TallAttachmentWidget::Error);
        QVERIFY(tile.hasError());
        QVERIFY(tile.property("hasError").toBool());
        QCOMPARE(tile.form().btnAction->toolTip(), QStringLiteral("Broken pipe"));
        tile.updateProgress(read, total);
        QCOMPARE(int(tile.status()), status);
        QCOMPARE(tile.form().progressBar->isVisible(), barVisible);
        QCOMPARE(tile.form().progressBar->value(), value);
    }

    void theButtonCancelsWhileLoadingAndRepeatsAfterAnError()
    {
        TallAttachmentWidget tile(QStringLiteral("a.txt"), 100);
        tile.show();
        QSignalSpy statusChanged(&tile, &TallAttachmentWidget::statusChanged);
        QSignalSpy cancelled(&tile, &TallAttachmentWidget::transferCancelled);
        QSignalSpy repeat(&tile, &TallAttachmentWidget::transferRepeat);
        // A new tile is Ready already, so setting Ready again is no change and must not emit
        // statusChanged.
        tile.setStatus(TallAttachmentWidget::Ready);
        QCOMPARE(statusChanged.count(), 0);

        tile.updateProgress(10, 100);
        QVERIFY(tile.form().btnAction->isVisible());
        QTest::mouseClick(tile.form().btnAction, Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(repeat.count(), 0);

        // The same button now has the other meaning. The cancel count staying at 1 after the
        // second click shows that the click no longer reaches the cancel signal as well.
        tile.setStatus(TallAttachmentWidget::Error);
        QVERIFY(tile.form().progressBar->isHidden());
        QTest::mouseClick(tile.form().btnAction, Qt::LeftButton);
        QCOMPARE(repeat.count(), 1);
        QCOMPARE(cancelled.count(), 1);
        // The two changes are Ready to Loading, by the progress report, and Loading to Error.
        // Neither click changed the status.
        QCOMPARE(statusChanged.count(), 2);

        tile.setStatus(TallAttachmentWidget::Ready);
        QVERIFY(tile.form().btnAction->isHidden());
    }

    // A tile deleted after its status changed, then a theme change: the style sheet's caches
    // forgot its button (the status change cut every connection of the button, Qt's own
    // destroyed() one with them, and the theme change polished the deleted button: a crash).
    void aTileDeletedAfterAnErrorIsForgottenByTheNextThemeChange()
    {
        auto tile = std::make_unique<TallAttachmentWidget>(QStringLiteral("a.txt"), 100);
        tile->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(tile.get()));
        tile->updateProgress(10, 100);
        tile->setStatus(TallAttachmentWidget::Error);
        // The tile and its button must be gone before the theme changes, so the tile is held by
        // pointer and deleted here rather than at the end of the test.
        tile.reset();
        ControlsTest::changeThemeOverFreedMemory(sizeof(QFontIconButton));
    }

    void dragsStartOnlyFromAReadyTileAfterTheDragDistance()
    {
        TallAttachmentWidget tile(QStringLiteral("a.txt"), 100);
        tile.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&tile));
        QSignalSpy dragged(&tile, &TallAttachmentWidget::dragged);
        const QPoint start(20, 20);
        const int distance = QApplication::startDragDistance();

        QTest::mousePress(&tile, Qt::LeftButton, Qt::NoModifier, start);
        // In a move event the held buttons stand in the last but one argument, and the button that
        // caused the event is NoButton. With a drag distance of 10 this move ends at x 29, one
        // pixel short, and the next at x 30, where the drag must start.
        QMouseEvent small(
            QEvent::MouseMove, start + QPoint(distance - 1, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tile, &small);
        QCOMPARE(dragged.count(), 0);
        QMouseEvent far(QEvent::MouseMove, start + QPoint(distance, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tile, &far);
        QCOMPARE(dragged.count(), 1);
        // The start of a drag does not end the press; only the release clears it.
        QVERIFY(tile.property("pressed").toBool());
        QTest::mouseRelease(&tile, Qt::LeftButton, Qt::NoModifier, start);
        QVERIFY(!tile.property("pressed").toBool());

        // Not while loading, and not without the button held.
        QMouseEvent hover(
            QEvent::MouseMove, start + QPoint(3 * distance, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&tile, &hover);
        // 1 of 10 puts the tile into Loading. The press and the long move that started a drag
        // before are then repeated, and the count must stay at 1.
        tile.updateProgress(1, 10);
        QTest::mousePress(&tile, Qt::LeftButton, Qt::NoModifier, start);
        QApplication::sendEvent(&tile, &far);
        QTest::mouseRelease(&tile, Qt::LeftButton, Qt::NoModifier, start);
        QCOMPARE(dragged.count(), 1);
    }

    void clicksCountOnlyInsideAndDoubleClicksAreReported()
    {
        TallAttachmentWidget tile(QStringLiteral("a.txt"), 100);
        tile.show();
        QSignalSpy clicked(&tile, &TallAttachmentWidget::clicked);
        QSignalSpy doubleClicked(&tile, &TallAttachmentWidget::doubleClicked);
        QTest::mouseClick(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(clicked.count(), 1);
        QTest::mousePress(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // x 400 is outside the tile, which is 152 pixels wide. The release gives no click there
        // but must still clear the pressed state.
        QTest::mouseRelease(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!tile.property("pressed").toBool());
        QTest::mouseDClick(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(doubleClicked.count(), 1);
        // A right click with an empty menu shows nothing (and would block if it did).
        QTest::mouseClick(&tile, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(!QApplication::activePopupWidget());
    }
};

QTEST_MAIN(TallAttachmentWidgetTest)
#include "tst_tallattachmentwidget.moc"
