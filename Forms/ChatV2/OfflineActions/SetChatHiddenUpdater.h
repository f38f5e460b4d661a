#pragma once

// Hides or shows a chat of the chat list at once. The chat must be listed; for an unlisted one
// nothing changes (in particular nothing is written into the model's shared empty item).

#include "Forms/ChatV2/OfflineActions/IModelUpdater.h"

#include <QString>

class SetChatHiddenUpdater : public IChatModelUpdater
{
public:
    SetChatHiddenUpdater(ChatItemModel& model, const QString& chatName, bool hidden);

    void apply() override;
    void revert() override;

    void setChatHidden(bool value);

private:
    QString m_chatName;
    bool m_hidden;
};
