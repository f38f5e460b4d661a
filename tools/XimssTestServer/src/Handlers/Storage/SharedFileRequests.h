#pragma once

#include <QString>

class QJsonObject;

namespace XimssTest {

class HandlerTable;
class RequestContext;
class ServerState;
struct Account;
struct StoredFile;

/// Reads the attributes of an account's stored entries and its subscriptions from its fixture
/// object:
///
///   "fileAcls": { "docs": { "alice": "lr" } },          (grantee to rights letters)
///   "fileAccessPasswords": { "docs/a.txt": "pass" },
///   "fileSubscriptions": [ "~bob/docs" ]
void loadFileAttributes(const QJsonObject& object, Account& account);

/// "fileList" of another user's entries ("~bob", "~bob/docs"): what that user granted the
/// session's account (a grant on a folder covers everything below it; a folder that holds a
/// granted entry is listed to lead there). A single entry ("fileName") answers one "fileInfo"
/// with the whole "~" path as its "fileName", for a file or a folder; a "directory" its
/// visible children, each with the "~" directory. Anything not granted is "unknown". False,
/// answering nothing, when neither name begins with "~".
bool listSharedFiles(RequestContext& context, const QString& fileName, const QString& directory);

/// Moves the attributes of @p path and of everything below it to @p newPath (a rename or move
/// of the entry), or drops them when @p newPath is null (a removal).
void moveFileAttributes(Account& account, const QString& path, const QString& newPath);

/// The stored file "~owner/path" as @p viewer may read it (granted to it); null otherwise.
const StoredFile* findSharedFile(ServerState& state, const Account& viewer, const QString& path);

/// "fileAttrRead" ("fileName", one "field" per attribute: "accessPwd", "ACL") answers one
/// "fileAttrData" with "accessPwd"/"key" when the entry has a password and "ACL" with one
/// "subKey" ("key" = grantee, rights as text) per grantee when it has a list; another user's
/// entry shows its list only. "fileAttrWrite" sets "accessPwd" (an empty "key" or "mode" =
/// "delete" removes it) and replaces "ACL" for the account's own entries.
/// "fileSubList" answers one "fileSubscription" per subscription; "fileSubUpdate" adds (its
/// "fileSubscription" children with "mode" = "add") or removes (without "mode") subscriptions.
void registerSharedFileRequests(HandlerTable& table);

} // namespace XimssTest
