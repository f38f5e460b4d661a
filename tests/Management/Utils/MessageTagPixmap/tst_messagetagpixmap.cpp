/*
 * Checks the pictures painted for mail tags by reading sizes and single pixels of the result. Each
 * test gets a painter with a known background, feeds it made-up tags and converts the pixmap to an
 * image in one fixed format. Expected sizes are in device pixels and assume a device pixel ratio
 * of 1. The ratio is global state of the application, so the test that changes it does so through
 * a guard object.
 */
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/MessageTagPixmap.h"

using AppUtils::Image::MessageTagPixmap;

namespace {

// A mail tag as the chips read it.
struct Tag
{
    QColor tagColor;
    QString title;
    // The painter is used with this plain struct, which offers the title and colour through these
    // two accessors.
    QColor color() const { return tagColor; }
    QString localeTitle() const { return title; }
};

QVector<Tag> tags(int count)
{
    QVector<Tag> result;
    // Hues are 30 degrees apart, so up to 12 tags (hues 0 to 330) have distinct, valid colours.
    // toRgb() matters because QColor's comparison includes the colour model, and an HSV colour
    // would not equal one read from a pixel.
    for (int i = 0; i < count; ++i)
        result.append(Tag { QColor::fromHsv(i * 30, 255, 200).toRgb(), QStringLiteral("Tag %1").arg(i) });
    return result;
}

QImage imageOf(const QPixmap& pixmap)
{
    // ARGB32 isn't premultiplied, so pixels read back as plain colours, and two images can be
    // compared without a difference of format.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

struct RatioGuard
{
    // The destructor puts 1.0 back even when a failed check leaves the test early; otherwise later
    // tests would see sizes at the wrong ratio.
    explicit RatioGuard(double ratio) { AppUtils::Image::setDevicePixelRatio(ratio); }
    ~RatioGuard() { AppUtils::Image::setDevicePixelRatio(1.0); }
};

// Differs from black and from the tag colours used here, so a ring pixel can't be mistaken for
// either.
const QColor kBackground(10, 20, 30);

// Equal but for the antialiasing of a neighbouring edge.
bool near(const QColor& a, const QColor& b)
{
    // Up to 16 steps of difference per channel pass: 200 against 216 is near, 200 against 217 is
    // not.
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16
        && std::abs(a.blue() - b.blue()) <= 16 && std::abs(a.alpha() - b.alpha()) <= 16;
}

} // namespace

class TestMessageTagPixmap : public QObject
{
    Q_OBJECT

    MessageTagPixmap painter() const
    {
        MessageTagPixmap result;
        // Rings are painted in this colour, and a painter without it logs a critical message.
        result.setBackground(kBackground);
        return result;
    }

private Q_SLOTS:
    void elidedTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // 15 characters are the longest title kept whole. With 16, the first 12 stay and three
        // dots bring it back to 15.
        QTest::newRow("15 characters whole") << QStringLiteral("abcdefghijklmno") << QStringLiteral("abcdefghijklmno");
        QTest::newRow("16 characters elided")
            << QStringLiteral("abcdefghijklmnop") << QStringLiteral("abcdefghijkl...");
        QTest::newRow("short") << QStringLiteral("Work") << QStringLiteral("Work");
    }

