#pragma once

#include <QFlags>
#include <QHostAddress>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QXmlStreamReader>

/// The enumerations shared by the calls core and the helpers that write and read media
/// addresses in their bracketed form ("[192.0.2.7]:60000", "[2001:db8::7]").
namespace SDP {
Q_NAMESPACE

enum class SDPMediaType {
    None = 0,
    audio = 1,
    video = 2,
};
Q_ENUM_NS(SDPMediaType)
Q_DECLARE_FLAGS(SDPMediaTypes, SDPMediaType)

/// SIP response codes; each value is the status code of the same meaning.
/// Known to the meta-type system as "SDP::SIPCode" through Q_ENUM_NS.
enum class SIPCode {
    None = 0,
    Trying = 100,
    Ringing = 180,
    CallIsBeingForwarded = 181,
    Queued = 182,
    SessionProgress = 183,
    OK = 200,
    MultipleChoices = 300,
    MovedPermanently = 301,
    MovedTemporarily = 302,
    UseProxy = 305,
    AlternativeService = 380,
    BadRequest = 400,
    Unauthorized = 401,
    PaymentRequired = 402,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    NotAcceptable = 406,
    ProxyAuthenticationRequired = 407,
    RequestTimeout = 408,
    Gone = 410,
    RequestEntityTooLarge = 413,
    RequestURITooLong = 414,
    UnsupportedMediaType = 415,
    UnsupportedURIScheme = 416,
    BadExtension = 420,
    ExtensionRequired = 421,
    IntervalTooBrief = 423,
    TemporarilyUnavailable = 480,
    CallTransactionDoesNotExist = 481,
    LoopDetected = 482,
    TooManyHops = 483,
    AddressIncomplete = 484,
    Ambiguous = 485,
    BusyHere = 486,
    RequestTerminated = 487,
    NotAcceptableHere = 488,
    RequestPending = 491,
    Undecipherable = 493,
    ServerInternalError = 500,
    NotImplemented = 501,
    BadGateway = 502,
    ServiceUnavailable = 503,
    ServerTimeout = 504,
    VersionNotSupported = 505,
    MessageTooLarge = 513,
    BusyEverywhere = 600,
    Decline = 603,
    DoesNotExistAnywhere = 604,
    NotAcceptableGlobal = 606,
};
Q_ENUM_NS(SIPCode)

/// The DTMF events of the keys of a telephone pad: the digits are 0 to 9, "*" is 10 and
/// "#" is 11 (the telephone-event numbers of RTP).
enum DTMFCode : int {
    DTMF0 = 0,
    DTMF1 = 1,
    DTMF2 = 2,
    DTMF3 = 3,
    DTMF4 = 4,
    DTMF5 = 5,
    DTMF6 = 6,
    DTMF7 = 7,
    DTMF8 = 8,
    DTMF9 = 9,
    DTMFStar = 10,
    DTMFPound = 11,
};

/// True for 0 to 65535.
bool isPortValid(int port);

/// True for the ports a peer's description may announce: 1 to 65535. Port 0 means
/// "no stream" in a session description and is no address to send to.
bool isRemotePortValid(int port);

/// True for the RTP payload type numbers 0 to 127.
bool isPayloadTypeValid(int id);

/// "[%1]:%2"; a null string (with a warning) for a null address or a port outside 0..65535.
QString getFormattedIP(const QHostAddress& ip, int port);
/// "[%1]"; a null string (with a warning) for a null address.
QString getFormattedIP(const QHostAddress& ip);

/// Parses "[address]:port". No match leaves both untouched; an empty address part gives
/// the null address and leaves @p port; otherwise @p ip is the parsed address (null when
/// it is none) and @p port the port, or -1 when it is no number in 0..65535.
void getIPAndPort(const QString& source, QHostAddress& ip, int& port);
/// Parses "[address]" (a port behind it is ignored); the null address when there is none.
QHostAddress getIP(const QString& source);

/// True and the value in @p value when the reader's current element has the attribute;
/// otherwise false with a warning, @p value unchanged. The reader is not advanced.
bool tryReadAttribute(QXmlStreamReader& reader, const QString& attributeName, QString& value);
/// The same for an attribute that may well be absent (a codec's "format", a medium's
/// "rtcp"): absent, it is false without a word.
bool tryReadOptionalAttribute(QXmlStreamReader& reader, const QString& attributeName, QString& value);

} // namespace SDP

Q_DECLARE_OPERATORS_FOR_FLAGS(SDP::SDPMediaTypes)
