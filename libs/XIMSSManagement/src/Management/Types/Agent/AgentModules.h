#pragma once

#include <QFlags>
#include <QMetaType>
#include <QObject>
#include <QString>

/// The modules that the server grants an account.
class AgentModules
{
    Q_GADGET

public:
    enum class Module {
        None = 0,
        Mail = 2,
        Chats = 4,
        Calls = 8,
        Contacts = 16,
        Calendars = 32,
        Files = 64,
        Prefs = 128,
        Crypto = 256,
        Tasks = 512,
        Notes = 1024,
        Home = 2048,
        ChatsV2 = 4096
    };
    Q_DECLARE_FLAGS(Modules, Module)
    Q_FLAG(Modules)

    AgentModules() = default;
    explicit AgentModules(Modules modules)
        : m_modules(modules)
    {
    }

    Modules modules() const { return m_modules; }
    void setModules(Modules modules) { m_modules = modules; }
    /// Qt's flag test: every bit of @p module is set; None only when no module is set.
    bool hasModule(Module module) const { return m_modules.testFlag(module); }
    /// The first-generation messenger or the chat service.
    bool hasChats() const { return (int(m_modules) & 0x1004) != 0; }
    bool equal(const AgentModules& other) const { return m_modules == other.m_modules; }
    bool operator==(const AgentModules& other) const { return m_modules == other.m_modules; }
    bool operator!=(const AgentModules& other) const { return m_modules != other.m_modules; }

    /// Every module except Notes.
    static Modules AllModules();
    /// What every account has: the server preferences.
    static Modules MinimalModules() { return Modules(Module::Prefs); }
    /// The flag of one server module word ("mail", "calendar", "contacts", "tasks",
    /// "notes", "files", "messenger", "chats", "dialer", "history", "desktophome"),
    /// matched after trimming and ignoring case; None for an unknown word.
    static Module FromString(const QString& word);

private:
    Modules m_modules = Module::None;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AgentModules::Modules)
Q_DECLARE_METATYPE(AgentModules)
