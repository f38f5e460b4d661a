/*
 * Fetches link previews one at a time. enqueue sorts out unsuitable messages and queues the rest,
 * next starts a handler for the front one, and onSnippetReady stores the result, refreshes the row
 * and calls next again after a pause. A set m_handler means that a fetch is running and holds back
 * further ones.
 */
#include "WebSnippetController.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetHandler.h"
#include "Logging/LoggerRegistry.h"

#include <QTimer>
#include <QUrl>

WebSnippetController::WebSnippetController(QObject* parent)
    : QObject(parent)
{
}

void WebSnippetController::enqueue(MessageItem message)
{
    if (message.isNull() || message.isForward()) {
        return;
    }
    const QList<QString> links = message.links();
    if (links.size() != 1) {
        return;
    }
    // Only http and https pages get a preview; mailto, the internal scheme and the rest are no pages.
    const QUrl url(links.first());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return;
    }
    // Ids are compared together with the chat name, since the queue can hold messages of several
    // chats.
    for (const MessageItem& queued : qAsConst(m_queue)) {
        if (queued.id() == message.id() && queued.chatName() == message.chatName()) {
            return;
        }
    }
    const WebSnippetData* snippet = message.webSnippet();
    if (!snippet || !snippet->isNull()) {
        return; // a local message has no preview object; a stored preview is never fetched again
    }
    // The newest request goes first: if 11 and then 12 are queued while 10 is being fetched, 12 is
    // taken before 11.
    m_queue.prepend(message);
    next();
}

void WebSnippetController::next()
{
    // Callers need not check anything: a call during a fetch does nothing, and onSnippetReady
    // picks the queue up again later.
    if (m_handler || m_queue.isEmpty()) {
        return;
    }
    m_current = m_queue.takeFirst();
    m_handler = new WebSnippetHandler(QUrl(m_current.links().first()), this);
    connect(m_handler, &WebSnippetHandler::finished, this, &WebSnippetController::onSnippetReady);
    m_handler->start();
    KLOG_DEBUG(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Fetching WebSnippet for message {}/{}...",
        m_current.chatName().toStdString(), m_current.id());
}

void WebSnippetController::onSnippetReady()
{
    if (!m_handler) {
        return;
    }
    m_current.setWebSnippet(m_handler->result());
    // Without a chat or a model there is no row to refresh; the result has been set on the message
    // all the same.
    if (ChatItem* chat = m_current.chat()) {
        if (MessageItemModel* model = chat->messageModel()) {
            model->updateMessage(m_current.id());
        }
    }
    // This slot runs inside the handler's own signal, so the handler must outlive the call. The
    // pointer is cleared at once, so that isFetching and next count the fetch as over.
    m_handler->deleteLater();
    m_handler = nullptr;
    m_current = MessageItem();
    QTimer::singleShot(PauseMs, this, &WebSnippetController::next);
}

bool WebSnippetController::isFetching() const
{
    return !m_handler.isNull();
}
