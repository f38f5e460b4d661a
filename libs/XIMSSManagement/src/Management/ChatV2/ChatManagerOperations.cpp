// The chat manager's command queue and its public operations: each checks its arguments,
// registers its future under the command's id, then sends or queues the command.

#include "ChatV2/ChatManager.h"

#include "Agent/Connection/TransactionErrorCode.h"
#include "ChatV2/Commands/ChatCommands.h"
#include "ChatV2/Commands/ConferenceCommands.h"
#include "ChatV2/Commands/GroupCommands.h"
#include "ChatV2/Commands/MessageCommands.h"
#include "ChatV2/Commands/SessionCommands.h"

#include <LibAssertion/Assert.h>

#include <algorithm>

namespace ChatV2 {

using namespace Literals;

namespace {

/// A request that ended in the transport rather than at the service (cancelled, stopped or
/// broken when the connection went, no usable reply): whether it arrived is unknown.
bool isTransportFailure(int code)
{
    // The enum range is inclusive at both ends, so an error code placed between NetworkFailure and
    // UnknownResponse becomes one that onCommandFinished sends again, with no change here.
    return code == 404 || code == 499
        || (code >= TransactionErrorCode::NetworkFailure && code <= TransactionErrorCode::UnknownResponse);
}
// Compared whole and case-sensitively with errorText(), whatever the code. If the wording here
// differed from the transport's text, an error with a nonzero code would end the future instead of
// restarting the session.
const QString IllegalParameter = QStringLiteral("illegal command parameter");
// Counts only together with code 500. The same text with another code that is no transport failure
// ends the future as an ordinary error.
const QString AsyncObjectNotFound = QStringLiteral("async Object not found");

} // namespace

/// The first failed argument check is reported and ends the operation with the canceled,
/// finished future of its type; nothing is built or sent.
#define CHAT_GUARD(condition, message)                                                                                 \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            LIB_ASSERT(condition, message);                                                                            \
            return {};                                                                                                 \
        }                                                                                                              \
    } while (false)

// Sends the command at once when there is a session, else leaves it in the queue for
// execScheduledCommands. The queue does not keep separateConnection: a command that had to wait
// goes out with exec(false).
void ChatManager::execCommand(NetworkCommandBase* command, bool separateConnection)
{
    // An empty m_taskRef stands for "no session" throughout the queue's code.
    if (!m_taskRef.isEmpty()) {
        // The reference given to the constructor may be empty or belong to an earlier session by
        // now, above all when the command is being sent again, so it is set anew right before
        // sending.
        command->setTaskRef(m_taskRef);
        // Counts sends, not time in the queue: the first send makes it 1, and waiting for a
        // session costs no attempt. The key is the command's address, so the entry must go
        // whenever the command is deleted; otherwise a later command at the same address would
        // start with the old count.
        m_attempts[command] += 1;
        command->exec(separateConnection);
        return;
    }
    enqueue(command);
}

void ChatManager::enqueue(NetworkCommandBase* command)
{
    // By the order the commands were made, not the order they come back in: when the
    // connection goes, the commands it held come back in no fixed order (those still waiting
    // to go before the one on the wire), and a send taken back after a forward made later
    // must still go before it.
    const auto place = std::upper_bound(m_queue.begin(), m_queue.end(), command,
        [](const NetworkCommandBase* a, const NetworkCommandBase* b) { return a->sequence() < b->sequence(); });
    // With sequences 3, 7 and 9 queued, a returning 5 lands before 7. The search is binary and
    // relies on m_queue being sorted by sequence(); appending or prepending elsewhere would make
    // it find wrong places.
    m_queue.insert(place, command);
}

