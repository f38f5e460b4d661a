#pragma once

namespace XimssTest {

class HandlerTable;

/// Folder views: "folderOpen", "folderReopen", "folderBrowse", "folderSync",
/// "folderRead", "folderSearch", "folderExpunge" and "folderClose".
void registerFolderRequests(HandlerTable& table);

} // namespace XimssTest
