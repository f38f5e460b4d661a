/*
 * Brings a database from its recorded version up to the application's by running SQL scripts from
 * the program's resources and steps registered in code, in version order. checkUpdate() reads the
 * recorded version, collects what lies above it and hands each update to runUpdate(), which makes
 * the change and records its version in one transaction. Steps sit in a process-wide table behind
 * a mutex and must be registered before the check that needs them. m_renames is filled before the
 * first script runs, so that older statements can be fitted to a table that already has its later
 * column names. Outside this path, execUpdateScript() runs one script without recording a version,
 * and dropSchemaObjectsExcept() clears a schema down to the named objects.
 */
#include "UpdateDbProvider.h"

#include "ErrorInfo.h"
#include "LibAssertion/ArgumentWarning.h"
#include "Utils/Version.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <mutex>

namespace {

const QString ScriptFolder = QStringLiteral(":/dbupdate");

struct RegisteredStep
{
    QVersionNumber version;
    UpdateDbProvider::UpdateStep step;
};

// Guards registeredSteps(). As a static inside a function it is made at first use, so steps can be
// registered from static initializers whatever their order.
std::mutex& stepsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The steps by database name, in order of registration. Hold stepsMutex() for as long as the
// returned reference is used.
QMap<QString, QVector<RegisteredStep>>& registeredSteps()
{
    static QMap<QString, QVector<RegisteredStep>> steps;
    return steps;
}

// Writes three parts whatever the number holds, as a missing part counts as 0: 3.1 becomes
// "3.1.0".
QString versionText(const QVersionNumber& version)
{
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

// The result serves for matching and for the test on emptiness; the statement that is run keeps
// its comments. Removal ends at the line break, so the text must still have its line breaks.
QString withoutComments(const QString& statement)
{
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    return QString(statement).remove(comment).trimmed();
}

bool hasColumn(const QSqlDatabase& database, const QString& table, const QString& column)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT count() FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE;"));
    query.addBindValue(table);
    query.addBindValue(column);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

/// Whether @p statement is an ALTER TABLE ... ADD COLUMN of a column the table already has,
/// or of a table not made yet (its provider makes it later with today's columns).
bool addsExistingColumn(const QSqlDatabase& database, const QString& statement)
{
    // The back-references \1 and \3 require the closing quote to equal the opening one, or none at
    // all. In ALTER TABLE "t" ADD COLUMN c INTEGER, capture 2 is t and capture 4 is c.
    static const QRegularExpression addColumn(
        QStringLiteral("^ALTER\\s+TABLE\\s+([\"`]?)(\\w+)\\1\\s+ADD\\s+(?:COLUMN\\s+)?([\"`]?)(\\w+)\\3\\s"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern wants white space after the column name. The added blank lets a statement that
    // ends with the name match too, such as "ALTER TABLE t ADD c".
    const QRegularExpressionMatch match = addColumn.match(withoutComments(statement) + QLatin1Char(' '));
    if (!match.hasMatch()) {
        return false;
    }
    const QString table = match.captured(2);
    return !database.tables().contains(table, Qt::CaseInsensitive) || hasColumn(database, table, match.captured(4));
}

/// The column renames ("ALTER TABLE t RENAME COLUMN a TO b") that @p text states.
QVector<UpdateDbProvider::ColumnRename> renamesIn(const QString& text, const QVersionNumber& version)
{
    // Captures 2, 4 and 6 are the table, the old name and the new name. A rename of the table
    // itself ("ALTER TABLE t RENAME TO u") does not match, since a column name must stand between
    // RENAME and TO.
    static const QRegularExpression rename(
        QStringLiteral("ALTER\\s+TABLE\\s+([\"`]?)(\\w+)\\1\\s+RENAME\\s+(?:COLUMN\\s+)?([\"`]?)(\\w+)\\3\\s+TO\\s+"
                       "([\"`]?)(\\w+)\\5"),
        QRegularExpression::CaseInsensitiveOption);
    QVector<UpdateDbProvider::ColumnRename> renames;
    QRegularExpressionMatchIterator it = rename.globalMatch(withoutComments(text));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        renames.append({ version, match.captured(2), match.captured(4), match.captured(6) });
    }
    return renames;
}

/// Whether the column a rename starts from is gone and the one it ends at is there: the
/// table has its later form already (made by today's tables before the check, or renamed).
bool renameIsDone(const QSqlDatabase& database, const UpdateDbProvider::ColumnRename& rename)
{
    // Both tests are needed: a missing table has neither column and must not count as renamed, nor
    // must a table that still has both.
    return !hasColumn(database, rename.table, rename.from) && hasColumn(database, rename.table, rename.to);
}

// The word boundaries keep a short name from matching inside a longer one: "Id" is found in "SET
// Id = 1" but not in "UserId".
QString wholeWord(const QString& word)
{
    return QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word));
}

} // namespace

