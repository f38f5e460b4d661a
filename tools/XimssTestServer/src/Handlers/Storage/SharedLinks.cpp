/*
 * Serves shared files over HTTP without a session, with the access passwords in Account as the
 * permission. readLink takes an address apart into a LinkedEntry, opens decides whether that entry
 * may be served, and handleSharedLink then sends the file through withRequestedRange or builds a
 * folder page. The file links on a page are written by linkOf in the form that readLink parses, so
 * the two must change together. A refused entry and a missing one get the same 404.
 */
#include "Handlers/Storage/SharedLinks.h"

#include "Handlers/Storage/RangedDownload.h"
#include "Handlers/Storage/WebFiles.h"
#include "Store/FileFixture.h"
#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/ServerState.h"

#include <QSet>
#include <QUrl>

namespace XimssTest {

namespace {

const QString BrowserPath = QStringLiteral("/filebrowser.wtlx");
// Links say "protected" where the storage path says "private"; readLink and linkOf translate
// between the two.
const QString ProtectedArea = QStringLiteral("protected");
const QString PrivateArea = QStringLiteral("private");

/// One entry that a link names: its owner, its storage path, and the password the link
/// carries (empty for a plain link).
struct LinkedEntry
{
    const Account* owner = nullptr;
    QString path;
    QString password;
    bool isProtected = false;
};

/// Reads "<account>/<rest>" (after the "~"); owner null when the form or the account is wrong.
LinkedEntry readLink(ServerState& state, const QString& link)
{
    LinkedEntry entry;
    const int slash = link.indexOf(QLatin1Char('/'));
    if (slash <= 0) {
        return entry;
    }
    const Account* owner = state.findAccount(link.left(slash));
    QStringList segments = link.mid(slash + 1).split(QLatin1Char('/'));
    // The shortest form has 4 segments: the area, "pwd", the password and the name. "pwd" is
    // looked for from the end, so a folder on the way may have that name too.
    if (!segments.isEmpty() && segments.constFirst() == ProtectedArea) {
        // protected[/<folders>]/pwd/<password>/<name>
        if (segments.size() < 4 || segments.at(segments.size() - 3) != QLatin1String("pwd")) {
            return entry;
        }
        entry.password = segments.at(segments.size() - 2);
        entry.isProtected = true;
        const QString name = segments.constLast();
        // "protected/a/b/pwd/pw/f.txt" has 6 segments; the 2 after the first are the folders, and
        // the path becomes "private/a/b/f.txt".
        segments = segments.mid(1, segments.size() - 4);
        segments.prepend(PrivateArea);
        segments.append(name);
        if (entry.password.isEmpty()) {
            return entry;
        }
    }
    entry.path = segments.join(QLatin1Char('/'));
    if (!isSafeRelativePath(entry.path)) {
        return entry;
    }
    // Set last, so that each early return leaves a null owner, which opens takes as a refusal.
    entry.owner = owner;
    return entry;
}

/// The path and the folders above it, nearest first.
QStringList pathAndFoldersAbove(const QString& path)
{
    // "a/b/c.txt" gives itself, "a/b" and "a". The root is not in the list, so a password stored
    // for it opens nothing.
    QStringList paths { path };
    for (int slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
         slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
        paths << path.left(slash);
    }
    return paths;
}

/// Whether the link opens the entry: a plain link while the entry or a folder above it has a
/// password, a protected one when it carries that password.
bool opens(const LinkedEntry& entry)
{
    if (!entry.owner) {
        return false;
    }
    // The private area opens only to its protected links.
    if (!entry.isProtected && (entry.path == PrivateArea || entry.path.startsWith(PrivateArea + QLatin1Char('/')))) {
        return false;
    }
    // The search goes on past a password that differs, so a protected link may carry the file's
    // own password or that of a folder above it.
    for (const QString& path : pathAndFoldersAbove(entry.path)) {
        const QString password = entry.owner->fileAccessPasswords.value(path);
        if (!password.isEmpty() && (!entry.isProtected || password == entry.password)) {
            return true;
        }
    }
    return false;
}

// A key that merely marks the directory, such as "docs/", is enough, so an empty folder can be
// shown too.
bool isFolder(const Account& owner, const QString& path)
{
    const QString prefix = path + QLatin1Char('/');
    const auto after = owner.files.lowerBound(prefix);
    return after != owner.files.constEnd() && after.key().startsWith(prefix);
}

/// The link of @p path inside the folder a page lists, in the form the page was asked in.
QString linkOf(const QString& account, const LinkedEntry& folder, const QString& path)
{
    QString rest = path;
    if (folder.isProtected) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        // For "private/a/f.txt" this leaves "/a", and the link becomes
        // "protected/a/pwd/<password>/f.txt"; a file directly in the area leaves nothing between.
        // The folder's password serves for its files because opens also looks at the folders above
        // a file.
        QString folders = path.left(slash).mid(PrivateArea.size());
        rest = ProtectedArea + folders + QStringLiteral("/pwd/") + folder.password + QLatin1Char('/')
            + path.mid(slash + 1);
    }
    // Slashes stay unencoded, as readLink splits the link at them.
    return QStringLiteral("/~") + account + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(rest, QByteArrayLiteral("/")));
}

