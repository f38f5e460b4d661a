#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QByteArray>
#include <QString>

namespace XimssTest {

class ServerState;

/// "GET /SkinFiles/<domain>/Maerlune/<file>": the fixture's skin file of that
/// domain, or 404. A request that prefers a dark colour scheme (the client hint
/// "Sec-CH-Prefers-Color-Scheme: dark") gets the file's dark variant, named with ".dark" before
/// its extension ("news.dark.css" for "news.css"), where the skin has one.
HttpResponse handleSkinFile(
    const ServerState& state, const QString& path, const QByteArray& preferredColorScheme = QByteArray());

} // namespace XimssTest
