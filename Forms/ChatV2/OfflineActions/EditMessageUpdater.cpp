/*
 * Saves a message as the model holds it, derives the edited version from that copy, and swaps the
 * one for the other on apply() and back on revert().
 */
#include "Forms/ChatV2/OfflineActions/EditMessageUpdater.h"

#include "Forms/ChatV2/MessageItemModel.h"

#include <QDateTime>

// m_edited is copied from m_previous, so m_previous must stay declared before it.
EditMessageUpdater::EditMessageUpdater(
    MessageItemModel& model, qint64& id, QString& text, QList<ChatV2::TextObject>& objects)
    : IMessageModelUpdater(model)
    , m_previous(model.messageItem(id).toMessage())
    , m_edited(m_previous)
{
    m_edited.body = text;
    m_edited.objects = objects;
    m_edited.editDate = QDateTime::currentDateTimeUtc();
}

void EditMessageUpdater::apply()
{
    replaceMessage(m_edited);
}

void EditMessageUpdater::revert()
{
    replaceMessage(m_previous);
}

void EditMessageUpdater::replaceMessage(const ChatV2::Message& message)
{
    // An empty saved message (id 0) matches no row.
    m_model.replaceItem(message.id, message);
}
