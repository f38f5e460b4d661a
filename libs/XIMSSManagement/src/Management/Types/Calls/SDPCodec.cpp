/*
 * Turns codec entries into objects and back to XML, and holds the shared lists and preferences
 * from which a codec is chosen. The constructors and fromXml() pass the full name to
 * setFullName(), which splits out the parts equal() compares, while toXml() writes the unsplit
 * text back. The Register functions append to the static lists, and SDPMedia fills its default
 * offers from them in that order. So the order of registration carries meaning: the first video
 * codec is also the fallback choice.
 */
#include "Types/Calls/SDPCodec.h"

#include "Types/Calls/CallHelpers.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QStringList>

QList<SDPCodec> SDPCodec::AudioCodecs;
QList<SDPCodec> SDPCodec::VideoCodecs;
QString SDPCodec::PreferredAudioCodec;
QString SDPCodec::PreferredVideoCodec;

SDPCodec::SDPCodec(int id, const QString& fullName, const QString& format)
    : m_id(id)
    , m_format(format)
{
    // Goes through the setter because name, frequency and channel are derived there; setting
    // m_fullName alone would leave them at their defaults.
    setFullName(fullName);
}

SDPCodec::SDPCodec(int id, const QString& fullName)
    : SDPCodec(id, fullName, QString())
{
}

void SDPCodec::setID(const QString& value)
{
    LIB_ASSERT(!value.isEmpty(), "Input argument is empty!");
    bool ok = false;
    const int id = value.toInt(&ok, 10);
    // Zero is a legal RTP payload number, so failure has to be read from ok and not from the
    // result.
    if (!ok) {
        qWarning() << "Convert failed!";
        return;
    }
    m_id = id;
}

// Splits "opus/48000/2" into name "opus", frequency 48000 and channel 2. On a new codec
// "PCMU/8000" leaves the channel at 0, which equal() takes as unspecified.
void SDPCodec::setFullName(const QString& fullName)
{
    LIB_ASSERT(!fullName.isEmpty(), "Input argument is empty!");
    // Empty parts are kept so that positions hold: in "L16//2" the 2 stays the channel and does
    // not slide into the frequency's place.
    const QStringList splittedName = fullName.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    LIB_ASSERT(splittedName.count() >= 2, "Codec name is not full!");
    m_fullName = fullName;
    m_name = splittedName.value(0);
    if (splittedName.count() >= 2 && !splittedName.at(1).isEmpty()) {
        bool ok = false;
        const int frequency = splittedName.at(1).toInt(&ok, 10);
        if (ok) {
            m_frequency = frequency;
        } else {
            qWarning() << "Codec frequency convert failed! value =" << splittedName.at(1);
        }
    }
    if (splittedName.count() == 3 && !splittedName.at(2).isEmpty()) {
        bool ok = false;
        const int channel = splittedName.at(2).toInt(&ok, 10);
        if (ok) {
            m_channel = channel;
        } else {
            qWarning() << "Codec channel count convert failed! value =" << splittedName.at(2);
        }
    }
}

void SDPCodec::clear()
{
    m_id = -1;
    m_fullName.clear();
    m_format.clear();
}

void SDPCodec::fromXml(QXmlStreamReader& reader)
{
    clear();
    if (reader.name() != QLatin1String("codec")) {
        return;
    }
    QString value;
    // After clear() the id is -1, and it stays so when the attribute is missing or is not a
    // number.
    if (SDP::tryReadAttribute(reader, QStringLiteral("id"), value)) {
        setID(value);
    }
    if (SDP::tryReadAttribute(reader, QStringLiteral("name"), value)) {
        setFullName(value);
    }
    if (SDP::tryReadOptionalAttribute(reader, QStringLiteral("format"), value)) {
        setFormat(value);
    }
}

void SDPCodec::toXml(QXmlStreamWriter& writer) const
{
    if (!isValid()) {
        qWarning() << "Current '" << QStringLiteral("SDPCodec") << "' is not valid!";
        return;
    }
    // An empty element needs no writeEndElement(), and attributes can still be added until
    // something else is written.
    writer.writeEmptyElement(QStringLiteral("codec"));
    writer.writeAttribute(QStringLiteral("id"), QString::number(m_id));
    writer.writeAttribute(QStringLiteral("name"), m_fullName);
    if (!m_format.isEmpty()) {
        writer.writeAttribute(QStringLiteral("format"), m_format);
    }
}

// A channel count of 0 matches any other, so "opus/48000" equals both "opus/48000/2" and
// "opus/48000/1", although those two differ from each other.
bool SDPCodec::equal(const SDPCodec& other) const
{
    return m_name.compare(other.m_name, Qt::CaseInsensitive) == 0 && m_frequency == other.m_frequency
        && (m_channel == other.m_channel || m_channel == 0 || other.m_channel == 0);
}

QString SDPCodec::toQString() const
{
    if (isNull()) {
        return QString();
    }
    QStringList lines { QStringLiteral("SDPCodec") };
    if (m_id != -1) {
        lines.append(QStringLiteral("Id: %1").arg(m_id));
    }
    if (!m_fullName.isEmpty()) {
        lines.append(QStringLiteral("Name: %1").arg(m_fullName));
    }
    if (!m_format.isEmpty()) {
        lines.append(QStringLiteral("Format: %1").arg(m_format));
    }
    return lines.join(QLatin1Char('\n'));
}

void SDPCodec::RegisterAudioCodec(const SDPCodec& codec)
{
    AudioCodecs.append(codec);
}

void SDPCodec::RegisterVideoCodec(const SDPCodec& codec)
{
    VideoCodecs.append(codec);
}

// Returned by value, so a caller can renumber its list without changing the registered one.
QList<SDPCodec> SDPCodec::SupportedAudioCodecs()
{
    return AudioCodecs;
}

QList<SDPCodec> SDPCodec::SupportedVideoCodecs()
{
    return VideoCodecs;
}

void SDPCodec::SetPreferredAudioCodec(const QString& name)
{
    PreferredAudioCodec = name;
}

void SDPCodec::SetPreferredVideoCodec(const QString& fullName)
{
    PreferredVideoCodec = fullName;
}

// The name is compared exactly, including case, unlike in equal().
SDPCodec SDPCodec::PickPreferredAudioCodec(const QList<SDPCodec>& codecs)
{
    if (codecs.isEmpty()) {
        return SDPCodec();
    }
    for (const SDPCodec& codec : codecs) {
        if (codec.name() == PreferredAudioCodec) {
            return codec;
        }
    }
    return codecs.first();
}

// Needs the full name: with "VP8/90000" in the list, a preference of "VP8" finds nothing.
SDPCodec SDPCodec::PickPreferredVideoCodec(const QList<SDPCodec>& codecs)
{
    for (const SDPCodec& codec : codecs) {
        if (codec.fullName() == PreferredVideoCodec) {
            return codec;
        }
    }
    return VideoCodecs.isEmpty() ? SDPCodec() : VideoCodecs.first();
}

// Aligns payload numbers with the other list, since dynamic numbers may differ between two sides:
// "opus/48000/2" held as 96 becomes 111 if the reference has it as 111. Full names must match
// exactly; the looser equal() is not used.
void SDPCodec::UpdateMismatchedCodecIds(QList<SDPCodec>& codecs, const QList<SDPCodec>& reference)
{
    for (const SDPCodec& peer : reference) {
        for (SDPCodec& own : codecs) {
            if (own.fullName() == peer.fullName()) {
                own.setID(peer.id());
                break;
            }
        }
    }
}
