#pragma once

// One chat's stored messages from the GUI thread, whole: each message with its attachments
// (table "File") and text objects (table "TextObject"). Every operation is a task on the chat
// database's worker and answers through a QFuture (see AsyncFront.h). A write's result is the
// AND of its steps; every step runs even when an earlier one failed, and the steps commit
// together (all of them, or none when one failed), so that a page of messages is stored with
// its parts whole whenever the process stops.

#include "ChatV2/Attachment.h"
#include "ChatV2/Message.h"
#include "ChatV2/TextObject.h"
#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/SyncRange.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class FileDbProvider;
class MessageDbProvider;
class QThreadPool;
class TextObjectDbProvider;

class AsyncMessageDbProvider
{
public:
    AsyncMessageDbProvider(QSqlDatabase database, const QString& chatName, QThreadPool* pool);
    ~AsyncMessageDbProvider();

    AsyncMessageDbProvider(const AsyncMessageDbProvider&) = delete;
    AsyncMessageDbProvider& operator=(const AsyncMessageDbProvider&) = delete;

    /// An empty message (id 0) when none is stored.
    QFuture<ChatV2::Message> select(const long long& id) const;
    QFuture<ChatV2::Message> selectLast();
    QFuture<QList<ChatV2::Message>> selectLast(int count);
    QFuture<QList<ChatV2::Message>> selectBefore(long long id, int count);
    QFuture<QList<ChatV2::Message>> selectBetween(long long first, long long last) const;
    QFuture<QList<ChatV2::Message>> select(const QList<long long>& ids);
    QFuture<QList<ChatV2::Message>> selectByFilter(const QString& text);

    /// Refuses (cancelled future, nothing queued) a message without chat name or id.
    QFuture<bool> upsert(const ChatV2::Message& message);
    /// The messages, then their attachments and text objects, replacing what was stored for
    /// each message (a message without a written date keeps the stored one).
    QFuture<bool> upsert(const QList<ChatV2::Message>& messages);
    /// As upsert() of the list, with the sync journal's row @p range written in the same
    /// transaction: the mark commits with the rows it describes, or neither does (a full disk
    /// leaves the range unmarked, never marked over missing rows).
    QFuture<bool> upsertSynced(const QList<ChatV2::Message>& messages, const SyncRange& range);
    QFuture<bool> update(long long id, const QString& body, const QList<ChatV2::TextObject>& objects,
        const QList<ChatV2::Attachment>& files, const QDateTime& editDate);
    /// The moment the user wrote her message @p id (shown instead of the service's date); a
    /// later write of the message keeps it. True also when the message is not stored.
    QFuture<bool> setWrittenDate(long long id, const QString& userName, const QDateTime& written);
    QFuture<bool> redact(const QList<long long>& ids);
    QFuture<bool> redact(long long id);
    QFuture<bool> pin(long long id, bool pinned);
    QFuture<bool> remove(long long id);
    QFuture<bool> remove(const QList<long long>& ids);
    QFuture<bool> removeLess(long long id);
    QFuture<bool> removeAll();

    struct Providers;

private:
    ChatDatabase::AsyncFront<Providers> m_core;
};
