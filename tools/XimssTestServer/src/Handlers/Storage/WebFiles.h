#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

struct Account;
class ServerState;
struct Session;
struct StoredFile;

/// The account that holds the storage file @p name and the file's path in that storage: a
/// name "~<account>/<path>" names a file of that account, any other name a file of @p own.
/// Of other accounts, only the files of "postmaster" can be read (the administrator publishes
/// files for every account, as the local address book); null for any other account and for an
/// account that does not exist.
const Account* fileOwner(ServerState& state, const Account* own, const QString& name, QString* path);

/// The answer that carries the stored @p file of storage path @p path: its bytes (a large file
/// streamed from its disk copy as the socket drains), the media type its name implies and its
/// "Last-Modified".
HttpResponse storedFileResponse(const StoredFile& file, const QString& path);

/// "GET …/WebFile/<name>" below the session: the bytes of the storage file @p name (see
/// fileOwner()), with its "Last-Modified"; status 0 for another address.
HttpResponse handleWebFile(ServerState& state, const Session& session, const QString& rest);

} // namespace XimssTest
