/*
 * Gives the GUI its own store instance, which has a settings object from construction on, so
 * values can be read and written before start-up installs another.
 */
#include "Settings/GuiApplicationSettings.h"

GuiApplicationSettings::GuiApplicationSettings()
{
    // The program's own settings file until start-up installs another.
    installApplicationSettings(
        QSharedPointer<QSettings>::create(QStringLiteral("Kestrune LTD"), QStringLiteral("Maerlune")));
}

GuiApplicationSettings* GuiApplicationSettings::instance()
{
    static GuiApplicationSettings* const store = new GuiApplicationSettings();
    return store;
}

void GuiApplicationSettings::setValue(const QString& key, const QVariant& newValue)
{
    // Compared here because the base method doesn't report whether it wrote.
    if (value(key) == newValue) {
        return;
    }
    BaseApplicationSettings::setValue(key, newValue);
    Q_EMIT parameterChanged(key);
}