void ChatManager::execScheduledCommands()
{
    // Sends the waiting commands oldest first. The loop tests m_taskRef again on each round, so if
    // the session goes while commands are being sent, the rest stay queued in their order for the
    // next one.
    KLOG_INFO(m_logger, "{} commands in queue...", m_queue.size());
    while (!m_queue.isEmpty() && !m_taskRef.isEmpty()) {
        NetworkCommandBase* command = m_queue.takeFirst();
        if (!m_pending.contains(command->id())) {
            // Answered after it was taken back (its answer was on its way when the connection
            // went): sent again, the service of a new session would carry it out a second time.
            m_attempts.remove(command);
            command->deleteLater();
            continue;
        }
        // A queued command still holds the reference it was built with or last sent with, which is
        // not that of the session now up.
        command->setTaskRef(m_taskRef);
        m_attempts[command] += 1;
        command->exec(false);
    }
}

// The common path of the public operations: ownership, signal, future, then sending. T must be the
// type processSyncResponse reports for the reply to this command, for instance QList<Message> for
// "messages"; for void the "response" reply alone ends the future. Called once per command: a
// retry goes through execCommand, since a second run would connect the signal twice and register
// the id again.
template <typename T>
QFuture<T> ChatManager::run(NetworkCommandBase* command, bool separateConnection)
{
    // As a child of the manager, a command still queued or awaiting its answer is deleted along
    // with the manager.
    command->setParent(this);
    connect(command, &NetworkCommandBase::finished, this, &ChatManager::onCommandFinished);
    // Registered before the command can go out: no reply finds its id missing.
    QFuture<T> future = m_pending.add<T>(command->id());
    execCommand(command, separateConnection);
    return future;
}

// Runs when a command's request ends, which is not the same as its answer: answers arrive as
// events and reach the future through processSyncResponse, before or after this. The order of the
// tests matters: commands already answered go first, then those out of attempts, and only what is
// left may be sent again.
void ChatManager::onCommandFinished()
{
    // sender() is set only while a signal of another object is being delivered to this slot; in a
    // direct call it is null, and so is the cast.
    auto* command = qobject_cast<NetworkCommandBase*>(sender());
    if (!command) {
        LIB_ASSERT(command, "This method must not be called directly");
        return;
    }
    const int code = command->errorCode();
    const QString text = command->errorText();
    const bool cancelled = isTransportFailure(code);
    // The cases in which the command may go again. Code 500 with a text other than
    // AsyncObjectNotFound or IllegalParameter is not among them and ends the future below.
    const bool retried = cancelled || text == IllegalParameter || (code == 500 && text == AsyncObjectNotFound);
    if (retried && !m_pending.contains(command->id())) {
        // Its answer came before its request ended: it has been carried out.
        m_attempts.remove(command);
        // deleteLater and not delete: the command is the sender of the signal being handled, and
        // control returns into it after this slot.
        command->deleteLater();
        return;
    }
    // The count already includes the attempt that has just failed. With commandAttempts at 3, the
    // sends count 1, 2, 3, and the third failure meets 3 >= 3, so there is no fourth send. Without
    // this limit a command that keeps failing would circle between here and execCommand.
    if (retried && m_attempts.value(command) >= m_policy.commandAttempts) {
        KLOG_WARNING(m_logger, "Operation {} dropped after {} attempts: {}", command->eventName(),
            m_attempts.value(command), text);
        // The future ends with the text of the last failure; those of the earlier attempts are
        // only in the log or lost.
        m_pending.fail(command->id(), text);
        m_attempts.remove(command);
        command->deleteLater();
        return;
    }
    // Tested before the texts, so a transport failure never restarts the session from here,
    // whatever its text says. With no session, execCommand puts the command back in the queue at
    // its place by sequence.
    if (cancelled) {
        KLOG_INFO(m_logger, "Operation {} has been canceled! Putting operation {} back to the queue...",
            command->eventName(), command->eventName());
        // While the session is up the command goes out again at once, with the current task; the
        // service answers a repeated command id as before, so a command that did arrive is not
        // applied twice.
        execCommand(command, false);
        return;
    }
    if (text == IllegalParameter || (code == 500 && text == AsyncObjectNotFound)) {
        // The service no longer knows the task reference: a new session, then the command.
        if (text == IllegalParameter) {
            KLOG_WARNING(
                m_logger, "TaskRef is invalid! Putting operation {} back to the queue...", command->eventName());
        }
        // Several commands may fail over the same lost reference. The first restarts the session;
        // once m_taskRef has changed, the others still carry the old reference, fail this
        // comparison and are merely sent again, so they do not tear down the new session.
        if (command->taskRef() == m_taskRef) {
            restartSession();
        }
        // Must come after the restart: execCommand reads m_taskRef afresh, and either sends with
        // the new reference or queues the command while there is none.
        execCommand(command, false);
        return;
    }
    if (code != 0) {
        // Never answered by the service: its future ends with the transport's error.
        m_attempts.remove(command);
        m_pending.fail(command->id(), text);
        command->deleteLater();
        return;
    }
    // The request went through with code 0, but the future is still open because the service's
    // reply has not been handled yet.
    if (m_pending.contains(command->id())) {
        // Kept until its answer, so that a session ending first can send it again.
        m_awaitingAnswer.append(command);
        // Cannot drop the command just appended, whose future is open; it clears older ones ahead
        // of it that have ended meanwhile.
        dropEndedAtFront();
        return;
    }
    // The reply was handled before the request ended, so there is nothing to wait for or send
    // again.
    m_attempts.remove(command);
    command->deleteLater();
}

