// The helpers of the chat forms: the date texts against a fixed clock, the delivery-state
// indicator and the group photo pictures, the tall tool-button and forced text styles, the
// scroll-bar and wheel filters, the skeleton rows and their controller, the media descriptions
// of messages and the preview line of a chat's last message.

#include "../../../Support/WindowWaits.h"
#include "ChatWidgetsTestSupport.h"

#include "../../../Support/AssertionRecorder.h"

#include "ChatV2/ServiceOperation.h"
#include "Forms/ChatV2/MessageDescription.h"
#include "Forms/ChatV2/ServiceMessageHelper.h"
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"
#include "Forms/ChatV2/Widgets/Utils/MessagePreviewGenerator.h"
#include "Forms/ChatV2/Widgets/Utils/PlaceholderDelegates.h"
#include "Forms/ChatV2/Widgets/Utils/QProxyStyleHighButton.h"
#include "Forms/ChatV2/Widgets/Utils/ScrollbarPositionController.h"
#include "Forms/ChatV2/Widgets/Utils/TextStyle.h"
#include "Forms/ChatV2/Widgets/Utils/ViewPlaceholderController.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace ChatWidgetsTest;

namespace {

// The times are UTC like those of now(), so the rows below can be read against 15:00 on 11 March
// without shifting zones: 09:05 on the 11th is the same day, and 23:59 on the 10th is the day
// before.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

/// @p colour painted over white.
QColor overWhite(const QColor& colour)
{
    // Each channel becomes channel * a + 255 * (1 - a), rounded: black at alpha 0.2 gives 204. A
    // translucent theme colour needs this before it is compared with a pixel of a white image,
    // because sameRgb ignores alpha.
    const double a = colour.alphaF();
    const auto mix = [a](int channel) { return int(std::round(channel * a + 255 * (1 - a))); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

/// The colour of the most opaque pixel of the image.
QColor strongest(const QImage& image)
{
    // The search starts at alpha 0 and replaces only on a strictly higher alpha. An empty or
    // wholly transparent image therefore returns alpha 0, which the test of the empty status
    // relies on, and among equally opaque pixels the first in row order wins.
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > best.alpha()) {
                best = pixel;
            }
        }
    }
    return best;
}

// Makes moveHighlight callable from a test, which can then put the highlight at an exact position
// instead of waiting for the running animation to reach it.
class ExposedChatPlaceholder : public ChatPlaceholderDelegate
{
public:
    using ChatPlaceholderDelegate::ChatPlaceholderDelegate;
    using ChatPlaceholderDelegate::moveHighlight;
};

