/*
 * Builds the faults a test injects: a static function picks the kind and its values, then chained
 * calls narrow which requests it applies to and how often. Each chained call changes the fault in
 * place and returns it. XimssTestServer::injectFault ignores a fault whose count is 0.
 */
#include "XimssTestServer/Fault.h"

namespace XimssTest {

namespace {

Fault ofKind(Fault::Kind kind)
{
    Fault fault;
    fault.kind = kind;
    return fault;
}

QByteArray standardReason(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

} // namespace

Fault Fault::delay(int milliseconds)
{
    Fault fault = ofKind(Kind::Delay);
    fault.delayMs = milliseconds;
    return fault;
}

Fault Fault::hold()
{
    return ofKind(Kind::Hold);
}

Fault Fault::status(int httpStatus, const QByteArray& reasonPhrase)
{
    Fault fault = ofKind(Kind::HttpStatus);
    fault.httpStatus = httpStatus;
    // An empty phrase gets the standard one: 403 gives "Forbidden", while a status not listed,
    // such as 418, gives "Error".
    fault.reasonPhrase = reasonPhrase.isEmpty() ? standardReason(httpStatus) : reasonPhrase;
    return fault;
}

Fault Fault::closeMidReply()
{
    return ofKind(Kind::CloseMidReply);
}

Fault Fault::notXimss(const QByteArray& body)
{
    Fault fault = ofKind(Kind::NotXimss);
    fault.body = body.isEmpty() ? QByteArray("<!DOCTYPE html><html><body><h1>It works!</h1></body></html>") : body;
    return fault;
}

Fault Fault::noAnswer()
{
    return ofKind(Kind::NoAnswer);
}

Fault& Fault::on(Endpoint value)
{
    endpoint = value;
    return *this;
}

// Sets only the tag; an attribute condition from an earlier three-argument call stays.
Fault& Fault::forTag(const QString& tag)
{
    requestTag = tag;
    return *this;
}

Fault& Fault::forTag(const QString& tag, const QString& attribute, const QString& value)
{
    requestTag = tag;
    requestAttribute = attribute;
    requestAttributeValue = value;
    return *this;
}

Fault& Fault::forSession(const QString& id)
{
    sessionId = id;
    return *this;
}

Fault& Fault::times(int value)
{
    count = value;
    return *this;
}

Fault& Fault::always()
{
    count = -1;
    return *this;
}

// Headers add up, so calling this twice with one name keeps both.
Fault& Fault::withHeader(const QByteArray& name, const QByteArray& value)
{
    extraHeaders.append(qMakePair(name, value));
    return *this;
}

// Replaces the body, including the default page set by notXimss().
Fault& Fault::withBody(const QByteArray& value)
{
    body = value;
    return *this;
}

} // namespace XimssTest
