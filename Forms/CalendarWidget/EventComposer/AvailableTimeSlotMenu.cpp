/*
 * Offers start times at which no participant is busy, for an event of a given length, three
 * eligible days at a time. The constructor settles the length, the working days and the daily
 * window, then starts the first fetch. Each fetch picks the next days and sends off a reader; when
 * it finishes, the busy periods are cut out of a grid of candidate times and the remaining ones
 * are added to the list. Batches without a free time are skipped a limited number of times before
 * the user is told. _scheduleReadDates holds just the latest batch and marks where the next one
 * begins.
 */
#include "Forms/CalendarWidget/EventComposer/AvailableTimeSlotMenu.h"

#include "Forms/CalendarWidget/EventComposer/FreeTimeSlotWidget.h"
#include "Forms/CalendarWidget/EventComposer/ScheduleReader.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/FreeBusyData.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ButtonMain.h>
#include <LibUi/Loader.h>
#include <LibUi/Separator.h>

#include <QDebug>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Kestrune::Calendars;

namespace {

/// The longest walk for three eligible days; working days repeat every week, so a walk
/// that long means no week day is eligible.
constexpr int MaxDaysWalked = 3 * 7 + 1;

QLabel* textLabel(const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(57);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeManager::instance()->color(ColorName::TxtMain));
    label->setPalette(palette);
    return label;
}

} // namespace

AvailableTimeSlotMenu::AvailableTimeSlotMenu(
    Kestrune::Environment::XIMSSAgent* agent, QList<QString> peers, QDateTime start, QDateTime end, QWidget* parent)
    : QWidget(parent)
    , m_agent(agent)
    , m_participants(std::move(peers))
    , m_start(std::move(start))
    , m_end(std::move(end))
{
    // The parameters have been moved from by now, so the members are used. setupUi() has to follow
    // before anything that shows a message or touches the "Load More" button.
    m_length = m_start.secsTo(m_end);
    setupUi();
    if (m_length <= 0) {
        qWarning("Event duration is 0!");
        // Half an hour stands in for an empty or reversed event, since the length is later a
        // divisor and the step between candidate times.
        m_length = 1800;
    }
    CalendarsManager* calendars = m_agent ? m_agent->getPlugin<CalendarsManager>() : nullptr;
    const auto settings = calendars ? calendars->calendarSettings() : nullptr;
    int dayStart = 0;
    // 86399 seconds is 23:59:59, the last second a QTime can name here. 86400 would wrap round to
    // 00:00 in addSecs() and turn the end of the day into its start, which is also why the
    // preferences are bounded to this value below.
    int dayEnd = 24 * 3600 - 1;
    if (settings) {
        // Only real week days count; anything else in the preference is left out.
        for (const WeekDay day : settings->getWorkDays()) {
            if (int(day) >= Sunday && int(day) <= Saturday && !_workDays.contains(qint32(day))) {
                _workDays.append(qint32(day));
            }
        }
        dayStart = qBound(0, settings->workDayStart(), 24 * 3600 - 1);
        dayEnd = qBound(0, settings->workDayEnd(), 24 * 3600 - 1);
    }
    // The daily window is widened to take in the event's own times. With working hours of 09:00 to
    // 17:00 and an event from 07:30 to 08:30 it becomes 07:30 to 17:00, on every day offered.
    m_workStart = std::min(QTime(0, 0).addSecs(dayStart), m_start.time());
    m_workEnd = std::max(QTime(0, 0).addSecs(dayEnd), m_end.time());
    // Without an agent, a manager or settings the list of working days is still empty, so those
    // cases end in the message too and nothing is fetched.
    if (!_workDays.isEmpty()) {
        connect(m_loadMore, &LibUi::AbstractButton::clicked, this, &AvailableTimeSlotMenu::fetchNextSchedule);
        fetchNextSchedule();
    } else {
        showMessage(tr("Unable to fetch schedule information: Work days are not set!"));
    }
}

QSize AvailableTimeSlotMenu::minimumSizeHint() const
{
    return { 306, 328 };
}

