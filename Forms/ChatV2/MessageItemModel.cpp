/*
 * Keeps one chat's messages in a list sorted by id and answers the feed's roles from it. Messages
 * enter through createItem(), which records who quotes whom and hands the item to insert();
 * lookups are binary searches, so no change may break the order. Edits and redactions go through
 * replaceItem(), which also refreshes the quoted copy in m_sources and the rows that quote it.
 * markComplete() merges known id spans into m_complete, and hasGapBefore() checks neighbouring
 * rows against them. insert() follows pin lines and membership once setTracksGaps(true) was
 * called, so that call belongs before the history is filled.
 */
#include "Forms/ChatV2/MessageItemModel.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/SourceMessageModel.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"
#include "Utils/StringUtils.h"

#include <algorithm>

// The context is dereferenced here, so the chat must already have one. Both references are
// borrowed, while the source models in m_sources are owned.
MessageItemModel::MessageItemModel(ChatItem& chat, QObject* parent)
    : QAbstractListModel(parent)
    , m_chat(chat)
    , m_context(*chat.context())
{
}

MessageItemModel::~MessageItemModel()
{
    // Nothing is told at the end: the chat the model shows may be gone already (a search's
    // results outlive the chat when the chat page closes).
    qDeleteAll(m_sources);
}

QModelIndex MessageItemModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() asks rowCount() and columnCount(), so a row out of range or a valid parent gives
    // an invalid index.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex MessageItemModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int MessageItemModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_items.size();
}

int MessageItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant MessageItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size()) {
        return QVariant();
    }
    const MessageItem& item = m_items.at(index.row());
    switch (role) {
    case IdRole:
        return item.id();
    case DisplayNameRole:
        return item.author().displayName();
    case UserNameRole:
        return item.author().userName();
    case ForwardDisplayNameRole:
        return item.forwardAuthor().displayName();
    case ForwardUserNameRole:
        return item.forwardAuthor().userName();
    case OriginalChatNameRole:
        return item.originalChatName();
    case OriginalMessageIdRole:
        return item.originalMessageID();
    case DateRole:
        return item.date();
    case DateDayRole:
        return item.date().date();
    case ContentRole:
        // The helper is built with the context because a service message's sentence needs it. The
        // text is rendered anew at each call, which makes this role costly to ask for.
        return MessageItemHelper(m_context).content(item, MessageItemHelper::Html);
    case PlainContentRole:
        return MessageItemHelper(m_context).content(item, MessageItemHelper::Plain);
    case IsFromGroupRole:
        return m_chat.type() == ChatV2::ChatType::Group;
    case IsDeletedRole:
        return item.isDeleted();
    case IsDeletableRole:
        return m_chat.capabilities().canDeleteMessage();
    case IsServiceMessageRole:
        return item.isServiceMessage();
    case IsFromMeRole:
        return item.isFromMe();
    case IsAnswerableRole:
        return m_chat.capabilities().canSendMessage();
    case IsEditedRole:
        return item.isEdited();
    case IsEditableRole:
        return isEditableMessage(item);
    case IsAbortableRole: {
        // An item can be aborted when its outgoing form still names a chat and carries something
        // to send: a body, a reply, files or text objects.
        const ChatV2::MessageOut out = item.toMessageOut();
        return !out.chatName.isEmpty()
            && (!out.body.isEmpty() || out.replyId.has_value() || !out.files.isEmpty() || !out.textObjects.isEmpty());
    }
    case IsPinnedRole:
        return item.isPinned();
    case IsPinableRole:
        return m_chat.capabilities().canPinMessage();
    case IsForwardRole:
        return item.isForward();
    case IsForwardableRole:
        return m_chat.capabilities().canForwardMessages();
    case IsReturnedRole:
        return m_chat.chatName() == m_context.session().userName();
    case StatusRole:
        return messageStatus(item);
    case ReplyModelRole:
        // A reply whose quoted message has not come yet gives a null model pointer here;
        // addSourceMessage() later refreshes the row so that the role is read again.
        return item.hasReply() ? QVariant::fromValue(repliesModel(item)) : QVariant();
    case HasFilesRole:
        return item.hasFiles();
    case AttachmentModelRole:
        return QVariant::fromValue(item.fileModel());
    case AvatarIdRole:
        return item.author().userName();
    case ForwardAvatarIdRole:
        return item.forwardAuthor().userName();
    case IsLocalRole:
        return item.isLocal();
    case LinksCountRole:
        return item.links().size();
    case WebSnippetRole:
        return QVariant::fromValue(item.webSnippet());
    case ErrorRole:
        return int(item.error());
    case SharedDisplayNameRole:
        return isSharedDisplayName(item.author());
    case GapBeforeRole:
        return hasGapBefore(index.row());
    default:
        return QVariant();
    }
}

