/*
 * Puts the TLS configuration that LoopbackTrust gives for the address on each https request before
 * Qt sends it; verified() is static, so MailNetworkAccessManager applies the same rule without
 * deriving from this class.
 */
#include "WebView/TrustedNetworkAccessManager.h"

#include "Agent/Connection/LoopbackTrust.h"

#include <QtNetwork/QNetworkRequest>

TrustedNetworkAccessManager::TrustedNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
}

QNetworkRequest TrustedNetworkAccessManager::verified(const QNetworkRequest& request)
{
    QNetworkRequest out(request);
    if (request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        out.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(request.url()));
    }
    return out;
}

QNetworkReply* TrustedNetworkAccessManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* data)
{
    return QNetworkAccessManager::createRequest(operation, verified(request), data);
}
