/*
 * Paints the cells of storage trees and tables. The paint method passes the row's state to the
 * privately inherited folder-row primitives, fills the background of a selected cell and then
 * branches on the column: the name column goes to paintName, the others are drawn as small text in
 * theme colours. paintName takes the icon from the left of its rectangle and the pending mark from
 * the right, shrinking the rectangle after each, so the name gets what is left.
 */
#include "Forms/UtilityClasses/FolderRows/DirItemDelegate.h"

#include "Storage/StorageFileDirsModel.h"
#include "Types/Agent/ObjectState.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/Glyph.h>

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {

constexpr auto FolderGlyph = static_cast<LibFontAwesome::Glyph>(0xF07B);
constexpr auto PendingGlyph = static_cast<LibFontAwesome::Glyph>(0xF2F1);

// Asks the theme manager at each call, whereas the inherited primitives keep the palette colours
// they copied when they were constructed.
QColor theme(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

QFont smallFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

DirItemDelegate::DirItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize DirItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(1, 32);
}

void DirItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !index.isValid()) {
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    // The painting state is the delegate's own: every call sets it afresh.
    const_cast<DirItemDelegate*>(this)->init(option);
    painter->save();
    paintBackground(*painter, option.rect);

    // The name column starts at the cell's edge, where its icon goes; the others start 8 pixels
    // in. A cell from x 0 to 99 leaves 8 to 95 for secondary text.
    QRect rect = option.rect;
    if (index.column() != StorageFileDirsModel::Name) {
        rect.setLeft(rect.left() + 8);
    }
    rect.setRight(rect.right() - 4);

    if (index.column() == StorageFileDirsModel::Name) {
        paintName(*painter, rect, index, selected);
    } else {
        painter->setFont(smallFont());
        painter->setPen(theme(selected ? ColorName::FgSelected75 : ColorName::TxtMain50));
        const Qt::Alignment alignment = index.column() == StorageFileDirsModel::Size ? Qt::AlignRight | Qt::AlignVCenter
                                                                                     : Qt::AlignLeft | Qt::AlignVCenter;
        // This text is not elided, so the clip is what keeps a long value out of the next column;
        // the restore below lifts it again.
        painter->setClipRect(rect);
        painter->drawText(rect, int(alignment) | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

void DirItemDelegate::paintName(QPainter& painter, QRect rect, const QModelIndex& index, bool selected) const
{
    const QString name = index.data(Qt::DisplayRole).toString();
    if (index.data(StorageFileDirsModel::StorageRootRole).toBool()) {
        // A root shows its name alone, in the heading style of folder trees.
        painter.save();
        QFont font = QApplication::font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(overridePenColor(textColor()));
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(font).elidedText(WithoutBidiControls(name), Qt::ElideRight, rect.width()));
        painter.restore();
        // Leaving here means that a root gets no icon, no shared badge and no pending mark.
        return;
    }

    const Shared shared = index.data(StorageFileDirsModel::StorageSharedRole).toBool() ? IsShared : NotShared;
    int used = 0;
    // The shared flag is passed on for a folder only; a shared file is drawn without a badge.
    if (index.data(StorageFileDirsModel::StorageIsDirRole).toBool()) {
        used = paintMainIcon(painter, rect, FolderGlyph, shared);
    } else {
        // A file: the type's own glyph and colour (white on a selected row), solid.
        const auto glyphAndColor = AppUtils::Image::extensionToCodeColor(name);
        // In a 32 pixel row the box starts (32 - 27) / 2 = 2 pixels down, the same offset
        // paintMainIcon gives a folder. Reporting 32 pixels as used lines up the names of files
        // and folders, both 36 pixels from the left edge.
        const QRect box(rect.left(), rect.top() + (rect.height() - 27) / 2, 31, 27);
        LibFontAwesome::Paint(painter, selected ? theme(ColorName::FgSelected) : glyphAndColor.second, box,
            LibFontAwesome::Style::Solid, glyphAndColor.first, 18);
        used = 32;
    }
    rect.setLeft(rect.left() + used + 4);

    bool converted = false;
    const int state = index.data(StorageFileDirsModel::StorageObjectStateRole).toInt(&converted);
    // A state that cannot be read as a number counts as not synchronised, so the mark appears then
    // too. It covers the last 20 pixels, and 4 more stay free between it and the name.
    if (!converted || state != Kestrune::Environment::osSynced) {
        const QRect mark(rect.right() - 19, rect.top(), 20, rect.height());
        LibFontAwesome::Paint(
            painter, overridePenColor(iconColor()), mark, LibFontAwesome::Style::Solid, PendingGlyph, 12);
        rect.setRight(rect.right() - 20 - 4);
    }
    // A name from the server or another user, drawn so that it cannot turn around.
    paintItemText(painter, rect, WithoutBidiControls(name));
}
