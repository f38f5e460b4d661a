#include "Forms/ChatV2/OfflineActions/ChatCommandOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QSet>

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
    if (m_record.kind != Kind::CreateGroup) {
        watchRepeatableRequest(
            manager->pinMessage(m_record.chatName, m_record.messageId, m_record.kind == Kind::Pin),
            [this]() { accepted(); }, [this](const ChatV2::ResponseException& error) { refused(error); });
        return;
    }
    m_creating = true;
    // The record may have been sent before (a run that ended before the answer): a group it
    // made is looked for first, so that it is not made twice.
    lookForMadeGroup(madeGroupCandidates());
}

QStringList ChatCommandOfflineAction::madeGroupCandidates() const
{
    QStringList candidates;
    if (m_record.messageId <= 0 || !bridge()) {
        // A record of an older version does not know when it was made.
        return candidates;
    }
    for (const ChatItem* chat : bridge()->chatModel()->chatItems()) {
        if (chat && chat->isGroupChat() && chat->userRole() == ChatV2::MemberRole::Owner
            && chat->subject() == m_record.chatName) {
            candidates << chat->chatName();
        }
    }
    return candidates;
}

void ChatCommandOfflineAction::lookForMadeGroup(QStringList candidates)
{
    ChatV2::ChatManager* manager = bridge() ? bridge()->manager() : nullptr;
    if (!manager) {
        m_creating = false;
        return;
    }
    if (candidates.isEmpty()) {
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
    QtPromise::resolve(manager->getGroupMembers(name))
        .then([self, name, candidates, gaveUp](const QList<ChatV2::Member>& members) {
            if (!self || !self->bridge() || !self->bridge()->manager()) {
                return;
            }
            QtPromise::resolve(self->bridge()->manager()->getSettings(name))
                .then([self, name, candidates, members](const ChatV2::Settings& settings) {
                    if (!self) {
                        return;
                    }
                    if (self->madeBy(members, settings) && self->bridge()->claimMadeGroup(name)) {
                        qDebug() << "New group" << self->m_record.chatName << "was made before:" << name;
                        self->m_creating = false;
                        self->accepted();
                        return;
                    }
                    self->lookForMadeGroup(candidates);
                })
                .fail([self, candidates](const ChatV2::ResponseException&) {
                    if (self) {
                        self->lookForMadeGroup(candidates);
                    }
                })
                .fail(gaveUp);
        })
        .fail([self, candidates](const ChatV2::ResponseException&) {
            // Not a group of ours to read (gone meanwhile): the next one.
            if (self) {
                self->lookForMadeGroup(candidates);
            }
        })
        .fail(gaveUp);
}

bool ChatCommandOfflineAction::madeBy(const QList<ChatV2::Member>& members, const ChatV2::Settings& settings) const
{
    // Made since the record was written (the server's clock may be behind this one's), with
    // the record's users as its members and invited users.
    const QDateTime asked = QDateTime::fromMSecsSinceEpoch(m_record.messageId, Qt::UTC).addMSecs(-ClockSlackMs);
    QString owner;
    QSet<QString> users;
    for (const ChatV2::Member& member : members) {
        if (member.role() == ChatV2::MemberRole::Owner && owner.isEmpty()) {
            if (!member.joined().isValid() || member.joined() < asked) {
                return false;
            }
            owner = member.userName();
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
    return !owner.isEmpty() && users == wanted;
}

void ChatCommandOfflineAction::create()
{
    ChatV2::ChatManager* manager = bridge()->manager();
    const QPointer<ChatCommandOfflineAction> self(this);
    QtPromise::resolve(manager->createGroup(m_record.chatName, m_record.members, std::nullopt))
        .then([self](const QString&) {
            if (self) {
                self->m_creating = false;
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
    removeFromDatabase();
    reportSuccess();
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
