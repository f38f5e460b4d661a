#pragma once

// fmt formatters for the Qt types that log records carry most often.

#include <QByteArray>
#include <QString>

#include <fmt/format.h>

#include <cstddef>
#include <string_view>

namespace Kestrune::Detail {
/// Appends @p value to @p out as UTF-8: plain ASCII (nearly every logged name, id and wire word)
/// byte by byte without an allocation, anything else through QString::toUtf8().
template <typename Buffer>
void appendUtf8(Buffer& out, const QString& value)
{
    const QChar* const begin = value.constData();
    const QChar* const end = begin + value.size();
    const std::size_t start = out.size();
    out.resize(start + std::size_t(value.size()));
    char* target = out.data() + start;
    for (const QChar* c = begin; c != end; ++c) {
        const ushort unit = c->unicode();
        if (unit >= 0x80) {
            out.resize(start);
            const QByteArray utf8 = value.toUtf8();
            out.append(utf8.constData(), utf8.constData() + utf8.size());
            return;
        }
        *target++ = char(unit);
    }
}
} // namespace Kestrune::Detail

template <>
struct fmt::formatter<QString> : fmt::formatter<std::string_view>
{
    template <typename FormatContext>
    auto format(const QString& value, FormatContext& ctx) const
    {
        fmt::basic_memory_buffer<char, 128> utf8;
        Kestrune::Detail::appendUtf8(utf8, value);
        return fmt::formatter<std::string_view>::format(std::string_view(utf8.data(), utf8.size()), ctx);
    }
};

template <>
struct fmt::formatter<QByteArray> : fmt::formatter<std::string_view>
{
    template <typename FormatContext>
    auto format(const QByteArray& value, FormatContext& ctx) const
    {
        return fmt::formatter<std::string_view>::format(std::string_view(value.constData(), size_t(value.size())), ctx);
    }
};
