/*
 * Answers the "fileList" request and serves file downloads, both by reading the account's files
 * map, whose keys are whole paths. Folders have no entries of their own: a directory listing is
 * worked out from the path prefixes of the keys. The list request reports through its
 * RequestContext, while the download looks its account up by the session's login and returns an
 * HttpResponse.
 */
#include "FileRequests.h"

#include "MessageForms.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QUrl>

namespace XimssTest {

namespace {

XmlElement fileInfo(const QString& path, const StoredFile& file)
{
    return XmlElement(QStringLiteral("fileInfo"))
        .setAttribute(QStringLiteral("fileName"), path)
        .setAttribute(QStringLiteral("type"), QStringLiteral("file"))
        .setAttribute(QStringLiteral("size"), QString::number(file.data.size()))
        .setAttribute(QStringLiteral("timeModified"), ximssDate(file.modified));
}

void fileList(RequestContext& context)
{
    const Account* account = context.account();
    const QString fileName = context.request().attribute(QStringLiteral("fileName"));
    if (!fileName.isEmpty()) {
        const auto file = account->files.constFind(fileName);
        if (file == account->files.constEnd()) {
            context.fail(ServerErrors::NotFound, QStringLiteral("unknown file"));
            return;
        }
        context.addData(fileInfo(file.key(), *file));
        return;
    }
    // An empty directory stays empty, so the listing then holds the files whose path has no slash.
    QString directory = context.request().attribute(QStringLiteral("directory"));
    // The closing slash keeps a file "docs.txt" out of the listing of "docs".
    if (!directory.isEmpty() && !directory.endsWith(QLatin1Char('/'))) {
        directory += QLatin1Char('/');
    }
    for (auto it = account->files.constBegin(); it != account->files.constEnd(); ++it) {
        // For "docs/" the key "docs/a.txt" leaves "a.txt" and is listed, while "docs/x/b.txt"
        // leaves "x/b.txt" and is skipped.
        if (it.key().startsWith(directory) && !it.key().mid(directory.size()).contains(QLatin1Char('/'))) {
            context.addData(fileInfo(it.key(), *it));
        }
    }
}

} // namespace

void registerFileRequests(HandlerTable& table)
{
    table.add(QStringLiteral("fileList"), fileList);
}

HttpResponse handleFileDownload(ServerState& state, const Session& session, const QString& rest)
{
    static const QString prefix = QStringLiteral("DOWNLOAD/");
    if (!rest.startsWith(prefix)) {
        return HttpResponse::error(0, QByteArray());
    }
    const Account* account = state.findAccount(session.login);
    const QString path = rest.mid(prefix.size());
    // Without an account the iterator is only a placeholder; the test below checks the account
    // first and so does not compare it.
    const auto file = account ? account->files.constFind(path) : QMap<QString, StoredFile>::const_iterator();
    if (!account || file == account->files.constEnd()) {
        return HttpResponse::error(404, "Not Found");
    }
    HttpResponse response;
    response.setHeader("Content-Type", "application/octet-stream");
    response.body = file->data;
    return response;
}

} // namespace XimssTest
