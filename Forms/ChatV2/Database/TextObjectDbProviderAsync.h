#pragma once

// One chat's text objects from the GUI thread (see AsyncFront.h); the link list of the chat
// information panel pages through it. Owned by the list that asked the database service for it.

#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/TextObjectDbProvider.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QThreadPool;

class TextObjectDbProviderAsync
{
public:
    TextObjectDbProviderAsync(QSqlDatabase database, const QString& chatName, QThreadPool* pool);
    ~TextObjectDbProviderAsync();

    TextObjectDbProviderAsync(const TextObjectDbProviderAsync&) = delete;
    TextObjectDbProviderAsync& operator=(const TextObjectDbProviderAsync&) = delete;

    QFuture<int> count() const;
    QFuture<QList<TextObject>> selectNext(
        long long messageId, int limit, std::optional<ChatV2::TextObject::Type> type) const;
    QFuture<QList<TextObject>> select() const;
    QFuture<QList<TextObject>> select(long long messageId) const;
    QFuture<bool> remove(long long messageId);
    QFuture<bool> removeLess(long long messageId);
    QFuture<bool> remove(const QList<long long>& messageIds);
    QFuture<bool> remove(const QString& chatName);

private:
    ChatDatabase::SingleProviderFront<TextObjectDbProvider> m_front;
};
