#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class Switcher;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The identity of the chats page; the settings operations are the page's.
class ChatV2SettingsInterface : public ISettingsTab
{
public:
    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF27A); }
    SettingsTabType tabType() const override { return SettingsTabType::ChatV2; }
    QString tabName() const override { return QCoreApplication::translate("QObject", "Chats"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::ChatsV2; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Modules; }
    bool isSaveButtonsEnable() const override { return true; }
};

/// The "Chats" page: whether others may add the user to a group chat at once ("allow") or
/// must invite ("prohibit"), the chat service's preference "addToGroupDirectly". Loading asks
/// the service for fresh values and follows its later pushes; Save sends the value every time.
/// The page keeps no copy: it shows what the account's chat preference store holds. GUI thread
/// only.
class ChatV2SettingsTab : public QWidget, public ChatV2SettingsInterface
{
    Q_OBJECT

public:
    explicit ChatV2SettingsTab(QWidget* parent = nullptr);

    void loadSettings() override;
    void saveSettings() override;

    void connectAgent(Kestrune::Environment::XIMSSAgent* agent);
    void disconnectAgent();

    Switcher* inviteSwitch() const { return m_switch; }
    QLabel* inviteLabel() const { return m_caption; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* titleLabel() const { return m_title; }

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onInvitePrefChanged(bool checked);
    void onPrefsUpdated(Kestrune::Environment::XIMSSAgent* agent);

private:
    QLabel* m_title = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_description = nullptr;
    Switcher* m_switch = nullptr;
    QVector<QMetaObject::Connection> m_connections;
};
