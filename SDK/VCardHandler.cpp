#include "VCardHandler.h"

#include "LibAssertion/Assert.h"
#include "Logging/Logger.h"

VCardHandler& VCardHandler::Instance()
{
    static VCardHandler instance;
    return instance;
}

void VCardHandler::installHandler(QSharedPointer<Handler> handler)
{
    if (m_handler) {
        static const Kestrune::Logger logger;
        KLOG_WARNING(logger, "Handler is already installed!");
        return;
    }
    LIB_ASSERT(!handler.isNull(), "Input argument 'handler' is null!");
    m_handler = std::move(handler);
}

void VCardHandler::removeHandler(QSharedPointer<Handler> handler)
{
    if (m_handler.data() == handler.data()) {
        m_handler.reset();
    }
}

bool VCardHandler::hasHandlerInstalled() const
{
    return !m_handler.isNull();
}

bool VCardHandler::openFromFile(const QString& path)
{
    return m_handler ? m_handler->openFromFile(path) : false;
}

QFuture<QStringList> VCardHandler::saveToFile(QWidget& parent)
{
    return m_handler ? m_handler->saveToFile(parent) : QFuture<QStringList>();
}
