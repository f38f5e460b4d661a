# The XIMSS catalogue of mailboxes, folder views, folder search, message
# copy/move/remove, mailbox synchronisation, access rights, directory and
# datasets, files, task events, calendar reports, mail rules, scripts, the
# server command line and call signalling; added to XIMSSTransactions.
#
# Partial forms of types that later subsystems complete where they live:
# ACL/ (access-control lists), Mail/Mailbox, Mail/Address, Mail/Rules/MailRule,
# Calls/CallHistoryEntry, Calls/SDPObject.
target_sources(XIMSSTransactions PRIVATE
    Transactions/AttributeRequest.h Transactions/AttributeRequest.cpp
    Transactions/MessageDelivery.h
    Transactions/MailboxMessages.h Transactions/MailboxMessages.cpp
    Transactions/FolderMessages.h Transactions/FolderMessages.cpp
    Transactions/FolderViewRequests.h Transactions/FolderViewRequests.cpp
    Transactions/FolderSearch.h Transactions/FolderSearch.cpp
    Transactions/MessageRequests.h Transactions/MessageRequests.cpp
    Transactions/MailboxSync.h Transactions/MailboxSync.cpp
    Transactions/AclRequests.h Transactions/AclRequests.cpp
    Transactions/DirectoryRequests.h Transactions/DirectoryRequests.cpp
    Transactions/FileMessages.h Transactions/FileMessages.cpp
    Transactions/TaskServiceMessages.h Transactions/TaskServiceMessages.cpp
    Transactions/ReportScriptMessages.h Transactions/ReportScriptMessages.cpp
    Transactions/CliCommand.h Transactions/CliCommand.cpp
    Transactions/CliVerifyAccountIdentity.h Transactions/CliVerifyAccountIdentity.cpp
    Transactions/CliRequests.h Transactions/CliRequests.cpp
    Transactions/CallSignalRequests.h Transactions/CallSignalRequests.cpp
    ACL/ACLType.h ACL/ACLType.cpp
    ACL/DomainType.h
    ACL/ACLRecord.h ACL/ACLRecord.cpp
    ACL/ACLData.h ACL/ACLData.cpp
    Mail/Mailbox.h Mail/Mailbox.cpp
    Mail/Address.h Mail/Address.cpp
    Mail/Rules/MailRule.h Mail/Rules/MailRule.cpp
    Calls/CallHistoryEntry.h Calls/CallHistoryEntry.cpp
    Calls/SDPObject.h Calls/SDPObject.cpp)
