/*
 * Checks generated avatars by sampling pixels and comparing whole pictures: ring colours,
 * initials, glyph pictures, sizes, the store that keeps drawn avatars, and the decoding of stored
 * photos. The drawing reads state shared by the whole process, namely the device pixel ratio, the
 * calendar alarm address and the current theme. Two guards set the first two and reset them at the
 * end of their scope, while the test that changes the theme resets it by hand. The store is
 * emptied before each test, because a picture kept earlier would otherwise be returned in place of
 * a new drawing.
 */
#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <LibFontAwesome/FontAwesome.h>

#include "../../../Support/HugePng.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/BoundedImage.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>

#include <cmath>
#include <utility>

using namespace AvatarGeneration;

namespace {

QImage imageOf(const QPixmap& pixmap)
{
    // One fixed format makes pixel values and whole images comparable, whatever format the pixmap
    // has inside.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colour of the ring, sampled in the middle of its left side.
QColor ringColor(const QPixmap& avatar, int x = 3)
{
    // The coordinates are device pixels, so 66 is the middle of the height at ratio 1; at ratio 2
    // it would be a quarter of the way down.
    return imageOf(avatar).pixelColor(x, 66);
}

// The mean difference of two pictures of one size, per channel of premultiplied ARGB (0..255).
double meanDifference(const QImage& a, const QImage& b)
{
    // With premultiplied channels a fully transparent pixel is zero in all four, whatever colour
    // it had. Invisible differences at the edges therefore add nothing to the sum.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    // The loops take their limits from the first picture, so both must have the same size, and it
    // must not be empty because the sum is divided by the area.
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    // There are four channels per pixel: if one channel is 8 apart in every pixel and the others
    // are equal, the result is 8 / 4 = 2.
    return sum / (4.0 * x.width() * x.height());
}

// The 132-pixel avatar scaled smoothly to @p side, as lists showed it before.
QImage scaledDown(const QPixmap& avatar, int side)
{
    // scaled works in device pixels, so the side is multiplied by the ratio first: side 52 at
    // ratio 2 asks for 104 x 104.
    const qreal ratio = avatar.devicePixelRatio();
    return imageOf(avatar.scaled(
        QSize(qRound(side * ratio), qRound(side * ratio)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Sets the device pixel ratio for the whole process until the scope ends, also when a failing
// check leaves the test early. It puts back 1.0 and not the value it found, so a guard inside
// another one would end the outer one's ratio too soon.
struct RatioGuard
{
    explicit RatioGuard(double ratio) { AppUtils::Image::setDevicePixelRatio(ratio); }
    ~RatioGuard() { AppUtils::Image::setDevicePixelRatio(1.0); }
};

// Makes the given address the calendar alarm's until the scope ends, then removes the source.
// Without a source an empty address counts as the alarm's, which is why tests that draw an empty
// address hold this guard.
struct CalendarAlarmGuard
{
    explicit CalendarAlarmGuard(const QString& address)
    {
        // The address is captured by value, because the source is called later, when the
        // constructor's parameter is gone.
        SetCalendarAlarmAddressSource([address] { return address; });
    }
    ~CalendarAlarmGuard() { SetCalendarAlarmAddressSource(nullptr); }
};

} // namespace

// Drives the avatar functions through Qt Test. A slot ending in _data fills the rows for the slot
// of the same name, and init runs before each of those rows, so the store is empty at the start of
// every row too.
class TestAvatarGeneration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test; the glyph avatars take their symbols from this library.
    void initTestCase() { LibFontAwesome::InitializeResources(); }
    // Each test draws its avatars anew, not from what an earlier one kept.
    void init() { ForgetDrawn(); }

    void colorForEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("abc") << QStringLiteral("abc") << QColor(0xF2, 0xB5, 0xD1);
        QTest::newRow("ABC folds to abc") << QStringLiteral("ABC") << QColor(0xF2, 0xB5, 0xD1);
        // An empty text still gets a colour. 37 mod 10 is 7, which is 59AFFF when the colours in
        // the palette test below are counted from 0 in the order written.
        QTest::newRow("empty: 37 mod 10") << QString() << QColor(0x59, 0xAF, 0xFF);
    }

    void colorForEmail()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(internal::ColorForEmail(text), color);
    }

    void colorForEmailIsStableAndFromThePalette()
    {
        // The entries carry the alpha ff because rgba() includes the alpha, so a colour that is
        // not opaque would not be found in the set.
        const QSet<QRgb> palette { 0xffE84949, 0xffF2B5D1, 0xffFFAE3A, 0xff997C6D, 0xff9BBD81, 0xff73C5C1, 0xff73CAE8,
            0xff59AFFF, 0xff5986FF, 0xff464599 };
        // Mixed case, letters outside ASCII and a single letter: each must end on a palette colour
        // and give the same one when asked again.
        const QStringList addresses { QStringLiteral("ann@example.com"), QStringLiteral("Bob.Stone@example.org"),
            QStringLiteral("жюль@пример.рф"), QStringLiteral("x") };
        for (const QString& address : addresses) {
            const QColor color = internal::ColorForEmail(address);
            QVERIFY(palette.contains(color.rgba()));
            QCOMPARE(internal::ColorForEmail(address), color);
        }
        // Only ASCII letters are folded.
        QCOMPARE(internal::ColorForEmail(QStringLiteral("Ann@Example.COM")),
            internal::ColorForEmail(QStringLiteral("ann@example.com")));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty name: local part")
            << QStringLiteral("john.smith@x.com") << QString() << QStringLiteral("JS");
        QTest::newRow("blank name") << QStringLiteral("john.smith@x.com") << QStringLiteral("  ")
                                    << QStringLiteral("JS");
        QTest::newRow("name is the address")
            << QStringLiteral("john.smith@x.com") << QStringLiteral("john.smith@x.com") << QStringLiteral("JS");
        QTest::newRow("name is the local part")
            << QStringLiteral("john.smith@x.com") << QStringLiteral("john.smith") << QStringLiteral("JS");
        // A usable name wins over the address, even where it yields one letter and the address
        // would yield two.
        QTest::newRow("one-word name") << QStringLiteral("john.smith@x.com") << QStringLiteral("anna")
                                       << QStringLiteral("A");
        // The words are Mary, Jane, Watson and Parker; the first two give "MJ".
        QTest::newRow("hyphen splits, two count")
            << QStringLiteral("m@x.com") << QStringLiteral("Mary-Jane Watson Parker") << QStringLiteral("MJ");
        // A name of punctuation alone gives no initials. It does not fall back to the address,
        // which would have given "P"; the drawing then uses a glyph.
        QTest::newRow("punctuation only") << QStringLiteral("p@x.com") << QStringLiteral("!!! ...") << QString();
        // Unlike the marks in the row above, the caret counts as a letter of its own: "^" and
        // "team" give "^T".
        QTest::newRow("caret survives") << QStringLiteral("c@x.com") << QStringLiteral("^ team")
                                        << QStringLiteral("^T");
        // Without an @ the whole address is used: "room" and "42" give "R4", so a digit can be an
        // initial.
        QTest::newRow("address without @") << QStringLiteral("room.42") << QString() << QStringLiteral("R4");
        QTest::newRow("letters of any script")
            << QStringLiteral("j@x.com") << QStringLiteral("жюль верн") << QStringLiteral("ЖВ");
        QTest::newRow("empty address, blank name") << QString() << QStringLiteral(" ") << QString();
    }

    void initials()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(internal::Initials(address, name), initials);
    }

    void avatarGeometry_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 2") << 2.0;
    }

