#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesModel.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class Identities;
class PrefSettingsManager;
class QTableView;

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace LibUi {
class ToolbarButton;
}

/// The "Identities" tab: the account's sender identities with the default one checked, Add
/// and Remove. Saving asks the server about the chosen identity and the further ones; the
/// chosen one becomes "UserFrom" and the others "UserFroms" only when the server does not
/// refuse them, and refused rows are marked until the next reload. GUI thread only.
class IdentitiesWidget : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit IdentitiesWidget(QWidget* parent = nullptr);
    ~IdentitiesWidget() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF63D); }
    SettingsTabType tabType() const override { return SettingsTabType::Identities; }
    QString tabName() const override { return tr("Identities"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Mail; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    void clear();
    void connectAgent();
    void disconnectAgent();

    IdentitiesModel* model() { return &m_model; }
    QTableView* tableView() const { return m_table; }
    LibUi::ToolbarButton* addButton() const { return m_add; }
    LibUi::ToolbarButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    /// A verification started by a save has ended (its preferences written).
    void verificationFinished();

public Q_SLOTS:
    void onAddClicked();
    void onRemoveClicked();
    void onIdentitySelected(const QModelIndex& current, const QModelIndex& previous);
    void onPrefsUpdated(const QString& name);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QPointer<PrefSettingsManager> m_prefs;
    QVector<QMetaObject::Connection> m_connections;
    std::unique_ptr<Identities> m_identities;
    IdentitiesModel m_model;
    QItemSelectionModel m_selection;
    QTableView* m_table = nullptr;
    LibUi::ToolbarButton* m_add = nullptr;
    LibUi::ToolbarButton* m_remove = nullptr;
};
