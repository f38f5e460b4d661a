#pragma once

#include "Database/DbProvider.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <utility>

/// A table of @p Provider (a DbProvider<T> built on a connection) whose rows are written only
/// where they change. A reader that stores again what the server reports back, which is most
/// often what the row holds already (this client's own change coming back), writes nothing
/// then: no page of the table or of its indexes, and so nothing for the commit to write.
template <typename Provider>
class UpdateWhenChanged : public Provider
{
public:
    using Pointer = typename Provider::Pointer;

    /// The table of @p Provider made with @p database and @p more (what else its constructor takes).
    template <typename... More>
    explicit UpdateWhenChanged(const QSqlDatabase& database, More&&... more)
        : Provider(database, std::forward<More>(more)...)
    {
    }

    /// Writes the entity's row, found by its key, when one of its columns differs from the
    /// stored value; SQLite compares each column with IS, after the column's own conversion,
    /// so a value counts as unchanged exactly when writing it would store the same. A row that
    /// holds every value already is left alone, and no trigger of it runs. As update() does,
    /// the columns of the declared indexes are written apart (in one savepoint with the others)
    /// and only when one of them changes, except on a table with triggers. False on a failure
    /// (isError()); a row left alone, or none with that key, is no failure.
    bool updateChanged(const Pointer& entity)
    {
        this->_object = entity;
        const SchemaFacts::Table facts = this->tableFacts();
        const QSet<QString>& indexed = facts.indexedColumns;
        const Statements sql = statements(indexed);
        const auto all = [](const DbProviderData&) { return true; };
        if (indexed.isEmpty() || facts.hasTriggers) {
            if (sql.whole.isEmpty()) {
                this->setLastErrorText(QStringLiteral("Generate query text failed!"));
                return false;
            }
            return this->execManipulationQuery(sql.whole, this->_composer.prepareUpdateValues(all, true));
        }
        const auto isIndexed = [&indexed](const DbProviderData& column) { return indexed.contains(column.name()); };
        const auto isPlain = [&indexed](const DbProviderData& column) { return !indexed.contains(column.name()); };
        return this->writeApart(sql.plain, isPlain, true, sql.indexed, isIndexed);
    }

private:
    /// The texts of a table's statements: the whole row's, and those of its plain and indexed
    /// columns apart.
    struct Statements
    {
        QString whole;
        QString plain;
        QString indexed;
    };

    /// The statements of this table with @p indexed as its indexed columns, made once per
    /// table name and indexed columns (the texts are shared): a table's columns are the same for
    /// every object made of its class, and the texts are long (every column twice).
    Statements statements(const QSet<QString>& indexed) const
    {
        static QMutex lock;
        static QHash<QString, Statements> made;
        QStringList names = indexed.values();
        names.sort();
        const QString key = this->tableName() + QLatin1Char('\n') + names.join(QLatin1Char(','));
        QMutexLocker locker(&lock);
        auto known = made.find(key);
        if (known == made.end()) {
            const auto all = [](const DbProviderData&) { return true; };
            const auto isIndexed = [&indexed](const DbProviderData& column) { return indexed.contains(column.name()); };
            const auto isPlain = [&indexed](const DbProviderData& column) { return !indexed.contains(column.name()); };
            Statements texts;
            texts.whole = this->_composer.prepareUpdateQuery(all, true);
            if (!indexed.isEmpty()) {
                texts.plain = this->_composer.prepareUpdateQuery(isPlain, true);
                texts.indexed = this->_composer.prepareUpdateQuery(isIndexed, true);
            }
            known = made.insert(key, texts);
        }
        return *known;
    }
};
