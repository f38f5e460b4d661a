#pragma once

// The object through which one QML message feed reaches the application: files, the
// clipboard, links, pins and the message selection are carried out here; the other wishes of
// the user (reply, forward, edit, delete, jumps, message information) leave as signals that
// the pane owning the connector routes to its own handlers. Every pane that hosts a feed makes
// its own connector and publishes it as "$QmlConnector". GUI thread only.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class MessageTextWindow;
class QWidget;

class ChatQmlConnector : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasSelected READ hasSelected NOTIFY selectionChanged)

public:
    /// @p parent is the Qt parent and the parent of the dialogs and pop-ups the connector opens.
    explicit ChatQmlConnector(QWidget* parent);
    ~ChatQmlConnector() override;

    /// The chat the feed shows. The selection is kept: panes clear it when they switch chats.
    void setChat(ChatItem& chat);
    ChatItem* chat() const { return m_chat.data(); }

    Q_INVOKABLE void previewImage(ChatV2::MessageId id, ChatV2::AttachmentId fileId);
    /// Opens the attachment on the desktop, downloading it first into its own private folder.
    Q_INVOKABLE void fileOpen(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId);
    /// Asks where to save the attachment and downloads it there.
    Q_INVOKABLE void fileDownload(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId);
    /// Stops every transfer of a message still being sent and deletes the local message.
    Q_INVOKABLE void fileUploadCancel(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId);
    Q_INVOKABLE void fileDownloadCancel(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId);
    Q_INVOKABLE void fileTransferRetry(ChatV2::MessageId messageId, ChatV2::AttachmentId fileId);
    /// "Try again" under a local message that failed to send: the send tries again.
    Q_INVOKABLE void messageRetry(ChatV2::MessageId messageId);
    Q_INVOKABLE void copyUrl(const QString& link);
    /// Follows a link of a message text: "mrln://" links inside the client (a mention, a message
    /// of the chat, the whole text of a long message); http, https and
    /// mailto through the application's URL dispatch; any other scheme is refused.
    Q_INVOKABLE void openUrl(const QString& link);
    Q_INVOKABLE void copyLink(ChatV2::MessageId id);
    Q_INVOKABLE void openLink(ChatV2::MessageId id);
    Q_INVOKABLE void messageCopy(ChatV2::MessageId id);
    Q_INVOKABLE void messageCopySelected(ChatV2::MessageId id);
    Q_INVOKABLE void messageCopySelectedText();
    Q_INVOKABLE void messageSetPin(ChatV2::MessageId id, bool pinned);
    Q_INVOKABLE void messageAbort(ChatV2::MessageId id);
    Q_INVOKABLE void setSelection(ChatV2::MessageId id, bool selected);
    Q_INVOKABLE bool isSelected(ChatV2::MessageId id) const;
    Q_INVOKABLE bool hasSelected() const;
    Q_INVOKABLE QList<ChatV2::MessageId> messages() const;
    Q_INVOKABLE void clearMessages();
    Q_INVOKABLE ChatV2::MessageId selectedTextId() const;
    Q_INVOKABLE QString selectedText() const;
    Q_INVOKABLE void setSelectedText(ChatV2::MessageId id, const QString& text);

    /// Opens the whole text of message @p id in a window of its own (the "Show more" link of a
    /// long text, "mrln://text/<id>"); none for a message the chat does not hold.
    MessageTextWindow* showWholeText(ChatV2::MessageId id);

    /// The text messageCopySelected puts on the clipboard (for the tests and the panes).
    QString selectionTranscript(ChatV2::MessageId menuMessageId) const;

Q_SIGNALS:
    void messageReply(ChatV2::MessageId id);
    void messageForward(ChatV2::MessageId id);
    void messageEdit(ChatV2::MessageId id);
    void messageRemove(ChatV2::MessageId id);
    void selectionChanged(QList<ChatV2::MessageId> ids);
    void markAsRead(ChatV2::MessageId id);
    void jumpToEnd();
    void jumpToRow(qlonglong row);
    void jumpToMessage(ChatV2::MessageId id);
    void jumpToOriginalMessage(QString chatName, ChatV2::MessageId id);
    void requestJumpToMessage(ChatV2::MessageId id);
    void showMessageInfo(ChatV2::MessageId id);
    void getMessageInfo(ChatV2::MessageId id);
    void messageInfoReceived();
    /// The picture viewer lives above this library: the pane that owns the connector opens
    /// it (a top-level window on @p message's pictures at @p fileId) when this is emitted.
    void imagePreviewRequested(const MessageItem& message, const ChatV2::AttachmentId& fileId);
    /// A mention link was followed: the pane shows the contact card of @p address (the
    /// session's domain already added) with @p displayName at the cursor.
    void userCardRequested(const QString& address, const QString& displayName);
    /// A link was refused (its scheme is not one the feed opens); @p text is the note for the user.
    void linkRefused(const QString& link, const QString& text);

private:
    MessageItem lookUp(ChatV2::MessageId id) const;
    /// The attachment, or a null item after the warning of a missing message or attachment.
    AttachmentItem attachmentOf(const MessageItem& message, const ChatV2::AttachmentId& fileId) const;
    void openDownloaded(const QString& path) const;
    void openMention(const QString& link);

    QPointer<QWidget> m_widget;
    QPointer<ChatItem> m_chat;
    QSet<ChatV2::MessageId> m_selection;
    ChatV2::MessageId m_selectedTextId = 0;
    QString m_selectedText;
};
