// The module tabs that edit an account's server preferences are built by the settings window
// before any account is current (the main window makes it at start-up): they are built
// without a report and bind the account that is current when the settings load.

#include "ModuleTabsSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/CalendarSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/ContactSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/DialerSettingsTab.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Calendar/CalendarsManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

using namespace MainWindowTest;
using namespace SettingsTest;

class ModuleTabsBindingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CalendarsManager::registerPlugin(); }

    void tabsBuiltWithoutAnAccountBindTheOneCurrentAtTheirLoad()
    {
        Environment env;
        env.reset();
        QVERIFY(!AgentManager::instance()->getCurrentAgent());
        AssertionRecorder recorder;
        AssertionRecorder::reports().clear();
        SettingsWidget widget;
        widget.initialize();
        widget.updateSettings();
        auto* calendar = dynamic_cast<CalendarSettingsTab*>(widget.tab(SettingsTabType::Calendar));
        auto* contacts = dynamic_cast<ContactSettingsTab*>(widget.tab(SettingsTabType::Contacts));
        auto* dialer = dynamic_cast<DialerSettingsTab*>(widget.tab(SettingsTabType::Dialer));
        QVERIFY(calendar && contacts && dialer);
        // Saving unbound tabs writes nothing and reports nothing.
        widget.tab(SettingsTabType::Contacts)->saveSettings();
        widget.tab(SettingsTabType::Dialer)->saveSettings();
        widget.tab(SettingsTabType::Calendar)->saveSettings();
        QCOMPARE(AssertionRecorder::reports(), QStringList());

        // The account comes, its store holds values: the next load shows them.
        Kestrune::Environment::XIMSSAgent* alice
            = env.addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTRY_COMPARE(AgentManager::instance()->getCurrentAgent(), alice);
        auto* prefs = alice->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        prefs->setValue(QStringLiteral("AlternativeContact"), QStringLiteral("+1 555 0199"), false);
        prefs->setValue(QStringLiteral("WeekStart"), QStringLiteral("Thu"), false);
        prefs->setValue(QStringLiteral("ServerSearch"), QStringLiteral("YES"), false);
        // The settings load again (as when the server's preferences have been read).
        widget.onCancelClicked();
        QTRY_COMPARE(dialer->alternativeContactEdit()->text(), QStringLiteral("+1 555 0199"));
        QCOMPARE(calendar->form().comboBoxWeekStart->currentIndex(), 4);
        QVERIFY(calendar->form().widgetDefaultFirstWeekDay->isChecked());
        QVERIFY(contacts->form().btnDefaultServerSearch->isChecked());

        // Bound now, Save writes to alice's store; a preference the store does not hold, shown
        // at its (unknown) default, is not reset.
        dialer->alternativeContactEdit()->setText(QStringLiteral("+1 555 0142"));
        dialer->saveSettings();
        QCOMPARE(prefs->value(QStringLiteral("AlternativeContact")), QStringLiteral("+1 555 0142"));
        calendar->saveSettings();
        contacts->saveSettings();
        QCoreApplication::processEvents();
        QCOMPARE(prefs->value(QStringLiteral("WeekStart")), QStringLiteral("Thu"));
        for (const char* name : { "CalendarBox", "WorkDays", "PublishFreeBusy", "ContactsBox", "EnableDomainBooks" })
            QVERIFY2(!prefs->contains(QLatin1String(name)), name);
        QCOMPARE(AssertionRecorder::reports(), QStringList());
        LiveServer::removeAccounts();
    }
};

QTEST_MAIN(ModuleTabsBindingTest)
#include "tst_moduletabsbinding.moc"
