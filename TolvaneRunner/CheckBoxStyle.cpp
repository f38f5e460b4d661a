#include "CheckBoxStyle.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QPainter>
#include <QStyleOption>

namespace {

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

QBrush paletteFill(const QStyleOption* option)
{
    return option->palette.brush(option->palette.currentColorGroup(), QPalette::Window);
}

} // namespace

CheckBoxStyle::CheckBoxStyle()
    : QProxyStyle()
    , m_themes(ThemeManager::instance())
{
}

CheckBoxStyle::~CheckBoxStyle() = default;

int CheckBoxStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 18;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void CheckBoxStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const bool enabled = option->state & State_Enabled;
    const bool hovered = option->state & State_MouseOver;
    const QColor disabledColor = m_themes->color(ColorName::TxtAltTretiary);
    const QRect rect = option->rect;

    switch (element) {
    case PE_IndicatorCheckBox: {
        // A partly checked box is drawn as unchecked.
        const bool checked = option->state & State_On;
        const QColor color = !enabled ? disabledColor
            : checked                 ? m_themes->color(ColorName::Accent)
                                      : m_themes->color(ColorName::TxtAlt);
        LibFontAwesome::Paint(*painter, color, rect, checked ? Style::Solid : Style::Light,
            checked ? Glyph::SquareCheck : Glyph::Square, rect.height());
        return;
    }
    case PE_IndicatorArrowDown: {
        if (qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            break;
        }
        painter->save();
        painter->fillRect(rect.adjusted(-10, -3, 3, 3), paletteFill(option));
        LibFontAwesome::Paint(*painter, enabled ? m_themes->color(ColorName::TxtAlt) : disabledColor, rect,
            Style::Solid, Glyph::CaretDown, rect.height() * 3 / 4);
        painter->restore();
        return;
    }
    case PE_IndicatorBranch: {
        const bool selected = option->state & State_Selected;
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(selected ? QBrush(m_themes->color(ColorName::Accent)) : paletteFill(option));
        painter->drawRect(rect);
        if (option->state & State_Children) {
            const QColor color = selected ? m_themes->color(ColorName::FgSelected)
                : hovered                 ? m_themes->color(ColorName::Accent)
                                          : m_themes->color(ColorName::TxtAlt);
            LibFontAwesome::Paint(*painter, color, rect, Style::Solid,
                (option->state & State_Open) ? Glyph::CaretDown : Glyph::CaretRight, rect.height() / 2);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorHeaderArrow: {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (!header) {
            return;
        }
        if (header->sortIndicator == QStyleOptionHeader::None) {
            return;
        }
        const Glyph glyph = header->sortIndicator == QStyleOptionHeader::SortUp ? Glyph::ChevronUp : Glyph::ChevronDown;
        LibFontAwesome::Paint(*painter, m_themes->color(ColorName::TxtAlt), rect, Style::Light, glyph, rect.height());
        return;
    }
    case PE_IndicatorSpinDown:
    case PE_IndicatorSpinUp: {
        const bool down = element == PE_IndicatorSpinDown;
        const QRect area = down ? rect.adjusted(-7, -2, 5, 2) : rect.adjusted(-7, -1, 5, 4);
        const QColor color = hovered ? m_themes->color(ColorName::Accent)
            : enabled                ? m_themes->color(ColorName::TxtAlt)
                                     : disabledColor;
        painter->save();
        painter->fillRect(area, paletteFill(option));
        LibFontAwesome::Paint(
            *painter, color, area, Style::Solid, down ? Glyph::CaretDown : Glyph::CaretUp, area.bottom() - area.top());
        painter->restore();
        return;
    }
    case PE_PanelItemViewItem:
        if (hovered) {
            painter->save();
            painter->setBrush(Qt::transparent);
            painter->setPen(Qt::transparent);
            painter->drawRect(rect);
            painter->restore();
        }
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
