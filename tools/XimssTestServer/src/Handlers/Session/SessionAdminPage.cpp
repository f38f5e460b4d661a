/*
 * Lets a client that holds a live session inspect and manage the sessions of the same login
 * through form posts. The caller's session is resolved before the operation is chosen, and its
 * login then limits which sessions are listed or removed. Sessions are shown to clients under
 * their adminId, while the internal id identifies the caller and the entries to end.
 */
#include "Handlers/Session/SessionAdminPage.h"

#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace XimssTest {

namespace {

// The reason goes into the HTTP status line, the text into the JSON body that the client reads.
HttpResponse jsonError(int status, const QByteArray& reason, const QString& text)
{
    return HttpResponse::json(QJsonObject { { QStringLiteral("error"), text } }, status, reason);
}

// An empty login address or an invalid login time leaves its key out, so readers must expect both
// to be absent. The time is in seconds since the epoch.
QJsonObject describe(const Session& session, bool mine)
{
    QJsonObject entry { { QStringLiteral("id"), session.adminId }, { QStringLiteral("isMySession"), mine },
        { QStringLiteral("protocol"), session.protocol }, { QStringLiteral("sessionInfo"), session.sessionInfo } };
    if (!session.loginAddress.isEmpty()) {
        entry.insert(QStringLiteral("loginAddress"), session.loginAddress);
    }
    if (session.loginTime.isValid()) {
        entry.insert(QStringLiteral("loginTime"), static_cast<double>(session.loginTime.toSecsSinceEpoch()));
    }
    return entry;
}

} // namespace

HttpResponse handleSessionAdmin(ServerState& state, const HttpRequest& request, const QString& pathSessionId)
{
    if (request.method != "POST") {
        return HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "POST");
    }
    const QUrlQuery form(QString::fromUtf8(request.body));
    // A session id in the path takes precedence; the form field is read only when the path has
    // none.
    const QString sessionId
        = pathSessionId.isEmpty() ? form.queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded) : pathSessionId;
    Session* caller = state.findLiveSession(sessionId);
    if (!caller) {
        return jsonError(UnknownSessionStatus, UnknownSessionReason, QString::fromLatin1(UnknownSessionReason));
    }
    const QString login = caller->login;
    const QString callerId = caller->id;
    const QString op = form.queryItemValue(QStringLiteral("op"), QUrl::FullyDecoded);

    if (op == QLatin1String("getSessionsInfo")) {
        QJsonArray list;
        for (const Session& session : qAsConst(state.sessions)) {
            if (session.login == login) {
                list.append(describe(session, session.id == callerId));
            }
        }
        return HttpResponse::json(QJsonObject { { QStringLiteral("activeSessions"), list } });
    }

    if (op == QLatin1String("setSessionInfo")) {
        const QJsonDocument info
            = QJsonDocument::fromJson(form.queryItemValue(QStringLiteral("param"), QUrl::FullyDecoded).toUtf8());
        // Text that does not parse yields a null document, which is no object either, so broken
        // JSON, arrays and a missing "param" are refused alike.
        if (form.queryItemValue(QStringLiteral("paramType")) != QLatin1String("json") || !info.isObject()) {
            return jsonError(400, "Bad Request", QStringLiteral("param must be a JSON object"));
        }
        caller->sessionInfo = info.object();
        return HttpResponse::json(QJsonObject());
    }

    if (op == QLatin1String("removeSessions")) {
        const QString id = form.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
        if (id.isEmpty()) {
            return jsonError(400, "Bad Request", QStringLiteral("id required"));
        }
        QStringList doomed;
        for (const Session& session : qAsConst(state.sessions)) {
            // An explicit id may be the caller's own session; only "*" spares it. With sessions A
            // (the caller) and B of one login and C of another, "*" selects just B. An id that
            // matches nothing leads to an empty list, not to an error.
            if (session.login == login && (id == QLatin1String("*") ? session.id != callerId : session.adminId == id)) {
                doomed.append(session.id);
            }
        }
        QJsonArray removed;
        for (const QString& doomedId : qAsConst(doomed)) {
            // The adminId must be read before the session is ended. Ending takes place in this
            // second loop so that the sessions are not changed while the first one walks them.
            removed.append(state.sessions.value(doomedId).adminId);
            state.endSession(doomedId);
        }
        return HttpResponse::json(QJsonObject { { QStringLiteral("removedSessionIDs"), removed } });
    }

    return jsonError(400, "Bad Request", QStringLiteral("unknown operation"));
}

} // namespace XimssTest
