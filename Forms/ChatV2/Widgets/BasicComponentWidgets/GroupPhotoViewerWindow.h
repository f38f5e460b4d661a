#pragma once

// A top-level window that shows a group's photo in full size, with a button to save it. The
// photo comes from the chat core's shared photo download; closing the window stops waiting
// for it but never cancels the download itself.

#include "Forms/ChatV2/ChatItem.h"
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class GroupPhotoViewerWindow : public QWidget
{
    Q_OBJECT

public:
    GroupPhotoViewerWindow(ChatItem& chat, QWidget* parent = nullptr);
    ~GroupPhotoViewerWindow() override;

    QPixmap picture() const { return m_picture; }

Q_SIGNALS:
    /// The photo arrived (or the request ended without one).
    void pictureLoaded();

public Q_SLOTS:
    void onDownload();

private:
    struct Private;
    std::unique_ptr<Private> d;
    QPointer<ChatItem> m_chat;
    QPixmap m_picture;
};
