// The notifications tab under General, as the main window sets it up: the settings window
// with the main window's notification manager. A load hands the stored (or default) flags
// and corner to the manager; the boxes follow the rule that sound and blinking need the
// banner; Save stores both and applies them; Revert shows what is stored.

#include "SettingsTestSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/Notifications/NotificationPositionChooser.h"
#include "Forms/SettingsWidget/SettingsTabs/Notifications/NotificationTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Forms/Notification/NotificationManager.h"

#include <LibUi/Checkbox.h>
#include <QtGui/QScreen>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace SettingsTest;

namespace {

// Both keys sit in the "NotificationSettings" group, so init() clears them together by removing
// that one group.
const QString FlagsKey = QStringLiteral("NotificationSettings/Flags");
const QString PositionKey = QStringLiteral("NotificationSettings/Position");

/// The boxes of the five rows as "banner sound blink" with 1 on, 0 off and "-" disabled (the
/// utilities row has no blink box).
QStringList rows(const NotificationTab* tab)
{
    const Ui_NotificationTab& form = tab->form();
    // The order of the checks matters: a row may have no such box, so null is tested before the
    // box is used, and a disabled box reads "-" whether it is ticked or not.
    const auto state = [](const LibUi::Checkbox* box) {
        if (!box)
            return QStringLiteral(" ");
        if (!box->isEnabled())
            return QStringLiteral("-");
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    QStringList texts;
    // The utilities row ends in the blank of its missing blink box, which trimmed() cuts off: "1"
    // + "1" + " " becomes "11".
    for (int kind = 0; kind < 5; ++kind)
        texts << QString(state(form.banner[kind]) + state(form.sound[kind]) + state(form.blink[kind])).trimmed();
    return texts;
}

// Gives the manager's flags as plain numbers, comparable with the stored list. A kind's number is
// the sum of banner 1, sound 2 and blink 4, so 7 is everything, 3 lacks the blinking and 1 is a
// banner alone.
QList<int> managerFlags(const NotificationManager& manager)
{
    QList<int> flags;
    for (const NotifyFlags kind : manager.settingsFlags())
        flags << int(kind);
    return flags;
}

// Reads the store itself, not the tab, so it proves what was written. A missing key or a value
// that is no list gives an empty list, which fails a comparison with five numbers.
QList<int> storedFlags(const Environment& env)
{
    QList<int> flags;
    for (const QVariant& kind : env.settings->value(FlagsKey).toList())
        flags << kind.toInt();
    return flags;
}

// The settings window opened on the notifications tab. The load runs inside the constructor, so a
// test must put its stored values and its expected log messages in place before it creates a
// Window.
struct Window
{
    Window()
    {
        // The manager has to be known before initialize(), because the load it runs hands the
        // flags over.
        widget.notificationTab()->setNotificationManager(&manager);
        widget.initialize();
        widget.resize(1100, 700);
        widget.show();
        widget.activateSettingsTab(SettingsTabType::Notification);
        tab = widget.notificationTab();
    }
    // Takes a new watcher for each save, so boxes of an earlier save are not counted again. A
    // failed QCOMPARE leaves only this helper: the test is marked as failed, but its body runs on.
    void save()
    {
        MessageBoxWatcher boxes;
        QTest::mouseClick(widget.saveButton(), Qt::LeftButton);
        QCOMPARE(boxes.seen, offlineSaveBoxes());
    }
    // Declared before the widget and therefore destroyed after it: the tab is given this object's
    // address and must not outlive it.
    NotificationManager manager;
    SettingsWidget widget;
    NotificationTab* tab = nullptr;
};

} // namespace

// One environment with one account serves every test here; only the notification keys are removed
// between tests, so a test that changes anything else must put it back itself.
class NotificationSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
    }
    void cleanupTestCase() { delete m_env; }
    void init()
    {
        m_env->settings->remove(QStringLiteral("NotificationSettings"));
        m_env->settings->sync();
    }

    void theTabSitsUnderGeneral()
    {
        Window w;
        // QCOMPARE wants both sides of one type, hence the cast to the base class.
        QCOMPARE(w.widget.currentTab(), static_cast<ISettingsTab*>(w.tab));
        const QModelIndex entry = w.widget.treeView()->currentIndex();
        QCOMPARE(entry.data().toString(), QStringLiteral("Notifications"));
        QCOMPARE(entry.parent().data().toString(), QStringLiteral("General"));
        QVERIFY(w.widget.saveButton()->isVisible());
    }

    void aFirstStartTurnsEverythingOnAndHandsItToTheManager()
    {
        // An expected message that does not come fails the test, so this also proves that the load
        // took the branch for a missing value.
        QTest::ignoreMessage(QtDebugMsg, "Settings is null!!!");
        Window w;
        QCOMPARE(rows(w.tab), (QStringList { "111", "111", "111", "111", "11" }));
        QCOMPARE(managerFlags(w.manager), (QList<int> { 7, 7, 7, 7, 3 }));
        // Loading the defaults does not write them: the key appears only with a Save.
        QVERIFY(!m_env->settings->contains(FlagsKey));
    }

    void storedFlagsLoadWithTheBannerRule()
    {
        m_env->settings->setValue(FlagsKey, QVariantList { 7, 2, 1, 0, 3, 5 });
        m_env->settings->setValue(PositionKey, 2);
        Window w;
        // A sound without its banner loads off and disabled; the sixth entry is no kind.
        QCOMPARE(rows(w.tab), (QStringList { "111", "0--", "100", "0--", "11" }));
        // The manager gets the stored numbers, not what the boxes show: the second kind stays 2
        // (sound alone) although its row reads "0--".
        QCOMPARE(managerFlags(w.manager), (QList<int> { 7, 2, 1, 0, 3 }));
        QCOMPARE(w.manager.position(), NotificationManager::BottomRight);
        QVERIFY(w.tab->form().notificationPositionChooser->bottomRight()->isChecked());
    }

    void aStoredValueThatIsNoListChangesNothing()
    {
        m_env->settings->setValue(FlagsKey, QStringLiteral("none"));
        QTest::ignoreMessage(QtDebugMsg, "Settings is empty!!!");
        Window w;
        // The rows are those the form starts with. The error row reads "000" and not "0--" because
        // the banner rule has not run over it.
        QCOMPARE(rows(w.tab), (QStringList { "111", "111", "111", "000", "11" }));
        QVERIFY(w.manager.settingsFlags().isEmpty());
    }

    void theBannerRulesItsRowsOtherBoxes()
    {
        m_env->settings->setValue(FlagsKey, QVariantList { 7, 7, 7, 7, 3 });
        Window w;
        const Ui_NotificationTab& form = w.tab->form();
        QTest::mouseClick(form.banner[Mail], Qt::LeftButton);
        QCOMPARE(rows(w.tab).constFirst(), QStringLiteral("0--"));
        // Switching a banner off also clears its sound and blinking, so switching it on again
        // enables them but leaves them off: "111", "0--", "100".
        QTest::mouseClick(form.banner[Mail], Qt::LeftButton);
        QCOMPARE(rows(w.tab).constFirst(), QStringLiteral("100"));
        QTest::mouseClick(form.banner[Utility], Qt::LeftButton);
        QCOMPARE(rows(w.tab).constLast(), QStringLiteral("0-"));
        // Nothing reaches the manager or the store before Save.
        QCOMPARE(managerFlags(w.manager), (QList<int> { 7, 7, 7, 7, 3 }));
    }

    void savingStoresAndAppliesFlagsAndCornerAndRevertShowsTheStore()
    {
        m_env->settings->setValue(FlagsKey, QVariantList { 7, 7, 7, 7, 3 });
        Window w;
        const Ui_NotificationTab& form = w.tab->form();
        // From 7, 7, 7, 7, 3: the message row loses blink (7 - 4 = 3), the error row loses
        // everything with its banner (0), and the utilities row loses sound (3 - 2 = 1).
        QTest::mouseClick(form.blink[Message], Qt::LeftButton);
        QTest::mouseClick(form.banner[Error], Qt::LeftButton);
        QTest::mouseClick(form.sound[Utility], Qt::LeftButton);
        QTest::mouseClick(form.notificationPositionChooser->topLeft(), Qt::LeftButton);
        // No corner was stored, so the manager is still at the default, top right; the click alone
        // does not move it.
        QCOMPARE(w.manager.position(), NotificationManager::TopRight);
        w.save();
        QCOMPARE(storedFlags(*m_env), (QList<int> { 7, 3, 7, 0, 1 }));
        QCOMPARE(managerFlags(w.manager), (QList<int> { 7, 3, 7, 0, 1 }));
        QCOMPARE(m_env->settings->value(PositionKey).toInt(), 1);
        QCOMPARE(w.manager.position(), NotificationManager::TopLeft);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(w.manager.getPosition(),
            NotificationManager::positionIn(screen, w.manager.size(), NotificationManager::TopLeft));

        // An unsaved change goes with Revert; a save without a click keeps the loaded corner.
        QTest::mouseClick(form.banner[Mail], Qt::LeftButton);
        QTest::mouseClick(form.notificationPositionChooser->bottomRight(), Qt::LeftButton);
        QTest::mouseClick(w.widget.revertButton(), Qt::LeftButton);
        // The rows of the saved 7, 3, 7, 0, 1; the mail banner switched off after the save is on
        // again.
        QCOMPARE(rows(w.tab), (QStringList { "111", "110", "111", "0--", "10" }));
        w.save();
        QCOMPARE(m_env->settings->value(PositionKey).toInt(), 1);
    }

    // The numbers are the values written under the position key, so they must stay as they are for
    // stored settings to keep their meaning.
    void theChooserNamesItsFourCorners_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("position");
        QTest::newRow("top right") << "bTR" << 0;
        QTest::newRow("top left") << "bTL" << 1;
        QTest::newRow("bottom right") << "bBR" << 2;
        QTest::newRow("bottom left") << "bBL" << 3;
    }
    void theChooserNamesItsFourCorners()
    {
        QFETCH(QString, button);
        QFETCH(int, position);
        NotificationPositionChooser chooser;
        QSignalSpy changes(&chooser, &NotificationPositionChooser::positionChange);
        QTest::mouseClick(chooser.findChild<QFontIconButton*>(button), Qt::LeftButton);
        QCOMPARE(int(chooser.getPosition()), position);
        QCOMPARE(changes.size(), 1);
        // 7 is none of the four corners: the chooser ignores it and keeps the clicked one.
        chooser.setPosition(NotificationManager::Position(7));
        QCOMPARE(int(chooser.getPosition()), position);
    }
};

QTEST_MAIN(NotificationSettingsTest)
#include "tst_notificationsettings.moc"
