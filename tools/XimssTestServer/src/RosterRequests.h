#pragma once

namespace XimssTest {

class HandlerTable;

/// The instant-messaging roster: "rosterSet".
void registerRosterRequests(HandlerTable& table);

} // namespace XimssTest
