#pragma once

#include <QStyledItemDelegate>

/// Draws a calendar row of the calendar tree with its colour as a swatch before its name.
class CalendarItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CalendarItemDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
