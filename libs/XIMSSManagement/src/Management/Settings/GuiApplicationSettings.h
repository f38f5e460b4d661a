#pragma once

// Stand-in of the GUI's settings store until the application shell provides it:
// the same store as ApplicationSettings, under the GUI's own name.

#include "Settings/BaseApplicationSettings.h"

/// The settings store of the GUI (module pages, hints, recent fonts and the like).
class GuiApplicationSettings : public BaseApplicationSettings
{
public:
    /// The single store, created on first use.
    static GuiApplicationSettings* instance();

private:
    GuiApplicationSettings() = default;
};
