#pragma once

namespace XimssTest {

class HandlerTable;

/// Two-factor login ("x2AuthStart", "x2AuthComplete") and the password
/// requests ("passwordModify", and "recoverPassword" before login).
void registerAccountRequests(HandlerTable& table);

} // namespace XimssTest
