#pragma once

// "ContactSearch": one short row per row of every book of a contacts database, with the texts a
// search can find in it (its address, its display name and the addresses of its e-mail list),
// kept in step by triggers on the book tables. A search for a text reads this one small table
// instead of testing several columns of every book row, and then tests only the rows it found
// with its own conditions: what a search returns does not change. The key of a row is its
// book number (the "Type" of "v_FullBook") times 2^40 plus its IID, so that each book's rows
// are one range of keys.

#include <QString>

class QSqlDatabase;

namespace ContactSearchTable {

/// Creates the table when it is missing and fills it from the books already stored (a file of
/// an older version, whatever its stored version), then the triggers of every book. The book
/// tables must exist. False when a statement failed (logged).
bool prepare(const QSqlDatabase& database);
/// Whether the database has the table (a file whose books were never prepared has not).
bool exists(const QSqlDatabase& database);

/// A LIKE pattern (with "/" as its escape character) that matches the texts holding @p text,
/// its own "%", "_" and "/" matching themselves.
QString containsPattern(const QString& text);
/// Whether a search for @p text goes through the table: a text of three characters or more
/// (a shorter one is in nearly every row, which is then read more quickly from the books).
bool narrows(const QString& text);

/// A condition over the columns of "v_FullBook" ("IID", "Type"): the row's entry holds the text
/// of the containsPattern() bound to its one "?".
QString viewCondition();
/// @p condition with viewCondition() turned into the form for one book's select, where "Type"
/// is the book number @p type: the entries of that book only, looked up by "IID".
QString bookCondition(const QString& condition, int type);
/// The first and the last key of the entries of book @p type.
qint64 firstKey(int type);
qint64 lastKey(int type);

} // namespace ContactSearchTable