QSize AvailableTimeSlotMenu::sizeHint() const
{
    return minimumSizeHint();
}

int AvailableTimeSlotMenu::currentPage() const
{
    return m_pages->currentIndex();
}

QString AvailableTimeSlotMenu::messageText() const
{
    return m_message->text();
}

// The message page has no button, so once it is shown the user cannot start another fetch from it.
void AvailableTimeSlotMenu::showMessage(const QString& text)
{
    m_message->setText(text);
    m_pages->setCurrentWidget(m_messagePage);
}

void AvailableTimeSlotMenu::fetchNextSchedule()
{
    LIB_ASSERT(!_workDays.isEmpty(), "!_workDays.isEmpty()");
    if (_workDays.isEmpty()) {
        return;
    }
    // Disabled until the result is in, so that clicks cannot start a second read while
    // _scheduleReadDates describes the first.
    m_loadMore->setEnabled(false);
    // The first batch begins on the event's day, later ones on the day after the last day read.
    // After Thursday, Friday and Monday the walk goes on from Tuesday.
    const QDate first = _scheduleReadDates.isEmpty() ? m_start.date() : _scheduleReadDates.last().addDays(1);
    _scheduleReadDates = scheduleDays(first, m_start.date(), _workDays);
    if (_scheduleReadDates.isEmpty()) {
        showMessage(tr("Unable to fetch schedule information: Work days are not set!"));
        return;
    }
    // The reader has no parent and frees itself when it finishes. If the menu is closed earlier,
    // Qt drops the connection to it and the result goes unheard.
    auto* reader = new ScheduleReader(nullptr);
    if (m_agent) {
        reader->setAgent(m_agent);
    }
    connect(reader, &ScheduleReader::finished, this, &AvailableTimeSlotMenu::onScheduleReaderFinished);
    connect(reader, &ScheduleReader::finished, reader, &QObject::deleteLater);
    // calculateTimeSlots() has to choose the zone in the same way; otherwise the busy periods
    // would be read for other hours than those the candidate times stand for.
    const QTimeZone zone = m_start.timeSpec() == Qt::TimeZone ? m_start.timeZone() : QTimeZone::systemTimeZone();
    reader->read(m_participants, _scheduleReadDates, zone);
}

// Collects up to three days from the first one on, taking working days and the event's own day
// even if it is not one. For an event on a Saturday and a Monday to Friday week this gives
// Saturday, Monday and Tuesday. The bound on the walk ends it when too few days qualify, and the
// list is then shorter or empty.
QList<QDate> AvailableTimeSlotMenu::scheduleDays(
    const QDate& first, const QDate& eventDay, const QVector<qint32>& workDays)
{
    QList<QDate> days;
    QDate day = first;
    for (int walked = 0; days.size() < 3 && walked < MaxDaysWalked; ++walked, day = day.addDays(1)) {
        // dayOfWeek() counts from 1 for Monday to 7 for Sunday; the remainder turns Sunday into 0
        // and leaves the others as they are, to match the stored working days.
        const qint32 weekDay = day.dayOfWeek() % 7;
        if (day == eventDay || workDays.contains(weekDay)) {
            days.append(day);
        }
    }
    return days;
}

