/*
 * Finds a module type's enumerator name through Qt's meta-object data.
 */
#include "MainSidebar.h"

#include <QtCore/QMetaEnum>

QString MainSidebar::toQString(WidgetType type)
{
    const char* key = QMetaEnum::fromType<WidgetType>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString();
}
