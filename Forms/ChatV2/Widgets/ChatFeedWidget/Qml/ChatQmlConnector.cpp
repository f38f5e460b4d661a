/*
 * Carries out what the user does in a message feed. Calls arrive with plain ids, which lookUp and
 * attachmentOf turn into items of the current chat; a null item ends the action. Files are then
 * started, stopped or opened through the attachment, while pins, retries and deletions of local
 * messages go through the chat context's bridge. Links are sorted by openUrl into outside
 * addresses, mentions, jumps and whole texts. The selected message ids and the marked text are two
 * separate states, and only changes of the first are signalled.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"

#include "Application/FileDialogs.h"
#include "ChatV2/Session.h"
#include "ChatV2/TextObject.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MessageTextWindow.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/DownloadedFileOpener.h"
#include "GlobalUrlHandler.h"
#include "Types/Mail/Address.h"
#include "Utils/ConnectJanitor.h"
#include "Utils/DateUtils.h"

#include <LibUi/PopupWidget.h>
#include <QLocale>

#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

#include <algorithm>

namespace {

// The three prefixes below begin with this one, so openUrl tests it first and treats what fails
// the test as an outside link. The comparison is case-sensitive.
const QString InternalScheme = QStringLiteral("mrln://");
const QString MentionPrefix = QStringLiteral("mrln://mention");
const QString MessagePrefix = QStringLiteral("mrln://message/");
const QString WholeTextPrefix = QStringLiteral("mrln://text/");

/// The schemes a link of a message may be opened with.
bool isOrdinaryScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

void putOnClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

ChatQmlConnector::ChatQmlConnector(QWidget* parent)
    : QObject(parent)
    , m_widget(parent)
{
    // The selection's type under the name the signal gives it (QML and queued receivers).
    qRegisterMetaType<QList<ChatV2::MessageId>>("QList<ChatV2::MessageId>");
}

ChatQmlConnector::~ChatQmlConnector() = default;

void ChatQmlConnector::setChat(ChatItem& chat)
{
    // Held as a guarded pointer: it turns null when the chat is destroyed, which is why the
    // methods test it again on each call.
    m_chat = &chat;
}

// A null item stands for no chat as well as for a message that is not found. A result that is not
// null therefore proves that m_chat is set, and callers dereference m_chat after that test alone.
MessageItem ChatQmlConnector::lookUp(ChatV2::MessageId id) const
{
    if (!m_chat) {
        return {};
    }
    return m_chat->message(id);
}

// Accepts a null message, so callers may pass the result of lookUp straight in. Without a chat the
// warnings carry empty names.
AttachmentItem ChatQmlConnector::attachmentOf(const MessageItem& message, const ChatV2::AttachmentId& fileId) const
{
    const QString displayName = m_chat ? m_chat->displayName() : QString();
    const QString chatName = m_chat ? m_chat->chatName() : QString();
    if (message.isNull() || !message.hasFiles()) {
        qWarning().noquote() << QStringLiteral("Message '%1' from chat '%2' (%3) has no attachments!")
                                    .arg(QString::number(message.id()), displayName, chatName);
        return {};
    }
    const QList<AttachmentItem> files = message.files();
    const auto found = std::find_if(
        files.cbegin(), files.cend(), [&fileId](const AttachmentItem& file) { return file.id() == fileId; });
    const AttachmentItem attachment = found == files.cend() ? AttachmentItem() : *found;
    if (attachment.isNull()) {
        qWarning().noquote() << QStringLiteral("Message '%1' from chat '%2' (%3) doesn't have attachment with id '%4'!")
                                    .arg(QString::number(message.id()), displayName, chatName, fileId);
    }
    return attachment;
}

void ChatQmlConnector::openDownloaded(const QString& path) const
{
    // Programs and scripts are handed to the desktop only after the user says so.
    DownloadedFileOpener::open(path, tr("Open file"), m_widget.data());
}

void ChatQmlConnector::previewImage(ChatV2::MessageId id, ChatV2::AttachmentId fileId)
{
    const MessageItem message = lookUp(id);
    if (message.isNull()) {
        return;
    }
    Q_EMIT imagePreviewRequested(message, fileId);
}

// Tries the cheapest way first: the file of a finished transfer, then a file already lying at the
// target path, and only then a new transfer that opens the file once it succeeds.
void ChatQmlConnector::fileOpen(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId)
{
    const MessageItem message = lookUp(messageId);
    AttachmentItem attachment = attachmentOf(message, fileId);
    if (attachment.isNull()) {
        return;
    }
    // The state alone is not enough, since the file may have been moved or deleted after the
    // transfer.
    if (attachment.state() == FileState::Value::Success && QFileInfo::exists(attachment.path())) {
        openDownloaded(attachment.path());
        return;
    }
    // A folder of the attachment's own in the private download folder: a file of the same
    // name from another attachment or another sender is never opened in its place.
    const QString path = attachment.isRemote() ? DownloadTarget::pathFor(m_chat->chatName(), attachment.toAttachment())
                                               : attachment.path();
    if (path.isEmpty()) {
        return;
    }
    // During a download the file can exist while still incomplete, so it is not opened in that
    // state.
    if (QFileInfo::exists(path) && attachment.state() != FileState::Value::Download) {
        openDownloaded(path);
        return;
    }
    QPointer<ChatQmlConnector> self(this);
    // Connected before start, so a success reported while start is still running is not missed.
    // The path is copied into the handler because it outlives this call.
    ConnectJanitor::weakConnect(
        attachment.object(), &IAttachment::stateChanged, this, [self, path](FileState::Value state) {
            if (self && state == FileState::Value::Success) {
                self->openDownloaded(path);
            }
        });
    attachment.start(path);
}

void ChatQmlConnector::fileDownload(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId)
{
    const MessageItem message = lookUp(messageId);
    AttachmentItem attachment = attachmentOf(message, fileId);
    if (attachment.isNull()) {
        return;
    }
    const QString path
        = getSaveFileName(m_widget.data(), tr("Download file as..."), DownloadTarget::safeFileName(attachment.name()));
    if (path.isEmpty()) {
        return;
    }
    attachment.start(path);
}

// Works on the whole message, so the attachment id is ignored. The test for a local message keeps
// this from deleting one that has already been sent.
void ChatQmlConnector::fileUploadCancel(ChatV2::MessageId messageId, ChatV2::AttachmentId /*fileId*/)
{
    const MessageItem message = lookUp(messageId);
    if (message.isNull() || !message.isLocal()) {
        return;
    }
    // The transfers are stopped before the message that holds them is deleted.
    for (AttachmentItem attachment : message.files()) {
        attachment.stop();
    }
    // The chat item hands out its context read-only; the bridge behind it is the account's.
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    if (context && context->bridge()) {
        context->bridge()->deleteLocalMessage(m_chat->chatName(), messageId);
    }
}

