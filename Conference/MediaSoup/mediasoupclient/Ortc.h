#pragma once

// The layer's checks of what the server sends and its matching of RTP capabilities: the
// server's JSON is checked member by member and bounded before anything of it reaches a
// PeerConnection; the device's capabilities are what both sides have (Opus and VP8 here).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace mediasoupclient {
namespace Ortc {

/// Bounds of lists from the server.
constexpr size_t maxCodecs = 32;
constexpr size_t maxHeaderExtensions = 32;
constexpr size_t maxCandidates = 16;
constexpr size_t maxFingerprints = 8;
constexpr size_t maxFeedback = 16;
constexpr size_t maxParameters = 16;
constexpr size_t maxEncodings = 4;
constexpr size_t maxTokenLength = 256;

/// True for a text that can stand in a session description line: 1..maxLength printable
/// ASCII characters without blanks (no line break, no space).
bool isToken(const std::string& text, size_t maxLength = maxTokenLength);

/// Each throws std::invalid_argument naming the member that is missing, mistyped, out of
/// range or beyond its bound; the returned value holds only the known members, normalised.
nlohmann::json validateRtpCapabilities(const nlohmann::json& caps);
nlohmann::json validateIceParameters(const nlohmann::json& params);
nlohmann::json validateIceCandidates(const nlohmann::json& candidates);
nlohmann::json validateDtlsParameters(const nlohmann::json& params);
nlohmann::json validateRtpParameters(const nlohmann::json& params);

/// What the local engine and the router have in common: codecs (with their rtx), header
/// extensions, each with the local and the remote payload type or id.
nlohmann::json getExtendedRtpCapabilities(const nlohmann::json& local, const nlohmann::json& remote);
/// The client's receiving capabilities in the router's payload types (for "rtpCapabilities").
nlohmann::json getRecvRtpCapabilities(const nlohmann::json& extended);
/// The RTP parameters a producer of @p kind may send: local payload types and extension ids.
nlohmann::json getSendingRtpParameters(const std::string& kind, const nlohmann::json& extended);
/// Whether the extended capabilities hold a codec of @p kind.
bool canSend(const std::string& kind, const nlohmann::json& extended);

} // namespace Ortc
} // namespace mediasoupclient
