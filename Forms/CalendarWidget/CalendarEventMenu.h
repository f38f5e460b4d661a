#pragma once

// The host's side of the event menu of the calendar views.

#include <QObject>
#include <QString>
#include <QVariantMap>

class CalendarAggregateModel;
class CalendarEventItem;
class CommonEventActions;
class QQmlContext;
class QWidget;

/// What the views' event menu ("CalendarEventMenu.qml": open, edit, duplicate, mail, task,
/// answer, delete, enabled by who organises the event) and the page's keys run: the action of
/// that name on the event last selected in the views. The calendar page and the embedded
/// calendar own one each.
class CalendarEventMenu : public QObject
{
    Q_OBJECT

public:
    using Action = void (CommonEventActions::*)(CalendarEventItem*);

    CalendarEventMenu(QWidget& parent, CommonEventActions& actions, CalendarAggregateModel& model);

    /// Runs @p action on the event last selected in a view; nothing without one.
    void runOnSelected(Action action);
    /// Runs the menu's action named @p name ("receive", "edit", "copy", "emailAll", "task",
    /// "accept", "tentative", "reject", "delete") on the selected event, after the menu's
    /// click is handled (an action may open a box of its own); an unknown name is logged.
    void runNamed(const QString& name);
    /// The action of that name, or null.
    static Action actionNamed(const QString& name);

    /// The theme colours the QML views paint with ("palette" of their host).
    static QVariantMap viewColours();
    /// Registers the views' resources and the shared menu components they import; puts the
    /// theme ("$ThemeManager", which the menus read) into @p context.
    static void prepareScene(QQmlContext& context);

private:
    CommonEventActions& m_actions;
    CalendarAggregateModel& m_model;
};
