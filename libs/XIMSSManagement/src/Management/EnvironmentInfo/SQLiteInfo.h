#pragma once

#include "EnvironmentInfo/CollectInfoBase.h"

class QSqlDatabase;

/// Reports the version of the SQLite library behind a database connection
/// that the caller owns, as the line "SQLite version: <version>".
class SQLiteInfo : public CollectInfoBase
{
public:
    explicit SQLiteInfo(const QString& name);
    SQLiteInfo(const QString& name, QSqlDatabase* database);
    /// Without a name: collect() yields no title line.
    explicit SQLiteInfo(QSqlDatabase* database);

    /// The version that "SELECT sqlite_version();" gives; a null string, with a
    /// logged reason, without a database or when the statement fails.
    QString sqliteVersion() const;

protected:
    QStringList collectHelper() const override;

private:
    QSqlDatabase* m_database = nullptr;
};
