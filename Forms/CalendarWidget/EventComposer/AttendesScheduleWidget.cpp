/*
 * Builds a chart of attendees' busy periods over a range of whole days and keeps it in step with
 * two date edits. Changing either date starts readSchedule(), which empties the model, gives it
 * the new range and the attendees, and sends a fresh reader off; onScheduleReaderFinished() later
 * adds the busy periods to the same model. The chart only sees the model and a few context
 * properties, so new data or colours reach it through those. setDateTime() moves the edits and the
 * event block without reading, so a caller that wants new data has to call readSchedule()
 * afterwards.
 */
#include "Forms/CalendarWidget/EventComposer/AttendesScheduleWidget.h"

#include "Forms/CalendarWidget/EventComposer/BusyStatusLegend.h"
#include "Forms/CalendarWidget/EventComposer/ScheduleReader.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/FreeBusyData.h"
#include "Calendar/Gantt/GanttModelList.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>

#include <QDateEdit>
#include <QDebug>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QOpenGLContext>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

using namespace Kestrune::Calendars;

namespace {

// A zone id that Qt does not know makes an invalid QTimeZone, and dates built with it would be
// invalid too, so the system's zone takes its place.
QTimeZone applicationZone()
{
    const QTimeZone zone(ApplicationSettings::instance()->getTimeZone());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

// Where no OpenGL context can be made (a headless display) the chart is drawn in software,
// as the calendar views are.
void chooseSceneGraphBackend()
{
    // The static initialiser makes the probe run once per process. The backend can only be chosen
    // before the first Qt Quick window exists, so this has to be called ahead of creating the
    // QQuickWidget.
    static const bool chosen = [] {
        QOpenGLContext probe;
        if (!probe.create()) {
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        }
        return true;
    }();
    Q_UNUSED(chosen)
}

// Hands the condition back, so that callers can join several checks with || and stop at the first
// that fails. The text goes through "%s" so that a percent sign in it is not taken as a format.
bool warnIf(bool failed, const char* condition, const char* message)
{
    if (failed) {
        LibAssertion::Assert(false, condition, message, LIBASSERTION_LOCATION);
        qWarning("%s", message);
    }
    return failed;
}

} // namespace

AttendesScheduleWidget::AttendesScheduleWidget(QWidget* parent)
    : QWidget(parent)
    , m_model(new GanttModelList(this))
{
    setObjectName(QStringLiteral("AttendesScheduleWidget"));
    resize(664, 648);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_controls = new QFrame(this);
    m_controls->setObjectName(QStringLiteral("frControls"));
    auto* controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 16, 20, 8);
    titleRow->setSpacing(6);
    m_title = new QLabel(tr("Schedule"), m_controls);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    titleRow->addWidget(m_title);
    controls->addLayout(titleRow);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->setContentsMargins(16, 8, 20, 24);
    intervalRow->setSpacing(8);
    auto* interval = new QLabel(tr("Search interval"), m_controls);
    interval->setObjectName(QStringLiteral("lblInterval"));
    interval->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    intervalRow->addWidget(interval);
    intervalRow->addSpacing(1);
    const auto dateEdit = [this](const char* name) {
        auto* edit = new QDateEdit(m_controls);
        edit->setObjectName(QString::fromLatin1(name));
        // Wide enough for the whole date in the application font (the form had 92).
        edit->setMinimumSize(110, 28);
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        edit->setCalendarPopup(true);
        // Only the calendar day of these edits is used; start() and end() attach the application's
        // zone to it. UTC has no clock changes that could disturb the day held here.
        edit->setTimeSpec(Qt::UTC);
        edit->setDisplayFormat(tr("dd/MM/yyyy"));
        auto* popup = new QCalendarWidgetExt(this);
        popup->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        popup->setProperty("drawBorder", true);
        edit->setCalendarWidget(popup);
        LibUi::WrapAsPopupMenu2(*edit);
        return edit;
    };
    m_dateStart = dateEdit("dateEditStart");
    m_dateEnd = dateEdit("dateEditEnd");
    intervalRow->addWidget(m_dateStart);
    intervalRow->addWidget(m_dateEnd);
    intervalRow->addStretch(1);
    controls->addLayout(intervalRow);
    layout->addWidget(m_controls);

    chooseSceneGraphBackend();
    m_chart = new QQuickWidget(this);
    m_chart->setObjectName(QStringLiteral("quickWidgetGantt"));
    m_chart->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    m_chart->setFocusPolicy(Qt::NoFocus);
    m_chart->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_chart->setMinimumHeight(240);
    layout->addWidget(m_chart, 1);

    m_legend = new BusyStatusLegend(this);
    m_legend->setObjectName(QStringLiteral("widgetLegend"));
    m_legend->setFixedHeight(46);
    layout->addWidget(m_legend);

