#pragma once

// The table "File" for one chat: the attachments of the stored messages, unique by chat,
// message and file id. Every statement but remove(chat name) is bound to the chat. Used on the
// chat database's worker only.

#include "Database/DbProvider.h"
#include "Forms/ChatV2/Database/File.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class FileDbProvider : public DbProvider<File>
{
public:
    FileDbProvider(const QString& chatName, QSqlDatabase database);
    ~FileDbProvider() override;

    using DbProvider<File>::remove;
    using DbProvider<File>::select;
    bool remove(const QList<qint64>& messageIds);
    bool remove(qint64 messageId);
    bool removeLess(qint64 messageId);
    bool removeAll();
    /// Every row of the named chat, whichever chat this object serves.
    bool remove(const QString& chatName);
    /// The chat's rows, newest message first.
    QVector<QSharedPointer<File>> select() const;
    QVector<QSharedPointer<File>> select(qint64 messageId) const;

private:
    QString m_chatName;
};
