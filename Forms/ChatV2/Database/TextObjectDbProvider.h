#pragma once

// The table "TextObject" for one chat: the links, mentions and style spans of the stored
// messages, one row each, without key (the message access deletes a message's rows before it
// writes them again). Every statement but remove(chat name) is bound to the chat. Used on the
// chat database's worker only.

#include "Forms/ChatV2/Database/MessagePartsDbProvider.h"
#include "Forms/ChatV2/Database/TextObject.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class TextObjectDbProvider : public MessagePartsDbProvider<TextObject>
{
public:
    TextObjectDbProvider(const QString& chatName, QSqlDatabase database);
    ~TextObjectDbProvider() override;

    /// Rows of the chat of every type; -1 when the count fails.
    int count() const;
    /// The rows of messages below @p messageId (of @p type when given), highest message id
    /// first: the first @p limit rows, and then the rest of the last message's rows, so that a
    /// page never ends inside a message and the next page, bounded by that message's id, misses
    /// none of its rows. A negative limit bounds nothing.
    QVector<QSharedPointer<TextObject>> selectNext(
        long long messageId, int limit, std::optional<ChatV2::TextObject::Type> type) const;
};