// One unit of work for runUpdate(): either a script or a registered step, told apart by whether
// scriptPath is empty.
struct UpdateDbProvider::Update
{
    QVersionNumber version;
    QString scriptPath; // empty for a registered step
    UpdateStep step;
};

UpdateDbProvider::UpdateDbProvider(const QSqlDatabase& database)
    : DbProvider<Version>(QStringLiteral("Version"), database)
{
    mapFieldM(
        DbProviderData(QStringLiteral("Version"), DbProviderData::NotNull), &Version::setVersion, &Version::version);
}

// Steps of equal version run in the order they were registered, after a script of that version.
void UpdateDbProvider::registerUpdateStep(const QString& databaseName, const QVersionNumber& version, UpdateStep step)
{
    std::lock_guard<std::mutex> lock(stepsMutex());
    registeredSteps()[databaseName].append({ version, std::move(step) });
}

// Gives a null version for a file that is no update script or belongs to another database, which
// checkUpdate() takes as "not ours". For database "accounts", "update_accounts-3.1.4.sql" gives
// 3.1.4 and "update_messages-3.1.4.sql" gives null. The database name is compared with its letter
// case.
QVersionNumber UpdateDbProvider::versionNumberFrom(const QString& fileName, const QString& databaseName) const
{
    if (fileName.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("filePath"), "' is empty!");
        return QVersionNumber();
    }
    if (databaseName.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("databaseName"), "' is empty!");
        return QVersionNumber();
    }
    static const QRegularExpression pattern(QStringLiteral("update_(\\w+)-(\\d+\\.\\d+\\.\\d+)\\.sql"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch() || match.captured(1) != databaseName) {
        return QVersionNumber();
    }
    return QVersionNumber::fromString(match.captured(2));
}

// Counts tables only, not indexes or views. A negative result means the query failed, and the
// caller must test for it.
qint64 UpdateDbProvider::selectCountOfTables() const
{
    const qint64 count = execSelectCount(
        QStringLiteral("SELECT count() FROM \"sqlite_master\" WHERE \"type\" = ?;"), { QStringLiteral("table") }, 0);
    if (count < 0) {
        qCritical() << DBErrorInfo(lastError()).toQString();
    }
    return count;
}

