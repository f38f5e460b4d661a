#pragma once

#include <QString>
#include <QVector>

class ICustomPlugin;
class QPluginLoader;

/// Loads the custom plug-ins of the program's "plugins" folder once and hands out their
/// interfaces. Every file of the folder is tried; what is no plug-in of ours is logged and
/// skipped.
class CustomPluginSystem
{
public:
    static CustomPluginSystem* instance();
    ~CustomPluginSystem();

    CustomPluginSystem(const CustomPluginSystem&) = delete;
    CustomPluginSystem& operator=(const CustomPluginSystem&) = delete;

    /// Unloads what is loaded, then loads every plug-in of the folder, by name ignoring case.
    void loadAll();
    /// The interface of every accepted plug-in, in load order.
    QVector<ICustomPlugin*> plugins() const;
    void clear();
    bool isEmpty() const;
    /// "<program folder>/plugins".
    QString pluginsPath() const;

private:
    CustomPluginSystem();

    QVector<QPluginLoader*> m_loaders;
};
