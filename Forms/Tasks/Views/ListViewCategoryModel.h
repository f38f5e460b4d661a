#pragma once

// The categories of the task list view: "Overdue", one per deadline date and "Unscheduled",
// in that order after the completed tasks of past dates; rows ordered inside each.
//
// Threads: the GUI thread.

#include <LibItemViews/CategorizedProxyModel.h>

#include <QDate>
#include <QHash>
#include <QTimer>

#include <vector>

namespace TasksUi {

class TaskItem;

class ListViewCategoryModel : public LibItemViews::CategorizedProxyModel
{
    Q_OBJECT

public:
    explicit ListViewCategoryModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel* model) override;
    /// "5 Mar • Today • Thursday", the day written as the rows write it, with its year outside
    /// the current year.
    static QString DateToString(const QDate& date);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    /// A language switch (handed on to the widgets by the application) names the categories anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 categoryKey(const QModelIndex& sourceIndex) const;
    /// @p today is a Julian day.
    static qint64 CategoryKey(const TaskItem& item, qint64 today);
    QString categoryTitle(const QModelIndex& sourceIndex) const;

    /// At the next midnight (UTC) "today" moves on: the categories are made again.
    void scheduleDayChange();

    /// A source row's item and category key. The rows are read once, at the first comparison
    /// of a sort, and dropped at every change of the source before the base class acts on it,
    /// so that a sort of 10,000 rows reads each item once instead of at every comparison.
    struct Row
    {
        const TaskItem* item = nullptr;
        qint64 key = 0;
    };
    const Row& rowOf(const QModelIndex& sourceIndex) const;
    void dropRows() const { m_rows.clear(); }
    mutable std::vector<Row> m_rows;
    QList<QMetaObject::Connection> m_sourceConnections;

    mutable QHash<QDate, QString> m_titles;
    /// Today as a Julian day, kept rather than read from the clock for every comparison.
    qint64 m_today;
    /// The titles of the two categories without a date, translated once as the date titles are.
    QString m_unscheduled;
    QString m_overdue;
    /// The locale the date titles were written in.
    QString m_locale;
    QTimer m_dayChange;
};

/// Whether @p lhs sorts before @p rhs by @p roles in turn (bool, text, date and date-time).
bool CompareIndexesUsingRoles(const QModelIndex& lhs, const QModelIndex& rhs, QList<int> roles);

} // namespace TasksUi
