/*
 * Holds the live state of one chat and applies server events to it. The chat description in m_info
 * is the base: the name, avatar, activity and capability getters derive their answers from it,
 * together with the session and statuses in the shared context. An event is written into m_info
 * first and then passed to the message, pinned or member model it concerns, after which signals
 * tell the widgets. Whatever feeds lastActivity() has to be followed by activityChanged(), because
 * the chat list sorts on the stored key and not on the date. Membership is worked out separately
 * from the history's service lines and overrides the capabilities.
 */
#include "Forms/ChatV2/ChatItem.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/PixmapManipulation.h"

#include <limits>
#include <utility>

namespace {

// Built on the first call and then shared by every account's item. A pixmap needs the running GUI
// application, so it can't be a namespace-level constant.
const QPixmap& savedMessagesPicture()
{
    static const QPixmap picture = AvatarGeneration::SavedMessagesAvatar();
    return picture;
}

} // namespace

// The models receive the item while it is still being constructed. They have no QObject parent, so
// the destructor deletes them by hand. m_model stays null until a list takes the item in.
ChatItem::ChatItem(const ChatV2::ChatInfo& info, const ChatGlobalContext& context)
    : m_info(info)
    , m_context(&context)
    , m_messageModel(new MessageItemModel(*this, nullptr))
    , m_pinnedModel(new MessageItemModel(*this, nullptr))
    , m_memberModel(new ChatMemberItemModel(*this, nullptr))
{
    // The empty check matters for the shared empty item: its name and the user name of an empty
    // session would otherwise match and turn it into "Saved Messages".
    m_self = !info.chatName().isEmpty() && info.chatName() == context.session().userName();
    m_messageModel->setTracksGaps(true);
    // Four model signals are folded into one, so a widget showing pinned messages needs a single
    // connection for inserts, removals, resets and edits.
    connect(m_pinnedModel, &QAbstractItemModel::rowsInserted, this, &ChatItem::pinnedRowsChanged);
    connect(m_pinnedModel, &QAbstractItemModel::rowsRemoved, this, &ChatItem::pinnedRowsChanged);
    connect(m_pinnedModel, &QAbstractItemModel::modelReset, this, &ChatItem::pinnedRowsChanged);
    connect(m_pinnedModel, &QAbstractItemModel::dataChanged, this, &ChatItem::pinnedRowsChanged);
    activityChanged();
}

ChatItem::~ChatItem()
{
    // The message models clear themselves as they go, which tells the item: it reads none then.
    MessageItemModel* const messages = std::exchange(m_messageModel, nullptr);
    MessageItemModel* const pinned = std::exchange(m_pinnedModel, nullptr);
    // Cut before the deletes, so that the pinned model emptying itself does not emit
    // pinnedRowsChanged from an item that is half destroyed.
    pinned->disconnect(this);
    delete messages;
    delete pinned;
    delete m_memberModel;
}

// Returns every field to its initial value except the context and the owning list. The models are
// emptied only if they hold something, which spares their listeners needless signals. The activity
// key comes last because it reads both the new info and the emptied message model.
void ChatItem::reset(const ChatV2::ChatInfo& info)
{
    m_info = info;
    m_settings = ChatV2::Settings();
    m_members.clear();
    m_membersDirty = true;
    m_syncState = Idle;
    m_removed = false;
    m_membershipLineId = 0;
    m_self = !info.chatName().isEmpty() && info.chatName() == m_context->session().userName();
    if (m_messageModel->hasMessages()) {
        m_messageModel->removeAllMessages();
    }
    if (m_pinnedModel->hasMessages()) {
        m_pinnedModel->removeAllMessages();
    }
    if (m_memberModel->rowCount() > 0) {
        m_memberModel->clear();
    }
    activityChanged();
}

QString ChatItem::displayName() const
{
    if (m_self) {
        return tr("Saved Messages");
    }
    return m_info.displayName().isEmpty() ? m_info.chatName() : m_info.displayName();
}

bool ChatItem::hasUnreadMention() const
{
    return !m_self && m_messageModel->hasMyUnreadMention();
}

Capabilities ChatItem::capabilities() const
{
    // A removed member may read the history and nothing more.
    return m_removed ? Capabilities() : Capabilities(m_info, m_context->session());
}

