/*
 * Checks the size hints of Separator and, by rendering it into a transparent image, which pixels
 * its line covers. The hints are table driven, with a row for each pairing of thickness and
 * orientation and one for a thickness outside the enum. Drawing is judged by alpha alone where the
 * position matters and by the palette colour where the colour matters.
 */
#include "LibUi/ColorPalette.h"
#include "LibUi/Separator.h"

#include <QtTest>
#include <QtWidgets>

using namespace LibUi;

// QtTest keeps the values of a data column in QVariant, so both enums have to be known as
// metatypes.
Q_DECLARE_METATYPE(LibUi::Separator::Thickness)
Q_DECLARE_METATYPE(LibUi::Separator::Orientation)

namespace {

/// The rows (horizontal) or columns (vertical) that carry the line colour.
QList<int> paintedLines(Separator& separator)
{
    QImage image(separator.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the background out, so a pixel with alpha
    // above zero belongs to the line.
    separator.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QList<int> lines;
    const bool horizontal = separator.isHorizontal();
    const int count = horizontal ? image.height() : image.width();
    for (int i = 0; i < count; ++i) {
        // One probe per row or column, taken at the middle of the other axis. Contents margins
        // that shorten the line leave this middle covered as long as they do not reach it.
        const QPoint probe = horizontal ? QPoint(image.width() / 2, i) : QPoint(i, image.height() / 2);
        if (image.pixelColor(probe).alpha() > 0)
            lines << i;
    }
    return lines;
}

// Both ends are included; range(8, 21) has 14 values, the height of 30 less 16.
QList<int> range(int first, int last)
{
    QList<int> values;
    for (int i = first; i <= last; ++i)
        values << i;
    return values;
}

} // namespace

class SeparatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeHints_data()
    {
        QTest::addColumn<Separator::Thickness>("thickness");
        QTest::addColumn<Separator::Orientation>("orientation");
        QTest::addColumn<QSize>("hint");
        QTest::newRow("thin horizontal") << Separator::Thickness::Thin << Separator::Orientation::Horizontal
                                         << QSize(0, 1);
        QTest::newRow("thin vertical") << Separator::Thickness::Thin << Separator::Orientation::Vertical << QSize(1, 0);
        QTest::newRow("thick horizontal")
            << Separator::Thickness::Thick << Separator::Orientation::Horizontal << QSize(0, 17);
        QTest::newRow("thick vertical") << Separator::Thickness::Thick << Separator::Orientation::Vertical
                                        << QSize(17, 0);
        // 5 is no value of the enum, and the hint is then the invalid size.
        QTest::newRow("unknown thickness")
            << static_cast<Separator::Thickness>(5) << Separator::Orientation::Horizontal << QSize(-1, -1);
    }

    void sizeHints()
    {
        QFETCH(Separator::Thickness, thickness);
        QFETCH(Separator::Orientation, orientation);
        QFETCH(QSize, hint);
        Separator separator(thickness, orientation, nullptr);
        QCOMPARE(separator.sizeHint(), hint);
        QCOMPARE(separator.minimumSizeHint(), hint);
    }

    void defaults()
    {
        Separator separator;
        QVERIFY(separator.isHorizontal());
        QCOMPARE(separator.sizeHint(), QSize(0, 17));
        Separator thin(Separator::Thickness::Thin);
        QVERIFY(thin.isHorizontal());
        QCOMPARE(thin.sizeHint(), QSize(0, 1));
    }

    void aTallThickSeparatorKeepsItsMargins()
    {
        Separator separator;
        separator.resize(50, 30);
        QCOMPARE(paintedLines(separator), range(8, 21)); // height - 16 rows, 8 rows down
    }

    void contentsMarginsShortenTheLine()
    {
        Separator separator(Separator::Thickness::Thin, Separator::Orientation::Vertical, nullptr);
        separator.resize(1, 40);
        // Of 40 rows, 5 are kept free above and 10 below, so the line covers rows 5 to 29. The
        // four probes below stand on both sides of these two edges.
        separator.setContentsMargins(0, 5, 0, 10);
        QCOMPARE(paintedLines(separator), QList<int> { 0 });
        QImage image(separator.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        separator.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(0, 4).alpha(), 0);
        QCOMPARE(image.pixelColor(0, 5).rgba(), GetPalette().fgLine.rgba());
        QCOMPARE(image.pixelColor(0, 29).rgba(), GetPalette().fgLine.rgba());
        QCOMPARE(image.pixelColor(0, 30).alpha(), 0);
    }
};

QTEST_MAIN(SeparatorTest)
#include "tst_separator.moc"
