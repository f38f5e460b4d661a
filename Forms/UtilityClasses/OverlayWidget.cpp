/*
 * Lays a tinted widget over a whole window and ties its lifetime to that of the content. A filter
 * on the window delivers resizes and Escape, while mouse presses arrive directly. Both ways of
 * closing by the user ask mayClose() first; the content's destruction closes the overlay without
 * asking.
 */
#include "Forms/UtilityClasses/OverlayWidget.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

OverlayWidget::OverlayWidget(QWidget* content, QWidget* parent)
    : QWidget(parent ? parent->window() : nullptr)
    , m_content(content)
{
    // The window beneath has to show through the half-transparent fill.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget* window = parentWidget()) {
        window->installEventFilter(this);
        resize(window->size());
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_margins);
    if (content) {
        content->setParent(this);
        content->setAttribute(Qt::WA_DeleteOnClose);
        connect(content, &QObject::destroyed, this, [this] {
            // Cleared before close(), so nothing reached from there touches the dying content.
            m_content = nullptr;
            close();
        });
        layout->addWidget(content, 0, Qt::AlignHCenter);
    }
}

OverlayWidget::OverlayWidget(OverlayCloseWidget* content, QWidget* parent)
    : OverlayWidget(static_cast<QWidget*>(content), parent)
{
}

OverlayWidget::~OverlayWidget()
{
    // The content dies with the overlay; it must not close the overlay again then.
    if (m_content)
        disconnect(m_content, nullptr, this, nullptr);
}

void OverlayWidget::setMarginsEnabled(bool enabled)
{
    layout()->setContentsMargins(enabled ? m_margins : QMargins());
    update();
    updateGeometry();
}

void OverlayWidget::setFillColor(const QColor& color)
{
    m_fillColor = color;
    update();
}

bool OverlayWidget::mayClose(bool flag) const
{
    // The content's answer wins in both directions: with the flag false and canClose() true, the
    // overlay closes.
    if (auto* closeWidget = qobject_cast<OverlayCloseWidget*>(m_content))
        return closeWidget->canClose();
    return flag;
}

bool OverlayWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && watched == window()) {
        if (event->type() == QEvent::Resize) {
            resize(static_cast<QWidget*>(watched)->size());
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (mayClose(m_closeOnEscape))
                close();
            // Escape is consumed even when closing was refused, so the window beneath does not act
            // on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayWidget::mousePressEvent(QMouseEvent* event)
{
    // Presses the content did not accept are passed up to here, so the position has to be checked.
    if (!m_content || m_content->geometry().contains(event->pos()))
        return;
    if (mayClose(m_closeOnOutsideClick))
        close();
}

void OverlayWidget::resizeEvent(QResizeEvent* event)
{
    // With the share at 0.4, a width of 2000 gives 800, while 1000 would give 400 and is raised to
    // 600.
    if (m_stretchWidth && m_content)
        m_content->setFixedWidth(qMax(MinimumWidthAbsoltue, int(float(width()) * m_maxWidthRelative)));
    QWidget::resizeEvent(event);
}

void OverlayWidget::showEvent(QShowEvent* event)
{
    if (m_content) {
        m_content->hide();
        m_content->setFocus(Qt::OtherFocusReason);
        m_content->show();
    }
    QWidget::showEvent(event);
}

void OverlayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fillColor);
}

bool OverlayWidget::focusNextPrevChild(bool)
{
    // Reports the move as done without moving the focus, so Tab cannot reach widgets under the
    // overlay.
    return true;
}
