/*
 * Gathers the conversation pane's widgets in one struct of raw pointers, so that the code behind
 * the pane can reach them by name. A member is null until something assigns it. The struct has no
 * destructor that deletes anything, so dropping it leaves the widgets alive, and copying it copies
 * addresses only.
 */
#pragma once

// The widgets of the conversation pane, by the object names the style sheet and the code use.

class ElidedLabel;
// Forward declarations are enough for storing pointers. A source file that calls through one of
// them, or converts it to QWidget*, must include that class's own header, because the base class
// is unknown here.
class ChatTextEdit;
class QFontIconButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QQuickWidget;
class QSplitter;
class QStackedWidget;
class QStackedWidgetExt;
class QToolButton;
class QWidget;
class SearchInsideChatWidget;
class ShortAttachmentContainerWidget;
class VoiceMessageWidget;

struct Ui_ChatContainer
{
    QSplitter* splitterCall = nullptr;
    QFrame* frameChatContent = nullptr;
    QFrame* toolbar = nullptr;
    QStackedWidget* swToolbar = nullptr;
    QFontIconButton* toolButtonSearch = nullptr;
    QFrame* frameContactInfo = nullptr;
    QLabel* lblAvatar = nullptr;
    ElidedLabel* lblDisplayName = nullptr;
    QFrame* frameEditDisplayName = nullptr;
    QLineEdit* lineEditDisplayName = nullptr;
    QFontIconButton* toolButtonDisplayNameReject = nullptr;
    QFontIconButton* toolButtonDisplayNameApply = nullptr;
    QFontIconButton* toolButtonEditSubject = nullptr;
    QLabel* labelLoadingHistoryAnimation = nullptr;
    QLabel* labelLoadingHistory = nullptr;
    QLabel* labelTypingAnimation = nullptr;
    ElidedLabel* lblChatInfo = nullptr;
    QFrame* frameSearch = nullptr;
    // searchLine points at a part of this widget, so whoever replaces or deletes the widget must
    // set searchLine again as well.
    SearchInsideChatWidget* searchInsideChat = nullptr;
    /// The line edit of searchInsideChat.
    QLineEdit* searchLine = nullptr;
    QQuickWidget* quickWidget = nullptr;
    QStackedWidgetExt* swInput = nullptr;
    QFrame* frameTextInput = nullptr;
    QFontIconButton* toolButtonRemoveReply = nullptr;
    QFrame* lineChatReply = nullptr;
    QLabel* labelReplySender = nullptr;
    ElidedLabel* labelReplyText = nullptr;
    QFontIconButton* buttonAttach = nullptr;
    ChatTextEdit* textEdit = nullptr;
    QFontIconButton* buttonEmoji = nullptr;
    QFontIconButton* buttonSend = nullptr;
    QFontIconButton* buttonRecord = nullptr;
    VoiceMessageWidget* voiceInputWidget = nullptr;
    /// The running uploads of the pane, one short row each (hidden until the first upload).
    ShortAttachmentContainerWidget* frameAttachments = nullptr;
    QFrame* connectToChat = nullptr;
    QLabel* lblMultichatNickname = nullptr;
    QLineEdit* leNickname = nullptr;
    QPushButton* btnConnectToChat = nullptr;

    void setupUi(QWidget* pane);
    void retranslateUi(QWidget* pane);
};
