#include "Utils/GZArchiver.h"

#include "Utils/CRC32Hash.h"
#include "Utils/Tar/TarException.h"
#include "Utils/Tar/TarWriter.h"

#include <LibAssertion/ArgumentWarning.h>

#include <QDebug>
#include <QFile>

#include <exception>

namespace {

constexpr char OperatingSystemByte = 11;

void appendLittleEndian(QByteArray& out, quint32 value)
{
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
    if (zlib.size() < 10) {
        qCritical() << "Compress data failed!";
        return {};
    }
    CRC32Hash crc;
    crc.addData(data);

    QByteArray out;
    out.reserve(zlib.size() + 8);
    const char header[10] = { char(0x1F), char(0x8B), 8, 0, 0, 0, 0, 0, 0, OperatingSystemByte };
    out.append(header, sizeof(header));
    out.append(zlib.constData() + 6, zlib.size() - 10);
    appendLittleEndian(out, crc.crc32() ^ 0xFFFFFFFFu);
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
        if (tar.hasError()) {
            qCritical() << "Create tar file failed!";
            return false;
        }
        tar.close();
    } catch (const Tar::TarException& error) {
        qCritical().noquote() << error.text();
        return false;
    } catch (const std::exception& error) {
        qCritical().noquote() << error.what();
        return false;
    } catch (...) {
        qCritical() << "Create tar file failed!";
        return false;
    }
    const QByteArray compressed = compress(readAll(destinationFilePath), level);
    if (!tryWriteData(destinationFilePath, compressed)) {
        qCritical() << "Write compressed data failed!";
        return false;
    }
    return true;
}
