/*
 * Keeps one media stream of a call description, converts it to and from XML and builds the default
 * audio and video offers. fromXml() handles a single element per call: the caller steps the reader
 * through "media" and its children while the same object gathers the results, so a reused object
 * needs clear() first. toXml() writes the whole element at once, provided isValid() holds. Codecs
 * are keyed by payload number, which addCodec() keeps unique and equal() relies on.
 */
#include "Types/Calls/SDPMedia.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QMetaEnum>
#include <QStringList>

namespace {

void warnConversion(const char* enumeration)
{
    qWarning() << "Get '" << enumeration << "' from '"
               << "QString"
               << "' failed!";
}

// Looks the text up among the enumerator names, case included: "audio" is found, "Audio" is not.
// An unknown name gives the enumerator with value 0. The setters detect failure by comparing with
// None or none, so those must stay the zero values of their enumerations.
template <typename Enum>
void fromEnumeratorName(const QString& source, Enum& value)
{
    bool ok = false;
    const int found = QMetaEnum::fromType<Enum>().keyToValue(source.toLatin1().constData(), &ok);
    value = ok ? static_cast<Enum>(found) : Enum {};
}

// One pair of address and port (media or RTCP): the setters of both pairs share these.
void assignAddress(QHostAddress& target, const QHostAddress& value)
{
    LIB_ASSERT(!value.isNull(), "Input argument is not valid!");
    target = value;
}

void assignAddress(QHostAddress& target, const QString& value)
{
    LIB_ASSERT(!value.isEmpty(), "Input argument is empty!");
    // QHostAddress is null for text it cannot parse, so malformed input is caught by the null
    // check of the other overload.
    assignAddress(target, QHostAddress(value));
}

void assignPort(int& target, int value)
{
    LIB_ASSERT(SDP::isPortValid(value), "Input argument is not valid!");
    target = value;
}

/// "[address]:port" into both, or neither with a warning; @p isPortAccepted bounds the port.
bool assignAddressAndPort(QHostAddress& ip, int& port, const QString& value, bool (*isPortAccepted)(int))
{
    // Parsed into locals first, so that a good address with a bad port does not leave a
    // half-updated pair. The null address and -1 are the starting values by which a failed parse
    // is recognised.
    QHostAddress address;
    int number = -1;
    SDP::getIPAndPort(value, address, number);
    if (address.isNull() || number == -1 || !isPortAccepted(number)) {
        qWarning() << "Get ip or port failed!";
        return false;
    }
    ip = address;
    port = number;
    return true;
}

// A value without an enumerator gives a null key, which fromLatin1() turns into a null string.
template <typename Enum>
QString enumeratorName(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value)));
}

} // namespace

void SDPMedia::setType(const SDP::SDPMediaType& value)
{
    LIB_ASSERT((value != SDP::SDPMediaType::None), "Input argument is not valid!");
    m_type = value;
}

void SDPMedia::setType(const QString& value)
{
    // A local takes the result because fromQString() overwrites its target even on failure;
    // parsing straight into m_type would lose the earlier type. The text setters for protocol and
    // direction work the same way.
    SDP::SDPMediaType type = SDP::SDPMediaType::None;
    fromQString(value, type);
    if (type == SDP::SDPMediaType::None) {
        warnConversion("SDPMediaType");
        return;
    }
    m_type = type;
}

void SDPMedia::setMediaIP(const QHostAddress& value)
{
    assignAddress(m_mediaIP, value);
}

void SDPMedia::setMediaIP(const QString& value)
{
    assignAddress(m_mediaIP, value);
}

void SDPMedia::setMediaPort(int value)
{
    assignPort(m_mediaPort, value);
}

// Applies the port rule for values set in code; fromXml() passes isRemotePortValid to the same
// helper for ports that arrive in a description.
void SDPMedia::setMediaIPAndPort(const QString& value)
{
    assignAddressAndPort(m_mediaIP, m_mediaPort, value, SDP::isPortValid);
}

