/*
 * Lays out and paints folder rows for tree views. AbstractFolderDelegate::paint first copies the
 * row's state flags into its one shared set of primitives, then fills the background, and stops
 * after the text if the row is a root. Otherwise it puts the icon at the left, the counter and the
 * status glyphs at the right, and the name in the space between. Subclasses supply the content
 * through virtual hooks, which run after the flags are set and may therefore rely on them.
 * FolderDelegate answers some of these hooks from model roles.
 */
#include "Forms/UtilityClasses/FolderRows/FolderDelegate.h"

#include "Folders/BaseMailboxItemModel.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Mail/Mailbox.h"

#include <LibUi/ColorPalette.h>
#include <LibUi/PainterHighQualityEnabler.h>

#include <QtCore/QtMath>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QApplication>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::Mailbox;
using LibFontAwesome::Glyph;

namespace {

// Starts from the application font, so family and style follow the program while size and weight
// are fixed by the caller. The size is in pixels because the rows are laid out in pixels.
QFont applicationFont(int pixelSize, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A state stored in a role, as a number; @p fallback when the value cannot be read.
int stateOf(const QVariant& value, int fallback)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : fallback;
}

// The role may hold the enum itself or a plain number, and both are accepted. An unreadable value
// becomes osNone, which FolderDelegate shows as a warning.
int objectStateOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<ObjectState>())
        return int(value.value<ObjectState>());
    return stateOf(value, Kestrune::Environment::osNone);
}

} // namespace

FolderPaintingPrimitives::FolderPaintingPrimitives()
{
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    m_iconColor = palette.txtAlt;
    m_textColor = palette.txtMain;
    m_selectedPenColor = palette.fgSelected;
    m_selectedBackground = palette.accent;
    m_counterText = palette.fgSelected;
    // On a selected row the pill trades colours: the row behind it is already filled with the
    // accent, so the pill takes the light-on-accent colour and the number takes the accent.
    m_counterTextSelected = palette.accent;
    m_counterPill = palette.txtAltSecondary;
    m_counterPillSelected = palette.fgSelected;
}

void FolderPaintingPrimitives::init(const QStyleOptionViewItem& option)
{
    m_selected = option.state.testFlag(QStyle::State_Selected);
    m_hasFocus = option.state.testFlag(QStyle::State_HasFocus);
    m_mouseOver = option.state.testFlag(QStyle::State_MouseOver);
}

QColor FolderPaintingPrimitives::overridePenColor(const QColor& color) const
{
    return m_selected ? m_selectedPenColor : color;
}

void FolderPaintingPrimitives::paintBackground(QPainter& painter, const QRect& rect) const
{
    if (m_selected)
        painter.fillRect(rect, m_selectedBackground);
}

int FolderPaintingPrimitives::paintMainIcon(QPainter& painter, const QRect& rect, Icon icon, Shared shared) const
{
    painter.save();
    // QRect::bottom() is top + height - 1, so a 32 pixel row gives (31 - 27) / 2 = 2 and the 28
    // pixel box leaves 2 pixels free above and below.
    const QRect box(rect.left(), rect.top() + (rect.bottom() - rect.top() - 27) / 2, 32, 28);
    if (shared == IsShared) {
        // The badge has to be drawn before the clip is set, because the clip excludes exactly the
        // area it lies in.
        const QPixmap badge = MakeSharedIconPixmap(m_selected ? Selected::Yes : Selected::No);
        const QPoint corner(box.center().x() + 2, box.center().y());
        painter.drawPixmap(corner, badge);
        // The pixmap's size is in device pixels; dividing by its ratio gives the size it has on
        // the row, for example 28 / 2 = 14.
        const QSizeF size = QSizeF(badge.size()) / badge.devicePixelRatio();
        const QRectF around = QRectF(corner, size).adjusted(-2, -2, 2, 2);
        QPainterPath clip;
        // With the odd-even rule the part of the box that the rounded shape also covers is outside
        // the clip. A 14 pixel badge with a margin of 2 gives an 18 pixel shape with radius 9, a
        // full circle, so a thin gap separates the icon from the badge.
        clip.setFillRule(Qt::OddEvenFill);
        clip.addRect(box);
        const qreal radius = size.height() / 2 + 2;
        clip.addRoundedRect(around, radius, radius);
        painter.setClipPath(clip);
    }
    LibFontAwesome::Paint(painter, overridePenColor(icon.color), box, icon.style, icon.glyph, 18);
    painter.restore();
    return 32;
}

