/*
 * Fills the server's HandlerTable by passing the same table to one register function per request
 * area, so each area decides for itself which request tags it adds. The session and account
 * functions are declared in BuiltinHandlers.h, and the others come with the headers of their
 * areas.
 */
#include "BuiltinHandlers.h"

#include "AccountAclRequests.h"
#include "ProfileCardRequests.h"
#include "XimssTestServer/DirectoryStore.h"

#include "AccountRequests.h"
#include "CliRequests.h"
#include "DatasetRequests.h"
#include "FileRequests.h"
#include "FolderRequests.h"
#include "FreeBusyRequests.h"
#include "MailboxRequests.h"
#include "MessageRequests.h"
#include "PrefsRequests.h"
#include "RosterRequests.h"
#include "RuleRequests.h"
#include "SessionRequests.h"
#include "SharedFileRequests.h"
#include "StorageRequests.h"
#include "TaskRequests.h"
#include "XimssTestServer/CalendarStore.h"
#include "XimssTestServer/ContactStore.h"

namespace XimssTest {

// Nothing is returned or checked here. A new area takes effect once its header is included above
// and its register function is called in this list.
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
}

} // namespace XimssTest