// Called by processSyncResponse on a "response", after the future has been finished. A command is
// taken to be in one list at a time, so a match in the queue ends the search. Without this an
// answered command would keep its object and its attempt count for longer than needed.
void ChatManager::forgetAnswered(const QString& id)
{
    // A command taken back into the queue when the connection went, whose answer was on its way.
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i)->id() == id) {
            NetworkCommandBase* command = m_queue.takeAt(i);
            m_attempts.remove(command);
            command->deleteLater();
            return;
        }
    }
    for (int i = m_awaitingAnswer.size() - 1; i >= 0; --i) {
        NetworkCommandBase* command = m_awaitingAnswer.at(i);
        if (command->id() == id) {
            m_awaitingAnswer.removeAt(i);
            m_attempts.remove(command);
            command->deleteLater();
            break;
        }
    }
    // Taking out one command can bring an ended one to the front. With A, B, C waiting, B ended by
    // a data reply and A now answered, A goes above, B goes here, and C stays if it is still open.
    dropEndedAtFront();
}

// Stops at the first command whose future is open, so an ended one behind it stays until that one
// goes. Each call thus costs one lookup more than the commands it drops, not a walk through the
// list.
void ChatManager::dropEndedAtFront()
{
    // Some answers are events that end the future without a "response": the commands at the
    // front whose futures have ended go too, so the list stays as short as what is unanswered.
    while (!m_awaitingAnswer.isEmpty() && !m_pending.contains(m_awaitingAnswer.first()->id())) {
        NetworkCommandBase* command = m_awaitingAnswer.takeFirst();
        m_attempts.remove(command);
        command->deleteLater();
    }
}

// --- Chats -----------------------------------------------------------------------------------

QFuture<QList<ChatListEvent::Data>> ChatManager::listChats()
{
    // The "chatList" reply does more than fill this future: processSyncResponse first acknowledges
    // the last message of chats whose userAckId is behind it, for instance 40 against a last id of
    // 42.
    return run<QList<ChatListEvent::Data>>(new ListChatsCommand(m_agent, m_taskRef));
}

QFuture<ChatInfoEvent::Data> ChatManager::getChat(const QString& chatName)
{
    // There is no guard here: an empty name reaches the command as given.
    return run<ChatInfoEvent::Data>(new GetChatCommand(m_agent, m_taskRef, chatName));
}

QFuture<void> ChatManager::createChat(const QString& chatName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    // A void operation carries no value. Its future ends with the "response" reply, which rejects
    // it first if the reply holds an error.
    return run<void>(new CreateChatCommand(m_agent, m_taskRef, chatName));
}

QFuture<void> ChatManager::deleteChat(const QString& chatName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new DeleteChatCommand(m_agent, m_taskRef, chatName));
}

