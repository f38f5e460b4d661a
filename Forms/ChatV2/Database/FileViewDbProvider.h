#pragma once

// The view "FileView" for one chat: every attachment of an ordinary (not service) message with
// the message's date and sender's name, read in pages newest message first for the chat
// information panel. Read-only. Used on the chat database's worker only.
//
// A page never ends inside a message: it holds the rows of the newest messages below the
// cursor until the limit is reached, and then the rest of the last message's rows, so that
// the next page, bounded by that message's id, misses none of them.

#include "Database/DbProvider.h"
#include "Forms/ChatV2/Database/File.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

class FileViewDbProvider : public DbProvider<FileExt>
{
public:
    struct SelectConfig
    {
        /// Only attachments of messages with a smaller id.
        qint64 messageId = 0;
        /// The rows of a page before its last message is completed; negative: no bound.
        int limit = 0;
        std::optional<QList<QString>> includedTypes;
        std::optional<QList<QString>> excludedTypes;
        /// True: voice messages only; false: only rows without the voice-message mark.
        std::optional<bool> audioMessage;
    };

    FileViewDbProvider(const QString& chatName, QSqlDatabase database);
    ~FileViewDbProvider() override;

    /// Creates the view; false when the statement failed (not logged).
    bool prepare() override;
    /// The chat's rows; -1 when the count fails.
    int count() const;
    QVector<QSharedPointer<FileExt>> selectIncludingTypes(qint64 messageId, const QList<QString>& types, int limit);
    QVector<QSharedPointer<FileExt>> selectWithConfig(const SelectConfig& config);

private:
    QVector<QSharedPointer<FileExt>> selectPage(const QString& condition, QList<QVariant> values, int limit);

    QString m_chatName;
};

Q_DECLARE_METATYPE(FileViewDbProvider::SelectConfig)
