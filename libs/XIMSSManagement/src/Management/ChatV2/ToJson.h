#pragma once

// The JSON forms the client writes: the outgoing records of the commands and the stored
// forms of drafts, attachments, text objects and invitations.
//
// Each writer returns a QCborMap, which holds 64-bit integers exactly; JsonHelpers::toCompactJson
// gives its text. (QCborMap::toJsonObject() gives Qt's JSON object, where integers above 2^53
// lose their last digits.) Optional keys are left out instead of being written empty.

#include "ChatV2/Attachment.h"
#include "ChatV2/Draft.h"
#include "ChatV2/Invitation.h"
#include "ChatV2/MessageEdit.h"
#include "ChatV2/MessageOut.h"
#include "ChatV2/TextObject.h"

#include <QCborMap>

namespace ChatV2 {

/// {} for type none; else "type", "src" only when not empty, "offset", "length".
QCborMap toJson(const TextObject& object);
/// "body" only when not empty, "objects" only when there are any, "replyID" only above 0;
/// the date is never written.
QCborMap toJson(const Draft& draft);
/// The stored form: {} unless both the name and the file id are set.
QCborMap toJson(const Attachment& attachment);
/// The stored form: "byUserName", "byRealName", "tInvited" (RFC 2822), always all three.
QCborMap toJson(const Invitation& invitation);
/// A file of a new message: by upload id, else by source (also when empty).
QCborMap toJson(const AttachmentOut& attachment);
/// The body of "sendMessage".
QCborMap toJson(const MessageOut& message);
/// The body of "editMessage".
QCborMap toJson(const MessageEdit& edit);

} // namespace ChatV2
