#include "Forms/ChatV2/OfflineActions/ChatCommandOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QSet>

#include <algorithm>

using Kind = ChatCommandOfflineActionData::Kind;

namespace {

ChatCommandOfflineActionData withUid(ChatCommandOfflineActionData record)
{
    if (record.uid.isEmpty()) {
        record.uid = IOfflineAction::newUuid();
    }
    return record;
}

} // namespace

ChatCommandOfflineAction::ChatCommandOfflineAction(
    ChatManagerBridge* bridge, const ChatCommandOfflineActionData& record, QObject* parent)
    : ChatCommandJournal(bridge, withUid(record), parent)
{
}

ChatCommandOfflineAction::~ChatCommandOfflineAction() = default;

ChatCommandOfflineAction* ChatCommandOfflineAction::CreateAndSaveToDatabase(
    ChatManagerBridge* bridge, ChatCommandOfflineActionData record, QObject* parent)
{
    record.uid.clear();
    // Nothing is shown first (applyViewFirst() does nothing).
    return created<ChatCommandOfflineAction>(bridge, record, parent);
}

void ChatCommandOfflineAction::exec()
{
    if (m_ended || m_creating || requestPending() || !bridge() || !bridge()->manager()) {
        return;
    }
    ChatV2::ChatManager* manager = bridge()->manager();
    if (m_record.kind == Kind::Draft) {
        // The chat's draft as it is now: a later draft of the chat, queued behind this one,
        // sends the same, and the last one saved is what the server keeps.
        ChatItemModel* chats = bridge()->chatModel();
        if (!chats || !chats->hasChatItem(m_record.chatName)) {
            accepted(); // the chat is gone, and its draft with it
            return;
        }
        watchRepeatableRequest(
            manager->editDraft(m_record.chatName, chats->chatItem(m_record.chatName).info().draft()),
            [this]() { accepted(); }, [this](const ChatV2::ResponseException& error) { refused(error); });
        return;
    }
    if (m_record.kind != Kind::CreateGroup) {
        watchRepeatableRequest(
            manager->pinMessage(m_record.chatName, m_record.messageId, m_record.kind == Kind::Pin),
            [this]() { accepted(); }, [this](const ChatV2::ResponseException& error) { refused(error); });
        return;
    }
    m_creating = true;
    if (!looksFirst()) {
        // A record of an older version does not know when it was made.
        create();
        return;
    }
    // The record may have been sent before (a run that ended before the answer): a group it
    // made is looked for first, so that it is not made twice. The server's list, not the
    // page's: a group made in the run that ended is listed here only once its information
    // has been read.
    const QPointer<ChatCommandOfflineAction> self(this);
    QtPromise::resolve(manager->listChats())
        .then([self](const QList<ChatV2::ChatListEvent::Data>& chats) {
            if (self) {
                self->lookForMadeGroup(self->madeGroupCandidates(chats), {});
            }
        })
        .fail([self]() {
            // No list: the next connection looks again.
            if (self) {
                self->m_creating = false;
            }
        });
}

QStringList ChatCommandOfflineAction::madeGroupCandidates(const QList<ChatV2::ChatListEvent::Data>& chats) const
{
    QStringList candidates;
    for (const ChatV2::ChatListEvent::Data& data : chats) {
        const ChatV2::ChatInfo& chat = data.chat;
        if (chat.type() == ChatV2::ChatType::Group && chat.role() == ChatV2::MemberRole::Owner
            && chat.displayName() == m_record.chatName) {
            candidates << chat.chatName();
        }
    }
    return candidates;
}

void ChatCommandOfflineAction::lookForMadeGroup(QStringList candidates, QList<MadeGroup> found)
{
    ChatV2::ChatManager* manager = bridge() ? bridge()->manager() : nullptr;
    if (!manager) {
        m_creating = false;
        return;
    }
    if (candidates.isEmpty()) {
        // The first made of the groups no other creation took: the same creations were sent
        // in the user's order.
        std::stable_sort(
            found.begin(), found.end(), [](const MadeGroup& a, const MadeGroup& b) { return a.made < b.made; });
        // The groups of the same creations done before this one come first.
        for (int i = madeBefore(m_record.messageId); i < found.size(); ++i) {
            if (bridge()->claimMadeGroup(found.at(i).name)) {
                qDebug() << "New group" << m_record.chatName << "was made before:" << found.at(i).name;
                m_creating = false;
                accepted();
                return;
            }
        }
        create();
        return;
    }
    const QString name = candidates.takeFirst();
    const QPointer<ChatCommandOfflineAction> self(this);
    const auto gaveUp = [self]() {
        // No answer: the next connection looks again.
        if (self) {
            self->m_creating = false;
        }
    };
    const auto next = [self, candidates, found]() {
        // Not a group of ours to read (gone meanwhile): the next one.
        if (self) {
            self->lookForMadeGroup(candidates, found);
        }
    };
    QtPromise::resolve(manager->getGroupMembers(name))
        .then([self, name, candidates, found, gaveUp, next](const QList<ChatV2::Member>& members) {
            if (!self || !self->bridge() || !self->bridge()->manager()) {
                return;
            }
            QtPromise::resolve(self->bridge()->manager()->getSettings(name))
                .then([self, name, candidates, found, members](const ChatV2::Settings& settings) {
                    if (!self) {
                        return;
                    }
                    QList<MadeGroup> more = found;
                    if (const std::optional<QDateTime> made = self->madeBy(members, settings)) {
                        more.append(MadeGroup { name, *made });
                    }
                    self->lookForMadeGroup(candidates, more);
                })
                .fail([next](const ChatV2::ResponseException&) { next(); })
                .fail(gaveUp);
        })
        .fail([next](const ChatV2::ResponseException&) { next(); })
        .fail(gaveUp);
}

