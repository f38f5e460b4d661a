#pragma once

// The list of all chats of one account: one row per ChatItem, in insertion order; the model
// owns the items. Views read roles by number; role 257 carries the item itself. A chat's row is
// looked up by its name in an index kept with the rows (an account fills thousands of chats).

#include "ChatV2/ChatInfo.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

class ChatGlobalContext;
class ChatItem;

class ChatItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        ItemRole = Qt::UserRole + 1,
        DisplayNameRole,
        ChatNameRole,
        LastActivityRole,
        OnlineRole,
        LastOnlineRole,
        LastMessageStatusRole,
        UnreadCountRole,
        HiddenRole,
        ChatTypeRole,
    };

    explicit ChatItemModel(const ChatGlobalContext& context, QObject* parent = nullptr);
    ~ChatItemModel() override;

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// The existing item of that chat name unchanged, or a new last row.
    ChatItem* createItem(const ChatV2::ChatInfo& info);
    void removeChat(const QString& name);
    void removeAll();
    void updateChat(ChatItem& item);
    void updateChat(const QString& name);
    /// For an unknown name: the assertion and a shared empty item of no account, handed out
    /// clean every time (whatever a caller wrote into it before is gone).
    ChatItem& chatItem(const QString& name);
    bool hasChatItem(const QString& name) const { return chatItemIndex(name) != -1; }
    int chatItemIndex(const QString& name) const;
    QModelIndex chatModelIndex(const QString& name) const;
    QList<ChatItem*> chatItems() const { return m_items; }
    QList<ChatV2::ChatInfo> chats() const;
    /// A new model of the same context holding new items of every row's info; the caller owns it.
    ChatItemModel* clone() const;

private:
    friend class ChatItem;
    /// The index by name again from the rows (an item's chat replaced by one of another name).
    void rebuildRows();

    QList<ChatItem*> m_items;
    /// Chat name -> its row in m_items; every change of m_items keeps it right.
    QHash<QString, int> m_rows;
    const ChatGlobalContext* m_context;
};
