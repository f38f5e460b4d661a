#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QWidget>

/// One day of the free-slot menu: the date and a button per free start time.
class FreeTimeSlotWidget : public QWidget
{
    Q_OBJECT

public:
    FreeTimeSlotWidget(const QDate& date, const QList<QTime>& times, QWidget* parent = nullptr);

Q_SIGNALS:
    /// The date with the button's time, as a local date-time.
    void timeSelected(QDateTime start);
};
