#include "Forms/ChatV2/OfflineActions/ChatCommandOfflineAction.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDebug>
#include <QPointer>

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
