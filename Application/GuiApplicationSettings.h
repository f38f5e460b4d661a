#pragma once

// Stand-in of the GUI settings store of the application shell, reduced to what
// the shared widgets need: value/setValue on the Qt settings file of the
// program, the change signal and sync(). The application shell replaces it.

#include "Settings/BaseApplicationSettings.h"

#include <QtCore/QObject>
#include <QtCore/QSettings>

/// The process-wide settings store of the GUI; GUI thread for the signal, any
/// thread for reading and writing (the store locks itself).
class GuiApplicationSettings : public QObject, public BaseApplicationSettings
{
    Q_OBJECT

public:
    /// The single store, created on first use on the program's settings file.
    static GuiApplicationSettings* instance()
    {
        static GuiApplicationSettings* store = new GuiApplicationSettings;
        return store;
    }

    /// Stores the value only when it differs from the stored one, then emits parameterChanged().
    void setValue(const QString& key, const QVariant& newValue)
    {
        if (value(key) == newValue)
            return;
        BaseApplicationSettings::setValue(key, newValue);
        Q_EMIT parameterChanged(key);
    }

    /// Writes pending changes to the settings file now.
    void sync() { QSettings().sync(); }

Q_SIGNALS:
    void parameterChanged(const QString& key);

private:
    GuiApplicationSettings()
    {
        installApplicationSettings(
            QSharedPointer<QSettings>::create(QStringLiteral("Kestrune LTD"), QStringLiteral("Maerlune")));
    }
};
