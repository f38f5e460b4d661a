#pragma once

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HttpResponse.h"
#include "XimssTestServer/XmlElement.h"

#include <QString>

namespace XimssTest {

class HandlerTable;
class ServerState;
struct HttpRequest;
struct Session;

/// The account's file storage: "fileList" of one file ("fileName": one
/// "fileInfo" with that path as "fileName") or of one "directory" (one
/// "fileInfo" per file and sub-directory directly in it, each with its own
/// name as "fileName", the listed "directory" (none for the root), "type"
/// "file" or "directory", and for files "size" and "timeModified"). An empty
/// directory is the root.
/// "fileStore" writes the file "fileName" from the session's upload
/// "uploadID", or else from a "base64" child (none: no bytes): without
/// "position" it replaces the file, "new" only creates one, "append" appends,
/// a number writes at that offset (at most the file's size).
void registerFileRequests(HandlerTable& table);

/// One "fileInfo" of a listing: "fileName" @p name, "directory" (none when empty), "type" and,
/// for a @p file, its "size" and "timeModified"; a directory without @p file.
XmlElement fileInfoElement(const QString& name, const QString& directory, const StoredFile* file);

/// "DOWNLOAD/<path>" below the session: the stored file's bytes (another user's
/// "~owner/path" when it is shared with the session's account), or with the
/// path "$UPLOAD$/<upload id>" a file this session uploaded; status 0 for
/// another address.
HttpResponse handleFileDownload(ServerState& state, const Session& session, const QString& rest);

/// "PUT …/UPLOAD/<upload id>" below the session: keeps the body under that
/// upload id for the life of the session (a second upload of the same id
/// replaces the first); status 0 for another address.
HttpResponse handleFileUpload(Session& session, const QString& rest, const HttpRequest& request);

} // namespace XimssTest
