#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>

/// Packs files into one gzip member (RFC 1952) holding their tar archive.
class GZArchiver
{
public:
    /// The gzip member of @p data at zlib's @p level (-1: the library's default); empty for empty data.
    static QByteArray compress(const QByteArray& data, int level);
    /// The whole content of a file; empty when it cannot be read.
    static QByteArray readAll(const QString& filePath);
    /// Writes @p data as the file's whole content.
    static bool tryWriteData(const QString& filePath, const QByteArray& data);
    /// Compresses the file @p sourcePath into one gzip member that replaces @p destinationPath
    /// when it is complete (the two may be the same file). Reads and compresses in pieces, so the
    /// file need not fit in memory.
    static bool tryCompressFile(const QString& sourcePath, const QString& destinationPath, int level);
    /// Packs @p files (each under its own name, without folders) into the ".tar.gz" at
    /// @p destinationFilePath. On failure a partial archive may be left there.
    /// The tar archive is written there first and then compressed in pieces (tryCompressFile).
    static bool tryCompress(const QList<QFileInfo>& files, const QString& destinationFilePath, int level);
};
