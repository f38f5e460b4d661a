/*
 * Turns a connection record into the addresses of the server's HTTP resources: login, session sync
 * and polling, mail parts, file transfer, administration pages and skin files. Every address
 * starts with the record's protocol, host and port; resources of a session add "/Session/", the
 * session id and a command, whose outside text is mostly escaped piece by piece before the whole
 * is parsed into a QUrl. Nothing is cached here, so a result reflects the record at the moment of
 * the call. Two functions work the other way, taking a server file path or a session id out of an
 * address, and a last one prepares the network request for such an address.
 */
#include "Agent/Connection/XIMSSUrls.h"

#include "Agent/Connection/LoopbackTrust.h"

#include "LibAssertion/ArgumentWarning.h"
#include "Types/Agent/ArgumentGuard.h"
#include "Types/Agent/ClientVersion.h"
#include "Utils/SessionIdText.h"
#include "Utils/StringUtils.h"

#include <QUrlQuery>

namespace XIMSS::Urls {

namespace {

using Info = QSharedPointer<XIMSSConnectionInfo>;
using QueryItems = std::initializer_list<QPair<QString, QString>>;

/// "<protocol>://<host>:<port>", always with the port and without a trailing "/".
QString serverUrl(const Info& info)
{
    return QStringLiteral("%1://%2:%3")
        .arg(info->currentProtocol(), info->getServer(), QString::number(info->getRemotePort()));
}

/// A piece of a path (folder name, file path, upload id): "?" and "#" would otherwise end
/// the path and start the query or the fragment, and a "%" that happens to be followed by
/// two hexadecimal digits ("100%25.txt") would be read as an escape. serverFilePath()
/// decodes exactly these again.
QString pathPiece(QString piece)
{
    // "%" has to be replaced first, or the escapes added below would be escaped again. "a?50%25"
    // becomes "a?50%2525" and then "a%3F50%2525"; in the reverse order "?" would end up as
    // "%253F". "/" is left alone, so nested folders and file paths keep their segments.
    piece.replace(QLatin1Char('%'), QStringLiteral("%25"));
    piece.replace(QLatin1Char('?'), QStringLiteral("%3F"));
    piece.replace(QLatin1Char('#'), QStringLiteral("%23"));
    return piece;
}

// An empty text gives an empty QUrl, which is how a refused command reaches the caller. Without
// items a query already present in the text survives; with items it is replaced as a whole.
QUrl toUrl(const QString& text, QueryItems items = {})
{
    QUrl url(text, QUrl::TolerantMode);
    if (items.size() > 0) {
        QUrlQuery query;
        for (const auto& item : items) {
            query.addQueryItem(item.first, item.second);
        }
        url.setQuery(query);
    }
    return url;
}

// The command must come with its outside pieces already escaped. All three values go into one
// arg() call, which substitutes in a single pass: chained calls could take the "%3" of an escaped
// "%3F" in a folder name for a place marker.
QString commandUrl(const Info& info, const QString& command)
{
    if (command.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("command"), "' is empty!");
        return QString();
    }
    return QStringLiteral("%1/Session/%2/%3").arg(serverUrl(info), info->getSessionId(), command);
}

bool checkInfo(const Info& info)
{
    if (info.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("info"), "' is null!");
        return false;
    }
    return true;
}

} // namespace

