#pragma once

// The calendar module's page.

#include "Forms/CalendarWidget/CalendarViews.h"
#include "Forms/ModulePages/ModuleWidget.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QSharedPointer>
#include <QVariantMap>
#include <QVector>

class CalendarAggregateModel;
class CalendarEventItem;
class CalendarEventMenu;
class CalendarFolderActions;
class CommonEventActions;
class CalendarItemDelegate;
class CalendarItemModel;
class CalendarItemProxyModel;
class CalendarSearchWidget;
class EmbeddedModuleMainWidget;
class EventModel;
class ExpandedFoldersSettings;
class QAction;
class QCalendarWidgetExt;
class QAbstractButton;
class QItemSelectionModel;
class QLabel;
class QQuickItem;
class QQuickWidget;
class QTreeView;

namespace LibUi {
class ButtonGroup;
class ToolbarButton;
} // namespace LibUi

namespace Kestrune::Calendars {
class CalendarEvent;
class CalendarSettings;
} // namespace Kestrune::Calendars

/// The calendar page: a month picker and the tree of the current account's calendars (a
/// check box and a colour each) on the left, the QML list, day, week and month views of
/// the ticked calendars' events on the right. It follows the current account by itself.
///
/// The views get their events from a CalendarAggregateModel ("calendarModel" in QML) and
/// call back into the page ("calendarWidget"). Times cross into QML as wall-clock times of
/// the application's zone. Its views (CalendarView) are those of CalendarViews. GUI thread only.
class CalendarWidget : public ModuleWidget, public CalendarViews
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap palette READ palette NOTIFY paletteChanged)

public:
    /// Where no OpenGL context can be made (a headless display), every Quick view of the process
    /// is drawn in software instead of failing: chosen once, before the first view is made.
    static void chooseSceneGraphBackend();
    /// What the page offers the rest of the program, there before the page is made and for the
    /// current account: the "My Calendar" column of the side panes and the event composer of
    /// "Convert to event" and the chat pages. Once for the process.
    static void registerEntries();
    explicit CalendarWidget(QWidget* parent = nullptr);
    ~CalendarWidget() override;

    CalendarAggregateModel* aggregateModel() const { return m_aggregate; }
    CalendarItemModel* calendarItemModel() const { return m_calendarModel; }
    QTreeView* calendarTree() const { return m_tree; }
    QQuickWidget* quickWidget() const { return m_quick; }
    QCalendarWidgetExt* monthPicker() const { return m_picker; }
    EmbeddedModuleMainWidget* sidePane() const { return m_sidePane; }
    CommonEventActions* eventActions() const { return m_eventActions; }
    CalendarSearchWidget* searchField() const { return m_search; }
    CalendarFolderActions* folderActions() const { return m_folderActions; }
    /// Keeps the tree's expanded and current calendars of each account under "CalendarWidget".
    ExpandedFoldersSettings* expandedFolders() const { return m_expandedFolders; }
    /// The view shown (list, day, week, month).
    int currentView() const { return m_currentView; }
    void setCurrentView(int view);
    /// The theme colours the QML views paint with.
    QVariantMap palette() const { return m_palette; }

Q_SIGNALS:
    void agentChanged();
    void paletteChanged();
    void showNotificationTurnOnCalendar(const QString& calendarName);
    /// "Context" was toggled: the side pane shows (true) or hides another module.
    void toggleSidebar(bool shown);

public Q_SLOTS:
    void setCurrentDate(const QDate& date);
    void qmlSetCurrentDate(const QDateTime& date);
    void createEvent(const QDate& date);
    void createEvent(const QDateTime& start, const QDateTime& end, bool isAllDay);
    void onSetCalendarChecked(const QString& calendarName);
    void updateCalendarSettings();
    // The event actions, handed on to CommonEventActions.
    void showEvent(CalendarEventItem* item);
    void editEvent(CalendarEventItem* item);
    void deleteEvent(CalendarEventItem* item);
    void copyEvent(CalendarEventItem* item);
    void convertEventToEmail(CalendarEventItem* item);
    void convertEventToTask(CalendarEventItem* item);
    void acceptEvent(CalendarEventItem* item);
    void tentativeEvent(CalendarEventItem* item);
    void declineEvent(CalendarEventItem* item);
    void updateEventDate(CalendarEventItem* item, bool allDay, const QDateTime& begin, const QDateTime& end);
    /// Opens the stored event with a proposed time in the composer (a counter proposal).
    void editCounterCalendarEvent(const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event,
        const QDateTime& dateTimeStart, const QDateTime& dateTimeEnd);
    /// Runs the event menu's action @p name on the event last selected in a view (the views'
    /// menu calls it; see CalendarEventMenu::runNamed).
    Q_INVOKABLE void runEventAction(const QString& name);
    /// The print preview of the current view ("Nothing to print" for an empty list).
    void printCurrentView();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    /// The texts the page sets itself, in the current interface language.
    void retranslateUi();
    void onAgentChanged();
    void initExpandedFolders();
    /// The tree on the calendar proxy with the page's one selection model.
    void setTreeModel();
    /// Expands the inserted calendars that the user left expanded (or restores the whole tree
    /// once the first calendars of an account that had none came).
    void restoreExpandedRows(const QModelIndex& parent, int first, int last);
    void updateVisibleCalendars();
    /// Shows the side pane with the first other module while "Context" is on, else hides it.
    void updateSidePane();
    void updatePalette();
    void initShortcuts();
    void applyFilterFromGui();

    QCalendarWidgetExt* m_picker = nullptr;
    QTreeView* m_tree = nullptr;
    QQuickWidget* m_quick = nullptr;
    QLabel* m_calendarsLabel = nullptr;
    QAbstractButton* m_createCalendarButton = nullptr;
    QAbstractButton* m_subscribeButton = nullptr;
    LibUi::ButtonGroup* m_viewGroup = nullptr;
    LibUi::ToolbarButton* m_collapseButton = nullptr;
    LibUi::ToolbarButton* m_createButton = nullptr;
    LibUi::ToolbarButton* m_undockButton = nullptr;
    LibUi::ToolbarButton* m_contextButton = nullptr;
    CalendarSearchWidget* m_search = nullptr;
    EmbeddedModuleMainWidget* m_sidePane = nullptr;
    CalendarItemModel* m_calendarModel = nullptr;
    CalendarItemProxyModel* m_calendarProxy = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    ExpandedFoldersSettings* m_expandedFolders = nullptr;
    bool m_expandPending = false;
    CalendarItemDelegate* m_delegate = nullptr;
    EventModel* m_eventModel = nullptr;
    CalendarAggregateModel* m_aggregate = nullptr;
    CommonEventActions* m_eventActions = nullptr;
    CalendarFolderActions* m_folderActions = nullptr;
    CalendarEventMenu* m_eventMenu = nullptr;
    QVector<QMetaObject::Connection> m_agentConnections;
    /// What GuiApplicationSettings keeps under "CalendarWidget": the page, the fold button,
    /// the four view buttons and "Context".
    QList<QObject*> m_stateObjects;
    QVariantMap m_palette;
    int m_currentView = Month;
};
