#pragma once

// Who has received and who has read one of the user's messages: the read and delivery records
// of the chat service's answer, replaced whole by each answer.

#include "ChatV2/MessageInfoAtom.h"

#include <QAbstractListModel>
#include <QList>

class MessageInfoModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { AtomRole = Qt::DisplayRole, UserNameRole = 1, DisplayNameRole = 2, AvatarIdRole = 3 };

    explicit MessageInfoModel(QObject* parent = nullptr);

    /// Replaces the records in one reset.
    void addData(const QList<ChatV2::MessageInfoAtom>& data);
    void clearData();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ChatV2::MessageInfoAtom> m_data;
};
