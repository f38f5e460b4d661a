#include "WebView/WebView.h"

#include "WebView/MailNetworkAccessManager.h"

#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Application/FileDialogs.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Utils/FileSystemUtils.h"

#include <LibUi/PopupMenu.h>

#include <algorithm>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslError>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

// The reader style sheets live in the editor's resources of this library.
static void initWebViewResources()
{
    Q_INIT_RESOURCE(HtmlEditor);
}

namespace {

const QString ZoomKey = QStringLiteral("WebView/ZoomFactor");
constexpr qreal MinimumZoom = 0.2;
constexpr qreal MaximumZoom = 4.0;
constexpr qreal ZoomStep = 0.1;

/// A page that never leaves the content it was given: clicked links go to the
/// owner (linkClicked), forms are not submitted, and neither a refresh nor a
/// frame loads a document from an address.
class MailWebPage : public QWebPage
{
public:
    explicit MailWebPage(QObject* parent)
        : QWebPage(parent)
    {
    }

    /// The address under which the next document is given to the main frame.
    void expect(const QUrl& baseUrl) { m_expected = baseUrl; }

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override
    {
        if (type == NavigationTypeLinkClicked) {
            // With all links delegated this reports linkClicked and refuses.
            QWebPage::acceptNavigationRequest(frame, request, type);
            return false;
        }
        if (!frame || type != NavigationTypeOther) {
            return false;
        }
        const QUrl url = request.url();
        if (url.isEmpty() || url.toString() == QLatin1String("about:blank") || url == m_expected) {
            return true;
        }
        if (frame != mainFrame()) {
            // Frames of a message show nothing from any address.
            return false;
        }
        // A refresh must not put a document of its own or a local file in place of the
        // message; what loads from elsewhere is up to the network access.
        const QString scheme = url.scheme().toLower();
        return scheme != QLatin1String("data") && scheme != QLatin1String("javascript")
            && scheme != QLatin1String("vbscript") && scheme != QLatin1String("file");
    }

    QWebPage* createWindow(WebWindowType) override { return nullptr; }
    QObject* createPlugin(const QString&, const QUrl&, const QStringList&, const QStringList&) override
    {
        return nullptr;
    }

private:
    QUrl m_expected;
};

QString uniquePath(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return path;
    }
    const QFileInfo info(path);
    const QString suffix = info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix();
    for (int number = 1;; ++number) {
        const QString candidate
            = info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(info.baseName(), QString::number(number), suffix));
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

bool isImageFile(const QString& path)
{
    return QMimeDatabase()
        .mimeTypeForFile(path, QMimeDatabase::MatchContent)
        .name()
        .startsWith(QLatin1String("image/"));
}

} // namespace

WebView::WebView(QWidget* parent)
    : QWebView(parent)
{
    initWebViewResources();
    setPage(new MailWebPage(this));
    QWebSettings* config = page()->settings();
    config->setAttribute(QWebSettings::JavascriptEnabled, false);
    config->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    config->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    config->setAttribute(QWebSettings::PluginsEnabled, false);
    config->setAttribute(QWebSettings::JavaEnabled, false);
    config->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
    config->setAttribute(QWebSettings::HyperlinkAuditingEnabled, false);
    config->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    config->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    config->setAttribute(QWebSettings::LocalStorageEnabled, false);
    config->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, false);
    config->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, false);
    config->setAttribute(QWebSettings::PrivateBrowsingEnabled, true);
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    page()->setForwardUnsupportedContent(false);
    page()->setNetworkAccessManager(new MailNetworkAccessManager(page()));
    connectNetworkAccess();
    // A link's text may claim another address than the one it opens: show the real one.
    connect(page(), &QWebPage::linkHovered, this, [this](const QString& link, const QString&, const QString&) {
        setToolTip(link.isEmpty() ? QString() : QStringLiteral("<span>%1</span>").arg(link.toHtmlEscaped()));
    });

    setStyle();
    const qreal zoom = GuiApplicationSettings::instance()->value(ZoomKey, 0).toDouble();
    if (zoom >= MinimumZoom && zoom <= MaximumZoom) {
        setZoomFactor(zoom);
    }
    connect(this, &QWidget::customContextMenuRequested, this, &WebView::onCustomContextMenuRequested);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pageAction(QWebPage::DownloadImageToDisk), &QAction::triggered, this, &WebView::onDownloadImage);
    connect(pageAction(QWebPage::OpenImageInNewWindow), &QAction::triggered, this, &WebView::onOpenImage);
    connect(pageAction(QWebPage::OpenLinkInNewWindow), &QAction::triggered, this, &WebView::onOpenLink);
}

