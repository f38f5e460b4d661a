/*
 * Implements the account's file storage: listing and storing by request, and upload and download
 * over HTTP. Files lie in a sorted map from full path to content, so directories exist only as
 * prefixes of paths, or as a key ending in a slash that marks one. An HTTP upload is first kept in
 * the session under its id, and a later "fileStore" naming that id places it in the account.
 * Content is held either in memory or in a shared temporary file, and the handlers treat the two
 * differently to avoid loading large files.
 */
#include "Handlers/Storage/FileRequests.h"

#include "Handlers/Storage/SharedFileRequests.h"
#include "Handlers/Storage/WebFiles.h"
#include "Protocol/MessageForms.h"
#include "Store/FileFixture.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

namespace XimssTest {

namespace {

const QString DownloadPrefix = QStringLiteral("DOWNLOAD/");
const QString UploadPrefix = QStringLiteral("UPLOAD/");
/// The path below "DOWNLOAD/" that names a session's uploads.
const QString UploadedDirectory = QStringLiteral("$UPLOAD$/");
constexpr int MaxUploadIdLength = 200;
/// What one session may keep uploaded at once, over all its uploads.
constexpr qint64 MaxUploadBytesPerSession = 1024LL * 1024 * 1024;

// Names that are not read directly are first offered to listSharedFiles(); when it returns true,
// nothing is left to do here. Otherwise "fileName" asks for a single file, and without it a
// directory of the own account is listed.
void fileList(RequestContext& context)
{
    const Account* account = context.account();
    const XmlElement& request = context.request();
    const QString fileName = request.attribute(QStringLiteral("fileName"));
    // "~<own account>/…" and the publishing account's files are read directly (see fileOwner());
    // other users' files as their access lists allow.
    QString ownPath;
    const bool direct
        = fileName.startsWith(QLatin1Char('~')) && fileOwner(context.state(), account, fileName, &ownPath) != nullptr;
    if (!direct && listSharedFiles(context, fileName, request.attribute(QStringLiteral("directory")))) {
        return;
    }
    if (!fileName.isEmpty()) {
        QString path;
        const Account* owner = fileOwner(context.state(), account, fileName, &path);
        if (!isSafeRelativePath(path)) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("illegal file name"));
            return;
        }
        // Without an owner the iterator is only a placeholder: the test below stops at the missing
        // owner before comparing it.
        const auto file = owner ? owner->files.constFind(path) : account->files.constEnd();
        if (!owner || file == owner->files.constEnd()) {
            context.fail(ServerErrors::NotFound, QStringLiteral("unknown file"));
            return;
        }
        // The reply repeats the name as it was requested, including any "~owner/" part, and not
        // the path it was resolved to.
        context.addData(fileInfoElement(fileName, QString(), &*file));
        return;
    }
    QString directory = request.attribute(QStringLiteral("directory"));
    // "docs//" becomes "docs", and "/" becomes the empty name of the root.
    while (directory.endsWith(QLatin1Char('/'))) {
        directory.chop(1);
    }
    if (!directory.isEmpty() && !isSafeRelativePath(directory)) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal directory name"));
        return;
    }
    // The closing slash keeps neighbours out: listing "docs" must not match "docs2/a.txt".
    const QString prefix = directory.isEmpty() ? QString() : directory + QLatin1Char('/');
    QVector<XmlElement> entries;
    // The root exists even in an account without files. Another directory exists only if the walk
    // meets a key below it or its own mark.
    bool exists = directory.isEmpty();
    // The paths below the directory follow each other in the map, and so do the paths of each
    // sub-directory: after its name the walk goes on past them.
    auto it = account->files.lowerBound(prefix);
    // With the keys "docs/", "docs/a.txt", "docs/img/x.png", "docs/img/y.png" and "docs/z.txt",
    // listing "docs" skips the mark, adds "a.txt", adds "img" once, jumps to the first key from
    // "docs/img0" on and so ends with "z.txt".
    while (it != account->files.constEnd() && it.key().startsWith(prefix)) {
        exists = true;
        const QStringRef rest = it.key().midRef(prefix.size());
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (rest.isEmpty()) {
            ++it; // the mark of the listed directory itself
        } else if (slash < 0) {
            entries.append(fileInfoElement(rest.toString(), directory, &*it));
            ++it;
        } else {
            // Copied to a string of its own, because the reference points into the key of the
            // iterator that is about to move.
            const QString subdirectory = rest.left(slash).toString();
            entries.append(fileInfoElement(subdirectory, directory, nullptr));
            // '0' follows '/': the first path after every "<prefix><subdirectory>/…".
            it = account->files.lowerBound(prefix + subdirectory + QLatin1Char('0'));
        }
    }
    if (!exists) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown directory"));
        return;
    }
    for (const XmlElement& entry : qAsConst(entries)) {
        context.addData(entry);
    }
}

