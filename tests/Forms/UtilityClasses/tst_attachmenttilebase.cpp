// The attachment tile base (menu ownership, stopping) and the line that names the
// attachments that failed.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"
#include "Forms/UtilityClasses/BaseAttachmentWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"

#include <LibUi/PopupMenu.h>
#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The smallest tile: a name and a bar driven by the transfer.
class Tile : public BaseAttachmentWidget
{
public:
    explicit Tile(QWidget* parent = nullptr)
        : BaseAttachmentWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        name = new QLabel(QStringLiteral("report.pdf"), this);
        name->setObjectName(QStringLiteral("lblFilename"));
        bar = new QProgressBar(this);
        layout->addWidget(name);
        layout->addWidget(bar);
    }
    // Reached from the base class when progress is reported. QProgressBar counts in int, so the
    // tile suits small totals such as the 100 used below.
    void updateProgress(qulonglong read, qulonglong total) override
    {
        // The maximum goes first, because QProgressBar ignores a value outside its current range.
        bar->setMaximum(int(total));
        bar->setValue(int(read));
    }
    // Turns every press that reaches the tile into a signal, so the spy shows whether mouse events
    // still get through.
    void mousePressEvent(QMouseEvent*) override { Q_EMIT clicked(); }

    QLabel* name;
    QProgressBar* bar;
};

/// The colour that differs most from the corner pixel: the text on an opaque background.
QColor textInk(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The corner pixel stands for the background, so the text must not touch it.
    const QColor ground = image.pixelColor(0, 0);
    QColor best = ground;
    // Starting below zero makes the first pixel count, and an image of a single colour returns
    // that colour.
    int bestDistance = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Sum of the channel differences, from 0 to 765. On white, the red (237, 38, 48)
            // scores 18 + 217 + 207 = 442, while a blended edge pixel of the same text scores
            // less, so the full text colour wins.
            const int d
                = qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue());
            if (d > bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    return best;
}

} // namespace

class TestAttachmentTileBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ControlsTest::setUpApplication(true); }

    // The menu is a child of the tile and dies with it, so code that holds on to the menu needs a
    // QPointer. The tile lives on the heap here so that it can be deleted midway.
    void tileOwnsEmptyMenu()
    {
        auto* tile = new Tile;
        QPointer<LibUi::PopupMenu> menu = tile->menu();
        QVERIFY(menu);
        QVERIFY(menu->actions().isEmpty());
        QCOMPARE(menu->parent(), tile);
        delete tile;
        QVERIFY(menu.isNull());
    }

    // Stopping disables the whole tile, and Qt passes that on to the child widgets. The clicks
    // before and after differ only in that state.
    void stoppedTileIsGreyedAndIgnoresTheMouse()
    {
        Tile tile;
        tile.resize(200, 60);
        tile.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&tile));
        QSignalSpy clicked(&tile, &BaseAttachmentWidget::clicked);
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);

        // Invoked by name, so the method must be known to the meta-object system with exactly
        // these parameter types. The virtual call then lands in Tile.
        QMetaObject::invokeMethod(&tile, "updateProgress", Q_ARG(qulonglong, 30), Q_ARG(qulonglong, 100));
        QCOMPARE(tile.bar->value(), 30);
        QMetaObject::invokeMethod(&tile, "onStopped");
        QVERIFY(!tile.isEnabled());
        QVERIFY(!tile.name->isEnabled());
        QVERIFY(!tile.bar->isEnabled());
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(5, 5));
        // Still 1, since a disabled widget does not receive the press that would emit clicked.
        QCOMPARE(clicked.count(), 1);

        // Greyed by the style sheet: the name takes the theme's secondary text colour.
        const QColor ink = textInk(tile.grab(tile.name->geometry()).toImage());
        QVERIFY2(
            ControlsTest::near(ink, ThemeManager::instance()->color(ColorName::TxtAlt), 40), qPrintable(ink.name()));
    }

    void errorCountShowsNumberAndColon_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // A count of zero is written out like any other, not left blank.
        QTest::newRow("none") << 0 << "0:";
        QTest::newRow("two") << 2 << "2:";
        // The number has no thousands separator.
        QTest::newRow("many") << 1234 << "1234:";
    }
    void errorCountShowsNumberAndColon()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        AttachmentsErrorDescription frame;
        QCOMPARE(frame.count(), 0);
        frame.setCount(count);
        QCOMPARE(frame.count(), count);
        QCOMPARE(frame.form().lblErrorCount->text(), text);
    }

    // Names are joined with a comma and a space. An empty list is ignored, so the previous text
    // stays and cannot be cleared this way.
    void descriptionJoinsNamesAndKeepsOnEmpty()
    {
        AttachmentsErrorDescription frame;
        QCOMPARE(frame.objectName(), QStringLiteral("AttachmentsErrorDescription"));
        QCOMPARE(frame.description(), QString());
        frame.setDescription({ QStringLiteral("a.txt") });
        QCOMPARE(frame.description(), QStringLiteral("a.txt"));
        frame.setDescription({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        QCOMPARE(frame.description(), QStringLiteral("a, b, c"));
        QCOMPARE(frame.form().lblDescription->text(), QStringLiteral("a, b, c"));
        frame.setDescription({});
        QCOMPARE(frame.description(), QStringLiteral("a, b, c"));
        QCOMPARE(frame.form().lblDescription->text(), QStringLiteral("a, b, c"));
        // Names from mail are shown as text, never as markup.
        frame.setDescription({ QStringLiteral("<b>x</b>.txt") });
        QCOMPARE(frame.form().lblDescription->text(), QStringLiteral("<b>x</b>.txt"));
    }

    // Checks the rendered frame instead of its properties: the colour of the count and the dashed
    // line along the bottom edge.
    void errorFrameLooksAsStyled()
    {
        QWidget host;
        auto* frame = new AttachmentsErrorDescription(&host);
        frame->setCount(1);
        frame->setDescription({ QStringLiteral("big.iso") });
        host.resize(400, 40);
        frame->resize(388, 26);
        host.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&host));
        // Only the count label's area is grabbed, so no other text can supply the most distant
        // colour.
        const QColor ink = textInk(frame->grab(frame->form().lblErrorCount->geometry()).toImage());
        QVERIFY2(ControlsTest::near(ink, QColor(237, 38, 48), 40), qPrintable(ink.name()));
        // The dashed bottom line: about half of the last row differs from the row above it.
        const QImage image = frame->grab().toImage();
        int on = 0;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, image.height() - 1) != image.pixel(x, image.height() - 2))
                ++on;
        // For a width of 388 the count must lie between 97 and 291. A solid line would give about
        // 388 and a missing one about 0.
        QVERIFY2(on > image.width() / 4 && on < image.width() * 3 / 4, qPrintable(QString::number(on)));
    }
};

QTEST_MAIN(TestAttachmentTileBase)
#include "tst_attachmenttilebase.moc"
