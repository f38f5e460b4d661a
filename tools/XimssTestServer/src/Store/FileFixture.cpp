/*
 * Turns the file entries of a fixture into bytes and fills an account's file storage with them.
 * loadStoredFiles() checks each path, gets the bytes from fixtureContent() and puts them in the
 * caller's map. An entry's kinds of content are tried in a fixed order, and the first key present
 * decides. Failures come back as false or nullopt, with a text when the caller gave an error
 * pointer.
 */
#include "Store/FileFixture.h"

#include "Protocol/MessageForms.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMimeDatabase>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace XimssTest {

namespace {

bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

/// A SQLite file made by running @p statements in order on a new database; nullopt with
/// @p error set when one fails.
std::optional<QByteArray> sqliteFile(const QJsonArray& statements, QString* error)
{
    // The folder and the database in it are deleted when this object goes out of scope, so the
    // bytes have to be read before the function returns.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        fail(error, QStringLiteral("no temporary folder for a SQLite file"));
        return std::nullopt;
    }
    const QString path = folder.filePath(QStringLiteral("file.db"));
    // Connection names are shared by the whole process, and adding one that exists replaces it. A
    // random name keeps this connection apart from others.
    const QString connection = QStringLiteral("fixture-%1").arg(QUuid::createUuid().toString());
    QString failure;
    {
        // The database handle and the queries live in this inner block because removeDatabase()
        // needs them gone: Qt warns that a connection is still in use while any of them exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        }
        // The failure text is also the stop flag: a failed open skips the loop, and a failed
        // statement ends it. Statements are numbered from 1 in the message.
        for (int i = 0; failure.isEmpty() && i < statements.size(); ++i) {
            QSqlQuery query(db);
            if (!query.exec(statements.at(i).toString())) {
                failure = QStringLiteral("statement %1: %2").arg(i + 1).arg(query.lastError().text());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failure.isEmpty()) {
        fail(error, QStringLiteral("SQLite file: %1").arg(failure));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot read the SQLite file made: %1").arg(file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

std::optional<QByteArray> fixtureContent(const QJsonObject& entry, const QString& baseDir, QString* error)
{
    if (entry.contains(QStringLiteral("file"))) {
        // A relative name is resolved against baseDir; QDir::filePath() returns an absolute one
        // unchanged.
        QFile file(QDir(baseDir).filePath(entry.value(QStringLiteral("file")).toString()));
        if (!file.open(QIODevice::ReadOnly)) {
            fail(error, QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
            return std::nullopt;
        }
        return file.readAll();
    }
    if (entry.contains(QStringLiteral("lines"))) {
        QStringList lines;
        for (const QJsonValue& line : entry.value(QStringLiteral("lines")).toArray()) {
            lines.append(line.toString());
        }
        // The last line is ended as well: [ "a", "b" ] gives "a\r\nb\r\n", and an empty list gives
        // a single "\r\n".
        return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    }
    if (entry.contains(QStringLiteral("base64"))) {
        return QByteArray::fromBase64(entry.value(QStringLiteral("base64")).toString().toLatin1());
    }
    if (entry.contains(QStringLiteral("text"))) {
        return entry.value(QStringLiteral("text")).toString().toUtf8();
    }
    if (entry.contains(QStringLiteral("sqlite"))) {
        return sqliteFile(entry.value(QStringLiteral("sqlite")).toArray(), error);
    }
    fail(error, QStringLiteral("a file entry names no \"file\", \"lines\", \"base64\", \"text\" or \"sqlite\""));
    return std::nullopt;
}

bool isSafeRelativePath(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    // split() keeps empty parts, so a leading, trailing or doubled slash shows up as one: "/a"
    // splits into "" and "a" and is refused.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return false;
        }
    }
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\')) {
            return false;
        }
    }
    return true;
}

bool loadStoredFiles(const QJsonObject& files, const QString& baseDir, QMap<QString, StoredFile>& into, QString* error)
{
    // A fixed time, not the current one, gives entries without a valid "modified" the same date on
    // every run.
    static const QDateTime DefaultModified(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        // The trailing slash is cut off for the check, which would refuse it, but stays in the
        // stored key: "Plans/" is checked as "Plans". A lone "/" leaves an empty path and so ends
        // in the error below.
        if (it.key().endsWith(QLatin1Char('/')) && isSafeRelativePath(it.key().chopped(1))) {
            // An empty directory: its mark, whatever the value.
            into.insert(it.key(), StoredFile { QByteArray(), DefaultModified });
            continue;
        }
        if (!isSafeRelativePath(it.key())) {
            return fail(error, QStringLiteral("illegal stored file path '%1'").arg(it.key()));
        }
        const QJsonObject entry = it.value().toObject();
        QString contentError;
        const std::optional<QByteArray> data = fixtureContent(entry, baseDir, &contentError);
        if (!data) {
            return fail(error, QStringLiteral("stored file %1: %2").arg(it.key(), contentError));
        }
        StoredFile file;
        file.data = *data;
        file.modified = parseXimssDate(entry.value(QStringLiteral("modified")).toString());
        if (!file.modified.isValid()) {
            file.modified = DefaultModified;
        }
        into.insert(it.key(), file);
    }
    return true;
}

QByteArray contentTypeForName(const QString& name)
{
    const QMimeDatabase database;
    // Matching by extension looks at the name alone, so no file of that name has to exist.
    const QMimeType type = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name().toLatin1() : QByteArrayLiteral("application/octet-stream");
}

} // namespace XimssTest
