#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class QLabel;

/// One square thumbnail of the media viewer's gallery: the picture's centred
/// square scaled into 48 x 48, on a 56 x 56 tile that the style sheet frames
/// by its "checked" property.
class ThumbnailWidget : public QWidget
{
    Q_OBJECT

public:
    static const QSize WidgetSize;
    static const QSize PixmapSize;

    explicit ThumbnailWidget(QPixmap pixmap, QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap);
    /// The picture the tile shows (cropped and scaled).
    QPixmap shownPixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
};
