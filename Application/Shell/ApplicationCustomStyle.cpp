/*
 * Draws arrows, check boxes, tree branches, spin buttons and sort marks as font glyphs, and hands
 * what it does not treat to the base style. Qt calls the overrides while it lays out and paints:
 * pixelMetric() gives sizes, drawPrimitive() the small marks, drawControl() the header labels. The
 * colours are asked of the ThemeManager at paint time, so a changed theme shows at the next
 * repaint, and the manager must outlive the style. In drawPrimitive() a case that returns has
 * finished its element, while one that breaks goes on to the base drawing at the end.
 */
#include "Application/Shell/ApplicationCustomStyle.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PainterStateSaver.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QStyleOption>
#include <QTreeView>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

ApplicationCustomStyle* ApplicationCustomStyle::s_installed = nullptr;

ApplicationCustomStyle::ApplicationCustomStyle(ThemeManager* manager)
    : QProxyStyle()
    , m_manager(manager)
{
}

ApplicationCustomStyle::~ApplicationCustomStyle()
{
    // Qt deletes the application's style when another one replaces it. Clearing the pointer then
    // lets install() set a new one; an instance made apart from install() leaves it alone.
    if (s_installed == this)
        s_installed = nullptr;
}

void ApplicationCustomStyle::install(ThemeManager* manager)
{
    if (s_installed)
        return;
    s_installed = new ApplicationCustomStyle(manager);
    // QApplication takes ownership of the style, so s_installed is a plain observer and must not
    // be deleted through.
    QApplication::setStyle(s_installed);
}

int ApplicationCustomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // With no shift, the content of a pressed button stays where it is.
        return 0;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        // Layout reserves 18 pixels; the check box glyph is then sized from the height of the
        // rectangle it is given.
        return 18;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void ApplicationCustomStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto color = [this](ColorName role) { return m_manager->color(role); };
    const bool enabled = option->state & State_Enabled;
    switch (element) {
    case PE_FrameFocusRect:
        return;
    case PE_IndicatorArrowDown: {
        // Tool buttons keep the base style's arrow.
        if (qstyleoption_cast<const QStyleOptionToolButton*>(option))
            break;
        LibUi::PainterStateSaver saver(*painter);
        // The fill reaches beyond the arrow's rectangle to cover what was painted around it: a 16
        // by 16 rectangle gives a fill of 29 by 22. It has to come before the glyph, which for
        // that height is 12 in size.
        painter->fillRect(option->rect.adjusted(-10, -3, 3, 3), option->palette.window());
        LibFontAwesome::Paint(*painter, color(enabled ? ColorName::TxtAlt : ColorName::TxtAltTretiary), option->rect,
            Style::Solid, Glyph::CaretDown, option->rect.height() * 3 / 4);
        return;
    }
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck: {
        LibUi::PainterStateSaver saver(*painter);
        const bool checked = option->state & State_On;
        ColorName role = ColorName::TxtAlt;
        // The order of the tests is the priority: selection wins over disabled, and disabled over
        // checked. A disabled checked box therefore keeps the filled glyph but loses the accent
        // colour.
        if (option->state & State_Selected)
            role = ColorName::FgSelected;
        else if (!enabled)
            role = ColorName::TxtAltTretiary;
        else if (checked)
            role = ColorName::Accent;
        LibFontAwesome::Paint(*painter, color(role), option->rect, checked ? Style::Solid : Style::Light,
            checked ? Glyph::SquareCheck : Glyph::Square, option->rect.height());
        return;
    }
    case PE_IndicatorBranch: {
        LibUi::PainterStateSaver saver(*painter);
        const bool selected = option->state & State_Selected;
        painter->setPen(Qt::NoPen);
        // The whole branch cell is filled, and only items with children get an arrow on top, so a
        // leaf shows no connecting lines.
        painter->fillRect(option->rect, selected ? QBrush(color(ColorName::Accent)) : option->palette.window());
        if (option->state & State_Children) {
            ColorName role = ColorName::TxtAlt;
            // Selection is tested before hover because the cell is then filled with Accent, on
            // which an Accent arrow would not be seen.
            if (selected)
                role = ColorName::FgSelected;
            else if (option->state & State_MouseOver)
                role = ColorName::Accent;
            LibFontAwesome::Paint(*painter, color(role), option->rect, Style::Light,
                (option->state & State_Open) ? Glyph::AngleDown : Glyph::AngleRight, 14);
        }
        return;
    }
    case PE_IndicatorHeaderArrow: {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        // An unsorted column, or an option that is not a header's, gets no mark at all.
        if (!header || header->sortIndicator == QStyleOptionHeader::None)
            return;
        LibUi::PainterStateSaver saver(*painter);
        LibFontAwesome::Paint(*painter, color(ColorName::TxtAlt), option->rect, Style::Light,
            header->sortIndicator == QStyleOptionHeader::SortUp ? Glyph::ChevronUp : Glyph::ChevronDown,
            option->rect.height() / 2);
        return;
    }
    case PE_IndicatorSpinUp:
    case PE_IndicatorSpinDown: {
        // The button's size is worked out from the spin box itself, so without a widget the base
        // style draws it.
        if (!widget)
            break;
        LibUi::PainterStateSaver saver(*painter);
        QRect button;
        // The top left corner is set first, as setHeight() counts from the top. In a widget 80
        // wide and 25 high the right edge is 78 and the height (25 + 1) / 2 = 13, which gives a
        // glyph of 12; rounding up leaves no gap between the halves at odd heights.
        button.setTopLeft(option->rect.topLeft() - QPoint(7, 1));
        button.setRight(widget->width() - 2);
        button.setHeight((widget->height() + 1) / 2);
        painter->fillRect(button, option->palette.window());
        ColorName role = ColorName::TxtAltTretiary;
        if (enabled)
            role = (option->state & State_MouseOver) ? ColorName::Accent : ColorName::TxtAlt;
        LibFontAwesome::Paint(*painter, color(role), button, Style::Solid,
            element == PE_IndicatorSpinUp ? Glyph::CaretUp : Glyph::CaretDown, button.height() - 1);
        return;
    }
    case PE_IndicatorItemViewItemDrop: {
        {
            // The inner block ends the saver before the base call below, which so gets the painter
            // with its former pen and brush.
            LibUi::PainterStateSaver saver(*painter);
            painter->setPen(QPen(color(ColorName::Accent30), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(color(ColorName::Accent20));
            // A null rectangle leaves the drop mark out, but the item panel is still drawn.
            if (!option->rect.isNull()) {
                const auto* list = qobject_cast<const QListView*>(widget);
                // In icon mode, or with no widget to measure, the mark frames the item alone.
                // Elsewhere it spans the view from its left edge, whatever the column: a view 200
                // wide gives a rectangle 199 wide.
                if ((list && list->viewMode() == QListView::IconMode) || !widget)
                    painter->drawRect(option->rect);
                else
                    painter->drawRect(QRect(0, option->rect.top(), widget->width() - 1, option->rect.height()));
            }
        }
        // This goes straight to the base class with the panel element, past the tree view case
        // below.
        QProxyStyle::drawPrimitive(PE_PanelItemViewItem, option, painter, widget);
        return;
    }
    case PE_PanelItemViewItem:
        // Tree views end here without the base panel, while other item views break to it.
        if (qobject_cast<const QTreeView*>(widget)) {
            if (option->state & State_MouseOver) {
                LibUi::PainterStateSaver saver(*painter);
                painter->setPen(Qt::transparent);
                painter->setBrush(Qt::transparent);
                painter->drawRect(option->rect);
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ApplicationCustomStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != CE_HeaderLabel || !header) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    LibUi::PainterStateSaver saver(*painter);
    QRect rect = header->rect;
    if (header->sortIndicator != QStyleOptionHeader::None)
        rect.setRight(rect.right() - (QProxyStyle::pixelMetric(PM_HeaderMargin, option, widget) + 20));
    const QString text = painter->fontMetrics().elidedText(header->text, Qt::ElideRight, rect.width());
    if (header->icon.isNull()) {
        painter->drawText(rect, static_cast<int>(header->textAlignment), text);
        return;
    }
    // Moving the left edge by 8 puts the centred icon 4 pixels further left. The caption, if there
    // is one, starts after the icon and a margin.
    rect.setLeft(rect.left() - 8);
    const QPixmap pixmap = header->icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
    const QRect iconRect = QStyle::alignedRect(header->direction, Qt::AlignCenter, QSize(16, 16), rect);
    painter->drawPixmap(iconRect.topLeft(), pixmap);
    if (!text.isEmpty()) {
        rect.setLeft(rect.left() + pixmap.width() + QProxyStyle::pixelMetric(PM_HeaderMargin, option, widget));
        painter->drawText(rect, static_cast<int>(header->textAlignment), text);
    }
}