void ChatQmlConnector::messageRetry(ChatV2::MessageId messageId)
{
    const MessageItem message = lookUp(messageId);
    if (message.isNull() || !message.isLocal()) {
        return;
    }
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    if (context && context->bridge()) {
        context->bridge()->retryLocalMessage(m_chat->chatName(), messageId);
    }
}

void ChatQmlConnector::fileDownloadCancel(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId)
{
    AttachmentItem attachment = attachmentOf(lookUp(messageId), fileId);
    if (!attachment.isNull()) {
        attachment.stop();
    }
}

void ChatQmlConnector::fileTransferRetry(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId)
{
    AttachmentItem attachment = attachmentOf(lookUp(messageId), fileId);
    if (attachment.isNull()) {
        return;
    }
    // Only a failed transfer is restarted; one that is running or finished is left as it is.
    if (attachment.state() != FileState::Value::Fail) {
        qWarning().noquote() << QStringLiteral("Attachment '%1' of message '%2' has not failed: nothing to retry")
                                    .arg(fileId, QString::number(messageId));
        return;
    }
    attachment.retry();
}

void ChatQmlConnector::copyUrl(const QString& link)
{
    putOnClipboard(link);
}

// An outside link must pass the scheme test before it is opened; text without a scheme has an
// empty one and is refused too. An internal link that matches none of the three known prefixes
// does nothing.
void ChatQmlConnector::openUrl(const QString& link)
{
    if (!link.startsWith(InternalScheme)) {
        const QUrl url = QUrl(link, QUrl::TolerantMode);
        if (!isOrdinaryScheme(url)) {
            const QString note = tr("This link was not opened: links of this kind are not opened from chat.");
            qWarning().noquote() << "Chat feed: refused to open a link of the scheme" << url.scheme();
            Q_EMIT linkRefused(link, note);
            return;
        }
        GlobalUrlHandler::OpenUrl(url, m_widget.data());
        return;
    }
    if (link.startsWith(MentionPrefix)) {
        openMention(link);
        return;
    }
    if (link.startsWith(MessagePrefix)) {
        bool ok = false;
        const ChatV2::MessageId id = link.mid(MessagePrefix.size()).toLongLong(&ok, 10);
        // The signal goes out even for a malformed id: the tail 42 gives 42, while 4x fails to
        // parse and gives 0. The whole-text branch below ignores such a link instead.
        Q_EMIT jumpToMessage(ok ? id : 0);
        return;
    }
    if (link.startsWith(WholeTextPrefix)) {
        bool ok = false;
        const ChatV2::MessageId id = link.mid(WholeTextPrefix.size()).toLongLong(&ok, 10);
        if (ok) {
            showWholeText(id);
        }
    }
}

