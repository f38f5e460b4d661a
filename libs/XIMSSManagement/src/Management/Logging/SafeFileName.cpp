#include "Logging/SafeFileName.h"

namespace Kestrune {

std::string safeFileName(std::string_view name)
{
    // A byte order mark at the start is no part of a name (and Qt's UTF-8 reading drops it, so
    // the name read back would be empty or start with a dot).
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    while (name.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        name.remove_prefix(ByteOrderMark.size());
    if (name.empty()) {
        return "_";
    }
    std::string safe;
    safe.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // C1 controls are U+0080 to U+009F: 0xC2 followed by 0x80 to 0x9F.
        if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F
            && static_cast<unsigned char>(name[i + 1]) >= 0x80) {
            safe.push_back('_');
            ++i;
            continue;
        }
        const bool separator = byte == '/' || byte == '\\';
        const bool control = byte < 0x20 || byte == 0x7F;
        const bool dot = byte == '.' && (safe.empty() || safe.back() == '.' || name[i - 1] == '.');
        safe.push_back(separator || control || dot ? '_' : static_cast<char>(byte));
    }
    return safe;
}

QString safeFileName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return QString::fromStdString(
        safeFileName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

} // namespace Kestrune
