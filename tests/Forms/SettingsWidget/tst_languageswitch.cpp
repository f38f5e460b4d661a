// The interface language chosen on the general tab: the sidebar, the settings window and its
// tree of tabs take the new language at once, without a restart, and go back to English when
// the user chooses it again; the choice is what the next start switches to.

#include "../../Support/WindowWaits.h"
#include "SettingsTestSupport.h"

#include "Application/Startup/StartupSteps.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/SettingsContract/SettingsModel.h"
#include "Forms/SettingsWidget/SettingsTabs/AnsweringMachine/AnsweringMachineWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/GeneralSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/Autoarchive/AutoarchiveTab.h"
#include "Forms/SettingsWidget/SettingsTabs/ModulesTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Utils/LanguageManager.h"

#include <QtCore/QModelIndex>
#include <QtGui/QKeySequence>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using namespace MainWindowTest;
using namespace SettingsTest;
using Type = MainSidebar::WidgetType;

namespace {

/// What the user sees of the sidebar and the settings window, as one line.
QString shownTexts(const MainSidebar& sidebar, SettingsWidget& window)
{
    QStringList texts;
    for (Type type : { Type::Home, Type::Mails, Type::Contacts, Type::Calendars, Type::Files, Type::Tasks,
             Type::Settings, Type::Downloads })
        texts << sidebar.buttonBy(type)->text();
    texts << sidebar.buttonProfile()->text();
    SettingsModel* model = window.model();
    const QModelIndex general = model->index(0, 0);
    texts << general.data().toString();
    for (int row = 0; row < model->rowCount(general); ++row)
        texts << model->index(row, 0, general).data().toString();
    texts << window.saveButton()->text() << window.revertButton()->text();
    // Pages that are not shown follow too.
    if (auto* modules = dynamic_cast<ModulesTab*>(window.tab(SettingsTabType::Modules)))
        texts << modules->row(AgentModules::Module::Files)->name->text();
    if (auto* autoReply = dynamic_cast<AnsweringMachineWidget*>(window.tab(SettingsTabType::AnsweringMachine)))
        texts << autoReply->ui().labelAM->text() << autoReply->ui().toolButtonClearContacts->text();
    if (auto* archiving = dynamic_cast<AutoarchiveTab*>(window.tab(SettingsTabType::Autoarchive))) {
        texts << archiving->createFirstButton()->text();
        if (auto* heading = archiving->findChild<QLabel*>(QStringLiteral("settingsGroupTitle")))
            texts << heading->text();
    }
    return texts.join(QLatin1String(" | "));
}

} // namespace

class LanguageSwitchTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    QString m_english;

    /// Chooses @p language on the general tab and saves through the settings window, as the user does.
    static void chooseAndSave(SettingsWidget& window, const QString& language)
    {
        auto* tab = dynamic_cast<GeneralSettingsTab*>(window.tab(SettingsTabType::General));
        QVERIFY(tab);
        const int item = tab->languageBox()->findData(language);
        QVERIFY2(item >= 0, qPrintable(language));
        tab->languageBox()->setCurrentIndex(item);
        MessageBoxWatcher boxes;
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!boxes.seen.isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_english = QLocale::languageToString(QLocale::English);
    }
    void cleanupTestCase() { delete m_env; }
    void init()
    {
        m_env->reset();
        LanguageManager::instance().setCurrentLanguage(m_english);
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
    }
    void cleanup() { LanguageManager::instance().setCurrentLanguage(m_english); }

    void sidebarAndSettingsFollowTheLanguageAtOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("texts");
        QTest::newRow("German") << QStringLiteral("German")
                                << QStringLiteral(
                                       "Start | E-Mail | Kontakte | Kalender | Dateien | Aufgaben | "
                                       "Einstellungen | Dateiverlauf | Profil | Allgemein | Geräte | "
                                       "Audio und Video | Benachrichtigungen | Zugriffsrechte | "
                                       "Speichern | Zurücksetzen | Dateien | Automatische Antwort | Leeren | "
                                       "Erstellen | Automatische E-Mail-Archivierung");
        QTest::newRow("Russian") << QStringLiteral("Russian")
                                 << QStringLiteral("Главная | Почта | Контакты | Календарь | Файлы | Задачи | "
                                                   "Настройки | Загрузки | Профиль | Общие | Устройства | "
                                                   "Аудио и видео | Уведомления | Права доступа | "
                                                   "Сохранить | Отменить | Файлы | Автоответ | Очистить | Создать | "
                                                   "Автоматическая архивация почты");
    }

    void sidebarAndSettingsFollowTheLanguageAtOnce()
    {
        QFETCH(QString, language);
        QFETCH(QString, texts);
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        MainSidebar sidebar;
        sidebar.resize(80, 1000);
        sidebar.show();
        SettingsWidget window;
        window.initialize();
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        const QString english = shownTexts(sidebar, window);
        QCOMPARE(english,
            QStringLiteral("Home | Mails | Contacts | Calendar | Files | Tasks | Settings | File History | Profile | "
                           "General | Devices | Audio and Video | Notifications | Access Control List | Save | "
                           "Revert | Files | Auto-reply | Clear | Create | Automatic mail archiving"));

        // Given English, when the user saves another language, then the open windows show it.
        chooseAndSave(window, language);
        QCOMPARE(LanguageManager::instance().currentLanguage(), language);
        QTRY_COMPARE(shownTexts(sidebar, window), texts);
        // The module keeps its key, and the tooltip names both in the new language.
        QAbstractButton* mails = sidebar.buttonBy(Type::Mails);
        QCOMPARE(mails->shortcut(), QKeySequence(QStringLiteral("Ctrl+2")));
        // (The key is named in the new language too: "Strg+2" in German.)
        QCOMPARE(mails->toolTip(),
            QStringLiteral("%1 (%2)").arg(mails->text(), mails->shortcut().toString(QKeySequence::NativeText)));
        // A window made after the switch starts in the new language.
        MainSidebar later;
        QCOMPARE(later.buttonBy(Type::Settings)->text(), sidebar.buttonBy(Type::Settings)->text());

        // Back to English, again without a restart.
        chooseAndSave(window, m_english);
        QTRY_COMPARE(shownTexts(sidebar, window), english);
        QCOMPARE(mails->shortcut(), QKeySequence(QStringLiteral("Ctrl+2")));
    }

    // The tabs whose forms are built in code look their texts up in the context lupdate gives
    // them (their form class), so they follow the language like the rest; day names come from
    // the interface's locale.
    void tabsBuiltInCodeFollowTheLanguage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("calendar") << int(SettingsTabType::Calendar) << QStringLiteral("Work time")
                                  << QStringLiteral("Рабочее время");
        QTest::newRow("calendar's days") << int(SettingsTabType::Calendar) << QStringLiteral("Mon")
                                         << QLocale(QLocale::Russian).standaloneDayName(1, QLocale::ShortFormat);
        QTest::newRow("contacts") << int(SettingsTabType::Contacts) << QStringLiteral("Default contacts folder")
                                  << QStringLiteral("Папка контактов по умолчанию");
        QTest::newRow("notifications") << int(SettingsTabType::Notification) << QStringLiteral("Emails")
                                       << QStringLiteral("Письма");
        QTest::newRow("signature") << int(SettingsTabType::SignatureAndFont) << QStringLiteral("Signature")
                                   << QStringLiteral("Подпись");
    }

    void tabsBuiltInCodeFollowTheLanguage()
    {
        QFETCH(int, tab);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        MainSidebar sidebar;
        SettingsWidget window;
        window.initialize();
        auto* page = dynamic_cast<QWidget*>(window.tab(SettingsTabType(tab)));
        QVERIFY(page);
        const auto texts = [page] {
            QStringList all;
            for (QWidget* widget : page->findChildren<QWidget*>())
                if (const QString text = widget->property("text").toString(); !text.isEmpty())
                    all << text;
            return all;
        };
        QVERIFY2(texts().contains(english), qPrintable(texts().join(QLatin1String(" | "))));
        chooseAndSave(window, QStringLiteral("Russian"));
        QTRY_VERIFY2(texts().contains(russian), qPrintable(texts().join(QLatin1String(" | "))));
        QVERIFY(!texts().contains(english));
    }

    void theChosenLanguageIsTheLanguageOfTheNextStart()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        {
            SettingsWidget window;
            window.initialize();
            chooseAndSave(window, QStringLiteral("Russian"));
        }
        m_env->settings->sync();
        QCOMPARE(m_env->settings->value(QStringLiteral("Language")).toString(), QStringLiteral("Russian"));

        // The next start: English until the start-up step reads the stored choice.
        LanguageManager::instance().setCurrentLanguage(m_english);
        StartupSteps::setLanguage();
        QCOMPARE(LanguageManager::instance().currentLanguage(), QStringLiteral("Russian"));
        MainSidebar sidebar;
        QCOMPARE(sidebar.buttonBy(Type::Mails)->text(), QStringLiteral("Почта"));
    }
};

QTEST_MAIN(LanguageSwitchTest)
#include "tst_languageswitch.moc"
