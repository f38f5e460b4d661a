# XIMSS messages and transactions: the message bases and request writer, the
# incoming-message registry, the transaction base, its error record and the
# catalogue of requests and incoming messages.
#
# Stand-ins (smallest forms of classes that other subsystems own, kept here
# until those subsystems provide them): Agent/XIMSSAlert, Agent/XIMSSKnownValues,
# Agent/AgentModules, Agent/AgentOptions, Settings/PrefSettings,
# Storage/StorageInfo, Contacts/Peer, Contacts/AddressPeer, Calls/CallEventMessages.
maerlune_core_area(XIMSSTransactions
    SOURCES
        Transactions/Badge.h
        Transactions/MessageBase.h Transactions/MessageBase.cpp
        Transactions/OutMessageBase.h Transactions/OutMessageBase.cpp
        Transactions/InMessageBase.h Transactions/InMessageBase.cpp
        Transactions/InMessageFactory.h
        Transactions/InMessageStorage.h Transactions/InMessageStorage.tpp Transactions/InMessageStorage.cpp
        Transactions/XmlElementWriter.h Transactions/XmlElementWriter.cpp
        Transactions/XimssXmlIO.h Transactions/XimssXmlIO.cpp
        Transactions/XmlNodeUtils.h Transactions/XmlNodeUtils.cpp
        Transactions/XimssSerializableObject.h Transactions/XimssSerializableObject.cpp
        Transactions/Transaction.h Transactions/Transaction.cpp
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
        Transactions/PeerStatus.h Transactions/PeerStatus.cpp
        Transactions/PreferenceRequests.h Transactions/PreferenceRequests.cpp
        Transactions/PresenceMessages.h Transactions/PresenceMessages.cpp
        Transactions/SmimeRequests.h Transactions/SmimeRequests.cpp
        Agent/XIMSSAlert.h Agent/XIMSSAlert.cpp
        Agent/XIMSSKnownValues.h Agent/XIMSSKnownValues.cpp
        Agent/AgentModules.h Agent/AgentModules.cpp
        Agent/AgentOptions.h Agent/AgentOptions.cpp
        Settings/PrefSettings.h
        Storage/StorageInfo.h Storage/StorageInfo.cpp
        Contacts/Peer.h Contacts/Peer.cpp Contacts/AddressPeer.h
        Calls/CallEventMessages.h Calls/CallEventMessages.cpp
    PUBLIC_DEPS
        Maerlune::xmlParser Maerlune::XIMSSLogging Maerlune::LibAssertion Qt5::Xml
        Maerlune::XIMSSSession Maerlune::XIMSSDateUtils)