int FolderPaintingPrimitives::paintMainIcon(QPainter& painter, const QRect& rect, Glyph glyph, Shared shared) const
{
    return paintMainIcon(painter, rect, Icon { LibFontAwesome::Style::Light, glyph, m_iconColor }, shared);
}

// Draws against the right edge of the rectangle and leaves the rectangle itself unchanged; the
// caller has to shrink it by the returned width before placing anything else.
int FolderPaintingPrimitives::paintCounter(QPainter& painter, QRect& rect, int n) const
{
    if (n <= 0)
        return 0;
    // Integer division cuts down to whole thousands: 999 is written out, 1000 and 1999 both become
    // 1K+.
    const QString text = n >= 1000 ? QStringLiteral("%1K+").arg(n / 1000) : QString::number(n);
    const QFont font = applicationFont(11, QFont::Bold);
    // The advance is rounded up so that the number is not cut, and 12 pixels leave 6 on each side
    // for the pill's rounded ends.
    const int width = qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 12;
    const QRect pill(rect.right() - width + 1, rect.top() + (rect.bottom() - rect.top() - 15) / 2, width, 16);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? m_counterPillSelected : m_counterPill);
    painter.drawRoundedRect(pill, 8, 8);
    painter.setFont(font);
    painter.setPen(m_selected ? m_counterTextSelected : m_counterText);
    // The text rectangle is as high as the pill but sits one pixel higher, which lifts the number
    // slightly within it.
    painter.drawText(QRect(QPoint(pill.left(), pill.top() - 1), QPoint(rect.right(), pill.top() + 14)),
        Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
    return width;
}

// Like paintCounter, it leaves the rectangle as it was and reports the width used.
int FolderPaintingPrimitives::paintStatusIcon(QPainter& painter, QRect& rect, Glyph glyph) const
{
    const QRect square(rect.right() - 19, rect.top() + (rect.bottom() - rect.top() - 19) / 2, 20, 20);
    LibFontAwesome::Paint(painter, overridePenColor(m_iconColor), square, LibFontAwesome::Style::Light, glyph, 16);
    return 20;
}

void FolderPaintingPrimitives::paintRootItemText(QPainter& painter, const QRect& rect, const QString& text) const
{
    // A root has no icon, so its text is set in by 10 pixels instead.
    paintGeneric(painter, rect.adjusted(10, 0, 0, 0), applicationFont(13, QFont::Medium), text);
}

void FolderPaintingPrimitives::paintItemText(QPainter& painter, const QRect& rect, const QString& text) const
{
    paintGeneric(painter, rect, applicationFont(13, QFont::Normal), text);
}

void FolderPaintingPrimitives::paintGeneric(
    QPainter& painter, const QRect& rect, const QFont& font, const QString& text) const
{
    painter.save();
    painter.setPen(overridePenColor(m_textColor));
    painter.setFont(font);
    const QString elided = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    painter.restore();
}

// The cache may drop an entry at any time, so a missing one is the normal case and the badge is
// simply built again.
QPixmap MakeSharedIconPixmap(Selected selected)
{
    const QString key = selected == Selected::Yes ? QStringLiteral("FolderPaintingPrimitives.SharedSubIcon.Selected")
                                                  : QStringLiteral("FolderPaintingPrimitives.SharedSubIcon.Normal");
    QPixmap badge;
    if (QPixmapCache::find(key, &badge))
        return badge;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is made in device pixels and then told its ratio, so the drawing below can use a
    // 14 by 14 square on any screen. At a ratio of 1.25, 17.5 is rounded to 18 pixels.
    badge = QPixmap(qRound(14 * ratio), qRound(14 * ratio));
    badge.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content; without this the corners around the circle would show
    // it.
    badge.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is cached and returned.
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const LibUi::ColorPalette& palette = LibUi::GetPalette();
        painter.setBrush(selected == Selected::Yes ? palette.fgSelected : palette.txtAlt);
        const QRectF whole(0, 0, 14, 14);
        painter.drawRoundedRect(whole, 7, 7);
        // The glyph's shape is punched out of the circle.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // In this composition mode only the alpha of the source counts, so the black is arbitrary;
        // any opaque colour would cut the same hole.
        LibFontAwesome::Paint(painter, Qt::black, whole, LibFontAwesome::Style::Solid, Glyph::ShareNodes, 10);
    }
    QPixmapCache::insert(key, badge);
    return badge;
}

