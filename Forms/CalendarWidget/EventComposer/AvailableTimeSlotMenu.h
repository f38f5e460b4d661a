#pragma once

// The closest free time slots for a meeting, offered by the event composer.

#include "Calendar/CalendarValues.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <QVector>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class ScheduleReader;
namespace LibUi {
class ButtonMain;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Reads the participants' free/busy three eligible days at a time (the event's own day and
/// working days) and lists, day by day, the start times at which a meeting of the event's
/// length fits for everybody inside the working hours. An empty batch is followed by up to
/// three more before the menu says that nothing is free; "Load More" searches the next days.
class AvailableTimeSlotMenu : public QWidget
{
    Q_OBJECT

public:
    struct DayTimeSlot
    {
        QDate day;
        QList<QTime> times;
    };

    /// @p start and @p end are the event's times (seconds cut off); @p peers the addresses
    /// whose schedules count.
    AvailableTimeSlotMenu(Kestrune::Environment::XIMSSAgent* agent, QList<QString> peers, QDateTime start,
        QDateTime end, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The page shown: 0 loading, 1 a message, 2 the list.
    int currentPage() const;
    QString messageText() const;
    QList<QDate> requestedDays() const { return _scheduleReadDates; }
    LibUi::ButtonMain* loadMoreButton() const { return m_loadMore; }

    /// Three days from @p first on: the event's own day and the days whose week day (Sunday 0 to
    /// Saturday 6) is in @p workDays. The walk is bounded: without any usable week day it ends
    /// after three weeks with what it found.
    static QList<QDate> scheduleDays(const QDate& first, const QDate& eventDay, const QVector<qint32>& workDays);
    /// The free slots of @p days for @p busy blocks: the pure part of the search. Days and times
    /// are wall clock in @p zone (the event's).
    static QList<DayTimeSlot> calculateTimeSlots(const QList<QDate>& days,
        const QList<QPair<QDateTime, QDateTime>>& busy, const QDate& eventDay, const QTime& eventStart,
        const QTime& workStart, const QTime& workEnd, qint64 length, const QTimeZone& zone);

Q_SIGNALS:
    void timeSelected(const QDateTime& start);

public Q_SLOTS:
    void fetchNextSchedule();
    void onScheduleReaderFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<DayTimeSlot> calculateTimeSlots(ScheduleReader* reader) const;
    void setupUi();
    void showMessage(const QString& text);

    QStackedWidget* m_pages = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_messagePage = nullptr;
    QLabel* m_message = nullptr;
    QScrollArea* m_listPage = nullptr;
    QVBoxLayout* m_slots = nullptr;
    LibUi::ButtonMain* m_loadMore = nullptr;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QVector<qint32> _workDays;
    QTime m_workStart;
    QTime m_workEnd;
    QList<QDate> _scheduleReadDates;
    QList<QString> m_participants;
    QDateTime m_start;
    QDateTime m_end;
    qint64 m_length = 0;
    qint32 m_retries = 0;
};
