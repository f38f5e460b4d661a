// The general tab: what it shows for a fresh settings file, which local settings a save
// writes and the restart notice it shows, revert through the settings window, and the
// command line with which the feedback button starts the companion tool.

#include "SettingsTestSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/GeneralSettingsTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"

#include "Agent/DatabaseDir.h"
#include "Application/CommandLineOptions.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Utils/LanguageManager.h"

#include <LibUi/Checkbox.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QTimeZone>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>

using namespace MainWindowTest;
using namespace SettingsTest;

namespace {

// One call of the tab's launcher as the feedback test records it. The test compares program and
// arguments with what it expects, so no process has to start.
struct Launch
{
    QString program;
    QStringList arguments;
};

/// A zone the system lists that differs from @p zone.
QString otherZone(const QString& zone)
{
    // The result differs from the argument for every input: "Asia/Tokyo" gives Auckland, and
    // Auckland itself gives Berlin. A fixed zone would be no change on a machine that already runs
    // in it, and the save test would then find no TimeZone key.
    const QString first = QStringLiteral("Pacific/Auckland");
    return zone == first ? QStringLiteral("Europe/Berlin") : first;
}

} // namespace

// Most tests here drive a GeneralSettingsTab on its own, with loadSettings() and saveSettings()
// called directly; windowSavesAndRevertsTheTab goes through the whole settings window. What was
// written is checked through stored(), which returns an exact list, so an unexpected extra key
// fails a test just as a missing one does.
class GeneralSettingsTest : public QObject
{
    Q_OBJECT

private:
    // Created once for all tests and reset before each of them, so its settings must not be relied
    // on from one test to the next.
    Environment* m_env = nullptr;

    /// The keys the settings file holds, with their values, as "key=value".
    QStringList stored() const
    {
        // sync() writes out pending changes and reads in those made through other settings objects
        // on the same file, so the keys listed below are current.
        m_env->settings->sync();
        QStringList lines;
        const QStringList keys = m_env->settings->allKeys();
        // Save writes every tab: the local settings of the notifications, file storage and
        // audio and video tabs, the mail tabs' "showAttachImg" and "UseDefaultFontSettings", and the
        // auto-archive tab's rules are theirs.
        static const QRegularExpression others(
            QStringLiteral("^(NotificationSettings|MediaDevices)/|^Storage|^showAttachImg$|^UseDefaultFontSettings$|/"
                           "EmailArchivationSystem/"));
        // Matching keys are left out. "^Storage" drops any key with that prefix, and the archive
        // alternative has no anchor, so it matches in the middle of a key too. A local setting
        // newly saved by another tab turns up in these lists until the pattern covers it.
        for (const QString& key : keys) {
            if (!others.match(key).hasMatch())
                lines << key + QLatin1Char('=') + m_env->settings->value(key).toString();
        }
        // Expected lists must therefore be written in sorted order, for example HighDpiScaling,
        // then SettingsWidget/Style, then TimeZone.
        lines.sort();
        return lines;
    }

private Q_SLOTS:
    void initTestCase() { m_env = new Environment; }
    void cleanupTestCase() { delete m_env; }
    // Qt Test calls this before each test function and before each data row, so one row's saved
    // values don't reach the next.
    void init() { m_env->reset(); }

