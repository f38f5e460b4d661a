/*
 * Converts chat activity states to and from their service words and sets the default duration of
 * an activity.
 */
#include "ChatV2/ChatState.h"

#include <LibAssertion/Assert.h>

namespace ChatV2 {

const qint64 ChatState::DefaultDuration = 5;

QString StateHelper::StateToString(State state)
{
    switch (state) {
    case State::Typing:
        return QStringLiteral("typing");
    case State::Recording:
        return QStringLiteral("recording");
    }
    // Only a number cast to State from outside the enum gets here, as both enumerators return
    // above.
    LIB_ASSERT_NOT_REACHED("Unhandled enum value!");
    return QStringLiteral("typing");
}

State StateHelper::StateFromString(const QString& word)
{
    if (word == QLatin1String("typing")) {
        return State::Typing;
    }
    if (word == QLatin1String("recording")) {
        return State::Recording;
    }
    LIB_ASSERT_NOT_REACHED("Unknown state string!");
    return State::Typing;
}

} // namespace ChatV2
