/*
 * Loads the print scene of the chosen view, gives it the page's width in printer pixels, and
 * passes a grabbed picture of it to the composer. The constructor picks the scene and setSource
 * loads it, which ends in onPageSizeUpdated; from there a capture follows, at once or after a
 * delay. The preview and the printer are both served from the last captured picture, so a change
 * in the scene shows only after another capture.
 */
#include "Forms/CalendarWidget/Print/CalendarViewPrinterDialog.h"

#include "Application/ShellUi/ShownNames.h"
#include "Forms/CalendarWidget/CalendarEventMenu.h"

#include "Forms/CalendarWidget/Print/CalendarPrintPageComposer.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

CalendarViewPrinterDialog::CalendarViewPrinterDialog(
    CalendarViews::CalendarView view, CalendarAggregateModel* model, QWidget* parent)
    : PrinterDialog(parent)
    , m_view(view)
    , m_composer(new CalendarPrintPageComposer(this))
{
    setObjectName(QStringLiteral("CalendarViewPrinterDialog"));
    // The views' names from outside (the event tips).
    ShownNames::registerType();
    m_scene = new QQuickWidget(ui->scrollArea);
    m_scene->setObjectName(QStringLiteral("printScene"));
    m_scene->setResizeMode(QQuickWidget::SizeViewToRootObject);
    ui->scrollArea->setWidgetResizable(false);
    ui->scrollArea->setWidget(m_scene);

    // The context properties are set before setSource loads a scene, since its bindings look these
    // names up while it is being created.
    QQmlContext* context = m_scene->engine()->rootContext();
    CalendarEventMenu::prepareScene(*context);
    // With the name defined as null, a scene that mentions it reads null where an undefined name
    // would raise a reference error.
    context->setContextProperty(QStringLiteral("calendarWidget"), nullptr);
    context->setContextProperty(QStringLiteral("calendarModel"), model);

    // Without an agent or its connection info the composer keeps empty names, and the header shows
    // just the page number.
    if (auto* agent = AgentManager::instance()->getCurrentAgent(); agent && agent->getConnectionInfo()) {
        m_composer->setHeaderParameters(
            agent->getConnectionInfo()->getRealName(), agent->getConnectionInfo()->getUserName());
    }
    // The direct connection runs this slot inside the composer's print call, before print returns.
    connect(
        m_composer, &CalendarPrintPageComposer::error, this,
        [this](const QString& message) {
            StyledMessageBox::warning(this, tr("Print Preview"),
                tr("Failed to prepare print preview due to %1").arg(message), QMessageBox::Ok);
        },
        Qt::DirectConnection);

    const QString base = QStringLiteral("qrc:/QmlResources/CalendarView/");
    switch (view) {
    case CalendarViews::List:
        // The list scene names no header item, so the composer's row offset stays 0.
        setSource(QUrl(base + QStringLiteral("PrintCalendarListView.qml")), QStringLiteral("ListView"), QString(),
            QPageLayout::Portrait);
        break;
    case CalendarViews::Day:
    case CalendarViews::Week:
        setSource(QUrl(base + QStringLiteral("PrintCalendarWeekView.qml")), QStringLiteral("TimeLine"),
            QStringLiteral("WeekHeader"), QPageLayout::Portrait);
        // The root item exists only once setSource has loaded the scene, and is null if loading
        // failed. The first capture waits for a timer, so a day count set here is still in time
        // for it.
        if (QQuickItem* root = rootObject()) {
            root->setProperty("countDays", view == CalendarViews::Week ? 7 : 1);
        }
        break;
    case CalendarViews::Month:
        setSource(QUrl(base + QStringLiteral("PrintCalendarMonthView.qml")), QStringLiteral("MonthViewContent"),
            QStringLiteral("MonthViewHeader"), QPageLayout::Landscape);
        break;
    }
}

CalendarViewPrinterDialog::~CalendarViewPrinterDialog()
{
    // The scene holds proxies of the page's model: it goes first.
    delete m_scene;
    m_scene = nullptr;
}