WebView::~WebView()
{
    GuiApplicationSettings::instance()->setValue(ZoomKey, zoomFactor());
}

void WebView::connectNetworkAccess()
{
    QNetworkAccessManager* network = page()->networkAccessManager();
    connect(network, &QNetworkAccessManager::sslErrors, this, &WebView::handleSslErrors, Qt::UniqueConnection);
    if (auto* mail = qobject_cast<MailNetworkAccessManager*>(network)) {
        connect(mail, &MailNetworkAccessManager::remoteContentBlocked, this, &WebView::onRemoteContentBlocked,
            Qt::UniqueConnection);
    }
}

MailNetworkAccessManager* WebView::mailNetworkAccessManager() const
{
    return qobject_cast<MailNetworkAccessManager*>(page()->networkAccessManager());
}

void WebView::setHtml(const QString& html, const QUrl& baseUrl)
{
    connectNetworkAccess();
    if (MailNetworkAccessManager* network = mailNetworkAccessManager()) {
        network->setRemoteContentAllowed(false);
    }
    m_remoteReported = false;
    m_html = html;
    m_baseUrl = baseUrl;
    if (auto* mailPage = dynamic_cast<MailWebPage*>(page())) {
        mailPage->expect(baseUrl);
    }
    QWebView::setHtml(html, baseUrl);
}

void WebView::setMessagePartUrl(const QUrl& url)
{
    if (MailNetworkAccessManager* network = mailNetworkAccessManager()) {
        network->setMessagePartUrl(url);
    }
}

void WebView::loadRemoteContent()
{
    MailNetworkAccessManager* network = mailNetworkAccessManager();
    if (!network) {
        return;
    }
    network->setRemoteContentAllowed(true);
    m_remoteReported = true;
    QWebView::setHtml(m_html, m_baseUrl);
}

bool WebView::remoteContentAllowed() const
{
    const MailNetworkAccessManager* network = mailNetworkAccessManager();
    return network && network->remoteContentAllowed();
}

void WebView::onRemoteContentBlocked()
{
    if (!m_remoteReported) {
        m_remoteReported = true;
        Q_EMIT remoteContentBlocked();
    }
}

QUrl WebView::styleSheetUrl(int scheme)
{
    switch (scheme) {
    case 0:
        return QUrl(QStringLiteral("qrc:/Resources/Styles/WebViewStyleReader.qss"));
    case 1:
        return QUrl(QStringLiteral("qrc:/Resources/Styles/WebViewDarkStyleReader.qss"));
    default:
        return QUrl(QStringLiteral("qrc:/Resources/Styles/WebViewStyle.qss"));
    }
}

void WebView::setStyle()
{
    const int scheme = GuiApplicationSettings::instance()->value(QStringLiteral("SettingsWidget/Style"), 0).toInt();
    const QUrl sheet = styleSheetUrl(scheme);
    if (m_addedStyleRules.isEmpty()) {
        page()->settings()->setUserStyleSheetUrl(sheet);
        return;
    }
    QFile base(QLatin1Char(':') + sheet.path());
    const QByteArray rules
        = (base.open(QIODevice::ReadOnly) ? base.readAll() : QByteArray()) + '\n' + m_addedStyleRules.toUtf8();
    page()->settings()->setUserStyleSheetUrl(
        QUrl(QStringLiteral("data:text/css;charset=utf-8;base64,") + QString::fromLatin1(rules.toBase64())));
}

