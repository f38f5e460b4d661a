/*
 * Wraps Q_INIT_RESOURCE in a global function, because the macro cannot be used inside a namespace.
 */
#include "ToolResources.h"

#include <QtCore/qglobal.h>

void initTolvaneRunnerResources()
{
    Q_INIT_RESOURCE(TolvaneRunner);
}
