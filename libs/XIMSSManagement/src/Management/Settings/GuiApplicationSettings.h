#pragma once

// Stand-in of the GUI's settings store until the application shell provides it:
// the same store as ApplicationSettings, under the GUI's own name, with the change signal.

#include "Settings/BaseApplicationSettings.h"

#include <QObject>

/// The settings store of the GUI (module pages, hints, recent fonts and the like). Any
/// thread may read and write (the store locks itself); parameterChanged() is emitted on the
/// writer's thread.
class GuiApplicationSettings : public QObject, public BaseApplicationSettings
{
    Q_OBJECT

public:
    /// The single store, created on first use.
    static GuiApplicationSettings* instance();

    /// Stores the value only when it differs from the stored one, then emits parameterChanged().
    void setValue(const QString& key, const QVariant& newValue);

Q_SIGNALS:
    void parameterChanged(const QString& key);

private:
    GuiApplicationSettings();
};
