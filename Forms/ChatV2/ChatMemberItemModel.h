#pragma once

// The members of one chat (or of a list built before a chat exists), one row per
// ChatMemberItem; the model owns the items. Role 257 carries the item.

#include "ChatV2/Member.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

class ChatGlobalContext;
class ChatItem;
class ChatMemberItem;

class ChatMemberItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        ItemRole = Qt::UserRole + 1,
        UserNameRole,
        DisplayNameRole,
        MemberRoleRole,
        OnlineRole,
        LastOnlineRole,
        AvatarRole,
    };

    explicit ChatMemberItemModel(const ChatItem& chat, QObject* parent = nullptr);
    explicit ChatMemberItemModel(const ChatGlobalContext& context, QObject* parent = nullptr);
    ~ChatMemberItemModel() override;

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setMembers(const QList<ChatV2::Member>& members);
    /// Takes over @p items in one reset.
    void setMembers(const QList<ChatMemberItem*>& items);
    void clear();
    void removeMember(const QString& userName);
    void updateItem(ChatMemberItem& item);
    void updateItem(const QString& userName);
    int memberItemIndex(const QString& userName) const;
    bool hasMember(const QString& userName) const { return memberItemIndex(userName) != -1; }
    /// For an unknown name: the assertion and a shared empty item.
    ChatMemberItem& memberItem(const QString& userName);
    ChatMemberItem& self();
    QStringList members(bool excludeSelf) const;
    int membersOnline() const;
    const ChatGlobalContext* context() const;
    /// A new unparented model with clones of all items; the caller owns it.
    ChatMemberItemModel* clone() const;

private:
    QList<ChatMemberItem*> m_items;
    const ChatItem* m_chat = nullptr;
    const ChatGlobalContext* m_context = nullptr;
};
