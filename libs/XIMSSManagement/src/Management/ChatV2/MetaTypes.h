#pragma once

namespace ChatV2 {

/// Registers the chat records and events by their full names ("ChatV2::ChatInfo",
/// "ChatV2::MessageEvent", ...) so that queued signals and futures can carry them. Called
/// once at start-up, on any thread; calling it again does no harm.
void registerMetaTypes();

} // namespace ChatV2
