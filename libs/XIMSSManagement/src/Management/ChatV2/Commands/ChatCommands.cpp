#include "ChatV2/Commands/ChatCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

ListChatsCommand::ListChatsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef)
    : NetworkCommandBase(agent, taskRef, nullptr)
{
}

ListChatsCommand::~ListChatsCommand() = default;

QString ListChatsCommand::eventName() const
{
    return QStringLiteral("listChats");
}

QCborMap ListChatsCommand::body() const
{
    QCborMap json;
    return json;
}

GetChatCommand::GetChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

GetChatCommand::~GetChatCommand() = default;

QString GetChatCommand::eventName() const
{
    return QStringLiteral("getChat");
}

QCborMap GetChatCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

CreateChatCommand::CreateChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

CreateChatCommand::~CreateChatCommand() = default;

QString CreateChatCommand::eventName() const
{
    return QStringLiteral("createChat");
}

QCborMap CreateChatCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

DeleteChatCommand::DeleteChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

DeleteChatCommand::~DeleteChatCommand() = default;

QString DeleteChatCommand::eventName() const
{
    return QStringLiteral("deleteChat");
}

QCborMap DeleteChatCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

SetChatHiddenCommand::SetChatHiddenCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool hidden)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_hidden(hidden)
{
}

SetChatHiddenCommand::~SetChatHiddenCommand() = default;

QString SetChatHiddenCommand::eventName() const
{
    return QStringLiteral("setChatHidden");
}

QCborMap SetChatHiddenCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("hidden"), m_hidden);
    return json;
}

PinChatCommand::PinChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool pinned)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_pinned(pinned)
{
}

PinChatCommand::~PinChatCommand() = default;

QString PinChatCommand::eventName() const
{
    return QStringLiteral("pinChat");
}

QCborMap PinChatCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("pinned"), m_pinned);
    return json;
}

MuteChatCommand::MuteChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool muted, std::optional<int> duration)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_muted(muted)
    , m_duration(duration)
{
}

MuteChatCommand::~MuteChatCommand() = default;

QString MuteChatCommand::eventName() const
{
    return QStringLiteral("muteChat");
}

QCborMap MuteChatCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("muted"), m_muted);
    if (m_duration) {
        json.insert(QStringLiteral("duration"), *m_duration);
    }
    return json;
}

ClearHistoryCommand::ClearHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
{
}

ClearHistoryCommand::~ClearHistoryCommand() = default;

QString ClearHistoryCommand::eventName() const
{
    return QStringLiteral("clearHistory");
}

QCborMap ClearHistoryCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    return json;
}

SetChatStateCommand::SetChatStateCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, State state)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_state(state)
{
}

SetChatStateCommand::~SetChatStateCommand() = default;

QString SetChatStateCommand::eventName() const
{
    return QStringLiteral("setChatState");
}

QCborMap SetChatStateCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("state"), StateHelper::StateToString(m_state));
    return json;
}

SetChatPhotoCommand::SetChatPhotoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& source, const QString& type)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_source(source)
    , m_type(type)
{
}
SetChatPhotoCommand::SetChatPhotoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool deleted)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_deleted(deleted)
{
}

SetChatPhotoCommand::~SetChatPhotoCommand() = default;

QString SetChatPhotoCommand::eventName() const
{
    return QStringLiteral("setChatPhoto");
}

QCborMap SetChatPhotoCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    if (m_deleted) {
        json.insert(QStringLiteral("delete"), true);
    } else {
        json.insert(QStringLiteral("uploadID"), m_source);
        json.insert(QStringLiteral("type"), m_type);
    }
    return json;
}

EditDraftCommand::EditDraftCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const Draft& draft)
    : NetworkCommandBase(agent, taskRef, nullptr)
    , m_chatName(chatName)
    , m_draft(draft)
{
}

EditDraftCommand::~EditDraftCommand() = default;

QString EditDraftCommand::eventName() const
{
    return QStringLiteral("editDraft");
}

QCborMap EditDraftCommand::body() const
{
    QCborMap json;
    json.insert(QStringLiteral("chatName"), m_chatName);
    json.insert(QStringLiteral("draft"), toJson(m_draft));
    return json;
}

} // namespace ChatV2