HttpResponse folderPage(const QString& account, const LinkedEntry& folder)
{
    const QString prefix = folder.path + QLatin1Char('/');
    QStringList files;
    QSet<QString> folders;
    for (auto it = folder.owner->files.lowerBound(prefix);
         it != folder.owner->files.constEnd() && it.key().startsWith(prefix); ++it) {
        // Only one level is shown: a deeper key adds just its first segment, and the directory's
        // own mark, which leaves nothing, is skipped.
        const QString inside = it.key().mid(prefix.size());
        const int slash = inside.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            folders.insert(inside.left(slash));
        } else if (!inside.isEmpty()) {
            files << inside;
        }
    }
    // A set has no fixed order, so the folders are sorted here; the files already come in the
    // order of the map.
    QStringList sortedFolders = folders.values();
    sortedFolders.sort();
    const QString title = folder.path.mid(folder.path.lastIndexOf(QLatin1Char('/')) + 1).toHtmlEscaped();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                  "<body><h1>%1</h1><ul>\n")
                       .arg(title);
    for (const QString& name : qAsConst(sortedFolders)) {
        html += QStringLiteral("<li class=\"folder\">%1/</li>\n").arg(name.toHtmlEscaped());
    }
    for (const QString& name : qAsConst(files)) {
        // Both values go into one arg call, because the link holds percent codes whose digits a
        // second, chained call could take for a place marker.
        html += QStringLiteral("<li class=\"file\"><a href=\"%1\">%2</a></li>\n")
                    .arg(linkOf(account, folder, prefix + name).toHtmlEscaped(), name.toHtmlEscaped());
    }
    html += QStringLiteral("</ul></body></html>\n");
    HttpResponse response;
    response.setHeader("Content-Type", "text/html; charset=utf-8");
    response.body = html.toUtf8();
    return response;
}

} // namespace

HttpResponse handleSharedLink(ServerState& state, const HttpRequest& request)
{
    if (request.method == "HEAD") {
        // The answer of the GET without its body (a client probing what a link is).
        HttpRequest get = request;
        get.method = "GET";
        HttpResponse response = handleSharedLink(state, get);
        response.body.clear();
        // The content may be in memory or in a disk file, so both are dropped; status and headers
        // stay as the GET made them.
        response.bodyFile.reset();
        response.fileLength = 0;
        return response;
    }
    if (request.method != "GET") {
        return HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "GET, HEAD");
    }
    const HttpResponse notFound = HttpResponse::error(404, "Not Found");
    if (request.path == BrowserPath) {
        const QString subDir = request.queryValue(QStringLiteral("subDir"));
        if (!subDir.startsWith(QLatin1Char('~'))) {
            return notFound;
        }
        // In "~alice/docs" the slash is at 6, which gives the 5 characters of "alice". The name is
        // kept as written for the links on the page; without a slash readLink refuses the link
        // anyway.
        const QString account = subDir.mid(1, subDir.indexOf(QLatin1Char('/')) - 1);
        const LinkedEntry folder = readLink(state, subDir.mid(1));
        // opens must come first: it rules out the null owner that isFolder would be given.
        if (!opens(folder) || !isFolder(*folder.owner, folder.path)) {
            return notFound;
        }
        return folderPage(account, folder);
    }
    const LinkedEntry file = readLink(state, request.path.mid(2));
    if (!opens(file)) {
        return notFound;
    }
    const auto stored = file.owner->files.constFind(file.path);
    // A link may open a folder as well, but at this address only a stored file is answered.
    if (stored == file.owner->files.constEnd()) {
        return notFound;
    }
    return withRequestedRange(request, storedFileResponse(*stored, file.path));
}

} // namespace XimssTest
