#pragma once

// The picker of a task list ("project") of the account, as a popup's content or as a menu's
// page. It follows the bridge's list of task lists live; shared lists never show. With the
// fixed rows on ("All", "Taskbox", a separator) the default list's own row is hidden, since
// "Taskbox" stands for it.

#include "Forms/Tasks/Composer/PickerWidgetBase.h"

#include <QColor>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QWidgetAction>

#include <functional>

namespace TasksUi {

class FlatProjectModel;
class TaskManagerBridge;

/// The task lists of the flat project model, filtered by the search text; it adds the roles
/// the picker reads (default list, shared list, colour) from the lists' items.
class ProjectPickerProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum Role { IsTaskboxRole = Qt::UserRole, FullNameRole = Qt::UserRole + 2, IsSharedRole, ColorRole };

    explicit ProjectPickerProxyModel(QObject* parent = nullptr);

    void setMainMailbox(const QString& fullName);
    void setSearchText(const QString& text);
    void refilter() { invalidateFilter(); }
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_mainMailbox;
    QString m_searchText;
};

class ProjectPickerDelegate : public QStyledItemDelegate
{
public:
    explicit ProjectPickerDelegate(QObject* parent);

    void setCurrentSelection(const QString& selection) { m_currentSelection = selection; }
    QString currentSelection() const { return m_currentSelection; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor m_background;
    QColor m_hover;
    QColor m_current;
    QColor m_text;
    QColor m_line;
    QColor m_mark;
    QString m_currentSelection;
};

class ProjectPickerWidget : public PickerWidgetBase
{
    Q_OBJECT

public:
    static const QString AllProjectsId;
    static const QString TaskboxId;

    ProjectPickerWidget(const TaskManagerBridge* bridge, DisplayType type, QWidget* parent = nullptr);

    /// A picker in a popup window of @p owner, centred under @p anchor, with @p mailbox
    /// marked; a pick calls @p chosen and closes the popup, which deletes itself.
    static ProjectPickerWidget* PopupUnder(const TaskManagerBridge* bridge, const QString& mailbox, QWidget& anchor,
        QWidget* owner, std::function<void(const QString&)> chosen);

    /// The list that carries the check mark.
    void setCurrentMailbox(QString mailbox);
    void setAllProjectsSelected();
    void setTaskboxSelected();
    QString currentSelection() const;
    /// "All", "Taskbox" and a separator above the lists, without the default list's own row.
    void enableFakeItems();

Q_SIGNALS:
    void selected(const QString& mailbox);
    void taskboxSelected();
    void allProjectsSelected();

protected:
    void startSearch(const QString& text) override;
    void handleActivatedIndex(const QModelIndex& index) override;
    int uniqueIdRole() const override { return ProjectPickerProxyModel::FullNameRole; }

private:
    ProjectPickerProxyModel* m_proxy;
    ProjectPickerDelegate* m_delegate;
    const TaskManagerBridge* m_bridge;
};

/// The task-list picker as a page of the task context menu.
class ProjectPickerWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    ProjectPickerWidgetAction(const TaskManagerBridge& bridge, QString mailbox, QObject* parent);

Q_SIGNALS:
    void selected(QString mailbox);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    const TaskManagerBridge* m_bridge;
    QString m_mailbox;
};

} // namespace TasksUi
