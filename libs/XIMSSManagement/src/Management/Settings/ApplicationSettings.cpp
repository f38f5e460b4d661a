/*
 * Builds the core store on first call and never deletes it.
 */
#include "Settings/ApplicationSettings.h"

ApplicationSettings* ApplicationSettings::instance()
{
    static ApplicationSettings* const store = new ApplicationSettings();
    return store;
}
