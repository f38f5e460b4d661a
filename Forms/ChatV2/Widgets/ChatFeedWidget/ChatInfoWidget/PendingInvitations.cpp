/*
 * Keeps a flat list of pending invitations and paints each as a row of two lines. The model hands
 * the whole invitation to the delegate through role 0, and the delegate draws the invited user
 * above the inviter and the date. Changes to the list go through setItems or removeItem, which
 * notify the attached views.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/PendingInvitations.h"

#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

PendingInvitationModel::PendingInvitationModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

// A reset makes views drop their selection and persistent indexes, even when the new list equals
// the old one.
void PendingInvitationModel::setItems(const QList<ChatV2::PendingInvitation>& items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

void PendingInvitationModel::removeItem(const QString& userName)
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).user.userName() == userName) {
            // Both bounds are inclusive, so one row is given twice. The call must come before the
            // list changes.
            beginRemoveRows(QModelIndex(), row, row);
            m_items.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

int PendingInvitationModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent yields 0.
    return parent.isValid() ? 0 : m_items.size();
}

QVariant PendingInvitationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const ChatV2::PendingInvitation& item = m_items.at(index.row());
    switch (role) {
    case 0:
        return QVariant::fromValue(item);
    case 1:
        return item.user.userName();
    default:
        return {};
    }
}

PendingInvitationDelegate::PendingInvitationDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QString PendingInvitationDelegate::subtitle(const ChatV2::PendingInvitation& invitation)
{
    return tr("Invited by %1").arg(invitation.inviter.displayName());
}

void PendingInvitationDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto invitation = index.data(0).value<ChatV2::PendingInvitation>();
    ThemeManager* theme = ThemeManager::instance();
    painter->save();
    // A row 52 high leaves 40 here, 20 for each line.
    const QRect rect = option.rect.adjusted(10, 6, -10, -6);
    QFont name(QStringLiteral("Open Sans"));
    name.setPixelSize(14);
    name.setWeight(QFont::Medium);
    painter->setFont(name);
    painter->setPen(theme->color(ColorName::TxtMain));
    const QRect top(rect.left(), rect.top(), rect.width(), rect.height() / 2);
    painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(name).elidedText(invitation.user.displayName(), Qt::ElideRight, top.width()));
    QFont small(QStringLiteral("Open Sans"));
    small.setPixelSize(12);
    painter->setFont(small);
    painter->setPen(theme->color(ColorName::TxtAlt));
    const QRect bottom(rect.left(), top.bottom(), rect.width(), rect.height() - top.height());
    QString text = subtitle(invitation);
    if (invitation.invited.isValid()) {
        // Appended before eliding, so a narrow row loses the date first.
        text += QStringLiteral(" · ") + Utils::DateToString(invitation.invited, false, false);
    }
    painter->drawText(
        bottom, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(small).elidedText(text, Qt::ElideRight, bottom.width()));
    painter->restore();
}

// Must leave room for both lines, 14 and 12 pixels, plus the margins used in paint.
QSize PendingInvitationDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), 52);
}
