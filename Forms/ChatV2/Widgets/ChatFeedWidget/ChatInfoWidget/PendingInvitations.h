#pragma once

// The invitations of a group that are still waiting for their users: the model (role 0 the
// whole invitation, role 1 the invited user's name) and the painter of its rows.

#include "ChatV2/Invitation.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtWidgets/QStyledItemDelegate>

class PendingInvitationModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit PendingInvitationModel(QObject* parent = nullptr);

    void setItems(const QList<ChatV2::PendingInvitation>& items);
    /// Removes the row of @p userName when there is one. The server's list comes sorted, but
    /// names completed with the domain are not: the search is linear.
    void removeItem(const QString& userName);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ChatV2::PendingInvitation> m_items;
};

class PendingInvitationDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PendingInvitationDelegate(QObject* parent = nullptr);

    /// "Invited by %1" for @p invitation; names are painted as plain text.
    static QString subtitle(const ChatV2::PendingInvitation& invitation);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
