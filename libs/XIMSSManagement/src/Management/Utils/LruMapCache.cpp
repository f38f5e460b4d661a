/*
 * Raises the missing-key report outside the template, sparing its header the assertion include.
 */
#include "Utils/LruMapCache.h"

#include <LibAssertion/Assert.h>

namespace LruMapCacheDetail {

void reportMissingKey()
{
    LibAssertion::Assert(false, "m_map.contains(key)", LIBASSERTION_LOCATION);
}

} // namespace LruMapCacheDetail
