#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ThumbnailWidget;

/// The row of thumbnails of the media viewer; it keeps which picture is current
/// (exactly one thumbnail is checked once there is one). A click on another
/// thumbnail checks it and emits thumbnailClicked(); no scrolling.
class ThumbnailGalleryWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ThumbnailGalleryWidget(QWidget* parent = nullptr);

    /// Appends a thumbnail; the first one added is checked.
    void addImage(qint64 id, const QPixmap& pixmap);
    void updateImage(qint64 id, const QPixmap& pixmap);
    /// The id of the checked thumbnail, -1 when none.
    qint64 currentImageId() const;
    void setCurrentImageId(qint64 id);
    QList<ThumbnailWidget*> thumbnails() const { return m_thumbnails; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void thumbnailClicked(qlonglong sourceId);

private:
    ThumbnailWidget* thumbnail(qint64 id) const;
    /// False (and no change) when the thumbnail is already checked.
    bool setWidgetChecked(ThumbnailWidget* widget);

    QList<ThumbnailWidget*> m_thumbnails;
};
