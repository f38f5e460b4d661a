#pragma once

namespace XimssTest {

class HandlerTable;

/// "accountRightsGet": the rights text of an account, from its fixture's "accountRights".
void registerAccountRightsRequests(HandlerTable& table);

} // namespace XimssTest
