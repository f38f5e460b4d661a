/*
 * Reads a group's custom values with a check: a key without one is reported and gives false,
 * whereas effectiveRight() and effectiveParam() use the default without a report.
 */
#include "ChatV2/Events/GroupEvents.h"

#include <LibAssertion/Assert.h>

namespace ChatV2 {

bool GroupRightsEvent::customRight(GroupRight right) const
{
    LibAssertion::Assert(hasCustomRight(right), "hasCustomRight(right)", LIBASSERTION_LOCATION);
    return m_rights.custom(right);
}

bool GroupParamsEvent::customParam(GroupParam param) const
{
    LibAssertion::Assert(hasCustomParam(param), "hasCustomParam(param)", LIBASSERTION_LOCATION);
    return m_params.custom(param);
}

} // namespace ChatV2
