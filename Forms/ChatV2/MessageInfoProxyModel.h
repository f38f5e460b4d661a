#pragma once

// One kind of a message's records (read or delivered), narrowed by a search text and sorted
// by display name ignoring case.

#include <QSortFilterProxyModel>

class MessageInfoProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum Filter { Read = 0, Delivered = 1 };
    Q_ENUM(Filter)

    explicit MessageInfoProxyModel(QObject* parent = nullptr);

public Q_SLOTS:
    void setFilter(MessageInfoProxyModel::Filter filter);
    void setStringFilter(const QString& value);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    Filter m_filter = Delivered;
    QString m_search;
};
