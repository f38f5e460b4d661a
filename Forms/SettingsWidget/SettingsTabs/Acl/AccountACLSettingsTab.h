#pragma once

#include "ACL/ACLData.h"
#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QRecursiveMutex>
#include <QtWidgets/QWidget>

class AccountACLWidget;
class QFontIconButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class Transaction;

/// Which other users may act for the current account: one row per grantee with the
/// delegate, call-control and create rights. Loading asks the server for the account's
/// list; saving sends the whole list, grantees deleted since the last load marked "clear".
///
/// The list reply is handled on the thread that completes the request, under the tab's
/// lock; the rows are rebuilt on the tab's own thread.
class AccountACLSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit AccountACLSettingsTab(QWidget* parent = nullptr);
    ~AccountACLSettingsTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF500); }
    SettingsTabType tabType() const override { return SettingsTabType::AccountACL; }
    QString tabName() const override { return tr("Access Control List"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::General; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    /// The rows in layout order.
    QVector<AccountACLWidget*> rows() const;
    /// A copy of the list as the tab holds it (change modes included).
    Kestrune::Environment::ACLData acl() const;
    QFontIconButton* addButton() const { return m_add; }
    QScrollArea* scrollArea() const { return m_scroll; }

public Q_SLOTS:
    void onAddClicked();
    void onDeleteClicked();
    void addRule(const QString& peer, const Kestrune::Environment::ACLRecord& record);

protected:
    void changeEvent(QEvent* event) override;

private:
    Q_INVOKABLE void resetRules();
    void onAccountAclList(Transaction* transaction);
    void retranslateUi();

    mutable QRecursiveMutex m_lock;
    Kestrune::Environment::ACLData m_acl;
    QLabel* m_header = nullptr;
    QFontIconButton* m_add = nullptr;
    QLabel* m_identifierLabel = nullptr;
    QLabel* m_delegateLabel = nullptr;
    QLabel* m_callControlLabel = nullptr;
    QLabel* m_createLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
};
