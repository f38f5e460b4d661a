#pragma once

#include <QtCore/QtGlobal>

/// Names a settings tab and its place in the settings tree. The values identify tabs inside
/// the program only (never stored or sent); 18 is not used.
enum class SettingsTabType : qint32 {
    None = 0, ///< no parent: a tab with this parent type is a top-level entry
    About = 1,
    Accounts = 2,
    Autoarchive = 3,
    AnsweringMachine = 4,
    Calendar = 5,
    Calls = 6,
    Certificate = 7,
    Contacts = 8,
    Dialer = 9,
    General = 10,
    Home = 11,
    Identities = 12,
    Mail = 13,
    MailRules = 14,
    Multimedia = 15,
    Storage = 16,
    Notification = 17,
    RootPlugin = 19,
    Plugin = 20,
    Devices = 21,
    Modules = 22,
    ChatV2 = 23,
    MessageTags = 24,
    SignatureAndFont = 25,
    AccountACL = 26,
    TrustedAddresses = 27,
};
