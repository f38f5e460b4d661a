#pragma once

// Where a chat attachment is downloaded when the caller names no path: a folder of its own
// per attachment (named by a hash of the chat and the file id, never by text from others)
// inside the user's private download folder, which only the user may enter. The file keeps
// its sender's name made safe.

#include "ChatV2/Attachment.h"

#include <QString>

namespace DownloadTarget {

/// The private folder all chat downloads go under; made (mode 0700) when missing.
QString baseFolder();
/// The attachment's own path: baseFolder()/<hash>/<safe name>; its folder is made.
QString pathFor(const QString& chatName, const ChatV2::Attachment& attachment);
/// The attachment's own path when a file is there (downloaded, or the sender's copy), else
/// empty; makes no folder.
QString existingPathFor(const QString& chatName, const ChatV2::Attachment& attachment);
/// @p name as a file name: no "/", "\\" or control character (NUL included), never "", "." or
/// "..", at most 255 bytes of UTF-8 (cut on a character boundary, the extension kept when short).
QString safeFileName(const QString& name);

} // namespace DownloadTarget
