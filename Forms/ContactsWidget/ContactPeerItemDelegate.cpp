#include "ContactsWidget/ContactPeerItemDelegate.h"

#include "ContactsWidget/ContactAvatar.h"

#include "Types/Contacts/AddressGroupPeer.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {
constexpr int rowHeight = 52;
constexpr int avatarSide = 36;
} // namespace

void ContactPeerItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const auto peer = index.data(Qt::UserRole + 2).value<QSharedPointer<Peer>>();
    const QRect rect = option.rect.adjusted(12, 0, -12, 0);
    const QRect avatar(rect.left(), rect.top() + (rect.height() - avatarSide) / 2, avatarSide, avatarSide);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QString name = index.data(Qt::DisplayRole).toString();
    QString detail;
    if (peer) {
        painter->drawPixmap(avatar, ContactAvatar::pixmap(*peer, avatar.size()));
        name = peer->getDisplayOrPeerName();
        if (const auto group = peer.dynamicCast<AddressGroupPeer>())
            detail = tr("%n members", nullptr, group->count());
        else
            detail = peer->getPeer();
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QRect text = rect.adjusted(avatarSide + 12, 8, 0, -8);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(option.palette.color(textRole));
    const QFontMetrics boldMetrics(bold);
    painter->drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
        boldMetrics.elidedText(name, Qt::ElideRight, text.width()));
    painter->setFont(option.font);
    QColor dim = option.palette.color(textRole);
    dim.setAlphaF(0.65);
    painter->setPen(dim);
    painter->drawText(QRect(text.left(), text.center().y(), text.width(), text.height() / 2),
        Qt::AlignLeft | Qt::AlignVCenter, option.fontMetrics.elidedText(detail, Qt::ElideRight, text.width()));
    painter->restore();
}

QSize ContactPeerItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}
