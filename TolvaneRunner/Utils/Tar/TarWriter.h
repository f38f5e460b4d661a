#pragma once

#include "TolvaneRunner/Utils/Tar/TarHeader.h"

#include <QFileInfo>
#include <QString>

#include <fstream>

namespace Tar {

/// Writes an uncompressed ustar archive to a local file, entry by entry. Every bad argument or
/// stream state raises a TarException; an exception in the middle of an entry leaves what was
/// written so far, and the caller discards the archive.
///
/// Every entry is followed by zero bytes up to the next multiple of 512, and close() ends the
/// archive with 1024 zero bytes. Empty files are entries of size 0.
class TarWriter
{
public:
    TarWriter();
    /// close().
    ~TarWriter();

    TarWriter(const TarWriter&) = delete;
    TarWriter& operator=(const TarWriter&) = delete;

    /// Closes an open stream, then opens @p filePath for writing, emptying it.
    void open(const QString& filePath);
    bool isOpen() const;
    /// Whether the stream failed; raises when it is not open.
    bool hasError() const;

    /// One regular-file entry named @p tarName: header, the file's bytes, padding.
    void writeFile(const QFileInfo& file, const QString& tarName);
    /// One directory entry (size 0); the folder's contents are not visited.
    void writeDir(const QFileInfo& dir, const QString& tarName);
    /// Writes the footer and closes the stream; nothing when it is closed already.
    void close();

    /// The number of @p bufferSize chunks that hold @p fileSize bytes.
    static quint64 getBlocksCount(quint64 fileSize, unsigned bufferSize);

private:
    void writeTarHeader(const QString& name, TarEntryType type, const QFileInfo& info);
    void readWriteHelper(const QString& filePath, quint64 fileSize);
    void fill(quint64 fileSize);
    void writeFooter();

    std::ofstream _writer;
};

} // namespace Tar
