#pragma once

#include <QJsonObject>
#include <QString>

namespace XimssTest {

class ServerState;

/// Reads the call control's part of a fixture, the top-level "calls":
///
///   "calls": { "ringTimeoutMs": 60000,
///              "logs": { "alice": [ { "callId": "c1", "peer": "bob@example.test",
///                                     "realName": "Bob", "direction": "inp",
///                                     "started": "2026-01-02T09:00:00Z",
///                                     "connected": "2026-01-02T09:00:05Z",
///                                     "disconnected": "2026-01-02T09:03:00Z",
///                                     "dialogError": "", "dialogApp": "" } ] },
///              "generatedLogs": { "bob": 10000 } }
///
/// "direction" is "inp" or "out" (the default); a record without "connected" was not
/// answered. Records are kept in their start order. "generatedLogs" adds that many made-up
/// records (CallStore::generateLog) ending now. False, with @p error, for a record without a
/// valid start, a direction other than these two, or a generated count outside 0 to 1000000.
[[nodiscard]] bool loadCallFixture(const QJsonObject& calls, ServerState& state, QString* error);

} // namespace XimssTest
