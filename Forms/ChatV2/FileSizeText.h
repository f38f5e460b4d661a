#pragma once

// The one way the chat writes a file's size: while the value is greater than 1024 it is divided
// by 1024 and the unit advances through "Bytes", "KB", "MB" and "GB" (translated); the text is
// the value with one decimal in the default locale's number format, a blank and the unit
// ("1024.0 Bytes", "1.0 KB", "40.0 MB"; "40,0 MB" in German): made again, a text follows a change
// of the language. The feed's files, the composer's attachments, the chat list and the
// composer's size limit use it.

#include <QString>

namespace ChatFiles {

QString sizeText(qint64 bytes);

} // namespace ChatFiles