QUrl connectionUrl(QSharedPointer<XIMSSConnectionInfo> info, bool disableIPWatch)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    QUrl url(serverUrl(info) + QStringLiteral("/XIMSSLogin/"), QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("errorAsXML"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("version"), QStringLiteral("6.1"));
    query.addQueryItem(QStringLiteral("clientID"), info->getAgentName());
    // The item is left out altogether when the flag is not set; no "0" is sent in its place.
    if (disableIPWatch) {
        query.addQueryItem(QStringLiteral("DisableIPWatch"), QStringLiteral("1"));
    }
    query.addQueryItem(QStringLiteral("x2auth"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

QUrl preSessionUrl(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(serverUrl(info) + QStringLiteral("/ximsslogin/"));
}

QUrl sessionUrl(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(QStringLiteral("%1/Session/%2/sync").arg(serverUrl(info), info->getSessionId()));
}

// The acknowledged sequence is read from the record now, so each poll needs a freshly built
// address. With a wait of 25 seconds and a last sequence of 7 the query is "maxWait=25&ackSeq=7".
QUrl sessionUrlWithWaitAsync(QSharedPointer<XIMSSConnectionInfo> info, std::chrono::seconds maxWait)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(QStringLiteral("%1/Session/%2/get").arg(serverUrl(info), info->getSessionId()),
        { { QStringLiteral("maxWait"), QString::number(maxWait.count()) },
            { QStringLiteral("ackSeq"), QString::number(info->getLastRespSeq()) } });
}

QUrl attachmentDownloadUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, QString partId)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    // The dash belongs to the part id and disappears with it: message 42 in INBOX gives
    // "MIME/INBOX/42-B" without a part and "MIME/INBOX/42-01-B" for part "01".
    const QString part = partId.isEmpty() ? QString() : QStringLiteral("-%1").arg(pathPiece(partId));
    return toUrl(commandUrl(info, QStringLiteral("MIME/%1/%2%3-B").arg(pathPiece(folder), QString::number(uid), part)));
}

QUrl internetMessageUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(commandUrl(info, QStringLiteral("MIME/%1/%2-P.txt").arg(pathPiece(folder), QString::number(uid))));
}

QUrl internetMessageEmlUrl(
    QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const QString& partId)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(commandUrl(
        info, QStringLiteral("MIME/%1/%2-%3-B.eml").arg(pathPiece(folder), QString::number(uid), pathPiece(partId))));
}

QUrl contentId(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const QString& partId,
    const QString& contentId)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(commandUrl(info,
        QStringLiteral("MIME/%1/%2-%3-R/%4")
            .arg(pathPiece(folder), QString::number(uid), pathPiece(partId), pathPiece(contentId))));
}

QUrl inlineImage(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const QString& partId,
    const QString& fileName)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    // Just the text after the last dot is used: "photo.tar.gz" gives "gz". A name without a dot is
    // taken whole, so "png" also works as a bare extension.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? fileName : fileName.mid(dot + 1);
    return toUrl(commandUrl(info,
        QStringLiteral("MIME/%1/%2-%3-B.%4")
            .arg(pathPiece(folder), QString::number(uid), pathPiece(partId), pathPiece(extension))));
}

// serverFilePath() is the inverse: "docs/100%25.txt" is sent as "docs/100%2525.txt" and decoded
// once on the way back.
QUrl downloadFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& path)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(commandUrl(info, QStringLiteral("DOWNLOAD/%1").arg(pathPiece(path))));
}

QUrl uploadFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& uploadId)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(commandUrl(info, QStringLiteral("UPLOAD/%1").arg(pathPiece(uploadId))));
}

QUrl downloadCertirifacteUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& password)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(commandUrl(info, QStringLiteral("CertAndKey.pfx")), { { QStringLiteral("PFXPassword"), password } });
}

QString inlineViewFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& uploadId)
{
    return QStringLiteral("%1/Session/%2/DOWNLOAD/$UPLOAD$/%3").arg(serverUrl(info), info->getSessionId(), uploadId);
}

QString resultUploadFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& password, const QString& fileName)
{
    if (!checkInfo(info)) {
        return QString();
    }
    // An empty password or file name would leave an empty path segment and so address something
    // else; both are refused with a warning and an empty string.
    if (password.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("password"), "' is empty!");
        return QString();
    }
    if (fileName.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("fileName"), "' is empty!");
        return QString();
    }
    // toPercentEncoding() also escapes "/", so the file name stays one segment, unlike with
    // pathPiece(). Its result is pure ASCII, which makes the Latin-1 conversion lossless.
    return QStringLiteral("%1/~%2/protected/settings/imFiles/pwd/%3/%4")
        .arg(serverUrl(info), info->getUserName(), password, QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
}

QUrl bindMobileDeviceUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& random)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    // This page lies outside "/Session/", so the session id travels as a query item.
    return toUrl(serverUrl(info) + QStringLiteral("/sys/sessionadmin.wtlx"),
        { { QStringLiteral("session"), info->getSessionId() }, { QStringLiteral("random"), random } });
}

