#include "Types/Agent/AgentModules.h"

#include <QPair>
#include <QVector>

AgentModules::Modules AgentModules::AllModules()
{
    return Modules(0x1bfe);
}

AgentModules::Module AgentModules::FromString(const QString& word)
{
    static const QVector<QPair<QString, Module>> names {
        { QStringLiteral("calendar"), Module::Calendars },
        { QStringLiteral("chats"), Module::Chats },
        { QStringLiteral("dialer"), Module::Calls },
        { QStringLiteral("files"), Module::Files },
        { QStringLiteral("history"), Module::Calls },
        { QStringLiteral("mail"), Module::Mail },
        { QStringLiteral("tasks"), Module::Tasks },
        { QStringLiteral("notes"), Module::Notes },
        { QStringLiteral("contacts"), Module::Contacts },
        { QStringLiteral("messenger"), Module::ChatsV2 },
        { QStringLiteral("desktophome"), Module::Home },
    };
    const QString trimmed = word.trimmed();
    for (const auto& name : names) {
        if (trimmed.compare(name.first, Qt::CaseInsensitive) == 0) {
            return name.second;
        }
    }
    return Module::None;
}
