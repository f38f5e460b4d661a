/*
 * Renders the drag picture for a number of mails and samples single pixels of it, then checks that
 * its envelopes take the colours of the current theme. One data-driven test covers size, device
 * pixel ratio and the red count badge; the others switch the theme and feed a small SVG text
 * through the colour replacement. The pixel ratio and the current theme are shared by the whole
 * process, so a test that changes one has to put it back.
 */
#include "Forms/UtilityClasses/MailImageUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtTest/QTest>

class TestMailImageUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after every test function and data row, so the row at ratio 2 cannot
    // enlarge the pictures of later tests.
    void cleanup() { AppUtils::Image::setDevicePixelRatio(1.0); }

    void pictureSizeAndBadge_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QRect>("badge");
        QTest::newRow("one mail") << 1.0 << 1 << QSize(24, 18) << QRect();
        QTest::newRow("no mail looks like one") << 1.0 << 0 << QSize(24, 18) << QRect();
        QTest::newRow("negative count looks like one") << 1.0 << -3 << QSize(24, 18) << QRect();
        // The badge touches the right edge of the picture: 19 + 16 = 35. Wider texts widen both,
        // as in 16 + 22 = 38 and 13 + 28 = 41.
        QTest::newRow("five mails") << 1.0 << 5 << QSize(35, 29) << QRect(19, 0, 16, 16);
        QTest::newRow("two digits") << 1.0 << 42 << QSize(38, 29) << QRect(16, 0, 22, 16);
        QTest::newRow("capped at 99+") << 1.0 << 150 << QSize(41, 29) << QRect(13, 0, 28, 16);
        // The picture doubles from 35 x 29 to 70 x 58, while the badge rectangle, which is sampled
        // in raw image pixels, is the same as at ratio 1.
        QTest::newRow("five mails at ratio 2") << 2.0 << 5 << QSize(70, 58) << QRect(19, 0, 16, 16);
    }

    void pictureSizeAndBadge()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, count);
        QFETCH(QSize, pixels);
        QFETCH(QRect, badge);
        AppUtils::Image::setDevicePixelRatio(ratio);
        const QPixmap pixmap = MailImageUtils::createDragEmailImage(count);
        QCOMPARE(pixmap.size(), pixels);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        const QImage image = pixmap.toImage();
        // A default QRect() is null and marks the rows without a badge.
        if (badge.isNull()) {
            // One envelope: the whole picture stands on "bg-medium".
            const QColor background = ThemeManager::instance()->color(ColorName::BgMedium);
            QCOMPARE(image.pixelColor(0, 0).alpha(), 255);
            // Building a QColor from image.pixel() drops the alpha, so this compares the colour
            // channels alone.
            QCOMPARE(QColor(image.pixel(5, 13)).rgb(), background.rgb());
            return;
        }
        // The badge's middle row is red (text aside) and the pixel left of it is not.
        QCOMPARE(QColor(image.pixel(badge.left() + 1, badge.center().y())), QColor(Qt::red));
        // QRect::right() is left + width - 1, here 34 for the badge at 19 with width 16, so the
        // sample lies at x = 33.
        QCOMPARE(QColor(image.pixel(badge.right() - 1, badge.center().y())), QColor(Qt::red));
        QVERIFY(QColor(image.pixelColor(badge.left() - 1, 1)) != QColor(Qt::red));
        // Nothing of the envelopes above their 8-pixel (times ratio) offset, left of the badge.
        QCOMPARE(image.pixelColor(2, int(8 * ratio) - 1).alpha(), 0);
        QVERIFY(image.pixelColor(int(5 * ratio), int(18 * ratio)).alpha() > 0);
    }

    void envelopesFollowTheThemeButTheBadgeStaysRed()
    {
        ThemeManager* themes = ThemeManager::instance();
        QVERIFY(themes->themes().size() > 1);
        const int original = themes->currentIndex();
        const QImage before = MailImageUtils::createDragEmailImage(5).toImage();
        themes->setCurrentTheme(original == 0 ? 1 : 0);
        const QImage after = MailImageUtils::createDragEmailImage(5).toImage();
        // Restored before the checks, because a failing QVERIFY returns from the function and
        // would leave the other theme set.
        themes->setCurrentTheme(original);
        // The back envelope's body, right of the badge's reach.
        QVERIFY(before.pixelColor(3, 20) != after.pixelColor(3, 20));
        QCOMPARE(after.pixelColor(20, 8), QColor(Qt::red));
    }

    void themeColoursReplaceOneAttributeEach()
    {
        // Both attributes on one line: each is replaced by itself.
        const QString svg = QStringLiteral(R"svg(<rect fill="var(--bg-medium)" stroke="var(--txt-main)"/>)svg");
        const QString text = MailImageUtils::applyThemeColors(svg);
        ThemeManager* themes = ThemeManager::instance();
        const QColor fill = themes->color(ColorName::BgMedium);
        const QColor stroke = themes->color(ColorName::TxtMain);
        // QColor::name() carries no alpha, hence the separate opacity attribute; an opaque colour
        // gives "1".
        QCOMPARE(text,
            QStringLiteral(R"(<rect fill="%1" fill-opacity="%2" stroke="%3" stroke-opacity="%4"/>)")
                .arg(fill.name(), QString::number(fill.alphaF(), 'g', 6), stroke.name(),
                    QString::number(stroke.alphaF(), 'g', 6)));
    }
};

QTEST_MAIN(TestMailImageUtils)
#include "tst_mailimageutils.moc"
