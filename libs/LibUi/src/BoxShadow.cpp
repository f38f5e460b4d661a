/*
 * Wraps a content widget in a translucent widget with ShadowMargin of free space on each side,
 * where the drop shadow can show. Size flows from the content outwards: its events pass through
 * eventFilter, which resizes the wrapper to the content's hint plus margins.
 */
#include "LibUi/BoxShadow.h"

#include "DropShadow.h"

#include <QtCore/QEvent>
#include <QtWidgets/QVBoxLayout>

namespace LibUi {

BoxShadow::BoxShadow(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_widget(content)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    // The content is dereferenced here, so it must not be null.
    ApplyDropShadow(*content);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(ShadowMargin, ShadowMargin, ShadowMargin, ShadowMargin);
    layout->addWidget(content);
    content->installEventFilter(this);
}

BoxShadow::~BoxShadow()
{
    // Deletes the content even if it has been reparented; a null pointer is harmless here.
    delete m_widget.data();
}

QSize BoxShadow::sizeHintWithoutShadow() const
{
    return m_widget ? m_widget->sizeHint() : QSize();
}

QRect BoxShadow::rectWithoutShadow() const
{
    return QRect(ShadowMargin, ShadowMargin, width() - 2 * ShadowMargin, height() - 2 * ShadowMargin);
}

int BoxShadow::shadowOffset() const
{
    return ShadowMargin;
}

QSize BoxShadow::sizeHint() const
{
    const QSize content = m_widget ? m_widget->sizeHint() : QSize(0, 0);
    return content + QSize(2 * ShadowMargin, 2 * ShadowMargin);
}

QSize BoxShadow::minimumSizeHint() const
{
    return sizeHint();
}

void BoxShadow::showAt(QPoint position)
{
    // The position is meant for the content's corner: with a margin of 10, (100, 100) moves the
    // wrapper to (90, 90).
    move(position - QPoint(ShadowMargin, ShadowMargin));
    show();
}

bool BoxShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget.data()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            // Resizing only on a difference ends the loop in which a resize makes the layout
            // resize the content, which lands here again.
            if (size() != sizeHint())
                resize(sizeHint());
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace LibUi
