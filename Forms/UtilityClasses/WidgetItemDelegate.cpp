/*
 * Draws item rows by rendering cached widgets into pixmaps. delegateWidget() finds a widget by key
 * or has the subclass create it; paint() sizes it, has the subclass fill it and passes it to
 * drawWidget(). sizeHint() uses the same cache without filling the widget.
 */
#include "Forms/UtilityClasses/WidgetItemDelegate.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

WidgetItemDelegate::WidgetItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

WidgetItemDelegate::~WidgetItemDelegate()
{
    qDeleteAll(m_widgets);
}

QWidget* WidgetItemDelegate::delegateWidget(const QModelIndex& index) const
{
    // The invalid index serves as the one key for all rows in shared mode.
    const QModelIndex key = m_oneWidget ? QModelIndex() : index;
    if (QWidget* widget = m_widgets.value(key))
        return widget;
    QWidget* widget = createWidget(index);
    if (widget)
        widget->setAutoFillBackground(false);
    // A null widget is stored too, but reads like a missing entry, so creation is tried again at
    // the next call.
    m_widgets.insert(key, widget);
    return widget;
}

QSize WidgetItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QWidget* widget = delegateWidget(index);
    if (!widget)
        return QSize(-1, -1);
    if (m_horizontalSizeHint)
        return widget->size();
    // The row height comes from the maximum height, so the subclass has to limit it on the widget.
    return QSize(0, widget->maximumSize().height());
}

void WidgetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* widget = delegateWidget(index);
    if (!widget || !painter)
        return;
    // Needed at each paint, since a shared widget still has the size and data of the row drawn
    // before.
    widget->resize(option.rect.size());
    setDataIntoWidget(option, index);
    drawWidget(painter, option, widget);
}

void WidgetItemDelegate::drawWidget(QPainter* painter, const QStyleOptionViewItem& option, QWidget* widget)
{
    if (!widget || !painter)
        return;
    const qreal ratio = qApp->devicePixelRatio();
    // A 200 x 30 row at ratio 1.5 gets a pixmap of 300 x 45 device pixels.
    QPixmap pixmap(qRound(option.rect.width() * ratio), qRound(option.rect.height() * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    // QWidget::render needs the painter's device free; the view's painter state
    // (transform, clipping, hints) is therefore not kept across this call.
    QPaintDevice* device = painter->device();
    painter->end();
    widget->render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter->begin(device);

    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(QRectF(option.rect), pixmap, QRectF(pixmap.rect()));
}

bool WidgetItemDelegate::checkTooltipShow(const QModelIndex&) const
{
    return false;
}

void WidgetItemDelegate::clearIndexWidgets()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
}
