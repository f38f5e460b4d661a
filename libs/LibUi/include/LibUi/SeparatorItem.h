#pragma once

#include "LibUi/AbstractMenuItem.h"

#include <QtGui/QColor>

namespace LibUi {

/// A separator line between menu entries.
class SeparatorItem : public AbstractMenuItem
{
public:
    explicit SeparatorItem(QAction& action);

    QSize sizeHint() const override;
    void paint(QPainter& painter, QRect rect, const Options& options) override;
    bool isSeparator() const override;

private:
    QColor m_color;
};

} // namespace LibUi
