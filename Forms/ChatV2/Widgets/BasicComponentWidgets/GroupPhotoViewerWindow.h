#pragma once

// A top-level window that shows a group's photo in full size (a blurred small photo until the
// full one arrives), with a button to save it. The photo comes from the chat core's shared photo
// download: closing the window stops waiting for it but never cancels the download itself, which
// other viewers of the same group may be waiting for.

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/UtilityClasses/MediaViewerWindowBase.h"

#include <QPixmap>
#include <QPointer>

class GroupPhotoViewerWindow : public MediaViewerWindowBase
{
    Q_OBJECT

public:
    GroupPhotoViewerWindow(ChatItem& chat, QWidget* parent = nullptr);
    ~GroupPhotoViewerWindow() override;

    /// The picture shown: the placeholder until the photo arrived.
    QPixmap picture() const;
    bool hasPhoto() const { return m_hasPhoto; }

Q_SIGNALS:
    /// The full photo is shown.
    void pictureLoaded();

public Q_SLOTS:
    void onDownload();

private:
    QPointer<ChatItem> m_chat;
    qint64 m_page = 0;
    bool m_hasPhoto = false;
};