/// Counts the wheel events a widget receives.
class WheelCounter : public QObject
{
public:
    // Only ever grows, so a test reads it as the number of wheel events since the counter was
    // made.
    int wheels = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Counting does not consume the event: QObject::eventFilter returns false, so the event
        // goes on to the remaining filters and to the widget itself.
        if (event->type() == QEvent::Wheel) {
            ++wheels;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each private slot is a test of its own, and a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. The tests share process-wide state, namely the
// clock source, the default locale and the device pixel ratio, so a test that changes one of these
// has to leave it as the next one expects. The static helpers at the end build service operations
// and find the drawn ink.
class TestChatHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The expected texts below hold only for its clock, its
    // locale and UTC.
    void initTestCase() { fixEnvironment(); }
    // Qt Test calls this after each test function and data row, failed ones included, so a ratio
    // of 2.0 set in one test does not double the picture sizes in the next.
    void cleanup() { AppUtils::Image::setDevicePixelRatio(1.0); }

    void listDates_data()
    {
        // weekDay lets a day of the current week be shown by its name, and numeric picks 03.02
        // over 3 February. Today and yesterday are decided before either flag matters in the rows
        // given here.
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("weekDay");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << at(2026, 3, 11, 9, 5) << true << true << "09:05";
        // 10 March 2026 is a Tuesday in the clock's own week and week days are allowed, so a wrong
        // order of the checks would give "Tue" here.
        QTest::newRow("yesterday in the same week is never the day name")
            << at(2026, 3, 10, 10, 0) << true << true << "Yesterday";
        // The 9th is the Monday of the week of Wednesday the 11th, two days back, so neither the
        // today nor the yesterday text applies.
        QTest::newRow("this week") << at(2026, 3, 9, 8, 0) << true << true << "Mon";
        // The same moment as the row above: without week days it falls through to the form for the
        // current year, which leaves the year out.
        QTest::newRow("this week without week days") << at(2026, 3, 9, 8, 0) << false << true << "09.03";
        QTest::newRow("this year, numeric") << at(2026, 2, 3, 8, 0) << true << true << "03.02";
        QTest::newRow("this year, in words") << at(2026, 2, 3, 8, 0) << false << false << "3 February";
        // The calendar year decides, not the distance: 31 December 2025 is only 70 days before the
        // clock, yet its year is written.
        QTest::newRow("an older year, numeric") << at(2025, 12, 31, 8, 0) << true << true << "31.12.2025";
        QTest::newRow("an older year, in words") << at(2025, 12, 31, 8, 0) << false << false << "31 December 2025";
    }
    void listDates()
    {
        QFETCH(QDateTime, time);
        QFETCH(bool, weekDay);
        QFETCH(bool, numeric);
        QFETCH(QString, text);
        QCOMPARE(Utils::DateToString(time, weekDay, numeric), text);
    }

    void datesWithTheTimeOfDay()
    {
        // This form differs from DateToString in more than the added time: the third date is in
        // the current year and still shows 2026, and its day is padded to "03". The second is only
        // 15 hours and 1 minute before the clock but counts as yesterday, since the calendar day
        // decides.
        QCOMPARE(Utils::DateToStringAlwaysTime(at(2026, 3, 11, 9, 5)), QStringLiteral("Today, 09:05"));
        QCOMPARE(Utils::DateToStringAlwaysTime(at(2026, 3, 10, 23, 59)), QStringLiteral("Yesterday, 23:59"));
        QCOMPARE(Utils::DateToStringAlwaysTime(at(2026, 2, 3, 8, 30)), QStringLiteral("03 February 2026, 08:30"));
    }

    void datesCompareInTheZoneOfTheTime()
    {
        // 23:30 UTC on the 10th is already the 11th in Moscow: today there.
        const QDateTime moscow = at(2026, 3, 11, 1, 30).toTimeZone(QTimeZone("Europe/Moscow"));
        // Moscow is three hours ahead of UTC, so 01:30 UTC reads 04:30. The text shows the clock
        // of the zone the time carries, neither UTC nor the zone of the system.
        QCOMPARE(Utils::DateToString(moscow, true, true), QStringLiteral("04:30"));
    }

    // Without a clock set, the dates of the real clock compare in the zone of the time too:
    // now and a day ago in zones fourteen hours ahead and eleven behind of the system's UTC.
    void theRealClockComparesInTheZoneOfTheTime()
    {
        // An empty function takes the fixed clock away.
        Utils::setCurrentDateTimeSource({});
        // The two zones are 25 hours apart. From 10:00 UTC on, Kiritimati is already on the next
        // date, and before 11:00 UTC Pago Pago is still on the previous one, so at whatever hour
        // the test runs at least one of them has a date other than UTC's.
        for (const QByteArray& zone :
            { QByteArrayLiteral("Pacific/Kiritimati"), QByteArrayLiteral("Pacific/Pago_Pago") }) {
            // The expected text is formatted from the same value that is passed in, so a minute
            // that passes between the two calls cannot make them differ.
            const QDateTime there = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zone));
            QCOMPARE(Utils::DateToString(there, true, true), there.toString(QStringLiteral("HH:mm")));
            QCOMPARE(Utils::DateToString(there.addDays(-1), true, true), QStringLiteral("Yesterday"));
        }
        // Puts the fixed clock back for the tests that follow, such as lastSeen; cleanup() resets
        // only the pixel ratio.
        fixEnvironment();
    }

    void lastSeen_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        // An invalid time gives an empty text rather than a sentence without a date.
        QTest::newRow("never") << QDateTime() << "";
        // The first day of 2000 stands for no date at all, even with a time of day other than
        // midnight; read as a real date it would give "Last seen in year 2000".
        QTest::newRow("the null date of the service") << at(2000, 1, 1, 12, 30) << "";
        // The limit of ten minutes is inclusive: 600 seconds are still recent, and one second
        // more, in the row for 601, gives a time. That time is 14:49:59, shown cut to 14:49 and
        // not rounded up to 14:50.
        QTest::newRow("600 seconds ago") << now().addSecs(-600) << "Last seen recently";
        // A time ahead of the clock counts as recent, so clocks that disagree do not produce a
        // time that has yet to come.
        QTest::newRow("in the future") << now().addSecs(3600) << "Last seen recently";
        QTest::newRow("601 seconds ago") << now().addSecs(-601) << "Last seen at 14:49";
        QTest::newRow("yesterday") << at(2026, 3, 10, 10, 0) << "Last seen yesterday at 10:00";
        QTest::newRow("this year") << at(2026, 2, 3, 8, 0) << "Last seen 03.02";
        QTest::newRow("two years ago") << at(2024, 5, 5, 8, 0) << "Last seen in year 2024";
    }
    void lastSeen()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(Utils::DateToLastOnlineString(time), text);
    }

    void theEmptyStatusHasExactlyTheRequestedSize()
    {
        // The ratio of 2 is there to show that it has no effect on this picture: the request is
        // taken as pixels, 13 by 11, and not scaled to 26 by 22.
        AppUtils::Image::setDevicePixelRatio(2.0);
        const QPixmap none = ImageHelpers::MessageStatusIndicator(MessageStatus::Value::None, false, QSize(13, 11));
        QCOMPARE(none.size(), QSize(13, 11));
        // The highest alpha being 0 means that every pixel is transparent, so the picture only
        // holds the place of an indicator.
        QCOMPARE(strongest(none.toImage()).alpha(), 0);
    }

    void statusTemplatesKeepTheirSizeWithoutAValidRequest()
    {
        // QSize(-1, -1) is an invalid size in Qt's terms, so the picture keeps the size of its
        // template.
        const QPixmap one = ImageHelpers::MessageStatusIndicator(MessageStatus::Value::Delivered, false, QSize(-1, -1));
        QCOMPARE(one.size(), QSize(12, 11));
        AppUtils::Image::setDevicePixelRatio(2.0);
        // No size is given here either, but the ratio counts: 26 by 22 pixels tagged with a ratio
        // of 2 take up 13 by 11 units when drawn. Without the tag the picture would appear at
        // twice its size.
        const QPixmap sharp = ImageHelpers::MessageStatusIndicator(MessageStatus::Value::Received, false);
        QCOMPARE(sharp.size(), QSize(26, 22));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // A request of 12 by 12 at ratio 2 is a box of 24 by 24 pixels. The result fills the width
        // and stops at a height of 22, so the picture is fitted into the box and not stretched to
        // it.
        const QPixmap fitted
            = ImageHelpers::MessageStatusIndicator(MessageStatus::Value::InProgress, false, QSize(12, 12));
        QCOMPARE(fitted.size(), QSize(24, 22));
    }

    void statusColours_data()
    {
        // The status and the colour role travel as int and are cast back in statusColours.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("role");
        QTest::newRow("sending") << int(MessageStatus::Value::InProgress) << false << int(ColorName::TxtAlt);
        QTest::newRow("delivered") << int(MessageStatus::Value::Delivered) << false << int(ColorName::TxtAlt);
        QTest::newRow("received") << int(MessageStatus::Value::Received) << false << int(ColorName::TxtAlt);
        QTest::newRow("read") << int(MessageStatus::Value::Read) << false << int(ColorName::Accent);
        // Selection wins over the status: read and sending have different colours when unselected
        // and share FgSelected when selected.
        QTest::newRow("read, selected") << int(MessageStatus::Value::Read) << true << int(ColorName::FgSelected);
        QTest::newRow("sending, selected")
            << int(MessageStatus::Value::InProgress) << true << int(ColorName::FgSelected);
    }
    void statusColours()
    {
        QFETCH(int, status);
        QFETCH(bool, selected);
        QFETCH(int, role);
        const QPixmap icon
            = ImageHelpers::MessageStatusIndicator(MessageStatus::Value(status), selected, QSize(24, 22));
        // The most opaque pixel lies in the body of the mark, away from its blended edges. The
        // check of its alpha comes first because sameRgb looks only at red, green and blue, and an
        // empty picture would otherwise be compared as black.
        const QColor drawn = strongest(icon.toImage());
        QVERIFY(drawn.alpha() > 200);
        QVERIFY2(sameRgb(drawn, colour(ColorName(role))), qPrintable(drawn.name()));
    }

    void groupPhotoPickerPictures()
    {
        // At a ratio of 2 the request for 40 by 40 yields 80 by 80 pixels. The corner is read at
        // (1, 1), far from the camera in the middle.
        AppUtils::Image::setDevicePixelRatio(2.0);
        const QPixmap empty = ImageHelpers::CreateAvatarPickerImage(QSize(40, 40));
        QCOMPARE(empty.size(), QSize(80, 80));
        QCOMPARE(empty.devicePixelRatio(), 2.0);
        const QColor corner = empty.toImage().pixelColor(1, 1);
        QVERIFY2(sameRgb(corner, QColor(127, 127, 127), 2), qPrintable(corner.name()));

        QPixmap white(80, 80);
        white.fill(Qt::white);
        // At opacity 1 the black tint hides the white picture completely, so a white pixel in the
        // middle row can come only from the camera, drawn over the tint.
        const QImage opaque = ImageHelpers::AvatarPickerImage(white, 1.0f).toImage();
        QCOMPARE(opaque.pixelColor(1, 1), QColor(Qt::black));
        bool camera = false;
        for (int x = 0; x < opaque.width(); ++x) {
            camera = camera || opaque.pixelColor(x, opaque.height() / 2) == QColor(Qt::white);
        }
        QVERIFY(camera);

        QPixmap round(40, 40);
        round.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so it has let go of the pixmap
        // before the pixmap is used below.
        QPainter(&round).fillRect(10, 10, 20, 20, Qt::white);
        // The tint covers only what the picture covers. The transparent corner keeps alpha 0, so a
        // round photo does not gain square corners, while white under black at 0.65 becomes 255 *
        // 0.35 = 89.25, hence 89. The point (11, 11) lies just inside the square that starts at
        // 10.
        const QImage tinted = ImageHelpers::AvatarPickerImage(round, 0.65f).toImage();
        QCOMPARE(tinted.pixelColor(1, 1).alpha(), 0);
        QVERIFY(sameRgb(tinted.pixelColor(11, 11), QColor(89, 89, 89), 2));
    }

    void anOpacityOutsideOneGivesNoPicture()
    {
        TestSupport::AssertionRecorder recorder;
        // The reports belong to the class and not to one recorder, so they are emptied first to
        // make the count of two below mean these two calls.
        TestSupport::AssertionRecorder::reports().clear();
        QPixmap white(20, 20);
        white.fill(Qt::white);
        // Just above 1 and just below 0: each call returns a null pixmap and makes exactly one
        // report. The limit 1 itself is accepted, as groupPhotoPickerPictures shows.
        QVERIFY(ImageHelpers::AvatarPickerImage(white, 1.01f).isNull());
        QVERIFY(ImageHelpers::AvatarPickerImage(white, -0.1f).isNull());
        QCOMPARE(TestSupport::AssertionRecorder::reports().size(), 2);
        QVERIFY(TestSupport::AssertionRecorder::reports().first().contains(
            QLatin1String("Opacity must be between 0 and 1")));
    }

    void theTallButtonKeepsItsCaptionInside()
    {
        QToolButton button;
        button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QPixmap icon(24, 24);
        icon.fill(Qt::green);
        button.setIcon(QIcon(icon));
        button.setIconSize(QSize(24, 24));
        // A caption that fits would pass without any shortening, so this one is far wider than the
        // 90 pixels of the button.
        button.setText(QStringLiteral("A caption much wider than the button can hold"));
        button.resize(90, 70);
        QPalette palette = button.palette();
        // Red sets the caption apart from the green icon and the white background, so it can be
        // found by colour alone.
        palette.setColor(QPalette::ButtonText, Qt::red);
        button.setPalette(palette);
        // The constructor installs the style on the button, so no setStyle call is needed.
        // QWidget::setStyle does not take ownership; being the button's child is what gets the
        // style deleted, and the next check holds it to that.
        new QProxyStyleHighButton(&button);
        QCOMPARE(button.style()->parent(), &button);
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        button.render(&image);
        // The range starts out empty, with left beyond the image and right at -1, so right still
        // being negative after the scan means that no caption was drawn at all.
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The limits leave room for smoothed letter edges, which are a mix of red and the
                // background.
                if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(right >= 0);
        // Ten pixels stay free on either side: at a width of 90 the red pixels must lie within
        // 10..79.
        QVERIFY2(left >= 10 && right <= button.width() - 11, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
    }

    void theTallButtonRefusesOtherButtonStyles()
    {
        QToolButton button;
        button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button.setText(QStringLiteral("Caption"));
        button.resize(90, 70);
        // Installing the style on a button with its text beside the icon is not what gets
        // reported: the recorder is made only after this, and the report has to come from the
        // painting below.
        new QProxyStyleHighButton(&button);
        TestSupport::AssertionRecorder recorder;
        TestSupport::AssertionRecorder::reports().clear();
        QImage image(button.size(), QImage::Format_ARGB32);
        button.render(&image);
        // One paint may ask the style more than once, so the test wants at least one matching
        // report and no exact number. The picture itself is not looked at.
        QVERIFY(!TestSupport::AssertionRecorder::reports()
                     .filter(QStringLiteral("Button must has text under icon!"))
                     .isEmpty());
    }

    void aForcedTextStyleIgnoresThePalette()
    {
        QLabel label(QStringLiteral("WWWW"));
        QFont font;
        font.setPixelSize(20);
        // As with the tall button's style, construction alone applies it to the label. The font
        // size arrives as a style sheet, the colour through the painting.
        new TextStyle(font, QColor(0, 0, 255), &label);
        QCOMPARE(label.styleSheet(), QStringLiteral("font-size: 20px"));
        QPalette palette = label.palette();
        // A red palette and the disabled state would each change the colour of an ordinary label's
        // text. The text has to stay blue in spite of both.
        palette.setColor(QPalette::WindowText, Qt::red);
        label.setPalette(palette);
        label.setEnabled(false);
        label.resize(120, 40);
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image);
        // The label is painted on opaque white, where alpha says nothing, so the text colour is
        // taken from the darkest pixel. The tolerance of 10 allows for smoothing.
        QVERIFY(sameRgb(strongestInk(image), QColor(0, 0, 255), 10));
    }

    void theScrollBarFollowsTheHostsRightEdge()
    {
        QWidget host;
        QListView list(&host);
        QScrollBar* bar = list.verticalScrollBar();
        // As a child of the host the bar is no longer laid out by the list's own scroll area,
        // which leaves its place to the controller.
        bar->setParent(&host);
        ScrollbarPositionController controller(bar, &host, &host);
        host.resize(300, 200);
        host.show();
        // QTRY_COMPARE keeps the event loop running until the height fits, so the placement may
        // happen in response to a later event. After that the bar has its preferred width and ends
        // exactly at the host's right edge, x + width = 300.
        QTRY_COMPARE(bar->height(), 200);
        QCOMPARE(bar->x(), 300 - bar->sizeHint().width());
        QCOMPARE(bar->width(), bar->sizeHint().width());
        // Wider and lower at once, so a controller that followed only one of the two dimensions
        // would fail.
        host.resize(420, 150);
        QTRY_COMPARE(bar->height(), 150);
        QCOMPARE(bar->x(), 420 - bar->sizeHint().width());
    }

    void wheelEventsGoToTheTarget()
    {
        QWidget source;
        QWidget target;
        WheelCounter onSource;
        WheelCounter onTarget;
        // Filters run newest first: the counter on the source comes after the redirect.
        source.installEventFilter(&onSource);
        target.installEventFilter(&onTarget);
        WheelEventRedirect redirect(&source, &target, &source);
        // One notch of an ordinary wheel, 120 eighths of a degree or 15 degrees, with Shift held.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ShiftModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&source, &wheel);
        // Waiting here accepts a redirect that posts the event as well as one that sends it at
        // once. The count of the source is read afterwards, when the event has arrived, and its 0
        // shows that the redirect consumed the event instead of copying it.
        QTRY_COMPARE(onTarget.wheels, 1);
        QCOMPARE(onSource.wheels, 0);
    }

    void thePlaceholderHandsTheViewBack_data()
    {
        QTest::addColumn<bool>("scrollBarsDisabledBefore");
        QTest::addColumn<bool>("realModelFirst");
        QTest::newRow("plain") << false << false;
        QTest::newRow("scroll bars disabled before") << true << false;
        QTest::newRow("real model set before the controller goes") << false << true;
    }
    void thePlaceholderHandsTheViewBack()
    {
        QFETCH(bool, scrollBarsDisabledBefore);
        QFETCH(bool, realModelFirst);
        QListView view;
        // Always on is not Qt's default, so getting it back at the end proves that the earlier
        // policy was saved. The horizontal policy is left at the default, as needed, and has to
        // come back as well.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.verticalScrollBar()->setEnabled(!scrollBarsDisabledBefore);
        view.horizontalScrollBar()->setEnabled(!scrollBarsDisabledBefore);
        QStyledItemDelegate* delegate = new ChatPlaceholderDelegate(&view, nullptr);
        QStandardItemModel real;
        {
            // The controller takes over the view in its constructor and gives it back in its
            // destructor, so the inner block marks the time during which the placeholder is shown.
            ViewPlaceholderController controller(&view, delegate, nullptr);
            // Without a call of setRowCount the skeleton has 25 rows.
            QCOMPARE(view.model()->rowCount(), 25);
            QCOMPARE(view.itemDelegate(), delegate);
            QVERIFY(!view.verticalScrollBar()->isEnabled());
            QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // The usual end of loading: the real model arrives while the controller still exists.
            // The destructor must then leave the model alone, yet restore the delegate and the
            // scroll bars.
            if (realModelFirst) {
                view.setModel(&real);
            }
        }
        // Without a real model the view ends up with none, as it began, and not with the model of
        // the skeleton rows.
        QCOMPARE(view.model(), realModelFirst ? &real : nullptr);
        QVERIFY(view.itemDelegate() != delegate);
        // The earlier enabled state comes back, not simply an enabled bar: bars that were disabled
        // before the controller came stay disabled.
        QCOMPARE(view.verticalScrollBar()->isEnabled(), !scrollBarsDisabledBefore);
        QCOMPARE(view.horizontalScrollBar()->isEnabled(), !scrollBarsDisabledBefore);
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void aPlaceholderOutlivesItsView()
    {
        auto* view = new QListView;
        // A QPointer turns null when its object is deleted, so it can be asked about the delegate
        // after both owners are gone.
        QPointer<QStyledItemDelegate> delegate = new MemberPlaceholderDelegate(view, nullptr);
        auto* controller = new ViewPlaceholderController(view, delegate, nullptr);
        // Zero rows are allowed, and the change shows at once in the model the view already has.
        controller->setRowCount(0);
        QCOMPARE(view->model()->rowCount(), 0);
        // The view goes first, so the controller's destructor runs with nothing left to restore
        // and must not reach for the view, its scroll bars or its model.
        delete view;
        delete controller;
        QVERIFY(delegate.isNull());
    }

    // The member lists make the controller a child of the view's viewport: it is deleted with
    // the view, after the view's own parts (the sanitizer run reports any touch of them).
    void aPlaceholderInsideItsViewGoesWithIt()
    {
        auto* view = new QListView;
        QPointer<QStyledItemDelegate> delegate = new MemberPlaceholderDelegate(view, nullptr);
        // With the viewport as its parent the controller is deleted by ~QWidget, while the
        // children of the view are being removed. By then the QListView part of the object has
        // already been destroyed.
        QPointer<ViewPlaceholderController> controller
            = new ViewPlaceholderController(view, delegate, view->viewport());
        // The view is shown and exposed first, so that it is torn down as a live window rather
        // than one that was never on the screen.
        view->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(view));
        delete view;
        QVERIFY(controller.isNull());
        QVERIFY(delegate.isNull());
    }

    void theShimmerMovesWithTheAnimation()
    {
        QListView view;
        ExposedChatPlaceholder delegate(&view, nullptr);
        // The animation runs from construction on, without the view being shown. A loop count of
        // -1 means endless in Qt.
        QVERIFY(delegate.animation().state() == QAbstractAnimation::Running);
        QCOMPARE(delegate.animation().duration(), 2500);
        QCOMPARE(delegate.animation().loopCount(), -1);
        const auto positions = [&] {
            QList<double> at;
            for (const QGradientStop& stop : delegate.stops()) {
                // The position comes from a float, and 0.1f widened to double is not 0.1, so the
                // values are rounded to thousandths before the comparison.
                at << qRound(stop.first * 1000) / 1000.0;
            }
            return at;
        };
        // The highlight reaches 0.3 to either side of its centre, and the ends are held within
        // 0..1, the range a gradient stop may have: 0.1 - 0.3 becomes 0.0 and 0.1 + 0.3 gives 0.4.
        // No events are processed before the stops are read, so the running animation cannot move
        // them in between.
        delegate.moveHighlight(0.1f);
        QCOMPARE(positions(), (QList<double> { 0.0, 0.1, 0.4 }));
        // The mirrored case: 0.9 - 0.3 = 0.6, and 0.9 + 0.3 = 1.2 is held at 1.0.
        delegate.moveHighlight(0.9f);
        QCOMPARE(positions(), (QList<double> { 0.6, 0.9, 1.0 }));
    }

    void skeletonRowShapes()
    {
        QListView view;
        ChatPlaceholderDelegate chats(&view, nullptr);
        MemberPlaceholderDelegate members(&view, nullptr);
        EmptyChatListModel model;
        // Row 4 is thus the last one, which matters for the line under the member rows.
        model.setRowCount(5);
        const auto paintRow = [&](QStyledItemDelegate& delegate, int row, int height) {
            // The image is 8 pixels higher than the row because a delegate may paint below its
            // rectangle, as the members' line does. The width of 473 leaves 400 for the bars after
            // the 73 pixels in front of them.
            QImage image(473, height + 8, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 473, height);
            delegate.paint(&painter, option, model.index(row));
            return image;
        };
        // free = 400: the two medium bars of every third row leave a gap at 153..164.
        QCOMPARE(paintRow(chats, 3, 80).pixelColor(158, 41), QColor(Qt::white));
        // Row 3 is a multiple of three and has the gap; in row 4 a bar crosses the same point.
        QVERIFY(paintRow(chats, 4, 80).pixelColor(158, 41) != QColor(Qt::white));
        // Rows 0 and 1 have top lines of half the free width, 2 of 0.4.
        QVERIFY(paintRow(chats, 1, 80).pixelColor(73 + 190, 22) != QColor(Qt::white));
        // The point is 190 into the free width of 400. A top line of one half reaches 200 and
        // covers it, one of 0.4 ends at 160 and leaves it white.
        QCOMPARE(paintRow(chats, 2, 80).pixelColor(73 + 190, 22), QColor(Qt::white));
        // The line colour may be translucent, so it is blended with the white of the image before
        // the comparison.
        const QColor line = overWhite(colour(ColorName::FgLine));
        // A chat row draws its line inside, on its last pixel row 79 of 80, and does so for the
        // last row as well. A member row of height 52 draws at y = 52, just below its own
        // rectangle, and the last member row has no line.
        QVERIFY(sameRgb(paintRow(chats, 4, 80).pixelColor(200, 79), line));
        QVERIFY(sameRgb(paintRow(members, 0, 52).pixelColor(200, 52), line));
        QCOMPARE(paintRow(members, 4, 52).pixelColor(200, 52), QColor(Qt::white));
        // Only the height is set, and the width of 0 leaves the matter to the view. Neither the
        // option nor the index is needed for it, so empty ones will do.
        QCOMPARE(chats.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(0, 80));
        QCOMPARE(members.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(0, 52));
    }

    void mediaDescriptions_data()
    {
        QTest::addColumn<QList<ChatV2::Attachment>>("files");
        QTest::addColumn<int>("links");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("text");
        const auto png = file(QStringLiteral("p.png"), QStringLiteral("image/png"));
        using G = LibFontAwesome::Glyph;
        QTest::newRow("a link") << QList<ChatV2::Attachment> {} << 1 << int(MediaType::Links) << int(G::Link)
                                << QStringLiteral("\U0001F517") << "1 Link(s)";
        // A link next to a file takes away the special treatment of the image: the paperclip and
        // the counts replace the picture sign. The counts put the links first.
        QTest::newRow("an image and a link is not an image")
            << QList<ChatV2::Attachment> { png } << 1 << int(MediaType::FilesAndLinks) << int(G::Paperclip)
            << QStringLiteral("\U0001F4CE") << "1 Link(s), 1 file(s)";
        // The single types hold for exactly one file. Two images already fall back to the plain
        // count of files.
        QTest::newRow("two images") << QList<ChatV2::Attachment> { png,
            file(QStringLiteral("q.png"), QStringLiteral("image/png")) }
                                    << 0 << int(MediaType::Files) << int(G::Paperclip) << QStringLiteral("\U0001F4CE")
                                    << "2 File(s)";
        QTest::newRow("an image") << QList<ChatV2::Attachment> { png } << 0 << int(MediaType::Image) << int(G::Image)
                                  << QStringLiteral("\U0001F4F8") << "Image";
        QTest::newRow("a video") << QList<ChatV2::Attachment> { file(
            QStringLiteral("v.mp4"), QStringLiteral("video/mp4")) }
                                 << 0 << int(MediaType::Video) << int(G::Video) << QStringLiteral("\U0001F4F9")
                                 << "Video";
        // The type is compared with case, so "Video/mp4" does not count as video.
        QTest::newRow("an upper-case video type is a plain file")
            << QList<ChatV2::Attachment> { file(QStringLiteral("v.mp4"), QStringLiteral("Video/mp4")) } << 0
            << int(MediaType::File) << int(G::Paperclip) << QStringLiteral("\U0001F4CE") << "1 File(s)";
        QTest::newRow("audio") << QList<ChatV2::Attachment> { file(
            QStringLiteral("a.ogg"), QStringLiteral("audio/ogg")) }
                               << 0 << int(MediaType::Audio) << int(G::Headphones) << QStringLiteral("\U0001F3A7")
                               << "Audio";
        // The file is the one of the audio row except for the voice flag, which alone changes the
        // type and the text. The glyph and the emoji stay the same.
        QTest::newRow("a voice message") << QList<ChatV2::Attachment> { file(
            QStringLiteral("a.ogg"), QStringLiteral("audio/ogg"), 10, true) }
                                         << 0 << int(MediaType::VoiceMessage) << int(G::Headphones)
                                         << QStringLiteral("\U0001F3A7") << "Voice Message";
    }
    void mediaDescriptions()
    {
        QFETCH(QList<ChatV2::Attachment>, files);
        QFETCH(int, links);
        QFETCH(int, type);
        QFETCH(int, glyph);
        QFETCH(QString, emoji);
        QFETCH(QString, text);
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test")));
        // The body must not be empty, because each link made below covers the first character of
        // the text and would not count without one.
        ChatV2::Message carrier = message(bob.chatName(), 1, bob.chatName(), QStringLiteral("see"));
        carrier.files = files;
        for (int i = 0; i < links; ++i) {
            carrier.objects << link(QStringLiteral("https://example.test/%1").arg(i));
        }
        const MessageItem item(bob, carrier);
        // GetMediaType returns an optional value. It is dereferenced here because each row of the
        // table has a file or a link; the empty result is checked in
        // aPlainMessageHasNoDescription.
        QCOMPARE(int(*GetMediaType(item)), type);
        const MessageDescription description(item);
        // Both descriptions must carry the same text and differ only in the sign in front: a glyph
        // of the icon font in one, an emoji in the other.
        QCOMPARE(int(description.descibe()->first), glyph);
        QCOMPARE(description.descibe()->second, text);
        QCOMPARE(description.describeEmoji()->first, emoji);
        QCOMPARE(description.describeEmoji()->second, text);
    }

    void aPlainMessageHasNoDescription()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test")));
        const MessageItem item(bob, message(bob.chatName(), 1, bob.chatName(), QStringLiteral("just text")));
        // No file and no link: all three calls report that there is nothing to describe, rather
        // than an empty text, so a caller has to test the result before using it.
        QVERIFY(!GetMediaType(item));
        QVERIFY(!MessageDescription(item).descibe());
        QVERIFY(!MessageDescription(item).describeEmoji());
    }

    // The preview is plain text runs: the user's text as it is (never markup), the empty and the
    // deleted notes.
    void previewsShowTextAsText()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test")));
        const MessagePreviewGenerator preview(account.context());
        // Text that would change in either direction: escaping would turn "<" into an entity, and
        // reading it as markup would drop the tags and shorten "&amp;" to "&".
        const QString marked = QStringLiteral("a < b & <b>c</b> &amp;");
        // A run is its text, its colour and whether it is italic. An unset colour stands for the
        // colour of the row.
        QCOMPARE(preview.generate(MessageItem(bob, message(bob.chatName(), 1, bob.chatName(), marked))),
            TextRuns({ { marked, {}, false } }));
        ChatV2::Message empty = message(bob.chatName(), 2, bob.chatName());
        // Cleared outright, so the case does not depend on the body that message() gives by
        // default.
        empty.body.clear();
        QCOMPARE(preview.generate(MessageItem(bob, empty)),
            TextRuns({ { QStringLiteral("(Message is empty)"), {}, false } }));
        ChatV2::Message deleted = message(bob.chatName(), 3, bob.chatName(), QStringLiteral("gone"));
        // The flag wins over the body: "gone" must not show up in the preview. Unlike the note for
        // an empty message, this one is italic.
        deleted.deleted = true;
        QCOMPARE(preview.generate(MessageItem(bob, deleted)),
            TextRuns({ { QStringLiteral("This message was deleted"), {}, true } }));
    }

    // A long text's preview is its start, never half a character: the row's one line is not
    // handed megabytes or a hundred thousand lines.
    void aLongTextsPreviewIsItsStart()
    {
        Account account;
        ChatItem& bob = account.add(chat(QStringLiteral("bob@example.test")));
        const MessagePreviewGenerator preview(account.context());
        const int most = MessagePreviewGenerator::PreviewCharacters;
        // Five million characters on one line, a hundred thousand line breaks, and an emoji across
        // the limit. The emoji takes two UTF-16 units, at the indexes most - 1 and most, so a
        // plain cut after most units would keep only its first half.
        const QString texts[] = { QString(5000005, QLatin1Char('x')), QString(100000, QLatin1Char('\n')),
            QString(most - 1, QLatin1Char('e')) + QStringLiteral("\U0001F600 and more") };
        for (const QString& text : texts) {
            const TextRuns runs = preview.generate(MessageItem(bob, message(bob.chatName(), 1, bob.chatName(), text)));
            QCOMPARE(runs.size(), 1);
            // The preview may be shorter than the limit: leaving out the split emoji gives most -
            // 1 characters.
            QVERIFY(runs.first().text.size() <= most);
            QVERIFY(text.startsWith(runs.first().text));
            // 0xD83D is the first half of the emoji above; at the end of the preview it would
            // stand without its second half.
            QVERIFY(!runs.first().text.endsWith(QChar(0xD83D)));
        }
    }

    // A service sentence's names are runs of their own in the main text colour; names, subjects
    // and pinned texts from others stay the text they were (markup, the characters HTML escapes
    // and private-use characters included); an operation the client does not know shows its raw
    // text.
    void serviceSentencesSetNamesOffAndKeepThemText()
    {
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team")));
        // The role that the generator is expected to give the names. It is read from the theme, so
        // the test holds whichever theme is active.
        const QColor main = ThemeManager::instance()->color(ColorName::TxtMain);
        const MessagePreviewGenerator preview(account.context());
        const QString eve = QStringLiteral("<b>Eve</b> & \"co\" \uE000x");
        ChatV2::Message left = message(group.chatName(), 1, QStringLiteral("eve@example.test"));
        left.sender = ChatV2::User(QStringLiteral("eve@example.test"), eve);
        left.serviceOperation = serviceOperation(QStringLiteral("userLeft"), QStringLiteral("eve@example.test"), eve);
        // The name is a run of its own, and the space between it and the words belongs to the
        // second run. Joining the runs without a separator thus gives the sentence.
        QCOMPARE(preview.generate(MessageItem(group, left)),
            TextRuns({ { QStringLiteral("<b>Eve</b> & \"co\" \uE000x"), main, false },
                { QStringLiteral(" left the group"), {}, false } }));

        ChatV2::Message named = message(group.chatName(), 2, QStringLiteral("eve@example.test"));
        named.sender = ChatV2::User(QStringLiteral("eve@example.test"), QStringLiteral("Eve"));
        // With an empty user name the helper sets neither name attribute, so the "Eve" expected
        // below can come only from the sender.
        named.serviceOperation = serviceOperation(QStringLiteral("subjectChanged"), QString(), QString());
        named.serviceOperation.setRawAttribute(QStringLiteral("subject"), QStringLiteral("R&D <lab> &lt;"));
        // The subject is not set off like a name: it stays in the uncoloured run with the words
        // around it.
        QCOMPARE(preview.generate(MessageItem(group, named)),
            TextRuns({ { QStringLiteral("Eve"), main, false },
                { QStringLiteral(" changed group name to R&D <lab> &lt;"), {}, false } }));

        ChatV2::Message pinned = message(group.chatName(), 3, QStringLiteral("eve@example.test"));
        pinned.sender = ChatV2::User(QStringLiteral("eve@example.test"), QStringLiteral("Eve"));
        pinned.serviceOperation = serviceOperation(QStringLiteral("messagePinned"), QString(), QString());
        pinned.serviceOperation.setRawAttribute(QStringLiteral("text"), QStringLiteral("1 < 2 & <i>so</i>"));
        // A pinned text does get a run and the main colour of its own, which makes three runs
        // here.
        QCOMPARE(preview.generate(MessageItem(group, pinned)),
            TextRuns({ { QStringLiteral("Eve"), main, false }, { QStringLiteral(" Pinned "), {}, false },
                { QStringLiteral("1 < 2 & <i>so</i>"), main, false } }));

        ChatV2::Message unknown
            = message(group.chatName(), 4, QStringLiteral("eve@example.test"), QStringLiteral("<img src=x>"));
        // For a type that is not known, the preview is the message's body in one uncoloured run,
        // without the sender's name.
        unknown.serviceOperation = serviceOperation(QStringLiteral("somethingNew"), QString(), QString());
        QCOMPARE(
            preview.generate(MessageItem(group, unknown)), TextRuns({ { QStringLiteral("<img src=x>"), {}, false } }));
    }

    // The preview's runs are the plain sentence, cut where the names, "You" and the message
    // reference begin and end, whatever those and the subjects hold: markup, entities, the
    // private-use characters, right-to-left text; an empty name leaves the words alone.
    void servicePreviewsSetOffExactlyTheNames_data()
    {
        QTest::addColumn<ChatV2::Message>("message");
        QTest::addColumn<QStringList>("runs");
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
        const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
        const QString eve = QStringLiteral("eve@example.test");
        // Builds a group message from its sender and the raw attributes of its operation. It sets
        // them directly, so a row can leave out the names or add others such as hasFiles, which
        // serviceOperation does not offer.
        const auto sent = [](const QString& from, const QString& realName, const QString& type,
                              const QMap<QString, QVariant>& attributes) {
            ChatV2::Message m = message(QStringLiteral("team"), 1, from);
            m.sender = ChatV2::User(from, realName);
            m.serviceOperation.setRawAttribute(QStringLiteral("type"), type);
            for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
                m.serviceOperation.setRawAttribute(it.key(), it.value());
            return m;
        };
        // Runs as "N:" (a name, in the main text colour) or "-:" (the row's colour), then the text.
        QTest::newRow("a name holding markup and an entity")
            << sent(eve, QStringLiteral("Eve"), QStringLiteral("userLeft"),
                   { { "userName", "x@x" }, { "realName", "<b>Eve</b> &amp; co" } })
            << QStringList { "N:<b>Eve</b> &amp; co", "-: left the group" };
        QTest::newRow("a name holding the private-use characters")
            << sent(eve, QStringLiteral("Eve"), QStringLiteral("userJoined"),
                   { { "userName", "x@x" }, { "realName", "\uE001Ann\uE000 Lee" } })
            << QStringList { "N:\uE001Ann\uE000 Lee", "-: joined the group by link" };
        QTest::newRow("a subject holding the private-use characters and markup")
            << sent(eve, QStringLiteral("Eve"), QStringLiteral("subjectChanged"),
                   { { "subject", "\uE000Team\uE001 <b>&lt;" } })
            << QStringList { "N:Eve", "-: changed group name to \uE000Team\uE001 <b>&lt;" };
        // Sender and member both have right-to-left names. The runs keep the order of the
        // sentence, as they are compared in logical order, not in the order seen on the screen.
        QTest::newRow("right-to-left names")
            << sent(eve, hebrew, QStringLiteral("userAdded"), { { "userName", "x@x" }, { "realName", arabic } })
            << QStringList { QStringLiteral("N:") + hebrew, "-: added ", QStringLiteral("N:") + arabic,
                   "-: to the group" };
        // alice is the account's own user, so the sentence says "You" in place of her real name,
        // and that word is set off just like a name.
        QTest::newRow("the own user pins a text holding entities")
            << sent(QStringLiteral("alice@example.test"), QStringLiteral("Alice"), QStringLiteral("messagePinned"),
                   { { "msgID", 4 }, { "text", "&lt;x&gt; \uE000" } })
            << QStringList { "N:You", "-: Pinned ", "N:&lt;x&gt; \uE000" };
        // The file wins over the text: with hasFiles set the reference is "the file", and "words"
        // does not appear.
        QTest::newRow("a pinned file") << sent(eve, QStringLiteral("Eve"), QStringLiteral("messagePinned"),
            { { "msgID", 4 }, { "hasFiles", true }, { "text", "words" } })
                                       << QStringList { "N:Eve", "-: Pinned ", "N:the file" };
        // Neither name attribute is set, so the name is empty. Its run is left out altogether, the
        // words keep their leading space, and the sender's "Eve" does not step in.
        QTest::newRow("a member without a name")
            << sent(eve, QStringLiteral("Eve"), QStringLiteral("userLeft"), {}) << QStringList { "-: left the group" };
    }
    void servicePreviewsSetOffExactlyTheNames()
    {
        QFETCH(ChatV2::Message, message);
        QFETCH(QStringList, runs);
        Account account;
        ChatItem& group = account.add(chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team")));
        const QColor main = ThemeManager::instance()->color(ColorName::TxtMain);
        const TextRuns preview = MessagePreviewGenerator(account.context()).generate(MessageItem(group, message));
        QStringList written;
        QString text;
        for (const TextRun& run : preview) {
            QVERIFY(!run.italic);
            // Two colours are possible, unset or the main text colour. With this checked, the
            // validity of the colour alone is enough to tell "N:" from "-:" below.
            QVERIFY(!run.colour.isValid() || run.colour == main);
            written << (run.colour.isValid() ? QStringLiteral("N:") : QStringLiteral("-:")) + run.text;
            text += run.text;
        }
        QCOMPARE(written, runs);
        // The joined runs must equal the sentence that ServiceMessageHelper makes of the same
        // message, so cutting it into runs neither loses nor adds a character.
        QCOMPARE(text, ServiceMessageHelper::ToString(account.context().session(), message));
    }

private:
    // The counterpart of strongest() for opaque images: it takes the pixel with the smallest sum
    // of its channels. White has 765 and pure blue 255, and a blended edge lies in between, so the
    // full ink colour wins. A wholly white image returns white.
    static QColor strongestInk(const QImage& image)
    {
        QColor best = Qt::white;
        int darkest = 255 * 3;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const int sum = pixel.red() + pixel.green() + pixel.blue();
                if (sum < darkest) {
                    darkest = sum;
                    best = pixel;
                }
            }
        }
        return best;
    }

    static ChatV2::ServiceOperation serviceOperation(
        const QString& type, const QString& userName, const QString& realName);
};

ChatV2::ServiceOperation TestChatHelpers::serviceOperation(
    const QString& type, const QString& userName, const QString& realName)
{
    ChatV2::ServiceOperation operation;
    operation.setRawAttribute(QStringLiteral("type"), type);
    // The two names go together: an empty user name leaves out the real name too, even if one is
    // given.
    if (!userName.isEmpty()) {
        operation.setRawAttribute(QStringLiteral("userName"), userName);
        operation.setRawAttribute(QStringLiteral("realName"), realName);
    }
    return operation;
}

// Supplies main() with the application object that the widgets need and runs the slots of the
// class. The class is declared in a source file, so the output of moc has to be included after it
// for its meta-object to be built.
QTEST_MAIN(TestChatHelpers)
#include "tst_chathelpers.moc"
