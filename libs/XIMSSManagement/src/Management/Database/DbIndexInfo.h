#pragma once

#include <QString>

/// One column of an index, with its sort order. A table declares each index as a
/// QVector of these, in index column order.
class DbIndexInfo
{
public:
    enum SortOrder {
        NoOrder = 0,
        Ascending = 1,
        Descending = 2,
    };

    DbIndexInfo(const QString& columnName, SortOrder order);
    explicit DbIndexInfo(const QString& columnName);

    QString columnName() const { return _columnName; }
    SortOrder sortOrder() const { return _sortOrder; }

    /// "ASC", "DESC", or an empty text for NoOrder.
    QString toSql(SortOrder order) const;
    /// The index column: the double-quoted name and its order word, trimmed.
    QString toSql() const;

private:
    QString _columnName;
    SortOrder _sortOrder = NoOrder;
};
