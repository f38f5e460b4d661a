/*
 * Fills one handler table with the server's request behaviour by handing the same table to one
 * registration function per area of requests. The work is done in those functions: each ties its
 * own request names to handlers. Nothing is returned and no result is looked at, so an area
 * without a call here simply adds none of its requests through this path.
 */
#include "Handlers/BuiltinHandlers.h"

#include "Handlers/Account/AccountAclRequests.h"
#include "Handlers/Contacts/ProfileCardRequests.h"
#include "XimssTestServer/DirectoryStore.h"

#include "Handlers/Account/AccountRequests.h"
#include "Handlers/Account/CliRequests.h"
#include "Handlers/Calendar/FreeBusyRequests.h"
#include "Handlers/Calls/CallControl.h"
#include "Handlers/Chat/ChatSessionRequests.h"
#include "Handlers/Conference/ExternalVcsScript.h"
#include "Handlers/Contacts/RosterRequests.h"
#include "Handlers/Folders/FolderRequests.h"
#include "Handlers/Mail/MailboxRequests.h"
#include "Handlers/Mail/MessageRequests.h"
#include "Handlers/Messenger/MessengerRequests.h"
#include "Handlers/Prefs/DatasetRequests.h"
#include "Handlers/Prefs/PrefsRequests.h"
#include "Handlers/Rules/RuleRequests.h"
#include "Handlers/Session/SessionRequests.h"
#include "Handlers/Storage/FileRequests.h"
#include "Handlers/Storage/SharedFileRequests.h"
#include "Handlers/Storage/StorageRequests.h"
#include "Handlers/Tasks/TaskRequests.h"
#include "XimssTestServer/CalendarStore.h"
#include "XimssTestServer/ContactStore.h"

namespace XimssTest {

// The table is passed by reference and filled in place, so the caller must keep it alive while the
// handlers are in use. A new area needs its header above and one call below.
void registerBuiltinHandlers(HandlerTable& table)
{
    registerSessionRequests(table);
    registerAccountRequests(table);
    registerPrefsRequests(table);
    registerMailboxRequests(table);
    registerFolderRequests(table);
    registerMessageRequests(table);
    registerFileRequests(table);
    registerRosterRequests(table);
    registerRuleRequests(table);
    registerTaskRequests(table);
    // One call can cover many request names: this one adds nine, from calendarOpen to
    // calendarImport.
    registerCalendarRequests(table);
    registerFreeBusyRequests(table);
    registerContactRequests(table);
    registerDirectoryRequests(table);
    registerDatasetRequests(table);
    registerStorageRequests(table);
    registerAccountAclRequests(table);
    registerProfileCardRequests(table);
    registerSharedFileRequests(table);
    registerCliRequests(table);
    registerChatSessionRequests(table);
    registerCallRequests(table);
    registerMessengerRequests(table);
    registerConferenceScripts(table);
}

} // namespace XimssTest
