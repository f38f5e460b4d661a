#pragma once

#include <LibCore/NonnullOwnPtr.h>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QPoint>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace LibUi {

/// A one-week date strip: seven narrow weekday names over seven day numbers,
/// Monday first. A click picks a day; the slots page the strip week by week.
class CalendarCompactWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate selectedDate READ selectedDate WRITE setSelectedDate)
    Q_PROPERTY(QSet<Qt::DayOfWeek> workDays READ workDays WRITE setWorkDays)

public:
    explicit CalendarCompactWidget(QWidget* parent = nullptr);
    ~CalendarCompactWidget() override;

    QDate selectedDate() const { return m_selectedDate; }
    QSet<Qt::DayOfWeek> workDays() const { return m_workDays; }
    /// The Monday of the week shown.
    QDate weekStart() const { return m_weekStart; }

    /// Shows the week of @p date; emits pageChanged, also for the same week.
    void setWeek(const QDate& date);
    /// The date of the day cell under @p point, or an invalid date.
    QDate hitTestDateCell(const QPoint& point) const;
    /// The cell of @p column (0 to 6) in @p row (0 weekday names, 1 day numbers).
    QRectF cellRect(int column, int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void showNextWeek();
    void showPreviousWeek();
    void showToday();
    /// Selects @p date and shows its week; an invalid date is ignored. Emits no clicked.
    void setSelectedDate(const QDate& date);
    void setWorkDays(const QSet<Qt::DayOfWeek>& days);

Q_SIGNALS:
    void clicked(const QDate& date);
    void pageChanged(const QDate& firstDay);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect contentsArea() const;
    float pitch() const;

    LibCore::NonnullOwnPtr<QLocale> m_locale;
    QColor m_weekdayNameColor;
    QColor m_dayNumberColor;
    QColor m_selectedDayNumberColor;
    QColor m_todayNumberColor;
    QColor m_nonWorkDayNumberColor;
    QColor m_selectionBackground;
    QColor m_hoverBackground;
    QDate m_weekStart;
    QSet<Qt::DayOfWeek> m_workDays;
    QDate m_selectedDate;
    QPoint m_hoverPoint;
};

} // namespace LibUi
