#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class DotProgressCircular;
class QLabel;

/// One page of the media viewer: a loading indicator until its picture arrives,
/// then the picture (scaled down to fit once, when shown, and centred), or an error text.
class ImagePage : public QWidget
{
    Q_OBJECT

public:
    explicit ImagePage(QWidget* parent = nullptr);

    /// Stores the picture; nothing is redrawn.
    void setImage(const QPixmap& pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    void showImage();
    void showError();

    QLabel* imageLabel() const { return m_imageLabel; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QWidget* loadingIndicator() const;

private:
    QLabel* m_imageLabel;
    QLabel* m_errorLabel;
    DotProgressCircular* m_loading;
    QPixmap m_pixmap;
};
