/*
 * Specialises the search bar for mail, contacts, calendar and storage by giving each its
 * placeholder and, except for storage, its filter buttons. Mail and calendar map button ids to
 * search flags and keep the chosen flags as a bit set, which a click updates through
 * filterButtonClicked(); contacts needs just one boolean. The mail bar also has a date button,
 * whose panel reports a period by its own signal and can hold the bar active.
 */
#include "Forms/UtilityClasses/SearchWidgets.h"

#include "Forms/UtilityClasses/ContextMenuFilteringEmailByDates.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Logging/LoggerRegistry.h"

#include <QtCore/QVector>

MailSearchWidget::MailSearchWidget(QWidget* parent)
    : SearchWidgetBase(parent)
{
    // QT_TR_NOOP marks a source under the enclosing class, so the context string has to be that
    // class name for the translation to be found.
    setTranslatedPlaceholder("MailSearchWidget", QT_TR_NOOP("Search Mails"));
    const QVector<internal::MailFindButtonInfo> rows = {
        { EmailFindEverywhere, QT_TR_NOOP("Everywhere"), std::nullopt },
        { EmailFindSender, QT_TR_NOOP("From"), std::nullopt },
        { EmailFindRecipients, QT_TR_NOOP("To"), std::nullopt },
        { EmailFindSubject, QT_TR_NOOP("Subject"), std::nullopt },
        { EmailFindMessageText, QT_TR_NOOP("Details"), std::nullopt },
        { EmailFindAttachmentNames, QT_TR_NOOP("Attachments"), std::nullopt },
        { EmailFindDateRange, nullptr, LibFontAwesome::Glyph(0xF073) },
    };
    for (const internal::MailFindButtonInfo& row : rows) {
        const ButtonId id = addButton();
        QFontIconButton* button = buttonInstance(id);
        if (!button)
            continue;
        if (row.text)
            setTranslatedButtonText(id, "MailSearchWidget", row.text);
        if (row.icon)
            button->setIcon(*row.icon);
        if (row.flag == EmailFindDateRange) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            // A non-checkable button stays in the row of an active bar however narrow it gets, so
            // the date panel keeps its anchor.
            button->setCheckable(false);
            m_dateMenu = ContextMenuFilteringEmailByDates::createContextMenu(button, QDateTimeRange(), nullptr);
            connect(m_dateMenu, &ContextMenuFilteringEmailByDates::rangeChanged, this, &MailSearchWidget::rangeChanged);
            // The panel's range() holds today's full day before any choice, so
            // whether a period is chosen is taken from what it has reported.
            connect(m_dateMenu, &ContextMenuFilteringEmailByDates::rangeChanged, this,
                [this](const QDateTimeRange& range) { m_periodChosen = !range.begin().isNull(); });
            // Closing without a chosen period returns the bar to the usual rule of focus or text.
            // With a period chosen nothing changes here, so the bar is not made inactive while the
            // period applies.
            connect(m_dateMenu, &ContextMenuFilteringEmailByDates::closed, this, [this] {
                if (!m_periodChosen)
                    setAlwaysActive(false);
            });
            connect(button, &QToolButton::clicked, this, [this, button] {
                ContextMenuFilteringEmailByDates::showOnButtonClick(button, m_dateMenu);
                setAlwaysActive(true);
            });
        }
        m_flags.insert(id, row.flag);
    }
    connect(this, &SearchWidgetBase::filterButtonClicked, this, &MailSearchWidget::onFilterClicked);
}

MailSearchWidget::~MailSearchWidget()
{
    // Deleted before the base class destructor deletes the filter buttons, one of which the menu
    // was created for.
    delete m_dateMenu;
}

bool MailSearchWidget::detailsEnabled() const
{
    // The map is keyed by button id, so finding a button by its flag takes a walk over the values.
    for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it) {
        if (it.value() == EmailFindMessageText) {
            QFontIconButton* button = buttonInstance(it.key());
            return button && button->isChecked();
        }
    }
    return false;
}

