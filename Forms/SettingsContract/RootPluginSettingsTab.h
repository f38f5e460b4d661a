#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

/// The "Plugins" entry of the settings tree, parent of the plug-in pages; it has no page of
/// its own and stores nothing.
class RootPluginSettingsTab : public ISettingsTab
{
public:
    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF1E6); }
    SettingsTabType tabType() const override { return SettingsTabType::RootPlugin; }
    QString tabName() const override;
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::None; }
    bool isSaveButtonsEnable() const override { return false; }
    void loadSettings() override { }
    void saveSettings() override { }
};