QFuture<void> ChatManager::setChatHidden(const QString& chatName, bool hidden)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new SetChatHiddenCommand(m_agent, m_taskRef, chatName, hidden));
}

QFuture<void> ChatManager::pinChat(const ChatName& name, bool pinned)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new PinChatCommand(m_agent, m_taskRef, name, pinned));
}

QFuture<void> ChatManager::muteChat(const ChatName& name, bool muted, std::optional<int> duration)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    // duration is passed on unchecked, whether absent, zero or negative.
    return run<void>(new MuteChatCommand(m_agent, m_taskRef, name, muted, duration));
}

QFuture<void> ChatManager::clearHistory(const QString& chatName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new ClearHistoryCommand(m_agent, m_taskRef, chatName));
}

QFuture<void> ChatManager::setChatState(const ChatName& name, State state)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new SetChatStateCommand(m_agent, m_taskRef, name, state));
}

// --- Messages, drafts and history ------------------------------------------------------------

namespace {

// A message needs a chat and at least one kind of content. An empty body passes with one file, and
// so does a bare reply, since replyId counts by being set; a body of spaces counts as text.
bool isValid(const MessageOut& message)
{
    return !message.chatName.isEmpty()
        && (!message.body.isEmpty() || message.replyId.has_value() || !message.files.isEmpty()
            || !message.textObjects.isEmpty());
}

} // namespace

QFuture<void> ChatManager::sendMessage(const MessageOut& message)
{
    CHAT_GUARD(isValid(message), "Message must be valid!");
    return run<void>(new SendMessageCommand(m_agent, m_taskRef, message));
}

QFuture<void> ChatManager::editMessage(const MessageEdit& message)
{
    CHAT_GUARD(message.isValid(), "Message must be valid!");
    return run<void>(new EditMessageCommand(m_agent, m_taskRef, message));
}

QFuture<void> ChatManager::deleteMessages(const ChatName& name, const MessageIds& ids, bool forEveryone)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(!ids.isEmpty(), "Messages cannot be empty!");
    return run<void>(new DeleteMessagesCommand(m_agent, m_taskRef, name, ids, forEveryone));
}

QFuture<void> ChatManager::forwardMessages(const ChatName& sourceChatName, const MessageIds& messageIds,
    const QList<QString>& senderIds, const ChatName& targetChatName)
{
    CHAT_GUARD(!sourceChatName.isEmpty(), "Source chat name cannot be empty!");
    CHAT_GUARD(!messageIds.isEmpty(), "MessageId array cannot be empty!");
    CHAT_GUARD(!senderIds.isEmpty(), "SenderMessageId array cannot be empty!");
    // Three message ids with two sender ids are refused. The emptiness checks come first, so two
    // empty lists, though equal in size, are reported as an empty MessageId array.
    CHAT_GUARD(messageIds.size() == senderIds.size(), "MessageId and SenderMessageId array sizes must match!");
    CHAT_GUARD(!targetChatName.isEmpty(), "Target chat name cannot be empty!");
    return run<void>(
        new ForwardMessagesCommand(m_agent, m_taskRef, sourceChatName, messageIds, senderIds, targetChatName));
}

QFuture<void> ChatManager::pinMessage(const ChatName& name, MessageId id, bool pinned)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    // Zero is refused as well as negative values, so a default id of 0 does not reach the service.
    CHAT_GUARD(id > 0, "Message ID must be greater than 0!");
    return run<void>(new PinMessageCommand(m_agent, m_taskRef, name, id, pinned));
}

QFuture<void> ChatManager::readMessage(const ChatName& name, MessageId id)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(id > 0, "Message ID must be greater than 0!");
    return run<void>(new ReadMessageCommand(m_agent, m_taskRef, name, id));
}

// Besides outside callers, the manager uses this itself: for incoming messages whose sender is not
// the session's user, and for unacknowledged last messages in a chat list. Those calls ignore the
// future, so a failure shows up there only in the log or an assertion.
QFuture<void> ChatManager::ackMessage(const Message& message)
{
    CHAT_GUARD(message.isValid(), "Message must be valid!");
    return run<void>(new AckMessageCommand(m_agent, m_taskRef, message));
}

