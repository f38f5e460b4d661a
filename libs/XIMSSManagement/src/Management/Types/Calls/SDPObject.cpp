/*
 * Holds a call's session description and converts it to and from the server's XML. fromXml() walks
 * the start elements and hands a whole "media" element to readMedia(), while both toXml()
 * overloads test isValid() and share writeBody(). Media read or built here enter the list through
 * addMedia(), which puts video behind the other types. The getMediaBy() lookups filter through
 * mediaWhere() and return copies; the port and direction updates change the stored entries in
 * place.
 */
#include "Types/Calls/SDPObject.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>

#include <QDateTime>
#include <QDebug>
#include <QXmlStreamReader>

SDPObject::~SDPObject() = default;

namespace {

/// Appends a non-empty @p value; an empty one is refused with the argument warning.
void appendNonEmpty(QStringList& list, const QString& value)
{
    if (value.isEmpty()) {
        LibAssertion::warnInputArgument("value", "' is empty!");
        return;
    }
    list.append(value);
}

} // namespace

void SDPObject::addUri(const QString& value)
{
    appendNonEmpty(m_uri, value);
}

void SDPObject::addPhone(const QString& value)
{
    appendNonEmpty(m_phones, value);
}

void SDPObject::addInfo(const QString& value)
{
    appendNonEmpty(m_info, value);
}

void SDPObject::setEmail(const QString& value)
{
    // An empty value does not erase the stored address; the old one stays.
    if (value.isEmpty()) {
        LibAssertion::warnInputArgument("value", "' is empty!");
        return;
    }
    m_email = value;
}

// The inherited session attributes count too: a description with one attribute and nothing else is
// not null, though isValid() still rejects it for want of a header and media.
bool SDPObject::isNull() const
{
    return m_header.isNull() && m_email.isEmpty() && m_bandwidth.isEmpty() && m_time.isEmpty() && m_zone.isEmpty()
        && m_key.isEmpty() && m_media.isEmpty() && m_uri.isEmpty() && m_phones.isEmpty() && m_info.isEmpty()
        && SDPAttributesBase::isEmpty();
}

// One invalid medium makes the whole description invalid, so neither toXml() overload writes a
// part of it. The entries are tested anew here because those edited through media() did not pass
// addMedia().
bool SDPObject::isValid() const
{
    if (!m_header.isValid() || m_media.isEmpty()) {
        return false;
    }
    for (const SDPMedia& media : m_media) {
        if (!media.isValid()) {
            return false;
        }
    }
    return true;
}

// Resets the inherited attributes along with the class's own fields. fromXml() relies on this to
// keep an earlier description from mixing with the new one.
void SDPObject::clear()
{
    m_header.clear();
    m_media.clear();
    m_uri.clear();
    m_phones.clear();
    m_info.clear();
    m_email.clear();
    m_bandwidth.clear();
    m_time.clear();
    m_zone.clear();
    m_key.clear();
    clearAttributes();
}

void SDPObject::toXml(QXmlStreamWriter& writer) const
{
    if (!isValid()) {
        qWarning() << "Current '" << QStringLiteral("SDPObject") << "' is not valid!";
        return;
    }
    writeBody(writer);
}

QString SDPObject::toXml(bool autoFormatting) const
{
    if (!isValid()) {
        qWarning() << "Current '" << QStringLiteral("SDPObject") << "' is not valid!";
        return QString();
    }
    QString result;
    QXmlStreamWriter writer(&result);
    writer.setAutoFormatting(autoFormatting);
    writeBody(writer);
    if (result.startsWith(QLatin1Char('\n'))) {
        result.remove(0, 1); // the formatting writer's break before an element that opens no document
    }
    return result;
}

// Callers test isValid() first. The header's toXml() has to come first and leave "sdp" open:
// everything written after it becomes a child of that element, and the writeEndElement() at the
// end closes it.
void SDPObject::writeBody(QXmlStreamWriter& writer) const
{
    m_header.toXml(writer);
    for (const SDPAttribute& attribute : attributes()) {
        attribute.toXml(writer);
    }
    const std::pair<const char*, const QString*> texts[] = {
        { "email", &m_email },
        { "bandwidth", &m_bandwidth },
        { "time", &m_time },
        { "zone", &m_zone },
        { "key", &m_key },
    };
    for (const auto& [name, text] : texts) {
        if (!text->isEmpty()) {
            writer.writeTextElement(QLatin1String(name), *text);
        }
    }
    const std::pair<const char*, const QStringList*> lists[] = {
        { "info", &m_info },
        { "uri", &m_uri },
        { "phone", &m_phones },
    };
    for (const auto& [name, list] : lists) {
        for (const QString& entry : *list) {
            // The add methods refuse empty entries, but uri(), phones() and info() hand out the
            // lists themselves, so an empty string can still be in one.
            if (!entry.isEmpty()) {
                writer.writeTextElement(QLatin1String(name), entry);
            }
        }
    }
    for (const SDPMedia& media : m_media) {
        media.toXml(writer);
    }
    writer.writeEndElement();
}

