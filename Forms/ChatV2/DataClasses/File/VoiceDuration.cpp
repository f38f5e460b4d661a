#include "Forms/ChatV2/DataClasses/File/VoiceDuration.h"

#include <QByteArray>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

namespace VoiceDuration {

namespace {

constexpr qint64 HeaderBytes = 64 * 1024;

quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

std::optional<qint64> ofWave(const QFile& file, const QByteArray& head)
{
    quint32 byteRate = 0;
    int at = 12;
    while (at + 8 <= head.size()) {
        const QByteArray id = head.mid(at, 4);
        const quint32 size = le32(head, at + 4);
        const int body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= head.size()) {
            byteRate = le32(head, body + 8);
        } else if (id == "data") {
            if (byteRate == 0) {
                return std::nullopt;
            }
            // A recording cut short (or still being written) may name more, or 0xFFFFFFFF:
            // what the file holds counts.
            const qint64 held = qMax<qint64>(0, file.size() - body);
            const qint64 bytes = qMin<qint64>(size, held);
            if (bytes <= 0) {
                return std::nullopt;
            }
            return bytes * 1000 / byteRate;
        }
        // Chunks are padded to an even size.
        const qint64 next = qint64(body) + size + (size & 1);
        if (next > head.size()) {
            return std::nullopt;
        }
        at = int(next);
    }
    return std::nullopt;
}

quint64 le64(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

quint16 le16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// An Ogg page: "OggS", version, type, granule position (64 bits), serial number, sequence
// number, checksum, the segment count and the segment table, then the packets.
constexpr int OggPageHeader = 27;

/// The rate of the first stream's granule positions and the granules to pass over at its start
/// (Opus: 48 kHz and its pre-skip; Vorbis: its sample rate and none), and its serial number.
struct OggStream
{
    quint32 serial = 0;
    quint32 rate = 0;
    quint64 skip = 0;
};

std::optional<OggStream> firstOggStream(const QByteArray& head)
{
    if (head.size() < OggPageHeader || !head.startsWith("OggS")) {
        return std::nullopt;
    }
    const int segments = static_cast<uchar>(head.at(26));
    const int packet = OggPageHeader + segments;
    if (packet > head.size()) {
        return std::nullopt;
    }
    OggStream stream;
    stream.serial = le32(head, 14);
    const QByteArray data = head.mid(packet, 32);
    if (data.startsWith("OpusHead") && data.size() >= 12) {
        stream.rate = 48000;
        stream.skip = le16(data, 10);
    } else if (data.startsWith("\x01vorbis") && data.size() >= 16) {
        stream.rate = le32(data, 12);
    } else {
        return std::nullopt;
    }
    if (stream.rate == 0) {
        return std::nullopt;
    }
    return stream;
}

std::optional<qint64> ofOgg(QFile& file, const QByteArray& head)
{
    const std::optional<OggStream> stream = firstOggStream(head);
    if (!stream) {
        return std::nullopt;
    }
    const qint64 from = qMax<qint64>(0, file.size() - HeaderBytes);
    if (!file.seek(from)) {
        return std::nullopt;
    }
    const QByteArray tail = file.read(HeaderBytes);
    // The last page of the stream that ends a packet tells how many samples came before it.
    for (int at = tail.lastIndexOf("OggS"); at >= 0; at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1) {
        if (at + OggPageHeader > tail.size() || le32(tail, at + 14) != stream->serial) {
            continue;
        }
        const quint64 granule = le64(tail, at + 6);
        if (granule == ~quint64(0)) {
            continue;
        }
        // More than a day of sound is no voice message: a damaged or forged page.
        if (granule <= stream->skip || (granule - stream->skip) / stream->rate > 24 * 3600) {
            return std::nullopt;
        }
        return qint64((granule - stream->skip) * 1000 / stream->rate);
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> ofFile(const QString& path)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray head = file.read(HeaderBytes);
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") {
        return ofWave(file, head);
    }
    return ofOgg(file, head);
}

QFuture<std::optional<qint64>> ofFileLater(const QString& path)
{
    return QtConcurrent::run([path]() { return ofFile(path); });
}

} // namespace VoiceDuration
