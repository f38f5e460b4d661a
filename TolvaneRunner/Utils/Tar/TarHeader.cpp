/*
 * Writes and reads the fields of a 512-byte ustar header: numbers as zero-padded octal text,
 * strings as plain bytes in a zeroed block. TarHeaderWriter works directly on a TarHeader owned by
 * the caller, which must outlive it. The checksum covers the whole block, so it has to be
 * calculated and written after the other fields. One permission table serves the conversions
 * between Qt flags and mode bits in both directions.
 */
#include "TolvaneRunner/Utils/Tar/TarHeader.h"

#include "TolvaneRunner/Utils/Tar/TarException.h"

#include <cstdio>
#include <cstring>

namespace Tar {

namespace {

// Field offsets and sizes of the ustar header.
constexpr int NameOffset = 0;
constexpr int ModeOffset = 100;
constexpr int UidOffset = 108;
constexpr int GidOffset = 116;
constexpr int SizeOffset = 124;
constexpr int MtimeOffset = 136;
constexpr int ChecksumOffset = 148;
constexpr int TypeOffset = 156;
constexpr int MagicOffset = 257;
constexpr int VersionOffset = 263;
constexpr int OwnerOffset = 265;
constexpr int GroupOffset = 297;
constexpr int DevMajorOffset = 329;
constexpr int DevMinorOffset = 337;
// Field sizes include the closing NUL, leaving seven octal digits here and eleven in the large
// field.
constexpr int SmallField = 8;
constexpr int LargeField = 12;

struct PermissionBit
{
    QFileDevice::Permission qt;
    unsigned unix;
};

// Both directions read this table, so a flag added here is converted both ways.
constexpr PermissionBit PermissionBits[] = {
    { QFileDevice::ReadUser, OwnerRead },
    { QFileDevice::WriteUser, OwnerWrite },
    { QFileDevice::ExeUser, OwnerExecute },
    { QFileDevice::ReadGroup, GroupRead },
    { QFileDevice::WriteGroup, GroupWrite },
    { QFileDevice::ExeGroup, GroupExecute },
    { QFileDevice::ReadOther, OthersRead },
    { QFileDevice::WriteOther, OthersWrite },
    { QFileDevice::ExeOther, OthersExecute },
};

quint64 readOctal(const TarHeader& header, int offset, int size)
{
    // The extra byte keeps the copy terminated even when a field is filled without a NUL, so
    // sscanf cannot run past it. Sizes up to LargeField fit.
    char text[LargeField + 1] = {};
    std::memcpy(text, header.bytes.data() + offset, size_t(size));
    unsigned long long value = 0;
    return std::sscanf(text, "%llo", &value) == 1 ? quint64(value) : 0;
}

} // namespace

unsigned toUnixPermission(QFileDevice::Permission permission)
{
    for (const PermissionBit& bit : PermissionBits) {
        // Compares the whole value, so a combination of flags matches nothing and gives 0;
        // toUInt32() handles combinations.
        if (bit.qt == permission) {
            return bit.unix;
        }
    }
    return 0;
}

unsigned toUInt32(QFlags<QFileDevice::Permission> permissions)
{
    unsigned result = 0;
    for (const PermissionBit& bit : PermissionBits) {
        // Read and write for the user plus read for group and others gives 0400 | 0200 | 0040 |
        // 0004 = 0644.
        if (permissions.testFlag(bit.qt)) {
            result |= bit.unix;
        }
    }
    return result;
}

QFileDevice::Permissions toQFilePermission(UnixPermission permission)
{
    return toQFilePermissions(permission);
}

QFileDevice::Permissions toQFilePermissions(unsigned bits)
{
    QFileDevice::Permissions result;
    for (const PermissionBit& bit : PermissionBits) {
        // Bits outside the nine of the table are ignored, so 04755 gives the same flags as 0755.
        if (bits & bit.unix) {
            result |= bit.qt;
        }
    }
    return result;
}

unsigned calculateChecksum(const TarHeader& header)
{
    unsigned sum = 0;
    for (int i = 0; i < BlockSize; ++i) {
        const bool inChecksum = i >= ChecksumOffset && i < ChecksumOffset + SmallField;
        // Counting the checksum field as spaces gives the same sum before and after the checksum
        // is written; a zeroed header sums to 8 * 32 = 256. The cast to unsigned char matters
        // where char is signed: bytes from 0x80 up, as in UTF-8 names, would otherwise lower the
        // sum.
        sum += inChecksum ? unsigned(' ') : unsigned(static_cast<unsigned char>(header.bytes[size_t(i)]));
    }
    return sum;
}

quint64 getFileSize(const TarHeader& header)
{
    return readOctal(header, SizeOffset, LargeField);
}

unsigned getChecksum(const TarHeader& header)
{
    return unsigned(readOctal(header, ChecksumOffset, SmallField));
}

TarHeaderWriter::TarHeaderWriter(TarHeader& header)
    : m_header(header)
{
    // The string writers copy only their text and rely on these zeros for padding and termination.
    // Making a second writer for a header erases what it held.
    m_header.bytes.fill(0);
}

// Eight bytes hold up to 2^21 - 1 = 2097151, twelve up to 2^33 - 1 = 8589934591.
quint64 TarHeaderWriter::largestOctal(int size)
{
    // size - 1 octal digits, three bits each.
    return (quint64(1) << (3 * (size - 1))) - 1;
}

void TarHeaderWriter::writeOctal(int offset, int size, quint64 value)
{
    // Without this, snprintf would cut off the last digits and leave a different, plausible number
    // in the field.
    if (value > largestOctal(size)) {
        value = 0;
    }
    char text[LargeField + 1] = {};
    // Pads with zeros to size - 1 digits and ends with the NUL: 420 in an eight-byte field becomes
    // "0000644".
    std::snprintf(text, size_t(size), "%0*llo", size - 1, static_cast<unsigned long long>(value));
    std::memcpy(m_header.bytes.data() + offset, text, size_t(size));
}

void TarHeaderWriter::writeFileName(const QString& value)
{
    TAR_THROW_IF(value.isEmpty(), "value is empty!");
    TAR_THROW_IF(value.length() > MaxFileNameLength, "Invalid file name length!");
    const QByteArray utf8 = value.toUtf8();
    // The first check counts UTF-16 units, this one the bytes stored: 60 Cyrillic letters pass the
    // first but take 120 bytes and are refused here. A name of exactly 100 bytes fills the field
    // without a NUL, which ustar allows.
    TAR_THROW_IF(utf8.size() > MaxFileNameLength, "Invalid file name length!");
    std::memcpy(m_header.bytes.data() + NameOffset, utf8.constData(), size_t(utf8.size()));
}

void TarHeaderWriter::writePermissions(QFlags<QFileDevice::Permission> value)
{
    writeOctal(ModeOffset, SmallField, toUInt32(value));
}

void TarHeaderWriter::writeMagic(const QString& value)
{
    TAR_THROW_IF(value.isEmpty(), "value is empty!");
    TAR_THROW_IF(value.length() > MaxMagicLength, "Invalid magic string length!");
    // Latin-1 gives at most one byte per UTF-16 unit, so the length check also bounds the bytes.
    // At most five of them leave room for the NUL before the version field.
    const QByteArray latin1 = value.toLatin1();
    std::memcpy(m_header.bytes.data() + MagicOffset, latin1.constData(), size_t(latin1.size()));
    m_header.bytes[size_t(MagicOffset + latin1.size())] = 0;
}

void TarHeaderWriter::writeVersion(const QString& value)
{
    TAR_THROW_IF(value.isEmpty(), "value is empty!");
    TAR_THROW_IF(value.length() != 2, "Invalid version length!");
    for (int i = 0; i < 2; ++i) {
        // The version field is two characters without a NUL; a character beyond one byte is stored
        // as zero.
        const ushort code = value.at(i).unicode();
        m_header.bytes[size_t(VersionOffset + i)] = code > 255 ? char(0) : char(code);
    }
}

void TarHeaderWriter::writeOwnerID(unsigned value)
{
    // Where files have no owner id, as on Windows, Qt reports -2 as an unsigned number. That
    // exceeds seven octal digits and so is stored as 0.
    writeOctal(UidOffset, SmallField, value);
}

void TarHeaderWriter::writeGroupID(unsigned value)
{
    writeOctal(GidOffset, SmallField, value);
}

void TarHeaderWriter::writeFileSize(quint64 value)
{
    writeOctal(SizeOffset, LargeField, value);
}

void TarHeaderWriter::writeOwner(const QString& value)
{
    // An empty owner is accepted and leaves the field zeroed. The limit of 31 bytes keeps the last
    // byte of the 32-byte field as the NUL.
    TAR_THROW_IF(value.length() > MaxNameLength, "Invalid owner string length!");
    const QByteArray utf8 = value.toUtf8();
    TAR_THROW_IF(utf8.size() > MaxNameLength, "Invalid owner string length!");
    std::memcpy(m_header.bytes.data() + OwnerOffset, utf8.constData(), size_t(utf8.size()));
}

void TarHeaderWriter::writeGroup(const QString& value)
{
    TAR_THROW_IF(value.length() > MaxNameLength, "Invalid group name string length!");
    const QByteArray utf8 = value.toUtf8();
    TAR_THROW_IF(utf8.size() > MaxNameLength, "Invalid group name string length!");
    std::memcpy(m_header.bytes.data() + GroupOffset, utf8.constData(), size_t(utf8.size()));
}

void TarHeaderWriter::writeLastModified(const QDateTime& value)
{
    const qint64 seconds = value.isValid() ? value.toSecsSinceEpoch() : 0;
    // Times before 1970 or beyond 32 bits become 0, as does an invalid date.
    writeOctal(MtimeOffset, LargeField, seconds < 0 || seconds > qint64(UINT32_MAX) ? 0 : quint64(seconds));
}

void TarHeaderWriter::writeFileType(TarEntryType value)
{
    TAR_THROW_IF(value == TarEntryType::None, "Invalid value!");
    m_header.bytes[size_t(TypeOffset)] = static_cast<char>(value);
}

void TarHeaderWriter::writeDevMajor(unsigned value)
{
    writeOctal(DevMajorOffset, SmallField, value);
}

void TarHeaderWriter::writeDevMinor(unsigned value)
{
    writeOctal(DevMinorOffset, SmallField, value);
}

void TarHeaderWriter::writeChecksum(unsigned value)
{
    writeOctal(ChecksumOffset, SmallField, value);
}

} // namespace Tar
