/*
 * Builds gzip files from a fixed ten-byte header, raw DEFLATE data and a trailer with the CRC-32
 * and length of the input. compress() does this in memory and tryCompressFile() in chunks, both
 * with CRC32Hash for the sum. tryCompress() lets a TarWriter put a plain tar at the destination
 * path and then has tryCompressFile() replace it with its compressed form. Failures are logged and
 * reported as false or an empty array, and exceptions raised while the tar is written end in
 * tryCompress().
 */
#include "TolvaneRunner/Utils/GZArchiver.h"

#include "TolvaneRunner/Utils/CRC32Hash.h"
#include "TolvaneRunner/Utils/Tar/TarException.h"
#include "TolvaneRunner/Utils/Tar/TarWriter.h"

#include <LibAssertion/ArgumentWarning.h>

#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <zlib.h>

#include <exception>

namespace {

constexpr char OperatingSystemByte = 11;
// One MiB per read, small enough for the casts to int and uInt in the compression loop.
constexpr qint64 ChunkSize = 1 << 20;

QByteArray gzipHeader()
{
    // The flags byte after the method 8 is zero, so no optional fields follow and the DEFLATE data
    // starts right at byte 10. The next four zeros are the modification time, where zero means
    // none is recorded.
    const char header[10] = { char(0x1F), char(0x8B), 8, 0, 0, 0, 0, 0, 0, OperatingSystemByte };
    return QByteArray(header, sizeof(header));
}

void appendLittleEndian(QByteArray& out, quint32 value)
{
    // Lowest byte first, as the gzip trailer needs: 0x12345678 is appended as 78 56 34 12.
    for (int i = 0; i < 4; ++i) {
        out.append(char((value >> (8 * i)) & 0xFFu));
    }
}

} // namespace

QByteArray GZArchiver::compress(const QByteArray& data, int level)
{
    if (data.isEmpty()) {
        LibAssertion::warnInputArgument("data", "' is empty!");
        return {};
    }
    // Qt's form: 4-byte length, 2-byte zlib header, raw DEFLATE data, 4-byte Adler-32.
    const QByteArray zlib = qCompress(data, level);
    // Ten bytes are the framing alone (4 + 2 + 4). With fewer, the payload length computed below
    // would be negative.
    if (zlib.size() < 10) {
        qCritical() << "Compress data failed!";
        return {};
    }
    CRC32Hash crc;
    crc.addData(data);

    QByteArray out;
    // This is the exact final size: the ten framing bytes dropped are replaced by ten header
    // bytes, and the trailer adds eight.
    out.reserve(zlib.size() + 8);
    out.append(gzipHeader());
    out.append(zlib.constData() + 6, zlib.size() - 10);
    // crc32() returns the register before its final inversion, so the inversion is done here.
    appendLittleEndian(out, crc.crc32() ^ 0xFFFFFFFFu);
    // The trailer holds the uncompressed length modulo 2^32.
    appendLittleEndian(out, quint32(quint64(data.size()) & 0xFFFFFFFFu));
    return out;
}

QByteArray GZArchiver::readAll(const QString& filePath)
{
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument("filePath", "' is empty!");
        return {};
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Open file failed! Error text: " + file.errorString();
        return {};
    }
    // An empty file and one that fails to open both give an empty array; only the log tells them
    // apart.
    return file.readAll();
}

bool GZArchiver::tryWriteData(const QString& filePath, const QByteArray& data)
{
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument("filePath", "' is empty!");
        return false;
    }
    if (data.isEmpty()) {
        LibAssertion::warnInputArgument("data", "' is empty!");
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCritical().noquote() << "Open file failed! Error text: " + file.errorString();
        return false;
    }
    // QFile buffers writes, so a full disk may show only at the flush; checking both catches it
    // before success is reported.
    if (file.write(data) != data.size() || !file.flush()) {
        qCritical().noquote() << "Write data to file '" + filePath + "' failed!";
        file.close();
        return false;
    }
    file.close();
    return true;
}

