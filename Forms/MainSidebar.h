#pragma once

// Stand-in of the main window's sidebar until the main-window area provides it:
// only the module types and their names.

#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

/// The sidebar of the main window, one button per module.
class MainSidebar
{
    Q_GADGET

public:
    enum WidgetType {
        None = 0,
        Profile = 1,
        Mails = 2,
        Chats = 4,
        ChatsV2 = 8,
        CallHistory = 16,
        Calls = 32,
        Contacts = 64,
        Calendars = 128,
        Files = 256,
        Tasks = 512,
        Settings = 1024,
        Plugin = 2048,
        Downloads = 4096,
        HotKeysInfo = 8192,
        ConnectionStatus = 16384,
        Home = 32768,
        Conference = 65536,
    };
    Q_ENUM(WidgetType)

    /// The enumerator's name ("Mails"); a null string for an unknown value.
    static QString toQString(WidgetType type);
};

Q_DECLARE_METATYPE(MainSidebar::WidgetType)
