/*
 * Checks the small shared pieces of the UI library: the global palette, the font builder, the
 * scoped painter helpers, widget placement on screen and the style sheet background. The palette
 * is one object for the whole process, so a test that changes a colour has to put it back. Painter
 * tests draw on small images and inspect the state after a scope closes. Placement tests measure
 * against the real primary screen, so their expected points are derived from its available area.
 */
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <LibUi/ColorPalette.h>
#include <LibUi/Font.h>
#include <LibUi/PainterHighQualityEnabler.h>
#include <LibUi/PainterStateSaver.h>
#include <LibUi/PainterTransformScope.h>
#include <LibUi/ScreenPlacement.h>
#include <LibUi/Widget.h>

using FieldPointer = QColor LibUi::ColorPalette::*;
// Lets a table row name a palette field by member pointer; the slot reads the colour through it
// with the .* operator.
Q_DECLARE_METATYPE(FieldPointer)

namespace {

// A widget whose size hint is fixed, for the placement functions.
class HintWidget : public QWidget
{
public:
    explicit HintWidget(QSize hint)
        : m_hint(hint)
    {
    }
    // Kept apart from the actual size, so a test can tell which of the two a placement function
    // uses.
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsBeforeStartUp_data()
    {
        QTest::addColumn<FieldPointer>("field");
        QTest::addColumn<QString>("expected"); // #AARRGGBB, empty for no colour
        using P = LibUi::ColorPalette;
        QTest::newRow("accent") << &P::accent << QStringLiteral("#ff007aff");
        QTest::newRow("accentUniversal") << &P::accentUniversal << QString();
        // The first pair of digits is the alpha: 0d is 13 of 255, about 5 percent. In the same way
        // d9 in link85 is 217 of 255, about 85 percent.
        QTest::newRow("accent05") << &P::accent05 << QStringLiteral("#0d007aff");
        QTest::newRow("bgAcceptance") << &P::bgAcceptance << QString();
        QTest::newRow("bgAcceptanceSelected") << &P::bgAcceptanceSelected << QString();
        QTest::newRow("bgRejectionHover") << &P::bgRejectionHover << QString();
        QTest::newRow("bgDark") << &P::bgDark << QStringLiteral("#ff374349");
        QTest::newRow("fgLine2") << &P::fgLine2 << QStringLiteral("#08000000");
        QTest::newRow("fgSelected75") << &P::fgSelected75 << QStringLiteral("#bfffffff");
        QTest::newRow("link85") << &P::link85 << QStringLiteral("#d9007aff");
        QTest::newRow("txtAltTretiary") << &P::txtAltTretiary << QStringLiteral("#805f6d74");
        QTest::newRow("txtMain") << &P::txtMain << QStringLiteral("#e6000000");
        QTest::newRow("error50") << &P::error50 << QStringLiteral("#ffa5281f");
    }

    void defaultsBeforeStartUp()
    {
        QFETCH(FieldPointer, field);
        QFETCH(QString, expected);
        const QColor value = LibUi::GetPalette().*field;
        // An unset colour is tested by validity, because name() on an invalid QColor still returns
        // a normal looking opaque black.
        if (expected.isEmpty())
            QVERIFY(!value.isValid());
        else
            QCOMPARE(value.name(QColor::HexArgb), expected);
    }

    // Holds only while the palette consists of nothing but QColor fields. Adding or removing a
    // colour means changing this count.
    void paletteHas47Colours() { QCOMPARE(sizeof(LibUi::ColorPalette), 47 * sizeof(QColor)); }

    void mutablePaletteIsTheSamePalette()
    {
        // Kept to restore the colour at the end, since later slots see the same palette.
        const QColor saved = LibUi::GetPalette().accent;
        LibUi::GetMutablePalette().accent = Qt::green;
        QCOMPARE(LibUi::GetPalette().accent, QColor(Qt::green));
        QCOMPARE(&LibUi::GetPalette(), &LibUi::GetMutablePalette());
        LibUi::GetMutablePalette().accent = saved;
    }

    // The builder starts from the given font and changes only what is set, so the italic flag
    // survives. Without an argument it starts from the application font.
    void fontChains()
    {
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setItalic(true);
        const QFont font = LibUi::Font(base).setPixelSize(13).setWeight(QFont::Medium);
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.weight(), int(QFont::Medium));
        QVERIFY(font.italic());
        QCOMPARE(LibUi::Font().family(), QApplication::font().family());
    }