void WebView::setAddedStyleRules(const QString& rules)
{
    if (rules == m_addedStyleRules) {
        return;
    }
    m_addedStyleRules = rules;
    setStyle();
}

void WebView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWebView::wheelEvent(event);
        return;
    }
    // The engine keeps the factor as a float: 0.2 comes back a little above 0.2.
    constexpr qreal tolerance = 1e-6;
    const int delta = event->angleDelta().y();
    if (delta > 0 && zoomFactor() < MaximumZoom - tolerance) {
        setZoomFactor(zoomFactor() + ZoomStep);
    } else if (delta < 0 && zoomFactor() > MinimumZoom + tolerance) {
        setZoomFactor(zoomFactor() - ZoomStep);
    }
    event->accept();
}

void WebView::paintEvent(QPaintEvent* event)
{
    // The view tells Qt that it covers all of itself (QWebView sets WA_OpaquePaintEvent), so
    // nothing is painted beneath it. At a fractional scale (a 100 dpi screen) the engine
    // draws the page's edges antialiased, blending them with whatever those pixels held:
    // the row beside a neighbour such as the reader's banner kept the colours of a former
    // layout. The page's base colour beneath makes the view cover its rectangle itself.
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), page()->palette().brush(QPalette::Base));
    }
    QWebView::paintEvent(event);
}

void WebView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::Style || event->type() == QEvent::StyleChange) {
        setStyle();
    }
    QWebView::changeEvent(event);
}

LibUi::PopupMenu* WebView::createContextMenu()
{
    QMenu* standard = page()->createStandardContextMenu();
    auto* menu = new LibUi::PopupMenu(this);
    if (!standard) {
        return menu;
    }
    QList<QAction*> actions = standard->actions();
    for (QWebPage::WebAction removed :
        { QWebPage::OpenLink, QWebPage::DownloadLinkToDisk, QWebPage::Reload, QWebPage::CopyImageUrlToClipboard }) {
        actions.removeAll(pageAction(removed));
    }
    menu->addActionsWithoutOwnership(actions);
    for (QAction* action : actions) {
        // Separators and sub-menu entries belong to the standard menu: keep them alive.
        if (action->parent() == standard) {
            action->setParent(menu);
        }
    }
    delete standard;
    return menu;
}

void WebView::updateWebViewActions()
{
    const std::pair<QWebPage::WebAction, QString> labels[] = {
        { QWebPage::CopyImageToClipboard, tr("Copy Image") },
        { QWebPage::CopyImageUrlToClipboard, tr("Copy Image link") },
        { QWebPage::DownloadImageToDisk, tr("Save Image as ...") },
        { QWebPage::OpenImageInNewWindow, tr("Open Image") },
        { QWebPage::OpenLinkInNewWindow, tr("Open Link") },
        { QWebPage::Cut, tr("Cut") },
        { QWebPage::Copy, tr("Copy") },
        { QWebPage::Paste, tr("Paste") },
        { QWebPage::SelectAll, tr("Select All") },
        { QWebPage::CopyLinkToClipboard, tr("Copy Link") },
        { QWebPage::SetTextDirectionDefault, tr("Default") },
        { QWebPage::SetTextDirectionLeftToRight, tr("Left To Right") },
        { QWebPage::SetTextDirectionRightToLeft, tr("Right To Left") },
        { QWebPage::ToggleBold, tr("Bold") },
        { QWebPage::ToggleItalic, tr("Italic") },
        { QWebPage::ToggleUnderline, tr("Underline") },
    };
    for (const auto& [action, text] : labels) {
        if (QAction* pageActionItem = pageAction(action)) {
            pageActionItem->setText(text);
        }
    }
}

bool WebView::isImageHit() const
{
    return !m_hit.imageUrl().isEmpty();
}

