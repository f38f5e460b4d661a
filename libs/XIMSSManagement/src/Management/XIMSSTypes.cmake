# Plain value types that the message catalogue reads and writes and that the managers of
# later subsystems keep: the connection record, the session information with its
# second-factor offer, the server's features, alerts, known values, modules and options;
# access-control lists; mailboxes, addresses and mail rules; the contact records with
# their card form and list items; call-history entries
# and session descriptions with their media, codecs and the call ports; storage information and server preferences; and the XML node
# helpers they are read with. They depend on the core utilities only, so that the
# catalogue and every manager can share them without depending on each other.
maerlune_core_library(XIMSSTypes
    FOLDERS Types ACL Mail/Rules
    SOURCES
        Types/Agent/ArgumentGuard.h
        Types/Agent/ClientVersion.h Types/Agent/ClientVersion.cpp
        Types/Agent/XimssUtils.h Types/Agent/XimssUtils.cpp
        Types/Agent/XIMSSFeatures.h Types/Agent/XIMSSFeatures.cpp
        Types/Agent/XIMSSX2Auth.h Types/Agent/XIMSSX2Auth.cpp
        Types/Agent/XIMSSSessionInfo.h Types/Agent/XIMSSSessionInfo.cpp
        Types/Agent/XIMSSConnectionInfo.h Types/Agent/XIMSSConnectionInfo.cpp
        Types/Agent/NetworkLogger.cpp
        Types/Agent/XIMSSAlert.h Types/Agent/XIMSSAlert.cpp
        Types/Agent/XIMSSKnownValues.h Types/Agent/XIMSSKnownValues.cpp
        Types/Agent/AgentModules.h Types/Agent/AgentModules.cpp
        Types/Agent/AgentOptions.h Types/Agent/AgentOptions.cpp
        Types/Agent/ObjectState.h
        ACL/ACLType.h ACL/ACLType.cpp
        ACL/DomainType.h
        ACL/ACLRecord.h ACL/ACLRecord.cpp
        ACL/ACLData.h ACL/ACLData.cpp
        Types/Mail/Mailbox.h Types/Mail/Mailbox.cpp
        Types/Mail/Address.h Types/Mail/Address.cpp
        Types/Calendar/Attendee.h Types/Calendar/Attendee.cpp
        Mail/Rules/MailRuleForms_p.h
        Mail/Rules/MailRuleCondition.h Mail/Rules/MailRuleCondition.cpp
        Mail/Rules/MailRuleAction.h Mail/Rules/MailRuleAction.cpp
        Mail/Rules/MailRule.h Mail/Rules/MailRule.cpp
        Mail/Rules/MailRules.h Mail/Rules/MailRules.cpp
        Mail/Rules/AnsweringMachine.h Mail/Rules/AnsweringMachine.cpp
        Mail/Rules/MailRuleInfo.h Mail/Rules/MailRuleInfo.cpp
        Types/Contacts/Peer.h Types/Contacts/Peer.cpp
        Types/Contacts/UniquePeer.h Types/Contacts/UniquePeer.cpp
        Types/Contacts/ExtendedPhone.h Types/Contacts/ExtendedPhone.cpp
        Types/Contacts/ExtendedEMail.h Types/Contacts/ExtendedEMail.cpp
        Types/Contacts/ExtendedAddress.h Types/Contacts/ExtendedAddress.cpp
        Types/Contacts/ExtendedPeer.h Types/Contacts/ExtendedPeer.cpp
        Types/Contacts/VCardWriting.h Types/Contacts/VCardWriting.cpp
        Types/Contacts/AddressPeer.h Types/Contacts/AddressPeer.cpp
        Types/Contacts/AddressGroupPeer.h Types/Contacts/AddressGroupPeer.cpp
        Types/Contacts/DirectoryPeer.h Types/Contacts/DirectoryPeer.cpp
        Types/Contacts/DomainPeer.h Types/Contacts/DomainPeer.cpp
        Types/Contacts/RosterPeer.h Types/Contacts/RosterPeer.cpp
        Types/Contacts/Profile.h Types/Contacts/ChildRecord.h
        Types/Contacts/BasePeerItem.h Types/Contacts/ChildEntryPeerItem.h
        Types/Contacts/ContactPeerItem.h Types/Contacts/ContactPeerItem.cpp
        Types/Calls/CallHistoryEntry.h Types/Calls/CallHistoryEntry.cpp
        Types/Calls/CallHelpers.h Types/Calls/CallHelpers.cpp
        Types/Calls/HostInfo.h Types/Calls/HostInfo.cpp
        Types/Calls/SDPAttribute.h Types/Calls/SDPAttribute.cpp
        Types/Calls/SDPAttributesBase.h Types/Calls/SDPAttributesBase.cpp
        Types/Calls/SDPHeader.h Types/Calls/SDPHeader.cpp
        Types/Calls/SDPCodec.h Types/Calls/SDPCodec.cpp
        Types/Calls/SDPMedia.h Types/Calls/SDPMedia.cpp
        Types/Calls/CallSessionPorts.h Types/Calls/CallSessionPorts.cpp
        Types/Calls/ClientCodecs.h Types/Calls/ClientCodecs.cpp
        Types/Calls/SDPObject.h Types/Calls/SDPObject.cpp
        Types/Storage/StorageInfo.h Types/Storage/StorageInfo.cpp
        Types/Settings/PrefSettings.h
        Types/Xml/XmlNodeUtils.h Types/Xml/XmlNodeUtils.cpp
    PUBLIC Qt5::Xml Qt5::Network xmlParser LibAssertion fmt::fmt
    PRIVATE XIMSSUtils XIMSSLogging)
set_source_files_properties(Types/Agent/ClientVersion.cpp PROPERTIES
    COMPILE_DEFINITIONS "MAERLUNE_AGENT_VERSION=\"${MAERLUNE_VERSION}\"")
