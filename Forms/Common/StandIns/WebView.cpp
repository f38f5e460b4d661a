/*
 * Extends the web view with a trimmed context menu, relabelled image actions and a record of what
 * lies under the last right-click.
 */
#include "StandIns/WebView.h"

#include <LibUi/PopupMenu.h>

#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QMenu>

WebView::WebView(QWidget* parent)
    : QWebView(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { m_hit = page()->mainFrame()->hitTestContent(position); });
}

LibUi::PopupMenu* WebView::createContextMenu()
{
    // The page may have no menu to give; an empty one then stands in, so the code below can go on.
    QMenu* standard = page()->createStandardContextMenu();
    if (!standard) {
        standard = new QMenu;
    }
    for (QWebPage::WebAction removed :
        { QWebPage::DownloadLinkToDisk, QWebPage::OpenLink, QWebPage::Reload, QWebPage::CopyImageUrlToClipboard }) {
        // Only takes the action off this menu; the page keeps it, so it still works elsewhere.
        standard->removeAction(pageAction(removed));
    }
    return new LibUi::PopupMenu(standard, this);
}

void WebView::updateWebViewActions()
{
    pageAction(QWebPage::OpenImageInNewWindow)->setText(tr("Open Image"));
    pageAction(QWebPage::DownloadImageToDisk)->setText(tr("Save Image as ..."));
    pageAction(QWebPage::CopyImageToClipboard)->setText(tr("Copy Image"));
    pageAction(QWebPage::CopyImageUrlToClipboard)->setText(tr("Copy Image link"));
}
