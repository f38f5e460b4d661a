#pragma once

// Commands on chats: the list and single chats, hiding, pinning, muting, the history, the typing state, the photo and the draft.

#include "ChatV2/Commands/NetworkCommandBase.h"
#include "ChatV2/Draft.h"
#include "ChatV2/ChatState.h"
#include <optional>

#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace ChatV2 {

/// "listChats": the user's chats; no members.
class ListChatsCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    ListChatsCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef);
    ~ListChatsCommand() override;

    QString eventName() const override;
    QCborMap body() const override;
};

/// "getChat": one chat.
class GetChatCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    GetChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~GetChatCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "createChat": a dialog with a user.
class CreateChatCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    CreateChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~CreateChatCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "deleteChat".
class DeleteChatCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    DeleteChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~DeleteChatCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "setChatHidden".
class SetChatHiddenCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    SetChatHiddenCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool hidden);
    ~SetChatHiddenCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    bool m_hidden;
};

/// "pinChat".
class PinChatCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    PinChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool pinned);
    ~PinChatCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    bool m_pinned;
};

/// "muteChat": "duration" (seconds) only when given; a mute without one lasts until lifted.
class MuteChatCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    MuteChatCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool muted, std::optional<int> duration);
    ~MuteChatCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    bool m_muted;
    std::optional<int> m_duration;
};

/// "clearHistory".
class ClearHistoryCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    ClearHistoryCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName);
    ~ClearHistoryCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
};

/// "setChatState": "typing" or "recording".
class SetChatStateCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    SetChatStateCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, State state);
    ~SetChatStateCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    State m_state;
};

/// "setChatPhoto": a new photo from an upload ("uploadID", "type"), or with the delete flag "delete": true alone.
class SetChatPhotoCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    SetChatPhotoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const QString& source, const QString& type);
    SetChatPhotoCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, bool deleted);
    ~SetChatPhotoCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    QString m_source;
    QString m_type;
    bool m_deleted = false;
};

/// "editDraft": the draft in its written form (may be {}).
class EditDraftCommand : public NetworkCommandBase
{
    Q_OBJECT

public:
    EditDraftCommand(Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, const QString& chatName, const Draft& draft);
    ~EditDraftCommand() override;

    QString eventName() const override;
    QCborMap body() const override;

private:
    QString m_chatName;
    Draft m_draft;
};

} // namespace ChatV2
