// Participant chips: address text and tool tip, the attendee picture, clicks by
// button and place, and the look of the variants from the style sheet.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"
#include "Forms/UtilityClasses/ParticipantButton.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using Kestrune::Calendars::Attendee;
using Kestrune::Mail::Address;

namespace {

// Renders the widget at its device pixel ratio, so on a scaled screen the image has more pixels
// than the widget's logical size. ARGB32 keeps colour channels that are not multiplied by alpha.
QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

/// Leftmost column holding any ink.
int firstInkColumn(const QImage& image)
{
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row. Any
    // alpha above zero counts, faint glyph edges included, and the result is in device pixels.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return x;
    // A fully transparent or empty image ends here; -1 then fails the lower bound in
    // attendeePictureLayout.
    return -1;
}

// Takes logical pixels, from fromX up to but not including toX, and cuts that strip at full
// height. At ratio 2, columns 22 to 30 become 16 device columns starting at 44.
QImage region(const QPixmap& pixmap, int fromX, int toX)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = pixmap.devicePixelRatio();
    return image.copy(qRound(fromX * ratio), 0, qRound((toX - fromX) * ratio), image.height());
}

} // namespace

// Qt Test runs the private slots in order and calls a test once for each row of the slot with the
// same name plus _data. Each call builds its own chips, so only the application-wide setup carries
// over between tests.
class TestParticipantChips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the other slots, so the setup is in place when the first chip is
    // built.
    void initTestCase() { ControlsTest::setUpApplication(true); }

    void addressTextAndToolTip_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("with name") << "ann@example.com"
                                   << "Ann Lee"
                                   << "Ann Lee"
                                   << "ann@example.com";
        QTest::newRow("without name") << "ann@example.com"
                                      << ""
                                      << "ann@example.com"
                                      << "";
        // Two spaces are not an empty name, so they still become the text, but they earn no tool
        // tip.
        QTest::newRow("blank name") << "ann@example.com"
                                    << "  "
                                    << "  "
                                    << "";
        // The tags must come back from text() as the literal characters.
        QTest::newRow("markup stays text") << "x@example.com"
                                           << "<b>Eve</b>"
                                           << "<b>Eve</b>"
                                           << "x@example.com";
    }
    // Checks both ways to fill a chip, the constructor and a later setAddress, against the same
    // row, so the two must agree on text and tool tip.
    void addressTextAndToolTip()
    {
        QFETCH(QString, peer);
        QFETCH(QString, realName);
        QFETCH(QString, text);
        const Address address(peer, realName);
        QFETCH(QString, toolTip);
        ParticipantButtonBlue chip(address, nullptr);
        QCOMPARE(chip.text(), text);
        QCOMPARE(chip.toolTip(), toolTip);
        QCOMPARE(chip.address(), address);

        ParticipantButtonDefault later;
        QCOMPARE(later.text(), QString());
        // QCOMPARE treats a null and an empty QString as equal, so the difference needs its own
        // check: the peer of an unfilled chip is empty but not null.
        QVERIFY(later.address().getPeer().isEmpty() && !later.address().getPeer().isNull());
        later.setAddress(address);
        QCOMPARE(later.text(), text);
        QCOMPARE(later.toolTip(), toolTip);
    }

    // A chip built without an attendee still reports usable defaults: required, not yet answered,
    // reply requested.
    void freshAttendeeChip()
    {
        AttendeeButtonBase chip;
        const Attendee attendee = chip.attendee();
        QCOMPARE(attendee.getRole(), Kestrune::Calendars::ReqParticipant);
        QCOMPARE(attendee.getPartstat(), Kestrune::Calendars::NeedsAction);
        QVERIFY(attendee.getRsvp());
        QVERIFY(attendee.getAddress().getPeer().isEmpty());
    }

    void attendeeIconByStatus_data()
    {
        // The status travels as an int, which needs no metatype for the enum; the test casts it
        // back.
        QTest::addColumn<int>("partstat");
        // Base name of the expected picture. Empty means that the status has no icon.
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("needs action") << int(Kestrune::Calendars::NeedsAction) << "tentative";
        QTest::newRow("accepted") << int(Kestrune::Calendars::Accepted) << "accepted";
        QTest::newRow("declined") << int(Kestrune::Calendars::Declined) << "declined";
        QTest::newRow("tentative") << int(Kestrune::Calendars::Tentative) << "tentative";
        QTest::newRow("in process") << int(Kestrune::Calendars::InProcess) << "";
        QTest::newRow("completed") << int(Kestrune::Calendars::Completed) << "";
    }
    void attendeeIconByStatus()
    {
        QFETCH(int, partstat);
        QFETCH(QString, sameAs);
        Attendee attendee(Address("bo@example.com", "Bo"), Kestrune::Calendars::ReqParticipant,
            Kestrune::Calendars::Partstat(partstat));
        AttendeeButtonBase chip(attendee, nullptr);
        const QIcon icon = chip.attendeeIcon(attendee);
        if (sameAs.isEmpty()) {
            // Must return here: an empty name would otherwise build the path of a picture called
            // just "2x.svg".
            QVERIFY(icon.isNull());
            return;
        }
        // For "accepted" this loads accepted2x.svg. Both sides are rendered at 16 by 16, so the
        // images can be compared pixel by pixel.
        const QImage expected = QIcon(QStringLiteral(":/Resources/Images/Events/") + sameAs + QStringLiteral("2x.svg"))
                                    .pixmap(16, 16)
                                    .toImage();
        // Two null images compare equal, so without this check a missing resource could let the
        // comparison pass with nothing drawn.
        QVERIFY(!expected.isNull());
        QCOMPARE(icon.pixmap(16, 16).toImage(), expected);
    }

    void attendeePictureLayout()
    {
        const Address address("bo@example.com", "Bo Tran");
        // The expected widths are measured with these fonts, so size and weight must match what
        // the chip paints with, or the sums below no longer hold.
        QFont nameFont = QApplication::font();
        nameFont.setPixelSize(12);
        nameFont.setWeight(QFont::DemiBold);
        QFont noteFont = QApplication::font();
        noteFont.setPixelSize(12);
        noteFont.setWeight(QFont::Normal);
        const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(address.getRealName());
        const int noteWidth = QFontMetrics(noteFont).horizontalAdvance(QStringLiteral("(Not necessary)"));

        AttendeeButtonDefault required(
            Attendee(address, Kestrune::Calendars::ReqParticipant, Kestrune::Calendars::Accepted), nullptr);
        QPixmap picture = required.buttonIcon(required.attendee());
        // Dividing by the ratio gives logical pixels: icon 16, gap 6, then the name. A name 40
        // wide gives 62 by 16.
        QCOMPARE(picture.size() / picture.devicePixelRatio(), QSize(16 + nameWidth + 6, 16));
        QCOMPARE(required.iconSize(), QSize(16 + nameWidth + 6, 16));
        // The name is painted into the icon, so the button's own text stays empty.
        QVERIFY(required.text().isEmpty());
        QCOMPARE(required.toolTip(), QStringLiteral("bo@example.com"));
        // Name in the theme's main text colour, after the icon and a 6 px gap.
        const QColor main = ThemeManager::instance()->color(ColorName::TxtMain);
        QVERIFY(ControlsTest::near(ControlsTest::inkOf(region(picture, 22, 22 + nameWidth)), main, 40));

        AttendeeButtonDefault optional(
            Attendee(address, Kestrune::Calendars::OptParticipant, Kestrune::Calendars::Accepted), nullptr);
        picture = optional.buttonIcon(optional.attendee());
        // An optional attendee gets a second gap and the note. With a name of 40 and a note of 90
        // the width is 16 + 40 + 6 + 6 + 90 = 158.
        QCOMPARE(picture.size() / picture.devicePixelRatio(), QSize(16 + nameWidth + 6 + 6 + noteWidth, 16));
        const QColor alt = ThemeManager::instance()->color(ColorName::TxtAlt);
        const int noteLeft = 16 + 6 + nameWidth + 6;
        QVERIFY(ControlsTest::near(ControlsTest::inkOf(region(picture, noteLeft, noteLeft + noteWidth)), alt, 40));

        // No icon: the name starts 6 px from the left edge.
        AttendeeButtonDefault noIcon(
            Attendee(address, Kestrune::Calendars::NonParticipant, Kestrune::Calendars::Completed), nullptr);
        picture = noIcon.buttonIcon(noIcon.attendee());
        QCOMPARE(picture.size() / picture.devicePixelRatio(), QSize(nameWidth + 6, 16));
        const int ink = firstInkColumn(picture.toImage().convertToFormat(QImage::Format_ARGB32));
        // The first glyph may start slightly right of its origin, hence two pixels of room. At
        // ratio 1.5 the accepted columns are 9 to 12.
        QVERIFY2(ink >= qFloor(6 * picture.devicePixelRatio()) && ink <= qCeil(8 * picture.devicePixelRatio()),
            qPrintable(QString::number(ink)));
    }

    void clicksByButtonAndPlace()
    {
        ParticipantButtonDefault chip(Address("ann@example.com", "Ann"), nullptr);
        // The size matters to the points used below: (10, 10) is inside, (200, 10) and (10, 60)
        // are outside.
        chip.resize(80, 20);
        chip.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&chip));
        QSignalSpy left(&chip, &ParticipantButtonBase::leftClicked);
        QSignalSpy right(&chip, &ParticipantButtonBase::rightClicked);
        QSignalSpy clicked(&chip, &QToolButton::clicked);
        // The spies only count; this shared list records which signal came first.
        QStringList order;
        connect(&chip, &ParticipantButtonBase::leftClicked, this, [&] { order << "left"; });
        connect(&chip, &QToolButton::clicked, this, [&] { order << "clicked"; });

        QTest::mouseClick(&chip, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(right.count(), 1);
        QCOMPARE(left.count(), 0);
        // QAbstractButton reacts to the left button only, so a right click must not reach clicked.
        QCOMPARE(clicked.count(), 0);

        QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(left.count(), 1);
        // Slots on leftClicked run before those on clicked.
        QCOMPARE(order, (QStringList { "left", "clicked" }));

        // Pressed inside, released outside: neither chip signal.
        QTest::mousePress(&chip, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&chip, Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mousePress(&chip, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&chip, Qt::RightButton, {}, QPoint(10, 60));
        // The spies are never cleared, so these totals still stand at one from the two clicks made
        // inside.
        QCOMPARE(left.count(), 1);
        QCOMPARE(right.count(), 1);
        QCOMPARE(clicked.count(), 1);
    }

    void variantsLookByClass_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("border");
        QTest::newRow("blue") << "blue" << int(ColorName::BgLight) << int(ColorName::Accent50);
        QTest::newRow("red") << "red" << int(ColorName::BgLight) << int(ColorName::Error);
        QTest::newRow("outside") << "outside" << int(ColorName::CalendarYellow) << int(ColorName::CalendarYellowLine);
    }
    void variantsLookByClass()
    {
        QFETCH(QString, variant);
        QFETCH(int, background);
        QFETCH(int, border);
        // Parent of the chip, which it deletes when it goes out of scope.
        QWidget host;
        const Address address("someone@example.com", "");
        AddressButtonBase* chip = nullptr;
        if (variant == "blue")
            chip = new ParticipantButtonBlue(address, &host);
        else if (variant == "red")
            chip = new ParticipantButtonRed(address, &host);
        else
            chip = new ParticipantButtonWarningOutsideAddressDomain(address, &host);
        // The resting look: a chip that holds the keyboard looks pressed.
        chip->setFocusPolicy(Qt::NoFocus);
        // Asks for more height than the style sheet allows, so the check below shows that the
        // limit is applied.
        chip->resize(140, 40);
        host.resize(160, 60);
        host.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&host));
        // Twenty pixels of content (the style sheet's minimum and maximum) inside the border.
        QCOMPARE(chip->height(), 22);

        const QImage image = grabbed(chip);
        ThemeManager* themes = ThemeManager::instance();
        // Row 2 lies just below the top border and near the upper edge, away from the text in the
        // middle.
        const QColor fill = image.pixelColor(image.width() / 2, 2);
        QVERIFY2(ControlsTest::near(fill, themes->color(ColorName(background)), 6), qPrintable(fill.name()));
        // The border colour may be translucent: it lies over the chip's own background.
        const QColor line = themes->color(ColorName(border));
        const QColor below = themes->color(ColorName(background));
        // Ordinary alpha blending per channel: a black line at alpha 0.5 over white gives 0.5 * 0
        // + 0.5 * 1 = 0.5, a mid grey.
        const qreal a = line.alphaF();
        const QColor expectedEdge = QColor::fromRgbF(a * line.redF() + (1 - a) * below.redF(),
            a * line.greenF() + (1 - a) * below.greenF(), a * line.blueF() + (1 - a) * below.blueF());
        // Row 0 is the top border, sampled halfway along to stay clear of the corners.
        const QColor edge = image.pixelColor(image.width() / 2, 0);
        QVERIFY2(ControlsTest::near(edge, expectedEdge, 24), qPrintable(edge.name()));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included after it; the
// test slots are found through that meta-object.
QTEST_MAIN(TestParticipantChips)
#include "tst_participantchips.moc"