// Lays candidate times end to end through each day's window, then removes those that collide with
// a busy period. It works from its arguments alone. Days come back in the order given, without
// those that have no time left.
QList<AvailableTimeSlotMenu::DayTimeSlot> AvailableTimeSlotMenu::calculateTimeSlots(const QList<QDate>& days,
    const QList<QPair<QDateTime, QDateTime>>& busy, const QDate& eventDay, const QTime& eventStart,
    const QTime& workStart, const QTime& workEnd, qint64 length, const QTimeZone& zone)
{
    QList<DayTimeSlot> result;
    // Also keeps the division below from dividing by zero.
    if (length <= 0) {
        return result;
    }
    for (const QDate& day : days) {
        DayTimeSlot slot { day, {} };
        // On the event's day nothing before its present start is offered.
        const QTime first = day == eventDay ? std::max(workStart, eventStart) : workStart;
        // The division drops a last slot that would run past the window. From 09:00 to 17:00 is
        // 28800 seconds; at 5400 each that gives 5 slots, the last from 15:00 to 16:30. If the
        // window is already over, the count is not positive and the day gets no times.
        const qint64 count = first.secsTo(workEnd) / length;
        for (qint64 i = 0; i < count; ++i) {
            slot.times.append(first.addSecs(int(i * length)));
        }
        result.append(slot);
    }
    for (const auto& block : busy) {
        for (DayTimeSlot& slot : result) {
            for (auto it = slot.times.begin(); it != slot.times.end();) {
                // The wall clock time becomes an instant in the event's zone, so it compares
                // correctly with busy periods given in another zone.
                const QDateTime begins(slot.day, *it, zone);
                const QDateTime ends = begins.addSecs(length);
                // The comparisons are strict so that slots may touch a busy period: with 10:00 to
                // 11:00 busy, 09:00 to 10:00 stays and 10:30 to 11:30 goes. An exact match fails
                // every strict test, hence the last clause.
                const bool overlaps = (block.first < begins && begins < block.second)
                    || (block.first < ends && ends < block.second) || (begins < block.first && block.first < ends)
                    || (begins < block.second && block.second < ends)
                    || (begins == block.first && ends == block.second);
                // erase() returns the position after the removed time, so the iterator must not be
                // advanced as well.
                it = overlaps ? slot.times.erase(it) : it + 1;
            }
        }
    }
    // Fully booked days are dropped, so an empty result means that the whole batch has no free
    // time. onScheduleReaderFinished() relies on this to decide whether to read on.
    result.erase(
        std::remove_if(result.begin(), result.end(), [](const DayTimeSlot& slot) { return slot.times.isEmpty(); }),
        result.end());
    return result;
}

QList<AvailableTimeSlotMenu::DayTimeSlot> AvailableTimeSlotMenu::calculateTimeSlots(ScheduleReader* reader) const
{
    LIB_ASSERT(!_scheduleReadDates.isEmpty(), "!_scheduleReadDates.isEmpty()");
    // The periods of all participants go into one list, so a single busy person is enough to block
    // a time. Any status other than FREE counts as busy; a participant with empty data blocks
    // nothing.
    QList<QPair<QDateTime, QDateTime>> busy;
    for (const FreeBusyData& data : reader->result()) {
        if (data.isEmpty()) {
            continue;
        }
        for (const FreeBusy& period : data.freeBusy()) {
            if (period.busyStatus() != BusyStatus::FREE) {
                busy.append({ period.start(), period.end() });
            }
        }
    }
    // The days and times are the event's wall clock, in the event's zone (the application's).
    const QTimeZone zone = m_start.timeSpec() == Qt::TimeZone ? m_start.timeZone() : QTimeZone::systemTimeZone();
    return calculateTimeSlots(
        _scheduleReadDates, busy, m_start.date(), m_start.time(), m_workStart, m_workEnd, m_length, zone);
}

void AvailableTimeSlotMenu::onScheduleReaderFinished()
{
    auto* reader = qobject_cast<ScheduleReader*>(sender());
    if (!reader) {
        LIB_ASSERT(reader, "This method must not be called directly!");
        qWarning("This method must not be called directly!");
        return;
    }
    const QList<DayTimeSlot> found = calculateTimeSlots(reader);
    // After an empty batch the next three days are tried at once. The counter admits three such
    // retries, so up to four batches, or twelve days, are read before giving up.
    if (found.isEmpty() && m_retries <= 2) {
        ++m_retries;
        fetchNextSchedule();
        return;
    }
    // The message appears only if no batch has ever filled the list. When "Load More" finds
    // nothing, the earlier times stay and the button is enabled again.
    if (m_slots->count() == 0 && found.isEmpty()) {
        const QDate last = _scheduleReadDates.isEmpty() ? m_start.date() : _scheduleReadDates.last();
        showMessage(tr("No free slots until %1").arg(last.toString(QStringLiteral("dd.MM.yyyy"))));
        return;
    }
    // Reset so that the next click on "Load More" has the full number of retries.
    m_retries = 0;
    m_loadMore->setEnabled(true);
    for (const DayTimeSlot& day : found) {
        // The count covers earlier batches too, so a separator also falls between the last day of
        // one batch and the first of the next, but not above the very first day.
        if (m_slots->count() > 0) {
            m_slots->addWidget(new LibUi::Separator(this));
        }
        auto* widget = new FreeTimeSlotWidget(day.day, day.times, this);
        connect(widget, &FreeTimeSlotWidget::timeSelected, this, &AvailableTimeSlotMenu::timeSelected);
        m_slots->addWidget(widget);
    }
    m_pages->setCurrentWidget(m_listPage);
}

