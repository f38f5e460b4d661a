#pragma once

namespace XimssTest {

class HandlerTable;

/// Registers the server's XIMSS behaviour: each area of requests adds itself
/// with one call in BuiltinHandlers.cpp.
void registerBuiltinHandlers(HandlerTable& table);

} // namespace XimssTest
