#include "BuiltinHandlers.h"

#include "AccountRequests.h"
#include "SessionRequests.h"

namespace XimssTest {

void registerBuiltinHandlers(HandlerTable& table)
{
    registerSessionRequests(table);
    registerAccountRequests(table);
}

} // namespace XimssTest