// True means the database is at the application's version or a later one. On false, updates that
// finished before the failing one stay in place with their versions recorded, so the next check
// goes on from there.
bool UpdateDbProvider::checkUpdate(const QString& dbName)
{
    if (dbName.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("dbName"), "' is empty!");
        return false;
    }
    if (!prepare()) {
        qCritical() << "Prepare failed! " << lastError();
        return false;
    }
    const auto rows = execMultiSelect(_composer.selectAllQuery(QString()), {});
    if (isError()) {
        qCritical() << DBErrorInfo(lastError()).toQString();
        return false;
    }
    // A database without a version row counts as 3.0.0: an update for 3.0.0 is skipped, one for
    // 3.0.1 runs.
    const QVersionNumber recorded
        = rows.isEmpty() ? QVersionNumber(3, 0, 0) : QVersionNumber::fromString(rows.last()->version());
    // A process that never set its version (a tool, a test) is still this build: without
    // the fallback a null version compares as "not newer" and every update is skipped
    // while the check reports success.
    QString applicationText = QCoreApplication::applicationVersion();
    if (applicationText.isEmpty()) {
        applicationText = Kestrune::applicationVersion();
    }
    const QVersionNumber application = QVersionNumber::fromString(applicationText);
    if (application.isNull()) {
        setLastErrorText(QStringLiteral("Unknown application version \"%1\"").arg(applicationText));
        qCritical() << "Database update impossible: unknown application version" << applicationText;
        return false;
    }

    const qint64 tables = selectCountOfTables();
    // A single table means that no data tables exist yet. They will be made in their current form,
    // so there is nothing to update and the application's version is recorded at once.
    if (tables == 1) {
        return recordVersion(application);
    }
    if (tables < 0) {
        qCritical() << "Get table count failed! " << lastError();
        return false;
    }
    // Nothing is written here, so a database last used by a newer application keeps its higher
    // version when an older one opens it.
    if (QVersionNumber::compare(application, recorded) <= 0) {
        return true;
    }

    QVector<Update> updates;
    const QStringList files = QDir(ScriptFolder).entryList(QDir::Files);
    for (const QString& file : files) {
        const QVersionNumber version = versionNumberFrom(file, dbName);
        if (!version.isNull()) {
            updates.append({ version, QDir(ScriptFolder).absolutePath() + QDir::separator() + file, {} });
        }
    }
    {
        // The steps are copied under the lock and run after it is released, so a step may itself
        // register steps without a deadlock.
        std::lock_guard<std::mutex> lock(stepsMutex());
        for (const RegisteredStep& step : registeredSteps().value(dbName)) {
            updates.append({ step.version, QString(), step.step });
        }
    }
    // Having scripts for other databases only is no error: the check then goes on and just records
    // the version. It fails only when the folder is empty and no step is registered.
    if (files.isEmpty() && updates.isEmpty()) {
        qWarning() << "No update scripts in resources!";
        return false;
    }
    // Versions are compared by number, whereas the folder listing is sorted by name and puts
    // 3.2.10 before 3.2.9. The stable sort keeps the order of collection among equal versions.
    std::stable_sort(updates.begin(), updates.end(),
        [](const Update& a, const Update& b) { return QVersionNumber::compare(a.version, b.version) < 0; });
    // Renames are gathered from all scripts due in this check before any of them runs, because a
    // script needs to know the renames of later ones. A script that cannot be read is passed over
    // here and stops the check when its turn to run comes.
    m_renames.clear();
    for (const Update& update : qAsConst(updates)) {
        if (update.scriptPath.isEmpty() || QVersionNumber::compare(update.version, recorded) <= 0
            || QVersionNumber::compare(update.version, application) > 0) {
            continue;
        }
        if (const std::optional<QString> text = readScript(update.scriptPath)) {
            m_renames += renamesIn(*text, update.version);
        }
    }

    for (const Update& update : qAsConst(updates)) {
        // The range leaves out the recorded version and includes the application's: from 3.1.0 to
        // 3.3.0, an update for 3.1.0 is skipped and one for 3.3.0 runs.
        if (QVersionNumber::compare(update.version, recorded) <= 0
            || QVersionNumber::compare(update.version, application) > 0) {
            continue;
        }
        if (!runUpdate(update, dbName)) {
            return false;
        }
    }
    // Records the application's version even when the last update had a lower one. With 3.3.0
    // recorded, a script added later as 3.2.9 would not run on this database, so new updates need
    // a version above those already in use.
    return recordVersion(application);
}

// The changes and the version that vouches for them are committed together, so a failed update
// leaves no half-made schema and is tried again at the next check.
bool UpdateDbProvider::runUpdate(const Update& update, const QString& dbName)
{
    const QString name = update.scriptPath.isEmpty() ? QStringLiteral("update step") : update.scriptPath;
    if (update.scriptPath.isEmpty()) {
        qInfo() << "exec update db step" << dbName << versionText(update.version);
    }
    QStringList afterCommit;
    bool ok = beginWrite();
    if (ok) {
        // A registered step runs inside the transaction opened above and reports failure by
        // returning false, upon which its changes are rolled back.
        ok = update.scriptPath.isEmpty() ? update.step(_database)
                                         : runScriptStatements(update.scriptPath, update.version, afterCommit);
        // A step can fail without any SQL error; this gives the log message below a reason to
        // show.
        if (!ok && !isError()) {
            setLastErrorText(QStringLiteral("Update step failed"));
        }
        // recordVersion() calls beginWrite() and commitWrite() itself, so this relies on those
        // calls being nestable.
        ok = ok && recordVersion(update.version);
        if (ok) {
            ok = commitWrite();
        } else {
            rollbackWrite();
        }
    }
    if (!ok) {
        qCritical().noquote() << QStringLiteral("Updating database '%1' to version %2 with %3 failed; it stays at its "
                                                "previous version.")
                                     .arg(dbName, versionText(update.version), name)
                              << DBErrorInfo(lastError()).toQString();
        return false;
    }
    // Statements that cannot run inside a transaction (VACUUM) run after it.
    for (const QString& statement : qAsConst(afterCommit)) {
        // A failure here is only a warning, since the update and its version are already
        // committed.
        if (!execManipulationQuery(statement)) {
            qWarning() << "Execute manipulation query failed! " << DBErrorInfo(lastError()).toQString();
        }
    }
    return true;
}

