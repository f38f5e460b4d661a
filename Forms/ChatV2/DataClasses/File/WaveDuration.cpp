/*
 * Computes a WAV file's playing time by walking the RIFF chunks in its first 64 KiB: the format
 * chunk gives the byte rate, the data chunk the byte count.
 */
#include "Forms/ChatV2/DataClasses/File/WaveDuration.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace WaveDuration {

namespace {

constexpr qint64 HeaderBytes = 64 * 1024;

quint32 le32(const QByteArray& bytes, int at)
{
    // Does no bounds check: callers make sure that four bytes exist at this offset.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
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
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    quint32 byteRate = 0;
    // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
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
            // With a named size of 0xFFFFFFFF and 64000 bytes after the chunk header, 64000 is
            // used; at 32000 bytes per second that gives 2000 ms.
            const qint64 bytes = qMin<qint64>(size, held);
            if (bytes <= 0) {
                return std::nullopt;
            }
            return bytes * 1000 / byteRate;
        }
        // Chunks are padded to an even size.
        const qint64 next = qint64(body) + size + (size & 1);
        // Also keeps the cast below in range, as the head has at most 65536 bytes.
        if (next > head.size()) {
            return std::nullopt;
        }
        at = int(next);
    }
    return std::nullopt;
}

} // namespace WaveDuration
