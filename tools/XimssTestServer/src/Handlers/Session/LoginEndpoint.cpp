/*
 * Checks a login in a fixed order: method, Basic scheme, credentials, two-factor support. A
 * session is opened only when all of them pass. The refusals other than a wrong method go through
 * unauthorized(), which builds the 401 with its challenge.
 */
#include "Handlers/Session/LoginEndpoint.h"

#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/ServerState.h"

namespace XimssTest {

namespace {

HttpResponse unauthorized(const ServerState& state, const HttpRequest& request, const QString& reason)
{
    HttpResponse response = HttpResponse::error(401, "Unauthorized");
    response.setHeader("WWW-Authenticate", "Basic realm=\"" + state.domain.toUtf8() + '"');
    if (request.hasHeader("X-ReasonText")) {
        response.setHeader("X-ReasonText", reason.toUtf8());
    }
    return response;
}

} // namespace

HttpResponse handleLogin(ServerState& state, const HttpRequest& request, const QString& peerAddress)
{
    if (request.method != "GET") {
        return HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "GET");
    }
    const QByteArray authorization = request.header("Authorization");
    const int blank = authorization.indexOf(' ');
    // The scheme name is compared without regard to case, so "basic" and "BASIC" work as well.
    if (blank < 0 || authorization.left(blank).toLower() != "basic") {
        return unauthorized(state, request, QStringLiteral("Authentication required"));
    }
    const QString credentials = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(blank + 1).trimmed()));
    const int colon = credentials.indexOf(QLatin1Char(':'));
    const Account* account = colon < 0 ? nullptr : state.findAccount(credentials.left(colon));
    // The first colon ends the login name, so a password may contain colons: "anna:a:b" is login
    // "anna" with password "a:b". An unknown account and a wrong password get the same text.
    if (!account || account->password != credentials.mid(colon + 1)) {
        return unauthorized(state, request, state.loginFailureText);
    }
    // A client that does not say it handles two-factor login cannot log in to
    // an account that demands it.
    if (!account->secondFactor.isEmpty() && request.queryValue(QStringLiteral("x2auth")) != QLatin1String("1")) {
        return unauthorized(state, request, QStringLiteral("Two-factor authentication required"));
    }
    const Session& session = state.openSession(*account, peerAddress);
    return HttpResponse::xml(XmlElement(QStringLiteral("XIMSS")).addChild(state.sessionElement(session)));
}

} // namespace XimssTest
