/*
 * Paints list rows as rounded bars and an avatar shape while a highlight sweeps across them. The
 * base class owns one gradient and an endless animation; each animation value rewrites the
 * gradient's stops and asks the view for an update, and the paint methods of the two row types
 * then use the gradient as their brush. The rows take no item data: bar widths are shares of the
 * free width picked by row number, so a row keeps its shape from frame to frame.
 */
#include "Forms/ChatV2/Widgets/Utils/PlaceholderDelegates.h"

#include "Utils/Gui/ThemeManager.h"

#include <QListView>
#include <QPainter>

#include <algorithm>

PlaceholderDelegateBase::PlaceholderDelegateBase(QListView* view, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_gradient(QPointF(-0.5, 0), QPointF(1.5, 0))
    , m_baseColor(ThemeManager::instance()->color(ColorName::TxtAlt10))
    , m_highlightColor(ThemeManager::instance()->color(ColorName::FgSelected30))
    , m_lineColor(ThemeManager::instance()->color(ColorName::FgLine))
{
    // Positions are fractions of the whole paint device, so one highlight runs across the list
    // instead of one per bar. The axis from -0.5 to 1.5 is twice the device's width: stop 0.25
    // lies at the left edge and 0.75 at the right, so the highlight's peak starts and ends out of
    // sight.
    m_gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    m_gradient.setSpread(QGradient::RepeatSpread);
    m_gradient.setStops({ { 0.0, m_baseColor }, { 0.0, m_highlightColor }, { 0.3, m_baseColor } });
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    m_animation.setDuration(2500);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { moveHighlight(value.toFloat()); });
    m_animation.start();
}

void PlaceholderDelegateBase::moveHighlight(float value)
{
    // The outer stops are clamped because QGradient takes positions from 0 to 1: a value of 0.5
    // gives 0.2, 0.5 and 0.8, while 0.1 gives 0, 0.1 and 0.4.
    const float spread = 0.3f;
    m_gradient.setStops({ { std::max(value - spread, 0.0f), m_baseColor }, { value, m_highlightColor },
        { std::min(value + spread, 1.0f), m_baseColor } });
    if (m_view) {
        m_view->update();
    }
}

ChatPlaceholderDelegate::ChatPlaceholderDelegate(QListView* view, QObject* parent)
    : PlaceholderDelegateBase(view, parent)
{
}

void ChatPlaceholderDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int top = option.rect.top();
    // A row 373 pixels wide leaves 300, which is the room right of x = 73. The shapes count x from
    // 0, not from the row's left.
    const int free = option.rect.right() - option.rect.left() - 72;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(m_gradient);
    if (row % 2 == 0) {
        painter->drawRoundedRect(QRect(12, top + 14, 52, 52), 26, 26);
    } else {
        painter->drawRoundedRect(QRect(14, top + 16, 48, 48), 8, 8);
    }
    const double topShare = (row % 4 < 2) ? 0.5 : 0.4;
    painter->drawRoundedRect(QRect(73, top + 16, int(topShare * free), 12), 6, 6);
    if (row % 3 == 0) {
        painter->drawRoundedRect(QRect(73, top + 37, int(0.2 * free), 8), 4, 4);
        // With 200 free pixels the first bar ends at 113 and this one starts at 125, a gap of 12.
        painter->drawRoundedRect(QRect(int(0.2 * free + 85), top + 37, int(0.69 * free), 8), 4, 4);
    } else {
        painter->drawRoundedRect(QRect(73, top + 37, int(0.7 * free), 8), 4, 4);
    }
    static const double bottomShares[] = { 0.5, 0.6, 0.26, 0.49 };
    painter->drawRoundedRect(QRect(73, top + 54, int(bottomShares[row % 4] * free), 8), 4, 4);
    painter->setBrush(QBrush(m_lineColor, Qt::SolidPattern));
    painter->drawRoundedRect(QRect(73, top + 79, free, 1), 0, 0);
    painter->restore();
}

QSize ChatPlaceholderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(0, 80);
}

MemberPlaceholderDelegate::MemberPlaceholderDelegate(QListView* view, QObject* parent)
    : PlaceholderDelegateBase(view, parent)
{
}

void MemberPlaceholderDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int top = option.rect.top();
    const int free = option.rect.right() - option.rect.left() - 71;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(m_gradient);
    // Qt limits the radius to half the side, so 100 gives a circle.
    painter->drawRoundedRect(QRect(8, top + 5, 40, 40), 100, 100);
    static const double topShares[] = { 0.15, 0.24, 0.19 };
    painter->drawRoundedRect(QRect(60, top + 12, int(topShares[row % 3] * free), 12), 6, 6);
    static const double bottomShares[] = { 0.29, 0.12, 0.35 };
    painter->drawRoundedRect(QRect(60, top + 32, int(bottomShares[row % 3] * free), 8), 4, 4);
    // The model is tested first because an invalid index has none.
    const bool last = index.model() && row + 1 == index.model()->rowCount(index.parent());
    if (!last) {
        painter->setBrush(QBrush(m_lineColor, Qt::SolidPattern));
        painter->drawRoundedRect(QRect(60, top + 52, free, 1), 0, 0);
    }
    painter->restore();
}

QSize MemberPlaceholderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(0, 52);
}
