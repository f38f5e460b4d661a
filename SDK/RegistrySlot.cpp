#include "RegistrySlot.h"

#include "LibAssertion/Assert.h"
#include "Logging/Logger.h"

bool RegistrySlotRules::mayInstall(bool occupied, bool isNull, const char* what)
{
    if (occupied) {
        static const Kestrune::Logger logger;
        KLOG_WARNING(logger, "{} is already installed!", what);
        return false;
    }
    LIB_ASSERT(!isNull, "Input argument is null!");
    return true;
}
