#pragma once

// The bar that stands in place of the composer while messages are selected in a feed: how
// many are selected, and delete, reply (one message), forward and end the selection. It only
// shows and reports; its host decides what to do and what to clear.

#include "ChatV2/Ids.h"
#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QList>
#include <QWidget>

#include <memory>

class Ui_MessageActionsWidget;

class MessageActionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageActionsWidget(QWidget* parent = nullptr);
    ~MessageActionsWidget() override;

    void setMessages(const QList<MessageItem>& messages);
    void setCapabilities(const Capabilities& capabilities);
    void resolveButtons();

    const Ui_MessageActionsWidget& ui() const { return *m_ui; }

Q_SIGNALS:
    void clear();
    void replyToMessage(ChatV2::MessageId id);
    void deleteMessages(const ChatV2::MessageIds& ids);
    void forwardMessages(const ChatV2::MessageIds& ids);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onCancelClicked();
    void onReplyClicked();
    void onDeleteClicked();
    void onForwardClicked();

private:
    ChatV2::MessageIds ids() const;

    std::unique_ptr<Ui_MessageActionsWidget> m_ui;
    Capabilities m_capabilities;
    QList<MessageItem> m_messages;
};
