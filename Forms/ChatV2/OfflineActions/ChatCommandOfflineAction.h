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
// this creation: the first made of them, past those of the same creations done before it (one
// group for each creation: another creation does not take it). A new group that looks first
// holds the queue until it ends, so that the server gets the actions in the user's order. A
// refusal ends either for good (its record goes). See IOfflineAction for the rest of its life.

#include "ChatV2/Events/ReplyEvents.h"
#include "ChatV2/Member.h"
#include "ChatV2/Settings.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"
#include "Forms/ChatV2/OfflineActions/JournalledAction.h"

#include <QDateTime>

#include <optional>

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
    /// Not ended and no request on its way: a draft sends the chat's draft as it is when its
    /// request goes.
    bool sendsLater() const { return !m_ended && !requestPending(); }
    /// A new group that asks the server about the groups made of it before it is sent: the
    /// actions after it wait for it, so that the server gets them in the user's order.
    bool looksFirst() const
    {
        return m_record.kind == ChatCommandOfflineActionData::Kind::CreateGroup && askedAt(m_record.messageId) > 0;
    }
    /// A new group's record keeps in its message id the moment it was asked for (in the low
    /// CountShift bits, milliseconds since the epoch) and, above them, how many of the groups
    /// made of the same creations (subject and users) belong to those done before it.
    static constexpr int CountShift = 42;
    static qint64 askedAt(qint64 messageId);
    static int madeBefore(qint64 messageId);

private:
    /// How far the server's clock may be behind this one's.
    static constexpr qint64 ClockSlackMs = 120000;

    /// The groups of @p chats that may be the one this creation made.
    QStringList madeGroupCandidates(const QList<ChatV2::ChatListEvent::Data>& chats) const;
    /// A group made of this creation, and when.
    struct MadeGroup
    {
        QString name;
        QDateTime made;
    };
    /// Asks the server about each candidate in turn, gathering those made of this creation in
    /// @p found; then takes the first made that no other creation took, or sends the creation.
    void lookForMadeGroup(QStringList candidates, QList<MadeGroup> found);
    /// When the group of @p members and @p settings was made, if it is the one this creation
    /// made.
    std::optional<QDateTime> madeBy(const QList<ChatV2::Member>& members, const ChatV2::Settings& settings) const;
    void create();
    /// Whether this is a new group of the same subject and users as @p other.
    bool sameCreation(const ChatCommandOfflineActionData& other) const;
    void accepted();
    void refused(const ChatV2::ResponseException& error);

    bool m_ended = false;
    /// A new group's request is on its way.
    bool m_creating = false;
};
