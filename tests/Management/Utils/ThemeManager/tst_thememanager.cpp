/*
 * Tests ThemeManager: loading themes from JSON, looking up colours by role or by file name,
 * switching themes, and expanding style sheets with @import and var(--name). Fixtures are written
 * into one temporary directory or come from the test data folder. Tests that only read the shipped
 * themes share one manager, shipped(), which has to stay on theme 0, Light; tests that switch
 * themes or load other files build their own. An expected log line is announced with ignoreMessage
 * before the call that logs it, and a line that never arrives fails the test.
 */
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include "Utils/Gui/ThemeManager.h"

namespace {

// setAlphaF rounds the opacity to QColor's 16-bit alpha, 0.9 to 58982 of 65535. An eight-digit
// #AARRGGBB literal is coarser, 230 of 255, and would not compare equal.
QColor withOpacity(const char* name, double opacity)
{
    QColor color { QLatin1String(name) };
    color.setAlphaF(opacity);
    return color;
}

} // namespace

class TestThemeManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The name may contain folders, which are created first. An existing file is overwritten, so a
    // test can write the same fixture again for each row. The QFile closes as it goes out of
    // scope, so the content is written out before the caller uses the path.
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }

    // A theme file from a JSON text; the manager reads it at construction.
    QString themeFile(const QByteArray& json)
    {
        static int counter = 0;
        return write(QStringLiteral("themes/%1.json").arg(++counter), json);
    }

    static QString dataFile(const char* name)
    {
        // The macro has to be a string literal set by the build, since it is joined to the slash
        // at compile time.
        return QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + QLatin1String(name);
    }

    // Created on first use and kept until the program ends. Do not call setCurrentTheme on it:
    // several slots expect the colours of Light, such as #ff007aff for accent, whatever ran before
    // them.
    static ThemeManager* shipped()
    {
        static ThemeManager manager(ThemeManager::defaultThemeFile());
        return &manager;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void shippedThemes()
    {
        const QVector<ColorScheme> themes = shipped()->themes();
        QCOMPARE(themes.size(), 2);
        QCOMPARE(themes.at(0).name(), QStringLiteral("Light"));
        QCOMPARE(themes.at(1).name(), QStringLiteral("Space"));
        for (const ColorScheme& theme : themes) {
            // Each shipped theme has to give a valid colour to each role, so a new ColorName needs
            // an entry in both themes.
            QCOMPARE(theme.colors().size(), ColorNameCount);
            for (int role = 0; role < ColorNameCount; ++role)
                QVERIFY2(theme.color(ColorName(role)).isValid(), qPrintable(theme.name() + QString::number(role)));
        }
        QCOMPARE(shipped()->currentTheme(), QStringLiteral("Light"));
        QVERIFY(shipped()->readColorsJson().startsWith(QLatin1Char('[')));
    }

    void shippedColours_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<ColorName>("role");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("Light accent") << 0 << ColorName::Accent << QColor(QStringLiteral("#007AFF"));
        QTest::newRow("Light txt-main") << 0 << ColorName::TxtMain << withOpacity("#000000", 0.9);
        QTest::newRow("Light fg-line-2") << 0 << ColorName::FgLine2 << withOpacity("#000000", 0.03);
        QTest::newRow("Light error-50 is opaque") << 0 << ColorName::Error50 << QColor(QStringLiteral("#A5281F"));
        QTest::newRow("Space bg-dark") << 1 << ColorName::BgDark << QColor(QStringLiteral("#16222D"));
        QTest::newRow("Space txt-alt-30") << 1 << ColorName::TxtAlt30 << withOpacity("#FFFFFF", 0.2);
        QTest::newRow("Space bg-calendar-yellow") << 1 << ColorName::BgCalendarYellow << withOpacity("#F5B000", 0.3);
    }

    void shippedColours()
    {
        QFETCH(int, theme);
        QFETCH(ColorName, role);
        QFETCH(QColor, expected);
        QCOMPARE(shipped()->themes().at(theme).color(role), expected);
    }

    void setCurrentThemeEmitsThenSwitches()
    {
        ThemeManager manager(ThemeManager::defaultThemeFile());
        QString seenDuringSignal;
        // Sender and receiver live in one thread, so the lambda runs inside setCurrentTheme. At
        // that moment currentTheme() still gives the old name; a slot has to take the new one,
        // "Space", from the signal's argument.
        connect(&manager, &ThemeManager::currentThemeChanged, this,
            [&](const QString&) { seenDuringSignal = manager.currentTheme(); });
        QSignalSpy spy(&manager, &ThemeManager::currentThemeChanged);

        manager.setCurrentTheme(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Space"));
        QCOMPARE(seenDuringSignal, QStringLiteral("Light")); // the signal comes first
        QCOMPARE(manager.currentTheme(), QStringLiteral("Space"));
        QCOMPARE(manager.color(ColorName::BgDark), QColor(QStringLiteral("#16222D")));
        // colorString writes alpha first, #AARRGGBB in lower case, so an opaque colour starts with
        // ff.
        QCOMPARE(manager.colorString(ColorName::Accent), QStringLiteral("#ff0068d9"));
        QCOMPARE(manager.currentColorScheme().name(), QStringLiteral("Space"));

        // The same index again still emits.
        manager.setCurrentTheme(1);
        QCOMPARE(spy.count(), 2);
    }

    void errorTextStaysReadableOnTheDialogBackground_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<ColorName>("chosen");
        // Light: "error" #FB3A3A on white is kept. Space: "error" #B12626 on #212E37 is near 2:1,
        // so the lighter "error-50" #E9726A is taken.
        QTest::newRow("Light keeps error") << 0 << ColorName::Error;
        QTest::newRow("Space takes error-50") << 1 << ColorName::Error50;
    }
    void errorTextStaysReadableOnTheDialogBackground()
    {
        QFETCH(int, theme);
        QFETCH(ColorName, chosen);
        ThemeManager manager(ThemeManager::defaultThemeFile());
        manager.setCurrentTheme(theme);
        // The first role is kept if it stands out enough from the third; otherwise the second is
        // returned. The colours come from the current theme, so the theme has to be set before.
        const ColorName taken = manager.readableTextColor(ColorName::Error, ColorName::Error50, ColorName::BgLight);
        QCOMPARE(taken, chosen);
        QVERIFY(ThemeManager::contrastRatio(manager.color(taken), manager.color(ColorName::BgLight)) >= 3.0);
    }

    void contrastRatioOfKnownPairs()
    {
        // Black on white is 21:1, that is (1 + 0.05) / (0 + 0.05); scaling by ten and rounding
        // hides floating-point error.
        QCOMPARE(qRound(ThemeManager::contrastRatio(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(ThemeManager::contrastRatio(Qt::white, Qt::white), 1.0);
        // Symmetric.
        QCOMPARE(ThemeManager::contrastRatio(QColor(0x11, 0x22, 0x33), QColor(0xEE, 0xDD, 0xCC)),
            ThemeManager::contrastRatio(QColor(0xEE, 0xDD, 0xCC), QColor(0x11, 0x22, 0x33)));
    }

    void indexOutOfRangeIsLoggedAndIgnored_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("past the end") << 2;
        QTest::newRow("negative") << -1;
    }

    void indexOutOfRangeIsLoggedAndIgnored()
    {
        QFETCH(int, index);
        ThemeManager manager(ThemeManager::defaultThemeFile());
        QSignalSpy spy(&manager, &ThemeManager::currentThemeChanged);
        // The double spaces belong to the text, which has to match exactly. Two themes are loaded,
        // so 2 is the first index past the end.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Theme index  %1  out of range  2").arg(index)));
        manager.setCurrentTheme(index);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(manager.currentTheme(), QStringLiteral("Light"));
    }

    void colorSchemeByIsCaseSensitive()
    {
        QVERIFY(shipped()->colorSchemeBy(QStringLiteral("space")).isNull());
        const ColorScheme space = shipped()->colorSchemeBy(QStringLiteral("Space"));
        QVERIFY(!space.isNull());
        QCOMPARE(space.color(ColorName::Link), QColor(QStringLiteral("#3395FF")));
    }

    void copyFromAndOpacity()
    {
        ThemeManager manager(dataFile("copy-from.json"));
        const QVector<ColorScheme> themes = manager.themes();
        QCOMPARE(themes.size(), 5);

        const ColorScheme derived = themes.at(1);
        QCOMPARE(derived.colors().size(), 2);
        QCOMPARE(derived.color(ColorName::Link), withOpacity("#445566", 0.5));
        // Opacity 0 counts as absent: opaque.
        QCOMPARE(derived.color(ColorName::Accent), QColor(QStringLiteral("#abcdef")));
        // Derived has its own accent, which must not change the earlier theme's.
        QCOMPARE(themes.at(0).color(ColorName::Accent), QColor(QStringLiteral("#112233")));

        // A later theme cannot be copied from: only the theme's own entries.
        const ColorScheme forward = themes.at(2);
        QCOMPARE(forward.colors().size(), 1);
        // Both sides have been through QColor's rounding, which makes 0.05 into 3277 / 65535,
        // about 0.050004, so a plain 0.05 would not compare equal.
        QCOMPARE(forward.color(ColorName::Error).alphaF(), QColor(withOpacity("#ff0000", 0.05)).alphaF());
        QVERIFY(themes.at(4).colors().isEmpty());
    }

    // What the QML colour tables read: a theme's colours by the file's names, copied ones and
    // opacities as the manager holds them; nothing for a name the file lacks (case counts).
    void colorsOfGivesTheThemesColoursByTheirFileNames()
    {
        ThemeManager manager(dataFile("copy-from.json"));
        const QVariantMap derived = manager.colorsOf(QStringLiteral("Derived"));
        // QVariantMap keeps its keys sorted, so the list is alphabetical whatever the order in the
        // file.
        QCOMPARE(derived.keys(), QStringList({ QStringLiteral("accent"), QStringLiteral("link") }));
        QCOMPARE(derived.value(QStringLiteral("accent")).value<QColor>(), QColor(QStringLiteral("#abcdef")));
        QCOMPARE(derived.value(QStringLiteral("link")).value<QColor>(), withOpacity("#445566", 0.5));
        QVERIFY(manager.colorsOf(QStringLiteral("derived")).isEmpty());
        QVERIFY(manager.colorsOf(QStringLiteral("Nowhere")).isEmpty());

        const QVariantMap space = shipped()->colorsOf(QStringLiteral("Space"));
        QCOMPARE(space.size(), int(ColorNameCount));
        const ColorScheme scheme = shipped()->colorSchemeBy(QStringLiteral("Space"));
        QCOMPARE(space.value(QStringLiteral("accent-30")).value<QColor>(), scheme.color(ColorName::Accent30));
        QCOMPARE(space.value(QStringLiteral("bg-medium")).value<QColor>(), scheme.color(ColorName::BgMedium));
    }

    void unknownRoleIsStoredAsBgDark()
    {
        // Role names are case-sensitive, so 'Accent' is not the role accent: it is logged and its
        // colour lands on BgDark. The message comes from the constructor, so it has to be expected
        // before the manager is built.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Unhandled value 'Accent'$")));
        ThemeManager manager(dataFile("unknown-role.json"));
        QCOMPARE(manager.themes().at(0).color(ColorName::BgDark), QColor(QStringLiteral("#010203")));
    }

    void missingOrBrokenThemeFileLeavesNoThemes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("no-such.json"));
        QTest::newRow("not json") << themeFile("this is not json");
        QTest::newRow("object root") << dataFile("object-root.json");
    }

    void missingOrBrokenThemeFileLeavesNoThemes()
    {
        QFETCH(QString, path);
        ThemeManager manager(path);
        QVERIFY(manager.themes().isEmpty());
        // With no themes, index 0 is already out of range, and each lookup below logs that once.
        // One ignoreMessage covers one message, so each call needs its own.
        QTest::ignoreMessage(QtCriticalMsg, "Theme index  0  out of range  0");
        QVERIFY(!manager.color(ColorName::Accent).isValid());
        QTest::ignoreMessage(QtCriticalMsg, "Theme index  0  out of range  0");
        QCOMPARE(manager.colorString(ColorName::Accent), QString());
        QTest::ignoreMessage(QtCriticalMsg, "Theme index  0  out of range  0");
        QVERIFY(manager.currentColorScheme().isNull());
        QTest::ignoreMessage(QtCriticalMsg, "Theme index  0  out of range  0");
        QCOMPARE(manager.currentTheme(), QString());

        // The sheet exists and uses a variable, so the empty result comes from the missing theme
        // and not from an unreadable file.
        const QString sheet = write(QStringLiteral("empty-theme/main.css"), "QLabel { color: var(--accent); }");
        QTest::ignoreMessage(QtCriticalMsg, "Theme index  0  out of range  0");
        QCOMPARE(manager.applyTheme(sheet), QString());
    }

    void readColorsJsonStopsAtNul()
    {
        // Without the explicit size the constructor would stop at the NUL. 38 is 29 bytes of JSON,
        // the NUL, seven bytes of garbage and the literal's own terminator.
        const QString path = themeFile(QByteArray("[{\"name\": \"A\", \"colors\": []}]\0garbage", 38));
        ThemeManager manager(path);
        QCOMPARE(manager.readColorsJson(), QStringLiteral("[{\"name\": \"A\", \"colors\": []}]"));
        QCOMPARE(manager.themes().size(), 1);
    }

    // The import is looked up next to the file that names it, and variables in the included text
    // are replaced as well.
    void styleSheetIncludeAndVariables()
    {
        const QString top = write(QStringLiteral("simple/top.css"), "@import 'accent.css';");
        write(QStringLiteral("simple/accent.css"), "QLabel { color: var(--accent); }");
        QCOMPARE(shipped()->applyTheme(top), QStringLiteral("QLabel { color: #ff007aff; }"));
    }

    void styleSheetVariables_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("expected");
        // txt-main is a prefix of txt-main-50, so a name has to be matched up to its closing
        // bracket. In the results 80 is an alpha of about one half, and e6, 230 of 255, is the 0.9
        // of txt-main.
        QTest::newRow("longer name is not split") << QByteArray("a{color:var(--txt-main-50)} b{color:var(--txt-main)}")
                                                  << QStringLiteral("a{color:#80000000} b{color:#e6000000}");
        QTest::newRow("unknown variable stays")
            << QByteArray("a{color:var(--no-such-role)}") << QStringLiteral("a{color:var(--no-such-role)}");
        QTest::newRow("every occurrence")
            << QByteArray("var(--link) var(--link)") << QStringLiteral("#ff007aff #ff007aff");
        QTest::newRow("case-sensitive") << QByteArray("var(--Accent)") << QStringLiteral("var(--Accent)");
    }

    void styleSheetVariables()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, expected);
        // The row's name becomes the file name, so it must be valid in a path.
        const QString path = write(QStringLiteral("variables/%1.css").arg(QTest::currentDataTag()), sheet);
        QCOMPARE(shipped()->applyTheme(path), expected);
    }

    // A file's own text comes first with its @import lines emptied, then its includes, last one
    // first, each followed by its own includes. Here main leaves two blank lines and "main",
    // settings/main follows with two blank lines and "settings", then Other, then About, and a.css
    // comes last. In a style sheet a later rule wins over an equally specific earlier one, so this
    // order decides which file prevails.
    void includesAreAppendedDepthFirstLastFirst()
    {
        // main includes a and settings/main; settings/main includes About (relative to settings/).
        const QString main
            = write(QStringLiteral("order/main.css"), "@import 'a.css';\n@import 'settings/main.css';\nmain\n");
        write(QStringLiteral("order/a.css"), "a\n");
        write(QStringLiteral("order/settings/main.css"), "@import 'About.css';\n@import 'Other.css';\nsettings\n");
        write(QStringLiteral("order/settings/About.css"), "about\n");
        write(QStringLiteral("order/settings/Other.css"), "other\n");
        QCOMPARE(shipped()->applyTheme(main), QStringLiteral("\n\nmain\n\n\nsettings\nother\nabout\na\n"));
    }

    // The file name runs to the last quote on the line, so two imports on one line are read as one
    // and the whole stretch is removed. Each @import needs a line of its own. Both files are
    // written here, so their absence from the result is not a matter of missing files.
    void twoIncludesOnOneLineFormOneGreedyName()
    {
        const QString main = write(QStringLiteral("greedy/main.css"), "@import 'x.css'; @import 'y.css';\nrest");
        write(QStringLiteral("greedy/x.css"), "x");
        write(QStringLiteral("greedy/y.css"), "y");
        // The one name "x.css'; @import 'y.css" names no file: nothing is added.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(".*")));
        QCOMPARE(shipped()->applyTheme(main), QStringLiteral("\nrest"));
    }

    // An import of a file already included is removed and adds nothing. In "two files", main gives
    // an empty line and "main", then b.css adds "b", its import of main having been dropped from
    // the same line, and there it ends.
    void includeCycleEnds_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("self") << QStringLiteral("cycle-self") << QStringLiteral("\nself");
        QTest::newRow("two files") << QStringLiteral("cycle-two") << QStringLiteral("\nmain\nb\n");
        QTest::newRow("through a folder") << QStringLiteral("cycle-nested") << QStringLiteral("\nmain\n\nnested\n");
    }

    void includeCycleEnds()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        write(QStringLiteral("cycle-self/main.css"), "@import 'main.css';\nself");
        write(QStringLiteral("cycle-two/main.css"), "@import 'b.css';\nmain\n");
        write(QStringLiteral("cycle-two/b.css"), "@import 'main.css';b\n");
        write(QStringLiteral("cycle-nested/main.css"), "@import 'sub/nested.css';\nmain\n");
        // Relative to sub/: "../main.css" is the top-level file again.
        write(QStringLiteral("cycle-nested/sub/nested.css"), "@import '../main.css';\nnested\n");

        // One warning is expected per row. In the nested case this needs sub/../main.css to be
        // recognised as main.css, so paths have to be compared in a normalised form.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is included more than once; skipped$")));
        QCOMPARE(shipped()->applyTheme(m_dir.filePath(folder + QStringLiteral("/main.css"))), expected);
    }

    void shippedStyleSheetExpandsCompletely_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("Light") << 0;
        QTest::newRow("Space") << 1;
    }

    void shippedStyleSheetExpandsCompletely()
    {
        QFETCH(int, theme);
        ThemeManager manager(ThemeManager::defaultThemeFile());
        manager.setCurrentTheme(theme);
        const QString sheet = manager.applyTheme(QStringLiteral(":/QmlResources/Styles/main.css"));
        QVERIFY(sheet.contains(QLatin1String("QToolTip")));
        QVERIFY(sheet.contains(QLatin1String("treeViewSettingsTabs"))); // settings/main.css
        QVERIFY(sheet.contains(QLatin1String("labelVersion"))); // settings/AboutTab.css
        // An unknown variable stays in the output, as styleSheetVariables shows, so a leftover
        // here means the shipped sheet names a role the manager does not know.
        QVERIFY(!sheet.contains(QLatin1String("var(--")));
        QVERIFY(!sheet.contains(QLatin1String("@import")));
        QVERIFY(sheet.contains(manager.colorString(ColorName::BgHint)));
    }

    // Eight threads race to make the first call to instance(). No other slot here calls it; if an
    // earlier one did, the object would already exist and the race would go untested.
    void instanceIsOneAcrossThreads()
    {
        std::vector<std::thread> threads;
        std::atomic<ThemeManager*> seen[8];
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&seen, i] { seen[i] = ThemeManager::instance(); });
        // Join before comparing: a failing QCOMPARE returns at once, and destroying a thread that
        // is still joinable ends the program. The lambdas also hold a reference to seen, which
        // must outlive them.
        for (std::thread& thread : threads)
            thread.join();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(seen[i].load(), ThemeManager::instance());
        QCOMPARE(ThemeManager::instance()->themes().size(), 2);
        // Made on a worker thread, it still belongs to the application's
        // thread, where QML connects to its signal.
        QCOMPARE(ThemeManager::instance()->thread(), QCoreApplication::instance()->thread());
    }
};

// QColor needs no GUI application, but the last test compares against the application's thread, so
// a QCoreApplication has to exist; this macro makes one.
QTEST_GUILESS_MAIN(TestThemeManager)
#include "tst_thememanager.moc"
