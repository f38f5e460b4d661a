# XIMSS messages and transactions: the message bases and request writer, the
# incoming-message registry, the transaction base, its error record, the transaction
# queue, and the catalogue of requests and incoming messages of every subsystem.
maerlune_core_library(XIMSSTransactions
    FOLDERS Transactions
    SOURCES
        Transactions/Badge.h
        Transactions/MessageBase.h Transactions/MessageBase.cpp
        Transactions/OutMessageBase.h Transactions/OutMessageBase.cpp
        Transactions/RequestIds.h
        Transactions/InMessageBase.h Transactions/InMessageBase.cpp
        Transactions/InMessageFactory.h
        Transactions/InMessageStorage.h Transactions/InMessageStorage.tpp Transactions/InMessageStorage.cpp
        Transactions/XmlElementWriter.h Transactions/XmlElementWriter.cpp
        Transactions/XimssXmlIO.h Transactions/XimssXmlIO.cpp
        Transactions/XimssSerializableObject.h Transactions/XimssSerializableObject.cpp
        Transactions/Transaction.h Transactions/Transaction.cpp Transactions/TransactionLogForm.h
        Transactions/OwnThread.h Transactions/OwnThread.cpp
        Transactions/FutureThen.h
        Transactions/QtPromise/QPromise.h Transactions/QtPromise/QPromiseState_p.h
        Transactions/TransactionErrorInfo.h Transactions/TransactionErrorInfo.cpp
        Transactions/XimssOperationException.h Transactions/XimssOperationException.cpp
        Transactions/CommonInMessages.h Transactions/CommonInMessages.cpp
        Transactions/TransactionQueue.h Transactions/TransactionQueue.cpp
        Transactions/DatasetData.h Transactions/DatasetData.cpp
        Transactions/StorageInMessages.h Transactions/StorageInMessages.cpp
        Transactions/MessengerInMessages.h Transactions/MessengerInMessages.cpp
        Transactions/MessageStore.h Transactions/FileStore.h Transactions/StorageQuotas.cpp
        Transactions/AccountStatusMessages.h Transactions/AccountStatusMessages.cpp
        Transactions/SessionRequests.h Transactions/SessionRequests.cpp
        Transactions/TwoFactorRequests.h Transactions/TwoFactorRequests.cpp
        Transactions/SmimeRequests.h Transactions/SmimeRequests.cpp
        Transactions/PeerStatus.h Transactions/PeerStatus.cpp
        Transactions/PreferenceRequests.h Transactions/PreferenceRequests.cpp
        Transactions/PresenceMessages.h Transactions/PresenceMessages.cpp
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
        Transactions/CallEventMessages.h Transactions/CallEventMessages.cpp
        Transactions/CallRequests.h Transactions/CallRequests.cpp
    PUBLIC Qt5::Xml xmlParser XIMSSTypes LibAssertion fmt::fmt
    PRIVATE XIMSSUtils)
