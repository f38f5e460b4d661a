#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

class ICustomSettingsPlugin;

/// The settings page of one custom plug-in, listed under "Plugins". The tree shows the
/// plug-in's own icon; loading and saving are the plug-in page's.
class PluginSettingsTab : public ISettingsTab
{
public:
    /// @p plugin is not owned and may be null (a tab without page).
    explicit PluginSettingsTab(ICustomSettingsPlugin* plugin);

    ICustomSettingsPlugin* plugin() const { return m_plugin; }

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF1E6); }
    SettingsTabType tabType() const override { return SettingsTabType::Plugin; }
    /// The plug-in page's title; empty without a plug-in.
    QString tabName() const override;
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::RootPlugin; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

private:
    ICustomSettingsPlugin* m_plugin;
};
