#pragma once

// Stand-in of the file-transfer history window until the calls module provides it: an
// empty window under the real name.

#include <QtWidgets/QWidget>

class FileTransferHistoryWidget : public QWidget
{
    Q_OBJECT

public:
    /// The single window, created without parent on first use.
    static FileTransferHistoryWidget* instance();

private:
    FileTransferHistoryWidget();
};