void ChatItem::takeMembership(const MessageItem& line)
{
    using Operation = ChatV2::ServiceOperation;
    const Operation operation = line.serviceOperation();
    const Operation::Type type = operation.type();
    const bool gone = type == Operation::Type::UserRemoved || type == Operation::Type::UserLeft;
    const bool member = type == Operation::Type::UserAdded || type == Operation::Type::UserJoined;
    if ((!gone && !member) || line.id() <= m_membershipLineId
        || operation.attribute(Operation::Attribute::UserName).toString() != m_context->session().userName()) {
        return;
    }
    m_membershipLineId = line.id();
    if (m_removed != gone) {
        m_removed = gone;
        // Both values depend on m_removed, so both are announced: with 5 members in m_info, a
        // removal turns the reported count into 4.
        Q_EMIT capabilitiesChanged(capabilities());
        Q_EMIT nMembersChanged(memberCount());
    }
}

bool ChatItem::isOnline() const
{
    return !m_self && m_context->status(m_info.chatName()).isOnline();
}

QDateTime ChatItem::lastOnline() const
{
    return m_context->status(m_info.chatName()).lastOnline();
}

// A picture set for the chat wins over the one the avatar storage supplies by name. It is kept
// unrounded in m_info and rounded on each call, with a different shape for groups and users.
QPixmap ChatItem::avatar() const
{
    if (m_self) {
        return savedMessagesPicture();
    }
    if (m_info.photo.isNull()) {
        return isGroupChat() ? AvatarStorage::instance()->groupAvatar(m_info.chatName(), m_info.displayName())
                             : AvatarStorage::instance()->userAvatar(m_info.chatName(), m_info.displayName());
    }
    return isGroupChat() ? PixmapManipulation::RoundGroupCorners(m_info.photo)
                         : PixmapManipulation::RoundUserCorners(m_info.photo);
}

QPixmap ChatItem::avatar(const QSize& size) const
{
    if (!m_self && m_info.photo.isNull()) {
        // The avatar cache keeps the sizes a list asks for.
        return isGroupChat() ? AvatarStorage::instance()->groupAvatar(m_info.chatName(), m_info.displayName(), size)
                             : AvatarStorage::instance()->userAvatar(m_info.chatName(), m_info.displayName(), size);
    }
    // Reached for the chat with oneself and for chats with their own photo; these are scaled anew
    // on every call.
    return PixmapManipulation::Scale(avatar(), size);
}

bool ChatItem::hasMessages() const
{
    return m_messageModel->hasMessages();
}

bool ChatItem::hasPinnedMessages() const
{
    return m_pinnedModel->hasMessages();
}

MessageItem ChatItem::message(ChatV2::MessageId id) const
{
    return m_messageModel->messageItem(id);
}

MessageItem ChatItem::lastMessage() const
{
    return m_messageModel->lastMessageItem();
}

// The order of the tests matters: a local message is reported as in progress before its id is
// compared with the server's pointers. Example with chatAckId 90: a last message 91 is Delivered;
// a last message 90 is Read if chatReadId is also 90, and Received if chatReadId is 85.
MessageStatus::Value ChatItem::lastMessageStatus() const
{
    if (m_self || !m_messageModel->hasMessages()) {
        return MessageStatus::Value::None;
    }
    const MessageItem last = m_messageModel->lastMessageItem();
    if (!last.isFromMe()) {
        return MessageStatus::Value::None;
    }
    if (last.isLocal()) {
        return MessageStatus::Value::InProgress;
    }
    if (last.isServiceMessage()) {
        return MessageStatus::Value::None;
    }
    const ChatV2::ChatPointers pointers = m_info.pointers();
    if (last.id() != pointers.chatAckId) {
        return MessageStatus::Value::Delivered;
    }
    return pointers.chatAckId == pointers.chatReadId ? MessageStatus::Value::Read : MessageStatus::Value::Received;
}

QDateTime ChatItem::lastActivity() const
{
    // A draft counts only when it is newer than the last activity. With activity at 10:00, a draft
    // of 10:05 gives 10:05, while a draft of 09:00 falls through to the tests below.
    if (hasDraft()) {
        const QDateTime draftDate = m_info.draft().date;
        if (m_info.lastActivity() < draftDate) {
            return draftDate;
        }
    }
    // A last message that is still local supplies its own date, since m_info may not have heard of
    // it yet. lastItem() is null for an empty history.
    if (const MessageItem* last = m_messageModel->lastItem(); last && last->isLocal()) {
        return last->date();
    }
    return m_info.lastActivity();
}

