#include "GlobalUrlHandler.h"

#include "RegistryList.h"

#include <QDesktopServices>

QVector<QSharedPointer<GlobalUrlHandler::UrlHandler>> GlobalUrlHandler::_handlers;

void GlobalUrlHandler::Register(QSharedPointer<UrlHandler> handler)
{
    _handlers.append(std::move(handler));
}

void GlobalUrlHandler::Remove(QSharedPointer<UrlHandler> handler)
{
    RegistryList::remove(_handlers, handler);
}

bool GlobalUrlHandler::OpenUrl(const QUrl& url, QWidget* parent)
{
    for (const QSharedPointer<UrlHandler>& handler : qAsConst(_handlers)) {
        if (handler && handler->handle(url, parent)) {
            return true;
        }
    }
    return QDesktopServices::openUrl(url);
}