MessageTextWindow* ChatQmlConnector::showWholeText(ChatV2::MessageId id)
{
    const MessageItem message = lookUp(id);
    if (message.isNull() || !m_chat) {
        return nullptr;
    }
    // A window of its own, without parent, as the picture viewers are.
    auto* window = new MessageTextWindow(
        message.author().displayName(), MessageItemHelper(*m_chat->context()).contentPlainText(message));
    window->show();
    return window;
}

// Announces the mention first and then, if there is an agent and a parent widget, shows the
// contact pop-up itself. Receivers of the signal are thus told even when no pop-up appears.
void ChatQmlConnector::openMention(const QString& link)
{
    const QUrlQuery query(QUrl(link, QUrl::TolerantMode));
    QString userName = query.queryItemValue(QStringLiteral("userName"), QUrl::FullyDecoded);
    const QString displayName = query.queryItemValue(QStringLiteral("displayName"), QUrl::FullyDecoded);
    const ChatGlobalContext* context = m_chat ? m_chat->context() : nullptr;
    // A bare name is completed with the session's domain: user becomes user@domain. A name that
    // already has an @ keeps its own domain, and without a context the name stays bare.
    if (!userName.contains(QLatin1Char('@')) && context) {
        userName += QLatin1Char('@') + context->session().domain();
    }
    Q_EMIT userCardRequested(userName, displayName);
    auto* agent = context ? const_cast<ChatGlobalContext*>(context)->agent() : nullptr;
    if (!agent || !m_widget) {
        return;
    }
    auto* card = new ContactPreviewWidget(agent, Kestrune::Mail::Address(userName, displayName));
    auto* popup = new LibUi::PopupWidget(card, m_widget.data());
    // The pop-up has no other owner that frees it on closing, so without this each followed
    // mention would leave one behind until the parent widget goes.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->popup(QCursor::pos() + QPoint(0, 4));
}

namespace {

// The first link object in the order of the message's objects. An empty result tells both callers
// that there is nothing to copy or open.
QString firstLink(const MessageItem& message)
{
    const QList<ChatV2::TextObject> objects = message.objects();
    const auto found = std::find_if(objects.cbegin(), objects.cend(),
        [](const ChatV2::TextObject& object) { return object.type == ChatV2::TextObject::link; });
    return found == objects.cend() ? QString() : found->src;
}

} // namespace

void ChatQmlConnector::copyLink(ChatV2::MessageId id)
{
    const QString link = firstLink(lookUp(id));
    if (!link.isEmpty()) {
        putOnClipboard(link);
    }
}

void ChatQmlConnector::openLink(ChatV2::MessageId id)
{
    const QString link = firstLink(lookUp(id));
    if (!link.isEmpty()) {
        // Goes through openUrl, so the scheme test and the internal links apply here as they do to
        // a clicked link.
        openUrl(link);
    }
}

void ChatQmlConnector::messageCopy(ChatV2::MessageId id)
{
    const MessageItem message = lookUp(id);
    if (message.isNull()) {
        return;
    }
    const MessageItemHelper helper(*m_chat->context());
    QString text = helper.contentPlainText(message);
    // A reply with no text of its own copies the message it answers. If the chat does not hold
    // that message, the reply's own plain text is kept.
    if (message.hasReply() && message.text().isEmpty()) {
        const MessageItem source = lookUp(message.replyId());
        if (!source.isNull()) {
            text = helper.contentPlainText(source);
        }
    }
    putOnClipboard(text);
}