void ChatItem::activityChanged()
{
    // The destructor nulls m_messageModel before deleting the model, and the model reports back
    // while it clears itself; lastActivity() would then dereference null.
    if (!m_messageModel) {
        return;
    }
    // Every invalid date is equal to the others and below every valid one, as QDateTime compares.
    const QDateTime activity = lastActivity();
    // Zero would not do for "no date": it is the start of 1970, and earlier dates have negative
    // keys. The smallest qint64 sorts below them all.
    m_activityKey = activity.isValid() ? activity.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Listeners get the picture as avatar() gives it, with rounded corners, not the raw pixmap. For
// the chat with oneself that remains the saved messages picture.
void ChatItem::setAvatar(const QPixmap& pixmap)
{
    m_info.photo = pixmap;
    Q_EMIT avatarChanged(avatar());
}

void ChatItem::setSyncState(SyncState state)
{
    m_syncState = state;
    Q_EMIT syncChanged(state);
}

void ChatItem::setChat(const ChatV2::ChatInfo& info)
{
    // The photo is carried over by hand because the assignment below replaces the whole info,
    // picture included.
    const QPixmap photo = m_info.photo;
    const bool renamed = info.chatName() != m_info.chatName();
    m_info = info;
    m_info.photo = photo;
    activityChanged();
    // The list finds rows by chat name, so its map must be rebuilt once m_info holds the new name;
    // until then a lookup of the new name would miss. Items outside a list have no m_model.
    if (renamed && m_model) {
        m_model->rebuildRows();
    }
    Q_EMIT capabilitiesChanged(capabilities());
}

// Replaces both the kept list and the model's rows, then clears the dirty flag that a member count
// event raises.
void ChatItem::setMembers(const QList<ChatV2::Member>& members)
{
    m_members = members;
    m_memberModel->setMembers(members);
    m_membersDirty = false;
}

void ChatItem::setSettings(const ChatV2::Settings& settings)
{
    m_settings = settings;
    m_info.setDisplayName(settings.subject);
    // The storage is asked for group avatars by chat name and display name, so it is reset on a
    // new subject. This precedes the signal, so a listener that repaints at once asks for the
    // avatar afterwards.
    AvatarStorage::instance()->resetGroupAvatar(m_info.chatName(), settings.subject);
    Q_EMIT displayNameChanged(settings.subject);
}

// The draft's date takes part in lastActivity(), so the key is recomputed here, also when the
// draft goes away.
void ChatItem::processEvent(const ChatV2::DraftUpdatedEvent& event)
{
    m_info.setDraft(event.draft());
    activityChanged();
}

// Applies only the fields the event carries; the others keep their values. One event may emit
// capabilitiesChanged up to three times, for the role, the forwarding ban and the restrictions, so
// its listeners must bear repeated calls.
void ChatItem::processEvent(const ChatV2::ChatUpdatedEvent& event)
{
    using Field = ChatV2::ChatUpdatedEvent::Field;
    if (event.hasField(Field::Type)) {
        m_info.setChatType(event.chatType());
    }
    if (event.hasField(Field::Subject)) {
        m_info.setDisplayName(event.subject());
        AvatarStorage::instance()->resetGroupAvatar(event.chatName(), event.subject());
        Q_EMIT displayNameChanged(event.subject());
    }
    if (event.hasField(Field::nMembers)) {
        m_info.setMemberCount(event.nMembers());
        // A new count means the member list read earlier may be out of date. The signal sends
        // memberCount() rather than the event's number, as a removed user is left out of it.
        m_membersDirty = true;
        Q_EMIT nMembersChanged(memberCount());
    }
    if (event.hasField(Field::Hidden)) {
        m_info.setHidden(event.isHidden());
    }
    if (event.hasField(Field::ClearId)) {
        m_info.setClearId(event.clearId());
    }
    if (event.hasField(Field::OldestId)) {
        m_info.setOldestId(event.oldestId());
    }
    if (event.hasField(Field::ChatAckId)) {
        // The old pointer is read before it is overwritten; afterwards both arguments of
        // updateMessages would be the same id. The pointer is stored before the model is told, so
        // rows that ask for their status see the new value. The three pointers below follow the
        // same order.
        const qint64 old = m_info.pointers().chatAckId;
        m_info.setChatAckId(event.chatAckId());
        m_messageModel->updateMessages(old, event.chatAckId());
    }
    if (event.hasField(Field::ChatReadId)) {
        const qint64 old = m_info.pointers().chatReadId;
        m_info.setChatReadId(event.chatReadId());
        m_messageModel->updateMessages(old, event.chatReadId());
    }
    if (event.hasField(Field::UserAckId)) {
        const qint64 old = m_info.pointers().userAckId;
        m_info.setUserAckId(event.userAckId());
        m_messageModel->updateMessages(old, event.userAckId());
    }
    if (event.hasField(Field::UserReadId)) {
        const qint64 old = m_info.pointers().userReadId;
        m_info.setUserReadId(event.userReadId());
        m_messageModel->updateMessages(old, event.userReadId());
    }
    if (event.hasField(Field::nUnread)) {
        m_info.setUnread(event.nUnread());
    }
    if (event.hasField(Field::PinnedMessages)) {
        m_info.setPinnedMessages(event.pinnedMessages());
        Q_EMIT pinnedMessagesChanged(m_info.pinnedMessages());
    }
    if (event.hasField(Field::Pinned)) {
        m_info.setPinned(event.pinned());
    }
    if (event.hasField(Field::Muted)) {
        m_info.setMuted(event.muted());
        Q_EMIT muteChanged(event.muted());
    }
    if (event.hasField(Field::Invitation)) {
        m_info.setInvitation(event.invitation());
    }
    if (event.hasField(Field::Role)) {
        m_info.setRole(event.role());
        // The own user's row exists only once members have been loaded. Without rows the role is
        // kept in m_info alone.
        if (m_memberModel->rowCount() > 0) {
            ChatMemberItem& self = m_memberModel->self();
            self.setRole(event.role());
            m_memberModel->updateItem(self);
        }
        Q_EMIT capabilitiesChanged(capabilities());
    }
    if (event.hasField(Field::FwdProhibited)) {
        m_info.setForwardProhibited(event.fwdProhibited());
        Q_EMIT capabilitiesChanged(capabilities());
    }
    if (event.hasField(Field::Restrictions)) {
        m_info.setRestrictions(event.restrictions());
        Q_EMIT capabilitiesChanged(capabilities());
    }
    if (event.hasField(Field::Photo)) {
        m_info.setPhotoHash(event.photoHash());
    }
    if (event.hasField(Field::Conference)) {
        m_info.setConferenceData(event.conferenceData());
    }
    if (event.hasField(Field::nPeers)) {
        m_info.setNPeers(event.nPeers());
        Q_EMIT nPeersChanged(event.nPeers());
    }
}

// The activity date, key and unread count are set before the row is created, so listeners woken by
// the insertion already read the new values. The unread count is the server's and is not counted
// up here.
void ChatItem::processEvent(const ChatV2::MessageEvent& event)
{
    const ChatV2::Message message = event.message();
    m_info.setLastActivity(message.date);
    activityChanged();
    m_info.setUnread(event.unreadCount());
    m_messageModel->createItem(message, std::nullopt);
}

// Changes the flag of the row in the history only. An id that is not loaded is skipped.
void ChatItem::processEvent(const ChatV2::MessagePinnedEvent& event)
{
    if (!m_messageModel->hasMessageItem(event.messageId())) {
        return;
    }
    ChatV2::Message message = m_messageModel->messageItem(event.messageId()).toMessage();
    message.pinned = event.pinned();
    m_messageModel->replaceItem(event.messageId(), message);
}

void ChatItem::processEvent(const ChatV2::MessageUpdatedEvent& event)
{
    // Each model has its own copy of a message, which may be in both, one or neither, so each is
    // looked up and replaced separately.
    for (MessageItemModel* model : { m_messageModel, m_pinnedModel }) {
        if (!model->hasMessageItem(event.messageId())) {
            continue;
        }
        ChatV2::Message message = model->messageItem(event.messageId()).toMessage();
        message.body = event.body();
        message.objects = event.objects();
        message.files = event.attachments();
        message.editDate = event.editDate();
        model->replaceItem(event.messageId(), message);
    }
    // Runs even if neither model had the message, since a loaded "Pinned" line can quote one that
    // is not loaded. An empty body with an attachment is marked as files; "hi" with an attachment
    // is quoted as plain text.
    requotePinLines(event.messageId(), event.body(), event.body().isEmpty() && !event.attachments().isEmpty());
}

QList<ChatV2::Message> ChatItem::requotePinLines(ChatV2::MessageId id, const QString& text, bool hasFiles)
{
    using Attribute = ChatV2::ServiceOperation::Attribute;
    QList<ChatV2::Message> changed;
    for (const ChatV2::MessageId line : m_messageModel->pinLinesAbout(id)) {
        ChatV2::Message message = m_messageModel->messageItem(line).toMessage();
        ChatV2::ServiceOperation operation = message.serviceOperation;
        // A line that already quotes this is left alone and not returned, so repeating the call
        // changes no row and yields an empty list.
        if (operation.attribute(Attribute::Text).toString() == text
            && operation.attribute(Attribute::HasFiles).toBool() == hasFiles) {
            continue;
        }
        operation.setAttribute(Attribute::Text, text);
        operation.setAttribute(Attribute::HasFiles, hasFiles);
        message.serviceOperation = operation;
        m_messageModel->replaceItem(line, message);
        changed.append(message);
    }
    return changed;
}

void ChatItem::requotePinLine(ChatV2::MessageId line, const MessageItem& quoted)
{
    using Attribute = ChatV2::ServiceOperation::Attribute;
    if (!m_messageModel->hasMessageItem(line)) {
        return;
    }
    const ChatV2::Message source = quoted.toMessage();
    // Uses the same wording as the redaction event, so a line already requoted there compares
    // equal below and is not replaced again.
    const QString text = quoted.isDeleted() ? tr("deleted message") : source.body;
    const bool hasFiles = !quoted.isDeleted() && source.body.isEmpty() && !source.files.isEmpty();
    ChatV2::Message message = m_messageModel->messageItem(line).toMessage();
    ChatV2::ServiceOperation operation = message.serviceOperation;
    if (operation.attribute(Attribute::Text).toString() == text
        && operation.attribute(Attribute::HasFiles).toBool() == hasFiles) {
        return;
    }
    operation.setAttribute(Attribute::Text, text);
    operation.setAttribute(Attribute::HasFiles, hasFiles);
    message.serviceOperation = operation;
    m_messageModel->replaceItem(line, message);
}

void ChatItem::processEvent(const ChatV2::MessageRedactedEvent& event)
{
    // A message deleted for everyone is no longer pinned, and no line quotes its text.
    ChatV2::MessageIds pinned = m_info.pinnedMessages();
    bool unpinned = false;
    for (const ChatV2::MessageId id : event.messageIds()) {
        // The history keeps a redacted row in place of the message, while the pinned list drops
        // the message altogether.
        m_messageModel->redactMessage(id);
        m_pinnedModel->removeMessage(id);
        // removeAll has to stand on the left of the "or": the other way round it would be skipped
        // after the first hit. Example: with 3, 7 and 9 pinned and 3 and 9 redacted, 7 remains.
        unpinned = pinned.removeAll(id) > 0 || unpinned;
        requotePinLines(id, tr("deleted message"), false);
    }
    if (unpinned) {
        // Done once after the loop, so that an event with many ids emits a single change.
        m_info.setPinnedMessages(pinned);
        Q_EMIT pinnedMessagesChanged(pinned);
    }
}

// Unlike a redaction, this takes the rows out of both models and leaves no trace in the history.
// An event may both clear everything and name ids.
void ChatItem::processEvent(const ChatV2::MessageRemovedEvent& event)
{
    if (event.isRemoveAll()) {
        m_messageModel->removeAllMessages();
        m_pinnedModel->removeAllMessages();
    }
    if (event.hasField(ChatV2::MessageRemovedEvent::Field::MessageIds)) {
        for (const ChatV2::MessageId id : event.messageIds()) {
            m_messageModel->removeMessage(id);
            m_pinnedModel->removeMessage(id);
        }
    }
}
