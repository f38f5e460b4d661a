#pragma once

#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/CallSessionPorts.h"
#include "Types/Calls/HostInfo.h"
#include "Types/Calls/SDPAttributesBase.h"
#include "Types/Calls/SDPHeader.h"
#include "Types/Calls/SDPMedia.h"

#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

#include <cstdint>

/// A whole session description of a call in the server's XML form: the element "sdp"
/// with the header's XML attributes, then the session-level "attr" elements, "email",
/// "bandwidth", "time", "zone", "key", "info", "uri", "phone" and the "media" elements.
///
/// A value type, registered as "SDPObject" so that it travels in queued signals. Valid
/// with a valid header and at least one media description, all of them valid.
///
/// What fromXml() reads comes from the peer and the server: texts longer than
/// MaxSourceLength are refused whole, and at most MaxMedia media descriptions,
/// MaxAttributes session-level attributes and MaxListEntries entries of each list are
/// kept (see SDPMedia for the bounds of one media description).
class SDPObject : public SDPAttributesBase
{
public:
    static constexpr int MaxSourceLength = 256 * 1024;
    static constexpr int MaxMedia = 8;
    static constexpr int MaxAttributes = 256;
    static constexpr int MaxListEntries = 64;

    SDPObject() = default;
    ~SDPObject() override;
    SDPObject(const SDPObject&) = default;
    SDPObject& operator=(const SDPObject&) = default;

    SDPHeader& header() { return m_header; }
    const SDPHeader& header() const { return m_header; }
    void setHeader(const SDPHeader& value) { m_header = value; }

    /// The list itself; entries changed or added through it bypass addMedia().
    QList<SDPMedia>& media() { return m_media; }
    const QList<SDPMedia>& media() const { return m_media; }
    bool hasMedia() const { return !m_media.isEmpty(); }

    QStringList& uri() { return m_uri; }
    const QStringList& uri() const { return m_uri; }
    QStringList& phones() { return m_phones; }
    const QStringList& phones() const { return m_phones; }
    QStringList& info() { return m_info; }
    const QStringList& info() const { return m_info; }
    /// Each refuses an empty value.
    void addUri(const QString& value);
    void addPhone(const QString& value);
    void addInfo(const QString& value);

    QString email() const { return m_email; }
    /// Refuses an empty value.
    void setEmail(const QString& value);
    QString bandwidth() const { return m_bandwidth; }
    void setBandwidth(const QString& value) { m_bandwidth = value; }
    QString time() const { return m_time; }
    void setTime(const QString& value) { m_time = value; }
    QString zone() const { return m_zone; }
    void setZone(const QString& value) { m_zone = value; }
    QString key() const { return m_key; }
    void setKey(const QString& value) { m_key = value; }

    bool isNull() const;
    bool isValid() const;
    void clear();

    /// Writes "sdp" into the open writer; a description that is not valid is refused
    /// with a warning and nothing is written.
    void toXml(QXmlStreamWriter& writer) const;
    /// The "sdp" element alone (no XML declaration), with line breaks and indentation
    /// when @p autoFormatting is set; a null string for a description that is not valid.
    QString toXml(bool autoFormatting) const;
    /// Replaces the description by the one read from @p source, in which the "sdp"
    /// element may stand inside a larger document (a whole call event). An empty source
    /// leaves the description unchanged; malformed text stops the reading and keeps what
    /// was read before it.
    void fromXml(const QString& source);

    QString toQString() const;

    /// Headers, media in order, the three lists and the five texts; the session-level
    /// attributes take no part.
    bool equal(const SDPObject& other) const;
    bool operator==(const SDPObject& other) const { return equal(other); }
    bool operator!=(const SDPObject& other) const { return !equal(other); }

    QList<SDPMedia> getMediaBy(SDPMedia::Direction direction) const;
    QList<SDPMedia> getMediaBy(SDPMedia::Direction direction, SDP::SDPMediaType type) const;
    QList<SDPMedia> getMediaBy(SDP::SDPMediaType type) const;
    SDPMedia getFirstMediaBy(SDPMedia::Direction direction) const;
    SDPMedia getFirstMediaBy(SDPMedia::Direction direction, SDP::SDPMediaType type) const;
    SDPMedia getFirstMediaBy(SDP::SDPMediaType type) const;
    bool hasMedia(SDP::SDPMediaType type) const;
    /// Exactly one media description, of type audio.
    bool isAudioCall() const;
    /// Exactly two media descriptions, one audio and one video.
    bool isVideoCall() const;
    /// Where the first audio (video) medium is received. An address no media may go to
    /// (HostInfo::isMediaDestination()) comes back null, with the medium's port.
    HostInfo audioHostInfo() const;
    HostInfo videoHostInfo() const;

    /// Adds a valid description: video at the end, any other type at the front.
    void addMedia(const SDPMedia& value);
    void removeMedia(SDP::SDPMediaType type);
    void setMediaPort(SDP::SDPMediaType type, uint16_t port);
    void updateDirection(SDP::SDPMediaType type, SDPMedia::Direction direction);
    void updateDirection(SDPMedia::Direction direction);
    /// updateDirection(type, direction) when a description of @p type exists; otherwise
    /// adds the client's supported description of that type on @p address and the port
    /// of @p ports with @p direction.
    void insertOrUpdateDirection(const QHostAddress& address, const CallSessionPorts& ports, SDP::SDPMediaType type,
        SDPMedia::Direction direction);

    /// The client's capabilities for an audio call: session id from the clock, version
    /// "2", source @p address, one audio description with every registered audio codec.
    static SDPObject supportedSDP(const QHostAddress& address, uint16_t audioPort);
    /// The same with a video description on @p videoPort.
    static SDPObject supportedSDP(const QHostAddress& address, uint16_t audioPort, uint16_t videoPort);

private:
    template <typename Predicate>
    QList<SDPMedia> mediaWhere(Predicate matches) const;
    HostInfo hostInfo(SDP::SDPMediaType type) const;
    void writeBody(QXmlStreamWriter& writer) const;
    void readMedia(QXmlStreamReader& reader);
    void addListEntry(QStringList& list, const QString& value, const char* listName);

    SDPHeader m_header;
    QList<SDPMedia> m_media;
    QStringList m_uri;
    QStringList m_phones;
    QStringList m_info;
    QString m_email;
    QString m_bandwidth;
    QString m_time;
    QString m_zone;
    QString m_key;
};

Q_DECLARE_METATYPE(SDPObject)
