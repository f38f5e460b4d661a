#pragma once

namespace XimssTest {

class HandlerTable;

/// "cliExecute": one command line of the server's command-line interface as character data.
/// Only VERIFYACCOUNTIDENTITY "account" FOR "identity" is known: the account must be the
/// session's own; the identity ("Name <address>" or the bare address) is refused with 500
/// "not allowed From: address" when its address is in the account fixture's
/// "refusedIdentityAddresses", and with "not allowed From: name" when its name is in
/// "refusedIdentityNames". Inside a quoted argument a backslash takes the next character
/// literally; a control character in a line is refused as a syntax error.
void registerCliRequests(HandlerTable& table);

} // namespace XimssTest