// With exactly one message selected the result is the bare text of the menu's message, without
// author or time. Otherwise each selected message gets a line with author, day and time, then
// optional forward and reply lines, its text and a blank line. An empty selection gives an empty
// text.
QString ChatQmlConnector::selectionTranscript(ChatV2::MessageId menuMessageId) const
{
    if (!m_chat) {
        return {};
    }
    const MessageItemHelper helper(*m_chat->context());
    if (m_selection.size() == 1) {
        return helper.contentPlainText(lookUp(menuMessageId));
    }
    QList<ChatV2::MessageId> ids = m_selection.values();
    // The set has no order of its own; sorting makes the transcript follow ascending ids.
    std::sort(ids.begin(), ids.end());
    QString text;
    for (ChatV2::MessageId id : qAsConst(ids)) {
        const MessageItem message = lookUp(id);
        // A selected message the chat no longer finds is skipped, and the rest are still copied.
        if (message.isNull()) {
            continue;
        }
        const QDateTime date = message.date();
        const QString author = message.author().displayName();
        text += author + QStringLiteral(", ") + QLocale().toString(date, QStringLiteral("d MMM yyyy")) + tr(" at ")
            + AppUtils::Date::ConvertToLocalTimeZone(date).toString(QStringLiteral("hh:mm")) + QLatin1Char('\n');
        if (message.isForward()) {
            text += tr("[Forwarded from %1]").arg(message.forwardAuthor().displayName()) + QLatin1Char('\n');
        }
        if (message.hasReply()) {
            const MessageItem source = lookUp(message.replyId());
            text += tr("[In reply to %1]").arg(source.isNull() ? QString() : source.author().displayName())
                + QLatin1Char('\n');
        }
        text += helper.contentPlainText(message) + QStringLiteral("\n\n");
    }
    return text.trimmed();
}

void ChatQmlConnector::messageCopySelected(ChatV2::MessageId id)
{
    // Without this test the empty transcript of a missing chat would overwrite what is on the
    // clipboard.
    if (!m_chat) {
        return;
    }
    putOnClipboard(selectionTranscript(id));
}

void ChatQmlConnector::messageCopySelectedText()
{
    putOnClipboard(m_selectedText);
}

void ChatQmlConnector::messageSetPin(ChatV2::MessageId id, bool pinned)
{
    if (!m_chat) {
        return;
    }
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    if (context && context->bridge()) {
        // The id is passed on without a lookup, and nothing in this object changes: it keeps no
        // pin state.
        context->bridge()->pinMessage(m_chat->chatName(), id, pinned);
    }
}

void ChatQmlConnector::messageAbort(ChatV2::MessageId id)
{
    fileUploadCancel(id, ChatV2::AttachmentId());
}

void ChatQmlConnector::setSelection(ChatV2::MessageId id, bool selected)
{
    if (selected) {
        m_selection.insert(id);
    } else {
        m_selection.remove(id);
    }
    // Sent even when the set did not change, for instance when an id is selected twice. The
    // hasSelected property is refreshed through this signal.
    Q_EMIT selectionChanged(messages());
}

bool ChatQmlConnector::isSelected(ChatV2::MessageId id) const
{
    return m_selection.contains(id);
}

bool ChatQmlConnector::hasSelected() const
{
    return !m_selection.isEmpty();
}

// The order is that of the set, hence arbitrary; callers that need a sequence must sort, as
// selectionTranscript does.
QList<ChatV2::MessageId> ChatQmlConnector::messages() const
{
    return m_selection.values();
}

// Clears the selected messages only: the marked text and its id stay. The signal is sent even if
// nothing was selected.
void ChatQmlConnector::clearMessages()
{
    m_selection.clear();
    Q_EMIT selectionChanged({});
}

ChatV2::MessageId ChatQmlConnector::selectedTextId() const
{
    return m_selectedTextId;
}

QString ChatQmlConnector::selectedText() const
{
    return m_selectedText;
}

// The id and the text are replaced together, so selectedTextId names the message of the last text
// set. No signal is sent; readers have to ask.
void ChatQmlConnector::setSelectedText(ChatV2::MessageId id, const QString& text)
{
    m_selectedTextId = id;
    m_selectedText = text;
}
