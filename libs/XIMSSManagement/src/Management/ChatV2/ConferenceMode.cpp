/*
 * Converts a conference mode to its word and back, with Consume as the fallback in both
 * directions.
 */
#include "ChatV2/ConferenceMode.h"

#include <LibAssertion/Assert.h>

namespace ChatV2 {

QString ConferenceModeHelper::ModeToString(ConferenceMode mode)
{
    switch (mode) {
    case ConferenceMode::Consume:
        return QStringLiteral("consume");
    case ConferenceMode::Produce:
        return QStringLiteral("produce");
    }
    LIB_ASSERT_NOT_REACHED("Unhandled enum value!");
    // Reached by a value outside the enum, such as 2 cast to ConferenceMode; the function must
    // still return a word.
    return QStringLiteral("consume");
}

ConferenceMode ConferenceModeHelper::ModeFromString(const QString& word)
{
    if (word == QLatin1String("consume")) {
        return ConferenceMode::Consume;
    }
    if (word == QLatin1String("produce")) {
        return ConferenceMode::Produce;
    }
    // The comparison is exact, so "Produce" or an empty text also ends here.
    LIB_ASSERT_NOT_REACHED("Unknown state string!");
    return ConferenceMode::Consume;
}

} // namespace ChatV2