void SDPMedia::setProtocol(const Protocol& value)
{
    LIB_ASSERT((value != Protocol::None), "Input argument is not valid!");
    m_protocol = value;
}

void SDPMedia::setProtocol(const QString& value)
{
    Protocol protocol = Protocol::None;
    fromQString(value, protocol);
    if (protocol == Protocol::None) {
        warnConversion("Protocol");
        return;
    }
    m_protocol = protocol;
}

void SDPMedia::setDirection(const QString& value)
{
    Direction direction = Direction::none;
    fromQString(value, direction);
    if (direction == Direction::none) {
        warnConversion("Direction");
        return;
    }
    m_direction = direction;
}

void SDPMedia::setRtcpIP(const QHostAddress& value)
{
    assignAddress(m_rtcpIP, value);
}

void SDPMedia::setRtcpIP(const QString& value)
{
    assignAddress(m_rtcpIP, value);
}

void SDPMedia::setRtcpPort(int value)
{
    assignPort(m_rtcpPort, value);
}

void SDPMedia::setRtcpIPAndPort(const QString& value)
{
    assignAddressAndPort(m_rtcpIP, m_rtcpPort, value, SDP::isPortValid);
}

// The first codec with a given payload number wins: if 96 is taken by "opus/48000/2", a later
// "VP8/90000" with 96 is dropped with a warning. The number has to be unique because it is what
// identifies the codec in RTP packets.
void SDPMedia::addCodec(const SDPCodec& value)
{
    if (value.isNull() || !value.isValid()) {
        LibAssertion::warnInputArgument("value", "' is null or not valid!");
        return;
    }
    if (hasCodec(value.id())) {
        qWarning() << "Codec already added";
        return;
    }
    m_codecs.append(value);
}

bool SDPMedia::hasCodec(int id) const
{
    for (const SDPCodec& codec : m_codecs) {
        if (codec.id() == id) {
            return true;
        }
    }
    return false;
}

void SDPMedia::removeCodecBy(int id)
{
    // Runs backwards because removeAt() shifts the later entries down; going forwards, the entry
    // after a removed one would be skipped.
    for (int i = m_codecs.size() - 1; i >= 0; --i) {
        if (m_codecs.at(i).id() == id) {
            m_codecs.removeAt(i);
        }
    }
}

// Takes a position in the list, not a payload number as hasCodec() and removeCodecBy() do. The
// result is a copy, so changing it does not affect the stored codec.
SDPCodec SDPMedia::getCodecBy(int index) const
{
    if (index < 0 || index >= m_codecs.size()) {
        return SDPCodec();
    }
    return m_codecs.at(index);
}

// Codecs, attributes, title, bandwidth and key are not consulted, so a media holding nothing but
// those still counts as null, and toQString() returns an empty string for it.
bool SDPMedia::isNull() const
{
    return m_type == SDP::SDPMediaType::None && m_protocol == Protocol::None && m_direction == Direction::none
        && m_mediaIP.isNull() && m_rtcpIP.isNull() && !SDP::isPortValid(m_mediaPort) && !SDP::isPortValid(m_rtcpPort);
}

// Direction and the RTCP pair are not required; toXml() leaves them out when they are unset.
bool SDPMedia::isValid() const
{
    return m_type != SDP::SDPMediaType::None && !m_mediaIP.isNull() && SDP::isPortValid(m_mediaPort)
        && m_protocol != Protocol::None && !m_codecs.isEmpty();
}

// True when this description sends video. A recvonly stream gives false, and so does one whose
// direction was not set.
bool SDPMedia::hasVideo() const
{
    return !isNull() && m_type == SDP::SDPMediaType::video
        && (m_direction == Direction::sendrecv || m_direction == Direction::sendonly);
}

// Assigning a new object also resets the codecs and the inherited attribute list, and covers
// members added later.
void SDPMedia::clear()
{
    *this = SDPMedia();
}

