#pragma once

// What the chat database tests share: a database file of their own in a temporary folder, the
// worker pool as the chat module page makes it (one thread that never expires), the result of a
// future, and the rows of a table as Debian's sqlite3 shows them.

#include <QFuture>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <memory>

namespace ChatDbTest {

/// A new file "<peer>_messenger_v2.db" and an unopened connection on it, as the account layer
/// makes it.
inline QSqlDatabase newConnection(const QTemporaryDir& dir, const QString& peer)
{
    const QString name = QStringLiteral("%1_messenger_v2").arg(peer);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), name);
    database.setDatabaseName(dir.filePath(name + QStringLiteral(".db")));
    return database;
}

inline std::unique_ptr<QThreadPool> newPool()
{
    auto pool = std::make_unique<QThreadPool>();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    return pool;
}

template <typename T>
T resultOf(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

/// The output of sqlite3 (list mode, "|" between columns, NULL written "NULL") on @p file.
inline QString sqlite(const QString& file, const QString& sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"),
        { QStringLiteral("-batch"), QStringLiteral("-cmd"), QStringLiteral(".nullvalue NULL"), file, sql });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

} // namespace ChatDbTest
