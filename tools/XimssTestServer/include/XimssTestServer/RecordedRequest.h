#pragma once

#include "XimssTestServer/Endpoint.h"
#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/XmlElement.h"

#include <QMetaType>
#include <QStringList>
#include <QVector>

namespace XimssTest {

/// One entry of the server's request log: the request exactly as it arrived
/// (headers and body unmasked, so that tests can assert what the client sent)
/// and, once answered, the reply's status and body.
struct RecordedRequest
{
    int sequence = 0; ///< 1 for the first request the server received
    int connectionId = 0; ///< requests on one kept-alive connection share it
    bool tls = false;
    Endpoint endpoint = Endpoint::Other;
    QString sessionId; ///< from the path, for addresses below "/Session/<id>/"
    HttpRequest request;
    int replyStatus = 0; ///< 0 while unanswered (held, delayed or never)
    QByteArray replyBody;

    QByteArray header(const QByteArray& name) const { return request.header(name); }
    /// The XIMSS requests of a package: the children of the body's root, or
    /// nothing when the body is not XML.
    QVector<XmlElement> ximssRequests() const;
    /// The tags of those requests, in order.
    QStringList ximssTags() const;
};

} // namespace XimssTest

Q_DECLARE_METATYPE(XimssTest::RecordedRequest)
