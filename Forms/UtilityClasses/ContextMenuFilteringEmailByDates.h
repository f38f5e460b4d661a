#pragma once

#include "Utils/DateUtils.h"

#include <QtWidgets/QWidget>

class QAbstractButton;
class QDateEdit;
class QToolButton;
class Ui_ContextMenuFilteringEmailByDates;

/// The pop-up panel of a search bar's date button: three fixed periods that end
/// today ("For today", "During Week", "Per Month") and a free period between two
/// dates. It keeps the chosen period, reports every change of it with
/// rangeChanged() and gives its button a short text naming the period through
/// textChanged(). An empty range (null begin) means no date condition.
class ContextMenuFilteringEmailByDates : public QWidget
{
    Q_OBJECT

public:
    ContextMenuFilteringEmailByDates(const QDateTimeRange& range, QWidget* parent = nullptr);
    ~ContextMenuFilteringEmailByDates() override;

    /// Creates the panel (owned by the caller) and ties it to the button: closing
    /// repaints the button, a text change writes the text on the button (text
    /// beside the icon while there is one, icon only otherwise).
    static ContextMenuFilteringEmailByDates* createContextMenu(
        QToolButton* button, const QDateTimeRange& range, QWidget* parent = nullptr);
    /// Shows the panel 5 pixels right of and below the button's bottom-left pixel.
    static void showOnButtonClick(QToolButton* button, ContextMenuFilteringEmailByDates* menu);

    const QDateTimeRange& range() const { return m_range; }

Q_SIGNALS:
    void closed();
    void rangeChanged(const QDateTimeRange& range);
    void textChanged(const QString& text);

protected:
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void onButtonToggled(QAbstractButton* button, bool checked);
    void onDateChanged();

private:
    void setDateEditEnabled(bool enabled);
    void setDateEditDateBy(const QDateTimeRange& range);
    void setDefaultTimeRange(QDateTimeRange& range) const;
    QDateTimeRange rangeFrom(QDateEdit* begin, QDateEdit* end) const;
    void checkButtonFor(const QDateTimeRange& range);

    Ui_ContextMenuFilteringEmailByDates* ui;
    QDateTimeRange m_range;
};
