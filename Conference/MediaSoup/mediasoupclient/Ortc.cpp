/*
 * Checks JSON received from the server and works out which RTP features both sides share. The
 * validate functions build a new value from the members they know and throw std::invalid_argument
 * at the first one that breaks a rule. They also fill in defaults such as empty arrays, which the
 * matching functions then read with at() and no further checks. So getExtendedRtpCapabilities
 * expects capabilities already in that validated form, and its result is the input for
 * getRecvRtpCapabilities, getSendingRtpParameters and canSend. Nothing is kept between calls.
 */
#include "Conference/MediaSoup/mediasoupclient/Ortc.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using json = nlohmann::json;

namespace mediasoupclient {
namespace Ortc {

namespace {

// Being noreturn matters to callers such as member(), which go on to use a value that exists only
// if the check before it passed.
[[noreturn]] void fail(const std::string& what)
{
    throw std::invalid_argument(what);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes from 0x80 up.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Returns a reference into the given object, so that object must outlive the result. A value that
// is not an object has no members to find and fails as missing.
const json& member(const json& object, const char* name, const std::string& where)
{
    const auto it = object.find(name);
    if (it == object.end()) {
        fail(where + "." + name + " missing");
    }
    return *it;
}

// An empty string fails too, since isToken wants at least one character; optional members are
// therefore tested with contains() before coming here.
std::string token(const json& object, const char* name, const std::string& where, size_t maxLength = maxTokenLength)
{
    const json& value = member(object, name, where);
    if (!value.is_string() || !isToken(value.get<std::string>(), maxLength)) {
        fail(where + "." + name + " not a token");
    }
    return value.get<std::string>();
}

// Floating-point numbers are refused, even whole ones such as 1.0. Both limits are inclusive.
int64_t integer(const json& value, const std::string& where, int64_t lowest, int64_t highest)
{
    if (!value.is_number_integer() && !value.is_number_unsigned()) {
        fail(where + " not an integer");
    }
    // Parsed non-negative numbers are stored unsigned, so values above INT64_MAX are clamped
    // before the cast. Without that, 18446744073709551615 would turn into -1; clamped, it stays
    // huge and fails the range check for each upper limit used here.
    const int64_t n = value.is_number_unsigned()
        ? int64_t(std::min<uint64_t>(value.get<uint64_t>(), uint64_t(INT64_MAX)))
        : value.get<int64_t>();
    if (n < lowest || n > highest) {
        fail(where + " out of range");
    }
    return n;
}

// Looks the member up first and adds its name to the path, so the error reads like
// "iceCandidates.port out of range".
int64_t integer(const json& object, const char* name, const std::string& where, int64_t lowest, int64_t highest)
{
    return integer(member(object, name, where), where + "." + name, lowest, highest);
}

// The size is checked before the caller loops, which bounds the work done per message. The bound
// itself is allowed: with 32, a list of 32 passes and one of 33 fails.
const json& boundedArray(const json& object, const char* name, const std::string& where, size_t bound)
{
    const json& value = member(object, name, where);
    if (!value.is_array()) {
        fail(where + "." + name + " not an array");
    }
    if (value.size() > bound) {
        fail(where + "." + name + " too long");
    }
    return value;
}

// Only an absent member counts as empty; one that is present but null or of another type still
// fails in boundedArray.
const json& optionalArray(const json& object, const char* name, const std::string& where, size_t bound)
{
    // Static because a reference is returned; a local array would be gone before the caller's loop
    // reads it.
    static const json empty = json::array();
    return object.contains(name) ? boundedArray(object, name, where, bound) : empty;
}

// The comparison is case-sensitive, so "Audio" is refused. Later code compares kinds directly and
// relies on these two spellings.
std::string kindOf(const json& object, const std::string& where)
{
    const std::string kind = token(object, "kind", where);
    if (kind != "audio" && kind != "video") {
        fail(where + ".kind unknown");
    }
    return kind;
}

/// Codec parameters: at most maxParameters, token names, token or integer values.
json validateParameters(const json& codec, const std::string& where)
{
    // A codec without parameters gets an empty object, so later code can call at("parameters") on
    // each validated codec.
    json result = json::object();
    if (!codec.contains("parameters")) {
        return result;
    }
    const json& parameters = codec.at("parameters");
    if (!parameters.is_object() || parameters.size() > maxParameters) {
        fail(where + ".parameters not an object of at most 16");
    }
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (!isToken(it.key(), 64)) {
            fail(where + ".parameters name not a token");
        }
        // An empty string is no token and ends up in the mistyped branch, as do booleans,
        // fractions, null and nested values.
        if (it->is_string() && isToken(it->get<std::string>())) {
            result[it.key()] = *it;
        } else if (it->is_number_integer() || it->is_number_unsigned()) {
            // Negative numbers and those above 4294967295 fail here.
            result[it.key()] = integer(*it, where + ".parameters", 0, UINT32_MAX);
        } else {
            fail(where + ".parameters." + it.key() + " mistyped");
        }
    }
    return result;
}

// Returns an array even when the codec lists no feedback, because reduceFeedback reads the member
// with at().
json validateFeedback(const json& codec, const std::string& where)
{
    json result = json::array();
    for (const json& fb : optionalArray(codec, "rtcpFeedback", where, maxFeedback)) {
        if (!fb.is_object()) {
            fail(where + ".rtcpFeedback not objects");
        }
        json entry { { "type", token(fb, "type", where + ".rtcpFeedback", 32) } };
        // A parameter that is absent or not a string becomes an empty string, so two entries can
        // be compared on type and parameter without asking whether the parameter is there.
        entry["parameter"] = fb.contains("parameter") && fb.at("parameter").is_string() ? fb.at("parameter") : json("");
        // Empty is the normal form of "no parameter" and must be let through separately, since
        // isToken refuses it.
        if (!entry["parameter"].get<std::string>().empty() && !isToken(entry["parameter"].get<std::string>(), 32)) {
            fail(where + ".rtcpFeedback.parameter not a token");
        }
        result.push_back(std::move(entry));
    }
    return result;
}

// Compares the last four characters without regard to case, so "video/RTX" counts. The text must
// be longer than the suffix, and a codec without a MIME type is not rtx.
bool isRtx(const json& codec)
{
    const std::string mime = lower(codec.value("mimeType", ""));
    return mime.size() > 4 && mime.compare(mime.size() - 4, 4, "/rtx") == 0;
}

bool matchCodecs(const json& a, const json& b)
{
    if (lower(a.at("mimeType").get<std::string>()) != lower(b.at("mimeType").get<std::string>())) {
        return false;
    }
    if (a.at("clockRate") != b.at("clockRate")) {
        return false;
    }
    // Channels count for audio only, and a missing count means 1: Opus with 2 channels does not
    // match an entry that leaves channels out.
    if (a.at("kind") == "audio" && a.value("channels", 1) != b.value("channels", 1)) {
        return false;
    }
    return true;
}

// Keeps the remote entries that the local side lists too, in remote order. If the remote has
// "nack" and "nack pli" and the local side only "nack pli", just the second remains.
json reduceFeedback(const json& local, const json& remote)
{
    json result = json::array();
    for (const json& fb : remote.at("rtcpFeedback")) {
        for (const json& own : local.at("rtcpFeedback")) {
            if (own.at("type") == fb.at("type") && own.at("parameter") == fb.at("parameter")) {
                result.push_back(fb);
                // Stops at the first local match, so a duplicate in the local list cannot add the
                // remote entry twice.
                break;
            }
        }
    }
    return result;
}

} // namespace

bool isToken(const std::string& text, size_t maxLength)
{
    if (text.empty() || text.size() > maxLength) {
        return false;
    }
    // Accepts bytes 0x21 to 0x7e. Space, control characters, DEL and the bytes of non-ASCII UTF-8
    // all fall outside.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

// The codecs member is required but may be empty; headerExtensions may be missing. Unknown members
// are dropped because each entry is built anew.
json validateRtpCapabilities(const json& caps)
{
    if (!caps.is_object()) {
        fail("rtpCapabilities not an object");
    }
    json result { { "codecs", json::array() }, { "headerExtensions", json::array() } };
    for (const json& codec : boundedArray(caps, "codecs", "rtpCapabilities", maxCodecs)) {
        const std::string where = "rtpCapabilities.codecs";
        if (!codec.is_object()) {
            fail(where + " not objects");
        }
        json entry;
        entry["kind"] = kindOf(codec, where);
        entry["mimeType"] = token(codec, "mimeType", where, 64);
        entry["clockRate"] = integer(codec, "clockRate", where, 1, 1000000);
        // Left out when absent rather than refused; getExtendedRtpCapabilities skips remote codecs
        // that have no payload type.
        if (codec.contains("preferredPayloadType")) {
            entry["preferredPayloadType"] = integer(codec, "preferredPayloadType", where, 0, 127);
        }
        if (codec.contains("channels")) {
            entry["channels"] = integer(codec, "channels", where, 1, 8);
        }
        entry["parameters"] = validateParameters(codec, where);
        entry["rtcpFeedback"] = validateFeedback(codec, where);
        result["codecs"].push_back(std::move(entry));
    }
    for (const json& ext : optionalArray(caps, "headerExtensions", "rtpCapabilities", maxHeaderExtensions)) {
        const std::string where = "rtpCapabilities.headerExtensions";
        if (!ext.is_object()) {
            fail(where + " not objects");
        }
        json entry;
        entry["kind"] = kindOf(ext, where);
        entry["uri"] = token(ext, "uri", where);
        // The one-byte form of RTP header extensions can carry the ids 1 to 14; 0 is padding and
        // 15 is reserved.
        entry["preferredId"] = integer(ext, "preferredId", where, 1, 14);
        entry["preferredEncrypt"] = ext.value("preferredEncrypt", false) == true;
        // A missing or non-string direction is read as "sendrecv", while a string outside the four
        // known words is refused below.
        const std::string direction = ext.contains("direction") && ext.at("direction").is_string()
            ? ext.at("direction").get<std::string>()
            : "sendrecv";
        if (direction != "sendrecv" && direction != "sendonly" && direction != "recvonly" && direction != "inactive") {
            fail(where + ".direction unknown");
        }
        entry["direction"] = direction;
        result["headerExtensions"].push_back(std::move(entry));
    }
    return result;
}

json validateIceParameters(const json& params)
{
    if (!params.is_object()) {
        fail("iceParameters not an object");
    }
    json result;
    result["usernameFragment"] = token(params, "usernameFragment", "iceParameters", 256);
    result["password"] = token(params, "password", "iceParameters", 256);
    // ICE itself demands at least 4 characters for the username fragment and 22 for the password.
    if (result["usernameFragment"].get<std::string>().size() < 4 || result["password"].get<std::string>().size() < 22) {
        fail("iceParameters too short");
    }
    result["iceLite"] = params.value("iceLite", false) == true;
    return result;
}

json validateIceCandidates(const json& candidates)
{
    if (!candidates.is_array()) {
        fail("iceCandidates not an array");
    }
    // At least one candidate is required, so a caller that gets a result can rely on its first
    // element.
    if (candidates.empty() || candidates.size() > maxCandidates) {
        fail("iceCandidates empty or too long");
    }
    json result = json::array();
    for (const json& c : candidates) {
        const std::string where = "iceCandidates";
        if (!c.is_object()) {
            fail(where + " not objects");
        }
        json entry;
        entry["foundation"] = token(c, "foundation", where, 32);
        entry["priority"] = integer(c, "priority", where, 0, UINT32_MAX);
        // The address may arrive under either name, "address" being preferred when both are there.
        // The result holds it as "ip".
        const std::string ip = token(c, c.contains("address") ? "address" : "ip", where, 64);
        // Only characters found in IPv4 and IPv6 literals pass, so a host name such as
        // "router.local" is refused. This looks at the characters, not at their arrangement.
        if (ip.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos) {
            fail(where + ".ip not an address");
        }
        entry["ip"] = ip;
        entry["port"] = integer(c, "port", where, 1, 65535);
        // Lowered before the comparison, so "UDP" is accepted and stored as "udp". The type
        // further down is compared as it stands.
        const std::string protocol = lower(token(c, "protocol", where, 8));
        if (protocol != "udp" && protocol != "tcp") {
            fail(where + ".protocol unknown");
        }
        entry["protocol"] = protocol;
        const std::string type = c.contains("type") ? token(c, "type", where, 8) : "host";
        if (type != "host" && type != "srflx" && type != "prflx" && type != "relay") {
            fail(where + ".type unknown");
        }
        entry["type"] = type;
        // A tcpType on a udp candidate is ignored and does not reach the result. A tcp candidate
        // has one in the result, "passive" if none was given.
        if (protocol == "tcp") {
            const std::string tcpType = c.contains("tcpType") ? token(c, "tcpType", where, 8) : "passive";
            if (tcpType != "passive" && tcpType != "active" && tcpType != "so") {
                fail(where + ".tcpType unknown");
            }
            entry["tcpType"] = tcpType;
        }
        result.push_back(std::move(entry));
    }
    return result;
}

json validateDtlsParameters(const json& params)
{
    if (!params.is_object()) {
        fail("dtlsParameters not an object");
    }
    json result;
    // A missing role means "auto"; a role that is present must be one of the three known words.
    const std::string role = params.contains("role") ? token(params, "role", "dtlsParameters", 8) : "auto";
    if (role != "auto" && role != "client" && role != "server") {
        fail("dtlsParameters.role unknown");
    }
    result["role"] = role;
    result["fingerprints"] = json::array();
    const json& fingerprints = boundedArray(params, "fingerprints", "dtlsParameters", maxFingerprints);
    for (const json& f : fingerprints) {
        if (!f.is_object()) {
            fail("dtlsParameters.fingerprints not objects");
        }
        // Lowered so that "SHA-256" and "sha-256" are stored alike.
        const std::string algorithm = lower(token(f, "algorithm", "dtlsParameters.fingerprints", 16));
        if (algorithm != "sha-1" && algorithm != "sha-224" && algorithm != "sha-256" && algorithm != "sha-384"
            && algorithm != "sha-512") {
            fail("dtlsParameters.fingerprints.algorithm unknown");
        }
        const std::string value = token(f, "value", "dtlsParameters.fingerprints", 200);
        // Hex pairs joined by colons.
        bool shaped = value.size() % 3 == 2;
        // With n pairs the text has 3n - 1 characters, which is why the length must leave 2 when
        // divided by 3. In "AB:CD", 5 characters, index 2 must be the colon and the other indexes
        // hex digits. A SHA-256 value has 32 pairs and so 95 characters. The loop stops at the
        // first character that does not fit.
        for (size_t i = 0; shaped && i < value.size(); ++i) {
            shaped = i % 3 == 2 ? value[i] == ':' : std::isxdigit(static_cast<unsigned char>(value[i])) != 0;
        }
        if (!shaped) {
            fail("dtlsParameters.fingerprints.value not a fingerprint");
        }
        result["fingerprints"].push_back({ { "algorithm", algorithm }, { "value", value } });
    }
    // A missing list has already failed in boundedArray; this catches one that is present but
    // empty, so a result holds at least one fingerprint.
    if (result["fingerprints"].empty()) {
        fail("dtlsParameters.fingerprints empty");
    }
    return result;
}

json validateRtpParameters(const json& params)
{
    if (!params.is_object()) {
        fail("rtpParameters not an object");
    }
    const std::string where = "rtpParameters";
    json result;
    // The mid stays absent from the result when it was not sent, so readers must test for it.
    if (params.contains("mid")) {
        result["mid"] = token(params, "mid", where, 32);
    }
    result["codecs"] = json::array();
    for (const json& codec : boundedArray(params, "codecs", where, maxCodecs)) {
        if (!codec.is_object()) {
            fail(where + ".codecs not objects");
        }
        json entry;
        entry["mimeType"] = token(codec, "mimeType", where + ".codecs", 64);
        entry["payloadType"] = integer(codec, "payloadType", where + ".codecs", 0, 127);
        entry["clockRate"] = integer(codec, "clockRate", where + ".codecs", 1, 1000000);
        if (codec.contains("channels")) {
            entry["channels"] = integer(codec, "channels", where + ".codecs", 1, 8);
        }
        entry["parameters"] = validateParameters(codec, where + ".codecs");
        entry["rtcpFeedback"] = validateFeedback(codec, where + ".codecs");
        result["codecs"].push_back(std::move(entry));
    }
    // RecvTransport::Consume reads the first codec without asking whether there is one, and this
    // check is what allows that.
    if (result["codecs"].empty()) {
        fail(where + ".codecs empty");
    }
    result["headerExtensions"] = json::array();
    for (const json& ext : optionalArray(params, "headerExtensions", where, maxHeaderExtensions)) {
        if (!ext.is_object()) {
            fail(where + ".headerExtensions not objects");
        }
        result["headerExtensions"].push_back({ { "uri", token(ext, "uri", where + ".headerExtensions") },
            { "id", integer(ext, "id", where + ".headerExtensions", 1, 14) },
            { "encrypt", ext.value("encrypt", false) == true } });
    }
    // Encodings may be absent or lack an ssrc as far as this function is concerned; Consume makes
    // its own stricter test.
    result["encodings"] = json::array();
    for (const json& enc : optionalArray(params, "encodings", where, maxEncodings)) {
        if (!enc.is_object()) {
            fail(where + ".encodings not objects");
        }
        // Starts as an object so that an encoding with no known members is stored as {} and not as
        // null.
        json entry = json::object();
        if (enc.contains("ssrc")) {
            entry["ssrc"] = integer(enc, "ssrc", where + ".encodings", 1, UINT32_MAX);
        }
        // An rtx member that is no object or has no ssrc is dropped without an error. If the ssrc
        // is there, it must be valid.
        if (enc.contains("rtx") && enc.at("rtx").is_object() && enc.at("rtx").contains("ssrc")) {
            entry["rtx"] = { { "ssrc", integer(enc.at("rtx"), "ssrc", where + ".encodings.rtx", 1, UINT32_MAX) } };
        }
        if (enc.contains("maxBitrate")) {
            entry["maxBitrate"] = integer(enc, "maxBitrate", where + ".encodings", 0, 100000000);
        }
        result["encodings"].push_back(std::move(entry));
    }
    json rtcp = json::object();
    if (params.contains("rtcp") && params.at("rtcp").is_object()) {
        const json& r = params.at("rtcp");
        if (r.contains("cname")) {
            rtcp["cname"] = token(r, "cname", where + ".rtcp", 64);
        }
        // Defaults to true, but only when an rtcp object was sent. Without one the result holds an
        // empty object and no reducedSize.
        rtcp["reducedSize"] = r.value("reducedSize", true) == true;
    }
    result["rtcp"] = rtcp;
    return result;
}

// Works in passes: first the media codecs, then their rtx partners, then the header extensions.
// The outer loops follow the remote lists, so the result keeps the remote order of preference.
json getExtendedRtpCapabilities(const json& local, const json& remote)
{
    json extended { { "codecs", json::array() }, { "headerExtensions", json::array() } };
    for (const json& remoteCodec : remote.at("codecs")) {
        // Rtx is skipped here because it has no meaning alone: it belongs to a media codec through
        // its "apt" parameter, and the payload types that refers to are known only after this
        // pass.
        if (isRtx(remoteCodec) || !remoteCodec.contains("preferredPayloadType")) {
            continue;
        }
        for (const json& localCodec : local.at("codecs")) {
            if (isRtx(localCodec) || !matchCodecs(localCodec, remoteCodec)) {
                continue;
            }
            json codec;
            codec["mimeType"] = localCodec.at("mimeType");
            codec["kind"] = localCodec.at("kind");
            codec["clockRate"] = localCodec.at("clockRate");
            if (localCodec.contains("channels")) {
                codec["channels"] = localCodec.at("channels");
            }
            // Both numbers are kept because each side numbers its codecs on its own: VP8 may be 96
            // locally and 101 at the remote.
            codec["localPayloadType"] = localCodec.at("preferredPayloadType");
            // Null means "no rtx" and is what getRecvRtpCapabilities and getSendingRtpParameters
            // test for.
            codec["localRtxPayloadType"] = nullptr;
            codec["remotePayloadType"] = remoteCodec.at("preferredPayloadType");
            codec["remoteRtxPayloadType"] = nullptr;
            codec["localParameters"] = localCodec.at("parameters");
            codec["remoteParameters"] = remoteCodec.at("parameters");
            codec["rtcpFeedback"] = reduceFeedback(localCodec, remoteCodec);
            extended["codecs"].push_back(std::move(codec));
            // The first local match wins, so a remote codec gives at most one entry.
            break;
        }
    }
    // Rtx is added only if both sides have it for this codec. With VP8 as 96 locally and 101
    // remotely, a local rtx 97 with apt 96 and a remote rtx 102 with apt 101 give the pair 97 and
    // 102. If just one side has it, both fields stay null.
    for (json& codec : extended["codecs"]) {
        for (const json& localRtx : local.at("codecs")) {
            // The default of -1 lies outside the payload types 0 to 127, so an rtx entry without
            // apt matches no codec.
            if (isRtx(localRtx) && localRtx.at("parameters").value("apt", -1) == codec.at("localPayloadType")) {
                for (const json& remoteRtx : remote.at("codecs")) {
                    if (isRtx(remoteRtx) && remoteRtx.contains("preferredPayloadType")
                        && remoteRtx.at("parameters").value("apt", -1) == codec.at("remotePayloadType")) {
                        codec["localRtxPayloadType"] = localRtx.at("preferredPayloadType");
                        codec["remoteRtxPayloadType"] = remoteRtx.at("preferredPayloadType");
                    }
                }
            }
        }
    }
    for (const json& remoteExt : remote.at("headerExtensions")) {
        for (const json& localExt : local.at("headerExtensions")) {
            // The kind is compared as well, because the same uri can be listed once for audio and
            // once for video.
            if (localExt.at("kind") == remoteExt.at("kind") && localExt.at("uri") == remoteExt.at("uri")) {
                // The remote's direction is turned round to the local point of view: what the
                // remote only receives, this side only sends. "sendrecv" and "inactive" read the
                // same from both ends.
                std::string direction = "sendrecv";
                const std::string remoteDirection = remoteExt.at("direction");
                if (remoteDirection == "recvonly") {
                    direction = "sendonly";
                } else if (remoteDirection == "sendonly") {
                    direction = "recvonly";
                } else if (remoteDirection == "inactive") {
                    direction = "inactive";
                }
                extended["headerExtensions"].push_back(
                    { { "kind", remoteExt.at("kind") }, { "uri", remoteExt.at("uri") },
                        { "sendId", localExt.at("preferredId") }, { "recvId", remoteExt.at("preferredId") },
                        { "encrypt", localExt.at("preferredEncrypt") }, { "direction", direction } });
                break;
            }
        }
    }
    return extended;
}

// Uses the remote payload types together with the local codec parameters. VP8 with 96 locally and
// 101 remotely is listed as 101.
json getRecvRtpCapabilities(const json& extended)
{
    json caps { { "codecs", json::array() }, { "headerExtensions", json::array() } };
    for (const json& codec : extended.at("codecs")) {
        json entry { { "mimeType", codec.at("mimeType") }, { "kind", codec.at("kind") },
            { "preferredPayloadType", codec.at("remotePayloadType") }, { "clockRate", codec.at("clockRate") },
            { "parameters", codec.at("localParameters") }, { "rtcpFeedback", codec.at("rtcpFeedback") } };
        if (codec.contains("channels")) {
            entry["channels"] = codec.at("channels");
        }
        caps["codecs"].push_back(std::move(entry));
        if (!codec.at("remoteRtxPayloadType").is_null()) {
            // The apt must name the number used in this same list, so it is the remote payload
            // type: rtx 102 points to 101, not to the local 96.
            caps["codecs"].push_back({ { "mimeType", codec.at("kind").get<std::string>() + "/rtx" },
                { "kind", codec.at("kind") }, { "preferredPayloadType", codec.at("remoteRtxPayloadType") },
                { "clockRate", codec.at("clockRate") }, { "parameters", { { "apt", codec.at("remotePayloadType") } } },
                { "rtcpFeedback", json::array() } });
        }
    }
    for (const json& ext : extended.at("headerExtensions")) {
        const std::string direction = ext.at("direction");
        // Extensions that the client would only send, or that are inactive, have no place among
        // the receiving capabilities.
        if (direction != "sendrecv" && direction != "recvonly") {
            continue;
        }
        caps["headerExtensions"].push_back(
            { { "kind", ext.at("kind") }, { "uri", ext.at("uri") }, { "preferredId", ext.at("recvId") },
                { "preferredEncrypt", ext.at("encrypt") }, { "direction", direction } });
    }
    return caps;
}

// Lists every shared codec of the kind, not just the preferred one. The mid is returned as null,
// and encodings and rtcp are returned empty.
json getSendingRtpParameters(const std::string& kind, const json& extended)
{
    json params { { "mid", nullptr }, { "codecs", json::array() }, { "headerExtensions", json::array() },
        { "encodings", json::array() }, { "rtcp", json::object() } };
    for (const json& codec : extended.at("codecs")) {
        if (codec.at("kind") != kind) {
            continue;
        }
        json entry { { "mimeType", codec.at("mimeType") }, { "payloadType", codec.at("localPayloadType") },
            { "clockRate", codec.at("clockRate") }, { "parameters", codec.at("localParameters") },
            { "rtcpFeedback", codec.at("rtcpFeedback") } };
        if (codec.contains("channels")) {
            entry["channels"] = codec.at("channels");
        }
        params["codecs"].push_back(std::move(entry));
        if (!codec.at("localRtxPayloadType").is_null()) {
            // Here the local numbering applies, so apt is the local payload type: with VP8 at 96
            // and rtx at 97, the entry is 97 with apt 96.
            params["codecs"].push_back({ { "mimeType", kind + "/rtx" },
                { "payloadType", codec.at("localRtxPayloadType") }, { "clockRate", codec.at("clockRate") },
                { "parameters", { { "apt", codec.at("localPayloadType") } } }, { "rtcpFeedback", json::array() } });
        }
    }
    for (const json& ext : extended.at("headerExtensions")) {
        const std::string direction = ext.at("direction");
        // The mirror image of the filter in getRecvRtpCapabilities: only extensions this side may
        // send, and only those of the wanted kind.
        if (ext.at("kind") != kind || (direction != "sendrecv" && direction != "sendonly")) {
            continue;
        }
        params["headerExtensions"].push_back(
            { { "uri", ext.at("uri") }, { "id", ext.at("sendId") }, { "encrypt", ext.at("encrypt") } });
    }
    return params;
}

// Rtx cannot make this true by itself, because the extended list holds it as fields of a media
// codec and never as an entry.
bool canSend(const std::string& kind, const json& extended)
{
    for (const json& codec : extended.at("codecs")) {
        if (codec.at("kind") == kind) {
            return true;
        }
    }
    return false;
}

} // namespace Ortc
} // namespace mediasoupclient
