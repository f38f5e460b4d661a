#pragma once

// The names by which the chat service addresses chats and messages.

#include <QList>
#include <QString>

namespace ChatV2 {

/// A chat's name on the server, the key of the chat everywhere.
using ChatName = QString;
/// A message id, increasing within a chat. Ids are exact 64-bit integers end to end: they are
/// never carried through a double.
using MessageId = qint64;
using MessageIds = QList<MessageId>;
/// An attachment's file id.
using AttachmentId = QString;

} // namespace ChatV2