QUrl createGroupChatUrl(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!checkInfo(info)) {
        return QUrl();
    }
    return toUrl(serverUrl(info) + QStringLiteral("/sys/chatadmin.wtlx"),
        { { QStringLiteral("session"), info->getSessionId() }, { QStringLiteral("op"), QStringLiteral("create") },
            { QStringLiteral("type"), QStringLiteral("xml") } });
}

QUrl urlForSendingActiveSessionInfo(QSharedPointer<XIMSSConnectionInfo> info)
{
    return toUrl(QStringLiteral("%1/Session/%2/sessionadmin.wtlx").arg(serverUrl(info), info->getSessionId()));
}

QUrl urlActiveSessionInfo(QSharedPointer<XIMSSConnectionInfo> info)
{
    return toUrl(serverUrl(info) + QStringLiteral("/sys/sessionadmin.wtlx"));
}

QUrl remoteSkinFile(QSharedPointer<XIMSSConnectionInfo> info, const QString& fileName)
{
    // The domain in the path is derived from the account's user name, not from the server the
    // record connects to.
    const QString domain = StringUtils::parseServerFromPeer(info->getUserName());
    return toUrl(QStringLiteral("%1/SkinFiles/%2/Maerlune/%3").arg(serverUrl(info), domain, fileName));
}

QUrl remoteLocaleFile(QSharedPointer<XIMSSConnectionInfo> info, const QString& language)
{
    return remoteSkinFile(info, QStringLiteral("%1.xdata").arg(language));
}

// Matches a MIME address of any session on this server that leads to the given content id. Group 1
// is the session id, group 2 the text between "MIME/" and the content id, such as
// "INBOX/42-01-R/". A quote, comma or "<" stops group 2, so a match cannot run past the end of a
// quoted attribute into the following markup.
QRegularExpression regexpContentId(QSharedPointer<XIMSSConnectionInfo> info, const QString& contentId)
{
    // Both pieces come from outside (the account's server name, a message's content id):
    // they are matched as text, never read as pattern syntax.
    return QRegularExpression(
        QStringLiteral("%1/Session/([\\w-]+?)/MIME/(((?![\\\",<]).)+?)%2")
            .arg(QRegularExpression::escape(serverUrl(info)), QRegularExpression::escape(contentId)));
}

QString serverFilePath(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid()) {
        LibAssertion::warnInputArgument(QStringLiteral("downloadFileUrl"), "' is empty or not valid!");
        return QString();
    }
    static const QString marker = QStringLiteral("DOWNLOAD/");
    // The file path is the decoded rest of the URL's path; a query or fragment that the
    // URL carries is appended as it stands.
    const QString path = url.path(QUrl::FullyDecoded);
    const int inPath = path.indexOf(marker);
    if (inPath >= 0) {
        QString result = path.mid(inPath + marker.size());
        // An address written without escapes has its file name split by the parser:
        // "DOWNLOAD/a?b#c" has the path part "a", query "b" and fragment "c". Joining them in this
        // order restores "a?b#c".
        if (url.hasQuery()) {
            result += QLatin1Char('?') + url.query();
        }
        if (url.hasFragment()) {
            result += QLatin1Char('#') + url.fragment();
        }
        return result;
    }
    // The marker may also stand outside the path, for example in a query: "?file=DOWNLOAD/a.txt"
    // yields "a.txt". Without a marker anywhere the result is empty, without a warning.
    const QString text = url.toString();
    const int position = text.indexOf(marker);
    return position < 0 ? QString() : text.mid(position + marker.size());
}

QString sessionIdFrom(const QUrl& url)
{
    return AppUtils::SessionId::fromUrl(url);
}

} // namespace XIMSS::Urls

namespace XIMSS {

QNetworkRequest sessionRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    if (url.scheme() == QLatin1String("https")) {
        // Plain HTTP has no use for it, and copying the process's TLS settings for every
        // request package is not free.
        request.setSslConfiguration(LoopbackTrust::configurationFor(url));
    }
    request.setHeader(
        QNetworkRequest::UserAgentHeader, QStringLiteral("MaerluneDesktop/%1").arg(XIMSS::clientVersion()).toUtf8());
    return request;
}

} // namespace XIMSS
