#pragma once

// Commands on chats: the list and single chats, hiding, pinning, muting, the history, the typing
// state, the photo and the draft.

#include "ChatV2/ChatState.h"
#include "ChatV2/Commands/CommandShapes.h"
#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/Draft.h"
#include <optional>

#include <QString>

namespace ChatV2 {

/// "listChats": the user's chats; no members.
class ListChatsCommand : public EmptyBodyCommand
{
    Q_OBJECT

public:
    using EmptyBodyCommand::EmptyBodyCommand;

    QString eventName() const override;
};

/// "getChat": one chat.
class GetChatCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "createChat": a dialog with a user.
class CreateChatCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "deleteChat".
class DeleteChatCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "setChatHidden".
class SetChatHiddenCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    SetChatHiddenCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool hidden);

    QString eventName() const override;
    QCborMap body() const override;

private:
    bool m_hidden;
};

/// "pinChat".
class PinChatCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    PinChatCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool pinned);

    QString eventName() const override;
    QCborMap body() const override;

private:
    bool m_pinned;
};

/// "muteChat": "duration" (seconds) only when given; a mute without one lasts until lifted.
class MuteChatCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    MuteChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        bool muted, std::optional<int> duration);

    QString eventName() const override;
    QCborMap body() const override;

private:
    bool m_muted;
    std::optional<int> m_duration;
};

/// "clearHistory".
class ClearHistoryCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    using ChatCommandBase::ChatCommandBase;

    QString eventName() const override;
};

/// "setChatState": "typing" or "recording".
class SetChatStateCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    SetChatStateCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, State state);

    QString eventName() const override;
    QCborMap body() const override;

private:
    State m_state;
};

/// "setChatPhoto": a new photo from an upload ("uploadID", "type"), or with the delete flag
/// "delete": true alone.
class SetChatPhotoCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    SetChatPhotoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName,
        const QString& source, const QString& type);
    SetChatPhotoCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool deleted);

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_source;
    QString m_type;
    bool m_deleted = false;
};

/// "editDraft": the draft in its written form (may be {}).
class EditDraftCommand : public ChatCommandBase
{
    Q_OBJECT

public:
    EditDraftCommand(
        Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const Draft& draft);

    QString eventName() const override;
    QCborMap body() const override;

private:
    Draft m_draft;
};

} // namespace ChatV2