// Runs a script outside the version sequence: no version is recorded, and the null version passed
// on turns off the replacement of renamed columns in runScriptStatements().
bool UpdateDbProvider::execUpdateScript(const QString& filePath)
{
    QStringList afterCommit;
    if (!beginWrite()) {
        return false;
    }
    if (!runScriptStatements(filePath, QVersionNumber(), afterCommit)) {
        rollbackWrite();
        return false;
    }
    if (!commitWrite()) {
        return false;
    }
    for (const QString& statement : qAsConst(afterCommit)) {
        execManipulationQuery(statement);
    }
    return true;
}

// An empty file gives an empty text, which is a success with no statements; only a missing or
// unreadable file gives nullopt, with the last error set.
std::optional<QString> UpdateDbProvider::readScript(const QString& filePath)
{
    QFile file(filePath);
    if (!file.exists()) {
        qCritical() << "File '" << filePath << "' is not exists!";
        setLastErrorText(QStringLiteral("Update script not found"));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCritical() << "Can`t open db update file " << filePath << " for read";
        setLastErrorText(QStringLiteral("Update script not readable"));
        return std::nullopt;
    }
    // Lines keep their breaks so that a "--" comment ends with its line.
    QStringList lines;
    QTextStream stream(&file);
    // Without this, Qt 5 decodes the file with the locale's codec, and text beyond ASCII in a
    // script would depend on the machine.
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        lines << stream.readLine();
    }
    return lines.join(QLatin1Char('\n'));
}

// Expects the caller to have a transaction open: on false, the statements already run are the
// caller's to roll back. What must wait for the commit is added to afterCommit.
bool UpdateDbProvider::runScriptStatements(
    const QString& filePath, const QVersionNumber& version, QStringList& afterCommit)
{
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("filePath"), "' is empty!");
        setLastErrorText(QStringLiteral("No update script"));
        return false;
    }
    qInfo() << "exec update db script" << filePath;
    const std::optional<QString> read = readScript(filePath);
    if (!read) {
        return false;
    }
    const QString& text = *read;
    // The whole text is searched before its first statement runs, so even a mention in a comment
    // refuses the script.
    if (text.contains(QLatin1String("writable_schema"), Qt::CaseInsensitive)) {
        qCritical() << "Update script" << filePath << "edits the schema table directly; refused.";
        setLastErrorText(QStringLiteral("Update script edits the schema table directly"));
        return false;
    }
    // The split knows nothing of SQL syntax, so a script may use ";" only to end a statement, not
    // inside a string, a comment or a trigger body.
    const QStringList statements = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : statements) {
        QString statement = part.trimmed();
        // Catches a part that holds comments only, such as a closing remark after the last ";".
        if (withoutComments(statement).isEmpty()) {
            continue;
        }
        // SQLite refuses VACUUM inside a transaction, so it is handed back to run after the
        // commit, whatever its place in the script.
        if (statement.compare(QLatin1String("VACUUM"), Qt::CaseInsensitive) == 0) {
            afterCommit << statement;
            continue;
        }
        if (addsExistingColumn(_database, statement)) {
            // The table was created in its current form before the check (a new
            // accounts database): the column this statement adds is there already.
            qWarning() << "Column already present, statement skipped:" << statement;
            continue;
        }
        const QVector<ColumnRename> own = renamesIn(statement, version);
        // std::all_of is true for an empty list, so without the first test every statement that
        // renames nothing would be skipped.
        if (!own.isEmpty() && std::all_of(own.cbegin(), own.cend(), [this](const ColumnRename& rename) {
                return renameIsDone(_database, rename);
            })) {
            qInfo() << "Column already renamed, statement skipped:" << statement;
            continue;
        }
        // A statement of an older script names a column by the name it had then; where a
        // later script renames it and the table has the new name only, it means that column.
        for (const ColumnRename& rename : qAsConst(m_renames)) {
            // Example: the script for 3.1.0 says "UPDATE users SET nick = ''", the one for 3.2.0
            // renames nick to alias, and the table already has alias only. The statement then runs
            // as "UPDATE users SET alias = ''". While the table still has nick, renameIsDone() is
            // false and the statement stays as written.
            if (version.isNull() || QVersionNumber::compare(rename.version, version) <= 0
                || !statement.contains(
                    QRegularExpression(wholeWord(rename.table), QRegularExpression::CaseInsensitiveOption))
                || !renameIsDone(_database, rename)) {
                continue;
            }
            const QRegularExpression oldName(wholeWord(rename.from), QRegularExpression::CaseInsensitiveOption);
            if (statement.contains(oldName)) {
                statement.replace(oldName, rename.to);
                qInfo() << "Column" << rename.from << "is now" << rename.to << "; statement run as:" << statement;
            }
        }
        if (!execManipulationQuery(statement)) {
            qCritical() << "Execute manipulation query failed! " << DBErrorInfo(lastError()).toQString();
            return false;
        }
    }
    return true;
}

