// The conference's video grid: tiles keyed by peer name, the four views with their placement
// (grid columns, the tenth participant on page two, the strips scrolling past the main tile),
// paging both ways with wrap, the shown and hidden reports, the tiles' buttons and clicks,
// removal down to none.

#include "../../Support/WindowWaits.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Conference/Widgets/ConferenceGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

using AV::FrameDisplayerV2;

namespace {

QVector<QString> lastNames(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QVector<QString>() : spy.last().first().value<QVector<QString>>();
}

QString name(int i)
{
    return QStringLiteral("peer%1").arg(i, 2, 10, QLatin1Char('0'));
}

/// Where each tile of the grid page sits: "name@row,column".
QStringList cells(const ConferenceGrid& grid)
{
    auto* layout = grid.findChild<QGridLayout*>("loGrid");
    QStringList result;
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        layout->getItemPosition(i, &row, &column, &rows, &columns);
        const auto* tile = layout->itemAt(i)->widget();
        for (const QString& peer : grid.names()) {
            if (grid.displayer(peer) == tile) {
                result << QStringLiteral("%1@%2,%3").arg(peer).arg(row).arg(column);
            }
        }
    }
    return result;
}

/// Clicks the tile's caption button (its top right corner, where the last paint put it) or,
/// with @p button false, the tile's middle.
void click(FrameDisplayerV2* tile, bool button)
{
    tile->repaint();
    const QPoint at = button ? QPoint(tile->width() - 6, 6) : tile->rect().center();
    QTest::mouseClick(tile, Qt::LeftButton, {}, at);
}

} // namespace

class tst_ConferenceGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { qRegisterMetaType<QVector<QString>>("QVector<QString>"); }

    void addingKnownPeersReturnsTheirTileAndColumnsFollowTheCount();
    void theTenthParticipantIsOnPageTwoAndPagesWrap();
    void stripsScrollPastTheMainTileAndAClickMakesItMain();
    void aLoneTileHasNoStripAndStripSizesComeAndGo();
    void theTilesButtonsSwitchToOneTileAndBack();
    void removingDownToNoneReportsAndResets();
    void aTileRemovedAfterAPresetIsForgottenByTheNextStyleSheet();
    void aSharedScreenInAPortraitTileIsShownWhole();
};

void tst_ConferenceGrid::addingKnownPeersReturnsTheirTileAndColumnsFollowTheCount()
{
    ConferenceGrid grid;
    QCOMPARE(grid.currentViewType(), ConferenceGrid::Grid);
    QSignalSpy count(&grid, &ConferenceGrid::displayersCountChanged);
    QSignalSpy shown(&grid, &ConferenceGrid::framesShown);
    FrameDisplayerV2* first = grid.addDisplayer(QStringLiteral("alice"), {});
    QCOMPARE(lastNames(shown), QVector<QString> { "alice" });
    QCOMPARE(count.last().first().toInt(), 1);
    // The same name again: the same tile, nothing emitted, the order unchanged.
    QCOMPARE(grid.addDisplayer(QStringLiteral("alice"), {}), first);
    QCOMPARE(count.size(), 1);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(grid.displayersCount(), 1);
    QCOMPARE(cells(grid), QStringList { "alice@0,0" });

    // Columns: 2 to 4 tiles 2 columns, 5 to 9 tiles 3; seven give rows of 3, 3 and 1.
    grid.removeDisplayer(QStringLiteral("alice"));
    for (int i = 0; i < 7; ++i) {
        grid.addDisplayer(name(i), {});
        if (i == 1) {
            QCOMPARE(cells(grid), (QStringList { "peer00@0,0", "peer01@0,1" }));
        } else if (i == 3) {
            QCOMPARE(cells(grid).last(), QStringLiteral("peer03@1,1"));
        }
    }
    QCOMPARE(cells(grid),
        (QStringList {
            "peer00@0,0", "peer01@0,1", "peer02@0,2", "peer03@1,0", "peer04@1,1", "peer05@1,2", "peer06@2,0" }));
    QCOMPARE(grid.names().size(), 7);
    QVERIFY(grid.hiddenFrames().isEmpty());
}

void tst_ConferenceGrid::theTenthParticipantIsOnPageTwoAndPagesWrap()
{
    ConferenceGrid grid;
    for (int i = 0; i < 9; ++i) {
        grid.addDisplayer(name(i), {});
    }
    QSignalSpy hidden(&grid, &ConferenceGrid::framesHidden);
    QSignalSpy shown(&grid, &ConferenceGrid::framesShown);
    grid.addDisplayer(name(9), {});
    QCOMPARE(hidden.size(), 1);
    QCOMPARE(lastNames(hidden), QVector<QString> { name(9) });
    QCOMPARE(shown.size(), 0);
    QCOMPARE(grid.hiddenFrames(), QVector<QString> { name(9) });

    grid.nextPage();
    QCOMPARE(cells(grid), QStringList { "peer09@0,0" });
    QCOMPARE(lastNames(shown), QVector<QString> { name(9) });
    QCOMPARE(lastNames(hidden).size(), 9);
    QCOMPARE(lastNames(hidden).first(), name(0));
    // Past the last page back to the first; before the first to the last.
    grid.nextPage();
    QCOMPARE(cells(grid).size(), 9);
    QCOMPARE(cells(grid).first(), QStringLiteral("peer00@0,0"));
    grid.previousPage();
    QCOMPARE(cells(grid), QStringList { "peer09@0,0" });
    grid.previousPage();
    QCOMPARE(cells(grid).size(), 9);
}

