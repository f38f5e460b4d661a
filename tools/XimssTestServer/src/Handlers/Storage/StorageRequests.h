#pragma once

namespace XimssTest {

class HandlerTable;

/// The totals of the account's file storage: "fileDirInfo" answers one "fileDirInfo"
/// with "size" (bytes of all stored files) and "files" (their count), and the limits
/// "sizeLimit" and "filesLimit" from the account fixture's "fileQuota" object when it
/// names them ({ "fileQuota": { "sizeLimit": 5000, "filesLimit": 10 } }).
void registerStorageRequests(HandlerTable& table);

} // namespace XimssTest
