#pragma once

// The order of found messages: newest first until toggled.

#include <QSortFilterProxyModel>

class ChatMessageItemProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ChatMessageItemProxyModel(QObject* parent = nullptr);

    bool isDescending() const { return m_descending; }

public Q_SLOTS:
    void toggleSortDirection();

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool m_descending = true;
};