QFuture<QList<MessageInfoAtom>> ChatManager::getMessageInfo(const ChatName& name, MessageId id)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(id > 0, "Message ID must be greater than 0!");
    return run<QList<MessageInfoAtom>>(new GetMessageInfoCommand(m_agent, m_taskRef, name, id));
}

QFuture<QList<Message>> ChatManager::getHistory(const QString& chatName, qint64 tillId, qint64 skip, qint64 limit)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    // limit is the only number checked; tillId and skip go to the command as given.
    CHAT_GUARD(limit > 0, "Limit must be greater than 0!");
    return run<QList<Message>>(new GetHistoryCommand(m_agent, m_taskRef, chatName, tillId, skip, limit));
}

QFuture<void> ChatManager::editDraft(const ChatName& name, const Draft& draft)
{
    // An empty draft is let through; only the chat must be named.
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new EditDraftCommand(m_agent, m_taskRef, name, draft));
}

// --- Groups ----------------------------------------------------------------------------------

QFuture<QString> ChatManager::createGroup(
    const QString& subject, const QStringList& users, std::optional<QString> description)
{
    CHAT_GUARD(!subject.isEmpty(), "Subject cannot be empty!");
    // The result comes from the "chatName" reply. users may be empty, as only the subject is
    // checked.
    return run<QString>(new CreateGroupCommand(m_agent, m_taskRef, subject, users, description));
}

QFuture<void> ChatManager::addUserToGroup(const QString& chatName, const QString& userName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(!userName.isEmpty(), "User name cannot be empty!");
    return run<void>(new AddUserToGroupCommand(m_agent, m_taskRef, chatName, userName));
}

QFuture<void> ChatManager::removeUserFromGroup(const QString& chatName, const QString& userName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(!userName.isEmpty(), "User name cannot be empty!");
    return run<void>(new RemoveUserFromGroupCommand(m_agent, m_taskRef, chatName, userName));
}

QFuture<void> ChatManager::setParticipantRole(const QString& chatName, const QString& userName, MemberRole role)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(!userName.isEmpty(), "User name cannot be empty!");
    return run<void>(new SetParticipantRoleCommand(m_agent, m_taskRef, chatName, userName, role));
}

QFuture<QList<Member>> ChatManager::getGroupMembers(const ChatName& name)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    // The one operation here that asks for a separate connection. This holds for a direct first
    // send: after a wait in the queue or a retry the command goes out with false.
    return run<QList<Member>>(new GetGroupMembersCommand(m_agent, m_taskRef, name), true);
}

QFuture<Settings> ChatManager::getSettings(const ChatName& name)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<Settings>(new GetSettingsCommand(m_agent, m_taskRef, name));
}

QFuture<void> ChatManager::updateSettings(const QString& chatName, const SettingsOut& info)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(info.isValid(), "Settings must be valid!");
    return run<void>(new UpdateSettingsCommand(m_agent, m_taskRef, chatName, info));
}

QFuture<GroupRightsEvent> ChatManager::getGroupRights(const ChatName& name)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    // The future holds the whole parsed event, not a part of it as with getSettings;
    // getGroupParams does the same.
    return run<GroupRightsEvent>(new GroupRightsCommand(m_agent, m_taskRef, name));
}

QFuture<void> ChatManager::updateGroupRights(const ChatName& name, GroupRight right, bool allowed)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new UpdateGroupRightsCommand(m_agent, m_taskRef, name, right, allowed));
}

QFuture<GroupParamsEvent> ChatManager::getGroupParams(const ChatName& name)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<GroupParamsEvent>(new GetGroupParamsCommand(m_agent, m_taskRef, name));
}

QFuture<void> ChatManager::updateGroupParams(const ChatName& name, GroupParam param, bool allowed)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new UpdateGroupParamsCommand(m_agent, m_taskRef, name, param, allowed));
}

