/*
 * Writes the hidden flag of one chat and publishes the change through the chat list model; apply()
 * and revert() differ only in the value they pass.
 */
#include "Forms/ChatV2/OfflineActions/SetChatHiddenUpdater.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "LibAssertion/Assert.h"

SetChatHiddenUpdater::SetChatHiddenUpdater(ChatItemModel& model, const QString& chatName, bool hidden)
    : IChatModelUpdater(model)
    , m_chatName(chatName)
    , m_hidden(hidden)
{
}

void SetChatHiddenUpdater::apply()
{
    setChatHidden(m_hidden);
}

void SetChatHiddenUpdater::revert()
{
    // Writes the opposite of the requested value; the flag's state before apply() is not
    // remembered.
    setChatHidden(!m_hidden);
}

void SetChatHiddenUpdater::setChatHidden(bool value)
{
    const bool listed = m_model.hasChatItem(m_chatName);
    LIB_ASSERT(listed, "The chat must be in the chat list!");
    if (!listed) {
        return;
    }
    ChatItem& chat = m_model.chatItem(m_chatName);
    chat.setHidden(value);
    m_model.updateChat(chat);
}