std::optional<QDateTime> ChatCommandOfflineAction::madeBy(
    const QList<ChatV2::Member>& members, const ChatV2::Settings& settings) const
{
    // Made since the record was written (the server's clock may be behind this one's), with
    // the record's users as its members and invited users.
    const QDateTime asked
        = QDateTime::fromMSecsSinceEpoch(askedAt(m_record.messageId), Qt::UTC).addMSecs(-ClockSlackMs);
    QString owner;
    QDateTime made;
    QSet<QString> users;
    for (const ChatV2::Member& member : members) {
        if (member.role() == ChatV2::MemberRole::Owner && owner.isEmpty()) {
            if (!member.joined().isValid() || member.joined() < asked) {
                return std::nullopt;
            }
            owner = member.userName();
            made = member.joined();
            continue;
        }
        users.insert(member.userName());
    }
    for (const ChatV2::PendingInvitation& invited : settings.invitedUsers) {
        users.insert(invited.user.userName());
    }
    QSet<QString> wanted;
    for (const QString& user : m_record.members) {
        if (user != owner) {
            wanted.insert(user);
        }
    }
    if (owner.isEmpty() || users != wanted) {
        return std::nullopt;
    }
    return made;
}

void ChatCommandOfflineAction::create()
{
    ChatV2::ChatManager* manager = bridge()->manager();
    const QPointer<ChatCommandOfflineAction> self(this);
    QtPromise::resolve(manager->createGroup(m_record.chatName, m_record.members, std::nullopt))
        .then([self](const QString& made) {
            if (self) {
                self->m_creating = false;
                if (self->bridge() && !made.isEmpty()) {
                    // The group is this creation's: no other creation takes it.
                    self->bridge()->claimMadeGroup(made);
                }
                self->accepted();
            }
        })
        .fail([self](const ChatV2::ResponseException& error) {
            if (self) {
                self->m_creating = false;
                self->refused(error);
            }
        })
        .fail([self]() {
            // No answer: the server may or may not have made the group; the next connection
            // asks again.
            if (self) {
                self->m_creating = false;
            }
        });
}

void ChatCommandOfflineAction::cancel()
{
}

void ChatCommandOfflineAction::applyViewFirst()
{
}

void ChatCommandOfflineAction::accepted()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (looksFirst() && bridge()) {
        // The same creations queued behind this one pass over one more of the groups made of
        // them: this one's. Stored before this record goes (the chat database writes in
        // order), so that a stop in between leaves this creation to find its group again and
        // the later ones not to take it. The count is set, not added to: this creation found
        // again after such a stop tells the later ones no second time (each would skip one
        // group more and make it again).
        const int counted = madeBefore(m_record.messageId) + 1;
        bool behind = false;
        for (IOfflineAction* action : bridge()->pendingActions()) {
            auto* later = qobject_cast<ChatCommandOfflineAction*>(action);
            if (later == this) {
                behind = true;
            } else if (behind && later && !later->m_ended && later->sameCreation(m_record)
                && madeBefore(later->m_record.messageId) < counted) {
                later->m_record.messageId = askedAt(later->m_record.messageId) | (qint64(counted) << CountShift);
                later->saveToDatabase();
            }
        }
    }
    removeFromDatabase();
    reportSuccess();
}

qint64 ChatCommandOfflineAction::askedAt(qint64 messageId)
{
    return messageId & ((qint64(1) << CountShift) - 1);
}

int ChatCommandOfflineAction::madeBefore(qint64 messageId)
{
    return int(messageId >> CountShift);
}

bool ChatCommandOfflineAction::sameCreation(const ChatCommandOfflineActionData& other) const
{
    const auto users = [](const QStringList& list) { return QSet<QString>(list.cbegin(), list.cend()); };
    return looksFirst() && other.kind == m_record.kind && other.chatName == m_record.chatName
        && users(other.members) == users(m_record.members);
}

void ChatCommandOfflineAction::refused(const ChatV2::ResponseException& error)
{
    if (m_ended) {
        return;
    }
    qDebug() << "Chat command for" << m_record.chatName << "refused:" << error.text();
    m_ended = true;
    removeFromDatabase();
    reportRefusal(error);
}
