#include "BuiltinHandlers.h"

namespace XimssTest {

void registerBuiltinHandlers(HandlerTable& table)
{
    registerSessionRequests(table);
    registerAccountRequests(table);
}

} // namespace XimssTest
