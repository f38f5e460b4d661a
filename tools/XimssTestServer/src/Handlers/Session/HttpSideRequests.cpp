#include "Handlers/Session/HttpSideRequests.h"

#include "Store/FileFixture.h"
#include "XimssTestServer/ServerState.h"

namespace XimssTest {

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