// QML binds to these names letter by letter, and their case is mixed ("isDeleted" but
// "IsDeletable"), so a change of case breaks the bindings. get() uses them as its keys.
QHash<int, QByteArray> MessageItemModel::roleNames() const
{
    return {
        { IdRole, "id" },
        { DisplayNameRole, "displayName" },
        { UserNameRole, "userName" },
        { ForwardDisplayNameRole, "forwardDisplayName" },
        { ForwardUserNameRole, "forwardUserName" },
        { OriginalChatNameRole, "OriginalChatName" },
        { OriginalMessageIdRole, "OriginalMessageID" },
        { DateRole, "date" },
        { DateDayRole, "dateDay" },
        { ContentRole, "content" },
        { PlainContentRole, "plainContent" },
        { IsFromGroupRole, "IsFromGroup" },
        { IsDeletedRole, "isDeleted" },
        { IsDeletableRole, "IsDeletable" },
        { IsServiceMessageRole, "isServiceMessage" },
        { IsFromMeRole, "isFromMe" },
        { IsAnswerableRole, "IsAnswerable" },
        { IsEditedRole, "isEdited" },
        { IsEditableRole, "isEditable" },
        { IsAbortableRole, "isAbortable" },
        { IsPinnedRole, "isPinned" },
        { IsPinableRole, "IsPinable" },
        { IsForwardRole, "isForward" },
        { IsForwardableRole, "IsForwardable" },
        { IsReturnedRole, "IsReturned" },
        { StatusRole, "status" },
        { ReplyModelRole, "replyModel" },
        { HasFilesRole, "hasFiles" },
        { AttachmentModelRole, "attachmentModel" },
        { AvatarIdRole, "avatarId" },
        { ForwardAvatarIdRole, "forwardAvatarId" },
        { IsLocalRole, "isLocal" },
        { LinksCountRole, "linksCount" },
        { WebSnippetRole, "webSnippet" },
        { ErrorRole, "error" },
        { SharedDisplayNameRole, "sharedDisplayName" },
        { GapBeforeRole, "gapBefore" },
    };
}

QVariantMap MessageItemModel::get(int row) const
{
    QVariantMap values;
    const bool valid = row >= 0 && row < m_items.size();
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // A row out of range still yields every key, with an invalid value, so the caller sees the
        // same set of keys either way.
        values.insert(QString::fromLatin1(it.value()), valid ? data(index(row), it.key()) : QVariant());
    }
    return values;
}

QVariantMap MessageItemModel::groupKeys(int row) const
{
    // The row before the first is -1: it gets the three keys without values instead of a failed
    // read.
    const bool valid = row >= 0 && row < m_items.size();
    const QModelIndex at = valid ? index(row) : QModelIndex();
    return {
        { QStringLiteral("dateDay"), valid ? data(at, DateDayRole) : QVariant() },
        { QStringLiteral("isServiceMessage"), valid ? data(at, IsServiceMessageRole) : QVariant() },
        { QStringLiteral("userName"), valid ? data(at, UserNameRole) : QVariant() },
    };
}

