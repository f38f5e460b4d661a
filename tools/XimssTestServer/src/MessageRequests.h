#pragma once

namespace XimssTest {

class HandlerTable;

/// Messages of open views and submission: "messageMark", "messageCopy",
/// "messageMove", "messageRemove", "messageAppend", "messageSubmit",
/// "messageRedirect", "messageConfirm", and the S/MIME key requests
/// "SMIMESet", "SMIMEUnlock" and "SMIMELock".
void registerMessageRequests(HandlerTable& table);

} // namespace XimssTest