    void avatarGeometry()
    {
        QFETCH(double, ratio);
        RatioGuard guard(ratio);
        CalendarAlarmGuard alarm(QStringLiteral("Calendar-Alarm@x.com"));
        const QPixmap person = GenerateAvatar(QStringLiteral("ann@x.com"), QStringLiteral("Ann Lee"), true);
        // size() is in device pixels: 264 x 264 at ratio 2, which is still shown as 132 x 132.
        QCOMPARE(person.size(), QSize(132, 132) * ratio);
        QCOMPARE(person.devicePixelRatio(), ratio);
        // With the guard in place the empty address is drawn as an ordinary group; the size is the
        // same for a person and for a group.
        QCOMPARE(GenerateAvatar(QString(), QString(), false).size(), QSize(132, 132) * ratio);
    }

    void personDiscAndGroupSquare()
    {
        CalendarAlarmGuard alarm(QStringLiteral("Calendar-Alarm@x.com"));
        const QString address = QStringLiteral("team@x.com");
        const QColor ring = internal::ColorForEmail(address);
        const QPixmap person = GenerateAvatar(address, QStringLiteral("The Team"), true);
        // The same address and name as the person, so the two pictures differ by their shape
        // alone.
        const QPixmap group = GenerateAvatar(address, QStringLiteral("The Team"), false);

        // The person's ring is centred on the circle through x = 6, the group's on x = 10.
        QCOMPARE(ringColor(person, 3), ring);
        // The pen is 10 wide and centred on the outline, so the person's ring covers x from 1 to
        // 11 and the group's from 5 to 15. Column 3 is thus inside the first and outside the
        // second, and column 8 is inside the group's.
        QCOMPARE(qAlpha(imageOf(group).pixel(3, 66)), 0);
        QCOMPARE(ringColor(group, 8), ring);
        // The group's corner is rounded but much squarer than the disc.
        QCOMPARE(qAlpha(imageOf(person).pixel(16, 16)), 0);
        // The group's corner is an arc of radius 24 around (34, 34). This pixel lies about 25 from
        // there, within the ring's 19 to 29. From the disc's centre at (66, 66) it is about 70
        // away, beyond the outer edge at 65.
        QCOMPARE(imageOf(group).pixelColor(16, 16), ring);
        // The address and so the ring are the same; the initials "TT" and "ON" make the
        // difference.
        QVERIFY(imageOf(person) != imageOf(GenerateAvatar(address, QStringLiteral("Other Name"), true)));
    }