    void elidedTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(MessageTagPixmap::elidedTitle(Tag { Qt::red, title }), shown);
        QVERIFY(shown.size() <= MessageTagPixmap::MaxTitleLength);
    }

    void labelledChip()
    {
        const MessageTagPixmap chips = painter();
        const Tag tag { QColor(200, 0, 0), QStringLiteral("Work") };
        // The width is measured on "WORK" for the title "Work", so the label is expected in
        // capitals.
        const int textWidth = chips.fontWidthBy(QStringLiteral("WORK"));
        const QImage plain = imageOf(chips.pixmap(tag));
        QCOMPARE(plain.size(), QSize(textWidth + 16, 16));
        // Column 4 lies in the padding left of the text, where the plain tag colour shows; the
        // text itself would make the pixel depend on the font.
        QCOMPARE(plain.pixelColor(4, 8), QColor(200, 0, 0));
        QCOMPARE(qAlpha(plain.pixel(0, 0)), 0);

        const QImage ringed = imageOf(chips.lastTagPixmap(tag));
        // The ring makes the chip 2 pixels larger each way, 18 high in place of 16.
        QCOMPARE(ringed.size(), QSize(textWidth + 18, 18));
        QCOMPARE(ringed.pixelColor(9, 0), kBackground); // the ring at the top
        QCOMPARE(ringed.pixelColor(1, 9), kBackground); // and at the left
        // textWidth + 17 is the last column of the ringed chip.
        QVERIFY(near(ringed.pixelColor(textWidth + 17, 9), QColor(200, 0, 0))); // none at the right
        QCOMPARE(chips.currentFont().pixelSize(), 10);
    }

    void oneTagRowIsTheRingedChip()
    {
        const MessageTagPixmap chips = painter();
        const QVector<Tag> one { Tag { Qt::blue, QStringLiteral("Later") } };
        QCOMPARE(imageOf(chips.pixmap(one)), imageOf(chips.lastTagPixmap(one.first())));
    }

    void rowDrawsOnlyTheLastTen()
    {
        const MessageTagPixmap chips = painter();
        const QVector<Tag> twelve = tags(12);
        const QPixmap lastChip = chips.lastTagPixmap(twelve.last());
        const QImage row = imageOf(chips.pixmap(twelve));
        // Of 12 tags the first two are dropped. Nine dots advance 12 pixels each, so the chip
        // starts at column 108.
        QCOMPARE(row.size(), QSize(lastChip.width() + 12 * 9, 18));
        // Nine dots of tags 2..10, each centre in its own colour, then the twelfth tag's chip.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(row.pixelColor(12 * i + 6, 9), twelve.at(i + 2).color());
        QCOMPARE(row.pixelColor(12 * 9 + 4, 9), twelve.last().color());
        // The ring of the next dot separates two dots.
        QCOMPARE(row.pixelColor(12 + 1, 9), kBackground);
    }

    void dotRows_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("step");
        // Three dots 12 pixels apart, the last one 18 wide: 2 * 12 + 18 = 42.
        QTest::newRow("short") << false << QSize(42, 18) << 12;
        QTest::newRow("small") << true << QSize(32, 12) << 8;
    }

    void dotRows()
    {
        QFETCH(bool, small);
        QFETCH(QSize, size);
        QFETCH(int, step);
        const MessageTagPixmap chips = painter();
        const QVector<Tag> three = tags(3);
        const QImage row = imageOf(small ? chips.smallPixmap(three) : chips.pixmapShort(three));
        QCOMPARE(row.size(), size);
        // Dot centres lie half the height into each step: columns 9, 21 and 33 in the short row,
        // 6, 14 and 22 in the small one.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row.pixelColor(step * i + size.height() / 2, size.height() / 2), three.at(i).color());
        if (!small)
            QCOMPARE(row.pixelColor(step * 2 + 1, size.height() / 2), kBackground); // the last dot's ring
        // This column is on the edge of the last dot, where antialiasing blends colours, hence the
        // tolerant comparison.
        QVERIFY(near(row.pixelColor(step * 2, size.height() / 2), kBackground));
    }

    void rowsAtRatioTwo()
    {
        // Has to exist before the row is painted, since the ratio is read from the application.
        RatioGuard guard(2.0);
        const QPixmap row = painter().pixmapShort(tags(3));
        QCOMPARE(row.devicePixelRatio(), 2.0);
        // QPixmap::size() counts device pixels, so the 42 x 18 row doubles.
        QCOMPARE(row.size(), QSize(84, 36));
    }

    void emptyRowsAreNull()
    {
        const MessageTagPixmap chips = painter();
        QVERIFY(chips.pixmap(QVector<Tag>()).isNull());
        QVERIFY(chips.pixmapShort(QVector<Tag>()).isNull());
        QVERIFY(chips.smallPixmap(QVector<Tag>()).isNull());
    }

    void missingBackgroundIsReported()
    {
        MessageTagPixmap chips;
        // Must be registered before the painting that logs it. It also works as a check: the test
        // fails if the message doesn't come. The pattern isn't anchored at its start, so text may
        // precede the condition.
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                QStringLiteral("Condition: _background.isValid\\(\\)\\n  Message:   Backround color not set!$")));
        const QImage row = imageOf(chips.pixmapShort(tags(2)));
        // Painting goes on, with the invalid colour (black) for the rings.
        QCOMPARE(row.size(), QSize(30, 18));
        QCOMPARE(row.pixelColor(6, 9), tags(2).at(0).color());
    }
};

// Pixmaps and fonts need a GUI application object, which this main creates.
QTEST_MAIN(TestMessageTagPixmap)
#include "tst_messagetagpixmap.moc"
