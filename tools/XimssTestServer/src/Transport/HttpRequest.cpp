/*
 * Looks up headers and query values of a parsed request and tells whether its connection stays
 * open after the reply. Header names match in any letter case, and the first match wins.
 */
#include "XimssTestServer/HttpRequest.h"

#include <QUrl>

namespace XimssTest {

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const Header& header : headers) {
        if (qstricmp(header.first.constData(), name.constData()) == 0) {
            return header.second;
        }
    }
    return QByteArray();
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    for (const Header& header : headers) {
        if (qstricmp(header.first.constData(), name.constData()) == 0) {
            return true;
        }
    }
    return false;
}

QString HttpRequest::queryValue(const QString& key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

bool HttpRequest::keepAlive() const
{
    const QByteArray connection = header("Connection").trimmed().toLower();
    // Without a Connection header, HTTP/1.0 closes and later versions stay open.
    if (version == "HTTP/1.0") {
        return connection == "keep-alive";
    }
    return connection != "close";
}

} // namespace XimssTest
