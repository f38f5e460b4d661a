#pragma once

// Stand-in of the core library's settings store (see BaseApplicationSettings.h).

#include "Settings/BaseApplicationSettings.h"

/// The core library's single settings store.
class ApplicationSettings : public BaseApplicationSettings
{
public:
    /// The single store, created on first use.
    static ApplicationSettings* instance();

private:
    ApplicationSettings() = default;
};
