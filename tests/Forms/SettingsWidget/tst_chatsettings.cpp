// The chats tab through the settings window's "Chats" entry under Modules, on the account's
// chat manager: the switch shows "addToGroupDirectly" from the chat preference store (an own
// value over the service's default), a load asks the service again and only the current
// account's answer reaches the switch, pushes while open are followed, Save sends the value
// every time.

#include "SettingsTestSupport.h"

#include "SettingsWidget/SettingsTabs/ChatV2SettingsTab.h"
#include "SettingsWidget/SettingsWidget.h"
#include "UtilityClasses/AppButton.h"
#include "UtilityClasses/UnderlinedButton.h"

#include "ChatV2/ChatManager.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QString Key = QStringLiteral("addToGroupDirectly");
const QString Immediate = QStringLiteral(
    "When somebody add you to the group you will became the member immediately, without any additional confirmation ");
const QString Choice
    = QStringLiteral("When somebody add you to the group you will able to choose accept or decline your membership");

ChatV2::ChatManager* chatOf(XIMSSAgent* agent)
{
    return agent->getPlugin<ChatV2::ChatManager>();
}

struct Window
{
    Window()
    {
        widget.initialize();
        widget.resize(1100, 700);
        widget.show();
        widget.activateSettingsTab(SettingsTabType::ChatV2);
        tab = dynamic_cast<ChatV2SettingsTab*>(widget.tab(SettingsTabType::ChatV2));
    }
    void save()
    {
        MessageBoxWatcher boxes;
        QTest::mouseClick(widget.saveButton(), Qt::LeftButton);
        QCOMPARE(boxes.seen, offlineSaveBoxes());
    }
    SettingsWidget widget;
    ChatV2SettingsTab* tab = nullptr;
};

} // namespace

class ChatSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    XIMSSAgent* m_alice = nullptr;
    XIMSSAgent* m_bob = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        m_alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        m_bob = m_env->addAccount(QStringLiteral("bob"), QStringLiteral("Bob Example"), allModules());
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QVERIFY(chatOf(m_alice) && chatOf(m_bob));
    }
    void cleanupTestCase() { delete m_env; }

    void theTabSitsUnderModulesAndAsksTheServiceAtEveryLoad()
    {
        const int before = chatOf(m_alice)->pendingCommands().count(QStringLiteral("getUserPrefs"));
        Window w;
        QVERIFY(w.tab);
        const QModelIndex entry = w.widget.treeView()->currentIndex();
        QCOMPARE(entry.parent().data().toString() + QLatin1Char('/') + entry.data().toString(),
            QStringLiteral("Modules/Chats"));
        QVERIFY(chatOf(m_alice)->pendingCommands().count(QStringLiteral("getUserPrefs")) > before);
    }

    void theAnswerShowsTheOwnValueOverTheDefault_data()
    {
        QTest::addColumn<QVariantMap>("custom");
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<bool>("on");
        const QVariantMap allow { { Key, QStringLiteral("allow") } };
        QTest::newRow("own prohibit over default allow")
            << QVariantMap { { Key, QStringLiteral("prohibit") } } << allow << false;
        QTest::newRow("default allow") << QVariantMap() << allow << true;
        QTest::newRow("neither") << QVariantMap() << QVariantMap() << false;
        QTest::newRow("empty own value wins") << QVariantMap { { Key, QString() } } << allow << false;
        QTest::newRow("other letter case")
            << QVariantMap { { Key, QStringLiteral("Allow") } } << QVariantMap() << false;
        QTest::newRow("trailing blank") << QVariantMap { { Key, QStringLiteral("allow ") } } << QVariantMap() << false;
        QTest::newRow("own allow") << allow << QVariantMap() << true;
    }
    void theAnswerShowsTheOwnValueOverTheDefault()
    {
        QFETCH(QVariantMap, custom);
        QFETCH(QVariantMap, defaults);
        QFETCH(bool, on);
        Window w;
        ChatV2::Prefs prefs;
        for (auto it = custom.cbegin(); it != custom.cend(); ++it)
            prefs.custom.insert(it.key(), it.value().toString());
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            prefs.defaults.insert(it.key(), it.value().toString());
        // Opposite first, so that the answer has to move the switch.
        w.tab->inviteSwitch()->setChecked(!on);
        chatOf(m_alice)->prefsReceived(prefs);
        QTRY_COMPARE(w.tab->inviteSwitch()->isChecked(), on);
        QCOMPARE(w.tab->descriptionLabel()->text(), on ? Immediate : Choice);
    }

    void saveSendsTheValueEveryTimeAndAPushMovesTheSwitch()
    {
        Window w;
        chatOf(m_alice)->prefsReceived({ {}, { { Key, QStringLiteral("allow") } } });
        QTRY_VERIFY(w.tab->inviteSwitch()->isChecked());
        const auto sent = [this] {
            QStringList updates = chatOf(m_alice)->pendingCommands();
            updates.removeAll(QStringLiteral("getUserPrefs"));
            return updates;
        };
        const QStringList before = sent();
        w.save();
        QCOMPARE(sent().mid(before.size()), QStringList { QStringLiteral("updateUserPrefs addToGroupDirectly=allow") });
        QTest::mousePress(w.tab->inviteSwitch(), Qt::LeftButton, {}, w.tab->inviteSwitch()->rect().center());
        QCOMPARE(w.tab->descriptionLabel()->text(), Choice);
        w.save();
        QCOMPARE(sent().mid(before.size() + 1),
            QStringList { QStringLiteral("updateUserPrefs addToGroupDirectly=prohibit") });
        // The store changes only with the service's push, which the open tab follows.
        QCOMPARE(chatOf(m_alice)->prefManager()->customs().value(Key), QString());
        chatOf(m_alice)->prefsPushed({ { Key, QStringLiteral("allow") } });
        QVERIFY(w.tab->inviteSwitch()->isChecked());
    }

    void aLateAnswerForAnAccountNoLongerCurrentIsIgnored()
    {
        Window w;
        w.tab->inviteSwitch()->setChecked(false);
        AgentManager::instance()->setCurrentAgentPeer(m_bob->peer());
        // alice's answer comes after the switch to bob: the switch keeps bob's state.
        chatOf(m_alice)->prefsReceived({ { { Key, QStringLiteral("allow") } }, {} });
        QCoreApplication::processEvents();
        QVERIFY(!w.tab->inviteSwitch()->isChecked());
        chatOf(m_alice)->prefsPushed({ { Key, QStringLiteral("allow") } });
        QVERIFY(!w.tab->inviteSwitch()->isChecked());
        chatOf(m_bob)->prefsReceived({ { { Key, QStringLiteral("allow") } }, {} });
        QTRY_VERIFY(w.tab->inviteSwitch()->isChecked());
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }

    void aLanguageChangeTranslatesTheLabelAndTitleOnly()
    {
        Window w;
        w.tab->inviteLabel()->setText(QStringLiteral("x"));
        w.tab->titleLabel()->setText(QStringLiteral("y"));
        w.tab->descriptionLabel()->setText(QStringLiteral("z"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w.tab, &change);
        QCOMPARE(w.tab->inviteLabel()->text(), QStringLiteral("Add to group without invite"));
        QCOMPARE(w.tab->titleLabel()->text(), QStringLiteral("Chats"));
        QCOMPARE(w.tab->descriptionLabel()->text(), QStringLiteral("z"));
    }
};

QTEST_MAIN(ChatSettingsTest)
#include "tst_chatsettings.moc"
