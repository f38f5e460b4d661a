#include "Handlers/Session/HttpSideRequests.h"

#include "Store/FileFixture.h"
#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace XimssTest {

HttpResponse handleChatHelper(ServerState& state, const HttpRequest& request)
{
    if (state.messengerTaskName.isNull()) {
        return HttpResponse::error(404, "Not Found");
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return HttpResponse::error(400, "Bad Request");
    }
    const QJsonObject object = document.object();
    if (!state.findLiveSession(object.value(QStringLiteral("sessionId")).toString())) {
        return HttpResponse::error(UnknownSessionStatus, UnknownSessionReason);
    }
    const QString operation = object.value(QStringLiteral("op")).toString();
    if (operation == QLatin1String("getMessengerInfo")) {
        return HttpResponse::json({ { QStringLiteral("messengerTaskName"), state.messengerTaskName } });
    }
    return HttpResponse::json({ { QStringLiteral("errorNum"), ServerErrors::UnknownRequest },
        { QStringLiteral("errorText"), QStringLiteral("unknown operation") } });
}

HttpResponse handleSkinFile(const ServerState& state, const QString& path)
{
    const HttpResponse notFound = HttpResponse::error(404, "Not Found");
    static const QString prefix = QStringLiteral("/SkinFiles/");
    static const QString client = QStringLiteral("/Maerlune/");
    const int domainEnd = path.indexOf(QLatin1Char('/'), prefix.size());
    if (!path.startsWith(prefix) || domainEnd < 0 || path.midRef(domainEnd, client.size()) != client) {
        return notFound;
    }
    const QString domain = path.mid(prefix.size(), domainEnd - prefix.size());
    const QString file = path.mid(domainEnd + client.size());
    const auto skin = state.skinFiles.constFind(domain);
    if (!isSafeRelativePath(file) || skin == state.skinFiles.constEnd()) {
        return notFound;
    }
    const auto data = skin->constFind(file);
    if (data == skin->constEnd()) {
        return notFound;
    }
    HttpResponse response;
    response.setHeader("Content-Type", contentTypeForName(file));
    response.body = *data;
    return response;
}

} // namespace XimssTest