// Whether @p path can hold a file: no file is stored at one of its parent
// directories and no file lies below it.
bool canHoldFile(const Account& account, const QString& path)
{
    // For "a/b/c.txt" this tests "a" and "a/b". The full path itself is not tested, so a file that
    // already exists there can be replaced.
    for (int slash = path.indexOf(QLatin1Char('/')); slash >= 0; slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
        if (account.files.contains(path.left(slash))) {
            return false;
        }
    }
    // The first key not less than "<path>/" is below the path if anything is. A directory's mark
    // counts too, so even an empty marked directory blocks a file of its name.
    const auto below = account.files.lowerBound(path + QLatin1Char('/'));
    return below == account.files.constEnd() || !below.key().startsWith(path + QLatin1Char('/'));
}

// Works in three steps: find the bytes, check that the path can hold a file, then write according
// to "position". The account is not changed before the first two have succeeded.
void fileStore(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString path = request.attribute(QStringLiteral("fileName"));
    if (!isSafeRelativePath(path)) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal file name"));
        return;
    }
    QByteArray data;
    QSharedPointer<QTemporaryFile> disk;
    const QString uploadId = request.attribute(QStringLiteral("uploadID"));
    // An upload id takes precedence over a "base64" child. With neither, the data stays empty,
    // which creates or replaces with an empty file.
    if (!uploadId.isEmpty()) {
        const auto upload = context.session()->uploads.constFind(uploadId);
        if (upload == context.session()->uploads.constEnd()) {
            context.fail(ServerErrors::NotFound, QStringLiteral("unknown upload"));
            return;
        }
        data = upload->data;
        disk = upload->disk;
    } else if (const XmlElement* base64 = request.firstChild(QStringLiteral("base64"))) {
        // Strict decoding rejects white space, so the line breaks of wrapped base64 are removed
        // first: simplified() turns each run into one space, and replace() drops those.
        const auto decoded = QByteArray::fromBase64Encoding(
            base64->text().toLatin1().simplified().replace(' ', QByteArray()), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid base64 data"));
            return;
        }
        data = *decoded;
    }

    Account* account = context.account();
    if (!canHoldFile(*account, path)) {
        context.fail(ServerErrors::WrongState, QStringLiteral("a directory or file is in the way"));
        return;
    }
    const auto existing = account->files.constFind(path);
    const bool exists = existing != account->files.constEnd();
    const QString position = request.attribute(QStringLiteral("position"));
    // "new" on an existing path does not enter here and is refused further down. The stored file
    // shares ownership of the temporary file with the upload, so it stays on disk after either of
    // them lets go.
    if (disk && (position.isEmpty() || (position == QLatin1String("new") && !exists))) {
        // An upload taken on disk becomes the file as it is, without a copy in memory.
        account->files.insert(path, StoredFile { QByteArray(), QDateTime::currentDateTimeUtc(), disk });
        return;
    }
    if (disk) {
        // The remaining cases combine or compare with existing content, so the bytes are read from
        // disk here.
        data = StoredFile { QByteArray(), QDateTime(), disk }.contents();
    }
    // Extends the file in place, so a large file that arrives in segments is never loaded as a
    // whole. Only the modification time is left to update in the map.
    if (exists && existing->disk && position == QLatin1String("append")) {
        // Appended to the file on disk (a part of a segmented upload).
        QFile file(existing->disk->fileName());
        if (!file.open(QIODevice::Append) || file.write(data) != data.size()) {
            context.fail(ServerErrors::WrongState, QStringLiteral("cannot write the file"));
            return;
        }
        file.close();
        account->files[path].modified = QDateTime::currentDateTimeUtc();
        return;
    }
    QByteArray stored = exists ? existing->contents() : QByteArray();
    if (position.isEmpty()) {
        stored = data;
    } else if (position == QLatin1String("new")) {
        if (exists) {
            context.fail(ServerErrors::WrongState, QStringLiteral("file already exists"));
            return;
        }
        stored = data;
    } else if (position == QLatin1String("append")) {
        stored += data;
    } else {
        bool ok = false;
        const qint64 offset = position.toLongLong(&ok);
        // An offset equal to the size appends; a larger one is refused, as it would leave a gap. A
        // file that does not exist yet counts as empty and accepts only offset 0.
        if (!ok || offset < 0 || offset > stored.size()) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid position"));
            return;
        }
        // Overwrites instead of inserting: "XY" at offset 2 of "abcdef" gives "abXYef". Data
        // reaching past the end lengthens the file: "XYZ" at offset 5 gives "abcdeXYZ".
        stored = stored.left(int(offset)) + data + stored.mid(int(offset) + data.size());
    }
    // The result is always held in memory, even if the file was on disk before.
    account->files.insert(path, StoredFile { stored, QDateTime::currentDateTimeUtc() });
}

} // namespace