int MessageItemModel::messageItemIndex(ChatV2::MessageId id) const
{
    // Finds the first id not smaller than the wanted one, which is right only while m_items is in
    // ascending id order. The id must then be compared, since the search also stops at a larger
    // one.
    const auto found = std::lower_bound(m_items.cbegin(), m_items.cend(), id,
        [](const MessageItem& item, ChatV2::MessageId value) { return item.id() < value; });
    if (found == m_items.cend() || found->id() != id) {
        return -1;
    }
    return int(found - m_items.cbegin());
}

MessageItem MessageItemModel::messageItem(ChatV2::MessageId id) const
{
    const int row = messageItemIndex(id);
    // A missing id gives a default item, which the caller must tell apart from a real one;
    // hasMessageItem() answers that directly.
    return row == -1 ? MessageItem() : m_items.at(row);
}

MessageItem MessageItemModel::firstMessageItem() const
{
    return m_items.isEmpty() ? MessageItem() : m_items.first();
}

MessageItem MessageItemModel::lastMessageItem() const
{
    return m_items.isEmpty() ? MessageItem() : m_items.last();
}

bool MessageItemModel::isSharedDisplayName(const ChatV2::User& user) const
{
    // Both names are reduced to what a reader sees before the comparison, so invisible direction
    // marks, extra spaces or case do not make two equal looking names differ.
    const auto shown = [](const QString& name) { return WithoutBidiControls(name).simplified(); };
    const QString name = shown(user.displayName());
    const QList<ChatV2::Member> members = m_chat.members();
    return std::any_of(members.cbegin(), members.cend(), [&](const ChatV2::Member& member) {
        // The user is left out by user name, not by display name; otherwise a listed author would
        // match their own entry.
        return member.userName() != user.userName()
            && shown(member.displayName()).compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool MessageItemModel::isEditableMessage(const MessageItem& item) const
{
    if (!item.isFromMe() || !m_chat.capabilities().canEditMessage() || item.isServiceMessage() || item.isDeleted()
        || item.isForward()) {
        return false;
    }
    const std::optional<quint64> period = m_context.session().settings().msgEditPeriod;
    if (!period) {
        return true;
    }
    // Without a period there is no time limit. With one, the age must be below it: for a period of
    // 3600 seconds, a message 3599 seconds old can be edited and one 3600 seconds old cannot.
    return item.date().secsTo(QDateTime::currentDateTimeUtc()) < qint64(*period);
}

MessageItem MessageItemModel::lastEditableItem() const
{
    // Walks from the newest row, so the usual case ends early; when nothing can be edited the
    // whole list is passed and a default item returned.
    for (int row = m_items.size() - 1; row >= 0; --row) {
        if (isEditableMessage(m_items.at(row))) {
            return m_items.at(row);
        }
    }
    return MessageItem();
}

// The order of the tests matters: a local id is made up and must not be compared with the chat's
// pointers. With a read pointer of 10 and an acknowledged pointer of 15, the user's message 9 is
// Read, 12 stays Received and 16 is Delivered.
QVariant MessageItemModel::messageStatus(const MessageItem& item) const
{
    MessageStatus::Value status = MessageStatus::Value::Received;
    const ChatV2::ChatPointers pointers = m_chat.info().pointers();
    if (!item.isFromMe()) {
        status = MessageStatus::Value::None;
    } else if (item.isLocal()) {
        status = MessageStatus::Value::InProgress;
    } else if (pointers.chatReadId >= item.id()) {
        status = MessageStatus::Value::Read;
    } else if (pointers.chatAckId < item.id()) {
        status = MessageStatus::Value::Delivered;
    }
    return int(status);
}

int MessageItemModel::calculateInsertRow(ChatV2::MessageId id) const
{
    // The items are in id order: the new one goes before the first with an id not smaller. A
    // walk from the end made a history filled page by page, oldest pages last, quadratic.
    if (m_items.isEmpty() || id > m_items.last().id()) {
        return m_items.size();
    }
    // With ids 10, 20 and 30, id 25 gives row 2 and id 31 gives row 3 by the shortcut above. An id
    // already present gives its own row, so callers that must not double it check first, as
    // createItem() does.
    const auto place = std::lower_bound(m_items.cbegin(), m_items.cend(), id,
        [](const MessageItem& item, ChatV2::MessageId value) { return item.id() < value; });
    return int(place - m_items.cbegin());
}

SourceMessageModel* MessageItemModel::repliesModel(const MessageItem& item) const
{
    // Null while the quoted message is unknown; the pointer stays owned by this model.
    return m_sources.value(item.replyId(), nullptr);
}

int MessageItemModel::newestReadRow() const
{
    const qint64 readId = m_chat.info().pointers().userReadId;
    // The pointer may name an id that has no row, so the walk looks for the newest id at or below
    // it and not for an exact match.
    for (int row = m_items.size() - 1; row >= 0; --row) {
        if (m_items.at(row).id() <= readId) {
            return row;
        }
    }
    return -1;
}

bool MessageItemModel::hasUnread() const
{
    // Looks at the last row alone, whoever wrote it; a local item there counts too, as its id lies
    // above the newest one.
    return !m_items.isEmpty() && m_chat.info().pointers().userReadId < m_items.last().id();
}

int MessageItemModel::countFromOthersAfter(ChatV2::MessageId id) const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
        [id](const MessageItem& item) { return item.id() > id && !item.isFromMe() && !item.isLocal(); }));
}

