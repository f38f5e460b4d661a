/*
 * Adapts Qt's month calendar to the application's theme and to the working days of the current
 * account. The constructor and both AgentManager signals lead to onAgentChanged, which hooks up
 * the current agent's preference manager and has readWorkDays parse its XML into m_workDays. Later
 * changes of that preference arrive through onPrefUpdated and take the same path. paintCell reads
 * m_workDays to choose the number's colour, while showEvent styles the weekday header and the
 * navigation buttons each time the widget is shown.
 */
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>
#include <QtXml/QDomDocument>

namespace {

const QString WorkDaysKey = QStringLiteral("WorkDays");

// Looks for an English three-letter abbreviation anywhere in the text, ignoring case, and takes
// the first table entry that matches: "monday" gives Qt::Monday. Text that matches none of the six
// entries, empty text included, gives Qt::Sunday, so a caller cannot tell Sunday from unknown
// input.
Qt::DayOfWeek dayFromText(const QString& text)
{
    static const QPair<const char*, Qt::DayOfWeek> days[] = {
        { "Mon", Qt::Monday },
        { "Tue", Qt::Tuesday },
        { "Wed", Qt::Wednesday },
        { "Thu", Qt::Thursday },
        { "Fri", Qt::Friday },
        { "Sat", Qt::Saturday },
    };
    for (const auto& day : days) {
        if (text.contains(QLatin1String(day.first), Qt::CaseInsensitive))
            return day.second;
    }
    return Qt::Sunday;
}

/// The account's preference store. Plug-ins of an agent are its children here;
/// the agent's plug-in registry takes this over.
PrefSettingsManager* prefManagerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<PrefSettingsManager>() : nullptr;
}

} // namespace

QCalendarWidgetExt::QCalendarWidgetExt(QWidget* parent)
    : QCalendarWidget(parent)
    , m_theme(ThemeManager::instance())
{
    // event() restores this week start after a locale change, so the value set here outlives a
    // language switch.
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(false);
    setNavigationBarVisible(true);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The fixed vertical policy makes layouts hold the height at the 300 pixels of sizeHint(),
    // while the width may still grow or shrink.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Both signals run the same slot, since the current agent, or its preference manager, may
    // become available only after this widget has been built.
    connect(AgentManager::instance(), &AgentManager::agentAdded, this, &QCalendarWidgetExt::onAgentChanged);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &QCalendarWidgetExt::onAgentChanged);
    onAgentChanged();
}

QSize QCalendarWidgetExt::sizeHint() const
{
    return minimumSizeHint();
}

QSize QCalendarWidgetExt::minimumSizeHint() const
{
    return QSize(300, 300);
}

void QCalendarWidgetExt::readWorkDays(PrefSettingsManager* manager)
{
    if (!manager)
        return;
    const QString text
        = manager->isDefault(WorkDaysKey) ? manager->defaultValue(WorkDaysKey) : manager->value(WorkDaysKey);
    // No value (the server gave none, or not yet): the days stay, and nothing was unreadable.
    if (text.trimmed().isEmpty())
        return;
    // The text is parsed before m_workDays is touched, so unreadable XML is logged and the days
    // read earlier stay in force.
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &error, &line, &column)) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(),
            "invalid xml {} ; Error {} ; Line: {} ; Column: {}", text.toStdString(), error.toStdString(), line, column);
        return;
    }
    m_workDays.clear();
    // The days are the children of the document's first node, each holding its name as text:
    // <d><i>Mon</i><i>Tue</i></d> gives Monday and Tuesday. A child without text has an empty node
    // value and counts as Sunday through dayFromText. Duplicates are kept, which makes no
    // difference to the contains() test in paintCell.
    const QDomNodeList nodes = document.firstChild().childNodes();
    for (int i = 0; i < nodes.size(); ++i)
        m_workDays.append(dayFromText(nodes.at(i).firstChild().nodeValue()));
}

// Takes the manager from sender(), so it works only as a slot run by a signal. In a direct call
// sender() is null, and readWorkDays then changes nothing.
void QCalendarWidgetExt::onPrefUpdated(const QString& parameterName)
{
    if (parameterName == WorkDaysKey)
        readWorkDays(qobject_cast<PrefSettingsManager*>(sender()));
}

