#pragma once

// Read marking of the open chat: one second after the newest fully visible message of another
// user moved past the user's read mark, the chat service's read command goes out for that
// message (and only for the newest one, however many came into view during that second).

#include <QObject>
#include <QPointer>

class ChatItem;
class ChatManagerBridge;
class QTimer;

class ReadTimeoutController : public QObject
{
    Q_OBJECT

public:
    static constexpr int DelayMs = 1000;

    explicit ReadTimeoutController(QObject* parent = nullptr);

    /// Stores the chat (null allowed), forgets the highest id seen and stops the timer. With
    /// @p bridge the read goes through it (which keeps a removed member's read on this
    /// device), else straight to the chat service.
    void setChat(ChatItem* chat, ChatManagerBridge* bridge = nullptr);
    /// The message @p id of another user became fully visible.
    void setMessageId(qint64 id);

    bool isArmed() const;
    qint64 highestSeenId() const { return m_highest; }

private Q_SLOTS:
    void onTimeout();

private:
    QTimer* m_timer = nullptr;
    QPointer<ChatItem> m_chat;
    QPointer<ChatManagerBridge> m_bridge;
    qint64 m_highest = 0;
};
