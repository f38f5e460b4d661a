#pragma once

// The banner at the top of the composer: the message answered, the message edited or the
// messages forwarded, with a close button. It only displays; the composer decides.

#include "Forms/ChatV2/MessageItem.h"

#include <QList>
#include <QWidget>

class ChatGlobalContext;
class HtmlElidedLabel;
class QFontIconLabel;
class QFrame;
class QLabel;
class ToolBarButton;

class MessageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageWidget(QWidget* parent = nullptr);

    void setContext(const ChatGlobalContext& context);
    /// A reply (one message) or a forward (one or more).
    void setForwardReply(const QList<MessageItem>& messages);
    void setEdit(const MessageItem& message);
    void fillForm(const MessageItem& message);

    QLabel* titleLabel() const { return m_title; }
    HtmlElidedLabel* contentsLabel() const { return m_contents; }
    QFontIconLabel* attachmentIcon() const { return m_icon; }
    ToolBarButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void cancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ChatGlobalContext* m_context = nullptr;
    ToolBarButton* m_cancel = nullptr;
    QFrame* m_line = nullptr;
    QLabel* m_title = nullptr;
    QFontIconLabel* m_icon = nullptr;
    HtmlElidedLabel* m_contents = nullptr;
};