bool SDPMedia::equal(const SDPMedia& other) const
{
    if (isNull() && other.isNull()) {
        return true;
    }
    if (m_codecs.size() != other.m_codecs.size()) {
        return false;
    }
    // Equal sizes and unique payload numbers make a search in one direction enough, and order does
    // not matter: 0, 8 matches 8, 0. Codecs are matched by number alone; their names and formats
    // are not compared.
    for (const SDPCodec& codec : m_codecs) {
        if (!other.hasCodec(codec.id())) {
            return false;
        }
    }
    // Lists are compared position by position, so the same attributes in another order make the
    // media unequal, unlike the codecs above.
    if (attributes() != other.attributes()) {
        return false;
    }
    return m_type == other.m_type && m_mediaIP == other.m_mediaIP && m_mediaPort == other.m_mediaPort
        && m_protocol == other.m_protocol && m_direction == other.m_direction && m_rtcpIP == other.m_rtcpIP
        && m_rtcpPort == other.m_rtcpPort && m_title == other.m_title && m_bandwidth == other.m_bandwidth
        && m_key == other.m_key;
}

void SDPMedia::toXml(QXmlStreamWriter& writer) const
{
    if (!isValid()) {
        qWarning() << "Current '" << QStringLiteral("SDPMedia") << "' is not valid!";
        return;
    }
    writer.writeStartElement(QStringLiteral("media"));
    writer.writeAttribute(QStringLiteral("media"), toQString(m_type));
    writer.writeAttribute(QStringLiteral("ip"), SDP::getFormattedIP(m_mediaIP, m_mediaPort));
    writer.writeAttribute(QStringLiteral("protocol"), toQString(m_protocol));
    if (m_direction != Direction::none) {
        writer.writeAttribute(QStringLiteral("direction"), toQString(m_direction));
    }
    // The address and port go out as a pair or not at all; -1 marks a port that was not set.
    if (!m_rtcpIP.isNull() && m_rtcpPort != -1) {
        writer.writeAttribute(QStringLiteral("rtcp"), SDP::getFormattedIP(m_rtcpIP, m_rtcpPort));
    }
    // Child elements have to follow the last attribute: QXmlStreamWriter closes the start tag when
    // the first child is written, and writeAttribute() is not permitted after that.
    for (const SDPCodec& codec : m_codecs) {
        codec.toXml(writer);
    }
    for (const SDPAttribute& attribute : attributes()) {
        attribute.toXml(writer);
    }
    if (!m_title.isEmpty()) {
        writer.writeTextElement(QStringLiteral("title"), m_title);
    }
    if (!m_bandwidth.isEmpty()) {
        writer.writeTextElement(QStringLiteral("bandwidth"), m_bandwidth);
    }
    if (!m_key.isEmpty()) {
        writer.writeTextElement(QStringLiteral("key"), m_key);
    }
    writer.writeEndElement();
}

