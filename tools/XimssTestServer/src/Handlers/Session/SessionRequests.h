#pragma once

namespace XimssTest {

class HandlerTable;

/// The session's own requests: noop, bye, readSession, session data and
/// options, and the feature list (also before login).
void registerSessionRequests(HandlerTable& table);

} // namespace XimssTest
