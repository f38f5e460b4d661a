#pragma once

namespace XimssTest {

class HandlerTable;

/// The account's access-control list: "accountACLList" answers one "accountACL" with an
/// "aclElem" (pattern, rights letters as text) per grantee; "accountACLUpdate" applies its
/// "aclElem"s in order: no "mode" replaces the grantee's rights, "add" and "sub" grant or take
/// away letters, "clear" removes the grantee. Only the session's own account is served.
///
/// The list is the account fixture's "accountACL" object (pattern to rights letters), kept
/// there so that a state file carries it across restarts.
void registerAccountAclRequests(HandlerTable& table);

} // namespace XimssTest
