#pragma once

#include "Forms/SettingsContract/SettingsTabType.h"
#include "Types/Agent/AgentModules.h"

#include <LibFontAwesome/Glyph.h>
#include <QtCore/QString>

/// What every page of the settings window is to the window. A tab that is a widget derives
/// from QWidget first and from this interface second; the window reaches the widget by a
/// dynamic cast.
///
/// The identity operations return fixed values and depend on no state of the tab (the title
/// is translated into the current language when called). The window calls loadSettings() and
/// saveSettings() only: a tab never loads or saves by itself.
class ISettingsTab
{
public:
    virtual ~ISettingsTab() = default;

    /// The glyph drawn before the title in the tree.
    virtual LibFontAwesome::Glyph iconCode() const = 0;
    virtual SettingsTabType tabType() const = 0;
    /// The title in the tree.
    virtual QString tabName() const = 0;
    /// The server module that the current account must have for the tab to be offered;
    /// None for every account.
    virtual AgentModules::Module requiredModule() const = 0;
    /// The entry under which the tab is listed; SettingsTabType::None for a top-level entry.
    virtual SettingsTabType parentTabType() const = 0;
    /// Whether the window shows its Save and Revert buttons while this tab is open.
    virtual bool isSaveButtonsEnable() const = 0;
    /// Fills the widgets from the stored values of the current account or of the local settings.
    virtual void loadSettings() = 0;
    /// Writes the widgets back to where they were loaded from.
    virtual void saveSettings() = 0;
};
