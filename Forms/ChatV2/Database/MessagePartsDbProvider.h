#pragma once

// The statements that the two tables of a message's parts ("File" and "TextObject") share: rows
// keyed by chat and message id, read and deleted for one chat, the one the table object was
// made for (except remove(chat name)). Used on the chat database's worker only.

#include "Database/DbProvider.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

template <typename Row>
class MessagePartsDbProvider : public DbProvider<Row>
{
public:
    using DbProvider<Row>::remove;
    using DbProvider<Row>::select;

    /// The rows of the listed messages; an empty list deletes nothing.
    bool remove(const QList<qint64>& messageIds)
    {
        QList<QVariant> values { m_chatName };
        for (const qint64 id : messageIds) {
            values.append(static_cast<qlonglong>(id));
        }
        return this->execManipulationQuery(
            QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" IN (%2);")
                .arg(table(), SqlQueryComposer::generatePositionalValues(messageIds.size(), QLatin1Char(','))),
            values);
    }
    bool remove(qint64 messageId)
    {
        return this->execManipulationQuery(
            QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" = ?;").arg(table()),
            { m_chatName, static_cast<qlonglong>(messageId) });
    }
    bool removeLess(qint64 messageId)
    {
        return this->execManipulationQuery(
            QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" < ?;").arg(table()),
            { m_chatName, static_cast<qlonglong>(messageId) });
    }
    bool removeAll()
    {
        return this->execManipulationQuery(
            QStringLiteral("DELETE FROM %1 WHERE \"ChatName\" = ?;").arg(table()), { m_chatName });
    }
    /// Every row of the named chat, whichever chat this object serves.
    bool remove(const QString& chatName)
    {
        return DbProvider<Row>::remove(qMakePair(QStringLiteral("ChatName"), QVariant(chatName)));
    }
    /// The chat's rows, newest message first.
    QVector<QSharedPointer<Row>> select() const
    {
        return this->execMultiSelect(
            QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? ORDER BY \"MessageId\" DESC;").arg(table()),
            { m_chatName });
    }
    /// One message's rows in the order they were written (the order of the message's list).
    QVector<QSharedPointer<Row>> select(qint64 messageId) const
    {
        return this->execMultiSelect(
            QStringLiteral("SELECT * FROM %1 WHERE \"ChatName\" = ? AND \"MessageId\" = ? ORDER BY \"MessageId\" DESC, "
                           "rowid;")
                .arg(table()),
            { m_chatName, static_cast<qlonglong>(messageId) });
    }

protected:
    MessagePartsDbProvider(const QString& tableName, const QString& chatName, const QSqlDatabase& database)
        : DbProvider<Row>(tableName, database)
        , m_chatName(chatName)
    {
    }

    QString table() const { return this->_composer.escapedTableName(); }

    const QString m_chatName;
};
