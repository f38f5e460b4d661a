#pragma once

// The members of the shown room in a pop-up over the conversation pane: a search field, the
// list sorted by address, and, for an owner or moderator, the kick of the chosen member.

#include <QAbstractListModel>
#include <QHash>
#include <QMetaType>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

#include "Chat/Multichat.h"

using MultichatPeerPointer = QSharedPointer<Kestrune::Messenger::MultichatPeer>;
Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Messenger::MultichatPeer>)

class ChatParticipantsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { AvatarRole = Qt::UserRole + 1, NicknameRole, AddressRole, NameRole, MemberRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void addParticipant(const MultichatPeerPointer& member);
    /// Removes every member whose address is @p address.
    void removeParticipant(const QString& address);
    /// Forgets the cached picture of @p address and repaints its rows.
    void updateAvatar(const QString& address);
    QVector<MultichatPeerPointer> participants() const { return m_members; }

private:
    QVector<MultichatPeerPointer> m_members;
    mutable QHash<QString, QPixmap> m_avatars;
};

class ChatParticipantProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

public Q_SLOTS:
    void setFilter(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_filter;
};

/// Paints a member's row inside the list's width: the avatar, the name over the address (each
/// elided to one line), and the "Owner" / "Moderator" marks at the right.
class ChatParticipantDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 46;

    /// Where a row's parts go and the texts as they are drawn (elided to their rectangles).
    struct RowLayout
    {
        QRect avatar;
        QRect name;
        QRect address;
        QRect affiliation;
        QRect role;
        QString nameText;
        QString addressText;
        QString affiliationText;
        QString roleText;
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    RowLayout rowLayout(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ParticipantsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ParticipantsWidget(QWidget* parent = nullptr);

    void setModel(ChatParticipantsModel* model);
    void setMultichat(QSharedPointer<Kestrune::Messenger::Multichat> room);

    /// Whether the user may kick in the room: owner or moderator among its members; false
    /// when the user is not among them.
    bool canKick() const { return m_canKick; }
    /// Whether @p member may be kicked by the user (never a moderator, never the user).
    bool mayKick(const MultichatPeerPointer& member) const;

    QLineEdit* searchLine() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    QListView* listView() const { return m_list; }
    QPushButton* kickButton() const { return m_kick; }
    ChatParticipantProxyModel* proxy() const { return m_proxy; }
    ChatParticipantDelegate* delegate() const { return m_delegate; }

public Q_SLOTS:
    void onUserKicked(MultichatPeerPointer member);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MultichatPeerPointer currentMember() const;
    void updateKickButton();
    /// The kick right and the member count, from the members listed now.
    void readMembership();

    QPointer<ChatParticipantsModel> m_model;
    ChatParticipantProxyModel* m_proxy = nullptr;
    ChatParticipantDelegate* m_delegate = nullptr;
    QSharedPointer<Kestrune::Messenger::Multichat> m_room;
    QLineEdit* m_search = nullptr;
    QLabel* m_count = nullptr;
    QListView* m_list = nullptr;
    QPushButton* m_kick = nullptr;
    bool m_canKick = false;
};
