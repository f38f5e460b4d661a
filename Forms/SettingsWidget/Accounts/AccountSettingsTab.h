#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsWidget/Accounts/AccountListModel.h"

#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QListView;
class QVBoxLayout;

namespace LibUi {
class ToolbarButton;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The accounts the client holds: the list on the left, the selected account's card with its
/// facts and actions (bind a device, change the password, set the recovery address) on the
/// right, and a toolbar that adds an account through the sign-in dialog or removes the
/// selected one. Double-clicking a row makes that account current. Every action takes effect
/// at once; there is nothing to save.
class AccountSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit AccountSettingsTab(QWidget* parent = nullptr);
    ~AccountSettingsTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF2BD); }
    SettingsTabType tabType() const override { return SettingsTabType::Accounts; }
    QString tabName() const override { return tr("Accounts"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::None; }
    bool isSaveButtonsEnable() const override { return false; }
    void loadSettings() override { }
    void saveSettings() override { }

    /// Makes the row of @p key current; nothing when no row has it. The card is not refreshed.
    void setCurrentAgent(const QString& key);
    /// The agent of the list's current row, or null.
    Kestrune::Environment::XIMSSAgent* selectedAccountAgent() const;

    AccountListModel* model() { return &m_model; }
    QListView* listView() const { return m_list; }
    LibUi::ToolbarButton* addButton() const { return m_add; }
    LibUi::ToolbarButton* editButton() const { return m_edit; }
    LibUi::ToolbarButton* removeButton() const { return m_remove; }
    /// The facts block of the shown account.
    QFrame* factsFrame() const { return m_facts; }

public Q_SLOTS:
    void onAccountAddClicked();
    void onAccountRemoveClicked();
    void onAccountEditClicked();
    void onAccountDoubleClicked(const QModelIndex& index);
    void onAccountClicked(const QModelIndex& index);
    void selectCurrentAgent();
    void onBindDeviceClicked(const QString& text);
    void onChangePasswordClicked(const QString& text);
    void onSetRecoveryEmail(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    void clearFacts();
    void addServerInfo(const Kestrune::Environment::XIMSSAgent* agent);
    void addUserInfo(const Kestrune::Environment::XIMSSAgent* agent);

    AccountListModel m_model;
    LibUi::ToolbarButton* m_add = nullptr;
    LibUi::ToolbarButton* m_edit = nullptr;
    LibUi::ToolbarButton* m_remove = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_address = nullptr;
    QFrame* m_facts = nullptr;
    QVBoxLayout* m_factsLayout = nullptr;
};
