/*
 * Translates text object types to service words and back through one table indexed by the enum's
 * value.
 */
#include "ChatV2/TextObject.h"

#include <array>

namespace ChatV2 {

namespace {

// Position equals enum value, so index 3 is "bold"; slot 0 is null because none has no word.
constexpr std::array<const char*, 7> typeWords { nullptr, "link", "mention", "bold", "italic", "underline", "strike" };

} // namespace

QString TextObject::typeToString(Type type)
{
    if (type <= none || static_cast<std::size_t>(type) >= typeWords.size()) {
        return QString();
    }
    return QString::fromLatin1(typeWords[static_cast<std::size_t>(type)]);
}

TextObject::Type TextObject::typeFromString(const QString& word)
{
    for (std::size_t i = 1; i < typeWords.size(); ++i) {
        if (word == QLatin1String(typeWords[i])) {
            return static_cast<Type>(i);
        }
    }
    return none;
}

} // namespace ChatV2
