/*
 * Constructs a manager that has no Qt parent to delete it.
 */
#include "Calls/ExternalVcsManager.h"

namespace ExternalVcs {

Manager::Manager(Kestrune::Environment::XIMSSAgent* agent)
    : QObject(nullptr)
    , m_agent(agent)
{
}

} // namespace ExternalVcs
