#pragma once

#include "LibUi/AbstractMenuItem.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QWidgetAction;

namespace LibUi {

/// A menu entry that embeds the widget of a QWidgetAction. The widget takes its
/// own mouse input; the entry places it and gives it back when it goes.
class WidgetActionItem : public AbstractMenuItem
{
public:
    WidgetActionItem(QWidgetAction& action, QWidget* menu);
    ~WidgetActionItem() override;

    QWidget* widget() const { return _widget; }

    QSize sizeHint() const override;
    void paint(QPainter& painter, QRect rect, const Options& options) override;
    bool isWidgetAction() const override;

private:
    QPointer<QWidget> _widget;
    QPointer<QWidgetAction> m_widgetAction;
    bool m_requested = false;
};

} // namespace LibUi
