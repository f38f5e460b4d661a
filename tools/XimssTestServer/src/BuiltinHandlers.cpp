#include "BuiltinHandlers.h"

#include "AccountRequests.h"
#include "FileRequests.h"
#include "FolderRequests.h"
#include "MailboxRequests.h"
#include "MessageRequests.h"
#include "PrefsRequests.h"
#include "RosterRequests.h"
#include "SessionRequests.h"
#include "SharedFileRequests.h"
#include "StorageRequests.h"
#include "TaskRequests.h"
#include "XimssTestServer/CalendarStore.h"
#include "XimssTestServer/ContactStore.h"

namespace XimssTest {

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
    registerTaskRequests(table);
    registerCalendarRequests(table);
    registerContactRequests(table);
    registerStorageRequests(table);
    registerSharedFileRequests(table);
}

} // namespace XimssTest