QQuickItem* CalendarViewPrinterDialog::rootObject() const
{
    return m_scene ? m_scene->rootObject() : nullptr;
}

void CalendarViewPrinterDialog::setCurrentDate(const QDate& date)
{
    if (QQuickItem* root = rootObject()) {
        QDate first = date;
        if (m_view == CalendarViews::Week) {
            // The week of the date, from the account's first weekday (0 Monday to 6 Sunday).
            const int firstWeekDay = root->property("firstWeekDay").toInt();
            // Adding 7 keeps the remainder from going negative. For a Wednesday (3) and weeks
            // starting on Sunday (6), (3 - 1 - 6 + 7) % 7 is 3, and three days back is Sunday; a
            // Sunday in weeks starting on Monday goes back 6 days.
            first = date.addDays(-((date.dayOfWeek() - 1 - firstWeekDay + 7) % 7));
        }
        root->setProperty("currentDate", QDateTime(date, QTime(0, 0), Qt::LocalTime));
        root->setProperty("firstDay", QDateTime(first, QTime(0, 0), Qt::LocalTime));
    }
}

void CalendarViewPrinterDialog::setSource(
    const QUrl& url, const QString& contentName, const QString& headerName, QPageLayout::Orientation orientation)
{
    (orientation == QPageLayout::Landscape ? ui->toolButtonLandscape : ui->toolButtonPortrait)->setChecked(true);
    // The orientation has to be set before onPageSizeUpdated runs below, because the paint width
    // it reads depends on it.
    m_printer.setPageOrientation(orientation);
    m_scene->setSource(url);
    auto* agent = AgentManager::instance()->getCurrentAgent();
    auto* manager = agent ? agent->getPlugin<CalendarsManager>() : nullptr;
    if (manager) {
        CalendarViews::updateQmlCalendarSettings(rootObject(), manager->calendarSettings());
    }
    // The names must reach the composer before the next capture, which is when it searches the
    // scene for them.
    m_composer->setQmlObjects(contentName, headerName);
    onPageSizeUpdated();
}

void CalendarViewPrinterDialog::onPageSizeUpdated()
{
    if (QQuickItem* root = rootObject()) {
        // One scene pixel stands for one printer pixel: the composer draws the picture unscaled
        // and crops it at the paint width.
        root->setProperty("width", m_printer.pageLayout().paintRectPixels(m_printer.resolution()).width());
    }
    // Index 1 is the preview page, which onUpdatePagePreview switches to after the first capture.
    // From then on a new page size is captured at once.
    if (ui->stackedWidget->currentIndex() == 1) {
        onUpdatePagePreview();
        return;
    }
    // The first time, the scene is laid out and drawn before it is captured.
    QTimer::singleShot(1000, this, [this] {
        if (m_loadPlaceholder) {
            m_loadPlaceholder->hide();
        }
    });
    // Both timers have the dialog as their context, so they do not fire once it is destroyed.
    QTimer::singleShot(1000, this, &CalendarViewPrinterDialog::onUpdatePagePreview);
}

void CalendarViewPrinterDialog::capture()
{
    // The root goes first, as setContentImage reads the row positions from it together with the
    // picture.
    m_composer->setRootObject(rootObject());
    QImage image = m_scene->grabFramebuffer();
    // Turning the picture itself grey makes the preview show what a greyscale print will look
    // like.
    if (m_printer.colorMode() == QPrinter::GrayScale) {
        image = image.convertToFormat(QImage::Format_Grayscale8, Qt::MonoOnly);
    }
    m_composer->setContentImage(image);
}

void CalendarViewPrinterDialog::onUpdatePagePreview()
{
    // The capture comes before updatePreview so that the repainted pages use the new picture.
    capture();
    ui->labelPageCount->setText(QStringLiteral("-"));
    m_preview->updatePreview();
    ui->stackedWidget->setCurrentIndex(1);
}

void CalendarViewPrinterDialog::paintPage(QPrinter* printer)
{
    m_composer->print(printer);
}
