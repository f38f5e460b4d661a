#pragma once

// The message a reply quotes, as a list of at most one row, so that the feed shows the quote
// with a repeater over the reply's "replyModel".

#include "Forms/ChatV2/MessageItem.h"

#include <QAbstractListModel>

class SourceMessageModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { IdRole = Qt::UserRole + 1, DisplayNameRole, UserNameRole, ContentRole };

    explicit SourceMessageModel(const MessageItem& item, QObject* parent = nullptr);

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replaceMessage(const MessageItem& item);
    MessageItem item() const { return m_item; }

private:
    MessageItem m_item;
};

Q_DECLARE_METATYPE(SourceMessageModel*)
