#include "LibUi/WidgetActionItem.h"

#include <LibAssertion/Assert.h>
#include <QtWidgets/QWidgetAction>

namespace LibUi {

namespace {

/// Stands in for the widget of an action that gave none; never shown.
QWidget* nullWidget()
{
    static QWidget* const NullWidget = new QWidget;
    return NullWidget;
}

} // namespace

WidgetActionItem::WidgetActionItem(QWidgetAction& action, QWidget* menu)
    : AbstractMenuItem(action)
    , m_widgetAction(&action)
{
    QWidget* widget = action.requestWidget(menu);
    LibAssertion::Assert(widget != nullptr, "_widget", LIBASSERTION_LOCATION);
    if (!widget) {
        _widget = nullWidget();
        return;
    }
    m_requested = true;
    _widget = widget;
    widget->setAttribute(Qt::WA_MouseTracking);
    widget->setUpdatesEnabled(true);
    widget->setVisible(action.isVisible());
}

WidgetActionItem::~WidgetActionItem()
{
    // Neither the action nor the widget may be touched once destroyed.
    if (m_requested && m_widgetAction && _widget)
        m_widgetAction->releaseWidget(_widget);
}

QSize WidgetActionItem::sizeHint() const
{
    return _widget ? _widget->sizeHint() : QSize(0, 0);
}

void WidgetActionItem::paint(QPainter&, QRect rect, const Options&)
{
    if (!m_requested || !_widget)
        return;
    const bool visible = action().isVisible();
    _widget->setVisible(visible);
    _widget->setGeometry(visible ? rect : QRect());
}

bool WidgetActionItem::isWidgetAction() const
{
    return true;
}

} // namespace LibUi
