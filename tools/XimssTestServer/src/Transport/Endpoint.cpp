/*
 * Sorts a request path, as HttpRequestParser has decoded it and split it from its query, into the
 * Endpoint that decides which handler answers, and gives each Endpoint its name for the log. The
 * fixed addresses are compared first; only paths under /Session/ are taken apart. ServerCore
 * records the result and the session id with the request before routing it.
 */
#include "XimssTestServer/Endpoint.h"

namespace XimssTest {

Endpoint endpointForPath(const QString& path, QString* sessionId)
{
    // Cleared first, so that a path outside a session leaves the caller with an empty id instead
    // of an earlier value.
    if (sessionId) {
        sessionId->clear();
    }
    // The two login addresses differ in letter case; each is matched exactly.
    if (path == QLatin1String("/XIMSSLogin/")) {
        return Endpoint::Login;
    }
    if (path == QLatin1String("/ximsslogin/")) {
        return Endpoint::PreSession;
    }
    if (path == QLatin1String("/sys/sessionadmin.wtlx")) {
        return Endpoint::SessionAdmin;
    }
    if (path == QLatin1String("/sys/imserver.wtlx")) {
        return Endpoint::ChatHelper;
    }
    if (path == QLatin1String("/sys/chatadmin.wtlx")) {
        return Endpoint::GroupChatAdmin;
    }
    if (path.startsWith(QLatin1String("/SkinFiles/"))) {
        return Endpoint::SkinFile;
    }
    if (path == QLatin1String("/filebrowser.wtlx") || path.startsWith(QLatin1String("/~"))) {
        return Endpoint::SharedLink;
    }
    static const QString sessionPrefix = QStringLiteral("/Session/");
    if (!path.startsWith(sessionPrefix)) {
        return Endpoint::Other;
    }
    // "/Session/1001-AbCd/sync" gives the id "1001-AbCd" and the rest "sync";
    // "/Session/1001-AbCd", without a further slash, is Other and reports no id.
    const int slash = path.indexOf(QLatin1Char('/'), sessionPrefix.size());
    if (slash < 0) {
        return Endpoint::Other;
    }
    if (sessionId) {
        *sessionId = path.mid(sessionPrefix.size(), slash - sessionPrefix.size());
    }
    const QStringRef rest = path.midRef(slash + 1);
    if (rest == QLatin1String("sync")) {
        return Endpoint::Sync;
    }
    if (rest == QLatin1String("get")) {
        return Endpoint::Poll;
    }
    if (rest == QLatin1String("sessionadmin.wtlx")) {
        return Endpoint::SessionAdmin;
    }
    // The rest may name an upload, a download or nothing known: ServerCore::route tries its
    // handlers in turn and answers 404 when none takes it.
    return Endpoint::SessionResource;
}

QString endpointName(Endpoint endpoint)
{
    switch (endpoint) {
    case Endpoint::Login:
        return QStringLiteral("login");
    case Endpoint::PreSession:
        return QStringLiteral("pre-session");
    case Endpoint::Sync:
        return QStringLiteral("sync");
    case Endpoint::Poll:
        return QStringLiteral("poll");
    case Endpoint::SessionAdmin:
        return QStringLiteral("session admin");
    case Endpoint::SessionResource:
        return QStringLiteral("session resource");
    case Endpoint::ChatHelper:
        return QStringLiteral("chat helper");
    case Endpoint::GroupChatAdmin:
        return QStringLiteral("group chat admin");
    case Endpoint::SkinFile:
        return QStringLiteral("skin file");
    case Endpoint::SharedLink:
        return QStringLiteral("shared link");
    case Endpoint::Other:
        break;
    }
    return QStringLiteral("other");
}

} // namespace XimssTest
