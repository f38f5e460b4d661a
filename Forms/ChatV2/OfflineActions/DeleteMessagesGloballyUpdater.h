#pragma once

// Shows a deletion for everyone: the messages stay, marked deleted and without files (the body
// stays). revert() clears the mark and brings the files back; ids that were no server message of
// the model when the updater was made are skipped.

#include "ChatV2/Message.h"
#include "Forms/ChatV2/OfflineActions/IModelUpdater.h"

#include <QList>

class DeleteMessagesGloballyUpdater : public IMessageModelUpdater
{
public:
    DeleteMessagesGloballyUpdater(MessageItemModel& model, const QList<qint64>& ids);

    void apply() override;
    void revert() override;

    const QList<ChatV2::Message>& messages() const { return m_messages; }

private:
    QList<ChatV2::Message> m_messages;
};
