#pragma once

#include "XimssTestServer/ChatStore.h"

#include <QMap>
#include <QString>

namespace XimssTest {

/// What the generated messages of a fixture chat may carry beside their text, for the load
/// and look of a long conversation: with "media", every twentieth message in turn a picture,
/// a file, a voice message, an audio file, a video, a link, a reply or a forward (always the
/// same for the same number), and every 5,000th message is pinned.
///
///   "generate": { "count": 100000, "media": true }
///
/// The files' bytes are shared by all messages of a kind; each message has its own file id.
class GeneratedChatMedia
{
public:
    /// Dresses generated message @p number (1 up) of @p chat; its new files go into @p files,
    /// under ids that @p store hands out.
    void dress(ChatMessage& message, int number, Chat& chat, QMap<QString, ChatFile>& files, ChatStore& store);
};

} // namespace XimssTest
