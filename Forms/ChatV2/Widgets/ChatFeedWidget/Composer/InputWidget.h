#pragma once

// The message composer at the bottom of the chat pane: writes a new message (formatting,
// links, mentions), replies, edits one of the user's messages, forwards messages into the
// chat, attaches local and storage files and pictures, records voice messages, and hands
// each send, edit or forward to the account's chat bridge. Its draft is read by the chat
// page's draft controller. GUI thread only.

#include "ChatV2/Draft.h"
#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace LibUi {
class TranslatedTexts;
}

class AttachmentContainerWidget;
class ChatGlobalContext;
class ChatQmlConnector;
class ChatV2TextEdit;
class MentionController;
class MentionHintWidget;
class MessageActionsWidget;
class MessageWidget;
class QFontIconButton;
class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class RecordWidget;
class StorageFileDirItem;

class InputWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Normal = 0, Reply = 1, Edit = 2 };

    /// An edit left unfinished in a chat: the message and the text written so far.
    struct EditData
    {
        MessageItem message;
        QString text;
        QList<ChatV2::TextObject> objects;
    };

    explicit InputWidget(QWidget* parent = nullptr);
    ~InputWidget() override;

    void setContext(ChatGlobalContext* context);
    void setQmlConnector(ChatQmlConnector* connector);
    void setChat(ChatItem* chat);
    void setReply(const MessageItem& item);
    void setEdit(const MessageItem& item);
    void setForward(const QList<MessageItem>& items);
    void setText(const QString& text);
    void clear();
    void addAttachment(const QString& path);
    void addFileStorageAttachment(const StorageFileDirItem* item);
    void addImageAttachment(const QPixmap& image);

    /// The chat's draft; empty while a sent message is edited.
    ChatV2::Draft getDraft() const;
    bool canSend() const;
    QString currentChatName() const;
    QString currentChatDisplayName() const;
    int calculateInputHeight() const;

    Mode mode() const { return m_mode; }
    MessageItem currentItem() const { return m_currentItem; }
    QList<MessageItem> forwardItems() const { return m_forward; }
    /// The local files to send.
    QStringList attachments() const { return m_localFiles; }
    QStringList storageAttachments() const { return m_storageFiles; }
    QString text() const;
    bool hasUnfinishedEdit(const QString& chatName) const { return m_edits.contains(chatName); }

    ChatV2TextEdit* textEdit() const { return m_textEdit; }
    MessageWidget* messageWidget() const { return m_messageWidget; }
    AttachmentContainerWidget* filesWidget() const { return m_filesWidget; }
    QStackedWidget* stackedWidget() const { return m_stack; }
    RecordWidget* recordWidget() const { return m_recordWidget; }
    MessageActionsWidget* messageActions() const { return m_actions; }
    QLabel* prohibitLabel() const { return m_prohibit; }
    QFontIconButton* sendButton() const { return m_btnSend; }
    QFontIconButton* recordButton() const { return m_btnRecord; }
    QFontIconButton* attachButton() const { return m_btnFileDialog; }
    MentionHintWidget* hintWidget() const { return m_hint; }
    MentionController* mentionController() const { return m_mentions; }

    /// Forgets when "typing" was last sent (the throttle is shared by all composers).
    static void resetTypingThrottle();

public Q_SLOTS:
    void onTextChanged();
    void onSendClicked();
    void onLocalAttach();
    void onStorageAttach();
    void onRecordClicked();
    void onRecordCanceled();
    void onSendRecord(const QString& path);
    void setCapabilities(const Capabilities& capabilities);
    void onMessagesSelected(const QList<qint64>& ids);
    void onStackChanged();
    void onMessageWidgetCancel();
    void clearFiles();
    void deleteAttachment(const QString& key);

Q_SIGNALS:
    void forwardMessages(const QList<qint64>& ids);
    void deleteMessages(const QList<qint64>& ids);
    void deleteEditMessage(qint64 id);
    void editLastMessage();
    void error(const QString& text);
    void textChanged();
    void openChat(const QString& chatName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
    void setMode(Mode mode);
    void resolveButtonStates();
    void readDraft();
    void updateInputHeight();
    void updateHintGeometry();
    bool canAttachFileWithSize(qint64 size);
    void stopRecordTimer();
    void sendChatState(int state);
    /// Removes a file this composer made itself (a pasted picture, a recording) that was not sent.
    void discardOwnFile(const QString& path);

    QVBoxLayout* m_layout = nullptr;
    MessageWidget* m_messageWidget = nullptr;
    AttachmentContainerWidget* m_filesWidget = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_pageInput = nullptr;
    QFontIconButton* m_btnFileDialog = nullptr;
    ChatV2TextEdit* m_textEdit = nullptr;
    /// The composer's texts in the interface language (the placeholder follows the mode).
    LibUi::TranslatedTexts* m_texts = nullptr;
    QFontIconButton* m_btnRecord = nullptr;
    QFontIconButton* m_btnSend = nullptr;
    QLabel* m_prohibit = nullptr;
    MessageActionsWidget* m_actions = nullptr;
    RecordWidget* m_recordWidget = nullptr;

    QPointer<ChatItem> m_chat;
    ChatGlobalContext* m_context = nullptr;
    QPointer<ChatQmlConnector> m_connector;
    QList<MessageItem> m_forward;
    QStringList m_localFiles;
    QStringList m_storageFiles;
    /// Files of the private temporary folder that this composer wrote (pasted pictures) or
    /// took from the recorder: removed when they leave the composer unsent.
    QStringList m_ownFiles;
    MessageItem m_currentItem;
    Mode m_mode = Mode::Normal;
    MentionHintWidget* m_hint = nullptr;
    MentionController* m_mentions = nullptr;
    QMetaObject::Connection m_capabilitiesConnection;
    QMap<QString, EditData> m_edits;
    QTimer* m_recordTimer = nullptr;
};