    void freshSettingsShowTheDefaults()
    {
        GeneralSettingsTab tab;
        tab.loadSettings();
        // Comes first because button(0) and button(1) below would return null for a missing id; a
        // failed QVERIFY leaves the function before they are used.
        QVERIFY(tab.styleGroup()->buttons().size() >= 2);
        QCOMPARE(tab.styleGroup()->checkedId(), 0);
        QCOMPARE(tab.styleGroup()->button(0)->text(), QStringLiteral("Classic"));
        QCOMPARE(tab.styleGroup()->button(1)->text(), QStringLiteral("Space"));
        QVERIFY(tab.highDpiBox()->isChecked());
        QVERIFY(tab.holidaysBox()->isChecked());
        QCOMPARE(tab.timeZoneBox()->currentText(), QString::fromUtf8(BaseApplicationSettings::systemTimeZoneId()));
        QCOMPARE(tab.languageBox()->currentData().toString(), LanguageManager::instance().currentLanguage());
        // Every language is offered by its own name, whatever the current one.
        QStringList offered;
        for (int i = 0; i < tab.languageBox()->count(); ++i)
            offered << tab.languageBox()->itemText(i);
        QCOMPARE(
            offered, (QStringList { QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Русский") }));
        // The number of zones depends on the system, so the test only asks that the box offers no
        // fewer than Qt lists.
        QVERIFY(tab.timeZoneBox()->count() >= QTimeZone::availableTimeZoneIds().size());
    }

    void storedValuesAreShown()
    {
        m_env->settings->setValue(QStringLiteral("SettingsWidget/Style"), 1);
        m_env->settings->setValue(QStringLiteral("HighDpiScaling"), false);
        m_env->settings->setValue(QStringLiteral("HolidaysStyle"), false);
        m_env->settings->setValue(QStringLiteral("TimeZone"), QStringLiteral("Asia/Tokyo"));
        GeneralSettingsTab tab;
        tab.loadSettings();
        QCOMPARE(tab.styleGroup()->checkedId(), 1);
        QVERIFY(!tab.highDpiBox()->isChecked());
        QVERIFY(!tab.holidaysBox()->isChecked());
        QCOMPARE(tab.timeZoneBox()->currentText(), QStringLiteral("Asia/Tokyo"));

        // A style index without a button checks none.
        m_env->settings->setValue(QStringLiteral("SettingsWidget/Style"), 7);
        tab.loadSettings();
        // QButtonGroup reports -1 when no button is checked. Button 1 was still checked from the
        // first load, so this also shows that a reload clears an earlier choice.
        QCOMPARE(tab.styleGroup()->checkedId(), -1);
    }

    void saveWritesTheChangesAndNamesThem_data()
    {
        QTest::addColumn<bool>("space");
        QTest::addColumn<bool>("otherZone");
        QTest::addColumn<bool>("highDpiOff");
        QTest::addColumn<bool>("holidaysOff");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("notices");

        // %1 takes the names of all changes at once: three changes give a single notice with the
        // names joined by commas, not three notices.
        const QString restart = QStringLiteral("Maerlune: Changing the %1 requires a restart of the application.");
        QTest::newRow("nothing changed") << false << false << false << false << QStringList() << QStringList();
        QTest::newRow("theme") << true << false << false << false
                               << QStringList { QStringLiteral("SettingsWidget/Style=1") }
                               << QStringList { restart.arg(QStringLiteral("theme")) };
        // The zone to pick is known only once the tab is loaded, so the row holds the marker
        // %zone% and the test puts the real name in before comparing.
        QTest::newRow("theme, zone and scaling")
            << true << true << true << false
            << QStringList { QStringLiteral("HighDpiScaling=false"), QStringLiteral("SettingsWidget/Style=1"),
                   QStringLiteral("TimeZone=%zone%") }
            << QStringList { restart.arg(QStringLiteral("theme, time zone, high DPI scaling")) };
        // This change is stored like the others but expects no notice.
        QTest::newRow("holiday look alone") << false << false << false << true
                                            << QStringList { QStringLiteral("HolidaysStyle=false") } << QStringList();
    }

    void saveWritesTheChangesAndNamesThem()
    {
        QFETCH(bool, space);
        QFETCH(bool, otherZone);
        QFETCH(bool, highDpiOff);
        QFETCH(bool, holidaysOff);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, notices);

        GeneralSettingsTab tab;
        tab.loadSettings();
        // The leading :: is needed because the fetched bool otherZone hides the function of the
        // same name.
        const QString zone = ::otherZone(tab.timeZoneBox()->currentText());
        if (space)
            tab.styleGroup()->button(1)->click();
        if (otherZone)
            tab.timeZoneBox()->setCurrentText(zone);
        if (highDpiOff)
            tab.highDpiBox()->setChecked(false);
        if (holidaysOff)
            tab.holidaysBox()->setChecked(false);

        // Has to exist before the save, since the notice appears while saveSettings() runs.
        MessageBoxWatcher boxes;
        tab.saveSettings();

        keys.replaceInStrings(QStringLiteral("%zone%"), zone);
        QCOMPARE(stored(), keys);
        QCOMPARE(boxes.seen, notices);

        // Saving again finds nothing new to write or tell.
        MessageBoxWatcher again;
        // Loading again makes the stored values the tab's starting point. The second watcher has
        // its own list, so the notice from the first save is not counted again.
        tab.loadSettings();
        tab.saveSettings();
        QCOMPARE(stored(), keys);
        QCOMPARE(again.seen, QStringList());
    }

    void languageSwitchesAtOnceAndRetranslates()
    {
        GeneralSettingsTab tab;
        tab.loadSettings();
        LanguageManager& languages = LanguageManager::instance();
        const QString before = languages.currentLanguage();
        const QStringList all = languages.allLanguages();
        // Picks the first language, or the second if the first is current. With a single language
        // this would be index 1, past the end, so the skip below must stay ahead of all.at(other).
        const int other = all.indexOf(before) == 0 ? 1 : 0;
        if (all.size() < 2)
            QSKIP("only one interface language is built in");
        // Looks the entry up by its data, so the box need not list the languages in the order of
        // allLanguages().
        tab.languageBox()->setCurrentIndex(tab.languageBox()->findData(all.at(other)));
        MessageBoxWatcher boxes;
        tab.saveSettings();
        QCOMPARE(languages.currentLanguage(), all.at(other));
        QCOMPARE(stored(), QStringList { QStringLiteral("Language=") + all.at(other) });
        // The switch is done: no box claims that a restart is needed for it.
        QCOMPARE(boxes.seen, QStringList());
        // The language manager is shared by the whole process, and later tests compare notices in
        // the language that was current at the start.
        languages.setCurrentLanguage(before);
    }

    // A restart notice saved together with a new language names the changes in that language.
    void theRestartNoticeNamesTheChangesInTheNewLanguage()
    {
        GeneralSettingsTab tab;
        tab.loadSettings();
        LanguageManager& languages = LanguageManager::instance();
        const QString before = languages.currentLanguage();
        const QString german = QLocale::languageToString(QLocale::German);
        if (!languages.allLanguages().contains(german))
            QSKIP("German is not built in");
        // A theme change is needed as well, because a new language alone brings up no box.
        tab.styleGroup()->button(1)->click();
        tab.languageBox()->setCurrentIndex(tab.languageBox()->findData(german));
        MessageBoxWatcher boxes;
        tab.saveSettings();
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the following tests in German. The watcher already holds the text.
        languages.setCurrentLanguage(before);
        QCOMPARE(boxes.seen,
            QStringList { QStringLiteral(
                "Maerlune: Die \u00c4nderung (Design) wird erst nach einem Neustart der Anwendung wirksam.") });
    }

    void windowSavesAndRevertsTheTab()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        SettingsWidget window;
        window.initialize();
        // The cast gives null for a missing tab and for one of another class, so the next check
        // covers both.
        auto* tab = dynamic_cast<GeneralSettingsTab*>(window.tab(SettingsTabType::General));
        QVERIFY(tab);
        QCOMPARE(window.model()->index(0, 0).data().toString(), QStringLiteral("General"));

        // Revert shows the stored values again and writes nothing.
        tab->styleGroup()->button(1)->click();
        tab->highDpiBox()->setChecked(false);
        QTest::mouseClick(window.revertButton(), Qt::LeftButton);
        QCOMPARE(tab->styleGroup()->checkedId(), 0);
        QVERIFY(tab->highDpiBox()->isChecked());
        QCOMPARE(stored(), QStringList());

        // Save writes the change; the restart notice comes before the window's own box.
        tab->highDpiBox()->setChecked(false);
        MessageBoxWatcher boxes;
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        QCOMPARE(stored(), QStringList { QStringLiteral("HighDpiScaling=false") });
        // Only the first box is compared because the window shows its own afterwards. value(0)
        // gives an empty string if no box was seen, where at(0) would be out of range.
        QCOMPARE(boxes.seen.value(0),
            QStringLiteral("Maerlune: Changing the high DPI scaling requires a restart of the application."));
    }

    void feedbackStartsTheToolForTheCurrentAccount_data()
    {
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("flatpak");
        QTest::newRow("TLS") << true << false;
        QTest::newRow("plain HTTP") << false << false;
        QTest::newRow("flatpak") << true << true;
    }

    void feedbackStartsTheToolForTheCurrentAccount()
    {
        QFETCH(bool, ssl);
        QFETCH(bool, flatpak);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        alice->getConnectionInfo()->setServer(QStringLiteral("mail.example.test"));
        alice->getConnectionInfo()->setRemotePort(ssl ? 11443 : 11080);
        alice->getConnectionInfo()->setSSL(ssl);
        QStringList commandLine { QStringLiteral("maerlune") };
        if (flatpak)
            commandLine << QStringLiteral("--flatpak");
        QVERIFY(CommandLineOptions::instance()->setArguments(commandLine));

        GeneralSettingsTab tab;
        QVector<Launch> launches;
        // Stands in for starting a process and reports success. It captures launches by reference,
        // so the tab must not be clicked once that list is gone.
        tab.setLauncher([&launches](const QString& program, const QStringList& arguments) {
            launches << Launch { program, arguments };
            return true;
        });
        QTest::mouseClick(tab.feedbackButton(), Qt::LeftButton);
        // The command line is shared by the whole process, so --flatpak is taken back before the
        // comparisons, any of which may leave the function early.
        QVERIFY(CommandLineOptions::instance()->setArguments({ QStringLiteral("maerlune") }));

        QCOMPARE(launches.size(), 1);
        QStringList expected;
        if (flatpak)
            expected << QStringLiteral("TolvaneRunner");
        // The order counts, as the lists are compared item by item. In the flatpak row the tool's
        // name is the first argument and flatpak-spawn the program; in the other rows the
        // arguments begin with -l.
        expected << QStringLiteral("-l") << DATABASE_DIR << QStringLiteral("--locale")
                 << LanguageManager::instance().currentLanguage() << QStringLiteral("--domain")
                 << (ssl ? QStringLiteral("mail.example.test:11443") : QStringLiteral("mail.example.test:11080"))
                 << QStringLiteral("--login") << QStringLiteral("alice") << QStringLiteral("--type")
                 << QStringLiteral("Feedback");
        if (ssl)
            expected << QStringLiteral("--ssl");
        QCOMPARE(launches.first().program,
            flatpak ? QStringLiteral("flatpak-spawn")
                    : QCoreApplication::applicationDirPath() + QStringLiteral("/TolvaneRunner"));
        QCOMPARE(launches.first().arguments, expected);
        // Joining the arguments finds the word inside a longer argument too; contains() on the
        // list would match only a whole one.
        QVERIFY(!launches.first().arguments.join(QLatin1Char(' ')).contains(QStringLiteral("secret")));
    }

    // Adds no account and relies on the reset in init(), as the test before it added alice.
    void feedbackWithoutAnAccountOnlyTellsSo()
    {
        GeneralSettingsTab tab;
        int launches = 0;
        tab.setLauncher([&launches](const QString&, const QStringList&) {
            ++launches;
            return true;
        });
        MessageBoxWatcher boxes;
        QTest::mouseClick(tab.feedbackButton(), Qt::LeftButton);
        QCOMPARE(launches, 0);
        QCOMPARE(boxes.seen,
            QStringList { QStringLiteral("Maerlune: Sign in to an account to send feedback with the log files.") });
    }
};

QTEST_MAIN(GeneralSettingsTest)
#include "tst_generalsettings.moc"
