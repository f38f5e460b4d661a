/*
 * Shows short messages in a translucent top-level window that fades in, stays and fades out.
 * SpawnMessageBubble sets the text before asking for the size, because the size hint is computed
 * from the text. It then attaches an event filter that follows the anchor, and starts an animation
 * group whose end deletes the bubble. Measuring and painting use the same font, so the computed
 * size fits what is drawn.
 */
#include "Forms/UtilityClasses/TextBubbleWidget.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QEvent>
#include <QtCore/QPauseAnimation>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QSequentialAnimationGroup>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsDropShadowEffect>

namespace {

QFont bubbleFont()
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(14);
    return font;
}

/// Keeps the bubble centred on the anchor's centre whenever the anchor or its
/// window moves; never consumes the events it watches.
class BubbleCenterAlign : public QObject
{
public:
    BubbleCenterAlign(QWidget* anchor, QWidget* aligned, QObject* parent)
        : QObject(parent)
        , m_anchor(anchor)
        , m_aligned(aligned)
    {
        // A child widget gets no Move event when its top-level window moves, so the window is
        // watched as well. An anchor that is itself the window needs only one filter.
        anchor->installEventFilter(this);
        if (QWidget* window = anchor->window(); window != anchor)
            window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both pointers are guarded because the anchor may be destroyed while the bubble is still
        // fading.
        if (event->type() == QEvent::Move && m_anchor && m_aligned) {
            const QPoint centre = m_anchor->mapToGlobal(m_anchor->rect().center());
            const QSize hint = m_aligned->sizeHint();
            // With the centre at (500, 300) and a hint of 312 by 92, the bubble goes to (344,
            // 254).
            m_aligned->move(centre.x() - hint.width() / 2, centre.y() - hint.height() / 2);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_aligned;
};

} // namespace

TextBubbleWidget::TextBubbleWidget(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    // The margin around the rounded rectangle must stay see-through, since the shadow is drawn
    // there.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(20);
    shadow->setColor(QColor(0, 0, 0, 51));
    setGraphicsEffect(shadow);
}

void TextBubbleWidget::setText(const QString& text)
{
    m_text = text;
    update();
}

QSize TextBubbleWidget::minimumSizeHint() const
{
    // The text wraps at 480 pixels; the zero height does not limit the result. Text measuring 100
    // by 19 gives 312 by 91 through the minimum width, and 300 by 19 gives 396 by 91.
    const QRect bounds = QFontMetrics(bubbleFont()).boundingRect(QRect(0, 0, 480, 0), Qt::TextWordWrap, m_text);
    return { qMax(312, bounds.width() + 96), bounds.height() + 72 };
}

QSize TextBubbleWidget::sizeHint() const
{
    return minimumSizeHint();
}

void TextBubbleWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The inset of 20 pixels on each side leaves room for the blurred shadow.
    const QRect r(20, 20, width() - 40, height() - 40);
    drawBackground(painter, r);
    drawText(painter, r);
}

void TextBubbleWidget::drawBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeManager::instance()->color(ColorName::BgHint));
    painter.drawRoundedRect(rect, 8, 8);
}

void TextBubbleWidget::drawText(QPainter& painter, const QRect&)
{
    painter.setFont(bubbleFont());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ThemeManager::instance()->color(ColorName::FgSelected));
    // The text area comes from the window's size, not from the rectangle passed in: 312 by 91
    // leaves 256 by 59.
    painter.drawText(QRect(28, 16, width() - 56, height() - 32), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

void SpawnMessageBubble(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    // Without a parent nothing else owns the bubble, so the deleteLater connection below ends its
    // life.
    auto* bubble = new TextBubbleWidget(nullptr);
    bubble->setText(text);
    bubble->show();
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    const QSize hint = bubble->sizeHint();
    bubble->move(centre.x() - hint.width() / 2, centre.y() - hint.height());
    // The bubble is the filter's parent, so the two go together and the anchor is no longer
    // watched afterwards.
    new BubbleCenterAlign(widget, bubble, bubble);

    auto* fadeIn = new QPropertyAnimation(bubble, QByteArrayLiteral("windowOpacity"));
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->setLoopCount(1);
    fadeIn->setDuration(1000);
    auto* fadeOut = new QPropertyAnimation(bubble, QByteArrayLiteral("windowOpacity"));
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    fadeOut->setLoopCount(1);
    fadeOut->setDuration(1500);
    // The group takes ownership of its animations and deletes itself when it stops. The phases add
    // up to 1000 + 1500 + 1500 = 4000 ms.
    auto* group = new QSequentialAnimationGroup();
    group->addAnimation(fadeIn);
    group->addPause(1500);
    group->addAnimation(fadeOut);
    QObject::connect(group, &QAbstractAnimation::finished, bubble, &QObject::deleteLater);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
