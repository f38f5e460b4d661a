#pragma once

// Stand-in of the mail reader's HTML view, reduced to what the editing view builds
// on: the custom context menu with the page's standard entries, the recorded hit
// test and the standard actions' texts. The mail-reader subsystem replaces it.

#include <QtWebKitWidgets/QWebHitTestResult>
#include <QtWebKitWidgets/QWebView>

namespace LibUi {
class PopupMenu;
}

class WebView : public QWebView
{
    Q_OBJECT

public:
    explicit WebView(QWidget* parent = nullptr);

    /// The page's standard context menu without the entries for downloading or
    /// opening a link, reloading and copying an image's address.
    LibUi::PopupMenu* createContextMenu();
    /// Gives the standard actions the program's texts.
    void updateWebViewActions();
    /// Whether the pointer was over an image at the last context-menu request.
    bool isImageHit() const { return !m_hit.imageUrl().isEmpty() || !m_hit.pixmap().isNull(); }

private:
    QWebHitTestResult m_hit;
};
