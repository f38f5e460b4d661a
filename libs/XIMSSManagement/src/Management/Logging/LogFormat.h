#pragma once

// fmt formatters for the Qt types that log records carry most often.

#include "Logging/Logger.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <fmt/format.h>

#include <algorithm>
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

// The parts a record can be made of without a format pass: QString (as UTF-8), QLatin1String
// and string literals (as their bytes).
inline std::size_t partSize(const QString& part)
{
    return std::size_t(part.size());
}
inline std::size_t partSize(QLatin1String part)
{
    return std::size_t(part.size());
}
template <std::size_t N>
constexpr std::size_t partSize(const char (&)[N])
{
    return N - 1;
}

/// Writes @p part at @p out as the bytes it stands for in the record: a QString while it is ASCII
/// (false at its first character outside ASCII, which needs the UTF-8 way), the others as they are.
inline bool putAscii(char*& out, const QString& part)
{
    for (const QChar c : part) {
        const ushort unit = c.unicode();
        if (unit >= 0x80) {
            return false;
        }
        *out++ = char(unit);
    }
    return true;
}
inline bool putAscii(char*& out, QLatin1String part)
{
    out = std::copy_n(part.data(), part.size(), out);
    return true;
}
template <std::size_t N>
bool putAscii(char*& out, const char (&part)[N])
{
    out = std::copy_n(part, N - 1, out);
    return true;
}

template <typename Buffer>
void appendPart(Buffer& out, const QString& part)
{
    appendUtf8(out, part);
}
template <typename Buffer>
void appendPart(Buffer& out, QLatin1String part)
{
    out.append(part.data(), part.data() + part.size());
}
template <typename Buffer, std::size_t N>
void appendPart(Buffer& out, const char (&part)[N])
{
    out.append(part, part + N - 1);
}

/// Appends @p parts one after the other: the room for all of them made once and ASCII text (the
/// names, ids and words of nearly every record) copied straight into it, anything else as UTF-8.
template <typename Buffer, typename... Parts>
void appendParts(Buffer& out, const Parts&... parts)
{
    const std::size_t start = out.size();
    out.resize(start + (partSize(parts) + ... + 0));
    char* cursor = out.data() + start;
    if ((putAscii(cursor, parts) && ...)) {
        return;
    }
    out.resize(start);
    (appendPart(out, parts), ...);
}
} // namespace Kestrune::Detail

/// A record that is its parts one after the other (QString, QLatin1String, string literals),
/// without a format pass, only when the logger would write it:
///   KLOG_INFO_PARTS(logger, "Completed: ", name, " (id: ", id, ")");
#define KLOG_PARTS_AT(logger, level, ...)                                                                              \
    do {                                                                                                               \
        const auto& klog_logger_ = (logger);                                                                           \
        if (klog_logger_.shouldLog(level)) {                                                                           \
            ::fmt::memory_buffer klog_text_;                                                                           \
            ::Kestrune::Detail::appendParts(klog_text_, __VA_ARGS__);                                                  \
            klog_logger_.logText(KLOG_SOURCE_LOC, level, ::std::string_view(klog_text_.data(), klog_text_.size()));    \
        }                                                                                                              \
    } while (false)
#define KLOG_INFO_PARTS(logger, ...) KLOG_PARTS_AT(logger, ::Kestrune::LoggerLevel::info, __VA_ARGS__)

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