// Deletion and insertion share one transaction, so a failure between them cannot leave the
// database without its version row.
bool UpdateDbProvider::recordVersion(const QVersionNumber& version)
{
    // The table has no key: the row is replaced as a whole, so it holds one row.
    auto row = QSharedPointer<Version>::create();
    row->setVersion(versionText(version));
    if (!beginWrite()) {
        return false;
    }
    // The single row is passed as the range from &row to &row + 1.
    if (!execManipulationQuery(_composer.deleteAllQuery())
        || !insertOrReplace(QStringLiteral("INSERT"), &row, &row + 1)) {
        qCritical() << "Recording database version failed! " << DBErrorInfo(lastError()).toQString();
        rollbackWrite();
        return false;
    }
    return commitWrite();
}

// Opens no transaction itself: the caller needs one, both for the deferred foreign keys and to
// undo the drops made before a failure. Names in keep must match exactly and cover every kind of
// object, so an index of a kept table is dropped unless it is listed too.
bool UpdateDbProvider::dropSchemaObjectsExcept(const QSqlDatabase& database, const QStringList& keep)
{
    QSqlQuery query(database);
    // Dropping a table deletes its rows first, which can violate foreign keys of tables still to
    // be dropped. Deferring the checks to the commit makes the order among tables irrelevant;
    // SQLite resets this setting when the transaction ends.
    if (!query.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON;"))) {
        return false;
    }
    struct Object
    {
        QString type;
        QString name;
    };
    QVector<Object> objects;
    // Leaves out SQLite's internal objects and the indexes it makes for UNIQUE and PRIMARY KEY
    // constraints, which have no SQL text and cannot be dropped on their own.
    if (!query.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' AND "
                                   "(type <> 'index' OR sql IS NOT NULL);"))) {
        qCritical() << "Listing the schema failed!" << DBErrorInfo(query.lastError()).toQString();
        return false;
    }
    while (query.next()) {
        const QString name = query.value(1).toString();
        if (!keep.contains(name)) {
            objects.append({ query.value(0).toString(), name });
        }
    }
    // Ends the read of sqlite_master before the drops, since SQLite refuses to drop a table while
    // a SELECT is still active on the connection.
    query.finish();
    // Triggers and views first, then indexes, then tables.
    for (const char* type : { "trigger", "view", "index", "table" }) {
        for (const Object& object : qAsConst(objects)) {
            if (object.type != QLatin1String(type)) {
                continue;
            }
            QString name = object.name;
            // A quote inside a quoted identifier is written twice: a"b becomes "a""b".
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
            // Dropping one table can take others on the list with it, as a full-text table does
            // with its shadow tables; IF EXISTS keeps their own turn from failing.
            const QString statement = QStringLiteral("DROP %1 IF EXISTS \"%2\";").arg(object.type.toUpper(), name);
            if (!query.exec(statement)) {
                qCritical() << "Dropping a schema object failed!" << statement
                            << DBErrorInfo(query.lastError()).toQString();
                return false;
            }
        }
    }
    return true;
}
