#pragma once

#include <QSortFilterProxyModel>
#include <QString>

/// The call history page's view of a CallHistoryModel: the calls of one kind whose address
/// or name holds the search text (in any case), sorted by the visible columns (the name
/// column by address). It reads only the model's roles, so it never marks a call seen.
class CallHistoryProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum FilterMode {
        AllCalls = 0,
        MissedCalls = 1,
        OutgoingCalls = 2,
        IncomingCalls = 3,
    };

    explicit CallHistoryProxyModel(QObject* parent = nullptr);

    void setFilter(FilterMode mode);
    void setFilterValue(const QString& value);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    FilterMode m_mode = AllCalls;
    QString m_value;
};
