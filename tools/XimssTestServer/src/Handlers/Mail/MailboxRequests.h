#pragma once

namespace XimssTest {

class HandlerTable;

/// Mailboxes: "mailboxList", "mailboxCreate", "mailboxRename",
/// "mailboxRemove", "emptyMailbox", "mailboxSubList", "mailboxSubUpdate",
/// "mailboxACLList" and "mailboxACLUpdate".
void registerMailboxRequests(HandlerTable& table);

} // namespace XimssTest
