#include "WebSnippetController.h"

#include "Forms/ChatV2/WebSnippet/WebSnippetHandler.h"

WebSnippetController::WebSnippetController(QObject* parent)
    : QObject(parent)
{
}

void WebSnippetController::enqueue(MessageItem message) { Q_UNUSED(message) }

void WebSnippetController::next() {}

void WebSnippetController::onSnippetReady() {}

bool WebSnippetController::isFetching() const { return !m_handler.isNull(); }