void QCalendarWidgetExt::onAgentChanged()
{
    PrefSettingsManager* manager = prefManagerOf(AgentManager::instance()->getCurrentAgent());
    if (!manager)
        return;
    // The old connection goes first. Otherwise the slot would run twice for one change when both
    // signals report the same manager, and a former account's manager could still overwrite the
    // days.
    if (m_prefConnection)
        disconnect(m_prefConnection);
    m_prefConnection = connect(manager, &PrefSettingsManager::prefUpdated, this, &QCalendarWidgetExt::onPrefUpdated);
    readWorkDays(manager);
}

bool QCalendarWidgetExt::event(QEvent* event)
{
    if (event->type() != QEvent::LocaleChange)
        return QCalendarWidget::event(event);
    // Qt starts the weeks on the new locale's first day (Sunday in English); the week start is
    // the account's, whatever the language.
    const Qt::DayOfWeek firstDay = firstDayOfWeek();
    // The first day is saved before this call and set again after it, because the base class
    // handles the locale change by replacing it.
    const bool handled = QCalendarWidget::event(event);
    setFirstDayOfWeek(firstDay);
    return handled;
}

// Draws only the style's PE_Widget primitive, which is how a QWidget subclass gets its style sheet
// background. The header, cells and buttons are child widgets and paint themselves.
void QCalendarWidgetExt::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void QCalendarWidgetExt::showEvent(QShowEvent* event)
{
    // Theme colours are fetched anew at each show. These text formats reach only the header row,
    // since paintCell draws the day numbers with its own pens.
    QTextCharFormat format;
    format.setForeground(m_theme->color(ColorName::TxtAlt));
    format.setFontCapitalization(QFont::Capitalize);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        setWeekdayTextFormat(Qt::DayOfWeek(day), format);
    // The row of weekday names on the theme's background, not the system's.
    QTextCharFormat header = headerTextFormat();
    header.setForeground(m_theme->color(ColorName::TxtAlt));
    header.setBackground(m_theme->color(ColorName::BgLight));
    header.setFontCapitalization(QFont::Capitalize);
    setHeaderTextFormat(header);

    const QColor arrows = m_theme->color(ColorName::TxtAlt);
    // The navigation buttons are reachable only by the object names Qt gives them, so each lookup
    // is checked and a button that is not found is left out.
    if (auto* previous = findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIconSize(QSize(16, 16));
        previous->setIcon(
            LibFontAwesome::ConstructIcon(LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF053), arrows));
    }
    if (auto* next = findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIconSize(QSize(16, 16));
        next->setIcon(
            LibFontAwesome::ConstructIcon(LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF054), arrows));
    }
    if (auto* month = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) {
        QString text = month->text();
        if (!text.isEmpty()) {
            // Some locales write month names in lower case: "janvier" becomes "Janvier".
            text[0] = text.at(0).toUpper();
            month->setText(text);
        }
    }
    QCalendarWidget::showEvent(event);
}

// Draws the number first and the circle over it. Days off and days outside the shown month get a
// muted pen; a working day in the month keeps the pen the painter came with. save() and restore()
// keep the font, pens and brush from leaking into the next cell.
void QCalendarWidgetExt::paintCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    painter->save();
    painter->setFont(QFont(QStringLiteral("Open Sans")));
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    const QString number = QString::number(date.day());
    if (inMonth && !m_workDays.contains(Qt::DayOfWeek(date.dayOfWeek()))) {
        painter->setPen(m_theme->color(ColorName::TxtAlt));
    } else if (!inMonth) {
        painter->setPen(m_theme->color(ColorName::TxtMain30));
    }
    painter->drawText(rect, Qt::AlignCenter, number);

    // A 24 pixel square centred in the cell: in a cell 42 wide it starts (42 - 24) / 2 = 9 pixels
    // from the left. The corner radius of 12, half its side, turns it into a circle.
    const QRect circle(rect.left() + (rect.width() - 24) / 2, rect.top() + (rect.height() - 24) / 2, 24, 24);
    if (date == selectedDate()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_theme->color(ColorName::Accent));
        painter->drawRoundedRect(circle, 12, 12);
        painter->setPen(m_theme->color(ColorName::FgSelected));
        // The filled circle has covered the number, so it is drawn again in the selection's text
        // colour. Selection is tested before today, so a selected today gets only this look.
        painter->drawText(rect, Qt::AlignCenter, number);
    } else if (date == QDate::currentDate()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_theme->color(ColorName::Accent30));
        painter->drawRoundedRect(circle, 12, 12);
    }
    painter->restore();
}
