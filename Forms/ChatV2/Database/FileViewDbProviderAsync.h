#pragma once

// One chat's pages of shared files, pictures and voice messages from the GUI thread (see
// AsyncFront.h and FileViewDbProvider.h). Owned by the list that asked the database service
// for it.

#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/FileViewDbProvider.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QThreadPool;

class FileViewDbProviderAsync
{
public:
    FileViewDbProviderAsync(QSqlDatabase database, const QString& chatName, QThreadPool* pool);
    ~FileViewDbProviderAsync();

    FileViewDbProviderAsync(const FileViewDbProviderAsync&) = delete;
    FileViewDbProviderAsync& operator=(const FileViewDbProviderAsync&) = delete;

    QFuture<int> count() const;
    QFuture<QList<FileExt>> selectIncludingTypes(qint64 messageId, const QList<QString>& types, int limit) const;
    QFuture<QList<FileExt>> selectWithConfig(const FileViewDbProvider::SelectConfig& config) const;

private:
    ChatDatabase::SingleProviderFront<FileViewDbProvider> m_front;
};