// fileList() knows a sub-directory only as a prefix of stored paths, so it passes no file, and the
// entry has neither size nor time.
XmlElement fileInfoElement(const QString& name, const QString& directory, const StoredFile* file)
{
    XmlElement info(QStringLiteral("fileInfo"));
    info.setAttribute(QStringLiteral("fileName"), name);
    if (!directory.isEmpty()) {
        info.setAttribute(QStringLiteral("directory"), directory);
    }
    info.setAttribute(QStringLiteral("type"), file ? QStringLiteral("file") : QStringLiteral("directory"));
    if (file) {
        info.setAttribute(QStringLiteral("size"), QString::number(file->size()));
        info.setAttribute(QStringLiteral("timeModified"), ximssDate(file->modified));
    }
    return info;
}

void registerFileRequests(HandlerTable& table)
{
    table.add(QStringLiteral("fileList"), fileList);
    table.add(QStringLiteral("fileStore"), fileStore);
}

HttpResponse handleFileDownload(ServerState& state, const Session& session, const QString& rest)
{
    if (!rest.startsWith(DownloadPrefix)) {
        return HttpResponse::error(0, QByteArray());
    }
    const HttpResponse notFound = HttpResponse::error(404, "Not Found");
    const QString path = rest.mid(DownloadPrefix.size());
    // Tested before the ordinary paths, so a stored directory of this name cannot be reached by
    // download. Only uploads of the given session are searched.
    if (path.startsWith(UploadedDirectory)) {
        const auto upload = session.uploads.constFind(path.mid(UploadedDirectory.size()));
        if (upload == session.uploads.constEnd()) {
            return notFound;
        }
        HttpResponse response;
        response.setHeader("Content-Type",
            upload->contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : upload->contentType);
        if (upload->disk) {
            // An upload on disk is handed over as a file with its length instead of being read
            // into the body.
            response.bodyFile = upload->disk;
            response.fileLength = upload->size();
        } else {
            response.body = upload->data;
        }
        return response;
    }
    const Account* account = state.findAccount(session.login);
    const StoredFile* file = nullptr;
    if (account && path.startsWith(QLatin1Char('~'))) {
        // Another user's file, as far as it is shared with this account.
        file = findSharedFile(state, *account, path);
    } else if (account && isSafeRelativePath(path)) {
        const auto own = account->files.constFind(path);
        file = own == account->files.constEnd() ? nullptr : &*own;
    }
    // A missing account, an illegal path, an unknown file and one that is not shared all end in
    // the same 404.
    if (!file) {
        return notFound;
    }
    return storedFileResponse(*file, path);
}

HttpResponse handleFileUpload(Session& session, const QString& rest, const HttpRequest& request)
{
    if (!rest.startsWith(UploadPrefix)) {
        return HttpResponse::error(0, QByteArray());
    }
    const QString uploadId = rest.mid(UploadPrefix.size());
    if (uploadId.isEmpty() || uploadId.size() > MaxUploadIdLength || uploadId.contains(QLatin1Char('/'))
        || !isSafeRelativePath(uploadId)) {
        return HttpResponse::error(400, "Bad Request");
    }
    // The limit is on what the session keeps in memory; uploads taken on disk do not count.
    qint64 kept = 0;
    for (auto it = session.uploads.constBegin(); it != session.uploads.constEnd(); ++it) {
        // An upload with the same id is about to be replaced, so its bytes do not count. With "a"
        // at 600 MiB and "b" at 300 MiB in memory, a new "a" of 700 MiB passes (300 + 700 is
        // within 1024), while a "c" of that size gets 413.
        kept += it.key() == uploadId || it->disk ? 0 : it->data.size();
    }
    if (!request.bodyFile && kept + request.body.size() > MaxUploadBytesPerSession) {
        return HttpResponse::error(413, "Payload Too Large");
    }
    UploadedFile file;
    file.data = request.body;
    file.disk = request.bodyFile;
    file.contentType = request.header("Content-Type");
    session.uploads.insert(uploadId, file);
    HttpResponse response;
    response.setHeader("Content-Type", "text/plain; charset=utf-8");
    return response;
}

} // namespace XimssTest
