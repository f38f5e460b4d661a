#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ImageCropScene;
class Ui_ImageCropWidget;

/// The square crop page of group photos: the picture fitted into the page (never enlarged),
/// a movable and resizable square mask, "Cancel" and "Accept". The result is cut from the
/// full picture at its own resolution. The page neither closes nor deletes itself.
class ImageCropWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageCropWidget(const QPixmap& pixmap, QWidget* parent = nullptr);
    ~ImageCropWidget() override;

    ImageCropScene* scene() const { return m_scene; }
    /// The picture at its natural size above the buttons: a host that centres the page
    /// without stretching it (the overlay) gives it that much room, or all it has.
    QSize sizeHint() const override;

Q_SIGNALS:
    void canceled();
    void pixmapCropped(const QPixmap& pixmap);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize naturalSize() const;

    Ui_ImageCropWidget* ui;
    ImageCropScene* m_scene;
    QPixmap m_source;
};