void AvailableTimeSlotMenu::setupUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    // currentPage() reports the index in this stack, which follows the order of the addWidget()
    // calls: loading 0, message 1, list 2.
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_loadingPage = new QWidget(m_pages);
    auto* loading = new QVBoxLayout(m_loadingPage);
    loading->setContentsMargins(16, 8, 16, 8);
    loading->setSpacing(4);
    loading->addStretch(1);
    loading->addWidget(new LibUi::Loader(LibUi::Loader::SizePreset::Size32, m_loadingPage), 0, Qt::AlignCenter);
    loading->addWidget(textLabel(tr("Loading Schedule..."), 12, m_loadingPage));
    loading->addStretch(1);
    m_pages->addWidget(m_loadingPage);

    m_messagePage = new QWidget(m_pages);
    auto* messageLayout = new QVBoxLayout(m_messagePage);
    messageLayout->setContentsMargins(16, 8, 16, 8);
    auto* inner = new QWidget(m_messagePage);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setSpacing(8);
    auto* icon = new QLabel(inner);
    icon->setPixmap(LibFontAwesome::RasterizeSolid(
        static_cast<LibFontAwesome::Glyph>(0xE417), ThemeManager::instance()->color(ColorName::Warning), 48));
    icon->setAlignment(Qt::AlignHCenter);
    innerLayout->addWidget(icon);
    m_message = textLabel(QString(), 14, inner);
    m_message->setObjectName(QStringLiteral("lblSlotMessage"));
    innerLayout->addWidget(m_message);
    messageLayout->addWidget(inner, 0, Qt::AlignCenter);
    m_pages->addWidget(m_messagePage);

    m_listPage = new QScrollArea(m_pages);
    m_listPage->setWidgetResizable(true);
    m_listPage->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(m_listPage);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The days have a layout of their own, apart from the button and its separator, because
    // onScheduleReaderFinished() takes a count of 0 in it to mean that nothing has been found yet.
    auto* list = new QWidget(content);
    m_slots = new QVBoxLayout(list);
    m_slots->setContentsMargins(0, 0, 0, 0);
    m_slots->setSpacing(0);
    contentLayout->addWidget(list);
    contentLayout->addWidget(new LibUi::Separator(content));
    auto* more = new QWidget(content);
    auto* moreLayout = new QVBoxLayout(more);
    moreLayout->setContentsMargins(16, 4, 16, 8);
    m_loadMore = new LibUi::ButtonMain(more);
    m_loadMore->setObjectName(QStringLiteral("btnLoadMore"));
    m_loadMore->setText(tr("Load More"));
    m_loadMore->setFontAwesomeIcon(static_cast<LibFontAwesome::Glyph>(0xF021));
    moreLayout->addWidget(m_loadMore);
    contentLayout->addWidget(more);
    // Takes up the spare height, so that a short list stays at the top.
    contentLayout->addStretch(1);
    m_listPage->setWidget(content);
    m_pages->addWidget(m_listPage);
    m_pages->setCurrentWidget(m_loadingPage);
}

void AvailableTimeSlotMenu::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ThemeManager::instance()->color(ColorName::FgLine));
    painter.setBrush(ThemeManager::instance()->color(ColorName::BgMedium));
    // The half pixel inset centres the one pixel outline on whole pixels and keeps it inside the
    // widget, where it would otherwise be blurred or cut off at the edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 8, 8);
}
