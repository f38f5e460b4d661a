#pragma once

#include <QtCore/QEasingCurve>
#include <QtCore/QPoint>

#include <chrono>

class QPropertyAnimation;
class QSequentialAnimationGroup;
class QWidget;

/// Fades and slides of widgets. Every function reports a null widget through the
/// assertion check and then does nothing (returning null where it returns a pointer).
/// Started animations delete themselves when they stop.
namespace WidgetAnimations {

/// Shows the widget at once, transparent, and fades it to opaque through an opacity effect.
void FadeIn(
    QWidget* widget, const std::chrono::milliseconds& duration, const QEasingCurve& curve = QEasingCurve::Linear);
/// Fades the widget to transparent and hides it at the end.
void FadeOut(
    QWidget* widget, const std::chrono::milliseconds& duration, const QEasingCurve& curve = QEasingCurve::Linear);

/// Places the widget at @p from (current size), shows it and returns a geometry
/// animation to @p to that is not started and has no parent (the caller owns it).
QPropertyAnimation* PrepareSlideIn(QWidget* widget, const QPoint& from, const QPoint& to,
    const std::chrono::milliseconds& duration, const QEasingCurve& curve = QEasingCurve::Linear);
/// As PrepareSlideIn, but visibility is left alone and the widget is hidden when the animation finishes.
QPropertyAnimation* PrepareSlideOut(QWidget* widget, const QPoint& from, const QPoint& to,
    const std::chrono::milliseconds& duration, const QEasingCurve& curve = QEasingCurve::Linear);
void SlideIn(QWidget* widget, const QPoint& from, const QPoint& to, const std::chrono::milliseconds& duration,
    const QEasingCurve& curve = QEasingCurve::Linear);
void SlideOut(QWidget* widget, const QPoint& from, const QPoint& to, const std::chrono::milliseconds& duration,
    const QEasingCurve& curve = QEasingCurve::Linear);

/// Makes the widget visible but transparent and returns a group (owned by the
/// caller, not started): fade in over 1000 ms (OutCubic), hold 2000 ms, fade out
/// over 250 ms (Linear), then hide.
QSequentialAnimationGroup* CreateFadeInOutAnimation(QWidget& widget);

} // namespace WidgetAnimations
