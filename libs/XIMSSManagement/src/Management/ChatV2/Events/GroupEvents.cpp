#include "ChatV2/Events/GroupEvents.h"

#include <LibAssertion/Assert.h>

namespace ChatV2 {

namespace {

bool isAllow(const QString& word)
{
    return word == QLatin1String("allow");
}

} // namespace

void GroupRightsEvent::setCustomRight(GroupRight right, QString word)
{
    if (!word.isEmpty()) {
        m_custom.insert(right, isAllow(word));
    }
}

void GroupRightsEvent::setDefaultRight(GroupRight right, QString word)
{
    m_defaults.insert(right, isAllow(word));
}

bool GroupRightsEvent::customRight(GroupRight right) const
{
    LibAssertion::Assert(hasCustomRight(right), "hasCustomRight(right)", LIBASSERTION_LOCATION);
    return m_custom.value(right, false);
}

void GroupParamsEvent::setCustomParam(GroupParam param, const QString& word)
{
    if (!word.isEmpty()) {
        m_custom.insert(param, isAllow(word));
    }
}

void GroupParamsEvent::setDefaultParam(GroupParam param, const QString& word)
{
    m_defaults.insert(param, isAllow(word));
}

bool GroupParamsEvent::customParam(GroupParam param) const
{
    LibAssertion::Assert(hasCustomParam(param), "hasCustomParam(param)", LIBASSERTION_LOCATION);
    return m_custom.value(param, false);
}

} // namespace ChatV2
