#pragma once

// A chat database file for a test, as the account layer makes it, and the chat database's
// worker pool as the chat module page makes it (one thread that never expires).

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace ChatDatabaseFiles {

/// A new file "<peer>_messenger_v2.db" in @p dir and an unopened connection on it.
inline QSqlDatabase newConnection(const QTemporaryDir& dir, const QString& peer)
{
    const QString name = QStringLiteral("%1_messenger_v2").arg(peer);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), name);
    database.setDatabaseName(dir.filePath(name + QStringLiteral(".db")));
    return database;
}

/// The chat database's worker pool: one thread that never expires.
inline std::unique_ptr<QThreadPool> newPool()
{
    auto pool = std::make_unique<QThreadPool>();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    return pool;
}

} // namespace ChatDatabaseFiles