QFuture<void> ChatManager::setChatPhoto(const ChatName& name, const QString& source, const QString& type)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(!source.isEmpty(), "Source cannot be empty!");
    CHAT_GUARD(!type.isEmpty(), "Mime type cannot be empty!");
    return run<void>(new SetChatPhotoCommand(m_agent, m_taskRef, name, source, type));
}

QFuture<void> ChatManager::setChatPhoto(const ChatName& name, bool deleted)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    // The flag exists to tell this overload from the one that sets a photo; false would ask for
    // nothing, so it is refused.
    CHAT_GUARD(deleted, "Arg 'deleted' must be true!");
    return run<void>(new SetChatPhotoCommand(m_agent, m_taskRef, name, deleted));
}

// --- Invitation links and invitations --------------------------------------------------------

QFuture<void> ChatManager::addGroupInvite(const QString& chatName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new AddGroupInviteCommand(m_agent, m_taskRef, chatName));
}

QFuture<void> ChatManager::removeGroupInvite(const QString& chatName, const QString& inviteId)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    // Only the chat name is checked; inviteId is passed on as given.
    return run<void>(new RemoveGroupInviteCommand(m_agent, m_taskRef, chatName, inviteId));
}

QFuture<QString> ChatManager::joinGroup(const QString& inviteId)
{
    CHAT_GUARD(!inviteId.isEmpty(), "Invite ID cannot be empty!");
    return run<QString>(new JoinGroupCommand(m_agent, m_taskRef, inviteId));
}

// The service may answer in two ways, hence the variant: "inviteInfo" fills index 0 with the
// invitation's data, "chatName" fills index 1 with the chat's name. For "chatName"
// processSyncResponse reports both a plain QString and this variant, because the reply itself does
// not tell whether joinGroup or this method asked.
QFuture<std::variant<Pre105::InviteInfo, QString>> ChatManager::resolveGroupInvitePre105(const QString& inviteId)
{
    CHAT_GUARD(!inviteId.isEmpty(), "Invite ID cannot be empty!");
    // Version 1.0.4 passes, 1.0.5 does not. An empty version compares as lower, so this also
    // passes while the version is unknown. The limit must agree with isBelow105, which decides the
    // type reported for the reply.
    CHAT_GUARD(m_session.version() < "1.0.5"_version, "Cannot use this method with verison 1.0.5 or greater!");
    return run<std::variant<Pre105::InviteInfo, QString>>(new ResolveGroupInviteCommand(m_agent, m_taskRef, inviteId));
}

QFuture<InviteInfo> ChatManager::resolveGroupInvite(const QString& inviteId)
{
    // The counterpart of the check in resolveGroupInvitePre105: for a given version exactly one of
    // the two methods goes ahead, and with the version unknown it is not this one. Both send the
    // same command; only the type of the future differs.
    CHAT_GUARD(m_session.version() >= "1.0.5"_version, "Cannot use this method with verison lower than 1.0.5!");
    return run<InviteInfo>(new ResolveGroupInviteCommand(m_agent, m_taskRef, inviteId));
}

QFuture<void> ChatManager::acceptInvitation(const ChatName& name)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new AcceptInvitationCommand(m_agent, m_taskRef, name));
}

QFuture<void> ChatManager::declineInvitation(const ChatName& name)
{
    CHAT_GUARD(!name.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new DeclineInvitationCommand(m_agent, m_taskRef, name));
}

QFuture<void> ChatManager::revokeInvitation(const ChatName& chatName, const QString& userName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    CHAT_GUARD(!userName.isEmpty(), "User name cannot be empty!");
    return run<void>(new RevokeInvitationCommand(m_agent, m_taskRef, chatName, userName));
}

// --- Preferences and session -----------------------------------------------------------------

QFuture<Prefs> ChatManager::getUserPrefs()
{
    // The reply is stored in m_prefManager before the future is reported, so code waiting on the
    // future finds the preferences already in place there.
    return run<Prefs>(new GetUserPrefsCommand(m_agent, m_taskRef));
}

