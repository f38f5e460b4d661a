#pragma once

namespace XimssTest {

class HandlerTable;

/// Account status and preferences: "readStatus", "prefsRead", "prefsStore",
/// "presenceSet" and "listKnownValues".
void registerPrefsRequests(HandlerTable& table);

} // namespace XimssTest
