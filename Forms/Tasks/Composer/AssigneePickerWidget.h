#pragma once

// The picker of a task's assignee among the account's contacts (every address book the
// completion list reads, each contact once), as a popup's content or as a menu's page.

#include "Forms/Tasks/Composer/PickerWidgetBase.h"
#include "Types/Calendar/Attendee.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QWidgetAction>

class ContactsPeerModelCompleter;

namespace TasksUi {

class TaskManagerBridge;

class AssigneePickerWidget : public PickerWidgetBase
{
    Q_OBJECT

public:
    AssigneePickerWidget(const TaskManagerBridge* bridge, DisplayType type, QWidget* parent = nullptr);

    /// The contacts' peer-address role.
    static constexpr int PeerRole = Qt::UserRole + 3;
    static constexpr int NameRole = Qt::UserRole + 2;

Q_SIGNALS:
    void selected(Kestrune::Calendars::Attendee attendee);

protected:
    void startSearch(const QString& text) override;
    void handleActivatedIndex(const QModelIndex& index) override;
    int uniqueIdRole() const override { return PeerRole; }

private:
    const TaskManagerBridge* m_bridge;
    ContactsPeerModelCompleter* m_completer = nullptr;
};

/// The assignee picker as a page of the task context menu.
class AssigneeWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    AssigneeWidgetAction(const TaskManagerBridge& bridge, QObject* parent);

Q_SIGNALS:
    void selected(const Kestrune::Calendars::Attendee& attendee);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    const TaskManagerBridge* m_bridge;
};

class AssigneeDelegate : public QStyledItemDelegate
{
public:
    explicit AssigneeDelegate(QObject* parent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor m_background;
    QColor m_hover;
    QColor m_current;
    QColor m_text;
};

} // namespace TasksUi
