#pragma once

#include "ChatV2/Member.h"

#include <QColor>
#include <QMap>
#include <QStyledItemDelegate>

class ChatMemberItem;

namespace LibUi {
class PopupMenu;
}

/// Paints the rows of a chat's member list (photo, name, presence or address, role) and
/// turns clicks into requests: show a member, remove one, change a role.
class UserMemberDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum ViewMode { ShowAddress = 0, ShowPresence = 1 };
    Q_ENUM(ViewMode)
    enum EditModeFlag { KickMembers = 1, ChangeRoles = 2 };
    Q_DECLARE_FLAGS(EditMode, EditModeFlag)
    Q_FLAG(EditMode)

    explicit UserMemberDelegate(QObject* parent = nullptr);

    void setViewMode(ViewMode mode) { m_viewMode = mode; }
    void setEditMode(EditMode mode) { m_editMode = mode; }
    /// User name (before the at sign) to whether the member's audio is on.
    void setMuteStatus(QMap<QString, bool> states) { m_audioStates = std::move(states); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    /// Whether the row painted in @p option cuts its name or address with an ellipsis.
    bool isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    /// A name or address cut with an ellipsis shows whole, with the other line, as the row's tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    static QString RoleToLocaleString(ChatV2::MemberRole role);
    /// "Owner", "Admin", "Member", checkable, the current one checked; deletes itself on hiding.
    static LibUi::PopupMenu* CreateRoleMenu(ChatV2::MemberRole current);

Q_SIGNALS:
    void kicked(QString userName);
    void roleChanged(QString userName, ChatV2::MemberRole role);
    void showInfo(ChatMemberItem* member);

protected:
    /// Runs the role menu at @p globalPos; returns the chosen role's action or null. Tests
    /// replace it to choose without a modal loop.
    virtual QAction* execRoleMenu(LibUi::PopupMenu* menu, const QPoint& globalPos);

private:
    ViewMode m_viewMode = ShowPresence;
    EditMode m_editMode;
    QColor m_mainColor;
    QColor m_altColor;
    QColor m_altSecondaryColor;
    QColor m_altTretiaryColor;
    QColor m_lineColor;
    QColor m_linkColor;
    QColor m_errorColor;
    QColor m_audioOffColor { 255, 101, 101, 255 };
    QMap<QString, bool> m_audioStates;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(UserMemberDelegate::EditMode)
