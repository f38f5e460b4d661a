// The client's widget style drawn into real images: indicator colours by state,
// what is left undrawn, and the metrics it changes.

#include "Application/Shell/ApplicationCustomStyle.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

namespace {

/// The colour (alpha dropped) of the most opaque pixel: the ink of a glyph.
QColor inkOf(const QImage& source)
{
    // Without premultiplied alpha the channels of a half-transparent pixel hold its real colour,
    // not one darkened by its alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Starting at alpha 0 with a strict comparison, the first pixel of the highest alpha wins. An
    // image without ink returns black.
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    return QColor(qRed(best), qGreen(best), qBlue(best));
}

// Compares channel by channel, with the limit included: red 100 against 112 passes, against 113
// fails. The slack absorbs the rounding of premultiplied 8-bit pixels.
bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// A single pixel with an alpha above 0 is enough to make the image count as drawn, whatever its
// colour.
bool blank(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

QImage transparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without the fill, blank() and inkOf() would read
    // random ink.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

// Draws single style elements into transparent images and judges them by their pixels, without
// showing a window. The drawn() helper paints one primitive, then blank() tells whether anything
// appeared and inkOf() which colour it has. Expected colours come from the same ThemeManager that
// the style is built with, so the tests hold roles rather than fixed colour values. All slots
// share the one style created in initTestCase().
class ApplicationCustomStyleTest : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase() and deleted in cleanupTestCase(); drawn() and the tests use it
    // without a null check.
    ApplicationCustomStyle* m_style = nullptr;
    QColor color(ColorName role) const { return ThemeManager::instance()->color(role); }

    // Overwrites the rectangle and the Window brush of the caller's option but leaves its state
    // alone, so one option can be drawn several times with changed flags.
    QImage drawn(QStyle::PrimitiveElement element, QStyleOption& option, const QWidget* widget = nullptr)
    {
        QImage image = transparentImage(QSize(40, 40));
        option.rect = QRect(2, 2, 18, 18);
        // A background filled with this brush leaves no ink that blank() or inkOf() could mistake
        // for the glyph.
        option.palette.setBrush(QPalette::Window, Qt::transparent);
        QPainter painter(&image);
        // An unusual pen colour makes a pen left behind by the style visible in the comparison
        // below.
        painter.setPen(Qt::magenta);
        m_style->drawPrimitive(element, &option, &painter, widget);
        // The style restored the painter's state around its drawing.
        [&] { QCOMPARE(painter.pen().color(), QColor(Qt::magenta)); }();
        // QCOMPARE leaves its function with a plain return on failure, which a function returning
        // an image can't do, hence the lambda around it. A failure is recorded, yet the image is
        // still returned.
        return image;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The resources of the icon font and the theme are registered before the style is built
        // and before the first colour is looked up.
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        m_style = new ApplicationCustomStyle(ThemeManager::instance());
        // If both roles had the same colour, the disabled rows could not be told from the checked
        // one.
        QVERIFY(color(ColorName::TxtAltTretiary) != color(ColorName::Accent));
    }

    void cleanupTestCase() { delete m_style; }

    void metrics()
    {
        // A shift of 0 keeps the content of a pressed button in place.
        QCOMPARE(m_style->pixelMetric(QStyle::PM_ButtonShiftHorizontal), 0);
        QCOMPARE(m_style->pixelMetric(QStyle::PM_ButtonShiftVertical), 0);
        QCOMPARE(m_style->pixelMetric(QStyle::PM_IndicatorWidth), 18);
        QCOMPARE(m_style->pixelMetric(QStyle::PM_IndicatorHeight), 18);
        // A metric the style doesn't change must equal that of its base style. It is compared with
        // the base instead of a number because the value depends on the platform.
        QCOMPARE(m_style->pixelMetric(QStyle::PM_ScrollBarExtent),
            m_style->baseStyle()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    void checkBoxColours_data()
    {
        QTest::addColumn<int>("state");
        // The role travels as an int, which Qt Test can store without a registered type, and is
        // cast back to ColorName in the test.
        QTest::addColumn<int>("role");
        const int on = QStyle::State_On;
        const int enabled = QStyle::State_Enabled;
        QTest::newRow("enabled checked") << (enabled | on) << int(ColorName::Accent);
        QTest::newRow("enabled unchecked") << enabled << int(ColorName::TxtAlt);
        // Disabled means that State_Enabled is missing. Here State_On alone must give the tertiary
        // colour, so being disabled outranks being checked.
        QTest::newRow("disabled checked") << on << int(ColorName::TxtAltTretiary);
        QTest::newRow("disabled hovered") << int(QStyle::State_MouseOver) << int(ColorName::TxtAltTretiary);
        // Selection outranks the accent colour, although the box is enabled and checked as in the
        // first row.
        QTest::newRow("selected checked") << (enabled | on | QStyle::State_Selected) << int(ColorName::FgSelected);
    }

    void checkBoxColours()
    {
        QFETCH(int, state);
        QFETCH(int, role);
        // A stand-alone check box and one in an item view cell must look alike in every state.
        for (auto element : { QStyle::PE_IndicatorCheckBox, QStyle::PE_IndicatorItemViewItemCheck }) {
            QStyleOptionButton option;
            option.state = QStyle::State(state);
            const QImage image = drawn(element, option);
            // Checked first, because inkOf() would report black for an empty image and hide the
            // real cause.
            QVERIFY(!blank(image));
            QVERIFY2(near(inkOf(image), color(ColorName(role))), qPrintable(inkOf(image).name()));
        }
    }

    void disabledSpinArrowIsTretiary()
    {
        QSpinBox spin;
        spin.resize(80, 24);
        QStyleOptionSpinBox option;
        // The spin box itself is enabled and only the option lacks State_Enabled, so the colour
        // has to follow the option and not the widget.
        option.state = QStyle::State_MouseOver; // hovered but disabled
        const QImage image = drawn(QStyle::PE_IndicatorSpinUp, option, &spin);
        QVERIFY(near(inkOf(image), color(ColorName::TxtAltTretiary)));
    }

    void nothingForFocusRectsOrUnsortedHeaders()
    {
        QStyleOptionFocusRect focus;
        focus.state = QStyle::State_Enabled;
        QVERIFY(blank(drawn(QStyle::PE_FrameFocusRect, focus)));
        QStyleOptionHeader header;
        header.sortIndicator = QStyleOptionHeader::None;
        QVERIFY(blank(drawn(QStyle::PE_IndicatorHeaderArrow, header)));
        // The same option with a sort direction does draw, which shows that the blank result above
        // comes from the missing sort indicator.
        header.sortIndicator = QStyleOptionHeader::SortDown;
        QVERIFY(near(inkOf(drawn(QStyle::PE_IndicatorHeaderArrow, header)), color(ColorName::TxtAlt)));
    }

    void treeRowsWithoutChildrenGetNoArrowAndNoItemPanel()
    {
        QTreeView tree;
        QStyleOption option;
        option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
        QVERIFY(blank(drawn(QStyle::PE_IndicatorBranch, option, &tree)));
        // State_Children is the only change between the two drawings, so it alone decides whether
        // the arrow appears. Hovering is not enough.
        option.state |= QStyle::State_Children;
        QVERIFY(near(inkOf(drawn(QStyle::PE_IndicatorBranch, option, &tree)), color(ColorName::Accent)));

        QStyleOptionViewItem item;
        item.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_MouseOver;
        // A red highlight would show up at once if the style painted the panel of this selected
        // and hovered row.
        item.palette.setBrush(QPalette::Highlight, Qt::red);
        QVERIFY(blank(drawn(QStyle::PE_PanelItemViewItem, item, &tree)));
    }

    // Draws the same caption twice, without and with a sort indicator, and compares how far to the
    // right the ink reaches. The caption is too long for the 120 pixels, so it fills whatever room
    // the style gives it.
    void headerLabelLeavesRoomForTheSortMark()
    {
        QStyleOptionHeader option;
        option.rect = QRect(0, 0, 120, 20);
        option.text = QStringLiteral("A very long column caption that cannot fit");
        option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Captures the option by reference and changes its sort indicator only, so that both
        // measurements share text, size and alignment.
        const auto rightmostInk = [&](QStyleOptionHeader::SortIndicator indicator) {
            option.sortIndicator = indicator;
            QImage image = transparentImage(QSize(120, 20));
            QPainter painter(&image);
            painter.setPen(Qt::black);
            m_style->drawControl(QStyle::CE_HeaderLabel, &option, &painter);
            // Painting has to be finished before the pixels are read.
            painter.end();
            int right = -1;
            // Columns run from left to right, so the last one with ink stays in right; -1 means
            // that nothing was drawn.
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (qAlpha(image.pixel(x, y)) > 0)
                        right = x;
            return right;
        };
        const int unsorted = rightmostInk(QStyleOptionHeader::None);
        const int sorted = rightmostInk(QStyleOptionHeader::SortUp);
        QVERIFY(unsorted > 0);
        // The caption has to end more than 15 pixels earlier: with ink up to column 118 unsorted,
        // column 102 passes and 103 fails. Ink of a mark drawn by this same control would count
        // too.
        QVERIFY2(sorted < unsorted - 15, qPrintable(QStringLiteral("%1 vs %2").arg(sorted).arg(unsorted)));
    }
};

// Widgets and styles need a full QApplication, which this macro creates.
QTEST_MAIN(ApplicationCustomStyleTest)
#include "tst_applicationcustomstyle.moc"