// The bound is tested before the value. With MaxListEntries at 64, the 65th entry is refused with
// a warning while the reading of other elements goes on; empty entries take up no place.
void SDPObject::addListEntry(QStringList& list, const QString& value, const char* listName)
{
    if (list.size() >= MaxListEntries) {
        qWarning() << "Too many" << listName << "entries in the session description; the rest is refused!";
        return;
    }
    appendNonEmpty(list, value);
}

// Expects the reader on the "media" start element and, in well-formed input, leaves it on the
// matching end element. Consuming the children here keeps them from the loop in fromXml(), where
// "attr", "bandwidth" and "key" would be stored as session-level values.
void SDPObject::readMedia(QXmlStreamReader& reader)
{
    SDPMedia media;
    media.fromXml(reader);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            media.fromXml(reader);
        }
        // Tested after the child was handled. A "media" element without children ends the loop at
        // the first readNext(), which already gives its end element; text between elements has an
        // empty name and is passed over.
        if (reader.name() == QLatin1String("media")) {
            break;
        }
    }
    if (reader.hasError()) {
        // Half a media description of a broken document is not taken.
        return;
    }
    // Tested only once the element has been read to its end, so that a medium beyond the limit is
    // skipped whole and its children do not reach the session level.
    if (m_media.size() >= MaxMedia) {
        qWarning() << "Too many media descriptions; the rest is refused!";
        return;
    }
    addMedia(media);
}

void SDPObject::fromXml(const QString& source)
{
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        return;
    }
    // Clearing comes before the length test, so a text refused for its length leaves an empty
    // description and not the previous one. The limit is 256 * 1024 = 262144 UTF-16 units, and a
    // text of exactly that size is still read.
    clear();
    if (source.size() > MaxSourceLength) {
        qWarning() << "Session description of" << source.size() << "characters refused; the most is" << MaxSourceLength;
        return;
    }
    QXmlStreamReader reader(source);
    // Every start element at any depth, in document order: the description may stand
    // inside a larger document. (readNextStartElement() would report the end of a whole
    // document as premature.)
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        // A view into the reader's current token, so it is compared before a branch moves the
        // reader on and is not used afterwards.
        const QStringRef name = reader.name();
        if (name == QLatin1String("sdp")) {
            m_header.fromXml(reader);
        } else if (name == QLatin1String("media")) {
            readMedia(reader);
        } else if (name == QLatin1String("attr")) {
            SDPAttribute attribute;
            // Parsed before the count is tested, so that the warning can name the refused
            // attribute.
            attribute.fromXml(reader);
            if (attributesCount() >= MaxAttributes) {
                qWarning() << "Too many session attributes; attribute" << attribute.name() << "is refused!";
            } else {
                addAttribute(attribute);
            }
        } else if (name == QLatin1String("email")) {
            // readElementText() moves on to the end element of the same name. A child element
            // inside the text raises a reader error, which makes atEnd() true and ends the loop.
            // If one of these single texts occurs twice, the later one replaces the earlier.
            m_email = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (name == QLatin1String("bandwidth")) {
            m_bandwidth = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (name == QLatin1String("time")) {
            m_time = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (name == QLatin1String("zone")) {
            m_zone = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (name == QLatin1String("key")) {
            m_key = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (name == QLatin1String("info")) {
            addListEntry(m_info, reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement), "info");
        } else if (name == QLatin1String("uri")) {
            addListEntry(m_uri, reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement), "uri");
        } else if (name == QLatin1String("phone")) {
            addListEntry(m_phones, reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement), "phone");
        }
    }
    if (reader.hasError()) {
        qWarning().noquote() << "Read xml failed! Error string: " + reader.errorString();
    }
}

