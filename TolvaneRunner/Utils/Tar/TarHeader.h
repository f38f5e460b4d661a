#pragma once

#include <QDateTime>
#include <QFileDevice>
#include <QString>

#include <array>
#include <cstdint>

namespace Tar {

/// The type byte of an entry.
enum class TarEntryType : char { None = 0, RegularFile = '0', Directory = '5' };

/// The nine permission bits of an entry's mode.
enum UnixPermission : unsigned {
    OwnerRead = 0400,
    OwnerWrite = 0200,
    OwnerExecute = 0100,
    GroupRead = 0040,
    GroupWrite = 0020,
    GroupExecute = 0010,
    OthersRead = 0004,
    OthersWrite = 0002,
    OthersExecute = 0001,
};

constexpr int MaxFileNameLength = 100;
constexpr int MaxMagicLength = 5;
constexpr int MaxNameLength = 31;
constexpr int BlockSize = 512;

/// One 512-byte ustar header block.
struct TarHeader
{
    std::array<char, BlockSize> bytes {};
};

/// Qt's user, group and other flags as mode bits; Qt's owner flags give nothing.
unsigned toUnixPermission(QFileDevice::Permission permission);
unsigned toUInt32(QFlags<QFileDevice::Permission> permissions);
/// The reverse: user, group and other flags only.
QFileDevice::Permissions toQFilePermission(UnixPermission permission);
QFileDevice::Permissions toQFilePermissions(unsigned bits);

/// The sum of the header's bytes, the checksum field counted as spaces.
unsigned calculateChecksum(const TarHeader& header);
/// The size and checksum fields read back; 0 when they do not parse.
quint64 getFileSize(const TarHeader& header);
unsigned getChecksum(const TarHeader& header);

/// Writes the fields of one header, which it zero-fills when made. A number that does not fit
/// its field is written as 0 (never past the field); a name that does not fit is refused.
class TarHeaderWriter
{
public:
    explicit TarHeaderWriter(TarHeader& header);

    void writeFileName(const QString& value);
    void writePermissions(QFlags<QFileDevice::Permission> value);
    void writeMagic(const QString& value);
    void writeVersion(const QString& value);
    void writeOwnerID(unsigned value);
    void writeGroupID(unsigned value);
    void writeFileSize(quint64 value);
    void writeOwner(const QString& value);
    void writeGroup(const QString& value);
    void writeLastModified(const QDateTime& value);
    void writeFileType(TarEntryType value);
    void writeDevMajor(unsigned value);
    void writeDevMinor(unsigned value);
    void writeChecksum(unsigned value);

    /// The largest number an octal field of @p size bytes holds (its last byte is the NUL).
    static quint64 largestOctal(int size);

private:
    void writeOctal(int offset, int size, quint64 value);

    TarHeader& m_header;
};

} // namespace Tar