EmailFindFlag MailSearchWidget::emailFindFlagBy(ButtonId id) const
{
    // An unknown id gives flag 0, which changes nothing in onFilterClicked(), whether it is added
    // or removed.
    return m_flags.value(id, EmailFindFlag(0));
}

// The button has already toggled when this runs, so isChecked() is the new state. With From and
// Subject on, a click on From leaves Subject alone.
void MailSearchWidget::onFilterClicked(SearchWidgetBase::ButtonId id)
{
    const EmailFindFlag flag = emailFindFlagBy(id);
    QFontIconButton* button = buttonInstance(id);
    if (button && button->isChecked())
        m_filters |= flag;
    else
        m_filters &= ~EmailFindFlags(flag);
}

// Makes one filter the only active one. The button is looked up before anything changes, so a flag
// without a button is logged and leaves the present choice intact.
void MailSearchWidget::setFilter(EmailFindFlag flag)
{
    ButtonId found = InvalidId;
    for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it) {
        if (it.value() == flag) {
            found = it.key();
            break;
        }
    }
    if (found == InvalidId) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Get button by '{}' = '{} failed!",
            "EmailFindFlag", int(flag));
        return;
    }
    m_filters = flag;
    processButtons([](QFontIconButton* button) {
        // setChecked() would emit toggled() for each button that changes; blocking it keeps
        // listeners from seeing the states in between, and the one signal at the end reports the
        // result.
        const QSignalBlocker blocker(button);
        button->setChecked(false);
    });
    if (QFontIconButton* button = buttonInstance(found)) {
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
    Q_EMIT filterButtonClicked(found);
}

ContactsSearchWidget::ContactsSearchWidget(QWidget* parent)
    : SearchWidgetBase(parent)
{
    setTranslatedPlaceholder("ContactsSearchWidget", QT_TR_NOOP("Search Contacts"));
    // The id need not be kept: this is the only filter button the class adds, so onFilterClicked()
    // takes each click as being for it.
    setTranslatedButtonText(addButton(), "ContactsSearchWidget", QT_TR_NOOP("Everywhere"));
    connect(this, &SearchWidgetBase::filterButtonClicked, this, &ContactsSearchWidget::onFilterClicked);
}

void ContactsSearchWidget::onFilterClicked(SearchWidgetBase::ButtonId id)
{
    QFontIconButton* button = buttonInstance(id);
    m_everywhere = button && button->isChecked();
}

CalendarSearchWidget::CalendarSearchWidget(QWidget* parent)
    : SearchWidgetBase(parent)
{
    setTranslatedPlaceholder("CalendarSearchWidget", QT_TR_NOOP("Search Events"));
    const QVector<QPair<EventProxyModelBase::CalendarFindFlag, const char*>> rows = {
        { EventProxyModelBase::FindSummary, QT_TR_NOOP("Summary") },
        { EventProxyModelBase::FindDescription, QT_TR_NOOP("Description") },
        { EventProxyModelBase::FindAttendees, QT_TR_NOOP("Attendees") },
    };
    for (const auto& row : rows) {
        const ButtonId id = addButton();
        setTranslatedButtonText(id, "CalendarSearchWidget", row.second);
        m_flags.insert(id, row.first);
    }
    connect(this, &SearchWidgetBase::filterButtonClicked, this, &CalendarSearchWidget::onFilterClicked);
}

void CalendarSearchWidget::onFilterClicked(SearchWidgetBase::ButtonId id)
{
    // The flag falls back to 0 for an id not in the map, and m_filter then keeps its value in both
    // branches.
    const EventProxyModelBase::CalendarFindFlag flag = m_flags.value(id, EventProxyModelBase::CalendarFindFlag(0));
    QFontIconButton* button = buttonInstance(id);
    if (button && button->isChecked())
        m_filter |= flag;
    else
        m_filter &= ~EventProxyModelBase::CalendarFindFlags(flag);
}

// Adds no filter buttons, so the active state affects only the bar's look.
StorageSearchWidget::StorageSearchWidget(QWidget* parent)
    : SearchWidgetBase(parent)
{
    setTranslatedPlaceholder("StorageSearchWidget", QT_TR_NOOP("Search in Storage"));
}
