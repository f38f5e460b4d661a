/*
 * Checks that the language manager offers the right languages, loads their translations and moves
 * the default locale along with them. Most tests switch the manager and then run two validators
 * and a GenericInfo, whose texts show which translations are active at that moment. The
 * process-wide manager and the default QLocale are shared by the tests, so state carries over from
 * one to the next, and QtTest runs the slots in the order they are declared. Tests that need other
 * translation folders build a second manager of their own on a given root. Expected log messages
 * are registered before the call that prints them, and a registered message that does not arrive
 * fails the test.
 */
#include "EnvironmentInfo/GenericInfo.h"
#include "Utils/FileSizeValidator.h"
#include "Utils/LanguageManager.h"
#include "Utils/PathValidator.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Texts of this library that the translations cover, as the user sees them now.
QString pathValidatorText()
{
    // The empty path makes validate() fail with the "Path is empty" text. The validator is built
    // anew for each call, so the text is made under the language in force now.
    PathValidator validator { QString() };
    validator.validate();
    return validator.localeErrorText();
}

QString sizeValidatorText()
{
    // The path names a folder that does not exist, so the text expected is the one for an invalid
    // path and the limit of 1 plays no part in it.
    FileSizeValidator validator(QStringLiteral("/no/such/folder/x"), 1);
    validator.validate();
    return validator.localeErrorText();
}

void expectMissingLocaleFolder(int times)
{
    // One ignoreMessage() call covers one message, so a message expected three times has to be
    // registered three times.
    for (int i = 0; i < times; ++i) {
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                QStringLiteral("^Dir with path ' \".+\" / locale ' not exists\\. No localization found\\.$")));
    }
}

} // namespace

class LanguageManagerTest : public QObject
{
    Q_OBJECT

private:
    // Switching languages changes the default locale of the whole process, so the value found at
    // the start is kept here and put back after the last test.
    QLocale m_originalLocale;

    // Switches the process-wide manager without the notice about an unchanged language.
    static void use(const QString& language)
    {
        auto& manager = LanguageManager::instance();
        // Tests call this helper first to start from a known language, whichever test or data row
        // ran before.
        if (manager.currentLanguage() != language) {
            manager.setCurrentLanguage(language);
        }
    }

private Q_SLOTS:
    void initTestCase() { m_originalLocale = QLocale(); }
    void cleanupTestCase() { QLocale::setDefault(m_originalLocale); }

    // Has to stay the first test: it expects the shared manager in its initial state, and any
    // earlier switch would change the current language.
    void embeddedTranslationsAreOffered()
    {
        auto& manager = LanguageManager::instance();
        QCOMPARE(&LanguageManager::instance(), &manager);
        QCOMPARE(manager.currentLanguage(), QStringLiteral("English")); // before any choice
        QCOMPARE(manager.allLanguages(), (QStringList { "English", "German", "Russian" }));
    }

    void switchingLoadsTheCompiledTranslations_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pathText");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("notice");