    // The names have to exist in the root context before setSource() loads the QML, or its
    // bindings would first be evaluated against undefined names. That is also why updateColors()
    // is called by hand here.
    QQmlContext* context = m_chart->rootContext();
    context->setContextProperty(QStringLiteral("ganttModelList"), m_model);
    context->setContextProperty(QStringLiteral("appSettings"), ApplicationSettings::instance());
    context->setContextProperty(QStringLiteral("$ThemeManager"), ThemeManager::instance());
    updateColors();
    // Queued, so the colours are read after control is back in the event loop and not in the
    // middle of the theme's own signal.
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, &AttendesScheduleWidget::updateColors,
        Qt::QueuedConnection);
    m_chart->setSource(QUrl(QStringLiteral("qrc:/QmlResources/CalendarView/Gantt/Gantt.qml")));
    for (const auto& error : m_chart->errors()) {
        qWarning() << "Schedule chart:" << error.toString();
    }

    // Connected only now, so nothing set up above starts a read. Raising the minimum can push the
    // end date forward, in which case the end's handler runs first and reads as well; the read
    // here then replaces that reader.
    connect(m_dateStart, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        m_dateEnd->setMinimumDate(date);
        readSchedule();
    });
    connect(m_dateEnd, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        m_dateStart->setMaximumDate(date);
        readSchedule();
    });
    connect(m_model, &GanttModelList::eventStartChanged, this, &AttendesScheduleWidget::eventStartChanged);
    connect(m_model, &GanttModelList::eventEndChanged, this, &AttendesScheduleWidget::eventEndChanged);
}

AttendesScheduleWidget::~AttendesScheduleWidget()
{
    // The reader has no parent and may outlive this widget. Only its connections to the widget are
    // cut; the one to its own deleteLater() stays and frees it when it finishes.
    if (m_reader) {
        disconnect(m_reader, nullptr, this, nullptr);
    }
    // The chart goes before the model its bindings read.
    delete m_chart;
}

void AttendesScheduleWidget::updateColors()
{
    ThemeManager* theme = ThemeManager::instance();
    QVariantMap colors;
    colors.insert(QStringLiteral("backgroundLight"), theme->color(ColorName::BgLight));
    colors.insert(QStringLiteral("foregroundLine"), theme->color(ColorName::FgLine));
    colors.insert(QStringLiteral("textMain"), theme->color(ColorName::TxtMain));
    colors.insert(QStringLiteral("textAlt"), theme->color(ColorName::TxtAlt));
    colors.insert(QStringLiteral("accent"), theme->color(ColorName::Accent));
    colors.insert(QStringLiteral("accent20"), theme->color(ColorName::Accent20));
    // The map is handed over as one value, so setting it again is what makes the bindings on it
    // evaluate anew. Changing a single entry of the local map later would not reach the chart.
    m_chart->rootContext()->setContextProperty(QStringLiteral("ganttColors"), colors);
}

void AttendesScheduleWidget::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    if (!agent) {
        // Kept in a named variable because warnIf() takes a bare pointer, which has to stay valid
        // for the whole call.
        const QByteArray message = QStringLiteral("%1 is not valid!")
                                       .arg(QStringLiteral("'agent' of type 'Kestrune::Environment::XIMSSAgent*'"))
                                       .toUtf8();
        warnIf(true, "agent", message.constData());
        return;
    }
    m_agent = agent;
}

void AttendesScheduleWidget::setAttendees(const AttendeeCollection& attendees)
{
    m_attendees = attendees;
    // The order set here is the order in which readSchedule() appends the attendees to the model.
    // Roles are compared by their enum numbers, so renumbering the enum would reorder the chart.
    std::sort(m_attendees.begin(), m_attendees.end(), [](const Attendee& left, const Attendee& right) {
        if (left.getRole() != right.getRole()) {
            return int(left.getRole()) < int(right.getRole());
        }
        return left.getAddress().getPeer().compare(right.getAddress().getPeer(), Qt::CaseInsensitive) < 0;
    });
}

QDateTime AttendesScheduleWidget::start() const
{
    return QDateTime(m_dateStart->date(), QTime(0, 0), applicationZone());
}

QDateTime AttendesScheduleWidget::end() const
{
    // The end is exclusive: with the same day in both edits the interval runs from that midnight
    // to the next one. The day is added to the date and not as 24 hours, so the end stays at
    // midnight when the clocks change in between.
    return QDateTime(m_dateEnd->date().addDays(1), QTime(0, 0), applicationZone());
}

void AttendesScheduleWidget::setReadOnlyTimeBlock(bool readOnly)
{
    m_chart->rootContext()->setContextProperty(QStringLiteral("$isReadOnly"), readOnly);
}

