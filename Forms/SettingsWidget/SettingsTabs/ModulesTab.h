#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class Switcher;
class WarningMessageWidget;

/// The identity of the modules tab, parent entry of the module tabs.
class ModulesTabInterface : public ISettingsTab
{
public:
    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF085); }
    SettingsTabType tabType() const override { return SettingsTabType::Modules; }
    QString tabName() const override;
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::None; }
    bool isSaveButtonsEnable() const override { return true; }
};

/// Switches the current account's home page, chats, old chats and calls off or on again in
/// this client. What is switched off is stored with the account in the accounts table; a
/// module the server does not offer shows greyed with a note. Switching takes effect at the
/// next start; nothing happens before Save.
class ModulesTab : public QWidget, public ModulesTabInterface
{
    Q_OBJECT

public:
    explicit ModulesTab(QWidget* parent = nullptr);

    void loadSettings() override;
    void saveSettings() override;

    /// One module's row.
    struct Row
    {
        AgentModules::Module module = AgentModules::Module::None;
        /// The module's name before translation.
        const char* title = nullptr;
        QFrame* frame = nullptr;
        QLabel* name = nullptr;
        Switcher* switcher = nullptr;
        QLabel* disabledNote = nullptr;
    };
    /// The row of @p module, or null.
    const Row* row(AgentModules::Module module) const;
    WarningMessageWidget* restartWarning() const { return m_warning; }

protected:
    void changeEvent(QEvent* event) override;

private:
    /// The texts of the page in the current language.
    void retranslateUi();
    void addRow(QLayout* layout, const char* frameName, const char* nameLabel, const char* title,
        const char* switcherName, AgentModules::Module module, const char* noteName);

    QVector<Row> m_rows;
    WarningMessageWidget* m_warning = nullptr;
    QLabel* m_chatsInfo = nullptr;
    QLabel* m_title = nullptr;
};
