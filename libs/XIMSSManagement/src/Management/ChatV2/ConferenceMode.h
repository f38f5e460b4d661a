#pragma once

#include <QString>

namespace ChatV2 {

/// The mode of a conference join request: Produce starts a conference in a chat, Consume
/// joins the chat's running one.
enum class ConferenceMode : qint32 { Consume = 0, Produce = 1 };

class ConferenceModeHelper
{
public:
    /// "consume" or "produce"; any other value is reported and gives "consume".
    static QString ModeToString(ConferenceMode mode);
    /// The mode of "consume" or "produce" (with case); any other text is reported and gives Consume.
    static ConferenceMode ModeFromString(const QString& word);
};

} // namespace ChatV2
