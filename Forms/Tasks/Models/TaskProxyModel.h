#pragma once

// The filter between an account's task list model and a task view: a preset (the smart
// filter, or one task list), a search text matched against title and description, and the
// four switches of the page's filter menu. A row must pass all three. It only filters.
//
// Threads: the GUI thread.

#include <QSortFilterProxyModel>
#include <QString>

#include <optional>

namespace TasksUi {

class TaskItem;

class TaskProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum FilterPreset { All = 0, Inbox, Today, Upcoming, NoDeadline, Completed, Mailbox };
    Q_ENUM(FilterPreset)

    struct UserFilter
    {
        bool myTasks = false;
        bool noAssignee = false;
        bool highPriority = false;
        bool hasAttachments = false;
    };

    explicit TaskProxyModel(QObject* parent = nullptr);

    /// Stores the preset; the caller re-filters.
    void setFilter(FilterPreset preset);
    FilterPreset filter() const { return m_preset; }
    /// The preset becomes Mailbox with that list; the caller re-filters.
    void setMailbox(const QString& mailbox);
    QString mailbox() const { return m_mailbox; }
    void clearMailboxFilter() { setMailbox(QString()); }
    /// Filters again in one layout change.
    void invalidateFilter() { refilter(); }
    void refilter();
    void setStringFilter(const QString& text);
    QString stringFilter() const { return m_stringFilter; }
    /// The account's default list, which the Inbox preset shows.
    void setInbox(const QString& mailbox);
    QString inbox() const { return m_inbox; }
    /// Makes the switches active and re-filters.
    void setFilter(UserFilter filter);
    /// Makes the switches inactive and re-filters.
    void clearCustomFilter();
    std::optional<UserFilter> userFilter() const { return m_userFilter; }

    /// Whether @p item passes @p preset at @p today (a UTC date).
    static bool MatchesPreset(const TaskItem& item, FilterPreset preset, const QString& list, const QDate& today);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    /// The table's columns compare the items' own values, as the displayed values would.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString m_stringFilter;
    FilterPreset m_preset = All;
    std::optional<UserFilter> m_userFilter;
    QString m_mailbox;
    QString m_inbox;
};

} // namespace TasksUi
