#pragma once

#include <QtCore/QUrl>
#include <QtWebKitWidgets/QWebHitTestResult>
#include <QtWebKitWidgets/QWebView>

class MailNetworkAccessManager;
class QNetworkReply;
class QSslError;

namespace LibUi {
class PopupMenu;
}

/// The HTML view in which a received message is read and printed, and the base of
/// the composer's editing view.
///
/// A message is hostile input, so the page runs no script, plug-in or Java, opens
/// no windows, prefetches no host names, and hands every clicked link to its owner
/// (QWebView::linkClicked) instead of following it; forms are not submitted and
/// the page never navigates away from the content given to setHtml(). It loads
/// only "qrc:" and "data:" addresses and the account's own message parts
/// (setMessagePartUrl()); remote images and style sheets load only after the user
/// asked for them, for the message shown (loadRemoteContent()): every setHtml()
/// starts with remote content blocked again.
///
/// The view follows the colour scheme with a user style sheet, keeps its zoom
/// factor across views and sessions ("WebView/ZoomFactor") and zooms with
/// Control and the wheel.
class WebView : public QWebView
{
    Q_OBJECT

public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    /// Shows @p html, a new message: remote content is blocked until the user asks.
    void setHtml(const QString& html, const QUrl& baseUrl = QUrl());
    /// Where the account's message parts are fetched (see MailNetworkAccessManager).
    void setMessagePartUrl(const QUrl& url);
    /// Allows remote content for the message shown and shows it again with it.
    void loadRemoteContent();
    /// Whether remote content may load for the message shown.
    bool remoteContentAllowed() const;
    /// The page's network access, or null when an owner replaced it with another kind.
    MailNetworkAccessManager* mailNetworkAccessManager() const;

    /// Sets the user style sheet of the chosen colour scheme ("SettingsWidget/Style"),
    /// followed by the owner's added rules (setAddedStyleRules()).
    void setStyle();
    /// CSS rules that follow the colour scheme's sheet from now on, for owners
    /// whose page follows the program's theme; empty for none. Rules of the user
    /// sheet give way to the document's own.
    void setAddedStyleRules(const QString& rules);
    QString addedStyleRules() const { return m_addedStyleRules; }
    /// The page's standard context menu without the entries for downloading or
    /// opening a link, reloading and copying an image's address. The caller shows
    /// and owns it; the actions stay the page's.
    LibUi::PopupMenu* createContextMenu();
    /// Gives the standard actions the program's texts.
    void updateWebViewActions();
    /// Whether the pointer was over an image at the last context-menu request.
    bool isImageHit() const;
    /// A file name for the image of the last context-menu request.
    QString hitImageName() const;
    /// The file name proposed for an image at @p url: its decoded file-name part
    /// without a part identifier after the last "@", with ".png" appended unless
    /// the name already ends in a suffix of an image type.
    static QString imageFileName(const QUrl& url);

    /// The user style sheet address of colour scheme @p scheme.
    static QUrl styleSheetUrl(int scheme);

Q_SIGNALS:
    /// Remote content of the message shown was not loaded; emitted once per message.
    void remoteContentBlocked();

public Q_SLOTS:
    void handleSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void onCustomContextMenuRequested(const QPoint& pos);
    void onDownloadImage(bool checked = false);
    void onOpenImage(bool checked = false);
    void onOpenLink();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onRemoteContentBlocked();
    void connectNetworkAccess();

    QWebHitTestResult m_hit;
    QString m_html;
    QString m_addedStyleRules;
    QUrl m_baseUrl;
    bool m_remoteReported = false;
};
