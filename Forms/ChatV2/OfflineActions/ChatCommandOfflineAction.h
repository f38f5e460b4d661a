#pragma once

// A change of a chat that is not a message, made while the chat service may be away: a message
// pinned or unpinned, or a new group. Its record is stored before the call returns, so that a
// program that ends before it reconnects sends it at its next connection, in the user's order
// among the other offline actions. Nothing is shown first: the server's own events show the pin
// and the new group once it has them.
//
// A pin is a request the server applies once however often it is asked: a failure of the
// transport tries again after a growing pause. A new group is not (asked twice, it would make
// two groups): after a failure of the transport it waits for the next exec(). A refusal ends
// either for good (its record goes). See IOfflineAction for the rest of its life.

#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/JournalledAction.h"

using ChatCommandJournal = JournalledAction<IOfflineAction, ChatCommandOfflineActionData,
    &DatabaseService::saveOfflineChatCommand, &DatabaseService::removeOfflineChatCommand>;

class ChatCommandOfflineAction : public ChatCommandJournal
{
    Q_OBJECT

public:
    /// A record without "uid" gets a new one.
    ChatCommandOfflineAction(ChatManagerBridge* bridge, const ChatCommandOfflineActionData& record, QObject* parent);
    ~ChatCommandOfflineAction() override;

    /// A new action, its record stored.
    static ChatCommandOfflineAction* CreateAndSaveToDatabase(
        ChatManagerBridge* bridge, ChatCommandOfflineActionData record, QObject* parent);

    void exec() override;
    /// Does nothing: the change is the user's and goes to the server.
    void cancel() override;
    /// Does nothing (see above).
    void applyViewFirst() override;
    bool isOver() const override { return m_ended; }

private:
    void accepted();
    void refused(const ChatV2::ResponseException& error);

    bool m_ended = false;
    /// A new group's request is on its way.
    bool m_creating = false;
};
