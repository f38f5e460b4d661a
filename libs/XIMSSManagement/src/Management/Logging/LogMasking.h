#pragma once

#include <string>
#include <string_view>

namespace Kestrune {

/// @p text with the access password of every shared storage link ("/pwd/<password>/") as
/// "***"; every line a logger writes goes through it.
std::string maskAccessPasswords(std::string_view text);

/// The shortened form of a session identifier, which stands in for it in every log line: with
/// one "-", the first segment and its dash; with two, the first segment, its dash and the text
/// from the last dash on (the middle segment dropped); otherwise empty. The short form of a
/// short form is itself.
std::string shortSessionId(std::string_view sessionId);

/// From now on no log line shows @p sessionId whole: wherever it stands, its short form does.
/// The client calls it for every session id it is handed (any thread); the few most recent are
/// kept.
void rememberSessionId(std::string_view sessionId);

/// @p text with every session id in its short form: the segment after "/Session/" of a session
/// address, the value of a "session" query item, and every id given to rememberSessionId().
/// Every line a logger writes goes through it, so no call site has to remember it.
std::string maskSessionIds(std::string_view text);

/// Whether maskSessionIds() may change @p text (a cheap look for its markers).
bool mayHoldSessionIds(std::string_view text);

} // namespace Kestrune
