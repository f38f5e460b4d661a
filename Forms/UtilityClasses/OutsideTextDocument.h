#pragma once

#include <QTextDocument>

/// A text document for rich text that came from outside (a server's change log and the like):
/// it loads no resource. An image, a style sheet or a linked page named by the text is never
/// read, neither from the file system (a FIFO would block the GUI thread, "/dev/zero" would
/// grow without end, any local file would be read and shown) nor from "data:" or "qrc:" URLs;
/// an image takes no room instead (one transparent pixel). Give it to a QTextBrowser with
/// setDocument() and switch the browser's setOpenLinks() off, as a followed link would load
/// its page through the browser itself.
class OutsideTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit OutsideTextDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