// Text for people, with empty parts left out. The order is not that of writeBody(): media stand
// before the lists, and the session attributes come last.
QString SDPObject::toQString() const
{
    if (isNull()) {
        return QString();
    }
    QStringList lines;
    if (!m_header.isNull()) {
        lines.append(m_header.toQString());
    }
    const std::pair<const char*, const QString*> texts[] = {
        { "Email: %1", &m_email },
        { "Bandwidth: %1", &m_bandwidth },
        { "Time: %1", &m_time },
        { "Zone: %1", &m_zone },
        { "Key: %1", &m_key },
    };
    for (const auto& [pattern, text] : texts) {
        if (!text->isEmpty()) {
            // A single arg() call fills the pattern's only placeholder, so a "%1" inside the value
            // itself is not expanded again.
            lines.append(QString::fromLatin1(pattern).arg(*text));
        }
    }
    for (const SDPMedia& media : m_media) {
        if (!media.isNull()) {
            lines.append(media.toQString());
        }
    }
    const std::pair<const char*, const QStringList*> lists[] = {
        { "Uri", &m_uri },
        { "Phones", &m_phones },
        { "Info", &m_info },
    };
    for (const auto& [title, list] : lists) {
        if (!list->isEmpty()) {
            lines.append(QString::fromLatin1(title));
            // Adds the entries as separate lines below their title: two phones give three lines in
            // all.
            lines.append(*list);
        }
    }
    if (!SDPAttributesBase::isEmpty()) {
        lines.append(SDPAttributesBase::toQString());
    }
    return lines.join(QLatin1Char('\n'));
}

// Media are compared in list order. Because addMedia() sorts video to the end, one audio and one
// video medium give equal lists whichever of them was added first.
bool SDPObject::equal(const SDPObject& other) const
{
    return m_header == other.m_header && m_media == other.m_media && m_uri == other.m_uri && m_phones == other.m_phones
        && m_info == other.m_info && m_email == other.m_email && m_bandwidth == other.m_bandwidth
        && m_time == other.m_time && m_zone == other.m_zone && m_key == other.m_key;
}

// Returns copies of the matching media in list order, so changing a result does not change the
// description. The template is defined in this source file because its callers, the getMediaBy()
// overloads, are here too.
template <typename Predicate>
QList<SDPMedia> SDPObject::mediaWhere(Predicate matches) const
{
    QList<SDPMedia> result;
    for (const SDPMedia& media : m_media) {
        if (matches(media)) {
            result.append(media);
        }
    }
    return result;
}

QList<SDPMedia> SDPObject::getMediaBy(SDPMedia::Direction direction) const
{
    return mediaWhere([direction](const SDPMedia& media) { return media.direction() == direction; });
}

QList<SDPMedia> SDPObject::getMediaBy(SDPMedia::Direction direction, SDP::SDPMediaType type) const
{
    return mediaWhere(
        [direction, type](const SDPMedia& media) { return media.direction() == direction && media.type() == type; });
}

QList<SDPMedia> SDPObject::getMediaBy(SDP::SDPMediaType type) const
{
    return mediaWhere([type](const SDPMedia& media) { return media.type() == type; });
}

// value(0) gives a default-constructed SDPMedia when nothing matches, where first() would need a
// non-empty list. Callers recognise that case by isNull().
SDPMedia SDPObject::getFirstMediaBy(SDPMedia::Direction direction) const
{
    return getMediaBy(direction).value(0);
}

SDPMedia SDPObject::getFirstMediaBy(SDPMedia::Direction direction, SDP::SDPMediaType type) const
{
    return getMediaBy(direction, type).value(0);
}

SDPMedia SDPObject::getFirstMediaBy(SDP::SDPMediaType type) const
{
    return getMediaBy(type).value(0);
}

// Works because getFirstMediaBy() answers with a null description when the type is absent.
bool SDPObject::hasMedia(SDP::SDPMediaType type) const
{
    return !getFirstMediaBy(type).isNull();
}

// The size is tested first, since first() must not be called on an empty list.
bool SDPObject::isAudioCall() const
{
    return m_media.size() == 1 && m_media.first().type() == SDP::SDPMediaType::audio;
}

// With exactly two entries, finding both types means there is one of each; two audio media fail
// the video test.
bool SDPObject::isVideoCall() const
{
    return m_media.size() == 2 && hasMedia(SDP::SDPMediaType::audio) && hasMedia(SDP::SDPMediaType::video);
}

HostInfo SDPObject::hostInfo(SDP::SDPMediaType type) const
{
    // Without a medium of this type the result is a default HostInfo, which differs from the
    // refused address below, where the port is kept.
    const QList<SDPMedia> found = getMediaBy(type);
    if (found.isEmpty()) {
        return HostInfo();
    }
    const QHostAddress address = found.first().mediaIP();
    const auto port = static_cast<uint16_t>(found.first().mediaPort());
    // A null address skips the destination test and is returned with its port without a warning.
    if (!address.isNull() && !HostInfo::isMediaDestination(address)) {
        // The port stays: the medium is there, but nothing may be sent to where it says.
        qWarning() << "The media address" << address.toString() << "of the description is refused";
        return HostInfo(QHostAddress(), port);
    }
    return HostInfo(address, port);
}

HostInfo SDPObject::audioHostInfo() const
{
    return hostInfo(SDP::SDPMediaType::audio);
}

