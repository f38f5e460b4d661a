/*
 * Paints the icon cells straight onto the given painter, without a form. The column number chooses
 * which property of the message is drawn, and selection replaces the glyph's colour with one meant
 * for the accent fill. The line under the cell is drawn even when there is no message, so an empty
 * row keeps its separator.
 */
#include "Forms/MailWidget/MailsTableItemFlagsDelegate.h"

#include "Forms/MailWidget/MailRowMessage.h"

#include "Mail/EMail.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QPainter>

using Kestrune::Mail::EMail;
using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

MailsTableItemFlagsDelegate::MailsTableItemFlagsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize MailsTableItemFlagsDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const
{
    return QSize(16, 16);
}

void MailsTableItemFlagsDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    ThemeManager* theme = ThemeManager::instance();
    const QSharedPointer<EMail> mail = MailRowLook::cellMessage(index);
    const QRect rect = option.rect;
    // The painter is shared with other cells, so the pen set below must be undone; the early
    // return comes before this and keeps save and restore paired.
    painter->save();
    if (mail) {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(rect, selected ? theme->color(ColorName::Accent) : QColor(Qt::transparent));
        // Since right() is left + width - 1, a cell 40 pixels wide starting at 0 gives 39 / 2 - 8
        // = 11, and the square covers pixels 11 to 26.
        const QRect square((rect.left() + rect.right()) / 2 - 8, (rect.top() + rect.bottom()) / 2 - 8, 16, 16);
        const QColor selectedColor = theme->color(ColorName::FgSelected);
        const QColor quiet = theme->color(ColorName::TxtAltTretiary);
        // A state that is off is still drawn, as a light glyph in the quiet colour.
        const auto paintState = [&](uint code, bool on, const QColor& onColor) {
            const QColor color = selected ? selectedColor : (on ? onColor : quiet);
            LibFontAwesome::Paint(*painter, color, square, on ? Style::Solid : Style::Light, Glyph(code), 16);
        };
        switch (index.column()) {
        case 0:
            paintState(0xF111, !mail->isSeen(), theme->color(ColorName::Accent));
            break;
        case 1:
            paintState(0xF005, mail->isFlagged(), QColor(QStringLiteral("#FFBB00")));
            break;
        case 2:
            paintState(0xF06A, mail->getPriority() != 0, QColor(QStringLiteral("#FF0000")));
            break;
        case 6:
            // Unlike the columns above, this one stays blank when there is nothing to report.
            if (!mail->getFiles().isEmpty()) {
                LibFontAwesome::Paint(*painter, selected ? selectedColor : theme->color(ColorName::TxtAltSecondary),
                    square, Style::Light, Glyph(0xF0C6), 16);
            }
            break;
        default:
            break;
        }
    }
    painter->setPen(QPen(theme->color(ColorName::FgLine), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // bottomRight() is the last pixel inside the cell; one more reaches the next cell, so
    // neighbouring separators meet.
    painter->drawLine(rect.bottomLeft(), rect.bottomRight() + QPoint(1, 0));
    painter->restore();
}
