#pragma once

#include "ChatV2/TextObject.h"

#include <QMetaType>

/// A row of the table "TextObject": one text object of one stored message of a chat (the chat
/// is the table object's).
struct TextObject
{
    qint64 messageId = 0;
    ChatV2::TextObject object;

    bool operator==(const TextObject& other) const { return messageId == other.messageId && object == other.object; }
};

Q_DECLARE_METATYPE(TextObject)
