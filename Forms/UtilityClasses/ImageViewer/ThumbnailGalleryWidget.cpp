/*
 * Keeps thumbnails in the order they were added and stores each one's id and checked state as
 * dynamic properties on the thumbnail itself. Clicks come in through an event filter and selection
 * by id through setCurrentImageId(); both use setWidgetChecked(), but a click alone emits the
 * signal.
 */
#include "Forms/UtilityClasses/ImageViewer/ThumbnailGalleryWidget.h"

#include "Forms/UtilityClasses/ImageViewer/ThumbnailWidget.h"

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStyle>

ThumbnailGalleryWidget::ThumbnailGalleryWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ThumbnailGalleryWidget::addImage(qint64 id, const QPixmap& pixmap)
{
    auto* widget = new ThumbnailWidget(pixmap, this);
    widget->setProperty("id", qlonglong(id));
    // The list is empty for the first thumbnail only as long as this runs before append().
    widget->setProperty("checked", m_thumbnails.isEmpty());
    widget->installEventFilter(this);
    m_thumbnails.append(widget);
    layout()->addWidget(widget);
}

ThumbnailWidget* ThumbnailGalleryWidget::thumbnail(qint64 id) const
{
    // With duplicate ids the thumbnail added first is the one found.
    for (ThumbnailWidget* widget : m_thumbnails) {
        if (widget->property("id").toLongLong() == id)
            return widget;
    }
    qDebug() << "Failed to find image with id '" << id << "'!";
    return nullptr;
}

void ThumbnailGalleryWidget::updateImage(qint64 id, const QPixmap& pixmap)
{
    if (ThumbnailWidget* widget = thumbnail(id))
        widget->setPixmap(pixmap);
}

qint64 ThumbnailGalleryWidget::currentImageId() const
{
    for (ThumbnailWidget* widget : m_thumbnails) {
        if (widget->property("checked").toBool())
            return widget->property("id").toLongLong();
    }
    return -1;
}

void ThumbnailGalleryWidget::setCurrentImageId(qint64 id)
{
    if (ThumbnailWidget* widget = thumbnail(id))
        setWidgetChecked(widget);
}

bool ThumbnailGalleryWidget::setWidgetChecked(ThumbnailWidget* widget)
{
    // The early return also tells eventFilter() that nothing changed, so clicking the current
    // thumbnail emits no signal.
    if (widget->property("checked").toBool())
        return false;
    for (ThumbnailWidget* other : qAsConst(m_thumbnails)) {
        other->setProperty("checked", other == widget);
        // Style sheet rules that depend on a property are not evaluated again when it changes;
        // unpolish and polish force that, or the old frame would stay.
        other->style()->unpolish(other);
        other->style()->polish(other);
        other->update();
    }
    return true;
}

bool ThumbnailGalleryWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<ThumbnailWidget*>(watched);
        if (widget && m_thumbnails.contains(widget)) {
            if (setWidgetChecked(widget))
                Q_EMIT thumbnailClicked(widget->property("id").toLongLong());
            // The release counts as handled even if the selection did not change, so it reaches
            // neither the thumbnail nor its parents.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
