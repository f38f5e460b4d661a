// The settings window: its tree of the tabs the current account has, in the fixed order;
// Save and Revert across the tabs; opening a tab by its type; and the modules, home and
// about tabs' loading and saving.

#include "../../Support/WindowWaits.h"
#include "SettingsTestSupport.h"

#include "Forms/SettingsContract/SettingsTabItem.h"
#include "Forms/SettingsWidget/SettingsTabs/AboutTab.h"
#include "Forms/SettingsWidget/SettingsTabs/HomeSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/ModulesTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"

#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Application/Updater/UpdateManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeView>

#include <algorithm>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

/// The tree of an account with every module.
const QString EveryModuleTree = QStringLiteral(
    "General(Devices, Audio and Video, Notifications, Access Control List), Modules(Home window, Mail(Signature and "
    "font, Encryption, Mail Rules, Message Tags, Answering Machine, Identities, Autoarchive), Chats, Contacts, Dialer, "
    "Calendar, "
    "File Storage), "
    "Accounts, About");

QString flatten(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    // Titles only, in row order, with children in parentheses after their parent: a tree
    // comparison thus checks order and nesting at once.
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString part = index.data().toString();
        if (model.rowCount(index) > 0)
            part += QLatin1Char('(') + flatten(model, index) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

template <typename Tab>
Tab* tabOf(const SettingsWidget& window, SettingsTabType type)
{
    // The cast gives null when the page of that type is of another class than the test expects.
    return dynamic_cast<Tab*>(window.tab(type));
}

/// The stored switched-off modules of the account's row in the accounts table.
AgentModules::Modules storedDisabledModules(XIMSSAgent* agent)
{
    // Reads the table afresh instead of the account's connection info in memory, so a test can
    // tell a value that was saved from one that was only set.
    AgentConnectionDbProvider provider(agent->database());
    const auto rows = provider.selectAll();
    for (const auto& row : rows)
        if (row->getLogin() == agent->getConnectionInfo()->getLogin())
            return row->disabledModules();
    // Returned when no row has the login; it equals none of the sets the tests expect, so a
    // missing row fails the comparison.
    return AgentModules::Modules(0xFFFF);
}

} // namespace

