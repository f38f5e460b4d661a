#pragma once

namespace XimssTest {

class HandlerTable;

/// The incoming-mail rules ("type" "mailIn"): "ruleList", "ruleRead", "ruleSet", "ruleRemove",
/// "ruleRename" and "ruleUpdate".
void registerRuleRequests(HandlerTable& table);

} // namespace XimssTest
