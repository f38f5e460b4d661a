/*
 * Computes a CRC-32 over data fed in pieces. Short pieces go through a byte table and long ones
 * through zlib; both continue from the same register, so they can be mixed in one sum. The
 * register is kept before its final inversion, which result() applies to a copy, so more data may
 * follow a result.
 */
#include "TolvaneRunner/Utils/CRC32Hash.h"

#include <LibAssertion/ArgumentWarning.h>

#include <zlib.h>

#include <array>

namespace {

std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t entry = i;
        // Runs the index byte through eight single-bit steps. For index 128, seven shifts leave 1,
        // and the eighth finds the low bit set and yields 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit) {
            entry = (entry & 1u) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
        }
        table[i] = entry;
    }
    return table;
}

const std::array<std::uint32_t, 256> Table = makeTable();

/// From this length on, zlib's faster routine computes the same CRC.
constexpr int LargeInput = 4096;

} // namespace

CRC32Hash::CRC32Hash()
{
    reset();
}

void CRC32Hash::reset()
{
    m_register = 0xFFFFFFFFu;
}

void CRC32Hash::addData(const char* data, int length)
{
    if (data == nullptr) {
        LibAssertion::warnInputArgument("data", "' equal nullptr!");
        return;
    }
    if (length <= 0) {
        LibAssertion::warnInputArgument("length", "' equal zero!");
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (length >= LargeInput) {
        // The same CRC-32, by zlib's word-at-a-time code: zlib keeps the register inverted.
        m_register = std::uint32_t(::crc32(uLong(m_register ^ 0xFFFFFFFFu), bytes, uInt(length))) ^ 0xFFFFFFFFu;
        return;
    }
    std::uint32_t crc = m_register;
    for (int i = 0; i < length; ++i) {
        // The low byte of the register combined with the input byte picks the entry that replaces
        // eight bit steps.
        crc = (crc >> 8) ^ Table[(crc ^ bytes[i]) & 0xFFu];
    }
    m_register = crc;
}

void CRC32Hash::addData(const QByteArray& data)
{
    addData(data.constData(), data.size());
}

QByteArray CRC32Hash::result() const
{
    // With no data fed the two inversions cancel out, and the text is "0".
    return QByteArray::number(m_register ^ 0xFFFFFFFFu, 16);
}

QByteArray CRC32Hash::hash(const QByteArray& data)
{
    CRC32Hash crc;
    crc.addData(data);
    return crc.result();
}