int MessageItemModel::firstUnreadIndex() const
{
    // With the pointer on the last row nothing is unread, and the walk is spared.
    if (m_items.isEmpty() || m_chat.info().pointers().userReadId == m_items.last().id()) {
        return -1;
    }
    // This is the row of the newest read message, not the one after it; unreadCount() depends on
    // that. With ids 10, 20 and 30 and 20 read, the row is 1 and the count 3 - 1 - 1 = 1.
    const int row = newestReadRow();
    return row == -1 ? 0 : row;
}

int MessageItemModel::unreadCount() const
{
    const int first = firstUnreadIndex();
    return first == -1 ? 0 : m_items.size() - 1 - first;
}

ChatV2::MessageId MessageItemModel::firstUnreadId() const
{
    // A local item at the end means the user is just sending something, so no divider is shown.
    if (m_items.isEmpty() || m_items.last().isLocal() || m_chat.info().pointers().userReadId == m_items.last().id()) {
        return -1;
    }
    // What the user wrote was read by the user: the divider stands after the newest read
    // message and after the user's own newest message, above the first message of others.
    int row = newestReadRow();
    // Searches from the end down to the read row for the user's newest message. With 10 read, 11
    // the user's own and 12 from another, the row moves from 0 to 1 and the divider goes above 12.
    for (int own = m_items.size() - 1; own > row; --own) {
        if (m_items.at(own).isFromMe()) {
            row = own;
            break;
        }
    }
    // Later rows of the user are passed over, so the divider is never placed above the user's own
    // message.
    for (int next = row + 1; next < m_items.size(); ++next) {
        if (!m_items.at(next).isFromMe())
            return m_items.at(next).id();
    }
    return -1;
}

bool MessageItemModel::hasMyUnreadMention() const
{
    const int count = unreadCount();
    if (count < 1) {
        return false;
    }
    // The unread rows are the last ones: with 5 rows and a count of 2, rows 3 and 4 are looked at.
    for (int row = m_items.size() - count; row < m_items.size(); ++row) {
        if (m_items.at(row).hasMyMention()) {
            return true;
        }
    }
    return false;
}

// Places the item by id and tells the views. It does not check for a duplicate id, which is the
// caller's task.
void MessageItemModel::insert(const MessageItem& item)
{
    const int row = calculateInsertRow(item.id());
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, item);
    m_chat.activityChanged();
    endInsertRows();
    // The row after the new one has a new neighbour, so its gap may have closed or shrunk. The new
    // row itself is read in full by the views and needs no such signal.
    gapsChanged(row + 1, row + 1);
    if (m_tracksGaps) {
        if (item.isServiceMessage()) {
            m_chat.takeMembership(item);
        }
        followQuotes(item);
    }
}