// Does not clear the object, because "codec", "attr" and the text elements arrive in later calls
// and add to what "media" set. Elements with other names are ignored.
void SDPMedia::fromXml(QXmlStreamReader& reader)
{
    // A view into the reader's own text, valid until the reader moves on. readElementText() below
    // moves it, so the name must not be used after that call.
    const QStringRef name = reader.name();
    if (name == QLatin1String("media")) {
        QString value;
        if (SDP::tryReadAttribute(reader, QStringLiteral("media"), value)) {
            setType(value);
        }
        if (SDP::tryReadAttribute(reader, QStringLiteral("ip"), value)) {
            // The description's port is bounded by the remote rule. If the pair is refused, the
            // stored address and port stay as they were.
            assignAddressAndPort(m_mediaIP, m_mediaPort, value, SDP::isRemotePortValid);
        }
        if (SDP::tryReadAttribute(reader, QStringLiteral("protocol"), value)) {
            setProtocol(value);
        }
        if (SDP::tryReadAttribute(reader, QStringLiteral("direction"), value)) {
            setDirection(value);
        }
        if (SDP::tryReadOptionalAttribute(reader, QStringLiteral("rtcp"), value)) {
            assignAddressAndPort(m_rtcpIP, m_rtcpPort, value, SDP::isRemotePortValid);
        }
    } else if (name == QLatin1String("codec")) {
        SDPCodec codec;
        codec.fromXml(reader);
        // Checked before addCodec(), which tests just the name and repeats. A codec whose id could
        // not be read arrives here with -1.
        if (!SDP::isPayloadTypeValid(codec.id())) {
            qWarning() << "Payload type" << codec.id() << "of codec" << codec.fullName() << "is refused!";
            return;
        }
        addCodec(codec);
    } else if (name == QLatin1String("attr")) {
        SDPAttribute attribute;
        attribute.fromXml(reader);
        // Limits how far a received description can grow the list. The count is tested before the
        // duplicate check in addAttribute(), so at the limit a repeated attribute is also reported
        // as refused.
        if (attributesCount() >= MaxAttributes) {
            qWarning() << "Too many media attributes; attribute" << attribute.name() << "is refused!";
            return;
        }
        addAttribute(attribute);
    } else if (name == QLatin1String("title")) {
        // Unlike the other branches this advances the reader, to the end tag of "title"; the
        // caller's loop has to continue from there. A nested element puts the reader into its
        // error state. The same holds for "bandwidth" and "key".
        m_title = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    } else if (name == QLatin1String("bandwidth")) {
        m_bandwidth = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    } else if (name == QLatin1String("key")) {
        m_key = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    }
}

QString SDPMedia::toQString() const
{
    if (isNull()) {
        return QString();
    }
    QStringList lines { QStringLiteral("SDPMedia") };
    if (m_type != SDP::SDPMediaType::None) {
        lines.append(QStringLiteral("Type: %1").arg(toQString(m_type)));
    }
    if (!m_mediaIP.isNull() && m_mediaPort != -1) {
        lines.append(QStringLiteral("Media ip: %1:%2").arg(m_mediaIP.toString()).arg(m_mediaPort));
    }
    if (m_protocol != Protocol::None) {
        lines.append(QStringLiteral("Protocol: %1").arg(toQString(m_protocol)));
    }
    if (m_direction != Direction::none) {
        lines.append(QStringLiteral("Direction: %1").arg(toQString(m_direction)));
    }
    if (!m_rtcpIP.isNull() && m_rtcpPort != -1) {
        lines.append(QStringLiteral("RTCP ip: %1:%2").arg(m_rtcpIP.toString()).arg(m_rtcpPort));
    }
    if (!m_title.isEmpty()) {
        lines.append(QStringLiteral("Title: %1").arg(m_title));
    }
    if (!m_bandwidth.isEmpty()) {
        lines.append(QStringLiteral("Bandwidth: %1").arg(m_bandwidth));
    }
    if (!m_key.isEmpty()) {
        lines.append(QStringLiteral("Key: %1").arg(m_key));
    }
    for (const SDPCodec& codec : m_codecs) {
        if (!codec.isNull()) {
            lines.append(codec.toQString());
        }
    }
    // isEmpty() comes from the base class and refers to the attributes, not to the media as a
    // whole.
    if (!isEmpty()) {
        // The qualifier is needed: a plain toQString() would call this method again without end.
        lines.append(SDPAttributesBase::toQString());
    }
    return lines.join(QLatin1Char('\n'));
}

QString SDPMedia::toQString(SDP::SDPMediaType value)
{
    return enumeratorName(value);
}

// The names with a slash cannot be enumerator names, so they are spelled out here; other values
// use their enumerator name. A new protocol with a slash needs a case here and a matching branch
// in fromQString().
QString SDPMedia::toQString(Protocol value)
{
    switch (value) {
    case Protocol::RTPAVP:
        return QStringLiteral("RTP/AVP");
    case Protocol::RTPSAVP:
        return QStringLiteral("RTP/SAVP");
    case Protocol::RTPSAVPF:
        return QStringLiteral("RTP/SAVPF");
    default:
        return enumeratorName(value);
    }
}

