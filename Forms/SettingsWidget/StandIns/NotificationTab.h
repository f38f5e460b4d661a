#pragma once

// Stand-in of the notifications tab until the module settings tabs provide it: it has no
// page and is not listed in the tree; it only applies the stored notification settings.

class NotificationManager;

class NotificationTab
{
public:
    /// Applies the stored flags and corner to @p manager at once, or its defaults when none
    /// are stored (mail, messages and errors: banner, sound and blinking; utilities: banner
    /// and sound).
    void setNotificationManager(NotificationManager* manager);
};
