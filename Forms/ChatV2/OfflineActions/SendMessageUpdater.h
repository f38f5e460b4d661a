#pragma once

// Shows a message being sent as a local item under the newest id + 1078 (1078 in an empty chat),
// dated when the user wrote it.

#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/OfflineActions/IModelUpdater.h"

#include <QDateTime>
#include <QtGlobal>

class SendMessageUpdater : public IMessageModelUpdater
{
public:
    /// @p written: when the user wrote the message; now when null.
    SendMessageUpdater(
        MessageItemModel& model, const ChatV2::MessageOut& message, const QDateTime& written = QDateTime());

    void apply() override;
    /// Removes the local item; a server message that has since taken the same id stays.
    void revert() override;

    /// The local item's id; valid after apply().
    qint64 messageId() const { return m_messageId; }

private:
    ChatV2::MessageOut m_message;
    QDateTime m_written;
    qint64 m_messageId;
};
