#pragma once

// Who has read one of the user's messages ("Seen") and who has only received it ("Delivered"),
// built once from the records the chat core returned, with a search field that filters both
// lists. A user who has read the message is listed under "Seen" only.

#include "ChatV2/MessageInfoAtom.h"

#include <LibUi/Widget.h>
#include <QList>
#include <QStyledItemDelegate>

#include <QWidget>

class MessageInfoModel;
class MessageInfoProxyModel;
class QLabel;
class QListView;
class SearchWidgetBase;

/// One row: avatar, display name over the address, and the time.
class MessageInfoAtomDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 52;

    explicit MessageInfoAtomDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class MessageInfoWidget : public LibUi::Widget
{
    Q_OBJECT

public:
    MessageInfoWidget(const QList<ChatV2::MessageInfoAtom>& info, QWidget* parent = nullptr);
    ~MessageInfoWidget() override;

    // For the tests.
    /// The user names shown in one list, in row order.
    QStringList readUsers() const;
    QStringList deliveredUsers() const;
    bool isDeliveredSectionShown() const;
    QString readPlaceholder() const;
    QString deliveredPlaceholder() const;
    SearchWidgetBase* searchField() const { return m_search; }

private Q_SLOTS:
    void setFilter(const QString& value);

private:
    SearchWidgetBase* m_search = nullptr;
    QLabel* m_lblRead = nullptr;
    QLabel* m_lblDelivered = nullptr;
    QLabel* m_iconRead = nullptr;
    QLabel* m_iconDelivered = nullptr;
    QListView* m_listRead = nullptr;
    QListView* m_listDelivered = nullptr;
    QLabel* m_placeholderRead = nullptr;
    QLabel* m_placeholderDelivered = nullptr;
    MessageInfoAtomDelegate* m_delegateRead = nullptr;
    MessageInfoAtomDelegate* m_delegateDelivered = nullptr;
    MessageInfoModel* m_modelRead = nullptr;
    MessageInfoModel* m_modelDelivered = nullptr;
    MessageInfoProxyModel* m_proxyRead = nullptr;
    MessageInfoProxyModel* m_proxyDelivered = nullptr;
};
