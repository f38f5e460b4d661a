/*
 * Draws calendar rows with a coloured square as their check mark and toggles it on a click. An
 * index with a valid ColorRole counts as a calendar; any other is left to the standard delegate
 * and ignores clicks here. Painting and hit testing each work out the square from the row's
 * rectangle, so a change to one needs the same change in the other. The checked state lives in the
 * model alone: it is read through SelectedRole and written through CheckStateRole.
 */
#include "Forms/UtilityClasses/FolderRows/CalendarItemDelegate.h"

#include "Forms/UtilityClasses/FolderRows/FolderDelegate.h"

#include "Calendar/Models/CalendarItemModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/Glyph.h>

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int IconCellWidth = 32;

} // namespace

CalendarItemDelegate::CalendarItemDelegate(bool clickable, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_clickable(clickable)
{
}

QSize CalendarItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 32));
    return size;
}

QRect CalendarItemDelegate::checkboxRect(const QRect& rect) const
{
    // QRect::bottom() is top + height - 1, hence 15 for a square of 16: in a row 32 high it starts
    // at (31 - 15) / 2 = 8, leaving 8 pixels above and below.
    return QRect(rect.left(), rect.top() + (rect.bottom() - rect.top() - 15) / 2, 16, 16);
}

void CalendarItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The square is the check mark: no check box and no icon of the style's own.
    option->features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration);
    option->icon = QIcon();
}

void CalendarItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant colourData = index.data(CalendarItemModel::ColorRole);
    if (!colourData.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row paints its own selection and text as the other folder trees do: the style's
    // item panel, under the page's style sheet, left a chosen calendar's name white on white.
    FolderPaintingPrimitives primitives;
    primitives.init(option);
    primitives.paintBackground(*painter, option.rect);
    QRect textRect = option.rect.adjusted(IconCellWidth, 0, -4, 0);
    const bool shared = index.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool();
    if (shared) {
        // Ends the text 4 pixels before the glyph drawn further down, which starts 20 pixels from
        // the right edge.
        textRect.setRight(option.rect.right() - 24);
    }
    primitives.paintItemText(*painter, textRect, index.data(Qt::DisplayRole).toString());

    const QColor colour = colourData.value<QColor>();
    ThemeManager* theme = ThemeManager::instance();
    // In a row 32 high the cell starts at (31 - 27) / 2 = 2 and the square at 2 + 6 = 8, which
    // centres it.
    const QRect cell(
        option.rect.left(), option.rect.top() + (option.rect.bottom() - option.rect.top() - 27) / 2, IconCellWidth, 28);
    const QRect mark(option.rect.left() + 8, cell.top() + 6, 16, 16);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // State_Selected is the view's highlighted row, while SelectedRole below is the calendar's
    // check mark; a row can have either without the other. The light backing, one pixel larger on
    // each side, sets the square off from the highlight.
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme->color(ColorName::BgLight));
        painter->drawRoundedRect(mark.adjusted(-1, -1, 1, 1), 2, 2);
    }
    if (index.data(CalendarItemModel::SelectedRole).toBool()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawRoundedRect(mark, 2, 2);
        LibFontAwesome::Paint(*painter, theme->color(ColorName::BgLight), mark.translated(1, 0),
            LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF00C), 10);
    } else {
        painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the path, so moving the path in by 1 keeps the outline
        // within the same 16 pixels as the filled square.
        painter->drawRoundedRect(mark.adjusted(1, 1, -1, -1), 2, 2);
    }
    if (shared) {
        const QRect glyph(option.rect.right() - 20, option.rect.top(), 16, option.rect.height());
        LibFontAwesome::Paint(*painter, theme->color(ColorName::TxtMain50), glyph, LibFontAwesome::Style::Light,
            LibFontAwesome::Glyph(0xF1E0), 12);
    }
    painter->restore();
}

// Returning false leaves the event to the view's usual handling, such as selecting the row; true
// marks it as used up by the square.
bool CalendarItemDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!m_clickable || !model
        || (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)) {
        return false;
    }
    if (!index.data(CalendarItemModel::ColorRole).isValid()) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The square as painted, one pixel wider on each side, whatever the row's height.
    const QRect cell(
        option.rect.left(), option.rect.top() + (option.rect.bottom() - option.rect.top() - 27) / 2, IconCellWidth, 28);
    // For a row 32 high at the origin this covers 7 to 24 in both directions, around a square
    // painted from 8 to 23.
    const QRect hit(option.rect.left() + 7, cell.top() + 5, 18, 18);
    if (!hit.contains(mouse->pos())) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The second click of a double click toggles nothing more.
        return true;
    }
    event->accept();
    // The new value is a bool, not a Qt::CheckState, and the model's answer decides whether the
    // click counts as handled.
    return model->setData(index, !index.data(CalendarItemModel::SelectedRole).toBool(), Qt::CheckStateRole);
}