    void highQualityEnablerRestoresOnlyWhatItSwitched()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        QPainter painter(&image);
        // Everything is cleared first because a new painter has text antialiasing switched on.
        // Then one hint is set again, giving a mix of one on and two off.
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, true);
        {
            LibUi::PainterHighQualityEnabler enabler(painter);
            QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
            QVERIFY(painter.testRenderHint(QPainter::SmoothPixmapTransform));
            QVERIFY(painter.testRenderHint(QPainter::TextAntialiasing));
        }
        QVERIFY(painter.testRenderHint(QPainter::Antialiasing)); // it was on before
        QVERIFY(!painter.testRenderHint(QPainter::SmoothPixmapTransform));
        QVERIFY(!painter.testRenderHint(QPainter::TextAntialiasing));

        // The opposite start: with antialiasing off beforehand, the enabler must switch it off
        // again.
        painter.setRenderHint(QPainter::Antialiasing, false);
        {
            LibUi::PainterHighQualityEnabler enabler(painter);
        }
        QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
    }

    void highQualityEnablerOnAFinishedPainter()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        QPainter painter(&image);
        // All hints start off, so the enabler has something to undo when its scope closes.
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing, false);
        {
            LibUi::PainterHighQualityEnabler enabler(painter);
            painter.end(); // the scope's end must not touch an inactive painter
        }
        QVERIFY(!painter.isActive());
    }

    void stateSaverAndTransformScope()
    {
        QImage image(40, 40, QImage::Format_ARGB32);
        QPainter painter(&image);
        // An offset set outside both scopes shows that they return to the previous transform and
        // not to the identity.
        painter.translate(3, 4);
        {
            LibUi::PainterStateSaver saver(painter);
            painter.setOpacity(0.3);
            painter.translate(100, 100);
        }
        QCOMPARE(painter.opacity(), 1.0);
        QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 4));

        {
            LibUi::PainterTransformScope scope(painter);
            scope.translate(QPointF(10, 0));
            scope.translate(QPointF(0, 5));
            // The two steps add up on top of the outer offset: 3 + 10 = 13 and 4 + 5 = 9.
            QCOMPARE(painter.transform(), QTransform::fromTranslate(13, 9));
            painter.setOpacity(0.5); // not undone by the transform scope
        }
        QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 4));
        QCOMPARE(painter.opacity(), 0.5);
    }

    void ensureInsideScreen()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect area = screen->availableGeometry();
        // The last column inside the area, not the one after it.
        const int right = area.left() + area.width() - 1;
        const int bottom = area.top() + area.height() - 1;

        HintWidget widget(QSize(100, 50));
        widget.resize(80, 40); // the hint is larger and counts
        // Starting at right - 50, a widget 100 wide would stick out, so it moves to right - 100.
        // With an area from 0 to 1919 it covers 1819 to 1918. The actual width of 80 would have
        // given right - 80.
        LibUi::EnsureInsideScreen(widget, QPoint(right - 50, area.top() + 10));
        QCOMPARE(widget.pos(), QPoint(right - 100, area.top() + 10));

        LibUi::EnsureInsideScreen(widget, QPoint(area.left() + 10, bottom - 10));
        QCOMPARE(widget.pos(), QPoint(area.left() + 10, bottom - 50));

        // Outside on both axes: no screen contains the point, a warning is logged and the widget
        // ends up in the top left corner of the primary screen's area.
        const QPoint nowhere(-100000, -100000);
        QTest::ignoreMessage(QtWarningMsg, "Failed to find a screen at position = QPoint(-100000,-100000)");
        LibUi::EnsureInsideScreen(widget, nowhere);
        QCOMPARE(widget.pos(), area.topLeft());

        // A point a little left of the screen (a wide menu centred under a button at the
        // screen's edge) keeps its height: the widget is pushed in at the left edge only.
        const QPoint offLeft(area.left() - 30, area.top() + 200);
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("Failed to find a screen at position = QPoint(%1,%2)")
                           .arg(offLeft.x())
                           .arg(offLeft.y())));
        LibUi::EnsureInsideScreen(widget, offLeft);
        QCOMPARE(widget.pos(), QPoint(area.left(), area.top() + 200));
    }

    void centerUnderWidget()
    {
        QWidget anchor;
        anchor.setGeometry(100, 40, 30, 20);
        HintWidget popup(QSize(80, 50));
        // The anchor's middle is 100 + 15 = 115, less half the popup's width, 40, gives 75. Its
        // lower edge is 40 + 20 = 60, and a gap of 7 makes 67.
        QCOMPARE(LibUi::CenterUnderWidget(popup, anchor), QPoint(75, 67));
        QCOMPARE(popup.pos(), QPoint(0, 0)); // not moved
    }

    // A plain QWidget subclass does not paint a style sheet background unless its paint event asks
    // the style to. grab() renders the widget without showing it.
    void plainWidgetDrawsItsStyleSheet()
    {
        LibUi::Widget widget;
        widget.setStyleSheet(QStringLiteral("background-color: #123456;"));
        widget.resize(20, 20);
        const QImage image = widget.grab().toImage();
        QCOMPARE(image.pixelColor(10, 10), QColor(0x12, 0x34, 0x56));
    }
};

// Creates the QApplication that widgets and fonts need. The include after it is required because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