QString SDPMedia::toQString(Direction value)
{
    return enumeratorName(value);
}

// Both flags give "audio|video"; with neither set the result is an empty string.
QString SDPMedia::toQString(const QFlags<SDP::SDPMediaType>& value)
{
    QStringList parts;
    if (value.testFlag(SDP::SDPMediaType::audio)) {
        parts.append(toQString(SDP::SDPMediaType::audio));
    }
    if (value.testFlag(SDP::SDPMediaType::video)) {
        parts.append(toQString(SDP::SDPMediaType::video));
    }
    return parts.join(QLatin1Char('|'));
}

void SDPMedia::fromQString(const QString& source, SDP::SDPMediaType& value)
{
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        value = SDP::SDPMediaType::None;
        return;
    }
    fromEnumeratorName(source, value);
}

void SDPMedia::fromQString(const QString& source, Protocol& value)
{
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        value = Protocol::None;
        return;
    }
    if (source == QLatin1String("RTP/AVP")) {
        value = Protocol::RTPAVP;
    } else if (source == QLatin1String("RTP/SAVP")) {
        value = Protocol::RTPSAVP;
    } else if (source == QLatin1String("RTP/SAVPF")) {
        value = Protocol::RTPSAVPF;
    } else {
        // The fallback also accepts the enumerator spelling, so "RTPAVP" gives the same value as
        // "RTP/AVP". Text that matches nothing gives the zero value.
        fromEnumeratorName(source, value);
    }
}

void SDPMedia::fromQString(const QString& source, Direction& value)
{
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        value = Direction::none;
        return;
    }
    fromEnumeratorName(source, value);
}

// The codecs come from the shared table at the time of the call, so they have to be registered
// beforehand; with an empty table the result has no codec and isValid() is false.
SDPMedia SDPMedia::supportedSDPMediaAudio(const QHostAddress& ip, int port, Direction direction)
{
    SDPMedia media;
    media.setType(SDP::SDPMediaType::audio);
    media.setMediaIP(ip);
    media.setMediaPort(port);
    media.setProtocol(Protocol::RTPAVP);
    media.setDirection(direction);
    for (const SDPCodec& codec : SDPCodec::SupportedAudioCodecs()) {
        media.addCodec(codec);
    }
    return media;
}

SDPMedia SDPMedia::supportedSDPMediaAudio()
{
    return supportedSDPMediaAudio(Direction::sendrecv);
}

SDPMedia SDPMedia::supportedSDPMediaAudio(Direction direction)
{
    // QHostAddress::Any is the wildcard address and not a null one, so it passes the check in
    // setMediaIP(). 65535 is the highest port number there is.
    return supportedSDPMediaAudio(QHostAddress(QHostAddress::Any), 65535, direction);
}

SDPMedia SDPMedia::supportedSDPMediaVideo(const QHostAddress& ip, int port, Direction direction)
{
    SDPMedia media;
    media.setType(SDP::SDPMediaType::video);
    media.setMediaIP(ip);
    media.setMediaPort(port);
    media.setProtocol(Protocol::RTPAVP);
    media.setDirection(direction);
    for (const SDPCodec& codec : SDPCodec::SupportedVideoCodecs()) {
        media.addCodec(codec);
        // An rtcp-fb attribute names the payload number it applies to, so each codec gets its own:
        // number 96 gives "96 nack", which announces support for negative acknowledgements. If two
        // registered codecs share a number, the second attribute equals the first and
        // addAttribute() leaves it out.
        media.addAttribute(SDPAttribute(QStringLiteral("rtcp-fb"), QStringLiteral("%1 nack").arg(codec.id())));
    }
    return media;
}

SDPMedia SDPMedia::supportedSDPMediaVideo()
{
    return supportedSDPMediaVideo(Direction::sendrecv);
}

SDPMedia SDPMedia::supportedSDPMediaVideo(Direction direction)
{
    return supportedSDPMediaVideo(QHostAddress(QHostAddress::Any), 65535, direction);
}