AbstractFolderDelegate::AbstractFolderDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// The defaults of this hook and the next four describe a plain row with icon and name. A subclass
// must supply paintMainIcon and overrides the others as needed.
bool AbstractFolderDelegate::isRootItem(const QModelIndex&) const
{
    return false;
}

int AbstractFolderDelegate::counterValue(const QModelIndex&) const
{
    return 0;
}

std::optional<Glyph> AbstractFolderDelegate::glyphForObjectState(const QModelIndex&) const
{
    return std::nullopt;
}

std::optional<Glyph> AbstractFolderDelegate::glyphForMailboxState(const QModelIndex&) const
{
    return std::nullopt;
}

std::optional<Glyph> AbstractFolderDelegate::glyphForShareState(const QModelIndex&) const
{
    return std::nullopt;
}

void AbstractFolderDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !index.isValid())
        return;
    LibUi::PainterHighQualityEnabler quality(*painter);
    // This must come before the hooks and all painting: the primitives are shared by all rows of
    // the delegate and would otherwise still hold the flags of the row painted before.
    m_primitives.init(option);
    m_primitives.paintBackground(*painter, option.rect);
    QRect rest = option.rect.adjusted(0, 0, -4, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (isRootItem(index)) {
        m_primitives.paintRootItemText(*painter, rest, text);
        return;
    }
    // The icon hook returns the width it took, usually 32, so the name starts 36 pixels in.
    rest.setLeft(rest.left() + paintMainIcon(*painter, rest, index) + 4);
    const int n = counterValue(index);
    if (n > 0)
        rest.setRight(rest.right() - m_primitives.paintCounter(*painter, rest, n) - 4);
    // The first glyph present goes furthest right and the next ones to its left. An absent glyph
    // leaves no gap; a present one takes 20 pixels plus 4 of spacing. With right edge 195 it
    // covers 176 to 195, and the rest ends at 171.
    for (const std::optional<Glyph>& glyph :
        { glyphForObjectState(index), glyphForMailboxState(index), glyphForShareState(index) }) {
        if (!glyph)
            continue;
        m_primitives.paintStatusIcon(*painter, rest, *glyph);
        rest.setRight(rest.right() - 24);
    }
    m_primitives.paintItemText(*painter, rest, text);
}

QSize AbstractFolderDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The width is only a token value; paint works with the rectangle the view hands it.
    return QSize(1, 32);
}

FolderDelegate::FolderDelegate(QObject* parent)
    : AbstractFolderDelegate(parent)
{
}

bool FolderDelegate::isRootItem(const QModelIndex& index) const
{
    return index.data(BaseMailboxItemModel::IsRootRole).toBool();
}

std::optional<Glyph> FolderDelegate::glyphForObjectState(const QModelIndex& index) const
{
    // States not listed here, the synchronised one among them, show no glyph. A row whose model
    // gives no state falls back to osNone and gets the warning.
    switch (objectStateOf(index.data(BaseMailboxItemModel::ObjectStateRole))) {
    case Kestrune::Environment::osNone:
    case Kestrune::Environment::osError:
        return Glyph::TriangleExclamation;
    case Kestrune::Environment::osNew:
    case Kestrune::Environment::osRemoved:
    case Kestrune::Environment::osChanged:
    case Kestrune::Environment::osWaitServer:
    case Kestrune::Environment::osNeedSyncServer:
        return Glyph::Rotate;
    default:
        return std::nullopt;
    }
}

std::optional<Glyph> FolderDelegate::glyphForMailboxState(const QModelIndex& index) const
{
    // The fallback is -1 rather than 0, so that a missing value is not mistaken for whichever
    // state has the number 0.
    switch (stateOf(index.data(BaseMailboxItemModel::MailboxStateRole), -1)) {
    case Mailbox::TryOpen:
    case Mailbox::Loading:
        return Glyph::CloudArrowDown;
    default:
        return std::nullopt;
    }
}