// Works in both directions because a pin line and its message can arrive in either order, for
// instance when older pages are loaded after newer ones.
void MessageItemModel::followQuotes(const MessageItem& item)
{
    using Operation = ChatV2::ServiceOperation;
    const Operation operation = item.serviceOperation();
    if (operation.type() == Operation::Type::MessagePinned || operation.type() == Operation::Type::MessageUnpinned) {
        const ChatV2::MessageId quoted = operation.attribute(Operation::Attribute::MsgId).toLongLong();
        // Recorded even when the quoted message has no row yet; when that message is inserted
        // later, the lookup below finds the line and requotes it.
        m_pinLines[quoted].insert(item.id());
        const int row = messageItemIndex(quoted);
        if (row != -1) {
            m_chat.requotePinLine(item.id(), m_items.at(row));
        }
        return;
    }
    const auto lines = m_pinLines.constFind(item.id());
    // A local item is skipped because its id is provisional and could match a quoted id by chance.
    if (lines != m_pinLines.constEnd() && !item.isLocal()) {
        // A copy of the set, so the loop stays valid even if m_pinLines changes while the chat
        // requotes a line.
        const QSet<ChatV2::MessageId> ids = lines.value();
        for (const ChatV2::MessageId line : ids) {
            m_chat.requotePinLine(line, item);
        }
    }
}

MessageItem MessageItemModel::createItem(const ChatV2::Message& message, std::optional<MessageItem::Kind> kind)
{
    const int existing = messageItemIndex(message.id);
    if (existing != -1) {
        // The item already held wins and the new content is ignored; replaceItem() is the way to
        // change a message.
        return m_items.at(existing);
    }
    if (message.replyId > 0) {
        // The link is stored before the signal, since a directly connected slot may call
        // addSourceMessage() at once. Each new reply asks again until the source is known.
        m_replies[message.replyId].insert(message.id);
        if (!m_sources.contains(message.replyId)) {
            Q_EMIT fetchSourceMessage(message.replyId);
        }
    }
    const MessageItem item = kind ? MessageItem(m_chat, message, *kind) : MessageItem(m_chat, message);
    insert(item);
    return item;
}

void MessageItemModel::createItem(const ChatV2::MessageOut& out, const QDateTime& written)
{
    // The newest row may itself be local: after 500 the first local id is 1578 and the next 2656.
    // That keeps unsent messages in writing order and below an incoming 501.
    const qint64 localId = lastMessageItem().id() + LocalIdOffset;
    if (out.replyId) {
        m_replies[*out.replyId].insert(localId);
        // The quoted message is taken from the rows, not fetched. A message without a chat name or
        // with an id below 1 is turned away by addSourceMessage().
        addSourceMessage(messageItem(*out.replyId).toMessage());
    }
    insert(MessageItem(m_chat, out, localId, written));
}

// The row keeps its place, so the new message's id must still fit between its neighbours;
// otherwise the binary searches fail.
void MessageItemModel::replaceItem(ChatV2::MessageId id, const ChatV2::Message& message)
{
    const int row = messageItemIndex(id);
    if (row == -1) {
        return;
    }
    ChatV2::Message replacement = message;
    // The date is read from the old item, so this must happen before the row is overwritten.
    if (!replacement.writtenDate.isValid()) {
        replacement.writtenDate = m_items.at(row).toMessage().writtenDate;
    }
    const MessageItem item(m_chat, replacement);
    m_items[row] = item;
    m_chat.activityChanged();
    Q_EMIT dataChanged(index(row), index(row));
    // When the message is quoted, its copy is updated first and the replies are refreshed after,
    // so they show the new text.
    if (SourceMessageModel* source = m_sources.value(id, nullptr)) {
        source->replaceMessage(item);
        for (const ChatV2::MessageId reply : m_replies.value(id)) {
            updateMessage(reply);
        }
    }
}

