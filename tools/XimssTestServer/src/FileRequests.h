#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

class HandlerTable;
struct ServerState;
struct Session;

/// The account's file storage: "fileList" of one file ("fileName") or of the files
/// directly in a "directory"; each file is a "fileInfo" with "fileName", "type"="file",
/// "size" and "timeModified".
void registerFileRequests(HandlerTable& table);

/// "DOWNLOAD/<path>" below the session: the stored file's bytes; status 0 for another address.
HttpResponse handleFileDownload(ServerState& state, const Session& session, const QString& rest);

} // namespace XimssTest
