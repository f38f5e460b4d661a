#pragma once

namespace XimssTest {

class HandlerTable;

/// "mailboxSync": the changes of a folder's objects since a synchronisation ID.
void registerTaskRequests(HandlerTable& table);

} // namespace XimssTest
