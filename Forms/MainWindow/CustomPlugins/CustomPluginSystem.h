#pragma once

// Stand-in of the custom plug-in loader until the application shell loads plug-ins:
// the list of loaded plug-ins, which a test or a later loader fills.

#include "CustomPlugins/ICustomPlugin.h"

#include <QtCore/QVector>

class CustomPluginSystem
{
public:
    static CustomPluginSystem* instance()
    {
        static CustomPluginSystem system;
        return &system;
    }
    /// The loaded plug-ins in load order.
    QVector<ICustomPlugin*> plugins() const { return m_plugins; }
    void setPlugins(const QVector<ICustomPlugin*>& plugins) { m_plugins = plugins; }

private:
    QVector<ICustomPlugin*> m_plugins;
};
