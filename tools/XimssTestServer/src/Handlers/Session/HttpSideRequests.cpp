/*
 * Maps a skin file's URL path to bytes held in the server state, choosing the dark variant when
 * the client asks for it and one exists. The path is cut into domain and file name, which are then
 * looked up one after the other; a miss at either step gives the same 404.
 */
#include "Handlers/Session/HttpSideRequests.h"

#include "Store/FileFixture.h"
#include "XimssTestServer/ServerState.h"

namespace XimssTest {

namespace {

/// The name of a skin file's dark variant: "news.dark.css" for "news.css", "logo.dark" for "logo".
QString darkVariantOf(const QString& file)
{
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    // Without a slash the index is -1, so a missing dot, a leading dot and a dot in a directory
    // name all end here: ".css" gives ".css.dark" and "v1.2/logo" gives "v1.2/logo.dark".
    if (dot <= slash + 1) {
        return file + QStringLiteral(".dark");
    }
    return file.left(dot) + QStringLiteral(".dark") + file.mid(dot);
}

} // namespace

HttpResponse handleSkinFile(const ServerState& state, const QString& path, const QByteArray& preferredColorScheme)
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
    auto data = skin->constFind(file);
    if (data == skin->constEnd()) {
        return notFound;
    }
    if (preferredColorScheme.trimmed().compare("dark", Qt::CaseInsensitive) == 0) {
        const auto dark = skin->constFind(darkVariantOf(file));
        if (dark != skin->constEnd()) {
            data = dark;
        }
    }
    HttpResponse response;
    // The type follows the requested name, also when the dark bytes are sent. "Vary" goes out with
    // both variants, so that a cache does not hand the one to clients preferring the other.
    response.setHeader("Content-Type", contentTypeForName(file));
    response.setHeader("Vary", "Sec-CH-Prefers-Color-Scheme");
    response.body = *data;
    return response;
}

} // namespace XimssTest
