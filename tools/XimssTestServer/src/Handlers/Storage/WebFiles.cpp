/*
 * Serves files of an account's storage over HTTP: handleWebFile() takes the address below the
 * session, fileOwner() picks the account and the path inside it, and storedFileResponse() turns
 * the stored file into the answer. Once the prefix has matched, a refused account, an unusable
 * path and a missing file all give the same 404.
 */
#include "Handlers/Storage/WebFiles.h"

#include "Store/FileFixture.h"
#include "XimssTestServer/ServerState.h"

namespace XimssTest {

namespace {

const QString WebFilePrefix = QStringLiteral("WebFile/");
/// The one account whose files every account can read.
const QString PublishingAccount = QStringLiteral("postmaster");

} // namespace

const Account* fileOwner(ServerState& state, const Account* own, const QString& name, QString* path)
{
    if (!name.startsWith(QLatin1Char('~'))) {
        *path = name;
        return own;
    }
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        *path = QString();
        return nullptr;
    }
    *path = name.mid(slash + 1);
    // With "~ann/docs/a.txt" the slash is at 4, so the login is the 3 characters "ann" and the
    // path is "docs/a.txt".
    const Account* owner = state.findAccount(name.mid(1, slash - 1));
    if (owner && owner != own && owner->login != PublishingAccount) {
        return nullptr;
    }
    return owner;
}

HttpResponse storedFileResponse(const StoredFile& file, const QString& path)
{
    HttpResponse response;
    response.setHeader("Content-Type", contentTypeForName(path));
    response.setHeader("Last-Modified", file.modified.toString(Qt::RFC2822Date).toLatin1());
    if (file.disk) {
        response.bodyFile = file.disk;
        response.fileLength = file.size();
    } else {
        response.body = file.data;
    }
    return response;
}

HttpResponse handleWebFile(ServerState& state, const Session& session, const QString& rest)
{
    if (!rest.startsWith(WebFilePrefix)) {
        return HttpResponse::error(0, QByteArray());
    }
    const HttpResponse notFound = HttpResponse::error(404, "Not Found");
    QString path;
    const Account* owner = fileOwner(state, state.findAccount(session.login), rest.mid(WebFilePrefix.size()), &path);
    // The path is checked only now, because fileOwner() has to cut off the "~<account>/" part
    // first.
    if (!owner || !isSafeRelativePath(path)) {
        return notFound;
    }
    const auto file = owner->files.constFind(path);
    if (file == owner->files.constEnd()) {
        return notFound;
    }
    return storedFileResponse(*file, path);
}

} // namespace XimssTest
