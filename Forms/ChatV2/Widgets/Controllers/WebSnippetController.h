#pragma once

// The link-preview queue of a conversation pane: messages with exactly one link that come into
// view get a preview (site, title, description, picture), one page request at a time, 150 ms
// apart, the message offered last first. The result is stored in the message itself.

#include "Forms/ChatV2/MessageItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

class WebSnippetHandler;

class WebSnippetController : public QObject
{
    Q_OBJECT

public:
    static constexpr int PauseMs = 150;

    explicit WebSnippetController(QObject* parent = nullptr);

    /// Offers a message that came into view.
    void enqueue(MessageItem message);
    /// Starts the next fetch unless one is running.
    void next();

    int queuedCount() const { return m_queue.size(); }
    bool isFetching() const;

private Q_SLOTS:
    void onSnippetReady();

private:
    QList<MessageItem> m_queue;
    MessageItem m_current;
    QPointer<WebSnippetHandler> m_handler;
};