void AttendesScheduleWidget::setVisibleTimeBlock(bool visible)
{
    m_chart->rootContext()->setContextProperty(QStringLiteral("$isVisible"), visible);
}

void AttendesScheduleWidget::setOnlyDiagramVisible(bool only)
{
    m_controls->setVisible(!only);
    m_legend->setVisible(!only);
}

void AttendesScheduleWidget::setDateTime(const QDateTime& start, const QDateTime& end)
{
    // The first failed check ends the call with the edits and the model untouched. Equal start and
    // end are accepted.
    if (warnIf(!start.isValid(), "start.isValid()", "Start date must be valid!")
        || warnIf(!end.isValid(), "end.isValid()", "End date must be valid!")
        || warnIf(!(start <= end), "start <= end", "Start date must be less or equal to end date!")) {
        return;
    }
    {
        // With the signals blocked, the dateChanged handlers do not run, so no read starts for an
        // interval of which only one end has been set.
        const QSignalBlocker blockStart(m_dateStart);
        const QSignalBlocker blockEnd(m_dateEnd);
        // The day depends on the zone: an event at 23:30 UTC on the 10th belongs to the 11th in a
        // zone two hours ahead. The model below gets the exact instants instead, as the block is
        // placed by time and not by day.
        m_dateStart->setDate(start.toTimeZone(applicationZone()).date());
        m_dateEnd->setDate(end.toTimeZone(applicationZone()).date());
    }
    m_model->setEventStart(start);
    m_model->setEventEnd(end);
}

void AttendesScheduleWidget::readSchedule()
{
    const Attendee own(
        Kestrune::Mail::Address(m_agent ? m_agent->peer() : QString(), m_agent ? m_agent->displayName() : QString()));
    // The account is added to the stored list and not to a copy, so attendees() includes it after
    // the first read, and the next read finds it here and does not add it twice.
    if (!m_attendees.contains(own)) {
        m_attendees.prepend(own);
    }
    QList<QString> users;
    for (const Attendee& attendee : qAsConst(m_attendees)) {
        users.append(attendee.getAddress().getPeer());
    }
    // A late result of the previous reader would otherwise add periods of the old interval to the
    // model filled below.
    if (m_reader) {
        disconnect(m_reader, nullptr, this, nullptr);
    }
    // Created without a parent, so that a replaced reader, or one whose widget is gone, can still
    // run to its end and delete itself.
    m_reader = new ScheduleReader(nullptr);
    if (m_agent) {
        m_reader->setAgent(m_agent);
    }
    // Both connections are made before read(), so the finish cannot be missed. deleteLater() only
    // takes effect back in the event loop, which leaves the result readable throughout the slot.
    connect(m_reader, &ScheduleReader::finished, this, &AttendesScheduleWidget::onScheduleReaderFinished);
    connect(m_reader, &ScheduleReader::finished, m_reader, &QObject::deleteLater);
    m_reader->read(users, start(), end());

    m_model->clear();
    m_model->setMinDt(start());
    m_model->setMaxDt(end());
    // Attendees enter the model before any result is there, so one whose schedule never arrives is
    // still listed.
    for (const Attendee& attendee : qAsConst(m_attendees)) {
        m_model->append(attendee);
    }
}

void AttendesScheduleWidget::onScheduleReaderFinished()
{
    // sender() is set only while a signal is calling the slot; a direct call gets null and is
    // turned away.
    auto* reader = qobject_cast<ScheduleReader*>(sender());
    if (warnIf(!reader, "reader", "This method must not be called directly!")) {
        return;
    }
    const QList<FreeBusyData> results = reader->result();
    for (const Attendee& attendee : qAsConst(m_attendees)) {
        // Results are matched by address and not by position, with an exact, case-sensitive
        // comparison against the same strings that were sent as users. An attendee without a
        // result keeps the empty entry made by readSchedule().
        const auto found = std::find_if(results.cbegin(), results.cend(),
            [&](const FreeBusyData& data) { return data.userName() == attendee.getAddress().getPeer(); });
        if (found == results.cend()) {
            continue;
        }
        for (const FreeBusy& period : found->freeBusy()) {
            m_model->append(attendee, GanttModelItem(period.start(), period.end(), period.busyStatus()));
        }
    }
}

void AttendesScheduleWidget::focusInEvent(QFocusEvent* event)
{
    // Focus that enters the page backwards goes on to the end date, the last of the two edits, as
    // the chart takes no focus. Other reasons get the default handling.
    if (event->reason() == Qt::BacktabFocusReason) {
        m_dateEnd->setFocus(Qt::BacktabFocusReason);
        return;
    }
    QWidget::focusInEvent(event);
}

void AttendesScheduleWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A plain QWidget subclass does not draw a style sheet's background or border by itself;
    // drawing PE_Widget through the style does it.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
