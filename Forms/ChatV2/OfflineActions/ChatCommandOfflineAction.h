#pragma once

// A change of a chat that is not a message, made while the chat service may be away: a message
// pinned or unpinned, or a new group. Its record is stored before the call returns, so that a
// program that ends before it reconnects sends it at its next connection, in the user's order
// among the other offline actions. Nothing is shown first: the server's own events show the pin
// and the new group once it has them.
//
// A pin is a request the server applies once however often it is asked: a failure of the
// transport tries again after a growing pause. A new group is not (asked twice, it would make
// two groups): after a failure of the transport it waits for the next exec(), and before it is
// asked for it looks for a group that an earlier run made of it, whose answer it never heard:
// a listed group of the record's subject that the user owns, made since the record was
// written, whose members and invited users are the record's users. Such a group counts as
// this creation (one group for each creation: another creation does not take it). A refusal
// ends either for good (its record goes). See IOfflineAction for the rest of its life.

#include "ChatV2/Member.h"
#include "ChatV2/Settings.h"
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
    /// How far the server's clock may be behind this one's.
    static constexpr qint64 ClockSlackMs = 120000;

    /// The listed groups that may be the one this creation made.
    QStringList madeGroupCandidates() const;
    /// Asks the server about each candidate in turn; the creation is sent when none is it.
    void lookForMadeGroup(QStringList candidates);
    /// Whether the group of @p members and @p settings is the one this creation made.
    bool madeBy(const QList<ChatV2::Member>& members, const ChatV2::Settings& settings) const;
    void create();
    void accepted();
    void refused(const ChatV2::ResponseException& error);

    bool m_ended = false;
    /// A new group's request is on its way.
    bool m_creating = false;
};
