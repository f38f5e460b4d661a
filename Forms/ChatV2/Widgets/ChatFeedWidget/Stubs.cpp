// Minimal bodies of the conversation pane's interface, so that the chat page builds against it.

#include "Forms/ChatV2/Widgets/BasicComponentWidgets/GroupPhotoViewerWindow.h"
#include "Forms/ChatV2/Widgets/BasicComponentWidgets/MediaViewerWindowChatV2.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatFeedWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/PinListWidget.h"

#include "Forms/ChatV2/ChatItem.h"

#include <LibUi/ToolbarButton.h>

#include <QMimeData>
#include <QVBoxLayout>

struct GroupPhotoViewerWindow::Private
{
};
GroupPhotoViewerWindow::GroupPhotoViewerWindow(ChatItem& chat, QWidget* parent)
    : QWidget(parent)
    , d(new Private)
    , m_chat(&chat)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
GroupPhotoViewerWindow::~GroupPhotoViewerWindow() = default;
void GroupPhotoViewerWindow::onDownload()
{
}

struct MediaViewerWindowChatV2::Private
{
};
MediaViewerWindowChatV2::MediaViewerWindowChatV2(ChatItem& chat, MessageItem message, const QString& fileId)
    : d(new Private)
{
    Q_UNUSED(chat)
    Q_UNUSED(message)
    Q_UNUSED(fileId)
    setAttribute(Qt::WA_DeleteOnClose);
}
MediaViewerWindowChatV2::~MediaViewerWindowChatV2() = default;
int MediaViewerWindowChatV2::pageCount() const
{
    return 0;
}
int MediaViewerWindowChatV2::currentPage() const
{
    return 0;
}
int MediaViewerWindowChatV2::runningDownloads() const
{
    return 0;
}
void MediaViewerWindowChatV2::onDownload(int pageId)
{
    Q_UNUSED(pageId)
}
void MediaViewerWindowChatV2::onDownloadAll()
{
}
void MediaViewerWindowChatV2::onTransferSuccess()
{
}
void MediaViewerWindowChatV2::onTransferFail()
{
}
void MediaViewerWindowChatV2::onTransferFinished()
{
}
void MediaViewerWindowChatV2::startDownload()
{
}
