#pragma once

#include "XimssTestServer/MessengerHistory.h"

namespace XimssTest {

class HandlerTable;

/// The first-generation messenger between the accounts' sessions:
/// - "signalBind" with "readIM" = "1" marks the session as one that reads instant messages;
///   with "presence" = "yes" the session publishes the account's saved presence to its
///   watchers (until a "presenceSet"), and its end publishes the account's presence again;
/// - "sendIM" to a user ("peer" an account's address; the chat service's task keeps its own
///   handler): a "body" goes as "readIM" to every such session of the peer (also none), with
///   "peer" the sender's address, "peerName" the sender's real name and "type" "chat"; a
///   typing state ("composing", "paused", "active", "gone") the same without a body. A message
///   is written to both accounts' history files, also for a peer who is offline, and, when the
///   sender's preference "IMCarbons" is "YES", copied to the sender's other reading sessions
///   with "carbonFromInstance". An unknown peer gets "errorIM";
/// - the history files "private/IM/<peer>.log": records "yyyyMMddTHHmmss", TAB, ">" (own) or
///   "<", TAB, "Name <address>" (empty for own), TAB, the text in double quotes (a double
///   quote as backslash-quote, a line break as backslash-e), each ended by CR LF, times in
///   UTC; "fileList" of such a missing file fails with 599 "file is not found", "fileRead"
///   ("position", "limit") answers one "fileData" ("position", "slice", "size", the bytes as
///   text, cut back to whole UTF-8 characters), "fileWrite" with "position" "new" creates it;
///   "fileAttrRead" and "fileAttrWrite" read and write its "chatType" and "chatParams"
///   ("subject", "hidden"), "mode" "delete" removing one.
/// Registered after the file, profile card, chat service and call handlers, whose requests it
/// extends.
void registerMessengerRequests(HandlerTable& table);

} // namespace XimssTest
