#pragma once

#include "Forms/SettingsContract/SettingsModel.h"
#include "Forms/SettingsContract/SettingsTabType.h"
#include "Types/Agent/AgentModules.h"

#include <QSharedPointer>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QMetaObject>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <memory>

class AccountSettingsTab;
class HintSettingsWidget;
class HomeSettingsTab;
class ISettingsTab;
class NotificationTab;
class PrefSettingsManager;
class QFrame;
class QTabWidget;
class QTreeView;
class MailRule;
class MailRulesTab;
class MainButton;
class PrimaryButton;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The settings page of the main window: a tree of the settings tabs on the left, the chosen
/// tab's page on the right and, for the tabs that use them, Save and Revert under it.
///
/// The window creates every tab once and keeps them in a fixed building order (the position
/// in that order is the page's index and the tab index of its tree entry). The tree offers
/// only the tabs whose module the current account has. Every tab reloads when the account
/// changes, when its server preferences have been read, on Revert and whenever the main
/// window shows the page; Save writes every tab, shown or not. GUI thread only.
class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget* parent = nullptr);
    ~SettingsWidget() override;

    /// Takes the current account and follows AgentManager's current account from now on.
    void initialize();
    /// Makes the tree entry of @p type current, which opens its page; nothing when the tree
    /// has no entry of that type.
    void activateSettingsTab(const SettingsTabType& type);
    void activateSettingsTab(int type) { activateSettingsTab(SettingsTabType(type)); }

    NotificationTab* notificationTab() const { return m_notificationTab; }
    HomeSettingsTab* homeSettingsTab() const { return m_homeTab; }
    AccountSettingsTab* accountSettingsTab() const { return m_accountsTab; }
    MailRulesTab* mailRulesTab() const { return m_mailRulesTab; }
    /// Opens the rule editor on @p rule (one made from a message); nothing for an empty rule.
    void createNewMailRule(QSharedPointer<MailRule> rule);

    /// The tabs in building order.
    const QVector<ISettingsTab*>& tabs() const { return m_tabs; }
    /// The tab of that type, or null.
    ISettingsTab* tab(SettingsTabType type) const;
    /// The tab whose page is shown.
    ISettingsTab* currentTab() const;
    SettingsModel* model() { return &m_model; }
    QTreeView* treeView() const { return m_tree; }
    QFrame* actionButtons() const { return m_actionButtons; }
    PrimaryButton* saveButton() const { return m_saveButton; }
    MainButton* revertButton() const { return m_revertButton; }
    HintSettingsWidget* hintWidget() const { return m_hint; }

    /// Where a tab stands in the building order; tabs are kept sorted by it, so a module adds
    /// its tab to the list in any place.
    static int buildingRank(SettingsTabType type);

public Q_SLOTS:
    /// Reloads every tab in building order.
    void updateSettings();
    void settingsCategoryChanged(const QModelIndex& current, const QModelIndex& previous);
    /// Revert: reloads every tab.
    void onCancelClicked();
    /// Save: writes every tab, then says so.
    void onSaveClicked();
    void onAgentChanged();
    void onModulesUpdated(Kestrune::Environment::XIMSSAgent* agent, const AgentModules& modules);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Delegate;

    void setupUi();
    void retranslateUi();
    /// The tree's entries and the page stack's tab texts in the current language.
    void retranslateTabTitles();
    void createTabs();
    QWidget* pageOf(ISettingsTab* tab);

    SettingsModel m_model;
    QItemSelectionModel m_selection;
    QVector<ISettingsTab*> m_tabs;
    HomeSettingsTab* m_homeTab = nullptr;
    NotificationTab* m_notificationTab = nullptr;
    AccountSettingsTab* m_accountsTab = nullptr;
    MailRulesTab* m_mailRulesTab = nullptr;
    HintSettingsWidget* m_hint = nullptr;
    PrefSettingsManager* m_prefs = nullptr;
    QVector<QMetaObject::Connection> m_connections;

    QTreeView* m_tree = nullptr;
    QFrame* m_content = nullptr;
    QTabWidget* m_pages = nullptr;
    QFrame* m_actionButtons = nullptr;
    PrimaryButton* m_saveButton = nullptr;
    MainButton* m_revertButton = nullptr;
};
