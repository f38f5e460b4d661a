#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

class ServerState;

/// "GET /SkinFiles/<domain>/Maerlune/<file>": the fixture's skin file of that
/// domain, or 404.
HttpResponse handleSkinFile(const ServerState& state, const QString& path);

} // namespace XimssTest