void MessageItemModel::redactMessage(ChatV2::MessageId id)
{
    const int row = messageItemIndex(id);
    if (row == -1) {
        return;
    }
    // Only identity, sender and date are carried over; body, files and reply link are left out.
    // Going through replaceItem() clears the text from quotes as well, and the row stays, so no
    // gap arises.
    const ChatV2::Message old = m_items.at(row).toMessage();
    ChatV2::Message redacted;
    redacted.chatName = old.chatName;
    redacted.sender = old.sender;
    redacted.id = id;
    redacted.date = old.date;
    redacted.deleted = true;
    redacted.pinned = false;
    replaceItem(id, redacted);
}

void MessageItemModel::removeMessage(ChatV2::MessageId id)
{
    const int row = messageItemIndex(id);
    if (row == -1) {
        return;
    }
    // Read before the removal, after which this row belongs to another item. A local id says
    // nothing about the history and must not enter m_complete.
    const bool local = m_items.at(row).isLocal();
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    m_chat.activityChanged();
    endRemoveRows();
    if (!local) {
        // A removed message is known gone: it leaves no hole.
        markComplete(id - 1, id);
    }
    // The same row number now holds the follower, which has a new neighbour. Removing 42 from 41,
    // 42, 43 leaves 43 after 41, and the span (41, 42] shows that nothing is missing.
    gapsChanged(row, row);
    if (m_sources.contains(id)) {
        // Taken out of the map before the replies are refreshed, so they read a null model.
        // Deletion waits for the event loop because a view may still hold the pointer.
        SourceMessageModel* source = m_sources.take(id);
        if (source) {
            source->deleteLater();
            for (const ChatV2::MessageId reply : m_replies.value(id)) {
                updateMessage(reply);
            }
        }
        m_replies.remove(id);
    }
}

void MessageItemModel::removeMessagesLess(ChatV2::MessageId bound)
{
    int count = 0;
    // Ids ascend, so the count stops at the first one not below the bound: for 5, 8 and 12 with
    // bound 8, only 5 goes. Quoted copies in m_sources stay, so remaining replies keep their
    // quotes.
    while (count < m_items.size() && m_items.at(count).id() < bound) {
        ++count;
    }
    if (count == 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), 0, count - 1);
    m_items.erase(m_items.begin(), m_items.begin() + count);
    m_chat.activityChanged();
    endRemoveRows();
}

// Drops the rows and all that was learned about them inside one reset, so views never see half of
// it. Whether gaps are tracked is a setting and survives.
void MessageItemModel::removeAllMessages()
{
    beginResetModel();
    m_items.clear();
    m_chat.activityChanged();
    m_replies.clear();
    qDeleteAll(m_sources);
    m_sources.clear();
    // Nothing is shown: what was known about the spans between rows starts again.
    m_complete.clear();
    m_pinLines.clear();
    endResetModel();
}

void MessageItemModel::updateMessages(ChatV2::MessageId fromId, ChatV2::MessageId toId)
{
    // An id without a row counts as row 0: with 10, 20 and 30, a range from 5 to 20 refreshes rows
    // 0 and 1. A reversed range does nothing.
    const int from = qMax(0, messageItemIndex(fromId));
    const int to = qMax(0, messageItemIndex(toId));
    if (m_items.isEmpty() || to < from) {
        return;
    }
    Q_EMIT dataChanged(index(from), index(to));
}

void MessageItemModel::updateMessage(ChatV2::MessageId id)
{
    // An unknown id is ignored, which matters because m_replies can still name replies whose rows
    // were removed.
    const int row = messageItemIndex(id);
    if (row != -1) {
        Q_EMIT dataChanged(index(row), index(row));
    }
}

void MessageItemModel::addSourceMessage(const ChatV2::Message& message)
{
    // The first copy is kept, and later changes to it come through replaceItem().
    if (m_sources.contains(message.id) || message.chatName.isEmpty() || message.id < 1) {
        return;
    }
    // Created without a parent: m_sources owns it until removeMessage(), removeAllMessages() or
    // the destructor deletes it.
    m_sources.insert(message.id, new SourceMessageModel(MessageItem(m_chat, message), nullptr));
    for (const ChatV2::MessageId reply : m_replies.value(message.id)) {
        updateMessage(reply);
    }
}

