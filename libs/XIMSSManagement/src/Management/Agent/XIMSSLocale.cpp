/*
 * Answers a text lookup with the name itself once the checks pass in order: name, group, then the
 * agent before its connection information, so a null agent is not dereferenced.
 */
#include "Agent/XIMSSLocale.h"

#include "Agent/XIMSSAgent.h"

#include <QDebug>

namespace XIMSSLocale {

QString trValue(Kestrune::Environment::XIMSSAgent* agent, const QString& group, const QString& name)
{
    if (name.isEmpty()) {
        qWarning() << "Current name is empty!";
        return {};
    }
    if (group.isEmpty()) {
        qWarning() << "Current group name is empty!";
        return {};
    }
    if (!agent || !agent->getConnectionInfo()) {
        qWarning() << "Current info is null!";
        return {};
    }
    return name;
}

} // namespace XIMSSLocale
