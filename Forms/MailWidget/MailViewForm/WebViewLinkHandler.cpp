/*
 * Hands http and https links to QDesktopServices and returns its answer; other schemes, an empty
 * one included, open nothing and give false.
 */
#include "MailViewForm/WebViewLinkHandler.h"

#include <QtGui/QDesktopServices>

WebViewLinkHandler::WebViewLinkHandler(Kestrune::Environment::XIMSSAgent* agent)
    : m_agent(agent)
{
}

bool WebViewLinkHandler::handle(const QUrl& url, QWidget* parent)
{
    Q_UNUSED(parent)
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return QDesktopServices::openUrl(url);
    }
    return false;
}
