#pragma once

// Finding the items of a Qt Quick scene by their object names.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>

namespace TestSupport {

/// Every item under @p root (itself included, delegates too) whose object name is @p name, in
/// tree order.
inline QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    if (!root) {
        return found;
    }
    if (root->objectName() == name) {
        found << root;
    }
    for (QQuickItem* child : root->childItems()) {
        found << itemsNamed(child, name);
    }
    return found;
}

} // namespace TestSupport
