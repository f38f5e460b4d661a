/*
 * Holds the registered host in a pointer that does not own it.
 */
#include "Forms/Notification/NotificationHost.h"

namespace {
NotificationHost* g_host = nullptr;
}

NotificationHost::~NotificationHost()
{
    // A host that has since been replaced must not clear its successor.
    if (g_host == this) {
        g_host = nullptr;
    }
}

NotificationHost* NotificationHost::instance()
{
    return g_host;
}

void NotificationHost::setInstance(NotificationHost* host)
{
    g_host = host;
}
