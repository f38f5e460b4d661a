#include "VCardHandler.h"

VCardHandler& VCardHandler::Instance()
{
    static VCardHandler instance;
    return instance;
}

void VCardHandler::installHandler(QSharedPointer<Handler> handler)
{
    m_handler.install(std::move(handler));
}

void VCardHandler::removeHandler(QSharedPointer<Handler> handler)
{
    m_handler.remove(handler);
}

bool VCardHandler::hasHandlerInstalled() const
{
    return !m_handler.isEmpty();
}

bool VCardHandler::openFromFile(const QString& path)
{
    const QSharedPointer<Handler>& handler = m_handler.held();
    return handler ? handler->openFromFile(path) : false;
}

QFuture<QStringList> VCardHandler::saveToFile(QWidget& parent)
{
    const QSharedPointer<Handler>& handler = m_handler.held();
    return handler ? handler->saveToFile(parent) : QFuture<QStringList>();
}
