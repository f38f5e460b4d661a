/*
 * Runs opacity and geometry animations on widgets. fade() and slide() prepare the start state and
 * build an animation that is not started; the public functions add the showing or hiding and
 * either start it or hand it to the caller. Fades drive a QGraphicsOpacityEffect set on the
 * widget, slides the widget's own geometry. Hiding hangs on the finished signal, which is not
 * emitted when an animation is stopped before its end.
 */
#include "Forms/UtilityClasses/WidgetAnimations.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QPropertyAnimation>
#include <QtCore/QSequentialAnimationGroup>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QWidget>

namespace WidgetAnimations {

namespace {

// The location is passed in so that the report names the public function and not this helper. The
// result lets the caller return early when execution goes on after the assertion.
bool checkWidget(const QWidget* widget, LibAssertion::SourceLocation where)
{
    LibAssertion::Assert(widget != nullptr, "widget", where);
    return widget != nullptr;
}

// Does not set the effect on the widget: the caller fetches it through targetObject() and does so.
QPropertyAnimation* fade(
    QWidget* widget, qreal from, qreal to, const std::chrono::milliseconds& duration, const QEasingCurve& curve)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    auto* animation = new QPropertyAnimation(effect, "opacity");
    animation->setDuration(int(duration.count()));
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    // Applied before the effect reaches the widget, so that nothing is drawn with the effect's
    // default opacity.
    effect->setOpacity(from);
    return animation;
}

QPropertyAnimation* slide(QWidget* widget, const QPoint& from, const QPoint& to,
    const std::chrono::milliseconds& duration, const QEasingCurve& curve)
{
    // Start and end use the size the widget has now, so only the position changes. A resize made
    // while the animation runs is overwritten at its next step.
    const QRect start(from, widget->size());
    widget->setGeometry(start);
    auto* animation = new QPropertyAnimation(widget, "geometry");
    animation->setDuration(int(duration.count()));
    animation->setStartValue(start);
    animation->setEndValue(QRect(to, widget->size()));
    animation->setEasingCurve(curve);
    return animation;
}

} // namespace

void FadeIn(QWidget* widget, const std::chrono::milliseconds& duration, const QEasingCurve& curve)
{
    if (!checkWidget(widget, LIBASSERTION_LOCATION))
        return;
    QPropertyAnimation* animation = fade(widget, 0.0, 1.0, duration, curve);
    // The cast holds because fade() gives its animation no other kind of target.
    auto* effect = static_cast<QGraphicsOpacityEffect*>(animation->targetObject());
    widget->setVisible(true);
    widget->setGraphicsEffect(effect);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FadeOut(QWidget* widget, const std::chrono::milliseconds& duration, const QEasingCurve& curve)
{
    if (!checkWidget(widget, LIBASSERTION_LOCATION))
        return;
    QPropertyAnimation* animation = fade(widget, 1.0, 0.0, duration, curve);
    auto* effect = static_cast<QGraphicsOpacityEffect*>(animation->targetObject());
    // The widget takes ownership of the effect and deletes the one set before. The effect stays on
    // at opacity 0 after the fade, until another replaces it, as FadeIn() does.
    widget->setGraphicsEffect(effect);
    QObject::connect(animation, &QAbstractAnimation::finished, widget, &QWidget::hide);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QPropertyAnimation* PrepareSlideIn(QWidget* widget, const QPoint& from, const QPoint& to,
    const std::chrono::milliseconds& duration, const QEasingCurve& curve)
{
    if (!checkWidget(widget, LIBASSERTION_LOCATION))
        return nullptr;
    QPropertyAnimation* animation = slide(widget, from, to, duration, curve);
    widget->setVisible(true);
    return animation;
}

QPropertyAnimation* PrepareSlideOut(QWidget* widget, const QPoint& from, const QPoint& to,
    const std::chrono::milliseconds& duration, const QEasingCurve& curve)
{
    if (!checkWidget(widget, LIBASSERTION_LOCATION))
        return nullptr;
    QPropertyAnimation* animation = slide(widget, from, to, duration, curve);
    // The widget is the receiver, so the connection ends with it. slide() has already moved the
    // widget to the start position, even if the caller starts the animation later.
    QObject::connect(animation, &QAbstractAnimation::finished, widget, &QWidget::hide);
    return animation;
}

void SlideIn(QWidget* widget, const QPoint& from, const QPoint& to, const std::chrono::milliseconds& duration,
    const QEasingCurve& curve)
{
    // A null widget gives a null animation here, already reported by the check.
    if (QPropertyAnimation* animation = PrepareSlideIn(widget, from, to, duration, curve))
        animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SlideOut(QWidget* widget, const QPoint& from, const QPoint& to, const std::chrono::milliseconds& duration,
    const QEasingCurve& curve)
{
    if (QPropertyAnimation* animation = PrepareSlideOut(widget, from, to, duration, curve))
        animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QSequentialAnimationGroup* CreateFadeInOutAnimation(QWidget& widget)
{
    auto* effect = new QGraphicsOpacityEffect(&widget);
    effect->setOpacity(0.0);
    widget.setGraphicsEffect(effect);
    widget.setVisible(true);

    auto* group = new QSequentialAnimationGroup;
    auto* fadeIn = new QPropertyAnimation(effect, "opacity");
    fadeIn->setDuration(1000);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->setEasingCurve(QEasingCurve::OutCubic);
    group->addAnimation(fadeIn);
    group->addPause(2000);
    auto* fadeOut = new QPropertyAnimation(effect, "opacity");
    fadeOut->setDuration(250);
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    fadeOut->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(fadeOut, &QAbstractAnimation::finished, &widget, &QWidget::hide);
    // The group owns its parts and runs them in the order added: 1000 + 2000 + 250 = 3250 ms in
    // all.
    group->addAnimation(fadeOut);
    return group;
}

} // namespace WidgetAnimations