QFuture<void> ChatManager::updatePref(const QString& key, const QString& value)
{
    CHAT_GUARD(!key.isEmpty(), "Pref cannot be empty!");
    // An empty value is refused, so a preference cannot be cleared by setting it to an empty text.
    CHAT_GUARD(!value.isEmpty(), "Pref value cannot be empty!");
    // The command takes a set of preferences; the braces make one with a single pair.
    return run<void>(new UpdateUserPrefsCommand(m_agent, m_taskRef, { { key, value } }));
}

QFuture<void> ChatManager::setSessionStatus(SessionStatus status)
{
    return run<void>(new SetSessionStatusCommand(m_agent, m_taskRef, status));
}

// The reply to the service's "ping", sent by processAsyncEvent, which ignores the future. It takes
// the same path as other commands, with their queueing and retries.
QFuture<void> ChatManager::pong()
{
    return run<void>(new PongCommand(m_agent, m_taskRef));
}

// --- Conference ------------------------------------------------------------------------------

QFuture<void> ChatManager::createConference(const ChatName& chatName, std::optional<QString> subject)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    // Creating and joining share one command and differ in the mode: Produce here, with the
    // optional subject, and Consume without a subject in joinConference.
    return run<void>(new JoinConferenceCommand(m_agent, m_taskRef, chatName, ConferenceMode::Produce, subject));
}

QFuture<void> ChatManager::joinConference(const ChatName& chatName)
{
    CHAT_GUARD(!chatName.isEmpty(), "Chat name cannot be empty!");
    return run<void>(new JoinConferenceCommand(m_agent, m_taskRef, chatName, ConferenceMode::Consume, std::nullopt));
}

QFuture<void> ChatManager::leaveConference(const QString& chatName, bool endForEverybody)
{
    // Like the conference operations below, this has no guard: chatName goes to the command as
    // given.
    return run<void>(new LeaveConferenceCommand(m_agent, m_taskRef, chatName, endForEverybody));
}

QFuture<void> ChatManager::sendRtpCapabilities(const QString& chatName, const QJsonObject& capabilities)
{
    // The capabilities are wrapped in an object under a key equal to the event's name, whereas
    // most operations below pass the caller's object on unwrapped.
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("rtpCapabilities"),
        QJsonObject { { QStringLiteral("rtpCapabilities"), capabilities } }));
}

QFuture<void> ChatManager::receiveTracks(const QString& chatName, const QJsonObject& data)
{
    // The event's name is "recvTracks", not the method's name; renaming the method must leave this
    // text alone.
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("recvTracks"), data));
}

QFuture<void> ChatManager::sendTrack(const QString& chatName, const QJsonObject& data)
{
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("sendTrack"), data));
}

QFuture<void> ChatManager::connectTransport(const QString& chatName, const QJsonObject& data)
{
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("connectTransport"), data));
}

QFuture<void> ChatManager::restartIce(const QString& chatName, const QString& transportId)
{
    // Builds the object itself from the one id, so callers need not know the key.
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("restartIce"),
        QJsonObject { { QStringLiteral("transportId"), transportId } }));
}

QFuture<void> ChatManager::pauseConsumers(const QString& chatName, const QJsonObject& data)
{
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("pauseConsumers"), data));
}

QFuture<void> ChatManager::resumeConsumers(const QString& chatName, const QJsonObject& data)
{
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("resumeConsumers"), data));
}

QFuture<void> ChatManager::pauseTrack(const QString& chatName, const QJsonObject& data)
{
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("pauseTrack"), data));
}

QFuture<void> ChatManager::resumeTrack(const QString& chatName, const QJsonObject& data)
{
    // As with the other conference events, the content of data is not looked at here; an empty
    // object is sent too. The event's name is the only thing that tells this from pauseTrack.
    return run<void>(new ConfSendEventCommand(m_agent, m_taskRef, chatName, QStringLiteral("resumeTrack"), data));
}

} // namespace ChatV2
