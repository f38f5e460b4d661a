#pragma once

// Shows an edit at once: the body, the text objects and the edit date of one server message;
// every other field stays. An id that is no server message of the model saves an empty message
// (id 0), and then apply() and revert() change nothing.

#include "ChatV2/Message.h"
#include "ChatV2/TextObject.h"
#include "Forms/ChatV2/OfflineActions/IModelUpdater.h"

#include <QList>
#include <QString>

class EditMessageUpdater : public IMessageModelUpdater
{
public:
    EditMessageUpdater(MessageItemModel& model, qint64& id, QString& text, QList<ChatV2::TextObject>& objects);

    void apply() override;
    void revert() override;

    /// Replaces the item under @p message's id by @p message.
    void replaceMessage(const ChatV2::Message& message);

    const ChatV2::Message& previous() const { return m_previous; }
    const ChatV2::Message& edited() const { return m_edited; }

private:
    ChatV2::Message m_previous;
    ChatV2::Message m_edited;
};
