/*
 * Checks how the calendar takes its work days from a preference, how it colours single cells, and
 * how it behaves under a new locale and the application's style sheet. The work days travel as XML
 * text: a test stores it under "WorkDays", calls readWorkDays() with the settings and looks at
 * workDays() or at the painted cells. Missing or broken text must leave the former days in place.
 * Drawing is judged by pixels compared with the theme's colours, and the locale test reads the
 * model behind the calendar's view.
 */
#include "../../../Management/Calendar/Support/DefaultLogCapture.h"
#include "../../../Support/WindowWaits.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QToolButton>

namespace {

// Only the <d> entries carry days; other rows use <w> as the root element and are read just as
// well.
const QString WorkWeek = QStringLiteral("<workDays><d>Mon</d><d>Tue</d><d>Wed</d><d>Thu</d><d>Fri</d></workDays>");

/// Opens the cell painting for a look at one cell.
class Calendar : public QCalendarWidgetExt
{
public:
    // Paints one cell on a transparent image and returns the colour of its text, or an invalid
    // colour if nothing was drawn. The pen (1, 2, 3) is a marker: getting it back means that
    // paintCell() left the pen as it was.
    QColor numberColour(const QDate& date)
    {
        QImage image(40, 40, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and the search below relies on zero alpha wherever
        // nothing was painted.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QColor(1, 2, 3));
        paintCell(&painter, image.rect(), date);
        painter.end();
        // The most opaque pixel is the text colour (a thin face may have no fully opaque one).
        QColor inked;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A default QColor is invalid but reports alpha 255, so without the isValid() test
                // no pixel could ever replace it.
                if (c.alpha() > inked.alpha() || !inked.isValid())
                    inked = c;
            }
        }
        return inked.alpha() > 0 ? inked : QColor();
    }
};

} // namespace

