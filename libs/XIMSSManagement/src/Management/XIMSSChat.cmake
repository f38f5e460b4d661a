# XIMSSChat: the chat client core's protocol half: the records of chats and messages with
# their JSON forms, the value types, the reader of the chat service's replies and events,
# the event records, the commands with their "taskSendEvent" transaction, and the account's
# chat manager (session, command queue, dispatch of replies and events, futures).
#
# It stands above the account agent, through which the commands send their transactions.
maerlune_core_library(XIMSSChat
    FOLDERS ChatV2
    SOURCES
        ChatV2/Ids.h
        ChatV2/ChatType.h ChatV2/ChatType.cpp
        ChatV2/MemberRole.h ChatV2/MemberRole.cpp
        ChatV2/ConferenceMode.h ChatV2/ConferenceMode.cpp
        ChatV2/SessionStatus.h ChatV2/SessionStatus.cpp
        ChatV2/GroupRights.h ChatV2/GroupRights.cpp
        ChatV2/ChatState.h ChatV2/ChatState.cpp
        ChatV2/User.h ChatV2/Member.h
        ChatV2/TextObject.h ChatV2/TextObject.cpp
        ChatV2/Draft.h ChatV2/Invitation.h ChatV2/ConferenceData.h ChatV2/Attachment.h
        ChatV2/ServiceOperation.h ChatV2/ServiceOperation.cpp
        ChatV2/Message.h ChatV2/Message.cpp
        ChatV2/ChatInfo.h
        ChatV2/Settings.h ChatV2/MessageOut.h ChatV2/MessageEdit.h ChatV2/MessageInfoAtom.h ChatV2/InviteInfo.h
        ChatV2/SessionSettings.h
        ChatV2/Session.h ChatV2/Session.cpp
        ChatV2/JsonHelpers.h ChatV2/JsonHelpers.cpp
        ChatV2/ToJson.h ChatV2/ToJson.cpp
        ChatV2/Events.h
        ChatV2/MetaTypes.h ChatV2/MetaTypes.cpp
        ChatV2/Events/EventBase.h
        ChatV2/Events/ReplyEvents.h
        ChatV2/Events/GroupEvents.h ChatV2/Events/GroupEvents.cpp
        ChatV2/Events/ChatEvents.h ChatV2/Events/ChatEvents.cpp
        ChatV2/Events/MessageEvents.h ChatV2/Events/MessageEvents.cpp
        ChatV2/FromJsonParser.h ChatV2/FromJsonParser_p.h ChatV2/FromJsonParser.cpp ChatV2/FromJsonParserEvents.cpp
        ChatV2/Commands/TaskSendEvent.h ChatV2/Commands/TaskSendEvent.cpp
        ChatV2/Commands/NetworkCommandBase.h ChatV2/Commands/NetworkCommandBase.cpp
        ChatV2/Commands/CommandJson_p.h
        ChatV2/Commands/CommandShapes.h ChatV2/Commands/CommandShapes.cpp
        ChatV2/Commands/ChatCommands.h ChatV2/Commands/ChatCommands.cpp
        ChatV2/Commands/MessageCommands.h ChatV2/Commands/MessageCommands.cpp
        ChatV2/Commands/GroupCommands.h ChatV2/Commands/GroupCommands.cpp
        ChatV2/Commands/SessionCommands.h ChatV2/Commands/SessionCommands.cpp
        ChatV2/Commands/ConferenceCommands.h ChatV2/Commands/ConferenceCommands.cpp
        ChatV2/Manager/ResponseException.h ChatV2/Manager/PendingPromises.h
        ChatV2/Manager/SessionRequests.h ChatV2/Manager/SessionRequests.cpp
        ChatV2/Downloads/ChatPhotoDownloader.h ChatV2/Downloads/ChatPhotoDownloader.cpp
        ChatV2/Downloads/MessageAttachmentDownloader.h ChatV2/Downloads/MessageAttachmentDownloader.cpp
        ChatV2/ChatManager.h ChatV2/ChatManager.cpp ChatV2/ChatManagerOperations.cpp ChatV2/ChatManagerDispatch.cpp
        ChatV2/ChatManagerPhotos.cpp
    PUBLIC Qt5::Gui XIMSSAccounts XIMSSTransactions XIMSSConnection LibCore
    PRIVATE XIMSSTypes XIMSSLogging XIMSSTheme LibAssertion)
