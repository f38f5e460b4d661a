#pragma once

#include "Database/DbProvider.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>

/// A table of @p Provider (a DbProvider<T> built on a connection) whose rows are written only
/// where they change. A reader that stores again what the server reports back, which is most
/// often what the row holds already (this client's own change coming back), writes nothing
/// then: no page of the table or of its indexes, and so nothing for the commit to write.
template <typename Provider>
class UpdateWhenChanged : public Provider
{
public:
    using Pointer = typename Provider::Pointer;

    explicit UpdateWhenChanged(const QSqlDatabase& database)
        : Provider(database)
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
        const QSet<QString> indexed = this->indexedColumns();
        const auto all = [](const DbProviderData&) { return true; };
        if (indexed.isEmpty() || this->hasTriggers()) {
            const QString sql = this->_composer.prepareUpdateQuery(all, true);
            if (sql.isEmpty()) {
                this->setLastErrorText(QStringLiteral("Generate query text failed!"));
                return false;
            }
            return this->execManipulationQuery(sql, this->_composer.prepareUpdateValues(all, true));
        }
        const auto isIndexed = [&indexed](const DbProviderData& column) { return indexed.contains(column.name()); };
        const auto isPlain = [&indexed](const DbProviderData& column) { return !indexed.contains(column.name()); };
        const QString plainPart = this->_composer.prepareUpdateQuery(isPlain, true);
        const QString indexedPart = this->_composer.prepareUpdateQuery(isIndexed, true);
        if (!this->beginWrite()) {
            return false;
        }
        if ((!plainPart.isEmpty()
                && !this->execManipulationQuery(plainPart, this->_composer.prepareUpdateValues(isPlain, true)))
            || (!indexedPart.isEmpty()
                && !this->execManipulationQuery(indexedPart, this->_composer.prepareUpdateValues(isIndexed, true)))) {
            this->rollbackWrite();
            return false;
        }
        return this->commitWrite();
    }
};
