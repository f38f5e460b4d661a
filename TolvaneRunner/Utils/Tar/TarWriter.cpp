/*
 * Writes a tar archive front to back into one file stream: a header block per entry, a file's
 * content padded to whole blocks, and an end marker on close(). open() has to come before the
 * entries. Bad arguments and a closed stream raise TarException, while a failed write only marks
 * the stream, so callers must ask hasError() before they close. TarHeaderWriter fills the headers.
 */
#include "TolvaneRunner/Utils/Tar/TarWriter.h"

#include "TolvaneRunner/Utils/Tar/TarException.h"

#include <QFile>

#include <vector>

namespace Tar {

namespace {

/// The copy's chunk: large enough that copying is bound by the disk, not by calls.
constexpr unsigned CopyBufferSize = 256 * 1024;

} // namespace

TarWriter::TarWriter() = default;

TarWriter::~TarWriter()
{
    // An archive abandoned by an exception or early return still gets its end marker and releases
    // its file.
    close();
}

void TarWriter::open(const QString& filePath)
{
    TAR_THROW_IF(filePath.isEmpty(), "Invalid file path!");
    // An archive still open is finished first, so one writer can produce several in turn.
    if (_writer.is_open()) {
        close();
    }
    // Drops error marks left by an earlier archive, so that hasError() speaks only of the new one.
    _writer.clear();
    _writer.open(QFile::encodeName(filePath).toStdString(), std::ios::binary | std::ios::out | std::ios::trunc);
    TAR_THROW_IF(!_writer.is_open(), "Write stream is't open!");
}

bool TarWriter::isOpen() const
{
    return _writer.is_open();
}

bool TarWriter::hasError() const
{
    TAR_THROW_IF(!_writer.is_open(), "Write stream is't open!");
    return !_writer.good();
}

void TarWriter::writeFile(const QFileInfo& file, const QString& tarName)
{
    TAR_THROW_IF(!_writer.is_open(), "Write stream is't open!");
    TAR_THROW_IF(!file.isFile(), "This is't file!");
    TAR_THROW_IF(!file.exists(), "File is't exists!");
    TAR_THROW_IF(tarName.isEmpty(), "Tar name is empty!");
    const quint64 fileSize = quint64(file.size());
    // Checked before the header is written: a larger size would be stored as 0, and a reader would
    // then take the content for the next header. The limit is 8589934591 bytes.
    TAR_THROW_IF(fileSize > TarHeaderWriter::largestOctal(12), "File is too large!");
    writeTarHeader(tarName, TarEntryType::RegularFile, file);
    // An empty file is a header alone; both helpers refuse a size of zero.
    if (fileSize > 0) {
        readWriteHelper(file.absoluteFilePath(), fileSize);
        fill(fileSize);
    }
}

void TarWriter::writeDir(const QFileInfo& dir, const QString& tarName)
{
    TAR_THROW_IF(!_writer.is_open(), "Write stream is't open!");
    TAR_THROW_IF(!dir.isDir(), "This is't dir!");
    TAR_THROW_IF(!dir.exists(), "Dir is't exists!");
    TAR_THROW_IF(tarName.isEmpty(), "Tar name is empty!");
    writeTarHeader(tarName, TarEntryType::Directory, dir);
}

void TarWriter::close()
{
    if (!_writer.is_open()) {
        return;
    }
    // Must precede the closing of the stream. The check above makes a second close() do nothing,
    // so the marker is not written twice.
    writeFooter();
    _writer.close();
}

quint64 TarWriter::getBlocksCount(quint64 fileSize, unsigned bufferSize)
{
    TAR_THROW_IF(fileSize == 0, "File size equal zero!");
    TAR_THROW_IF(bufferSize == 0, "Buffer size equal zero!");
    // Rounds up: 600000 bytes with a buffer of 262144 take 3 blocks, the last one holding 75712
    // bytes.
    return (fileSize + bufferSize - 1) / bufferSize;
}

void TarWriter::writeTarHeader(const QString& name, TarEntryType type, const QFileInfo& info)
{
    TAR_THROW_IF(name.isEmpty(), "Tar name is empty!");
    TAR_THROW_IF(type == TarEntryType::None, "Invalid tar type!");
    TAR_THROW_IF(name.length() > MaxFileNameLength, "Invalid tar name length!");
    // The block is completed in memory and written at the end, so a refused name or owner raises
    // its exception before any byte of the entry reaches the archive.
    TarHeader header;
    TarHeaderWriter writer(header);
    writer.writeFileName(name);
    writer.writePermissions(info.permissions());
    writer.writeMagic(QStringLiteral("ustar"));
    writer.writeVersion(QStringLiteral("00"));
    writer.writeOwnerID(info.ownerId());
    writer.writeGroupID(info.groupId());
    // A directory has no content in the archive, though the file system may report a size for it.
    writer.writeFileSize(type == TarEntryType::Directory ? 0 : quint64(info.size()));
    writer.writeOwner(info.owner());
    writer.writeGroup(info.group());
    writer.writeLastModified(info.lastModified());
    writer.writeFileType(type);
    writer.writeDevMajor(0);
    writer.writeDevMinor(0);
    // Has to stay the last field written, since the sum covers all the others.
    writer.writeChecksum(calculateChecksum(header));
    _writer.write(header.bytes.data(), BlockSize);
}

void TarWriter::readWriteHelper(const QString& filePath, quint64 fileSize)
{
    TAR_THROW_IF(filePath.isEmpty(), "File path is empty!");
    TAR_THROW_IF(fileSize == 0, "Invalid file size!");
    std::ifstream reader(QFile::encodeName(filePath).toStdString(), std::ios::binary | std::ios::in);
    TAR_THROW_IF(!reader.is_open(), "Read stream is't open!");
    std::vector<char> buffer(CopyBufferSize);
    const quint64 blocks = getBlocksCount(fileSize, CopyBufferSize);
    for (quint64 block = 0; block < blocks; ++block) {
        const quint64 offset = block * CopyBufferSize;
        // Limits the copy to the size in the header, so bytes appended to the file meanwhile, as
        // in a log in use, are left out.
        const auto wanted = std::streamsize(qMin<quint64>(CopyBufferSize, fileSize - offset));
        reader.read(buffer.data(), wanted);
        const std::streamsize got = reader.gcount();
        // A file that became shorter since its header: the entry still carries the header's
        // size, the missing bytes are zeros.
        std::fill(buffer.begin() + got, buffer.begin() + wanted, char(0));
        _writer.write(buffer.data(), wanted);
    }
}

void TarWriter::fill(quint64 fileSize)
{
    TAR_THROW_IF(fileSize == 0, "Invalid file size!");
    // Content must end on a block boundary: 1300 bytes leave a rest of 276, so 236 zeros follow.
    // With no rest nothing may be added, as a whole zero block would look like the start of the
    // end marker.
    const quint64 rest = fileSize % BlockSize;
    if (rest == 0) {
        return;
    }
    static const char zeros[BlockSize] = {};
    _writer.write(zeros, std::streamsize(BlockSize - rest));
}

void TarWriter::writeFooter()
{
    // Two zero blocks in a row mark the end of a tar archive.
    static const char zeros[2 * BlockSize] = {};
    _writer.write(zeros, sizeof(zeros));
}

} // namespace Tar