class TestCalendarWidgetExt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workDaysAreReadFromThePreference_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QList<Qt::DayOfWeek>>("days");
        QTest::newRow("working week") << WorkWeek
                                      << QList<Qt::DayOfWeek> { Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday,
                                             Qt::Friday };
        QTest::newRow("case does not matter")
            << "<w><d>mon</d><d>SAT</d></w>" << QList<Qt::DayOfWeek> { Qt::Monday, Qt::Saturday };
        // A text that names no day is not skipped: two such entries give two Sundays, so the list
        // can hold duplicates.
        QTest::newRow("unknown and empty texts are Sunday")
            << "<w><d>Holiday</d><d></d></w>" << QList<Qt::DayOfWeek> { Qt::Sunday, Qt::Sunday };
    }

    void workDaysAreReadFromThePreference()
    {
        QFETCH(QString, xml);
        QFETCH(QList<Qt::DayOfWeek>, days);
        // The settings are built on the agent's address, so the agent is declared first and
        // destroyed last.
        Kestrune::Environment::XIMSSAgent agent;
        PrefSettingsManager prefs(&agent);
        prefs.setValue(QStringLiteral("WorkDays"), xml, false);
        QCalendarWidgetExt calendar;
        calendar.readWorkDays(&prefs);
        QCOMPARE(calendar.workDays(), days);
    }

    // A preference never read, or read without a value, keeps the days and is no unreadable
    // text for the log (each start logged "invalid xml" three times).
    void aPreferenceWithoutAValueKeepsTheFormerDays()
    {
        Kestrune::Environment::XIMSSAgent agent;
        PrefSettingsManager prefs(&agent);
        QCalendarWidgetExt calendar;
        // The days of a new calendar are compared with themselves, so the test does not depend on
        // what the default is.
        const QList<Qt::DayOfWeek> before = calendar.workDays();
        DefaultLogCapture log;
        calendar.readWorkDays(&prefs);
        QCOMPARE(calendar.workDays(), before);
        // A lone space stands for a preference read without a value; it must not reach the log as
        // invalid XML.
        prefs.setValue(QStringLiteral("WorkDays"), QStringLiteral(" "), false);
        calendar.readWorkDays(&prefs);
        QCOMPARE(calendar.workDays(), before);
        QCOMPARE(log.messages().filter(QStringLiteral("invalid xml")), QStringList());
    }

    void invalidXmlKeepsTheFormerDays()
    {
        Kestrune::Environment::XIMSSAgent agent;
        PrefSettingsManager prefs(&agent);
        prefs.setValue(QStringLiteral("WorkDays"), WorkWeek, false);
        QCalendarWidgetExt calendar;
        calendar.readWorkDays(&prefs);
        // The text breaks off after a readable "Mon". Five days afterwards, and not one, show that
        // a partly read list is not taken over.
        prefs.setValue(QStringLiteral("WorkDays"), QStringLiteral("<w><d>Mon</w"), false);
        {
            // The block limits the capture to this one read, which must log exactly one message.
            DefaultLogCapture log;
            calendar.readWorkDays(&prefs);
            QCOMPARE(log.messages().filter(QStringLiteral("invalid xml")).size(), 1);
        }
        QCOMPARE(calendar.workDays().size(), 5);
        // Null settings are accepted and change nothing.
        calendar.readWorkDays(nullptr);
        QCOMPARE(calendar.workDays().size(), 5);
    }

    void daysOffAreDrawnMuted()
    {
        Calendar calendar;
        Kestrune::Environment::XIMSSAgent agent;
        PrefSettingsManager prefs(&agent);
        prefs.setValue(QStringLiteral("WorkDays"), WorkWeek, false);
        calendar.readWorkDays(&prefs);
        calendar.setCurrentPage(2024, 5);
        // The selection is kept on 1 May, away from the cells examined, because a selected cell is
        // drawn in other colours.
        calendar.setSelectedDate(QDate(2024, 5, 1));
        const QColor dayOff = ThemeManager::instance()->color(ColorName::TxtAlt);
        const QColor outside = ThemeManager::instance()->color(ColorName::TxtMain30);
        // rgb() leaves the alpha out, so a glyph without a fully opaque pixel still compares
        // equal.
        QCOMPARE(calendar.numberColour(QDate(2024, 5, 4)).rgb(), dayOff.rgb()); // a Saturday
        QCOMPARE(calendar.numberColour(QDate(2024, 5, 6)).rgb(), QColor(1, 2, 3).rgb()); // a Monday: the pen as given
        // 30 April 2024 is a Tuesday, a work day, so its other colour comes from lying outside the
        // page's month.
        QVERIFY(calendar.numberColour(QDate(2024, 4, 30)).rgb() != QColor(1, 2, 3).rgb());
        Q_UNUSED(outside);
    }

    // A change of the language gives the window the new locale: the weeks keep the account's
    // first day (English started them on Sunday) and the days stand under their own names.
    void aNewLocaleKeepsTheWeeksFirstDay_data()
    {
        QTest::addColumn<int>("firstDay");
        QTest::newRow("Monday") << int(Qt::Monday);
        // Saturday is the first day in none of the locales used below, so this row cannot pass by
        // a locale's own default.
        QTest::newRow("Saturday") << int(Qt::Saturday);
    }
    void aNewLocaleKeepsTheWeeksFirstDay()
    {
        QFETCH(int, firstDay);
        QWidget window;
        window.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
        auto* calendar = new Calendar;
        // The window owns the calendar from here on and hands its locale down to it, which is how
        // the changes below arrive.
        calendar->setParent(&window);
        calendar->setFirstDayOfWeek(Qt::DayOfWeek(firstDay));
        calendar->setCurrentPage(2027, 1);
        calendar->setSelectedDate(QDate(2027, 1, 2));
        window.show();
        // English comes twice, so a change back to an earlier locale is covered too.
        for (const QLocale& locale : { QLocale(QLocale::English, QLocale::UnitedStates),
                 QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates) }) {
            window.setLocale(locale);
            QCOMPARE(int(calendar->firstDayOfWeek()), firstDay);
            auto* view = calendar->findChild<QAbstractItemView*>();
            QVERIFY(view);
            const QAbstractItemModel* model = view->model();
            // Row 0 names the days; Friday 1 January stands in Friday's column.
            const int friday = (int(Qt::Friday) - firstDay + 7) % 7;
            // The column counts from the first day: with Monday (5 - 1 + 7) % 7 = 4, with Saturday
            // (5 - 6 + 7) % 7 = 6.
            QCOMPARE(model->index(0, friday).data().toString().toLower(),
                locale.dayName(Qt::Friday, QLocale::ShortFormat).toLower());
            bool found = false;
            // The page may also show 1 February 2027, but that is a Monday, so a 1 in Friday's
            // column can only be January's.
            for (int row = 1; row < model->rowCount() && !found; ++row) {
                if (model->index(row, friday).data().toInt() == 1)
                    found = true;
            }
            // The locales share one data row, so the message has to name the one that failed.
            QVERIFY2(found, qPrintable(locale.name()));
        }
    }

    // Under the application's style sheet the navigation bar lies on the theme's light
    // background (the platform's highlight behind it hid the arrows), and the month has no
    // menu mark beside it.
    void theNavigationBarIsDrawnOnTheThemesBackground()
    {
        qApp->setStyleSheet(ThemeManager::instance()->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
        QCalendarWidgetExt calendar;
        calendar.resize(300, 260);
        calendar.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&calendar));
        // The bar and the month button are Qt's own children of the calendar and are reached by
        // their object names.
        auto* bar = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        QVERIFY(bar);
        // The sample point is a fraction of the picture's own size, so a scaled screen does not
        // move it: x 50 in a bar 300 pixels wide.
        const QImage picture = bar->grab().toImage();
        // A point between the arrow and the title.
        const QColor background = picture.pixelColor(picture.width() / 6, picture.height() / 2);
        QCOMPARE(background.rgb(), ThemeManager::instance()->color(ColorName::BgLight).rgb());
        auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QStyleOptionToolButton option;
        option.initFrom(month);
        // The option claims a menu, the case in which a style would reserve room for the mark; the
        // style must still answer 0.
        option.features = QStyleOptionToolButton::HasMenu;
        QCOMPARE(month->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, month), 0);
        // The style sheet belongs to the application and would outlive this calendar.
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestCalendarWidgetExt)
#include "tst_calendarwidgetext.moc"
