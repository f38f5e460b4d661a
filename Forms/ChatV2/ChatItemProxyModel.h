#pragma once

// The chat list's sort and filter: the chat with oneself first when asked, pinned chats next
// (A to Z among themselves), then the latest activity first (equal activities Z to A); filtered
// by tab, by pending invitation and by search text. The activity is compared on the key each
// chat keeps (ChatItem::activityKey), so a sort of thousands of chats reads no dates.

#include <QPointer>
#include <QSortFilterProxyModel>

class ChatItem;
class ChatItemModel;

class ChatItemProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum Filter { NotHidden = 0, Groups = 1, Hidden = 2, Any = 3 };
    Q_ENUM(Filter)

    explicit ChatItemProxyModel(QObject* parent = nullptr);

    /// Re-filters only when @p filter differs from the current one.
    void setFilter(Filter filter);
    Filter filter() const { return m_filter; }
    void setStringFilter(const QString& text);
    void setHideInvitations(bool hide);
    void setSavedMessagesOnTop(bool onTop);
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const ChatItem* item(const QModelIndex& sourceIndex) const;

    QPointer<ChatItemModel> m_chatModel;
    QString m_stringFilter;
    Filter m_filter = NotHidden;
    bool m_savedMessagesOnTop = false;
    bool m_hideInvitations = true;
};
