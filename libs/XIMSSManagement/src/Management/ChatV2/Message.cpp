/*
 * Compares messages field by field, the client's own writtenDate included, so copies differing
 * only there are unequal; a field added to Message must join this chain or its changes go
 * unnoticed.
 */
#include "ChatV2/Message.h"

namespace ChatV2 {

bool Message::operator==(const Message& other) const
{
    return chatName == other.chatName && sender == other.sender && id == other.id && date == other.date
        && body == other.body && replyId == other.replyId && files == other.files && objects == other.objects
        && serviceOperation == other.serviceOperation && editDate == other.editDate && origFrom == other.origFrom
        && origMsgId == other.origMsgId && origChatName == other.origChatName && pinned == other.pinned
        && deleted == other.deleted && writtenDate == other.writtenDate;
}

} // namespace ChatV2
