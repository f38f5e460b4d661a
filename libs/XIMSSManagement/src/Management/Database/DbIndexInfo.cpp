/*
 * Renders one index column as SQL, joining the quoted name with the word that the other toSql()
 * overload gives for its order.
 */
#include "DbIndexInfo.h"

DbIndexInfo::DbIndexInfo(const QString& columnName, SortOrder order)
    : _columnName(columnName)
    , _sortOrder(order)
{
}

DbIndexInfo::DbIndexInfo(const QString& columnName)
    : DbIndexInfo(columnName, NoOrder)
{
}

QString DbIndexInfo::toSql(SortOrder order) const
{
    switch (order) {
    case Ascending:
        return QStringLiteral("ASC");
    case Descending:
        return QStringLiteral("DESC");
    case NoOrder:
        break;
    }
    return QString();
}

QString DbIndexInfo::toSql() const
{
    const QString text = QLatin1Char('"') + _columnName + QLatin1String("\" ") + toSql(_sortOrder);
    // With NoOrder the order word is empty, and trimming drops the space left after the closing
    // quote.
    return text.trimmed();
}
