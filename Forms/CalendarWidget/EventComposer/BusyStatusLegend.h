#pragma once

#include <QSize>
#include <QWidget>

/// Explains the bar colours of the schedule chart: a swatch and the name of Busy, Tentative
/// and Out of office.
class BusyStatusLegend : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize IconSize { 18, 18 };

    explicit BusyStatusLegend(QWidget* parent = nullptr);
};
