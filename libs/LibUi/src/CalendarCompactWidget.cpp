/*
 * Shows one week, Monday to Sunday, as a row of weekday names above a row of day numbers, and lets
 * the user pick a day. m_weekStart decides which days are visible and changes only through
 * setWeek, while m_selectedDate is kept apart, so paging does not move the selection. Painting and
 * hit testing share cellRect, which keeps the clickable areas on the drawn cells. A click goes
 * from mouseReleaseEvent through hitTestDateCell to setSelectedDate, and then the clicked signal.
 */
#include "LibUi/CalendarCompactWidget.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/Font.h"
#include "LibUi/PainterHighQualityEnabler.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace LibUi {

namespace {

constexpr int SideMargin = 24;
constexpr int CellWidth = 36;
constexpr int RowHeight = 28;
// Half of RowHeight, which gives the highlight fully round ends.
constexpr qreal CellRadius = 14;

} // namespace

CalendarCompactWidget::CalendarCompactWidget(QWidget* parent)
    : QWidget(parent)
    , m_locale(new QLocale)
{
    const ColorPalette& palette = GetPalette();
    m_weekdayNameColor = palette.txtAlt;
    m_dayNumberColor = palette.txtMain;
    m_selectedDayNumberColor = palette.fgSelected;
    m_todayNumberColor = palette.accent;
    m_nonWorkDayNumberColor = palette.txtAltTretiary;
    m_selectionBackground = palette.accent;
    m_hoverBackground = palette.txtAlt20;
    m_workDays = { Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday };
    m_selectedDate = QDate::currentDate();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);
    setWeek(m_selectedDate);
}

CalendarCompactWidget::~CalendarCompactWidget() = default;

QSize CalendarCompactWidget::sizeHint() const
{
    // 300 is two side margins of 24 plus seven cells of 36, so at this width the cells touch
    // without gaps.
    return QSize(300, 2 * RowHeight);
}

QSize CalendarCompactWidget::minimumSizeHint() const
{
    return sizeHint();
}

QRect CalendarCompactWidget::contentsArea() const
{
    return QRect(SideMargin, 0, width() - 2 * SideMargin, height());
}

// Distance between the left edges of neighbouring cells. At a width of 348 the contents are 300
// wide, the spare 48 makes six gaps of 8 and the pitch is 44. Below a width of 300 it drops under
// 36 and the cells overlap.
float CalendarCompactWidget::pitch() const
{
    // The seventh cell ends exactly at the right edge of the contents.
    return CellWidth + static_cast<float>(contentsArea().width() - 7 * CellWidth) / 6.0f;
}

QRectF CalendarCompactWidget::cellRect(int column, int row) const
{
    return QRectF(SideMargin + column * pitch(), row * RowHeight, CellWidth, RowHeight);
}

void CalendarCompactWidget::setWeek(const QDate& date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days and a
    // Monday stays.
    m_weekStart = date.addDays(1 - date.dayOfWeek());
    update();
    // Emitted on each call, even if the week is still the same.
    Q_EMIT pageChanged(m_weekStart);
}

void CalendarCompactWidget::showNextWeek()
{
    setWeek(m_weekStart.addDays(7));
}

void CalendarCompactWidget::showPreviousWeek()
{
    // One day before Monday is the Sunday of the previous week, and setWeek takes that back to its
    // Monday.
    setWeek(m_weekStart.addDays(-1));
}

void CalendarCompactWidget::showToday()
{
    setWeek(QDate::currentDate());
}

void CalendarCompactWidget::setSelectedDate(const QDate& date)
{
    // An invalid date leaves both the selection and the visible week untouched.
    if (!date.isValid())
        return;
    m_selectedDate = date;
    setWeek(date);
    update();
}

void CalendarCompactWidget::setWorkDays(const QSet<Qt::DayOfWeek>& days)
{
    m_workDays = days;
    update();
}

QDate CalendarCompactWidget::hitTestDateCell(const QPoint& point) const
{
    for (int column = 0; column < 7; ++column)
        if (cellRect(column, 1).contains(point))
            return m_weekStart.addDays(column);
    return QDate();
}

void CalendarCompactWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_hoverPoint = event->localPos().toPoint();
    update();
}

void CalendarCompactWidget::leaveEvent(QEvent*)
{
    // The origin lies in the side margin above the day row, so no cell contains it and no hover is
    // drawn.
    m_hoverPoint = QPoint(0, 0);
    update();
}

void CalendarCompactWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->localPos().toPoint();
    if (event->button() != Qt::LeftButton || !contentsArea().contains(position))
        return;
    event->accept();
    const QDate date = hitTestDateCell(position);
    // Clicks on a weekday name or in a gap between cells end here.
    if (!date.isValid())
        return;
    // Selected before the signal, so listeners run with the new selection in place; pageChanged
    // comes before clicked.
    setSelectedDate(date);
    Q_EMIT clicked(date);
}

void CalendarCompactWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQualityEnabler highQuality(painter);
    Font font = Font().setPixelSize(12).setWeight(QFont::Normal);
    font.setCapitalization(QFont::Capitalize);
    painter.setFont(font);

    const QLocale* locale = m_locale.get();
    painter.setPen(m_weekdayNameColor);
    for (int column = 0; column < 7; ++column) {
        // QLocale counts days from 1 for Monday, which matches the columns. Without a locale the
        // names stay blank.
        const QString name = locale ? locale->dayName(column + 1, QLocale::NarrowFormat) : QString();
        painter.drawText(cellRect(column, 0), Qt::AlignCenter, name);
    }

    painter.setFont(font.setWeight(QFont::Medium));
    const QDate today = QDate::currentDate();
    for (int column = 0; column < 7; ++column) {
        const QDate date = m_weekStart.addDays(column);
        const QRectF cell = cellRect(column, 1);
        QColor numberColor;
        // Selection overrides hover and the colour for today, and today in turn overrides the
        // distinction between work days and other days.
        if (date == m_selectedDate) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_selectionBackground);
            painter.drawRoundedRect(cell, CellRadius, CellRadius);
            numberColor = m_selectedDayNumberColor;
        } else {
            if (cell.contains(m_hoverPoint)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(m_hoverBackground);
                painter.drawRoundedRect(cell, CellRadius, CellRadius);
            }
            if (date == today)
                numberColor = m_todayNumberColor;
            else if (m_workDays.contains(static_cast<Qt::DayOfWeek>(date.dayOfWeek())))
                numberColor = m_dayNumberColor;
            else
                numberColor = m_nonWorkDayNumberColor;
        }
        // Needed for each cell, because drawing a background leaves the painter without a pen and
        // the number would not show.
        painter.setPen(numberColor);
        painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
    }
}

} // namespace LibUi
