/*
 * Forwards a plug-in page's title, loading and saving to the plug-in, tolerating a null one, and
 * names the parent entry of such pages.
 */
#include "Forms/SettingsContract/PluginSettingsTab.h"
#include "Forms/SettingsContract/RootPluginSettingsTab.h"

#include <ICustomPlugin.h>
#include <QtCore/QObject>

QString RootPluginSettingsTab::tabName() const
{
    // The class is not a QObject, so the text is translated in QObject's context.
    return QObject::tr("Plugins");
}

PluginSettingsTab::PluginSettingsTab(ICustomSettingsPlugin* plugin)
    : m_plugin(plugin)
{
}

QString PluginSettingsTab::tabName() const
{
    return m_plugin ? m_plugin->name() : QString();
}

void PluginSettingsTab::loadSettings()
{
    if (m_plugin)
        m_plugin->loadSettings();
}

void PluginSettingsTab::saveSettings()
{
    if (m_plugin)
        m_plugin->saveSettings();
}
