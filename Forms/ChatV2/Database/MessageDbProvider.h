#pragma once

// The table "Message" for one chat: one row per message, unique by id, chat and sender. Every
// statement but the insert is bound to the chat. Attachments and text objects live in their own
// tables (see AsyncMessageDbProvider). Used on the chat database's worker only.

#include "ChatV2/FromJsonParser.h"
#include "ChatV2/Message.h"
#include "Database/DbProvider.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class MessageDbProvider : public DbProvider<ChatV2::Message>
{
public:
    MessageDbProvider(const QString& chatName, QSqlDatabase database);
    ~MessageDbProvider() override;

    /// Makes the table, or gives a table of an older build the columns it lacks.
    bool prepare() override;

    using DbProvider<ChatV2::Message>::select;
    using DbProvider<ChatV2::Message>::remove;
    using DbProvider<ChatV2::Message>::update;

    QSharedPointer<ChatV2::Message> select(long long id) const;
    /// The newest message; null when the chat has none.
    QSharedPointer<ChatV2::Message> selectLast();
    /// At most @p count newest messages, highest id first (a negative count: all).
    QVector<QSharedPointer<ChatV2::Message>> selectLast(int count);
    QVector<QSharedPointer<ChatV2::Message>> selectBefore(long long id, int count);
    QVector<QSharedPointer<ChatV2::Message>> selectBetween(long long first, long long last) const;
    QVector<QSharedPointer<ChatV2::Message>> select(const QList<long long>& ids);
    /// The ordinary messages whose body holds @p text as it is ('%', '_' and '/' match only
    /// themselves; ASCII letters without regard to case). An empty text is refused.
    QVector<QSharedPointer<ChatV2::Message>> selectByFilter(const QString& text);

    /// Gives every message of @p messages without a written date the one its stored row holds
    /// (same id and sender), so that writing the service's copy over the row keeps it.
    void keepWrittenDates(QList<ChatV2::Message>& messages) const;
    /// The moment the user wrote her message @p id, as shown instead of the service's date.
    bool setWrittenDate(long long id, const QString& userName, const QDateTime& written);

    bool update(long long id, const QString& body, const QDateTime& editDate);
    bool pin(long long id, bool pinned);
    /// Keeps id, chat, sender and date; the rest is cleared and the deleted mark set.
    bool redact(const QList<long long>& ids);
    bool redact(long long id);
    bool remove(const QList<long long>& ids);
    bool remove(long long id);
    bool removeLess(long long id);
    bool removeAll();

private:
    QString m_chatName;
    ChatV2::FromJsonParser m_parser;
};
