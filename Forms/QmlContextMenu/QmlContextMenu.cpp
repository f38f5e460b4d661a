#include "Forms/QmlContextMenu/QmlContextMenu.h"

#include <QtCore/QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initQmlContextMenuResources()
{
    Q_INIT_RESOURCE(QmlContextMenu);
}

namespace QmlContextMenu {

void initResources()
{
    initQmlContextMenuResources();
}

} // namespace QmlContextMenu
