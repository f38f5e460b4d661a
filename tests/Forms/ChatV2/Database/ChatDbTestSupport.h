#pragma once

// What the chat database tests share: a database file of their own in a temporary folder, the
// worker pool as the chat module page makes it (one thread that never expires), the result of a
// future, and the rows of a table as Debian's sqlite3 shows them.

#include "../../../Support/ChatDatabaseFiles.h"
#include "../../../Support/LogCapture.h"

#include <QFuture>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace ChatDbTest {

using ChatDatabaseFiles::newConnection;
using ChatDatabaseFiles::newPool;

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

/// The warnings written, from any thread, while it lives.
using WarningCapture = TestLog::LogCapture;

/// A database file of its own per test function and the worker pool, both new in init() and
/// gone in cleanup(), so that no clone of an earlier test's file is met.
struct Fixture
{
    QTemporaryDir dir;
    QSqlDatabase db;
    std::unique_ptr<QThreadPool> pool;
    int run = 0;

    void init()
    {
        db = newConnection(dir, QStringLiteral("alice%1").arg(++run));
        pool = newPool();
    }

    void cleanup()
    {
        pool->waitForDone();
        pool.reset();
        const QString name = db.connectionName();
        db = QSqlDatabase();
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::removeDatabase(name);
        }
    }

    QString sql(const QString& statement) const { return sqlite(db.databaseName(), statement); }
};

} // namespace ChatDbTest
