/*
 * Builds replies and turns them into the bytes sent to the client. The static makers fill in
 * status, reason and content type; toBytes() adds the length and connection headers at the end,
 * when the connection knows whether it stays open.
 */
#include "XimssTestServer/HttpResponse.h"

#include "XimssTestServer/XmlElement.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace XimssTest {

HttpResponse& HttpResponse::setHeader(const QByteArray& name, const QByteArray& value)
{
    // Replaces a header of the same name in any letter case, so that a name set twice is sent
    // once, with the later value.
    for (Header& header : headers) {
        if (qstricmp(header.first.constData(), name.constData()) == 0) {
            header.second = value;
            return *this;
        }
    }
    headers.append(qMakePair(name, value));
    return *this;
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const Header& header : headers) {
        if (qstricmp(header.first.constData(), name.constData()) == 0) {
            return header.second;
        }
    }
    return QByteArray();
}

QByteArray HttpResponse::toBytes(bool keepAlive) const
{
    QByteArray out;
    out.reserve(int(body.size()) + 256);
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const Header& header : headers) {
        out += header.first + ": " + header.second + "\r\n";
    }
    // Taken from bodySize(), not from body: a reply whose content lies in bodyFile has only its
    // header written here, and HttpConnection streams the file after it.
    out += "Content-Length: " + QByteArray::number(bodySize()) + "\r\n";
    out += keepAlive ? QByteArray("Connection: keep-alive\r\n") : QByteArray("Connection: close\r\n");
    out += "\r\n";
    out += body;
    return out;
}

HttpResponse HttpResponse::xml(const QByteArray& body)
{
    HttpResponse response;
    response.setHeader("Content-Type", "text/xml; charset=utf-8");
    response.body = body;
    return response;
}

HttpResponse HttpResponse::xml(const XmlElement& root)
{
    return xml(root.toXml());
}

HttpResponse HttpResponse::json(const QJsonObject& object, int status, const QByteArray& reason)
{
    HttpResponse response;
    response.status = status;
    response.reason = reason;
    response.setHeader("Content-Type", "application/json; charset=utf-8");
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

HttpResponse HttpResponse::error(int status, const QByteArray& reason)
{
    HttpResponse response;
    response.status = status;
    response.reason = reason;
    // The body stays empty; callers who want an explanation in it set it themselves.
    return response;
}

} // namespace XimssTest
