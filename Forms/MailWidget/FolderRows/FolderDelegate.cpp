/*
 * Paints folder rows 32 px high: a background, an icon at the left, a counter and status glyphs at
 * the right, and the name in what remains between them. AbstractFolderDelegate::paint() sets this
 * sequence and asks virtual methods for the icon, the counter and the glyphs, while
 * FolderPaintingPrimitives does the drawing in the colours of the selected or normal state. One
 * rectangle shrinks from both sides as parts are placed, so the order of the steps decides the
 * layout. FolderDelegate answers the root and state questions from model roles.
 */
#include "MailWidget/FolderRows/FolderDelegate.h"

#include "Folders/BaseMailboxItemModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/PainterHighQualityEnabler.h>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

using LibFontAwesome::Glyph;

namespace {

QColor theme(ColorName role)
{
    return ThemeManager::instance()->color(role);
}

} // namespace

FolderPaintingPrimitives::FolderPaintingPrimitives(bool selected)
    : m_selected(selected)
{
}

QColor FolderPaintingPrimitives::textColor() const
{
    return theme(m_selected ? ColorName::FgSelected : ColorName::TxtMain);
}

QColor FolderPaintingPrimitives::iconColor() const
{
    return theme(m_selected ? ColorName::FgSelected : ColorName::TxtAltSecondary);
}

void FolderPaintingPrimitives::paintBackground(QPainter& painter, const QRect& rect) const
{
    if (m_selected) {
        painter.fillRect(rect, theme(ColorName::Accent));
    }
}

int FolderPaintingPrimitives::paintMainIcon(
    QPainter& painter, const QRect& rect, LibFontAwesome::Glyph glyph, Shared shared) const
{
    // In a row 32 px high starting at 0, the box starts at (32 - 27) / 2 = 2 and covers y 2 to 28
    // and x 0 to 30.
    const QRect box(rect.left(), rect.top() + (rect.height() - 27) / 2, 31, 27);
    painter.save();
    if (shared == IsShared) {
        // A small badge at the bottom right of the glyph, cut out of it.
        const QRect badge(box.right() - 13, box.bottom() - 13, 12, 12);
        // For the box above, the badge covers x 17 to 28 and y 15 to 26, and the hole reaches 2 px
        // further on each side to leave a gap around it. The badge is drawn before the clip is
        // set, since the clip shuts out the very area it lies in. The restore() at the end lifts
        // the clip for later painting.
        QPainterPath clip;
        clip.addRect(box);
        QPainterPath hole;
        hole.addEllipse(badge.adjusted(-2, -2, 2, 2));
        LibFontAwesome::Paint(painter, iconColor(), badge, LibFontAwesome::Style::Solid, Glyph::ShareNodes, 9);
        painter.setClipPath(clip.subtracted(hole));
    }
    LibFontAwesome::Paint(painter, iconColor(), box, LibFontAwesome::Style::Light, glyph, 18);
    painter.restore();
    return 32;
}

void FolderPaintingPrimitives::paintItemText(QPainter& painter, const QRect& rect, const QString& text) const
{
    painter.save();
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(textColor());
    // Measured with the same font that is set on the painter; with another one the cut could fall
    // too early or the text could overrun the rectangle.
    const QString elided = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    // Folder names are data: drawn as plain text, never as markup.
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    painter.restore();
}

AbstractFolderDelegate::AbstractFolderDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

bool AbstractFolderDelegate::isRootItem(const QModelIndex& index) const
{
    // By default, top-level rows are the roots. FolderDelegate replaces this with a model role.
    return !index.parent().isValid();
}

int AbstractFolderDelegate::counterValue(const QModelIndex& index) const
{
    // Zero means that paint() draws nothing and reserves no width, here and in the three glyph
    // methods below, so subclasses override only what they show.
    Q_UNUSED(index)
    return 0;
}

uint AbstractFolderDelegate::glyphForObjectState(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return 0;
}

uint AbstractFolderDelegate::glyphForMailboxState(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return 0;
}

uint AbstractFolderDelegate::glyphForShareState(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return 0;
}

void AbstractFolderDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !index.isValid()) {
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    FolderPaintingPrimitives primitives(selected);
    // Stored because paintMainIcon() gets no style option; subclasses read it through
    // isPaintingSelected(). It is only meaningful during this call, as the next row overwrites it.
    m_paintingSelected = selected;
    LibUi::PainterHighQualityEnabler quality(*painter);
    painter->save();
    if (!enabled) {
        // Set after save(), so that the half opacity covers the whole row and ends with the
        // restore(). Each way out from here on must restore the painter.
        painter->setOpacity(0.5);
    }
    primitives.paintBackground(*painter, option.rect);
    QRect rest = option.rect.adjusted(4, 0, -8, 0);
    const QString text = index.data(Qt::DisplayRole).toString();

    // A root row is a heading: upper-case text only, without icon, counter or glyphs.
    if (isRootItem(index)) {
        QFont font = QApplication::font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(theme(selected ? ColorName::FgSelected : ColorName::TxtAltSecondary));
        painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(font).elidedText(text.toUpper(), Qt::ElideRight, rest.width()));
        painter->restore();
        return;
    }

    // The icon is painted into the rectangle before its left edge moves. With a row starting at 0,
    // the icon area starts at 4 and the text at 4 + 4 + 32 = 40. The inner save and restore keep a
    // subclass's painter changes out of the following steps.
    rest.setLeft(rest.left() + 4 + [&]() {
        painter->save();
        paintMainIcon(*painter, rest, index);
        painter->restore();
        return 32;
    }());

    // From the right: counter, then the status glyphs.
    const int counter = counterValue(index);
    if (counter > 0) {
        QFont font = QApplication::font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        // 9999 is still written out; 10000 and above show "9999+", which bounds the width of the
        // pill.
        const QString number = counter > 9999 ? QStringLiteral("9999+") : QString::number(counter);
        const int width = QFontMetrics(font).horizontalAdvance(number) + 12;
        // The pill ends exactly at the right edge of the free area. With that edge at 191 and a
        // text 14 px wide, the width is 26, the pill covers 166 to 191, and the free area then
        // ends at 160.
        const QRect pill(rest.right() - width + 1, rest.center().y() - 9, width, 18);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme(selected ? ColorName::FgSelected : ColorName::Accent));
        painter->drawRoundedRect(pill, 9, 9);
        painter->setFont(font);
        painter->setPen(theme(selected ? ColorName::Accent : ColorName::FgSelected));
        painter->drawText(pill, Qt::AlignCenter, number);
        rest.setRight(pill.left() - 6);
    }
    // Glyphs are placed from right to left in this order. With the edge at 160 a glyph takes 145
    // to 160 and the next one ends at 141; a zero takes no space, so no gaps appear.
    for (const uint glyph : { glyphForObjectState(index), glyphForMailboxState(index), glyphForShareState(index) }) {
        if (glyph == 0) {
            continue;
        }
        const QRect box(rest.right() - 15, rest.center().y() - 8, 16, 16);
        LibFontAwesome::Paint(
            *painter, primitives.iconColor(), box, LibFontAwesome::Style::Light, static_cast<Glyph>(glyph), 13);
        rest.setRight(box.left() - 4);
    }
    primitives.paintItemText(*painter, rest, text);
    painter->restore();
}

QSize AbstractFolderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The height is fixed, while the width simply follows the rectangle offered by the view.
    Q_UNUSED(index)
    return QSize(option.rect.width(), 32);
}

FolderDelegate::FolderDelegate(QObject* parent)
    : AbstractFolderDelegate(parent)
{
}

bool FolderDelegate::isRootItem(const QModelIndex& index) const
{
    return index.data(BaseMailboxItemModel::IsRootRole).toBool();
}

uint FolderDelegate::glyphForObjectState(const QModelIndex& index) const
{
    const QVariant state = index.data(BaseMailboxItemModel::ObjectStateRole);
    // A row without this role shows nothing. The check matters because an invalid value would
    // convert to 0 and fall into the default case, showing the waiting glyph.
    if (!state.isValid()) {
        return 0;
    }
    switch (state.toInt()) {
    case 5: // synchronised
    case 7: // local only
        return 0;
    case 8: // the server refused the last change
        return uint(Glyph::TriangleExclamation);
    default: // a change waits for the server
        return uint(Glyph::CloudArrowUp);
    }
}

uint FolderDelegate::glyphForMailboxState(const QModelIndex& index) const
{
    const QVariant state = index.data(BaseMailboxItemModel::MailboxStateRole);
    return state.isValid() && state.toInt() == 4 ? uint(Glyph::Spinner) : 0;
}