HostInfo SDPObject::videoHostInfo() const
{
    return hostInfo(SDP::SDPMediaType::video);
}

// Starting from a list with one video medium, adding audio gives audio, video. A further audio
// medium goes in front of the first, so getFirstMediaBy() then finds the one added last.
void SDPObject::addMedia(const SDPMedia& value)
{
    if (value.isNull() || !value.isValid()) {
        LibAssertion::warnInputArgument("value", "' is null or not valid!");
        return;
    }
    if (value.type() == SDP::SDPMediaType::video) {
        m_media.append(value);
    } else {
        m_media.prepend(value);
    }
}

void SDPObject::removeMedia(SDP::SDPMediaType type)
{
    // Runs backwards because removeAt() shifts the later entries down by one: removing index 0 on
    // a forward pass would move entry 1 to index 0 and skip it.
    for (int i = m_media.size() - 1; i >= 0; --i) {
        if (m_media.at(i).type() == type) {
            m_media.removeAt(i);
        }
    }
}

// Changes each medium of the type, not just the first; without a match nothing happens.
void SDPObject::setMediaPort(SDP::SDPMediaType type, uint16_t port)
{
    for (SDPMedia& media : m_media) {
        if (media.type() == type) {
            media.setMediaPort(port);
        }
    }
}

void SDPObject::updateDirection(SDP::SDPMediaType type, SDPMedia::Direction direction)
{
    for (SDPMedia& media : m_media) {
        if (media.type() == type) {
            media.setDirection(direction);
        }
    }
}

// Applies to the media of all types. Direction::none, the value a new SDPMedia starts with, is
// ruled out by the assertion.
void SDPObject::updateDirection(SDPMedia::Direction direction)
{
    LIB_ASSERT(direction != SDPMedia::Direction::none, "Current direction is not valid!");
    for (SDPMedia& media : m_media) {
        media.setDirection(direction);
    }
}

// When the type is already present, its address and port stay as they are, and the address and
// ports arguments go unused. Otherwise any type but video takes the audio branch, and addMedia()
// puts the new audio medium in front of an existing video one.
void SDPObject::insertOrUpdateDirection(
    const QHostAddress& address, const CallSessionPorts& ports, SDP::SDPMediaType type, SDPMedia::Direction direction)
{
    if (hasMedia(type)) {
        updateDirection(type, direction);
        return;
    }
    if (type == SDP::SDPMediaType::video) {
        addMedia(SDPMedia::supportedSDPMediaVideo(address, ports.videoPort(), direction));
    } else {
        addMedia(SDPMedia::supportedSDPMediaAudio(address, ports.audioPort(), direction));
    }
}

namespace {

// The session id is the current time in milliseconds since the epoch, so descriptions built in
// different milliseconds get different ids as long as the clock is not set back.
SDPHeader localHeader(const QHostAddress& address)
{
    SDPHeader header;
    header.setSessionID(QString::number(QDateTime::currentMSecsSinceEpoch()));
    header.setSessionVersion(QStringLiteral("2"));
    header.setSourceIP(address);
    return header;
}

} // namespace

// Bad arguments give a default-constructed description, which callers can detect with isNull() or
// isValid(). Port 0 is refused here although SDPMedia itself accepts it as valid.
SDPObject SDPObject::supportedSDP(const QHostAddress& address, uint16_t audioPort)
{
    if (address.isNull()) {
        LibAssertion::warnInputArgument("address", "' is null!");
        return SDPObject();
    }
    if (audioPort == 0) {
        LibAssertion::warnInputArgument("audioPort", "' is not valid!");
        return SDPObject();
    }
    SDPObject result;
    result.setHeader(localHeader(address));
    result.addMedia(SDPMedia::supportedSDPMediaAudio(address, audioPort, SDPMedia::Direction::sendrecv));
    return result;
}

SDPObject SDPObject::supportedSDP(const QHostAddress& address, uint16_t audioPort, uint16_t videoPort)
{
    // The address and audio port are tested here as well as in the audio overload called below.
    // Otherwise that overload could return an empty description, and adding video to it would
    // leave a medium without a valid header.
    if (address.isNull()) {
        LibAssertion::warnInputArgument("address", "' is null!");
        return SDPObject();
    }
    if (audioPort == 0) {
        LibAssertion::warnInputArgument("audioPort", "' is not valid!");
        return SDPObject();
    }
    if (videoPort == 0) {
        LibAssertion::warnInputArgument("videoPort", "' is not valid!");
        return SDPObject();
    }
    SDPObject result = supportedSDP(address, audioPort);
    result.addMedia(SDPMedia::supportedSDPMediaVideo(address, videoPort, SDPMedia::Direction::sendrecv));
    return result;
}
