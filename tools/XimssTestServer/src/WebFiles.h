#pragma once

#include "XimssTestServer/HttpResponse.h"

#include <QString>

namespace XimssTest {

struct Account;
class ServerState;
struct Session;

/// The account that holds the storage file @p name and the file's path in that storage: a
/// name "~<account>/<path>" names a file of another account of this server (no access rights
/// are modelled: every account's files can be read by name), any other name a file of @p own.
/// Null when the named account does not exist.
const Account* fileOwner(ServerState& state, const Account* own, const QString& name, QString* path);

/// "GET …/WebFile/<name>" below the session: the bytes of the storage file @p name (see
/// fileOwner()), with its "Last-Modified"; status 0 for another address.
HttpResponse handleWebFile(ServerState& state, const Session& session, const QString& rest);

} // namespace XimssTest
