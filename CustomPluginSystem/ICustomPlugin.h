#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <QtPlugin>

/// The settings page of a custom plug-in.
class ICustomSettingsPlugin
{
public:
    virtual ~ICustomSettingsPlugin() = default;
    /// Title of the settings page and of its entry in the settings window's list.
    virtual QString name() const = 0;
    /// A short description; the client does not show it.
    virtual QString description() const = 0;
    virtual QIcon icon() const = 0;
    /// The settings page; the settings window takes it as its child.
    virtual QWidget* widget() = 0;
    /// Fills the page from the plug-in's stored settings.
    virtual void loadSettings() = 0;
    /// Stores what the page shows.
    virtual void saveSettings() = 0;
};

/// The root object of a custom plug-in in the program's "plugins" folder: a page of the main
/// window with its sidebar button and, optionally, a settings page.
class ICustomPlugin
{
public:
    virtual ~ICustomPlugin() = default;
    /// Text of the plug-in's sidebar button.
    virtual QString name() const = 0;
    /// Tool tip of that button.
    virtual QString description() const = 0;
    virtual QIcon icon() const = 0;
    /// The plug-in's page; the same widget on every call (the main window takes it as its child).
    virtual QWidget* widget() = 0;
    /// The settings interface, or null when the plug-in has no settings.
    virtual ICustomSettingsPlugin* settingsPlugin() = 0;
};

#define ICustomPlugin_iid "Tolvane.ICustomPlugin"
Q_DECLARE_INTERFACE(ICustomPlugin, ICustomPlugin_iid)
