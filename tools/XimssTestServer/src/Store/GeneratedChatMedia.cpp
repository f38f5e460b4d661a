/*
 * Gives generated messages pins, files, links, replies and forwards, chosen by the message number
 * alone, so that a number gets the same kind of extra each time. One message in 20 is dressed, in
 * a cycle of eight kinds that repeats every 160 messages. File contents are made in memory and
 * reused: a PNG drawn once and filler blocks kept by size and fill character. The content goes
 * into the files map and its description into the message, tied together by the file id.
 */
#include "Store/GeneratedChatMedia.h"

#include "Handlers/Chat/ChatActions.h"

#include <QJsonArray>
#include <QJsonObject>

namespace XimssTest {

namespace {

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast prevents sign extension: where char is signed, the byte 0x89 would become
        // 0xFFFFFF89 and disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first: 320 becomes 00 00 01 40.
void appendBigEndian(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(char((value >> shift) & 0xFF));
    }
}

// The length counts the data alone, but the checksum covers the type and the data, hence the
// joined copy. The type must be a four-letter string.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

/// A picture of 320 x 240 (RGB, a diagonal colour ramp), written as PNG without the GUI
/// library: rows of filter byte 0, compressed as one zlib stream (qCompress without its
/// length prefix).
const QByteArray& picture()
{
    // The picture is drawn on the first call and kept, so the returned reference stays valid and
    // later calls cost nothing.
    static const QByteArray png = []() {
        constexpr int width = 320;
        constexpr int height = 240;
        QByteArray rows;
        // 240 rows of 1 + 960 bytes make 230,640 bytes.
        rows.reserve(height * (1 + width * 3));
        for (int y = 0; y < height; ++y) {
            rows.append(char(0));
            for (int x = 0; x < width; ++x) {
                // Integer division keeps each channel within a byte: red runs from 40 to 239,
                // green from 90 to 209 and blue from 200 down to 101.
                rows.append(char(40 + x * 200 / width));
                rows.append(char(90 + y * 120 / height));
                rows.append(char(200 - (x + y) * 100 / (width + height)));
            }
        }
        QByteArray header;
        appendBigEndian(header, width);
        appendBigEndian(header, height);
        // The rest of the header: 8 bits per channel, colour type 2 (RGB), then the standard
        // compression and filter methods and no interlacing.
        header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
        QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
        appendChunk(bytes, "IHDR", header);
        appendChunk(bytes, "IDAT", qCompress(rows).mid(4));
        appendChunk(bytes, "IEND", QByteArray());
        return bytes;
    }();
    return png;
}

/// Bytes of a made-up media file of @p size: only their length and type matter to the client.
const QByteArray& filler(int size, char fill)
{
    // QByteArray copies share their data, so the many messages with the same kind of file use one
    // block.
    static QMap<QPair<int, char>, QByteArray> cache;
    auto found = cache.find({ size, fill });
    if (found == cache.end()) {
        found = cache.insert({ size, fill }, QByteArray(size, fill));
    }
    return *found;
}

QJsonObject describe(const QString& name, const QString& type, const QByteArray& data, const QString& fileId)
{
    return QJsonObject { { QStringLiteral("name"), name }, { QStringLiteral("size"), data.size() },
        { QStringLiteral("fileID"), fileId }, { QStringLiteral("type"), type } };
}

} // namespace

// The message's id, sender and text must be set before the call: pins, files, replies and forwards
// refer to the id, and the link's offset is counted from the text.
void GeneratedChatMedia::dress(
    ChatMessage& message, int number, Chat& chat, QMap<QString, ChatFile>& files, ChatStore& store)
{
    // Tested before the early return, though 5000 is a multiple of 20, so a pinned message is
    // dressed too: 5000 / 20 = 250, and 250 % 8 = 2 makes it a voice message.
    if (number % 5000 == 0) {
        chat.pins.append(message.id);
    }
    if (number % 20 != 0) {
        return;
    }
    auto attach = [&](const QString& name, const QString& type, const QByteArray& data, const QJsonObject& more = {}) {
        // Each attachment gets its own id, even when its bytes are the same as another's.
        const QString fileId = ChatActions::newFileId(store);
        files.insert(fileId, ChatFile { data, type, chat.name, message.id });
        QJsonObject file = describe(name, type, data, fileId);
        for (auto it = more.constBegin(); it != more.constEnd(); ++it) {
            file.insert(it.key(), it.value());
        }
        message.files.append(file);
    };
    // Message 20 gives 1 (notes), 40 gives 2 (voice) and 160 gives 0 (picture).
    switch ((number / 20) % 8) {
    case 0:
        attach(QStringLiteral("picture-%1.png").arg(number), QStringLiteral("image/png"), picture(),
            { { QStringLiteral("width"), 320 }, { QStringLiteral("height"), 240 } });
        break;
    case 1:
        attach(QStringLiteral("notes-%1.txt").arg(number), QStringLiteral("text/plain"),
            QByteArray("Notes of the meeting\nfirst point\nsecond point\n"));
        break;
    case 2:
        attach(QStringLiteral("voice-%1.ogg").arg(number), QStringLiteral("audio/ogg"), filler(4096, 'v'),
            { { QStringLiteral("attr"), QStringLiteral("audioMsg") } });
        // A voice message carries no text, so the generated one is removed.
        message.body.clear();
        break;
    case 3:
        attach(QStringLiteral("song-%1.mp3").arg(number), QStringLiteral("audio/mpeg"), filler(8192, 'a'));
        break;
    case 4:
        attach(QStringLiteral("clip-%1.mp4").arg(number), QStringLiteral("video/mp4"), filler(16384, 'm'),
            { { QStringLiteral("width"), 640 }, { QStringLiteral("height"), 360 } });
        break;
    case 5: {
        const QString link = QStringLiteral("https://example.test/news/%1").arg(number);
        // Taken before the text grows, plus one for the space: a body of 5 characters puts the
        // link at offset 6.
        const qint64 offset = message.body.size() + 1;
        message.body += QLatin1Char(' ') + link;
        message.objects.append(
            QJsonObject { { QStringLiteral("type"), QStringLiteral("link") }, { QStringLiteral("src"), link },
                { QStringLiteral("offset"), offset }, { QStringLiteral("length"), link.size() } });
        break;
    }
    case 6:
        // Points seven messages back, such as from 120 to 113, and never below 1, so early
        // messages do not get a zero or negative id.
        message.replyId = qMax<qint64>(1, message.id - 7);
        break;
    default:
        // The second participant counts as the original sender; a chat with fewer than two falls
        // back to the message's own sender.
        message.origFrom = chat.participants().value(1, message.from);
        message.origChatName = chat.name;
        message.origMsgId = qMax<qint64>(1, message.id - 11);
        break;
    }
}

} // namespace XimssTest
