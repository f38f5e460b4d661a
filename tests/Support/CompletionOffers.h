#pragma once

// The rows an address field's completion pop-up offers, in the order it shows them.

#include <QtCore/QAbstractItemModel>
#include <QtCore/QStringList>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCompleter>

namespace TestSupport {

inline QStringList offeredRows(const QCompleter& completer)
{
    QStringList rows;
    const QAbstractItemModel* shown = completer.popup()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        rows << shown->index(row, 0).data().toString();
    return rows;
}

} // namespace TestSupport