    void aKeptRingGivesTheSamePictureAsOneDrawnInOneGo_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("person");
        QTest::newRow("person, ratio 1") << 1.0 << true;
        QTest::newRow("group, ratio 1") << 1.0 << false;
        QTest::newRow("person, ratio 2") << 2.0 << true;
        QTest::newRow("group, ratio 2") << 2.0 << false;
    }
    void aKeptRingGivesTheSamePictureAsOneDrawnInOneGo()
    {
        QFETCH(double, ratio);
        QFETCH(bool, person);
        RatioGuard guard(ratio);
        CalendarAlarmGuard alarm(QStringLiteral("Calendar-Alarm@x.com"));
        // Ring, filling and initials drawn by one painter, as every avatar was before its ring
        // was kept per colour.
        const auto inOneGo = [ratio, person](const QString& address, const QString& initials) {
            // The pixmap is made in device pixels and then given its ratio, so the painter below
            // works in 132 units at either ratio.
            QPixmap pixmap(qRound(132 * ratio), qRound(132 * ratio));
            pixmap.setDevicePixelRatio(ratio);
            // A new QPixmap has undefined content, so it must be cleared before the painter
            // starts.
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.setPen(
                QPen(QBrush(internal::ColorForEmail(address)), 10, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(ThemeManager::instance()->color(ColorName::BgLight));
            if (person)
                painter.drawEllipse(QRect(6, 6, 120, 120));
            else
                painter.drawRoundedRect(QRect(10, 10, 112, 112), 24, 24);
            // The pen is changed from the ring's colour to the text colour before the letters are
            // drawn, since drawText takes its colour from the pen.
            painter.setPen(ThemeManager::instance()->color(ColorName::TxtMain));
            QFont font(QStringLiteral("Open Sans"));
            font.setWeight(QFont::Bold);
            font.setPixelSize(45);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
            painter.setFont(font);
            painter.drawText(QRect(0, 0, 132, 132), Qt::AlignCenter, initials);
            return imageOf(pixmap);
        };
        // A second name on the same ring colour and another colour: each its own initials on its ring.
        for (const auto& [address, name] : { std::make_pair(QStringLiteral("ann@x.com"), QStringLiteral("Ann Lee")),
                 std::make_pair(QStringLiteral("ann@x.com"), QStringLiteral("Bo Diaz")),
                 std::make_pair(QStringLiteral("zed@y.org"), QStringLiteral("Zed")) }) {
            const QString initials = internal::Initials(address, name);
            // Without initials GenerateAvatar draws a glyph, which the function above does not do,
            // so such a name could not be compared here.
            QVERIFY(!initials.isEmpty());
            // The second round uses the ring kept from the first. Initials left on that ring would
            // show through under "BD" and make the pictures differ.
            QCOMPARE(imageOf(GenerateAvatar(address, name, person)), inOneGo(address, initials));
        }
    }

    // A list's avatar is drawn at the size it is shown instead of drawn big and scaled down: the
    // same ring, colours and letters, no more apart than the scaling's own softening.
    void anAvatarDrawnAtItsShownSizeLooksLikeTheBigOneScaledDown_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("person");
        // Two ratios, two sides and three kinds of avatar make twelve rows, named like "person 52
        // at 1".
        for (const double ratio : { 1.0, 2.0 }) {
            for (const int side : { 52, 24 }) {
                const QByteArray at = QByteArray::number(side) + " at " + QByteArray::number(ratio);
                QTest::newRow(QByteArray("person " + at).constData())
                    << ratio << side << QStringLiteral("Ann Lee") << true;
                QTest::newRow(QByteArray("group " + at).constData())
                    << ratio << side << QStringLiteral("The Team") << false;
                // A name without initials covers the glyph avatar at small sizes too.
                QTest::newRow(QByteArray("no initials " + at).constData())
                    << ratio << side << QStringLiteral("!!!") << true;
            }
        }
    }
    void anAvatarDrawnAtItsShownSizeLooksLikeTheBigOneScaledDown()
    {
        QFETCH(double, ratio);
        QFETCH(int, side);
        QFETCH(QString, name);
        QFETCH(bool, person);
        RatioGuard guard(ratio);
        CalendarAlarmGuard alarm(QStringLiteral("Calendar-Alarm@x.com"));
        const QString address = QStringLiteral("ann@x.com");
        const QPixmap small = GenerateAvatar(address, name, person, QSize(side, side));
        // The size asked for is in shown units, the pixmap's in device pixels: side 24 at ratio 2
        // gives 48 x 48.
        QCOMPARE(small.size(), QSize(side, side) * ratio);
        QCOMPARE(small.devicePixelRatio(), ratio);
        const QImage reference = scaledDown(GenerateAvatar(address, name, person), side);
        const double difference = meanDifference(imageOf(small), reference);
        // The limit is a mean on the scale from 0 to 255. The two ways of drawing smooth their
        // edges differently, so equal pictures cannot be expected. The measured value is printed
        // on failure.
        QVERIFY2(difference < 4.0, qPrintable(QString::number(difference)));
        // Another name or shape is far more apart than that.
        const QImage other = scaledDown(GenerateAvatar(address, QStringLiteral("Zed Quist"), !person), side);
        // Shows that the limit can tell pictures apart: if the small avatar is 2.5 from its own
        // reference, it must be more than 6.5 from this one. The address is the same, so the
        // ring's colour does not help; shape and letters have to.
        QVERIFY(meanDifference(imageOf(small), other) > difference + 4.0);
        // At the full size it is the full avatar itself.
        QCOMPARE(imageOf(GenerateAvatar(address, name, person, QSize(132, 132))),
            imageOf(GenerateAvatar(address, name, person)));
    }

    void noInitialsGivesTheGlyphAvatar()
    {
        // Keeps the empty address at the end of this test from being taken for the alarm's.
        CalendarAlarmGuard alarm(QStringLiteral("Calendar-Alarm@x.com"));
        // A name of punctuation only: the user glyph for a person, the users glyph for a group.
        const QString address = QStringLiteral("p@x.com");
        // The expected pictures come straight from ImageAvatar with the colour of the same
        // address, so this shows which path GenerateAvatar takes when Initials returns nothing.
        QCOMPARE(imageOf(GenerateAvatar(address, QStringLiteral("!!!"), true)),
            imageOf(internal::ImageAvatar(internal::ColorForEmail(address), LibFontAwesome::Glyph::User)));
        QCOMPARE(imageOf(GenerateAvatar(address, QStringLiteral("!!!"), false)),
            imageOf(internal::ImageAvatar(internal::ColorForEmail(address), LibFontAwesome::Glyph::Users)));
        // While an account is current, an empty address is no calendar alarm.
        QCOMPARE(ringColor(GenerateAvatar(QString(), QString(), true)), QColor(0x59, 0xAF, 0xFF));
    }

    void calendarAlarmGetsTheBell()
    {
        // Drawn directly and compared with both cases below. Its colour is fixed and does not come
        // from ColorForEmail.
        const QPixmap bell = internal::ImageAvatar(QColor(0x59, 0x86, 0xFF), LibFontAwesome::Glyph::Bell);
        {
            // The inner block ends the guard's life before the last check, which needs the source
            // to be removed.
            CalendarAlarmGuard alarm(QStringLiteral("Calendar-Alarm@x.com"));
            // Neither the name nor the group flag matters here: "Anyone" would give the initial
            // "A", yet the alarm's address leads to the bell.
            QCOMPARE(imageOf(GenerateAvatar(QStringLiteral("Calendar-Alarm@x.com"), QStringLiteral("Anyone"), false)),
                imageOf(bell));
        }
        // With no account current the alarm address is empty, so an empty address rings the bell.
        QCOMPARE(imageOf(GenerateAvatar(QString(), QString(), true)), imageOf(bell));
    }

    void glyphAvatars()
    {
        const QImage glyph = imageOf(internal::ImageAvatar(Qt::red, LibFontAwesome::Glyph::User));
        QCOMPARE(glyph.size(), QSize(132, 132));
        // Column 3 lies in the ring and column 20 inside it, on the filling and still left of the
        // glyph.
        QCOMPARE(glyph.pixelColor(3, 66), QColor(Qt::red));
        QCOMPARE(glyph.pixelColor(20, 66), QColor(Qt::white)); // the theme's bg-light disc
        // A point on the glyph itself. The check asks for a dark colour and not an exact one; like
        // the white filling above it relies on the first theme being current.
        QVERIFY(glyph.pixelColor(66, 55).lightness() < 100); // the glyph in txt-main

        QCOMPARE(ringColor(SavedMessagesAvatar()), QColor(0x59, 0x86, 0xFF));
        const QImage placeholder = imageOf(PlaceholderAvatar());
        // The placeholder is 256 x 256, so its ring is sampled close to the bottom edge, at y =
        // 250.
        QCOMPARE(placeholder.size(), QSize(256, 256));
        QCOMPARE(placeholder.pixelColor(128, 250), internal::ColorForEmail(QStringLiteral("MRLN")));
    }

    // The store gives the very picture drawn before for the same drawing, and draws anew when
    // anything the drawing reads is other: each of them changed on its own gives the picture a
    // fresh drawing gives (the store emptied first), not the one kept.
    void aDrawnAvatarIsKeptByWhatItsDrawingReads_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("person");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("alarm");
        const QString address = QStringLiteral("row@x.com");
        const QString name = QStringLiteral("Row Zero");
        const QSize row(52, 52);
        const QString alarm = QStringLiteral("Calendar-Alarm@x.com");
        QTest::newRow("another address") << QStringLiteral("other@y.org") << name << true << row << 1.0 << 0 << alarm;
        QTest::newRow("another name") << address << QStringLiteral("Quentin Xu") << true << row << 1.0 << 0 << alarm;
        QTest::newRow("a group") << address << name << false << row << 1.0 << 0 << alarm;
        QTest::newRow("another size") << address << name << true << QSize(40, 40) << 1.0 << 0 << alarm;
        QTest::newRow("the full size") << address << name << true << QSize(132, 132) << 1.0 << 0 << alarm;
        QTest::newRow("ratio 2") << address << name << true << row << 2.0 << 0 << alarm;
        QTest::newRow("the dark theme") << address << name << true << row << 1.0 << 1 << alarm;
        // Nothing passed to GenerateAvatar changes in this row; just the alarm source now answers
        // with the same address, which turns the initials into the bell.
        QTest::newRow("the address becomes the alarm's") << address << name << true << row << 1.0 << 0 << address;
    }
    void aDrawnAvatarIsKeptByWhatItsDrawingReads()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(bool, person);
        QFETCH(QSize, size);
        QFETCH(double, ratio);
        QFETCH(int, theme);
        QFETCH(QString, alarm);
        ThemeManager* themes = ThemeManager::instance();
        // The dark theme's row uses index 1, so at least two themes must be there.
        QVERIFY(themes->themes().size() >= 2);
        // Declared outside the block because the checks at the end still compare against it.
        QPixmap kept;
        {
            CalendarAlarmGuard calendar(QStringLiteral("Calendar-Alarm@x.com"));
            kept = GenerateAvatar(QStringLiteral("row@x.com"), QStringLiteral("Row Zero"), true, QSize(52, 52));
            // An equal cacheKey means the very same shared picture; a second drawing with equal
            // pixels would have another key.
            QCOMPARE(
                GenerateAvatar(QStringLiteral("row@x.com"), QStringLiteral("Row Zero"), true, QSize(52, 52)).cacheKey(),
                kept.cacheKey());
            // One entry after two calls. The count also relies on init having emptied the store.
            QCOMPARE(DrawnCount(), 1);
            // Four bytes per pixel at ratio 1: 52 * 52 * 4 = 10816.
            QCOMPARE(DrawnBytes(), 52 * 52 * 4);
        }

        RatioGuard guard(ratio);
        CalendarAlarmGuard calendar(alarm);
        themes->setCurrentTheme(theme);
        // Asked for while the first picture is still in the store, so a store that overlooked the
        // changed value would hand that one back.
        const QPixmap other = GenerateAvatar(address, name, person, size);
        // Emptied so that the next call has to draw; the result is what the picture above should
        // look like.
        ForgetDrawn();
        const QImage fresh = imageOf(GenerateAvatar(address, name, person, size));
        // The theme is put back before the checks, because a failing check leaves the function at
        // once and the dark theme would stay on for the tests that follow.
        themes->setCurrentTheme(0);
        QVERIFY(other.cacheKey() != kept.cacheKey());
        QCOMPARE(imageOf(other), fresh);
        // The changed value must show in the picture; otherwise the comparison with the fresh one
        // would prove nothing.
        QVERIFY(imageOf(other) != imageOf(kept));
    }

    // Big pictures go over the budget: the least recently drawn are dropped and drawn again when
    // asked for, the recent ones are kept, and the store never holds more than its budget.
    void drawnAvatarsStayWithinTheirBudget()
    {
        CalendarAlarmGuard alarm(QStringLiteral("Calendar-Alarm@x.com"));
        const QSize big(300, 300);
        const int each = 300 * 300 * 4;
        // The division gives how many pictures fit, and 20 more are drawn. With a budget of
        // 3,600,000 bytes, 10 would fit and 30 would be drawn, so the first 20 would be dropped.
        const int pictures = DrawnBudget / each + 20;
        const auto drawn
            = [big](int i) { return GenerateAvatar(QStringLiteral("big%1@x.com").arg(i), QString(), false, big); };
        // The list keeps every picture alive after the store has dropped it, so that keys and
        // pixels can still be compared below.
        QList<QPixmap> first;
        for (int i = 0; i < pictures; ++i) {
            first.append(drawn(i));
            // Checked after each drawing, so going over the budget for a moment between two calls
            // is noticed too.
            QVERIFY(DrawnBytes() <= DrawnBudget);
        }
        // The store is filled as far as whole pictures go, and so does not drop more than it has
        // to.
        QCOMPARE(DrawnCount(), DrawnBudget / each);
        // The last one drawn is still kept and comes back as the same picture.
        QCOMPARE(drawn(pictures - 1).cacheKey(), first.last().cacheKey());
        // The first one was dropped long ago, so it is drawn again: a new key, but the same pixels
        // as the copy in the list.
        const QPixmap firstAgain = drawn(0);
        QVERIFY(firstAgain.cacheKey() != first.first().cacheKey());
        QCOMPARE(imageOf(firstAgain), imageOf(first.first()));
    }

    void readAvatarData()
    {
        // Width and height differ and neither is a usual avatar size, so scaling or cropping would
        // show in the result.
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QByteArray png;
        // The buffer writes straight into the array, so png holds the complete file once save has
        // returned.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));

        RatioGuard guard(2.0);
        const QPixmap avatar = ReadAvatarData(png.toBase64());
        // The photo keeps its own pixels and is just marked with the ratio, so 12 x 8 at ratio 2
        // is shown as 6 x 4. GenerateAvatar, by contrast, makes more pixels for a higher ratio.
        QCOMPARE(avatar.size(), QSize(12, 8));
        QCOMPARE(avatar.devicePixelRatio(), 2.0);
        // Input that yields no picture gives a null pixmap, and so does an empty array; callers
        // can tell by isNull.
        QVERIFY(ReadAvatarData(QByteArray("bm90IGEgcGljdHVyZQ==")).isNull());
        QVERIFY(ReadAvatarData(QByteArray()).isNull());
    }

    // A stored photo that announces 20000 x 20000 pixels in a few kilobytes is refused from its
    // header; the same kind of file within the bounds decodes.
    void storedPhotosBeyondTheBoundsAreRefused()
    {
        // Decoded at four bytes per pixel this would take 20000 * 20000 * 4 = 1.6 billion bytes.
        const QByteArray bomb = TestSupport::hugePng(20000, 20000);
        // The refusal is checked on both ways in: the Base64 text of a stored photo and the raw
        // bytes given to readBoundedImage.
        QVERIFY(ReadAvatarData(bomb.toBase64()).isNull());
        QVERIFY(AppUtils::Image::readBoundedImage(bomb).isNull());
        const QImage small = AppUtils::Image::readBoundedImage(TestSupport::hugePng(300, 200));
        QCOMPARE(small.size(), QSize(300, 200));
        // A pixel from the middle shows that the content was decoded and not just the size read.
        QCOMPARE(small.pixelColor(150, 100), QColor(Qt::black));
    }
};

// QPixmap and the drawing of text need a GUI application object, which this main creates before
// the tests run.
QTEST_MAIN(TestAvatarGeneration)
#include "tst_avatargeneration.moc"
