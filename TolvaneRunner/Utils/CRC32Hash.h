#pragma once

#include <QByteArray>

#include <cstdint>

/// The CRC-32 of gzip and zlib (reflected, polynomial 0xEDB88320), fed in pieces.
class CRC32Hash
{
public:
    CRC32Hash();

    /// The register back to 0xFFFFFFFF.
    void reset();
    /// Feeds @p length bytes; a null pointer or a zero length is only logged.
    void addData(const char* data, int length);
    void addData(const QByteArray& data);

    /// The register, before the final inversion.
    std::uint32_t crc32() const { return m_register; }
    /// The finished CRC-32 in lowercase hexadecimal without leading zeros.
    QByteArray result() const;

    static QByteArray hash(const QByteArray& data);

private:
    std::uint32_t m_register = 0xFFFFFFFFu;
};
