#pragma once

// The "Schedule" page of the event composer.

#include "Types/Calendar/Attendee.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QQuickWidget;
class ScheduleReader;
class BusyStatusLegend;
namespace Kestrune::Calendars {
class GanttModelList;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A chart of whole days with one line per attendee (the account's own first) in which the
/// attendees' busy periods are bars and the event's own time is a block that can be moved and
/// resized. Each read replaces the previous reader; a reader replaced before it finished is
/// no longer heard (it deletes itself when its requests end). GUI thread only.
class AttendesScheduleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AttendesScheduleWidget(QWidget* parent = nullptr);
    ~AttendesScheduleWidget() override;

    /// A null agent is refused with a warning.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    /// Replaces the attendees and sorts them: required, optional, non-participants, each by
    /// address ignoring case.
    void setAttendees(const Kestrune::Calendars::AttendeeCollection& attendees);
    Kestrune::Calendars::AttendeeCollection attendees() const { return m_attendees; }
    /// The first moment of the search interval and the moment after it, in the application's zone.
    QDateTime start() const;
    QDateTime end() const;
    void setReadOnlyTimeBlock(bool readOnly);
    void setVisibleTimeBlock(bool visible);
    /// Only the chart, without the interval controls and the legend.
    void setOnlyDiagramVisible(bool only);

    Kestrune::Calendars::GanttModelList* model() const { return m_model; }
    QQuickWidget* chart() const { return m_chart; }
    QDateEdit* startDateEdit() const { return m_dateStart; }
    QDateEdit* endDateEdit() const { return m_dateEnd; }

public Q_SLOTS:
    void readSchedule();
    void setDateTime(const QDateTime& start, const QDateTime& end);
    void onScheduleReaderFinished();

Q_SIGNALS:
    void eventStartChanged(QDateTime start);
    void eventEndChanged(QDateTime end);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateColors();

    QFrame* m_controls = nullptr;
    QLabel* m_title = nullptr;
    QDateEdit* m_dateStart = nullptr;
    QDateEdit* m_dateEnd = nullptr;
    QQuickWidget* m_chart = nullptr;
    BusyStatusLegend* m_legend = nullptr;
    QPointer<ScheduleReader> m_reader;
    Kestrune::Calendars::GanttModelList* m_model = nullptr;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    Kestrune::Calendars::AttendeeCollection m_attendees;
};