bool GZArchiver::tryCompress(const QList<QFileInfo>& files, const QString& destinationFilePath, int level)
{
    if (files.isEmpty()) {
        LibAssertion::warnInputArgument("files", "' is empty!");
        return false;
    }
    if (destinationFilePath.isEmpty()) {
        LibAssertion::warnInputArgument("destinationFilePath", "' is empty!");
        return false;
    }
    const QString suffix = QStringLiteral("tar.gz");
    // completeSuffix() is everything after the first dot of the file name, so "logs.tar.gz" passes
    // while "logs.1.tar.gz" is refused.
    if (QFileInfo(destinationFilePath).completeSuffix() != suffix) {
        qCritical().noquote() << "Input argument '" + QStringLiteral("destinationFilePath")
                + "' has not valid suffix! Valid suffix is '" + suffix + "'!";
        return false;
    }
    try {
        Tar::TarWriter tar;
        tar.open(destinationFilePath);
        for (const QFileInfo& file : files) {
            tar.writeFile(file, file.fileName());
        }
        // Has to be asked before close(), because hasError() throws once the stream is closed.
        if (tar.hasError()) {
            qCritical() << "Create tar file failed!";
            return false;
        }
        // Writes the end marker and releases the file, which is the source of the compression step
        // below.
        tar.close();
    } catch (const Tar::TarException& error) {
        // TarException derives from std::exception, so this handler must stand first to be
        // reached.
        qCritical().noquote() << error.text();
        return false;
    } catch (const std::exception& error) {
        qCritical().noquote() << error.what();
        return false;
    } catch (...) {
        qCritical() << "Create tar file failed!";
        return false;
    }
    if (!tryCompressFile(destinationFilePath, destinationFilePath, level)) {
        qCritical() << "Write compressed data failed!";
        return false;
    }
    return true;
}

bool GZArchiver::tryCompressFile(const QString& sourcePath, const QString& destinationPath, int level)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Open file failed! Error text: " + source.errorString();
        return false;
    }
    if (source.size() == 0) {
        LibAssertion::warnInputArgument("data", "' is empty!");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the destination only at commit(). That
    // lets the source be read to its end even when both paths are the same.
    QSaveFile destination(destinationPath);
    if (!destination.open(QIODevice::WriteOnly)) {
        qCritical().noquote() << "Open file failed! Error text: " + destination.errorString();
        return false;
    }
    z_stream stream {};
    // Raw DEFLATE data (negative window bits): the gzip header and trailer are our own.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        qCritical() << "Compress data failed!";
        // Leaving without commit() discards the temporary file, and the destination keeps its
        // content.
        return false;
    }
    CRC32Hash crc;
    quint64 total = 0;
    QByteArray in(int(ChunkSize), Qt::Uninitialized);
    QByteArray out(int(ChunkSize), Qt::Uninitialized);
    bool ok = destination.write(gzipHeader()) == 10;
    bool finished = false;
    // Runs until deflate reports the end of its stream, one pass after the last data. A source of
    // 2.5 MiB gives reads of 1, 1 and 0.5 MiB, then a read of 0 bytes that switches to Z_FINISH.
    while (ok && !finished) {
        const qint64 got = source.read(in.data(), ChunkSize);
        if (got < 0) {
            ok = false;
            break;
        }
        // The last pass has no data, and addData() would log a warning for a zero length.
        if (got > 0) {
            crc.addData(in.constData(), int(got));
            total += quint64(got);
        }
        const int flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(got);
        // A full output buffer may mean that more output is pending, so deflate is called again
        // until it leaves room. Only then is the input chunk used up and may the buffer be
        // refilled.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            const int result = deflate(&stream, flush);
            // Z_BUF_ERROR is deliberately not treated as a failure: it only says that no progress
            // was possible, as when the previous call had filled the buffer exactly.
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            const qint64 produced = out.size() - qint64(stream.avail_out);
            if (produced > 0 && destination.write(out.constData(), produced) != produced) {
                ok = false;
                break;
            }
            finished = result == Z_STREAM_END;
        } while (stream.avail_out == 0);
    }
    // Reached on success and on failure alike, since the loop leaves by break and not by return;
    // it frees zlib's state.
    deflateEnd(&stream);
    if (ok) {
        QByteArray trailer;
        appendLittleEndian(trailer, crc.crc32() ^ 0xFFFFFFFFu);
        appendLittleEndian(trailer, quint32(total & 0xFFFFFFFFu));
        ok = destination.write(trailer) == trailer.size();
    }
    // Must come before commit(): with equal paths, Windows would refuse to replace a file that is
    // still open here.
    source.close();
    if (!ok || !destination.commit()) {
        destination.cancelWriting();
        qCritical().noquote() << "Write data to file '" + destinationPath + "' failed!";
        return false;
    }
    return true;
}
