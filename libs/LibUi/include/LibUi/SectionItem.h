#pragma once

#include "LibUi/AbstractMenuItem.h"

#include <QtGui/QColor>

namespace LibUi {

/// A titled section of a menu: a separator action with a text.
class SectionItem : public AbstractMenuItem
{
public:
    explicit SectionItem(QAction& action);

    QSize sizeHint() const override;
    void paint(QPainter& painter, QRect rect, const Options& options) override;
    bool isSection() const override;

private:
    QColor m_color;
};

} // namespace LibUi
