#pragma once

// The one-line bar above the message feed that shows one pinned message of the chat with a
// counter; each click steps to the next pinned message and asks the feed to jump to it; its
// button asks for the pane of all pinned messages.

#include "ChatV2/Ids.h"

#include <LibUi/Widget.h>
#include <QPointer>

#include <QWidget>

class ChatItem;
class ElidedLabel;
class QFontIconButton;
class QLabel;

class PinWidget : public LibUi::Widget
{
    Q_OBJECT

public:
    explicit PinWidget(QWidget* parent = nullptr);
    ~PinWidget() override;

    void setChat(ChatItem* chat);
    /// Steps back one pinned message (wrapping) and shows it; its id, or -1 when it is not in
    /// the chat's pinned model.
    ChatV2::MessageId peekNextMessage();
    void nextMessage();

    bool eventFilter(QObject* watched, QEvent* event) override;

    QString counterText() const;
    QString lineText() const;
    QFontIconButton* listButton() const { return m_btnPinList; }

Q_SIGNALS:
    void showMessages();
    void jumpToMessage(ChatV2::MessageId id);

private:
    /// Shows the pin at the current index; its id, or -1 when there is none to show.
    ChatV2::MessageId showCurrentMessage();

    QPointer<ChatItem> m_chat;
    ChatV2::MessageIds m_ids;
    int m_index = 0;
    QLabel* m_counter = nullptr;
    ElidedLabel* m_text = nullptr;
    QFontIconButton* m_btnPinList = nullptr;
};
