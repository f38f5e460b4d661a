#pragma once

// A top-level window that shows the pictures of one chat message, starting at one picture, and
// saves one or all of them. It downloads every picture itself; its downloaders belong to the
// window and stop with it. Saved files never overwrite an existing file.

#include "Forms/ChatV2/MessageItem.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ChatItem;

class MediaViewerWindowChatV2 : public QWidget
{
    Q_OBJECT

public:
    MediaViewerWindowChatV2(ChatItem& chat, MessageItem message, const QString& fileId);
    ~MediaViewerWindowChatV2() override;

    int pageCount() const;
    int currentPage() const;
    /// The number of pictures whose download has not ended yet.
    int runningDownloads() const;

public Q_SLOTS:
    void onDownload(int pageId);
    void onDownloadAll();

Q_SIGNALS:
    void downloadsFinished();

private Q_SLOTS:
    void onTransferSuccess();
    void onTransferFail();
    void onTransferFinished();

private:
    void startDownload();

    struct Private;
    std::unique_ptr<Private> d;
};
