#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class Ui_MediaViewerWidget;

/// The central widget of the media viewer: the picture pages, the bottom bar
/// (sender, thumbnails, download button) and the download menu. It owns no data
/// source: its owner creates pages, feeds pictures into them as they arrive and
/// handles the download signals. A click beside the current picture asks to close.
class MediaViewerWidget : public QWidget
{
    Q_OBJECT

public:
    /// The index of a page in the viewer (0 for the first), also the thumbnail's id.
    using PageId = qint64;

    struct UserInfo
    {
        QPixmap avatar;
        QString name;
        /// Already formatted by the owner.
        QString date;
    };

    /// What a page's owner reports; Failed shows the page's error.
    enum State { Loading = 0, Loaded = 1, Failed = 2 };

    explicit MediaViewerWidget(QWidget* parent = nullptr);
    ~MediaViewerWidget() override;

    /// A new page, loading until a picture arrives (shown at once when @p pixmap is not null).
    PageId createImagePage(const QPixmap& pixmap = QPixmap());
    /// An unknown id is ignored.
    void updateImage(PageId id, const QPixmap& pixmap);
    void updatePageState(PageId id, State state);
    void setCurrentPage(PageId id);
    void nextPage();
    void previousPage();
    /// The unscaled picture of the page; null for an unknown id.
    QPixmap image(PageId id) const;
    void setUserInfo(const UserInfo& info);
    void showUserInfo(bool show);
    void showThumbnails(bool show);

    /// The index of the page shown, -1 when none.
    PageId currentPage() const;
    int pageCount() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void download(MediaViewerWidget::PageId id);
    void downloadAll();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onDownloadClicked();
    void onImageClicked(MediaViewerWidget::PageId id);

private:
    Ui_MediaViewerWidget* ui;
};
