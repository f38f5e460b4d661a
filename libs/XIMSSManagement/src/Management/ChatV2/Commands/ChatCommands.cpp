/*
 * Gives chat commands their event names and JSON members. A command that carries more than the
 * chat name takes its values in the constructor and overrides body(), which starts from
 * ChatCommandBase::body() and adds its own members. Since body() is const and builds a new map on
 * each call, calling it again gives the same members.
 */
#include "ChatV2/Commands/ChatCommands.h"

#include "ChatV2/Commands/CommandJson_p.h"
#include "ChatV2/ToJson.h"

#include <QCborArray>

namespace ChatV2 {

QString ListChatsCommand::eventName() const
{
    return QStringLiteral("listChats");
}

QString GetChatCommand::eventName() const
{
    return QStringLiteral("getChat");
}

QString CreateChatCommand::eventName() const
{
    return QStringLiteral("createChat");
}

QString DeleteChatCommand::eventName() const
{
    return QStringLiteral("deleteChat");
}

SetChatHiddenCommand::SetChatHiddenCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool hidden)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_hidden(hidden)
{
}

QString SetChatHiddenCommand::eventName() const
{
    return QStringLiteral("setChatHidden");
}

QCborMap SetChatHiddenCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    // Written for false as well, so one command both hides and shows a chat: "hidden": false is
    // the request to show it.
    json.insert(QStringLiteral("hidden"), m_hidden);
    return json;
}

PinChatCommand::PinChatCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool pinned)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_pinned(pinned)
{
}

QString PinChatCommand::eventName() const
{
    return QStringLiteral("pinChat");
}

QCborMap PinChatCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    // As with "hidden", false is sent explicitly and stands for unpinning.
    json.insert(QStringLiteral("pinned"), m_pinned);
    return json;
}

MuteChatCommand::MuteChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, bool muted, std::optional<int> duration)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_muted(muted)
    , m_duration(duration)
{
}

QString MuteChatCommand::eventName() const
{
    return QStringLiteral("muteChat");
}

QCborMap MuteChatCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    json.insert(QStringLiteral("muted"), m_muted);
    // Tests whether a duration was given, not its value or m_muted: 0 is still written, and an
    // unmute with 60 gives "muted": false, "duration": 60. Callers leave it unset to send none.
    if (m_duration) {
        json.insert(QStringLiteral("duration"), *m_duration);
    }
    return json;
}

QString ClearHistoryCommand::eventName() const
{
    return QStringLiteral("clearHistory");
}

SetChatStateCommand::SetChatStateCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, State state)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_state(state)
{
}

QString SetChatStateCommand::eventName() const
{
    return QStringLiteral("setChatState");
}

QCborMap SetChatStateCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    // Sent as a word, not as the enum's number, so renumbering State does not change what is sent.
    json.insert(QStringLiteral("state"), StateHelper::StateToString(m_state));
    return json;
}

// The upload form: m_deleted keeps its default of false, which makes body() write the source and
// type.
SetChatPhotoCommand::SetChatPhotoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef,
    const QString& chatName, const QString& source, const QString& type)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_source(source)
    , m_type(type)
{
}
// The delete form: m_source and m_type stay empty, and body() does not read them while the flag is
// set.
SetChatPhotoCommand::SetChatPhotoCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool deleted)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_deleted(deleted)
{
}

QString SetChatPhotoCommand::eventName() const
{
    return QStringLiteral("setChatPhoto");
}

QCborMap SetChatPhotoCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    // The two forms exclude each other: a delete carries neither "uploadID" nor "type", and an
    // upload carries no "delete" member at all, not even a false one.
    if (m_deleted) {
        json.insert(QStringLiteral("delete"), true);
    } else {
        json.insert(QStringLiteral("uploadID"), m_source);
        json.insert(QStringLiteral("type"), m_type);
    }
    return json;
}

EditDraftCommand::EditDraftCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const Draft& draft)
    : ChatCommandBase(agent, taskRef, chatName)
    , m_draft(draft)
{
}

QString EditDraftCommand::eventName() const
{
    return QStringLiteral("editDraft");
}

QCborMap EditDraftCommand::body() const
{
    QCborMap json = ChatCommandBase::body();
    // Nested under its own member, so the draft's fields cannot overwrite "chatName".
    json.insert(QStringLiteral("draft"), toJson(m_draft));
    return json;
}

} // namespace ChatV2
