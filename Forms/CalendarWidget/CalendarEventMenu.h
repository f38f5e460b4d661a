#pragma once

// The menu of an event in the calendar views.

#include <QObject>
#include <QVariantMap>
#include <QVector>

class CalendarAggregateModel;
class CalendarEventItem;
class CommonEventActions;
class QAction;
class QWidget;

namespace LibUi {
class PopupMenu;
}

/// The menu a right click on an event opens: open, edit, duplicate, mail, task, answer,
/// delete, each enabled by who organises the event, each run on the event last selected in
/// the views. The calendar page and the embedded calendar own one each.
class CalendarEventMenu : public QObject
{
    Q_OBJECT

public:
    using Action = void (CommonEventActions::*)(CalendarEventItem*);

    CalendarEventMenu(QWidget& parent, CommonEventActions& actions, CalendarAggregateModel& model);

    LibUi::PopupMenu* menu() const { return m_menu; }
    /// Pops the menu up at the mouse pointer for the selected event; nothing without one.
    void popup();
    /// Runs @p action on the event last selected in a view; nothing without one.
    void runOnSelected(Action action);

    /// The theme colours the QML views paint with ("palette" of their host).
    static QVariantMap viewColours();

private:
    CommonEventActions& m_actions;
    CalendarAggregateModel& m_model;
    LibUi::PopupMenu* m_menu = nullptr;
    QVector<QAction*> m_entries;
};
