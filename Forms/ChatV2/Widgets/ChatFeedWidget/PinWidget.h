#pragma once

// The one-line bar above the message feed that shows one pinned message of the chat with a
// counter; each click steps to the next pinned message and asks the feed to jump to it; its
// button asks for the pane of all pinned messages. It lists the pinned messages that the chat's
// pinned model holds (the pinned list names them before their rows arrive, and may name one whose
// message is gone): the counter counts what the bar can show.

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
    /// Follows the chat's pinned list and pinned model as they are now: the same list keeps the
    /// message shown (with its current text), a changed list starts over like setChat.
    void refresh();
    /// Whether there is a pinned message to show.
    bool hasMessages() const { return !m_ids.isEmpty(); }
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
    /// The chat's pinned identifiers whose messages the pinned model holds, from last to first.
    ChatV2::MessageIds shownIds() const;
    /// Shows the message at the current index; its id, or -1 when there is none.
    ChatV2::MessageId showCurrent();

    QPointer<ChatItem> m_chat;
    ChatV2::MessageIds m_ids;
    int m_index = 0;
    QLabel* m_counter = nullptr;
    ElidedLabel* m_text = nullptr;
    QFontIconButton* m_btnPinList = nullptr;
};
