#include "Settings/GuiApplicationSettings.h"

GuiApplicationSettings* GuiApplicationSettings::instance()
{
    static GuiApplicationSettings* const store = new GuiApplicationSettings();
    return store;
}
