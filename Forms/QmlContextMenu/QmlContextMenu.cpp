#include "Forms/QmlContextMenu/QmlContextMenu.h"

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

QUrl folder()
{
    return QUrl(QStringLiteral("qrc:/Forms/QmlContextMenu"));
}

} // namespace QmlContextMenu
