#pragma once

// Stand-in for the chat page's media description of a message (an emoji and a short text
// for a message that carries only media): the kinds the quote needs, no more.

#include "Forms/ChatV2/MessageItem.h"

#include <QString>

#include <optional>

namespace MessageDescription {

struct Description
{
    QString emoji;
    QString text;
};

/// For a message with attachments or links: an image, video, voice message or audio file
/// alone, else "%n File(s)", or "%n Link(s)" without files; nothing for a plain message.
std::optional<Description> describeEmoji(const MessageItem& item);

} // namespace MessageDescription