void tst_ConferenceGrid::stripsScrollPastTheMainTileAndAClickMakesItMain()
{
    ConferenceGrid grid;
    grid.resize(800, 600);
    grid.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&grid));
    for (const char* peer : { "A", "B", "C" }) {
        grid.addDisplayer(QString::fromLatin1(peer), {});
    }
    QSignalSpy views(&grid, &ConferenceGrid::viewChanged);
    grid.setViewType(ConferenceGrid::MainHorizontal);
    QCOMPARE(views.last().first().value<ConferenceGrid::ViewType>(), ConferenceGrid::MainHorizontal);
    QCOMPARE(grid.shownFrames(), (QVector<QString> { "A", "B", "C" }));
    QCOMPARE(grid.displayer("A")->parentWidget()->objectName(), QStringLiteral("frMainHorizontal"));
    grid.nextPage();
    QCOMPARE(grid.shownFrames(), (QVector<QString> { "A", "C", "B" }));

    // A click on C in the strip: C is main, the strip goes on after it; no view change.
    const int viewChanges = views.size();
    QTRY_VERIFY(grid.displayer("C")->isVisible());
    click(grid.displayer("C"), false);
    QCOMPARE(grid.shownFrames(), (QVector<QString> { "C", "A", "B" }));
    QCOMPARE(views.size(), viewChanges);

    // The vertical strip the same way.
    grid.setViewType(ConferenceGrid::MainVertical);
    QCOMPARE(grid.shownFrames().first(), QStringLiteral("C"));
    QCOMPARE(grid.displayer("C")->parentWidget()->objectName(), QStringLiteral("frMainVertical"));
    QCOMPARE(grid.displayer("A")->parentWidget()->objectName(), QStringLiteral("frNestedVertical"));
}

void tst_ConferenceGrid::aLoneTileHasNoStripAndStripSizesComeAndGo()
{
    ConferenceGrid grid;
    grid.resize(800, 600);
    grid.show();
    grid.addDisplayer(QStringLiteral("A"), {});
    grid.setViewType(ConferenceGrid::MainHorizontal);
    QVERIFY(grid.findChild<QFrame*>("frNestedHorizontal")->isHidden());
    grid.setViewType(ConferenceGrid::MainVertical);
    QVERIFY(grid.findChild<QFrame*>("frNestedVertical")->isHidden());

    grid.addDisplayer(QStringLiteral("B"), {});
    grid.setViewType(ConferenceGrid::MainHorizontal);
    QVERIFY(!grid.findChild<QFrame*>("frNestedHorizontal")->isHidden());
    const int w = grid.width() / 5;
    QCOMPARE(grid.displayer("B")->size(), QSize(w, w / 16 * 10));
    QCOMPARE(grid.displayer("B")->minimumSize(), grid.displayer("B")->maximumSize());
    // Resized: the strip follows.
    grid.resize(1000, 600);
    QTRY_COMPARE(grid.displayer("B")->width(), 200);
    // Back in the grid the fixed size is gone.
    grid.setViewType(ConferenceGrid::Grid);
    QCOMPARE(grid.displayer("B")->minimumSize(), QSize(0, 0));
    QCOMPARE(grid.displayer("B")->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void tst_ConferenceGrid::theTilesButtonsSwitchToOneTileAndBack()
{
    ConferenceGrid grid;
    grid.resize(800, 600);
    grid.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&grid));
    for (const char* peer : { "A", "B", "C" }) {
        grid.addDisplayer(QString::fromLatin1(peer), {});
    }
    grid.setViewType(ConferenceGrid::MainVertical);
    grid.setViewType(ConferenceGrid::Grid);
    QTRY_VERIFY(grid.displayer("B")->isVisible());
    click(grid.displayer("B"), true); // "Show only one"
    QCOMPARE(grid.currentViewType(), ConferenceGrid::Single);
    QCOMPARE(grid.shownFrames(), QVector<QString> { "B" });
    QCOMPARE(grid.hiddenFrames(), (QVector<QString> { "A", "C" }));
    QTRY_VERIFY(grid.displayer("B")->isVisible());
    click(grid.displayer("B"), true); // "Previous view"
    QCOMPARE(grid.currentViewType(), ConferenceGrid::Grid);
    QCOMPARE(grid.shownFrames().size(), 3);

    // Single view pages one by one, wrapping.
    QTRY_VERIFY(grid.displayer("C")->isVisible());
    click(grid.displayer("C"), true);
    grid.nextPage();
    QCOMPARE(grid.shownFrames(), QVector<QString> { "A" });
    grid.previousPage();
    QCOMPARE(grid.shownFrames(), QVector<QString> { "C" });
}

