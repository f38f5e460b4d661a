#pragma once

// A top-level window that shows the pictures of one chat message, starting at one picture, with
// the sender and the time, and saves one or all of them. It downloads every picture itself; its
// downloaders belong to the window and stop with it. "Save all" writes each picture under its
// name made safe, and never over an existing file. A picture is decoded only after its size is
// checked, and shown at most MaxShownSide pixels on a side; a larger one is saved as received.

#include "ChatV2/Attachment.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/UtilityClasses/MediaViewerWindowBase.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QString>

class ChatGlobalContext;
class ChatItem;

namespace ChatV2 {
class MessageAttachmentDownloader;
}

class MediaViewerWindowChatV2 : public MediaViewerWindowBase
{
    Q_OBJECT

public:
    MediaViewerWindowChatV2(ChatItem& chat, MessageItem message, const QString& fileId);
    ~MediaViewerWindowChatV2() override;

    int pageCount() const;
    qint64 currentPage() const;
    /// The number of pictures whose download has not ended yet.
    int runningDownloads() const;
    /// Where "Save all" puts @p name inside @p folder: the name's last component made safe,
    /// numbered " (2)", " (3)"... when a file of that name exists.
    static QString uniqueTarget(const QString& folder, const QString& name);

    /// The longest side a picture is shown at; a larger one is decoded scaled down to it.
    static constexpr int MaxShownSide = 4096;
    struct Picture
    {
        QImage image;
        /// Decoded smaller than it is (above MaxShownSide).
        bool scaled = false;
        /// Why there is no image.
        QString error;
    };
    /// @p bytes decoded upright, after the header's size is checked: none above the bound of
    /// pictures from others (BoundedPicture), scaled down to MaxShownSide when larger.
    static Picture decodePicture(const QByteArray& bytes);

public Q_SLOTS:
    void onDownload(qint64 pageId);
    void onDownloadAll();

Q_SIGNALS:
    void downloadsFinished();
    void saved(const QStringList& paths);

private Q_SLOTS:
    void onTransferSuccess();
    void onTransferFail();
    void onTransferFinished();

private:
    void startDownload();
    qint64 pageOf(const ChatV2::MessageAttachmentDownloader* downloader) const;
    /// Writes the picture of @p page as it was received (the file the sender sent); a page
    /// without received bytes, as it is shown.
    bool savePage(qint64 page, const QString& path) const;

    const ChatGlobalContext* m_context = nullptr;
    QPointer<ChatItem> m_chat;
    MessageItem m_message;
    QString m_fileId;
    QMap<qint64, ChatV2::Attachment> m_pages;
    /// The received bytes of the pages shown.
    QMap<qint64, QByteArray> m_received;
    int m_running = 0;
};
