#pragma once

// Stand-in of the conference view until the conferences module provides it: no conference
// ever runs here. It keeps the calls the chat widgets make on it (create, join, the running
// conference's chat) and stays docked. The chat page creates the one instance of the
// process; the chat list and the conversation pane reach it through instance().

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class ChatItem;

class ConferenceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ConferenceWidget(QWidget* parent = nullptr);
    ~ConferenceWidget() override;

    /// The conference view of the process (the last one made that still lives), or null.
    static ConferenceWidget* instance();

    void setBridge(ChatManagerBridge* bridge);
    ChatManagerBridge* bridge() const { return m_bridge; }

    /// Whether a conference runs; never in the stand-in.
    bool hasActiveConference() const { return false; }
    /// The chat of the running conference; empty when none runs.
    QString chatName() const { return {}; }
    /// The stand-in is never a window of its own.
    bool isUndocked() const { return false; }
    void activateConference() { }

    /// Starts creating a conference in @p chat; the stand-in only remembers the chat's name.
    void createConference(ChatItem* chat);
    /// Starts joining the conference of @p chat; the stand-in only remembers the chat's name.
    void joinToConference(ChatItem* chat);

    /// The chat of the last create or join request (for tests and the demo).
    QString lastRequestedChat() const { return m_lastRequestedChat; }

Q_SIGNALS:
    void undocked(bool value);
    void conferenceFinished();
    void jumpToOriginalMessage(const QString& chatName, qint64 id);
    void forwardMessagesToChat(const QString& chatName, const QList<MessageItem>& messages);

private:
    QPointer<ChatManagerBridge> m_bridge;
    QString m_lastRequestedChat;
};
