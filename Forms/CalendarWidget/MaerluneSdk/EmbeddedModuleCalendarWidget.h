#pragma once

#include <QtCore/QPointer>

// The "My Calendar" column that other pages show in their side pane.

#include <LibUi/Frame.h>

#include <QDate>
#include <QDateTime>
#include <QVariantMap>
#include <QVector>

class CalendarAggregateModel;
class CalendarEventMenu;
class CalendarItemModel;
class CommonEventActions;
class QLabel;
class QQuickWidget;

namespace LibUi {
class CalendarCompactWidget;
class PopupMenu;
} // namespace LibUi
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A narrow calendar: a title bar with the choice of calendars shown and a new-event button,
/// a week strip with its month, and the QML day view of the chosen day. Actions on events go
/// to its own CommonEventActions. The choice of calendars made here is not stored: the
/// account's next change of its calendar settings replaces it. GUI thread only.
class EmbeddedModuleCalendarWidget : public LibUi::Frame
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap palette READ palette CONSTANT)

public:
    explicit EmbeddedModuleCalendarWidget(QWidget* parent = nullptr);
    ~EmbeddedModuleCalendarWidget() override;

    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    CalendarAggregateModel* aggregateModel() const { return m_aggregate; }
    QQuickWidget* quickWidget() const { return m_quick; }
    LibUi::CalendarCompactWidget* strip() const { return m_strip; }
    QLabel* monthLabel() const { return m_month; }
    CommonEventActions* eventActions() const { return m_eventActions; }
    /// The menu of the calendars shown, made afresh by showCalendarSelectionMenu().
    LibUi::PopupMenu* calendarSelectionMenu();
    QVariantMap palette() const { return m_palette; }

Q_SIGNALS:
    void agentChanged();

public Q_SLOTS:
    /// A day chosen inside the scene moves neither the strip nor the month.
    void qmlSetCurrentDate(const QDateTime& date);
    void createEvent(const QDate& date);
    void createEvent(const QDateTime& start, const QDateTime& end, bool isAllDay);
    void onSetCalendarChecked(const QString& calendarName);
    /// Runs the event menu's action @p name on the event last selected in the view.
    Q_INVOKABLE void runEventAction(const QString& name);
    void setCurrentDate(const QDate& date);

private:
    void updateDisplayedDate(const QDate& date);
    void updateVisibleCalendars();
    void showCalendarSelectionMenu();

    CommonEventActions* m_eventActions = nullptr;
    CalendarAggregateModel* m_aggregate = nullptr;
    CalendarEventMenu* m_eventMenu = nullptr;
    CalendarItemModel* m_calendars = nullptr;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QVector<QMetaObject::Connection> m_agentConnections;
    QLabel* m_title = nullptr;
    QLabel* m_month = nullptr;
    LibUi::CalendarCompactWidget* m_strip = nullptr;
    QQuickWidget* m_quick = nullptr;
    QVariantMap m_palette;
};
