#pragma once

#include <QSharedPointer>
#include <QVector>

/// The list rules the registries share: registration appends (duplicates included), removal
/// takes out the first entry holding the same object, queries ask in registration order.
namespace RegistryList {

template <class T>
void remove(QVector<QSharedPointer<T>>& list, const QSharedPointer<T>& item)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).data() == item.data()) {
            list.removeAt(i);
            return;
        }
    }
}

/// The first entry for which @p accepts is true; null when none.
template <class T, class Predicate>
QSharedPointer<T> first(const QVector<QSharedPointer<T>>& list, Predicate accepts)
{
    for (const QSharedPointer<T>& item : list) {
        if (item && accepts(*item)) {
            return item;
        }
    }
    return {};
}

} // namespace RegistryList