QString WebView::imageFileName(const QUrl& url)
{
    QString name = url.fileName(QUrl::FullyDecoded);
    const int at = name.lastIndexOf(QLatin1Char('@'));
    if (at > 0) {
        name = name.left(at);
    }
    // Only an image name is proposed: a picture must not come out as, say, a
    // ".desktop" file that the desktop would run when it is opened.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(name);
    const bool image = !QFileInfo(name).suffix().isEmpty()
        && std::any_of(types.begin(), types.end(),
            [](const QMimeType& type) { return type.name().startsWith(QLatin1String("image/")); });
    if (!image) {
        name += QStringLiteral(".png");
    }
    return name;
}

QString WebView::hitImageName() const
{
    return imageFileName(m_hit.imageUrl());
}

void WebView::onCustomContextMenuRequested(const QPoint& pos)
{
    m_hit = page()->mainFrame()->hitTestContent(pos);
}

void WebView::onOpenLink()
{
    // The owner decides what a link may open, as for a click.
    const QUrl url = m_hit.linkUrl();
    if (!url.isEmpty()) {
        Q_EMIT linkClicked(url);
    }
}

void WebView::onDownloadImage(bool)
{
    const QUrl url = m_hit.imageUrl();
    if (url.isEmpty()) {
        return;
    }
    const QString path = ::getSaveFileName(this, tr("Save Image as ..."), hitImageName());
    if (path.isEmpty()) {
        return;
    }
    auto* downloader = new HttpFileDownloader;
    downloader->setDownloadUrl(url);
    downloader->setTargetFilePath(path, 0);
    connect(downloader, &HttpFileDownloader::complete, downloader, &QObject::deleteLater);
    connect(downloader, &HttpFileDownloader::stopped, downloader, &QObject::deleteLater);
    connect(downloader, &HttpFileDownloader::exceptionReceived, downloader, &QObject::deleteLater);
    if (!downloader->start()) {
        delete downloader;
        return;
    }
    // Listed in the file-transfer history, which shows its failures; it deletes itself.
    FileTransferHistoryWidget::instance()->addDownload(downloader, DownloadOnly, false);
}

void WebView::onOpenImage(bool)
{
    const QUrl url = m_hit.imageUrl();
    if (url.isEmpty()) {
        return;
    }
    const QString folder = GuiApplicationSettings::instance()
                               ->value(QStringLiteral("StorageDefaultDownloadPath"),
                                   QString(QDir::homePath() + QStringLiteral("/Downloads/")))
                               .toString();
    if (folder.isEmpty()) {
        StyledMessageBox::critical(this, tr("Filesystem error"),
            tr("Download directory is empty. Set download directory in settings."), QMessageBox::Ok);
        return;
    }
    if (!AppUtils::FileSystem::tryCreateDirIfNotExists(folder)) {
        qWarning() << QStringLiteral("Create dir '%1' failed!").arg(folder);
        return;
    }
    // An existing file is never replaced.
    const QString path = uniquePath(folder + hitImageName());
    auto* downloader = new HttpFileDownloader;
    downloader->setDownloadUrl(url);
    downloader->setTargetFilePath(path, 0);
    connect(downloader, &HttpFileDownloader::complete, downloader, [downloader, path] {
        // Whatever the name says, only a picture is handed to the desktop.
        if (isImageFile(path)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        } else {
            qWarning() << "Downloaded image" << path << "is not an image; not opened";
        }
        downloader->deleteLater();
    });
    connect(downloader, &HttpFileDownloader::stopped, downloader, &QObject::deleteLater);
    connect(downloader, &HttpFileDownloader::exceptionReceived, downloader, &QObject::deleteLater);
    if (!downloader->start()) {
        delete downloader;
        return;
    }
    // Listed in the file-transfer history, which shows its failures; it deletes itself.
    FileTransferHistoryWidget::instance()->addDownload(downloader, DownloadOnly, false);
}

void WebView::handleSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    // Not ignored: the reply fails with the error the network layer reports.
    Q_UNUSED(reply)
    Q_UNUSED(errors)
}
