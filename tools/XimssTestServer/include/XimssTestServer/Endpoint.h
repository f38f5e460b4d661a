#pragma once

#include <QString>

namespace XimssTest {

/// The server's addresses, as a request's path names them.
enum class Endpoint {
    Login, ///< GET "/XIMSSLogin/"
    PreSession, ///< POST "/ximsslogin/"
    Sync, ///< POST "/Session/<id>/sync"
    Poll, ///< GET "/Session/<id>/get"
    SessionAdmin, ///< POST "/sys/sessionadmin.wtlx" or "/Session/<id>/sessionadmin.wtlx"
    SessionResource, ///< anything else below "/Session/<id>/" (downloads, uploads)
    ChatHelper, ///< "/sys/imserver.wtlx": the chat service's JSON requests (POST, or GET "?request=")
    GroupChatAdmin, ///< GET "/sys/chatadmin.wtlx": the messenger's group chat creation page
    SkinFile, ///< GET "/SkinFiles/<domain>/Maerlune/<file>"
    SharedLink, ///< GET "/~<account>/<path>" or "/filebrowser.wtlx?subDir=": a shared link, no session
    Other,
};

/// Classifies a decoded path; fills @p sessionId for addresses below "/Session/<id>/".
Endpoint endpointForPath(const QString& path, QString* sessionId = nullptr);

QString endpointName(Endpoint endpoint);

} // namespace XimssTest
