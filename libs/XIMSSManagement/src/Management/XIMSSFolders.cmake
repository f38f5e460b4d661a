# The server folder framework that the mail, calendar, address-book and task modules share:
# the folder table, the folder manager with its list reconciliation, subscriptions and
# offline-capable folder commands, the folder reader, and the folder tree model with its
# filtering proxy. (The folder record Types/Mail/Mailbox is a value type of XIMSSTypes.)
#
# Folders/FolderRequests holds the removal and mark requests (tran_MailboxFolderRemove,
# tran_MessageMark) that the folder commands and the mail commands share.
maerlune_core_library(XIMSSFolders
    FOLDERS Folders
    SOURCES
        Folders/MailboxDbProvider.h Folders/MailboxDbProvider.cpp
        Folders/IFolderManager.h Folders/IAccessNoticeSender.h
        Folders/FolderRequests.h Folders/FolderRequests.cpp
        Folders/FolderItemRequests.h
        Folders/ReaderGate.h Folders/ReaderGate.cpp
        Folders/FolderReaderInterface.h Folders/FolderReaderInterface.cpp
        Folders/FolderReader.h Folders/FolderReader.cpp
        Folders/MailboxCommand.h Folders/MailboxCommand.cpp
        Folders/MailboxCommands.h Folders/MailboxCommands.cpp
        Folders/FolderManager.h Folders/FolderManager.cpp
        Folders/BaseMailboxItem.h Folders/BaseMailboxItem.cpp
        Folders/AbstractMailboxItemFabric.h
        Folders/BaseMailboxItemModel.h Folders/BaseMailboxItemModel.cpp
        Folders/BaseMailboxItemProxyModel.h Folders/BaseMailboxItemProxyModel.cpp
    PUBLIC Qt5::Sql XIMSSAccounts XIMSSDatabase XIMSSTransactions XIMSSTypes XIMSSEnvironmentInfo LibAssertion
    PRIVATE XIMSSLogging)
