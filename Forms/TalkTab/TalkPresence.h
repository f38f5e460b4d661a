#pragma once

namespace TalkPresence {

/// Whether the current account is signed in, so that the presences its roster holds are the
/// server's of now. Before, they are what was heard last, maybe in an earlier run of the
/// program, and the talk page shows none (as the chat page does).
bool known();

} // namespace TalkPresence
