#pragma once

#include <QJsonObject>

namespace XimssTest {

class HandlerTable;
struct Account;

/// The account's access-control list: "accountACLList" answers one "accountACL" with an
/// "aclElem" (pattern, rights letters as text) per grantee; "accountACLUpdate" applies its
/// "aclElem"s in order: no "mode" replaces the grantee's rights, "add" and "sub" grant or take
/// away letters, "clear" removes the grantee. Only the session's own account is served.
void registerAccountAclRequests(HandlerTable& table);

/// Reads the fixture's "accountACL" object (pattern to rights letters) of one account.
void loadAccountAcl(const QJsonObject& accountObject, Account& account);

} // namespace XimssTest
