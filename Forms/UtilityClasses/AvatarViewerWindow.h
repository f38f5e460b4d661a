#pragma once

#include "Forms/UtilityClasses/MediaViewerWidget.h"
#include "Forms/UtilityClasses/MediaViewerWindowBase.h"

#include <QtCore/QDateTime>

/// Shows one cached avatar (a chat member's or a chat's) full screen, enlarged to 640 by 640,
/// and saves it as an image file on the viewer's download button. The caller shows it; it
/// deletes itself when closed.
class AvatarViewerWindow : public MediaViewerWindowBase
{
    Q_OBJECT

public:
    /// @p avatarKey is the key of the avatar cache: the member's user name or the chat's name.
    explicit AvatarViewerWindow(const QString& avatarKey);

    MediaViewerWidget::PageId pageId() const { return m_pageId; }

    /// "photo_<yyyy-MM-dd_hh-mm-ss>.png" for @p time.
    static QString proposedFileName(const QDateTime& time);

protected:
    /// Asks for the path to save to (the program's save dialog); empty when cancelled.
    virtual QString askSavePath(const QString& proposedName);

private Q_SLOTS:
    void onDownload();

private:
    MediaViewerWidget::PageId m_pageId = 0;
};
