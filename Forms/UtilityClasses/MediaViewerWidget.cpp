/*
 * Shows pictures as pages of a stacked widget with a matching row of thumbnails. A page's id is
 * its index in the stack and also its thumbnail's id, so createImagePage() adds to both.
 * setCurrentPage() moves both, while a thumbnail click has already updated the gallery and moves
 * just the stack. Downloads and closing are left to the receivers of the signals.
 */
#include "Forms/UtilityClasses/MediaViewerWidget.h"

#include "Forms/UtilityClasses/ImagePage.h"
#include "Forms/UtilityClasses/MediaViewerWidget_p.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOption>

MediaViewerWidget::MediaViewerWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MediaViewerWidget)
{
    // Registering the type under this name lets signals that carry it be used in queued
    // connections.
    qRegisterMetaType<MediaViewerWidget::PageId>("MediaViewerWidget::PageId");
    ui->setupUi(this);
    // The widget filters its own events, which include mouse releases that its children pass up.
    installEventFilter(this);
    // close() destroys the viewer, so it must be created with new, and plain pointers to it are
    // invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->btnDownload->setIcon(LibFontAwesome::Glyph(0xF063), ThemeManager::instance()->color(ColorName::FgSelected75),
        LibFontAwesome::Style::Regular);
    connect(ui->widgetImages, &ThumbnailGalleryWidget::thumbnailClicked, this, &MediaViewerWidget::onImageClicked);
    connect(ui->btnDownload, &QToolButton::clicked, this, &MediaViewerWidget::onDownloadClicked);
    ui->stackedWidget->setCurrentIndex(-1);
}

MediaViewerWidget::~MediaViewerWidget()
{
    delete ui;
}

MediaViewerWidget::PageId MediaViewerWidget::createImagePage(const QPixmap& pixmap)
{
    auto* page = new ImagePage(this);
    // showImage() fits the picture to the page's size, so the size is set before any layout pass.
    // A viewer of 1000 x 800 with a toolbar 80 high gives a page of 1000 x 720.
    page->setGeometry(0, 0, width(), height() - ui->frameBottomToolbar->height());
    // The first page added becomes the stack's current one, in step with the gallery, which checks
    // its first thumbnail.
    const PageId id = ui->stackedWidget->addWidget(page);
    // With a null picture the page stays on its loading indicator until updateImage() or a
    // failure. The thumbnail is added either way, which keeps ids and indexes equal.
    if (!pixmap.isNull()) {
        page->setImage(pixmap);
        page->showImage();
    }
    ui->widgetImages->addImage(id, pixmap);
    return id;
}

void MediaViewerWidget::updateImage(PageId id, const QPixmap& pixmap)
{
    // widget() returns null for an index outside the stack, so an unknown id is ignored.
    auto* page = qobject_cast<ImagePage*>(ui->stackedWidget->widget(int(id)));
    if (!page)
        return;
    page->setImage(pixmap);
    page->showImage();
    ui->widgetImages->updateImage(id, pixmap);
}

void MediaViewerWidget::updatePageState(PageId id, State state)
{
    // Failed is the one state that changes the page; a loaded picture arrives through
    // updateImage().
    if (state != Failed)
        return;
    if (auto* page = qobject_cast<ImagePage*>(ui->stackedWidget->widget(int(id))))
        page->showError();
}

void MediaViewerWidget::setCurrentPage(PageId id)
{
    // The gallery emits no signal for a selection by id, so this does not come back through
    // onImageClicked().
    ui->widgetImages->setCurrentImageId(id);
    ui->stackedWidget->setCurrentIndex(int(id));
}

void MediaViewerWidget::nextPage()
{
    const int count = ui->stackedWidget->count();
    if (count == 0)
        return;
    // Stops at the last page without wrapping: with 3 pages and index 2, min(3, 2) stays at 2.
    // previousPage() likewise stops at 0.
    setCurrentPage(qMin(ui->stackedWidget->currentIndex() + 1, count - 1));
}

void MediaViewerWidget::previousPage()
{
    if (ui->stackedWidget->count() == 0)
        return;
    setCurrentPage(qMax(ui->stackedWidget->currentIndex() - 1, 0));
}

QPixmap MediaViewerWidget::image(PageId id) const
{
    auto* page = qobject_cast<ImagePage*>(ui->stackedWidget->widget(int(id)));
    // The result is null for an unknown id and also for a page whose picture has not arrived.
    return page ? page->pixmap() : QPixmap();
}

void MediaViewerWidget::setUserInfo(const UserInfo& info)
{
    ui->lblAvatar->setPixmap(PixmapManipulation::Scale(info.avatar, ui->lblAvatar->size()));
    ui->lblUsername->setText(info.name);
    ui->lblDate->setText(info.date);
}

void MediaViewerWidget::showUserInfo(bool show)
{
    ui->lblAvatar->setVisible(show);
    ui->lblUsername->setVisible(show);
    ui->lblDate->setVisible(show);
}

void MediaViewerWidget::showThumbnails(bool show)
{
    ui->widgetImages->setVisible(show);
}

MediaViewerWidget::PageId MediaViewerWidget::currentPage() const
{
    return ui->stackedWidget->currentIndex();
}

int MediaViewerWidget::pageCount() const
{
    return ui->stackedWidget->count();
}

void MediaViewerWidget::onDownloadClicked()
{
    const int count = ui->stackedWidget->count();
    // A single page has id 0 and leaves nothing to choose, so the menu is skipped.
    if (count == 1) {
        Q_EMIT download(0);
        return;
    }
    auto* menu = new QMenu(this);
    // The id is read when the entry is triggered, not when the menu is built.
    connect(menu->addAction(tr("This Image")), &QAction::triggered, this,
        [this] { Q_EMIT download(ui->widgetImages->currentImageId()); });
    menu->addSeparator();
    connect(menu->addAction(tr("All %n Images", nullptr, count)), &QAction::triggered, this,
        &MediaViewerWidget::downloadAll);
    const QPoint corner = ui->btnDownload->mapToGlobal(ui->btnDownload->rect().topRight());
    // Opens the menu upwards from the button's top right corner with a gap of 8: a corner at y =
    // 700 and a menu 90 high put its top at 602. The height hint is read after all entries are in.
    menu->exec(corner - QPoint(0, menu->sizeHint().height() + 8));
    menu->deleteLater();
}

void MediaViewerWidget::onImageClicked(PageId id)
{
    ui->stackedWidget->setCurrentIndex(int(id));
}

bool MediaViewerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonRelease) {
        const QPoint position = static_cast<QMouseEvent*>(event)->pos();
        QWidget* current = ui->stackedWidget->currentWidget();
        // childAt() returns the innermost visible child, so it equals the page just for a click on
        // its empty area. A click on the picture finds the label instead and keeps the viewer
        // open.
        if (current && childAt(position) == current)
            Q_EMIT closeRequested();
    }
    return QWidget::eventFilter(watched, event);
}

void MediaViewerWidget::paintEvent(QPaintEvent*)
{
    // Draws the style sheet background, which a QWidget subclass does not paint on its own.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