        QTest::newRow("German") << "German"
                                << "de_DE"
                                << "Pfad ist leer"
                                << "Pfad ist ungültig"
                                << "Informationstitel 'A' und Text 'B'";
        QTest::newRow("Russian") << "Russian"
                                 << "ru_RU"
                                 << "Путь пуст"
                                 << "Путь недействителен"
                                 << "Информация: заголовок 'A' и текст 'B'";
        // The empty locale column stands for LanguageManager::enLocale(); the test swaps it in
        // when it compares.
        QTest::newRow("English") << "English"
                                 << ""
                                 << "Path is empty"
                                 << "Path is not valid"
                                 << "Information title 'A' and text 'B'";
        // German comes a second time, after Russian and English, to show that a language can be
        // loaded again once others have replaced it.
        QTest::newRow("German again") << "German"
                                      << "de_DE"
                                      << "Pfad ist leer"
                                      << "Pfad ist ungültig"
                                      << "Informationstitel 'A' und Text 'B'";
    }

    void switchingLoadsTheCompiledTranslations()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, pathText);
        QFETCH(QString, sizeText);
        QFETCH(QString, notice);

        auto& manager = LanguageManager::instance();
        manager.setCurrentLanguage(language);
        QCOMPARE(manager.currentLanguage(), language);
        // A default-constructed QLocale is a copy of the default locale, so this checks that the
        // switch reached the whole process and not just the manager.
        QCOMPARE(QLocale(), locale.isEmpty() ? LanguageManager::enLocale() : QLocale(locale));
        QCOMPARE(pathValidatorText(), pathText);
        QCOMPARE(sizeValidatorText(), sizeText);
        QCOMPARE(GenericInfo(QStringLiteral("A"), QStringLiteral("B")).toQString(), notice);
    }

    void theSameLanguageTwiceKeepsItsTranslators()
    {
        auto& manager = LanguageManager::instance();
        use(QStringLiteral("Russian"));
        QTest::ignoreMessage(QtInfoMsg, "Reinstalling the same language is optional!");
        // Goes through the form that takes a QLocale. A locale given by its language alone must
        // still count as the current Russian, or the registered message would not appear.
        manager.setCurrentLanguage(QLocale(QLocale::Russian));
        QCOMPARE(manager.currentLanguage(), QStringLiteral("Russian"));
        QCOMPARE(pathValidatorText(), QStringLiteral("Путь пуст"));
    }

    void refusedLanguagesChangeNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("warning");
        // An empty name and an unknown one are both refused, but each with its own warning.
        QTest::newRow("empty") << ""
                               << "Current language is empty!";
        QTest::newRow("without translations") << "French"
                                              << "Current language is not supported!";
    }

    void refusedLanguagesChangeNothing()
    {
        QFETCH(QString, language);
        QFETCH(QString, warning);
        auto& manager = LanguageManager::instance();
        // German is neither the initial language nor the fallback, so a refused call that reset
        // the manager to English would be noticed.
        use(QStringLiteral("German"));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        manager.setCurrentLanguage(language);
        QCOMPARE(manager.currentLanguage(), QStringLiteral("German"));
        QCOMPARE(QLocale(), QLocale(QStringLiteral("de_DE")));
        QCOMPARE(pathValidatorText(), QStringLiteral("Pfad ist leer"));
    }

    void toLocale_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << "English" << LanguageManager::enLocale();
        QTest::newRow("Russian") << "Russian" << QLocale(QStringLiteral("ru_RU"));
        QTest::newRow("German") << "German" << QLocale(QStringLiteral("de_DE"));
        // Names without a known locale give the English one. With "French" the conversion falls
        // back quietly, while setCurrentLanguage() refuses the same name with a warning.
        QTest::newRow("French falls back") << "French" << LanguageManager::enLocale();
        QTest::newRow("empty falls back") << "" << LanguageManager::enLocale();
    }

    void toLocale()
    {
        QFETCH(QString, name);
        QFETCH(QLocale, locale);
        QCOMPARE(LanguageManager::toLocale(name), locale);
        QCOMPARE(LanguageManager::enLocale().language(), QLocale::English);
    }

    void everyFileOfTheLanguageIsInstalled()
    {
        use(QStringLiteral("English"));
        {
            // The macro must expand to a string literal, because QStringLiteral cannot take a
            // runtime value. The inner block ends this manager's life before the last two
            // comparisons.
            LanguageManager manager(QStringLiteral(LANGUAGE_TEST_APP_ROOT));
            // The list holds what this root provides: Russian alone, without the embedded German.
            QCOMPARE(manager.allLanguages(), QStringList { "Russian" });
            manager.setCurrentLanguage(QStringLiteral("Russian"));
            QCOMPARE(QLocale(), QLocale(QStringLiteral("ru_RU")));
            // The endings "(app)" and "(qt)" differ from the embedded Russian texts and from each
            // other, so the two comparisons together show that more than one file was installed.
            QCOMPARE(pathValidatorText(), QStringLiteral("Путь пуст (app)"));
            QCOMPARE(sizeValidatorText(), QStringLiteral("Путь недействителен (qt)"));
        }
        // Its translators left with it.
        QCOMPARE(pathValidatorText(), QStringLiteral("Path is empty"));
        QCOMPARE(sizeValidatorText(), QStringLiteral("Path is not valid"));
    }

    void withoutALocaleFolderOnlyEnglishIsOffered()
    {
        QTemporaryDir root;
        QFile stray(root.filePath(QStringLiteral("app_de.qm"))); // found only below a "locale" entry
        QVERIFY(stray.open(QIODevice::WriteOnly));

        // Registered before the constructor runs, because the constructor already looks for the
        // folders and reports those it misses.
        expectMissingLocaleFolder(3);
        LanguageManager manager(root.path());

        // The queries below report the missing folders again, so three more messages are due,
        // followed by one warning.
        expectMissingLocaleFolder(3);
        QTest::ignoreMessage(
            QtWarningMsg, "Translation files were not parsed. Setting of the current language is not possible!");
        QCOMPARE(manager.allLanguages(), QStringList { "English" });
        QCOMPARE(manager.currentLanguage(), QStringLiteral("English"));
    }

    void aBrokenFileIsReportedAndTheLanguageStillSwitches()
    {
        use(QStringLiteral("English"));
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("locale")));
        // The ending "_de" is what ties the file to German; its content is no valid translation,
        // so the language is offered but loading fails.
        QFile broken(root.filePath(QStringLiteral("locale/broken_de.qm")));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a translation") > 0);
        // Closing writes the buffered bytes to disk before the manager reads the file.
        broken.close();
        {
            LanguageManager manager(root.path());
            QTest::ignoreMessage(QtCriticalMsg,
                QRegularExpression(QStringLiteral(
                    "^Load localization file ' \".*/locale/broken_de\\.qm\" ' for language ' \"German\" ' failed!$")));
            manager.setCurrentLanguage(QStringLiteral("German"));
            QCOMPARE(manager.currentLanguage(), QStringLiteral("German"));
            QCOMPARE(QLocale(), QLocale(QStringLiteral("de_DE")));
            // Name and locale have moved to German, yet the text stays in the English of the
            // source because no translator was loaded.
            QCOMPARE(pathValidatorText(), QStringLiteral("Path is empty"));
            // The translator that never loaded cannot be removed from the application.
            QTest::ignoreMessage(QtCriticalMsg, "Remove translator failed!");
        }
    }
};

// Creates a QCoreApplication, which translators are installed on, without needing a display.
QTEST_GUILESS_MAIN(LanguageManagerTest)
#include "tst_languagemanager.moc"
