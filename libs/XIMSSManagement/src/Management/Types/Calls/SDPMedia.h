#pragma once

#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/SDPAttributesBase.h"
#include "Types/Calls/SDPCodec.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

/// One media description of a session description, the XML element "media" with its
/// "codec" and "attr" children and its "title", "bandwidth" and "key" elements.
///
/// Valid with a type, a media address, a media port in 0..65535, a protocol and at least
/// one codec. Descriptions read from the peer are data: fromXml() refuses ports outside
/// 1..65535, payload types outside 0..127 and more than MaxAttributes attributes.
class SDPMedia : public SDPAttributesBase
{
    Q_GADGET
public:
    enum class Protocol {
        None = 0,
        udp = 1,
        tcp = 2,
        RTPAVP = 3,
        RTPSAVP = 4,
        RTPSAVPF = 5,
    };
    Q_ENUM(Protocol)

    enum class Direction {
        none = 0,
        sendrecv = 1,
        sendonly = 2,
        recvonly = 3,
        inactive = 4,
    };
    Q_ENUM(Direction)

    /// The most attributes one description read from the peer keeps.
    static constexpr int MaxAttributes = 256;

    SDP::SDPMediaType type() const { return m_type; }
    void setType(const SDP::SDPMediaType& value);
    void setType(const QString& value);
    QHostAddress mediaIP() const { return m_mediaIP; }
    void setMediaIP(const QHostAddress& value);
    /// A plain address without brackets.
    void setMediaIP(const QString& value);
    int mediaPort() const { return m_mediaPort; }
    void setMediaPort(int value);
    /// "[address]:port"; both or neither are stored.
    void setMediaIPAndPort(const QString& value);
    Protocol protocol() const { return m_protocol; }
    void setProtocol(const Protocol& value);
    void setProtocol(const QString& value);
    Direction direction() const { return m_direction; }
    void setDirection(const Direction& value) { m_direction = value; }
    void setDirection(const QString& value);
    QHostAddress rtcpIP() const { return m_rtcpIP; }
    void setRtcpIP(const QHostAddress& value);
    void setRtcpIP(const QString& value);
    int rtcpPort() const { return m_rtcpPort; }
    void setRtcpPort(int value);
    void setRtcpIPAndPort(const QString& value);
    QString getTitle() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    QString getBandwidth() const { return m_bandwidth; }
    void setBandwidth(const QString& value) { m_bandwidth = value; }
    QString getKey() const { return m_key; }
    void setKey(const QString& value) { m_key = value; }

    QList<SDPCodec> codecs() const { return m_codecs; }
    /// Appends a valid codec whose payload number is not in the list yet.
    void addCodec(const SDPCodec& value);
    bool hasCodec(int id) const;
    void removeCodecBy(int id);
    /// The codec at @p index, or the null codec.
    SDPCodec getCodecBy(int index) const;
    void clearCodecs() { m_codecs.clear(); }

    bool isNull() const;
    bool isValid() const;
    /// A video description that sends (sendrecv or sendonly).
    bool hasVideo() const;
    void clear();

    /// Same payload numbers in any order, the same attributes in order, equal fields.
    bool equal(const SDPMedia& other) const;
    bool operator==(const SDPMedia& other) const { return equal(other); }
    bool operator!=(const SDPMedia& other) const { return !equal(other); }

    /// Writes "media"; a description that is not valid is refused with a warning.
    void toXml(QXmlStreamWriter& writer) const;
    /// Handles the one element the reader stands on: "media" (its XML attributes),
    /// "codec", "attr", "title", "bandwidth", "key"; any other is ignored. The description
    /// is not cleared first.
    void fromXml(QXmlStreamReader& reader);

    QString toQString() const;

    static QString toQString(SDP::SDPMediaType value);
    static QString toQString(Protocol value);
    static QString toQString(Direction value);
    /// "audio|video", audio first; empty for an empty set.
    static QString toQString(const QFlags<SDP::SDPMediaType>& value);
    static void fromQString(const QString& source, SDP::SDPMediaType& value);
    static void fromQString(const QString& source, Protocol& value);
    static void fromQString(const QString& source, Direction& value);

    static SDPMedia supportedSDPMediaAudio(const QHostAddress& ip, int port, Direction direction);
    static SDPMedia supportedSDPMediaAudio();
    static SDPMedia supportedSDPMediaAudio(Direction direction);
    static SDPMedia supportedSDPMediaVideo(const QHostAddress& ip, int port, Direction direction);
    static SDPMedia supportedSDPMediaVideo();
    static SDPMedia supportedSDPMediaVideo(Direction direction);

private:
    SDP::SDPMediaType m_type = SDP::SDPMediaType::None;
    QHostAddress m_mediaIP;
    int m_mediaPort = -1;
    Protocol m_protocol = Protocol::None;
    Direction m_direction = Direction::none;
    QHostAddress m_rtcpIP;
    int m_rtcpPort = -1;
    QList<SDPCodec> m_codecs;
    QString m_title;
    QString m_bandwidth;
    QString m_key;
};
