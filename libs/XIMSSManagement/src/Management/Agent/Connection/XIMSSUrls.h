#pragma once

#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

#include <chrono>

/// Every HTTP address the client uses on the groupware server. The builders read the
/// account's connection record; a null record is reported and gives an empty result.
namespace XIMSS::Urls {

/// The login GET: "<server>/XIMSSLogin/" with errorAsXML, version, clientID[, DisableIPWatch], x2auth.
QUrl connectionUrl(QSharedPointer<XIMSSConnectionInfo> info, bool disableIPWatch);
/// Requests sent before a session exists: "<server>/ximsslogin/".
QUrl preSessionUrl(QSharedPointer<XIMSSConnectionInfo> info);
/// Request packages of the session: "<server>/Session/<id>/sync".
QUrl sessionUrl(QSharedPointer<XIMSSConnectionInfo> info);
/// The long poll: "<server>/Session/<id>/get?maxWait=<s>&ackSeq=<last response sequence>".
QUrl sessionUrlWithWaitAsync(QSharedPointer<XIMSSConnectionInfo> info, std::chrono::seconds maxWait);

/// One part of a message: "MIME/<folder>/<uid>-<part id>-B", or "<uid>-B" without a part id.
QUrl attachmentDownloadUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, QString partId);
/// The raw source of a message: "MIME/<folder>/<uid>-P.txt".
QUrl internetMessageUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid);
/// An attached message as a whole .eml file: "MIME/<folder>/<uid>-<part id>-B.eml".
QUrl internetMessageEmlUrl(
    QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const QString& partId);
/// Where a "cid:" reference of a message resolves to: "MIME/<folder>/<uid>-<part id>-R/<content id>".
QUrl contentId(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const QString& partId,
    const QString& contentId);
/// A part under its file's extension: "MIME/<folder>/<uid>-<part id>-B.<extension>", the
/// extension being the text after the last "." of @p fileName (the whole name without one).
QUrl inlineImage(QSharedPointer<XIMSSConnectionInfo> info, const QString& folder, int uid, const QString& partId,
    const QString& fileName);
QUrl downloadFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& path);
QUrl uploadFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& uploadId);
QUrl downloadCertirifacteUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& password);

QString inlineViewFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& uploadId);
QString resultUploadFileUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& password, const QString& fileName);
QUrl bindMobileDeviceUrl(QSharedPointer<XIMSSConnectionInfo> info, const QString& random);
QUrl createGroupChatUrl(QSharedPointer<XIMSSConnectionInfo> info);
/// Where this session describes itself to the session administration.
QUrl urlForSendingActiveSessionInfo(QSharedPointer<XIMSSConnectionInfo> info);
/// Where the account's sessions are listed and ended.
QUrl urlActiveSessionInfo(QSharedPointer<XIMSSConnectionInfo> info);
QUrl remoteSkinFile(QSharedPointer<XIMSSConnectionInfo> info, const QString& fileName);
QUrl remoteLocaleFile(QSharedPointer<XIMSSConnectionInfo> info, const QString& language);

/// Finds links to a MIME part of any session of this server that end with @p contentId.
/// Capture 1 is the session id, capture 2 the part path. Server address and content id
/// are matched literally.
QRegularExpression regexpContentId(QSharedPointer<XIMSSConnectionInfo> info, const QString& contentId);

/// The server file path that a download address names (everything after "DOWNLOAD/").
QString serverFilePath(const QUrl& url);
/// The session id inside a session address, or an empty text.
QString sessionIdFrom(const QUrl& url);

} // namespace XIMSS::Urls

namespace XIMSS {

/// The request every HTTP(S) exchange with the session's server starts from (request
/// packages, long polls, logins, session administration, uploads): the client's user agent
/// "MaerluneDesktop/<version>" and the default TLS settings with the server's certificate
/// verified. Callers add their method's headers.
QNetworkRequest sessionRequest(const QUrl& url);

} // namespace XIMSS
