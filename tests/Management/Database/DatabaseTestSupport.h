#pragma once

// Helpers shared by the database tests: a capture of the "database" logger, a
// test entity with a table of its own, and connections on temporary files.

#include "Database/DatabaseUtils.h"
#include "Database/DbProvider.h"
#include "Database/SqliteCipherDriver.h"

#include "../../Support/LoggerCapture.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <mutex>
#include <vector>

namespace DatabaseTest {

/// Collects the messages written to the "database" logger while it lives.
class LogCapture : public TestLog::LoggerCapture
{
public:
    LogCapture()
        : TestLog::LoggerCapture({ QStringLiteral("database") })
    {
    }
    /// Every message as one text, for "never contains" checks.
    QString all() const { return messages().join(QLatin1Char('\n')); }
};

/// A mail-header-like entity with most column types.
class Note
{
public:
    enum Flag { NoFlag = 0, Seen = 1, Flagged = 2, Draft = 4 };
    Q_DECLARE_FLAGS(Flags, Flag)
    enum Kind { Plain = 0, Rich = 1 };

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QString uid() const { return m_uid; }
    void setUid(const QString& uid) { m_uid = uid; }
    QString subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    Flags flags() const { return m_flags; }
    void setFlags(Flags flags) { m_flags = flags; }
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    QByteArray body() const { return m_body; }
    void setBody(const QByteArray& body) { m_body = body; }
    double score() const { return m_score; }
    void setScore(double score) { m_score = score; }
    QString cache() const { return m_cache; }
    void setCache(const QString& cache) { m_cache = cache; }

private:
    int m_id = -1;
    QString m_uid;
    QString m_subject;
    QDateTime m_date;
    qint64 m_size = 0;
    Flags m_flags;
    Kind m_kind = Plain;
    bool m_pinned = false;
    QByteArray m_body;
    double m_score = 0.0;
    QString m_cache;
};

/// The table "Notes": ID is the AUTOINCREMENT key, UID is unique (the upsert's
/// conflict target), Cache is an ignored column.
class NoteDbProvider : public DbProvider<Note>
{
public:
    explicit NoteDbProvider(const QSqlDatabase& database, const QString& table = QStringLiteral("Notes"))
        : DbProvider<Note>(table, database)
    {
        using C = DbProviderData;
        mapFieldM(C(QStringLiteral("ID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &Note::setId, &Note::id);
        mapFieldM(C(QStringLiteral("UID"), C::NotNull | C::Unique), &Note::setUid, &Note::uid);
        mapFieldM(C(QStringLiteral("Subject"), C::NotNull), &Note::setSubject, &Note::subject);
        mapFieldM(QStringLiteral("Date"), &Note::setDate, &Note::date);
        mapFieldM(QStringLiteral("Size"), &Note::setSize, &Note::size, true, 0);
        mapFieldM(QStringLiteral("Flags"), &Note::setFlags, &Note::flags, true, 0);
        mapFieldM(QStringLiteral("Kind"), &Note::setKind, &Note::kind, true, 0);
        mapFieldM(QStringLiteral("Pinned"), &Note::setPinned, &Note::pinned, true, false);
        mapFieldM(QStringLiteral("Body"), &Note::setBody, &Note::body);
        mapFieldM(QStringLiteral("Score"), &Note::setScore, &Note::score, true, 0.0);
        mapFieldM(QStringLiteral("Cache"), &Note::setCache, &Note::cache);
        _composer.setUniqueFields({ QStringLiteral("UID") });
        _composer.setIgnoredFields({ QStringLiteral("Cache") });
        _indexes.append({ DbIndexInfo(QStringLiteral("Date"), DbIndexInfo::Descending) });
        _indexes.append({ DbIndexInfo(QStringLiteral("Subject")), DbIndexInfo(QStringLiteral("Size")) });
    }
    using DbProvider<Note>::mapField;
    using DbProvider<Note>::_indexes;
    using DbProvider<Note>::hasTriggers;
    using DbProvider<Note>::indexedColumns;
};

} // namespace DatabaseTest

Q_DECLARE_OPERATORS_FOR_FLAGS(DatabaseTest::Note::Flags)

namespace DatabaseTest {

inline QSharedPointer<Note> makeNote(const QString& uid, const QString& subject = QStringLiteral("Hello"))
{
    auto note = QSharedPointer<Note>::create();
    note->setUid(uid);
    note->setSubject(subject);
    note->setDate(QDateTime(QDate(2024, 5, 17), QTime(10, 30), Qt::UTC));
    note->setSize(1234);
    note->setFlags(Note::Seen | Note::Flagged);
    note->setKind(Note::Rich);
    note->setPinned(true);
    note->setBody(QByteArray("\x00\x01body", 6));
    note->setScore(0.5);
    note->setCache(QStringLiteral("not stored"));
    return note;
}

/// Opens a connection of the layer's driver on a file, with the settings script run.
inline QSqlDatabase openDatabase(const QString& path, const QString& connectionName, const QString& options = {})
{
    SqliteCipherDriver::registerDriver();
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    if (db.open()) {
        AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), db);
    }
    return db;
}

/// A new database file for each test function. close() drops the test's handle and
/// unregisters every connection the test left behind.
class FreshDatabase
{
public:
    QSqlDatabase& open(const QString& connectionName = QStringLiteral("main"), const QString& options = QString())
    {
        db = openDatabase(filePath(QStringLiteral("db%1.db").arg(++m_round)), connectionName, options);
        return db;
    }
    void close()
    {
        db = QSqlDatabase();
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase::removeDatabase(name);
        }
    }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    QSqlDatabase db;

private:
    QTemporaryDir m_dir;
    int m_round = 0;
};

/// The first column of every row of @p sql.
inline QVariantList column(const QSqlDatabase& db, const QString& sql)
{
    QVariantList values;
    QSqlQuery query(db);
    query.exec(sql);
    while (query.next()) {
        values << query.value(0);
    }
    return values;
}

} // namespace DatabaseTest