void MessageItemModel::setTracksGaps(bool tracks)
{
    m_tracksGaps = tracks;
    // Spans are recorded even while tracking is off, so rows already present get their right state
    // now.
    gapsChanged(1, m_items.size() - 1);
}

void MessageItemModel::markComplete(ChatV2::MessageId above, ChatV2::MessageId upTo)
{
    if (upTo <= above) {
        return;
    }
    // Merge with every span that overlaps or touches (start, end].
    ChatV2::MessageId start = above;
    ChatV2::MessageId end = upTo;
    // Only one earlier span can reach start, since spans neither overlap nor touch; any before it
    // end lower. For example, (10, 20] and (30, 40] with (20, 30] added become (10, 40].
    auto it = m_complete.upperBound(start);
    if (it != m_complete.begin()) {
        auto previous = std::prev(it);
        if (previous.value() >= start) {
            start = previous.key();
            end = qMax(end, previous.value());
            it = m_complete.erase(previous);
        }
    }
    // The end may grow with each span taken in, so it is compared afresh every time.
    while (it != m_complete.end() && it.key() <= end) {
        end = qMax(end, it.value());
        it = m_complete.erase(it);
    }
    m_complete.insert(start, end);
    if (!m_tracksGaps || m_items.isEmpty()) {
        return;
    }
    // Only rows whose hole lies within the new span can change: those from the first above
    // `above` up to the first above `upTo`.
    const int first = calculateInsertRow(above + 1);
    // A span ending above the newest row would give a row past the end, hence the limit. For rows
    // 10, 15 and 20 and the span (10, 14], both bounds are row 1, the row of 15.
    const int last = qMin(calculateInsertRow(upTo + 1), m_items.size() - 1);
    gapsChanged(first, last);
}

bool MessageItemModel::isComplete(ChatV2::MessageId above, ChatV2::MessageId below) const
{
    // The ids strictly between: none, or all inside one span.
    if (below - above <= 1) {
        return true;
    }
    // The only candidate is the last span starting at or below the upper neighbour. For rows 10
    // and 15 it must reach 14; one lookup is enough because touching spans were merged.
    auto it = m_complete.upperBound(above);
    if (it == m_complete.begin()) {
        return false;
    }
    --it;
    return it.key() <= above && it.value() >= below - 1;
}

bool MessageItemModel::hasGapBefore(int row) const
{
    // The first row never has a gap, as there is no row before it to measure from.
    if (!m_tracksGaps || row <= 0 || row >= m_items.size()) {
        return false;
    }
    const MessageItem& item = m_items.at(row);
    const MessageItem& previous = m_items.at(row - 1);
    // The jump to a local id comes from LocalIdOffset and is no hole in the history.
    if (item.isLocal() || previous.isLocal()) {
        return false;
    }
    return !isComplete(previous.id(), item.id());
}

void MessageItemModel::gapsChanged(int firstRow, int lastRow)
{
    // Callers may pass row 0 or a row past the end; the range is cut to rows that have a
    // predecessor. Naming the single role spares the views from rendering the content again.
    firstRow = qMax(firstRow, 1);
    lastRow = qMin(lastRow, m_items.size() - 1);
    if (m_tracksGaps && firstRow <= lastRow) {
        Q_EMIT dataChanged(index(firstRow), index(lastRow), { GapBeforeRole });
    }
}

ChatV2::MessageIds MessageItemModel::pinLinesAbout(ChatV2::MessageId id) const
{
    using Operation = ChatV2::ServiceOperation;
    ChatV2::MessageIds lines;
    // Scans the rows instead of using m_pinLines, which is filled only while gaps are tracked and
    // can still name removed lines. Row order makes the result ascending.
    for (const MessageItem& item : m_items) {
        const Operation operation = item.serviceOperation();
        if ((operation.type() == Operation::Type::MessagePinned || operation.type() == Operation::Type::MessageUnpinned)
            && operation.attribute(Operation::Attribute::MsgId).toLongLong() == id) {
            lines.append(item.id());
        }
    }
    return lines;
}
