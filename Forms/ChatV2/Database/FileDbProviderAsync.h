#pragma once

// The table "File" of one chat from the GUI thread (see AsyncFront.h). The message access
// drives its own table object; this front is for readers of attachments alone.

#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/FileDbProvider.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QThreadPool;

class FileDbProviderAsync
{
public:
    FileDbProviderAsync(QSqlDatabase database, const QString& chatName, QThreadPool* pool);
    ~FileDbProviderAsync();

    FileDbProviderAsync(const FileDbProviderAsync&) = delete;
    FileDbProviderAsync& operator=(const FileDbProviderAsync&) = delete;

    QFuture<QList<File>> select() const;
    QFuture<QList<File>> select(qint64 messageId) const;
    QFuture<bool> remove(qint64 messageId);
    QFuture<bool> remove(const QList<qint64>& messageIds);
    QFuture<bool> removeLess(qint64 messageId);
    /// Every row of the named chat.
    QFuture<bool> remove(const QString& chatName);

private:
    ChatDatabase::SingleProviderFront<FileDbProvider> m_front;
};
