/*
 * Paints one tile as a highlight, a centred icon chosen from the entry's model roles and file
 * name, and the elided name below. Everything sits at fixed pixel offsets from the rectangle the
 * view passes in, so those offsets and the constant size hint have to change together. Colours are
 * looked up during the paint and nothing is kept between calls.
 */
#include "Forms/StorageWidget/TileDelegate.h"

#include "Storage/StorageFileDirsModel.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/PainterHighQualityEnabler.h>
#include <LibUi/PainterStateSaver.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>

namespace {

QColor theme(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

} // namespace

QSize TileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(156, 96);
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !index.isValid()) {
        return;
    }
    LibUi::PainterHighQualityEnabler highQuality(*painter);
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // Selection wins over hover; with neither, nothing is filled.
    if (selected) {
        painter->fillRect(rect, theme(ColorName::Accent));
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(rect, theme(ColorName::Accent20));
    }
    const QString name = index.data(Qt::DisplayRole).toString();
    // QRect::right() is left + width - 1, so a tile 156 wide at left 0 gives (155 - 37) / 2 = 59,
    // leaving 59 pixels free on both sides of the icon.
    const QRect box(rect.left() + (rect.right() - rect.left() - 37) / 2, rect.top() + 14, 38, 38);
    {
        // The clip set in this block must not outlive it, or the name would be clipped too.
        LibUi::PainterStateSaver saver(*painter);
        QColor color;
        LibFontAwesome::Glyph glyph;
        if (index.data(StorageFileDirsModel::StorageIsDirRole).toBool()) {
            glyph = static_cast<LibFontAwesome::Glyph>(0xF07B);
            color = theme(ColorName::TxtAlt);
        } else {
            const auto glyphAndColor = AppUtils::Image::extensionToCodeColor(name);
            glyph = glyphAndColor.first;
            color = glyphAndColor.second;
        }
        if (selected) {
            color = theme(ColorName::FgSelected);
        }
        if (index.data(StorageFileDirsModel::StorageSharedRole).toBool()) {
            // The shared badge at the icon's bottom-right corner, the glyph cut away around it.
            const int w = 16;
            const int h = 16;
            const QPoint badge(box.right() - w + 2, box.bottom() - h + 2);
            // Two pixels larger than the badge on each side: with the box at x 59 to 96, the badge
            // covers 82 to 97 and the ring 80 to 99.
            const QRect ring((badge.x() + (badge.x() + w - 1)) / 2 - (w + 3) / 2,
                (badge.y() + (badge.y() + h - 1)) / 2 - (h + 3) / 2, w + 4, h + 4);
            // Painted before the clip is set, which would otherwise cut into the badge itself.
            LibFontAwesome::Paint(*painter, selected ? theme(ColorName::FgSelected) : theme(ColorName::Accent),
                QRect(badge, QSize(w, h)), LibFontAwesome::Style::Solid, static_cast<LibFontAwesome::Glyph>(0xF1E0),
                12);
            QPainterPath clip;
            // Under odd-even filling the overlap of box and ring counts twice and falls outside
            // the clip, leaving the gap around the badge.
            clip.setFillRule(Qt::OddEvenFill);
            clip.addRect(box);
            clip.addRoundedRect(ring, (h + 4) / 2, (h + 4) / 2);
            painter->setClipPath(clip);
        }
        LibFontAwesome::Paint(*painter, color, box, LibFontAwesome::Style::Solid, glyph, 38);
    }
    // Overlaps the icon's box, which ends at top + 51, but the vertically centred line lands near
    // top + 68.
    const QRect text(QPoint(rect.left() + 20, rect.top() + 42), QPoint(rect.right() - 20, rect.bottom()));
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    painter->setFont(font);
    painter->setPen(theme(selected ? ColorName::FgSelected : ColorName::TxtMain));
    // Names are data: drawn as plain text.
    painter->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(font).elidedText(WithoutBidiControls(name), Qt::ElideRight, text.width()));
}
