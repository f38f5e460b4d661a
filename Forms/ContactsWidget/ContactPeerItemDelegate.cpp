/*
 * Draws one contact row in two passes: the style paints the empty row with its selection, then the
 * delegate places picture, name, detail line, state mark and roster group on top. The record comes
 * from the model as a shared pointer; without one only the display text is drawn. The right-hand
 * marks are placed before the text on their line, so that the name and the detail are elided to
 * the width left over.
 */
#include "Forms/ContactsWidget/ContactPeerItemDelegate.h"

#include "Forms/ContactsWidget/ContactAvatar.h"
#include "Forms/UtilityClasses/ObjectStateGlyph.h"

#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/StringUtils.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {
// Pixel sizes of the row. With a height of 52 and a picture of 36 the picture starts 8 pixels
// down, which matches the 8 pixel margin of the text block beside it.
constexpr int rowHeight = 52;
constexpr int avatarSide = 36;
constexpr int stateSide = 16;
} // namespace

std::optional<LibFontAwesome::Glyph> ContactPeerItemDelegate::stateGlyph(const Peer* peer)
{
    // The second cast turns friends away even where their record is a UniquePeer. A null peer
    // fails the first cast, so paint() may pass an empty pointer.
    const auto* record = dynamic_cast<const UniquePeer*>(peer);
    if (!record || dynamic_cast<const RosterPeer*>(peer)) {
        return std::nullopt;
    }
    return ObjectStateGlyph(int(record->objectState()));
}

void ContactPeerItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Text and icon are emptied so that the style draws only the background, selection and focus;
    // otherwise the model's own text would show beneath the one drawn here.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // The role has to stay equal to PeerRole in ContactsWidget.cpp, under which the page reads the
    // same records.
    const auto peer = index.data(Qt::UserRole + 2).value<QSharedPointer<Peer>>();
    const QRect rect = option.rect.adjusted(12, 0, -12, 0);
    const QRect avatar(rect.left(), rect.top() + (rect.height() - avatarSide) / 2, avatarSide, avatarSide);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QString name = index.data(Qt::DisplayRole).toString();
    QString detail;
    QString rosterGroup;
    if (peer) {
        // The pixmap is asked for in device pixels: at a ratio of 2 the 36 pixel square gets a 72
        // pixel picture and stays sharp.
        QPixmap picture = ContactAvatar::pixmap(*peer, avatar.size() * painter->device()->devicePixelRatioF());
        // A friend's row carries the presence dot and the roster group.
        if (const auto friendEntry = peer.dynamicCast<RosterPeer>()) {
            picture = AppUtils::Image::drawStatusOverAvatar(picture, friendEntry->getStatus());
            rosterGroup = friendEntry->getGroup();
        }
        painter->drawPixmap(avatar, picture);
        name = peer->getDisplayOrPeerName();
        if (const auto group = peer.dynamicCast<AddressGroupPeer>())
            detail = tr("%n members", nullptr, group->count());
        else
            detail = peer->getPeer();
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QRect text = rect.adjusted(avatarSide + 12, 8, 0, -8);
    // Each line gets half of the text block: a 52 pixel row less two margins of 8 leaves 36, so 18
    // for the name and 18 for the detail.
    QRect nameRect(text.left(), text.top(), text.width(), text.height() / 2);
    if (const auto state = stateGlyph(peer.data())) {
        // The record's state at the right of the first line, in the text's colour.
        const QRect mark(nameRect.right() - stateSide + 1, nameRect.center().y() - stateSide / 2, stateSide, stateSide);
        painter->drawPixmap(mark,
            LibFontAwesome::RasterizeLight(*state, option.palette.color(option.palette.currentColorGroup(), textRole),
                mark.size() * painter->device()->devicePixelRatioF()));
        nameRect.setRight(mark.left() - 6);
    }
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(option.palette.color(textRole));
    const QFontMetrics boldMetrics(bold);
    // Names and addresses come from others: drawn so that they cannot turn around (WithoutBidiControls()).
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        boldMetrics.elidedText(WithoutBidiControls(name), Qt::ElideRight, nameRect.width()));
    painter->setFont(option.font);
    QColor dim = option.palette.color(textRole);
    dim.setAlphaF(0.65);
    painter->setPen(dim);
    QRect detailRect(text.left(), text.center().y(), text.width(), text.height() / 2);
    if (!rosterGroup.isEmpty()) {
        // The group as a small pill at the right of the second line.
        QFont small = option.font;
        // The application font is sized in pixels (its point size then reads -1).
        if (small.pixelSize() > 0)
            small.setPixelSize(qRound(small.pixelSize() * 0.85));
        else
            small.setPointSizeF(small.pointSizeF() * 0.85);
        const QFontMetrics smallMetrics(small);
        const QString pillText
            = smallMetrics.elidedText(WithoutBidiControls(rosterGroup), Qt::ElideRight, text.width() / 3);
        const int pillWidth = smallMetrics.horizontalAdvance(pillText) + 12;
        // The group text was cut to a third of the text width beforehand, so a long group name
        // cannot push the address out of its line.
        const QRect pill(detailRect.right() - pillWidth, detailRect.center().y() - smallMetrics.height() / 2 - 1,
            pillWidth, smallMetrics.height() + 2);
        QColor pillBackground = option.palette.color(textRole);
        pillBackground.setAlphaF(0.12);
        painter->setPen(Qt::NoPen);
        painter->setBrush(pillBackground);
        painter->drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
        painter->setFont(small);
        painter->setPen(dim);
        painter->drawText(pill, Qt::AlignCenter, pillText);
        painter->setFont(option.font);
        detailRect.setRight(pill.left() - 6);
    }
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(WithoutBidiControls(detail), Qt::ElideRight, detailRect.width()));
    painter->restore();
}

QSize ContactPeerItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The height is fixed whatever the font or the data, as the list view relies on uniform item
    // sizes.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}
