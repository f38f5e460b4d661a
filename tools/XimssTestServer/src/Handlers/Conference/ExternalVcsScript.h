#pragma once

namespace XimssTest {

class HandlerTable;

/// "runScript": the server scripts of conferences. "vchandler" with the dictionary entry
/// "operation" = "getSupportedVCS" answers a "scriptResult" holding the account fixture's
/// "externalVcs" (an array of system ids) as an array of "subValue" elements; the fixture's
/// "externalVcsError" (text) makes the request fail with it instead. Any other script or
/// operation fails as unknown.
void registerConferenceScripts(HandlerTable& table);

} // namespace XimssTest
