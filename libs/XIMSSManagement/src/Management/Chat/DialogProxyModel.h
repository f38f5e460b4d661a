#pragma once

// The talk page's view of the dialog list: rows admitted by the filter kind and the search
// text, active dialogs first, then the most recent conversation first (ascending order).

#include <QSortFilterProxyModel>
#include <QString>

class DialogProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    /// Bits; the filter kind is a combination. 0 admits no row.
    enum Filter : quint32 { ActiveChats = 1, GroupChats = 2, HiddenChats = 4 };
    Q_ENUM(Filter)

    explicit DialogProxyModel(QObject* parent = nullptr);

    /// Rows whose caption or peer name contains @p value (case-insensitive); it never admits
    /// a row the filter kind rejects.
    Q_INVOKABLE void setFilterValue(const QString& value);
    Q_INVOKABLE void setFilterType(DialogProxyModel::Filter type);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString _searchText;
    quint32 _filter = 0;
};
