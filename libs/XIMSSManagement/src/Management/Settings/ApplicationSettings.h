#pragma once

// The core library's settings store (see BaseApplicationSettings.h).

#include "Settings/BaseApplicationSettings.h"

/// The core library's single settings store.
class ApplicationSettings : public BaseApplicationSettings
{
    Q_OBJECT

public:
    /// The single store, created on first use without a parent.
    static ApplicationSettings* instance();
    /// The installed settings object, which the GUI store shares.
    using BaseApplicationSettings::settings;

private:
    ApplicationSettings() = default;
};