// The tests share one environment, but init() resets it before each test and each data row, so a
// test adds the accounts it needs itself and none is left from the test before.
class SettingsWidgetTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        // The about tab shows this version and compares offered ones with it, so the rows of the
        // update test depend on it.
        QCoreApplication::setApplicationVersion(QStringLiteral("3.2.1"));
    }
    void cleanupTestCase() { delete m_env; }
    void init() { m_env->reset(); }

    void theTreeOffersTheTabsOfTheAccountsModulesInTheFixedOrder_data()
    {
        QTest::addColumn<AgentModules::Modules>("modules");
        QTest::addColumn<QString>("tree");
        // The mail section stands under Modules and holds the mail tabs; Trusted Addresses
        // waits for the account's settings, which these accounts have not.
        QTest::newRow("every module") << allModules() << EveryModuleTree;
        // Masking one flag out of the full set must take away just its own entry: "Home window"
        // goes and all the others keep their places.
        QTest::newRow("no home page")
            << (allModules() & ~AgentModules::Modules(Module::Home))
            << QStringLiteral("General(Devices, Audio and Video, Notifications, Access Control List), Modules(Mail("
                              "Signature and font, Encryption, Mail Rules, Message Tags, Answering Machine, "
                              "Identities, Autoarchive), Chats, Contacts, "
                              "Dialer, Calendar, File Storage), Accounts, About");
        // "Modules" stays although nothing is left under it, and is therefore written without
        // parentheses.
        QTest::newRow("preferences only")
            << AgentModules::MinimalModules()
            << QStringLiteral(
                   "General(Devices, Audio and Video, Notifications, Access Control List), Modules, Accounts, About");
    }
    void theTreeOffersTheTabsOfTheAccountsModulesInTheFixedOrder()
    {
        QFETCH(AgentModules::Modules, modules);
        QFETCH(QString, tree);
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), modules);
        SettingsWidget window;
        // The constructor leaves the tree empty; initialize() fills it, so the account has to be
        // there before that call.
        QCOMPARE(window.model()->rowCount(), 0);
        window.initialize();
        QCOMPARE(flatten(*window.model()), tree);
        // The first entry is current, its page shown, and the tree expanded.
        QCOMPARE(window.treeView()->currentIndex(), window.model()->index(0, 0));
        QCOMPARE(window.currentTab()->tabType(), SettingsTabType::General);
        QCOMPARE(window.windowTitle(), QStringLiteral("Settings"));
        // Only an entry with children can be expanded, hence the condition.
        if (window.model()->rowCount(window.model()->index(0, 0)) > 0)
            QVERIFY(window.treeView()->isExpanded(window.model()->index(0, 0)));
        // The tabs keep the building order, whatever the tree shows, and every page is a tab.
        QVector<int> ranks;
        // Equal ranks would pass too: the check is that no tab stands before one of a lower rank.
        for (ISettingsTab* tab : window.tabs())
            ranks << SettingsWidget::buildingRank(tab->tabType());
        QVERIFY(std::is_sorted(ranks.begin(), ranks.end()));
        // The tab widget holds pages for tabs that are not in the tree as well, so its count goes
        // with tabs() and not with the number of entries.
        QCOMPARE(window.findChild<QTabWidget*>(QStringLiteral("tabWidget"))->count(), window.tabs().size());
    }

    void theSaveButtonsFollowTheOpenTabAndAMissingEntryChangesNothing()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        SettingsWidget window;
        window.initialize();
        window.resize(900, 600);
        window.show();
        // isVisible() is true only for a child of a window that is shown, so the checks of the
        // buttons have to wait for the window.
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QVERIFY(window.actionButtons()->isVisible());
        window.activateSettingsTab(SettingsTabType::About);
        QCOMPARE(window.currentTab()->tabType(), SettingsTabType::About);
        QVERIFY(!window.actionButtons()->isVisible());
        // The overload taking a plain number has to open the same page as the one taking the type.
        window.activateSettingsTab(int(SettingsTabType::Home));
        QCOMPARE(window.currentTab()->tabType(), SettingsTabType::Home);
        QVERIFY(window.actionButtons()->isVisible());
        QVERIFY(!window.hintWidget()->isVisible());
        // No entry of that type: the open page stays.
        window.activateSettingsTab(SettingsTabType::Calls);
        QCOMPARE(window.currentTab()->tabType(), SettingsTabType::Home);
        QCOMPARE(window.saveButton()->text(), QStringLiteral("Save"));
        QCOMPARE(window.revertButton()->text(), QStringLiteral("Revert"));
    }

    // Two accounts are needed to tell a rebuild from none: a rebuild goes back to the first entry,
    // so the open About page shows whether one took place.
    void moduleChangesRebuildTheTreeOnlyForTheCurrentAccount()
    {
        XIMSSAgent* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        XIMSSAgent* bob = m_env->addAccount(QStringLiteral("bob"), QStringLiteral("Bob"), allModules());
        // The first account added becomes the current one, and adding bob does not change that.
        QCOMPARE(AgentManager::instance()->getCurrentAgent(), alice);
        SettingsWidget window;
        window.initialize();
        window.activateSettingsTab(SettingsTabType::About);
        Environment::changeModules(bob, AgentModules::MinimalModules());
        QCOMPARE(flatten(*window.model()), EveryModuleTree);
        // Bob's change left the page alone; the same change for alice below rebuilds the tree and
        // opens General.
        QCOMPARE(window.currentTab()->tabType(), SettingsTabType::About);

        Environment::changeModules(alice, AgentModules::MinimalModules());
        QCOMPARE(flatten(*window.model()),
            QStringLiteral(
                "General(Devices, Audio and Video, Notifications, Access Control List), Modules, Accounts, About"));
        QCOMPARE(window.currentTab()->tabType(), SettingsTabType::General);

        // Taking bob as current shows his tabs (he has lost the home page too).
        Environment::changeModules(bob, allModules());
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        QCOMPARE(flatten(*window.model()), EveryModuleTree);
    }

    void saveWritesEveryTabEvenHiddenOnesAndSaysSoOnce()
    {
        // Given an account without the home page, whose home tab is not in the tree,
        XIMSSAgent* alice = m_env->addAccount(
            QStringLiteral("alice"), QStringLiteral("Alice"), allModules() & ~AgentModules::Modules(Module::Home));
        auto* prefs = alice->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        SettingsWidget window;
        window.initialize();
        // The home tab has no entry here, but the window still owns it and hands it out, so it can
        // hold values that Save must write.
        QVERIFY(!window.model()->tabItem(SettingsTabType::Home));
        auto* home = window.homeSettingsTab();
        home->ownValueButton()->setChecked(true);
        home->addressEdit()->setText(QStringLiteral("intranet.example.test"));
        auto* modules = tabOf<ModulesTab>(window, SettingsTabType::Modules);
        // Only this switch is touched. Home also ends up among the switched-off modules, because
        // the server does not offer it and its switch is off for that reason.
        modules->row(Module::Calls)->switcher->setChecked(false);

        // when the user saves on the modules page,
        MessageBoxWatcher boxes;
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);

        // then both tabs are written, and the window tells so once, after the Answering
        // Machine tab (saved too) has said that it cannot reach the server.
        QCOMPARE(boxes.seen, offlineSaveBoxes());
        QCOMPARE(prefs->value(QStringLiteral("MaerluneStartPage")), QStringLiteral("http://intranet.example.test"));
        // Both places are checked: the connection info in memory, and the accounts table, from
        // which the value would be read again.
        QCOMPARE(alice->getConnectionInfo()->disabledModules(), AgentModules::Modules(Module::Calls | Module::Home));
        QCOMPARE(storedDisabledModules(alice), AgentModules::Modules(Module::Calls | Module::Home));
    }

    void revertShowsTheStoredValuesAgain()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        SettingsWidget window;
        window.initialize();
        auto* modules = tabOf<ModulesTab>(window, SettingsTabType::Modules);
        // Checked first, because otherwise a switch that was off from the start would make the
        // rest of the test meaningless.
        QVERIFY(modules->row(Module::Calls)->switcher->isChecked());
        modules->row(Module::Calls)->switcher->setChecked(false);
        window.homeSettingsTab()->ownValueButton()->setChecked(true);
        window.homeSettingsTab()->addressEdit()->setText(QStringLiteral("typed.example.test"));
        // Revert is pressed on the first page, while the changes are on two others: it reloads
        // every tab and not just the open one.
        QTest::mouseClick(window.revertButton(), Qt::LeftButton);
        QVERIFY(modules->row(Module::Calls)->switcher->isChecked());
        QVERIFY(!window.homeSettingsTab()->ownValueButton()->isChecked());
        // Nothing was stored for this account, so the field goes back to the built-in address.
        QCOMPARE(window.homeSettingsTab()->addressEdit()->text(), HomeSettingsTab::builtInStartPage());
    }

    void theModulesTabShowsWhatTheServerOffersAndStoresWhatIsSwitchedOff()
    {
        // The server offers no calls; the old chats were switched off before, and so was mail
        // (in another way: this tab never switches mail).
        XIMSSAgent* alice = m_env->addAccount(
            QStringLiteral("alice"), QStringLiteral("Alice"), allModules() & ~AgentModules::Modules(Module::Calls));
        // Set before the window is made, since the tab reads these flags when the settings load.
        alice->getConnectionInfo()->setDisabledModules(AgentModules::Modules(Module::Chats) | Module::Mail);
        SettingsWidget window;
        window.initialize();
        auto* tab = tabOf<ModulesTab>(window, SettingsTabType::Modules);
        // Describes a row as its switch position followed by what is special about it, so "on"
        // alone means switched on, usable, without a note and shown. isVisibleTo(tab) asks whether
        // the row would show if the tab did; isVisible() would be false throughout, as this window
        // is never shown.
        const auto state = [tab](Module module) {
            const ModulesTab::Row* row = tab->row(module);
            return QStringLiteral("%1%2%3%4")
                .arg(row->switcher->isChecked() ? QStringLiteral("on") : QStringLiteral("off"))
                .arg(row->switcher->isEnabled() ? QString() : QStringLiteral(" greyed"))
                .arg(row->disabledNote->isVisibleTo(tab) ? QStringLiteral(" noted") : QString())
                .arg(row->frame->isVisibleTo(tab) ? QString() : QStringLiteral(" hidden"));
        };
        QCOMPARE(state(Module::Home), QStringLiteral("on"));
        QCOMPARE(state(Module::ChatsV2), QStringLiteral("on"));
        // A module that the user switched off can be switched on again, so it is neither greyed
        // nor noted; one that the server does not offer is both.
        QCOMPARE(state(Module::Chats), QStringLiteral("off"));
        QCOMPARE(state(Module::Calls), QStringLiteral("off greyed noted"));
        // Hidden rows still follow the flags, so mail reads off here and on after the save below.
        QCOMPARE(state(Module::Mail), QStringLiteral("off hidden"));
        QCOMPARE(state(Module::Files), QStringLiteral("on hidden"));
        QVERIFY(tab->restartWarning()->isVisibleTo(tab));
        QCOMPARE(tab->restartWarning()->errorText(),
            QStringLiteral("After enabling or disabling module restart is required"));

        // Saving stores the switches that are off, the offered-not module among them, and drops
        // what was switched off in another way.
        tab->row(Module::Home)->switcher->setChecked(false);
        tab->row(Module::Chats)->switcher->setChecked(true);
        tab->saveSettings();
        // The set changes from Chats and Mail to Home and Calls: Home was switched off, Chats
        // switched on, Calls is not offered, and Mail is left out although its hidden switch was
        // off.
        const auto expected = AgentModules::Modules(Module::Home) | Module::Calls;
        QCOMPARE(alice->getConnectionInfo()->disabledModules(), expected);
        QCOMPARE(storedDisabledModules(alice), expected);
        // A reload shows the saved positions at once.
        tab->loadSettings();
        // The tab is loaded again on its own, without a new window or a restart, and takes its
        // positions from what was just saved.
        QCOMPARE(state(Module::Home), QStringLiteral("off"));
        QCOMPARE(state(Module::Chats), QStringLiteral("on"));
        QCOMPARE(state(Module::Mail), QStringLiteral("on hidden"));
        // With every switch on, nothing is stored as switched off except what is not offered.
        for (Module module : { Module::Home, Module::Chats, Module::ChatsV2 })
            tab->row(module)->switcher->setChecked(true);
        tab->saveSettings();
        // Calls stays in the stored set however the other switches stand, because its own switch
        // is greyed in the off position.
        QCOMPARE(storedDisabledModules(alice), AgentModules::Modules(Module::Calls));
    }

    void theHomeTabStoresAnOwnAddressWithASchemeOrTheDefault_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no scheme") << QStringLiteral("intranet.example.test")
                                   << QStringLiteral("http://intranet.example.test");
        QTest::newRow("https") << QStringLiteral("https://example.test/") << QStringLiteral("https://example.test/");
        QTest::newRow("ftp") << QStringLiteral("ftp://example.test/a.png")
                             << QStringLiteral("ftp://example.test/a.png");
        QTest::newRow("picked file") << QStringLiteral("file:////home/alice/a.png")
                                     << QStringLiteral("file:////home/alice/a.png");
        QTest::newRow("scheme in capitals")
            << QStringLiteral("HTTP://example.test") << QStringLiteral("http://HTTP://example.test");
        QTest::newRow("empty") << QString() << QStringLiteral("http://");
    }
    void theHomeTabStoresAnOwnAddressWithASchemeOrTheDefault()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        XIMSSAgent* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        auto* prefs = alice->getPlugin<PrefSettingsManager>();
        // The tab is used without a window, so the test has to load and save it itself; it works
        // on the current account, which must therefore exist first.
        HomeSettingsTab tab;
        tab.loadSettings();
        // With nothing stored the default is chosen, and the address field shows the built-in page
        // but cannot be edited.
        QVERIFY(!tab.ownValueButton()->isChecked());
        QVERIFY(!tab.addressEdit()->isEnabled());
        QVERIFY(!tab.selectImageButton()->isEnabled());
        QCOMPARE(tab.addressEdit()->text(), HomeSettingsTab::builtInStartPage());

        tab.ownValueButton()->setChecked(true);
        QVERIFY(tab.addressEdit()->isEnabled());
        tab.addressEdit()->setText(typed);
        tab.saveSettings();
        QCOMPARE(prefs->value(QStringLiteral("MaerluneStartPage")), stored);
        // After saving, the field shows the address as stored, so a scheme that was added becomes
        // visible at once.
        QCOMPARE(tab.addressEdit()->text(), stored);
        QVERIFY(!prefs->isDefault(QStringLiteral("MaerluneStartPage")));

        // A reload shows the own value; switching back to the default and saving resets it.
        tab.loadSettings();
        QVERIFY(tab.ownValueButton()->isChecked());
        QCOMPARE(tab.addressEdit()->text(), stored);
        // Switching back changes the field right away, while the stored value stays until the save
        // below resets it.
        tab.ownValueButton()->setChecked(false);
        QCOMPARE(tab.addressEdit()->text(), HomeSettingsTab::builtInStartPage());
        tab.saveSettings();
        QVERIFY(prefs->isDefault(QStringLiteral("MaerluneStartPage")));
    }

    void theHomeTabStoresNothingItsUserDidNotChange_data()
    {
        QTest::addColumn<QString>("own");
        // An empty text stands for "nothing stored": the test then skips the seeding at the start
        // and the switch back at the end.
        QTest::newRow("never stored") << QString();
        QTest::newRow("own address") << QStringLiteral("http://intranet.example.test");
    }
    void theHomeTabStoresNothingItsUserDidNotChange()
    {
        QFETCH(QString, own);
        XIMSSAgent* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice"), allModules());
        auto* prefs = alice->getPlugin<PrefSettingsManager>();
        // Stored before the window is made, so that its load finds the value.
        if (!own.isEmpty())
            prefs->setValue(QStringLiteral("MaerluneStartPage"), own, false);
        SettingsWidget window;
        window.initialize();
        QCOMPARE(window.homeSettingsTab()->ownValueButton()->isChecked(), !own.isEmpty());
        // Connected after the seeding, so that write is not counted as one made by Save.
        QSignalSpy stored(prefs, &PrefSettingsManager::prefUpdated);

        // A save with the home tab untouched (from another page, twice) writes no start page,
        MessageBoxWatcher boxes;
        // Saving from another page shows that it is the unchanged tab, not the closed page, that
        // matters; the second save shows that the first did not leave the tab marked as changed.
        window.activateSettingsTab(SettingsTabType::Modules);
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        // The spy collects updates of every preference, and the other tabs may write theirs, so
        // only calls whose first argument is the start page's name count. It is captured by
        // reference, so each call of the lambda counts up to that moment.
        const auto startPageWrites = [&stored]() {
            return std::count_if(stored.cbegin(), stored.cend(),
                [](const QList<QVariant>& call) { return call.value(0) == QStringLiteral("MaerluneStartPage"); });
        };
        QCOMPARE(startPageWrites(), 0);
        // With nothing stored the key must still be absent: a default written out as an own value
        // would show here.
        QCOMPARE(prefs->contains(QStringLiteral("MaerluneStartPage")), !own.isEmpty());
        QCOMPARE(prefs->value(QStringLiteral("MaerluneStartPage")), own);

        // while a switch back to the default is one.
        if (!own.isEmpty()) {
            window.homeSettingsTab()->ownValueButton()->setChecked(false);
            QTest::mouseClick(window.saveButton(), Qt::LeftButton);
            // One write, although the window was saved three times in all: only the last save had
            // a change of this tab to store.
            QCOMPARE(startPageWrites(), 1);
            QVERIFY(prefs->isDefault(QStringLiteral("MaerluneStartPage")));
        }
    }

    // The offered versions are compared with 3.2.1, the one set for the whole program in
    // initTestCase().
    void theAboutTabTellsWhenNoUpdateIsAvailable_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("same version") << QStringLiteral("3.2.1")
                                      << QStringList { QStringLiteral(
                                             "Update isn't available: There are currently no updates available") };
        // 3.1 is lower because its second number, 1, is below 2; the missing third number does not
        // matter.
        QTest::newRow("older") << QStringLiteral("3.1")
                               << QStringList { QStringLiteral(
                                      "Update isn't available: There are currently no updates available") };
        // Text that cannot be read as a version counts as no update, and the user is told so as
        // for an old one.
        QTest::newRow("unreadable") << QStringLiteral("soon")
                                    << QStringList { QStringLiteral(
                                           "Update isn't available: There are currently no updates available") };
        // The parts compare as numbers: 10 is above 2, so 3.10 is newer than 3.2.1, although as
        // text "3.10" would sort before "3.2.1". The tab shows no box of its own then.
        QTest::newRow("newer (the updater offers it)") << QStringLiteral("3.10") << QStringList();
    }
    void theAboutTabTellsWhenNoUpdateIsAvailable()
    {
        QFETCH(QString, offered);
        QFETCH(QStringList, boxes);
        AboutTab tab;
        QCOMPARE(tab.findChild<QLabel*>(QStringLiteral("labelVersion"))->text(), QStringLiteral("Maerlune 3.2.1"));
        QVERIFY(tab.findChild<QLabel*>(QStringLiteral("labelAboutQt"))
                    ->text()
                    .startsWith(QStringLiteral("Based on Qt 5.")));
        QVERIFY(!tab.findChild<QLabel*>(QStringLiteral("lblLogo"))->pixmap(Qt::ReturnByValue).isNull());
        // Watches from before the first answer to the end, so a box shown for an answer outside
        // the wait would make the list differ from the expected one.
        MessageBoxWatcher watcher;
        // An answer to a check the tab did not start does not reach it.
        Q_EMIT UpdateManager::instance()->availableVersionLoaded(QStringLiteral("1.0"));
        // The click starts the wait: the button stays disabled until an answer comes, so a second
        // check cannot be started meanwhile.
        QTest::mouseClick(tab.updateButton(), Qt::LeftButton);
        QVERIFY(!tab.updateButton()->isEnabled());
        // The test gives the updater's answer itself by emitting its signal. The manager is one
        // shared object whose answers can belong to checks started elsewhere, which is why the tab
        // listens only while it waits.
        Q_EMIT UpdateManager::instance()->availableVersionLoaded(offered);
        QVERIFY(tab.updateButton()->isEnabled());
        QCOMPARE(watcher.seen, boxes);
        // The wait is over: later answers do not reach it.
        Q_EMIT UpdateManager::instance()->error(QStringLiteral("late"));
        // The list is unchanged after the late error, so the tab stopped listening for failures as
        // well as for versions once it had its answer.
        QCOMPARE(watcher.seen, boxes);
    }

    // An error has to end the wait just as a version does, otherwise the button would stay
    // disabled and the user could not try again.
    void theAboutTabShowsACheckThatFailed()
    {
        AboutTab tab;
        MessageBoxWatcher watcher;
        QTest::mouseClick(tab.updateButton(), Qt::LeftButton);
        Q_EMIT UpdateManager::instance()->error(QStringLiteral("Host not found"));
        QVERIFY(tab.updateButton()->isEnabled());
        // The box has the same title as the one for "no update", but its text carries the
        // updater's error message unchanged at the end.
        QCOMPARE(watcher.seen,
            QStringList {
                QStringLiteral("Update isn't available: Can`t check available version. Error: Host not found") });
    }
};

QTEST_MAIN(SettingsWidgetTest)
#include "tst_settingswidget.moc"
