/*
 * Shows a picture as a tile of fixed size. setPixmap() crops and scales its input and keeps just
 * the result, in the label.
 */
#include "Forms/UtilityClasses/ImageViewer/ThumbnailWidget.h"

#include "Utils/Gui/PixmapManipulation.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

// The difference of 8 pixels leaves a margin of 4 on each side of the picture.
const QSize ThumbnailWidget::WidgetSize(56, 56);
const QSize ThumbnailWidget::PixmapSize(48, 48);

ThumbnailWidget::ThumbnailWidget(QPixmap pixmap, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setFixedSize(WidgetSize);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    // The label's size must be fixed before setPixmap(), which scales to m_label->size().
    m_label->setFixedSize(PixmapSize);
    layout->addWidget(m_label);
    setPixmap(pixmap);
}

void ThumbnailWidget::setPixmap(const QPixmap& pixmap)
{
    // Cropping to the square first keeps the proportions: 300 x 100 becomes 100 x 100, then 48 x
    // 48.
    m_label->setPixmap(PixmapManipulation::Scale(PixmapManipulation::CropCenter(pixmap), m_label->size()));
}

QPixmap ThumbnailWidget::shownPixmap() const
{
    return m_label->pixmap(Qt::ReturnByValue);
}

void ThumbnailWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
