# Plain value types that the message catalogue reads and writes and that the managers of
# later subsystems keep: the connection record, the session information with its
# second-factor offer, the server's features, alerts, known values, modules and options;
# access-control lists; mailboxes, addresses and mail rules; peers; call-history entries
# and session descriptions; storage information and server preferences; and the XML node
# helpers they are read with. They depend on the core utilities only, so that the
# catalogue and every manager can share them without depending on each other.
maerlune_core_library(XIMSSTypes
    SOURCES
        Agent/ArgumentGuard.h
        Agent/ClientVersion.h Agent/ClientVersion.cpp
        Agent/XimssUtils.h Agent/XimssUtils.cpp
        Agent/XIMSSFeatures.h Agent/XIMSSFeatures.cpp
        Agent/XIMSSX2Auth.h Agent/XIMSSX2Auth.cpp
        Agent/XIMSSSessionInfo.h Agent/XIMSSSessionInfo.cpp
        Agent/XIMSSConnectionInfo.h Agent/XIMSSConnectionInfo.cpp
        Agent/NetworkLogger.cpp
        Agent/XIMSSAlert.h Agent/XIMSSAlert.cpp
        Agent/XIMSSKnownValues.h Agent/XIMSSKnownValues.cpp
        Agent/AgentModules.h Agent/AgentModules.cpp
        Agent/AgentOptions.h Agent/AgentOptions.cpp
        Agent/ObjectState.h
        ACL/ACLType.h ACL/ACLType.cpp
        ACL/DomainType.h
        ACL/ACLRecord.h ACL/ACLRecord.cpp
        ACL/ACLData.h ACL/ACLData.cpp
        Mail/Mailbox.h Mail/Mailbox.cpp
        Mail/Address.h Mail/Address.cpp
        Calendar/Attendee.h
        Mail/Rules/MailRule.h Mail/Rules/MailRule.cpp
        Mail/Rules/MailRuleInfo.h Mail/Rules/MailRuleInfo.cpp
        Contacts/Peer.h Contacts/Peer.cpp Contacts/AddressPeer.h
        # Stand-ins of the contact records until their own subsystem provides them.
        Contacts/UniquePeer.h Contacts/AddressGroupPeer.h Contacts/ExtendedPeer.h Contacts/ExtendedPeer.cpp
        Contacts/ContactPeerItem.h Contacts/ContactPeerItem.cpp
        Calls/CallHistoryEntry.h Calls/CallHistoryEntry.cpp
        Calls/SDPObject.h Calls/SDPObject.cpp
        Storage/StorageInfo.h Storage/StorageInfo.cpp
        Settings/PrefSettings.h
        Transactions/XmlNodeUtils.h Transactions/XmlNodeUtils.cpp
    PUBLIC Qt5::Xml xmlParser LibAssertion
    PRIVATE XIMSSUtils XIMSSLogging)
set_source_files_properties(Agent/ClientVersion.cpp PROPERTIES
    COMPILE_DEFINITIONS "MAERLUNE_AGENT_VERSION=\"${MAERLUNE_VERSION}\"")
