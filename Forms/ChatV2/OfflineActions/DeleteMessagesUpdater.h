#pragma once

// Shows a deletion for the user alone: the messages leave the list. revert() brings the saved
// server messages back as ordinary items at the rows their ids give; ids that were no server
// message of the model when the updater was made are skipped.

#include "ChatV2/Message.h"
#include "Forms/ChatV2/OfflineActions/IModelUpdater.h"

#include <QList>

class DeleteMessagesUpdater : public IMessageModelUpdater
{
public:
    DeleteMessagesUpdater(MessageItemModel& model, const QList<qint64>& ids);

    void apply() override;
    void revert() override;

    /// The saved copies in the order of the ids given (id 0 for an id that was no server message).
    const QList<ChatV2::Message>& messages() const { return m_messages; }

private:
    QList<ChatV2::Message> m_messages;
};
