#pragma once

namespace XimssTest {

class HandlerTable;
class RequestContext;
struct PartSources;

/// Messages of open views and submission: "messageMark", "messageCopy",
/// "messageMove", "messageRemove", "messageAppend", "messageSubmit",
/// "messageRedirect", "messageConfirm", and the S/MIME key requests
/// "SMIMESet", "SMIMEUnlock" and "SMIMELock".
void registerMessageRequests(HandlerTable& table);

/// What the parts of a request refer to: messages the session can read ("copyMIME"), the
/// session's uploads and the account's stored files.
PartSources messagePartSources(RequestContext& context);

} // namespace XimssTest
