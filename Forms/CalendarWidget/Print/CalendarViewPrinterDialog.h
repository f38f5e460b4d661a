#pragma once

// The print preview of a calendar view.

#include "Forms/CalendarWidget/CalendarViews.h"
#include "Print/PrinterDialog.h"

#include <QPageLayout>

class CalendarAggregateModel;
class CalendarPrintPageComposer;
class QQuickItem;
class QQuickWidget;

/// Prints the list, day, week or month view as a picture: a print variant of the view's QML
/// scene is laid out at the page's width, captured, and cut into pages by the composer.
/// The day view prints the chosen day, the week view the seven days of its week side by
/// side; the month view prints in landscape.
class CalendarViewPrinterDialog : public PrinterDialog
{
    Q_OBJECT

public:
    CalendarViewPrinterDialog(
        CalendarViews::CalendarView view, CalendarAggregateModel* model, QWidget* parent = nullptr);
    ~CalendarViewPrinterDialog() override;

    /// The day the print shows (its week for the week view, its month for the month view).
    void setCurrentDate(const QDate& date);
    QQuickItem* rootObject() const;
    CalendarPrintPageComposer* composer() const { return m_composer; }
    /// Captures the scene as it is now (the preview does so once the scene is drawn).
    void capture();

private Q_SLOTS:
    void onPageSizeUpdated() override;
    void paintPage(QPrinter* printer) override;
    void onUpdatePagePreview() override;

private:
    void setSource(
        const QUrl& url, const QString& contentName, const QString& headerName, QPageLayout::Orientation orientation);

    CalendarViews::CalendarView m_view;
    CalendarPrintPageComposer* m_composer = nullptr;
    QQuickWidget* m_scene = nullptr;
};
