#pragma once

#include <functional>

class HttpFileDownloader;
class UploadManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// What the shared widgets hand to the file-transfer history of the client, which lives above
/// them: the main window sets the entry once at start-up (GUI thread). An entry nobody set does
/// nothing.
struct TransferActions
{
    static TransferActions& instance();

    /// A download the widget has started; it keeps owning @p downloader (the history holds a
    /// guarded pointer) and opens the file itself when asked.
    std::function<void(HttpFileDownloader* downloader)> downloadStarted;
    /// An upload of a mail attachment the widget has started for @p agent; it keeps owning
    /// @p upload (the history holds a guarded pointer).
    std::function<void(Kestrune::Environment::XIMSSAgent* agent, UploadManager* upload)> uploadStarted;
};
