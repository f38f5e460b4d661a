#pragma once

// The members of the shown room in a pop-up over the conversation pane: a search field, the
// list sorted by address, and, for an owner or moderator, a kick glyph on each row that may
// be kicked.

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
class Peer;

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
/// elided to one line), the "Owner" / "Moderator" marks and, at the right edge, the kick glyph
/// when the user may kick that member. A release of the left button on the glyph kicks.
class ChatParticipantDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 46;
    /// The kick glyph's place: at least 30 x 30, the glyph 20 x 20 inside it.
    static constexpr int KickSize = 30;
    static constexpr int KickGlyphSize = 20;

    /// Where a row's parts go and the texts as they are drawn (elided to their rectangles).
    struct RowLayout
    {
        QRect avatar;
        QRect name;
        QRect address;
        QRect affiliation;
        QRect role;
        /// Null when the row shows no kick glyph.
        QRect kick;
        QString nameText;
        QString addressText;
        QString affiliationText;
        QString roleText;
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    /// Whether the user is owner or moderator of the room shown (false until told).
    void setOwnerOrModerator(bool ownerOrModerator) { m_ownerOrModerator = ownerOrModerator; }
    bool ownerOrModerator() const { return m_ownerOrModerator; }
    /// The user's own contact record: the user's own row never shows a kick.
    void setOwnProfile(QSharedPointer<Peer> profile) { m_ownProfile = std::move(profile); }
    QSharedPointer<Peer> ownProfile() const { return m_ownProfile; }
    /// Whether @p member's row shows the kick glyph: the user owner or moderator, the member
    /// neither a moderator nor the user.
    bool showsKick(const MultichatPeerPointer& member) const;
    /// The row whose kick glyph is under the mouse (drawn in red); an invalid index for none.
    void setHoveredKick(const QModelIndex& index) { m_hoveredKick = index; }
    QModelIndex hoveredKick() const { return m_hoveredKick; }

    RowLayout rowLayout(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// "Kick" as the glyph's tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void participantKicked(MultichatPeerPointer member);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    bool m_ownerOrModerator = false;
    QSharedPointer<Peer> m_ownProfile;
    QPersistentModelIndex m_hoveredKick;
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
    ChatParticipantProxyModel* proxy() const { return m_proxy; }
    ChatParticipantDelegate* delegate() const { return m_delegate; }

public Q_SLOTS:
    void onUserKicked(MultichatPeerPointer member);

protected:
    void paintEvent(QPaintEvent* event) override;
    /// The list's viewport: the kick glyph under the mouse turns red.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHoveredKick(const QPoint& position);
    /// The kick right and the member count, from the members listed now.
    void readMembership();

    QPointer<ChatParticipantsModel> m_model;
    ChatParticipantProxyModel* m_proxy = nullptr;
    ChatParticipantDelegate* m_delegate = nullptr;
    QSharedPointer<Kestrune::Messenger::Multichat> m_room;
    QLineEdit* m_search = nullptr;
    QLabel* m_count = nullptr;
    QListView* m_list = nullptr;
    bool m_canKick = false;
};
