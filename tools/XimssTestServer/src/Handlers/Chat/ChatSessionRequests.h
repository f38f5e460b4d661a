#pragma once

namespace XimssTest {

class HandlerTable;

/// The chat service over XIMSS, on while the server has a messenger task name:
///
/// - "taskCreateMeeting", "taskActivateMeeting", "taskRemoveMeeting" ("meetingSet",
///   "meetingName"): the account's rendezvous meetings. Activating one twice answers
///   "meeting is already activated"; an unknown one "meeting not found".
/// - "sendIM" to the messenger task with a "createSession" JSON body ("setName", "key" naming
///   an activated meeting of the account): answered at once, then a "sessionData" task event
///   with the chat session's task reference, or an "errorIM" naming the request. A XIMSS
///   session has one chat session; asking again gives it again, with the error "session
///   already exists".
/// - "signalBind": accepted.
/// - "taskSendEvent" ("taskRef", "eventName", a JSON body with its "id"): a task reference that
///   is not this XIMSS session's chat session is 500 "async Object not found"; a body that is
///   not a JSON object with a text "id" is "illegal command parameter". Otherwise the request
///   is answered at once, and the command's data replies, then its "response", follow as task
///   events. A command id that comes again with the same body is answered as before.
void registerChatSessionRequests(HandlerTable& table);

} // namespace XimssTest
