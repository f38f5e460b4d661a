// Seasonal styles from "Holidays/HolidaysConfigFile.json" beside the program: which entry is
// current on a day, the light and dark looks, the language, the switch, broken files, and
// the card button with its picture.

#include "../../Support/WindowWaits.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/HolidaysStyle.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

// Builds HolidaysStyle objects for fixed days and compares what they report with the configuration
// below. Before each test init() writes that file anew and resets language, theme and switch, so a
// test may change them freely, but it does so before it constructs the style it checks. The
// settings go to an INI file in a temporary folder, while configuration and pictures lie beside
// the test program, because the configured paths are resolved from there. The first two English
// entries overlap on 1 January 2025, and the third has empty looks.
const char* kConfig = R"({
  "English": { "holidays": [
    { "date": "31.12.2024", "duration": 1,
      "light": { "SplashScreen": "Holidays/splash.png", "ChatBackground": "/Holidays/chat.png",
                 "ChatTextColor": "#102030", "SidebarColor": "red", "CardButtonIcon": "Holidays/icon.png",
                 "CardButtonText": "Happy New Year", "CardImage": "Holidays/card.png" },
      "dark":  { "ChatTextColor": "#ffffff", "CardButtonText": "Dark New Year" } },
    { "date": "01.01.2025", "duration": 0,
      "light": { "ChatTextColor": "#000001", "CardButtonText": "Second entry" }, "dark": {} },
    { "date": "08.03.2025", "duration": 0, "light": {}, "dark": {} }
  ] },
  "Deutsch": { "holidays": [] }
})";

} // namespace

class HolidaysStyleTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Folder beside the test program; empty until initTestCase() sets it, and deleted with its
    // content by cleanupTestCase().
    QString m_holidays;

    // Replaces the whole file. The QFile closes when the function returns, so the text is on disk
    // before a test constructs its style.
    void writeConfig(const QByteArray& text)
    {
        QFile file(m_holidays + "/HolidaysConfigFile.json");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void setSetting(const QString& key, const QVariant& value)
    {
        GuiApplicationSettings::instance()->setValue(key, value);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before the first setSetting(), so that the values land in the temporary INI
        // file.
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath("app.ini"), QSettings::IniFormat));
        m_holidays = QCoreApplication::applicationDirPath() + "/Holidays";
        QVERIFY(QDir().mkpath(m_holidays));
        // The size is checked later for the splash picture and the card, and it must stay smaller
        // than the 400 x 300 window of the card test. No chat.png is made, as only its path is
        // compared.
        QImage small(40, 30, QImage::Format_ARGB32);
        small.fill(Qt::blue);
        QVERIFY(small.save(m_holidays + "/card.png"));
        QVERIFY(small.save(m_holidays + "/splash.png"));
        QVERIFY(small.save(m_holidays + "/icon.png"));
    }
    // This folder lies outside m_dir, so the temporary folder's own clean-up would leave it
    // behind.
    void cleanupTestCase() { QDir(m_holidays).removeRecursively(); }
    void init()
    {
        writeConfig(kConfig);
        setSetting("Language", "English");
        // 0 selects the light look; the dark look test sets 1.
        setSetting("SettingsWidget/Style", 0);
        setSetting("HolidaysStyle", true);
    }

    void currentOnItsDays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("textColor");
        // The duration counts the days after the first: 31.12.2024 with duration 1 covers 31
        // December and 1 January, and duration 0 is a single day.
        QTest::newRow("first day") << QDate(2024, 12, 31) << true << "#102030";
        // The first entry still covers 1 January, so it wins over the second.
        QTest::newRow("last day, overlapping") << QDate(2025, 1, 1) << true << "#102030";
        QTest::newRow("day after") << QDate(2025, 1, 2) << false << "";
        QTest::newRow("day before") << QDate(2024, 12, 30) << false << "";
        // The year counts as well; an entry does not come back each year.
        QTest::newRow("another year") << QDate(2023, 12, 31) << false << "";
        // An entry with empty looks is still current, it just has no text colour.
        QTest::newRow("one-day entry") << QDate(2025, 3, 8) << true << "";
    }
    void currentOnItsDays()
    {
        QFETCH(QDate, today);
        QFETCH(bool, valid);
        QFETCH(QString, textColor);
        HolidaysStyle style(today, nullptr);
        QCOMPARE(style.isValid(), valid);
        // Both answers agree here because init() leaves the switch on.
        QCOMPARE(style.isActivated(), valid);
        // An invalid QColor also has the name "#000000", so it is mapped to an empty string to
        // tell it from black.
        QCOMPARE(style.chatTextColor().isValid() ? style.chatTextColor().name() : QString(), textColor);
    }

    void readsTheLightLook()
    {
        HolidaysStyle style(QDate(2024, 12, 31), nullptr);
        const QString folder = QCoreApplication::applicationDirPath();
        // The configured path starts with a slash, yet the result has just one slash after the
        // program's folder.
        QCOMPARE(style.chatBackground(), folder + "/Holidays/chat.png");
        QCOMPARE(style.sidebarColor(), QColor(Qt::red));
        QCOMPARE(style.splash().size(), QSize(40, 30));
    }

    void theDarkLookFollowsTheTheme()
    {
        setSetting("SettingsWidget/Style", 1);
        HolidaysStyle style(QDate(2024, 12, 31), nullptr);
        QCOMPARE(style.chatTextColor(), QColor("#ffffff"));
        // The dark look names no splash picture or sidebar colour, and the values of the light
        // look do not fill the gaps.
        QVERIFY(style.splash().isNull());
        QVERIFY(!style.sidebarColor().isValid());
    }

    void invalidConfigurations_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("language");
        QTest::newRow("other language without holidays") << QByteArray(kConfig) << "Deutsch";
        // Unlike "Deutsch", which has an empty list, this language has no key in the file.
        QTest::newRow("unknown language") << QByteArray(kConfig) << "Français";
        QTest::newRow("syntax error") << QByteArray("{ \"English\": ") << "English";
        QTest::newRow("empty file") << QByteArray() << "English";
        // With duration 5 the entry would cover the tested day if its date were read; the form has
        // to be day.month.year, as in "31.12.2024".
        QTest::newRow("bad date") << QByteArray(R"({"English":{"holidays":[{"date":"2024-12-31","duration":5}]}})")
                                  << "English";
    }
    void invalidConfigurations()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, language);
        writeConfig(config);
        setSetting("Language", language);
        HolidaysStyle style(QDate(2024, 12, 31), nullptr);
        QVERIFY(!style.isValid());
        QVERIFY(!style.isActivated());
    }

    // Without the file there is no seasonal look, and nothing to report: a program that ships
    // none logs no critical at every start.
    void aMissingFileIsNoFault()
    {
        // The next test gets the file back from init().
        QVERIFY(QFile::remove(m_holidays + "/HolidaysConfigFile.json"));
        // Static, because a lambda can only become a plain message handler function if it captures
        // nothing; cleared below since it outlives the call.
        static QStringList criticals;
        criticals.clear();
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                  if (type == QtCriticalMsg)
                      criticals << text;
              });
        HolidaysStyle style(QDate(2024, 12, 31), nullptr);
        // Restored before the checks: a failing check returns at once and would leave the handler
        // in place, and its own output should go the usual way.
        qInstallMessageHandler(previous);
        QVERIFY(!style.isValid());
        QCOMPARE(criticals, QStringList());
    }

    void fullPathStaysBelowTheProgram_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "Holidays/a.png"
                                  << "/Holidays/a.png";
        QTest::newRow("leading slash") << "/Holidays/a.png"
                                       << "/Holidays/a.png";
    }
    void fullPathStaysBelowTheProgram()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(HolidaysStyle::fullPath(path), QCoreApplication::applicationDirPath() + expected);
    }

    void switchedOffHidesTheCardButton()
    {
        // The switch affects only isActivated(); the entry itself is still found and valid.
        setSetting("HolidaysStyle", false);
        HolidaysStyle style(QDate(2024, 12, 31), nullptr);
        QVERIFY(style.isValid());
        QVERIFY(!style.isActivated());
        QWidget window;
        auto* button = new QToolButton(&window);
        // A child of a hidden window is never visible, so the check below means something only
        // with the window shown. The button appears along with it and restyleCardButton() has to
        // hide it.
        window.show();
        style.restyleCardButton(button);
        QVERIFY(!button->isVisible());
        // The text is set even though the button is hidden.
        QCOMPARE(button->text(), QStringLiteral("Happy New Year"));
    }

    void theCardShowsItsPictureOverTheWindow()
    {
        HolidaysStyle style(QDate(2024, 12, 31), nullptr);
        QWidget window;
        window.resize(400, 300);
        auto* button = new QToolButton(&window);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        style.restyleCardButton(button);
        QVERIFY(button->isVisible());
        QVERIFY(!button->icon().isNull());
        // The click is what puts the card on the window; the restyled button carries that
        // connection.
        button->click();
        QLabel* card = nullptr;
        // The card has no accessor here, so it is found as the label below the window that holds a
        // picture; labels with text alone give a null pixmap and are passed over.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->pixmap(Qt::ReturnByValue).isNull()) {
                card = label;
            }
        }
        QVERIFY(card);
        // Smaller than the window: shown at its own size.
        QCOMPARE(card->size(), QSize(40, 30));
    }

    void aButtonWithNothingToShowStaysHidden()
    {
        // The entry is current and the switch is on, but the light look has neither icon nor text
        // for the button.
        writeConfig(R"({"English":{"holidays":[{"date":"31.12.2024","duration":0,"light":{},"dark":{}}]}})");
        HolidaysStyle style(QDate(2024, 12, 31), nullptr);
        QVERIFY(style.isActivated());
        QWidget window;
        auto* button = new QToolButton(&window);
        window.show();
        style.restyleCardButton(button);
        QVERIFY(!button->isVisible());
    }
};

// Creates a QApplication, which the widgets and pixmaps of these tests need.
QTEST_MAIN(HolidaysStyleTest)
#include "tst_holidaysstyle.moc"
