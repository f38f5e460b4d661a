#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

/// One codec of a media description: the RTP payload type number, the full name as an
/// rtpmap entry has it ("opus/48000/2", from which name, clock rate and channel count are
/// derived) and the format parameters. Valid with a full name.
///
/// The class also keeps the process-wide tables of supported codecs and the preferred
/// codecs. They are filled once at start-up, before the first call, and only read after;
/// they are not locked.
class SDPCodec
{
public:
    SDPCodec() = default;
    SDPCodec(int id, const QString& fullName, const QString& format);
    SDPCodec(int id, const QString& fullName);

    int id() const { return m_id; }
    void setID(int value) { m_id = value; }
    /// Reads a decimal number; other text keeps the id with the warning "Convert failed!".
    void setID(const QString& value);
    QString fullName() const { return m_fullName; }
    void setFullName(const QString& fullName);
    QString name() const { return m_name; }
    int frequency() const { return m_frequency; }
    int channel() const { return m_channel; }
    QString format() const { return m_format; }
    void setFormat(const QString& value) { m_format = value; }

    bool isNull() const { return m_id == -1 && m_fullName.isEmpty() && m_format.isEmpty(); }
    bool isValid() const { return !m_fullName.isEmpty(); }
    /// Resets id, full name and format; name, frequency and channel keep their values.
    void clear();

    /// Clears the codec and reads the "codec" element the reader stands on (another
    /// element leaves it cleared). The reader is not advanced.
    void fromXml(QXmlStreamReader& reader);
    /// Writes the empty element "codec"; a codec that is not valid is refused.
    void toXml(QXmlStreamWriter& writer) const;

    /// Same name ignoring case, same clock rate, same channel count or one of them 0; the
    /// payload number and the format play no part.
    bool equal(const SDPCodec& other) const;
    bool operator==(const SDPCodec& other) const { return equal(other); }
    bool operator!=(const SDPCodec& other) const { return !equal(other); }

    QString toQString() const;

    static QList<SDPCodec> AudioCodecs;
    static QList<SDPCodec> VideoCodecs;
    /// Compared with name().
    static QString PreferredAudioCodec;
    /// Compared with fullName().
    static QString PreferredVideoCodec;

    static void RegisterAudioCodec(const SDPCodec& codec);
    static void RegisterVideoCodec(const SDPCodec& codec);
    static QList<SDPCodec> SupportedAudioCodecs();
    static QList<SDPCodec> SupportedVideoCodecs();
    static void SetPreferredAudioCodec(const QString& name);
    static void SetPreferredVideoCodec(const QString& fullName);

    /// The first codec named as the preferred audio codec, else the list's first; the
    /// null codec for an empty list.
    static SDPCodec PickPreferredAudioCodec(const QList<SDPCodec>& codecs);
    /// The first codec whose full name is the preferred video codec, else the first
    /// supported video codec (which need not be in the list), else the null codec.
    static SDPCodec PickPreferredVideoCodec(const QList<SDPCodec>& codecs);
    /// Gives every codec of @p codecs whose full name equals that of a codec of
    /// @p reference that codec's payload number.
    static void UpdateMismatchedCodecIds(QList<SDPCodec>& codecs, const QList<SDPCodec>& reference);

private:
    int m_id = -1;
    QString m_fullName;
    QString m_name;
    int m_frequency = 0;
    int m_channel = 0;
    QString m_format;
};
