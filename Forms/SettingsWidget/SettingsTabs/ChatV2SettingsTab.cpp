/*
 * Shows one chat preference as an on/off switch with a sentence explaining the chosen state.
 * Loading subscribes to the preference store and requests the values; the answer and later updates
 * both end in onPrefsUpdated(), which reads the store and sets the switch. Moving the switch
 * changes only the explanation, and saveSettings() sends the choice. Connections to an agent are
 * collected in a list, so the next load can drop them before it binds the current agent.
 */
#include "Forms/SettingsWidget/SettingsTabs/ChatV2SettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/CloudButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"

#include <QtCore/QEvent>
#include <QtCore/QFutureWatcher>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// These strings are the preference's key and values as stored and sent, so they must not be
// translated or reworded.
const QString AddToGroupDirectly = QStringLiteral("addToGroupDirectly");
const QString Allow = QStringLiteral("allow");
const QString Prohibit = QStringLiteral("prohibit");

// Null for a null agent as well as for one without the chat plugin; callers test the result and
// return.
ChatV2::ChatManager* chatManagerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<ChatV2::ChatManager>() : nullptr;
}

} // namespace

ChatV2SettingsTab::ChatV2SettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChatV2SettingsTab"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    QFrame* frame = SettingsParts::groupFrame(this, QStringLiteral("frame"));
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_6"));
    grid->setSpacing(12);
    grid->setContentsMargins(20, 20, 20, 20);
    m_title = SettingsParts::groupTitle(frame, QStringLiteral("lblTitle"));
    grid->addWidget(m_title, 0, 0);
    auto* row = new QFrame(frame);
    row->setObjectName(QStringLiteral("frame_2"));
    auto* rowGrid = new QGridLayout(row);
    rowGrid->setObjectName(QStringLiteral("gridLayout"));
    rowGrid->setHorizontalSpacing(12);
    rowGrid->setVerticalSpacing(4);
    rowGrid->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(row);
    m_caption->setObjectName(QStringLiteral("lblInviteSetting"));
    m_caption->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    rowGrid->addWidget(m_caption, 0, 0);
    m_switch = new Switcher(row);
    m_switch->setObjectName(QStringLiteral("sliderInviteSetting"));
    m_switch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_switch->setFixedWidth(36);
    rowGrid->addWidget(m_switch, 0, 1);
    rowGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2, 1, 4);
    m_description = new QLabel(row);
    m_description->setObjectName(QStringLiteral("lblInviteSettingDescription"));
    m_description->setWordWrap(true);
    m_description->setText(QStringLiteral("[ invitation hint ]"));
    rowGrid->addWidget(m_description, 1, 0, 1, 3);
    grid->addWidget(row, 1, 0);
    column->addWidget(frame);
    column->addStretch(1);

    m_title->setText(tr("Chats"));
    m_caption->setText(tr("Add to group without invite"));
    // Called directly because valueChanged fires only on a change; without this the placeholder
    // text would remain until the switch first moves.
    onInvitePrefChanged(m_switch->isChecked());
    connect(m_switch, &QAbstractSlider::valueChanged, this, [this](int value) { onInvitePrefChanged(value != 0); });
}

// Changes only the explanation. Nothing is sent from here, so a toggle has no effect on the
// account until Save.
void ChatV2SettingsTab::onInvitePrefChanged(bool checked)
{
    m_description->setText(checked ? tr("When somebody add you to the group you will became the member immediately, "
                                        "without any additional confirmation ")
                                   : tr("When somebody add you to the group you will able to choose accept or "
                                        "decline your membership"));
}

// Reads the store of the given agent and overwrites the switch, including a toggle not yet saved.
void ChatV2SettingsTab::onPrefsUpdated(Kestrune::Environment::XIMSSAgent* agent)
{
    ChatV2::ChatManager* chat = chatManagerOf(agent);
    if (!chat)
        return;
    const ChatV2::PrefManager* prefs = chat->prefManager();
    const QMap<QString, QString> customs = prefs->customs();
    // An own value wins, even an empty one.
    const QString value = customs.contains(AddToGroupDirectly) ? customs.value(AddToGroupDirectly)
                                                               : prefs->defaults().value(AddToGroupDirectly);
    m_caption->setEnabled(true);
    m_switch->setEnabled(true);
    // Only "allow" turns the switch on. With a default of "allow" and an own value of "prohibit"
    // it gets 0; an empty or missing value also gives 0. If the value changes, the explanation
    // follows through valueChanged.
    m_switch->setValue(value == Allow ? 1 : 0);
}

// Adds a connection without removing earlier ones, so disconnectAgent() has to run first or each
// update would be handled more than once. The lambda keeps a plain pointer: the agent must live as
// long as its preference manager can emit.
void ChatV2SettingsTab::connectAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    ChatV2::ChatManager* chat = chatManagerOf(agent);
    if (!chat)
        return;
    m_connections << connect(
        chat->prefManager(), &ChatV2::PrefManager::prefsUpdated, this, [this, agent] { onPrefsUpdated(agent); });
}

void ChatV2SettingsTab::disconnectAgent()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void ChatV2SettingsTab::loadSettings()
{
    // Done before the agent is checked, so updates from the previous account stop even when there
    // is no current one.
    disconnectAgent();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    connectAgent(agent);
    ChatV2::ChatManager* chat = chatManagerOf(agent);
    if (!chat)
        return;
    // The answer shows only while this tab lives and its account is still the current one.
    auto* watcher = new QFutureWatcher<ChatV2::Prefs>(this);
    // Becomes null if the agent is destroyed while the request is running, so the lambda can
    // compare it without touching a dead object.
    const QPointer<Kestrune::Environment::XIMSSAgent> asked(agent);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, asked] {
        // Scheduled first so that every path below releases the watcher; deleting it at once would
        // destroy the sender during its own signal.
        watcher->deleteLater();
        if (watcher->isCanceled() || !asked || asked != AgentManager::instance()->getCurrentAgent())
            return;
        // The future's result is not read: its completion is only the cue to show what the store
        // now holds.
        onPrefsUpdated(asked);
    });
    // Set after the connection, so that a future that has already finished is not missed.
    watcher->setFuture(chat->getUserPrefs());
}

// Goes to the agent that is current at the time of saving; without one, or without its chat
// plugin, nothing is sent.
void ChatV2SettingsTab::saveSettings()
{
    ChatV2::ChatManager* chat = chatManagerOf(AgentManager::instance()->getCurrentAgent());
    if (!chat)
        return;
    // Sent on every save; the store follows when the service pushes the change back.
    chat->updatePref(AddToGroupDirectly, m_switch->value() != 0 ? Allow : Prohibit);
}

void ChatV2SettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_caption->setText(tr("Add to group without invite"));
        m_title->setText(tr("Chats"));
        // The explanation depends on the switch, so it is chosen again from the present state
        // rather than set to a fixed text.
        onInvitePrefChanged(m_switch->isChecked());
    }
    QWidget::changeEvent(event);
}