void tst_ConferenceGrid::removingDownToNoneReportsAndResets()
{
    ConferenceGrid grid;
    for (const char* peer : { "A", "B", "C" }) {
        grid.addDisplayer(QString::fromLatin1(peer), {});
    }
    grid.setViewType(ConferenceGrid::MainHorizontal);
    // The main tile is the last one; removing it steps back instead of reading past the end.
    grid.removeDisplayer(QStringLiteral("A"));
    grid.removeDisplayer(QStringLiteral("unknown"));
    QCOMPARE(grid.displayersCount(), 2);
    QCOMPARE(grid.shownFrames().size(), 2);
    QSignalSpy hidden(&grid, &ConferenceGrid::framesHidden);
    QSignalSpy count(&grid, &ConferenceGrid::displayersCountChanged);
    QPointer<FrameDisplayerV2> b = grid.displayer("B");
    grid.removeDisplayer(QStringLiteral("B"));
    grid.removeDisplayer(QStringLiteral("C"));
    QCOMPARE(lastNames(hidden), QVector<QString> { "C" });
    QCOMPARE(count.last().first().toInt(), 0);
    QVERIFY(grid.names().isEmpty());
    QVERIFY(grid.shownFrames().isEmpty());
    QTRY_VERIFY(!b); // deleted later
    // Indices are back at the start: a new tile is the main one.
    grid.addDisplayer(QStringLiteral("D"), {});
    QCOMPARE(grid.shownFrames(), QVector<QString> { "D" });
}

void tst_ConferenceGrid::aTileRemovedAfterAPresetIsForgottenByTheNextStyleSheet()
{
    // The style sheet's caches forget a widget through its destroyed() connection. A preset that
    // cut every connection of its tile cut that one too: the next theme change then polished a
    // deleted tile.
    qApp->setStyleSheet(QStringLiteral("QWidget { background: #202830; }"));
    {
        ConferenceGrid grid;
        for (const char* peer : { "A", "B", "C" }) {
            grid.addDisplayer(QString::fromLatin1(peer), {});
        }
        grid.resize(640, 480);
        grid.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&grid));
        grid.setViewType(ConferenceGrid::MainHorizontal);
        grid.setViewType(ConferenceGrid::Grid);
        QPointer<FrameDisplayerV2> b = grid.displayer("B");
        grid.removeDisplayer(QStringLiteral("B"));
        QTRY_VERIFY(!b);
    }
    // The freed blocks filled, as a running program reuses them.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 64; ++i) {
        blocks.push_back(std::make_unique<char[]>(sizeof(FrameDisplayerV2)));
        std::memset(blocks.back().get(), 0xA5, sizeof(FrameDisplayerV2));
    }
    qApp->setStyleSheet(QStringLiteral("QWidget { background: #f0f0f0; }"));
    qApp->setStyleSheet(QString());
}

void tst_ConferenceGrid::aSharedScreenInAPortraitTileIsShownWhole()
{
    AV::installWebRtcVideoPlatform();
    // Two participants side by side in a grid taller than wide: portrait tiles.
    ConferenceGrid grid;
    FrameDisplayerV2* screen = grid.addDisplayer(QStringLiteral("alice"), {});
    FrameDisplayerV2* camera = grid.addDisplayer(QStringLiteral("bob"), {});
    grid.resize(600, 560);
    grid.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&grid));
    QTRY_VERIFY(screen->height() > screen->width());
    // A packed I420 frame of one grey.
    const auto grey = [](const QSize& size) -> QByteArray {
        const int chroma = ((size.width() + 1) / 2) * ((size.height() + 1) / 2);
        return QByteArray(size.width() * size.height(), char(128)) + QByteArray(2 * chroma, char(128));
    };
    // A 16:9 screen: its whole width is shown, between bars above and below.
    const QSize wide(1280, 720);
    screen->displayFrame(grey(wide), wide);
    QTRY_VERIFY(!screen->frame().isNull());
    QVERIFY(screen->frameLetterboxed());
    QCOMPARE(screen->frame().size(), wide.scaled(screen->size(), Qt::KeepAspectRatio));
    // In a strip's wide tile the same screen loses little: cut to fill it, as a camera is.
    grid.setViewType(ConferenceGrid::MainHorizontal);
    QTRY_VERIFY(camera->isVisible() && camera->width() > camera->height());
    camera->displayFrame(grey(wide), wide);
    QTRY_VERIFY(!camera->frame().isNull());
    QVERIFY(!camera->frameLetterboxed());
    QCOMPARE(camera->frame().size(), camera->size());
}

QTEST_MAIN(tst_ConferenceGrid)
#include "tst_conferencegrid.moc"
