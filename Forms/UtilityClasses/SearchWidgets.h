#pragma once

#include "Calendar/Models/EventProxyModelBase.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Mail/EmailFindFlag.h"
#include "Utils/DateUtils.h"

#include <LibFontAwesome/Glyph.h>

#include <optional>

class ContextMenuFilteringEmailByDates;

namespace internal {
/// One filter button of the mail search bar.
struct MailFindButtonInfo
{
    EmailFindFlag flag;
    /// The source text (translated in the bar's context), or null for an icon only.
    const char* text;
    std::optional<LibFontAwesome::Glyph> icon;
};
} // namespace internal

/// The mail page's search bar: Everywhere, From, To, Subject, Details and
/// Attachments filters and a date button that opens the date-range menu.
class MailSearchWidget : public SearchWidgetBase
{
    Q_OBJECT

public:
    explicit MailSearchWidget(QWidget* parent = nullptr);
    ~MailSearchWidget() override;

    EmailFindFlags filters() const { return m_filters; }
    /// Whether the Details (message text) filter is checked.
    bool detailsEnabled() const;
    /// The flag of the button, 0 for an unknown id.
    EmailFindFlag emailFindFlagBy(ButtonId id) const;
    /// Makes @p flag the only filter (buttons switched without their signals) and
    /// emits filterButtonClicked(); a flag no button carries changes nothing.
    void setFilter(EmailFindFlag flag);
    ContextMenuFilteringEmailByDates* dateMenu() const { return m_dateMenu; }

Q_SIGNALS:
    void detailsToggled(bool checked);
    void rangeChanged(QDateTimeRange value);

private Q_SLOTS:
    void onFilterClicked(SearchWidgetBase::ButtonId id);

private:
    EmailFindFlags m_filters;
    QMap<ButtonId, EmailFindFlag> m_flags;
    ContextMenuFilteringEmailByDates* m_dateMenu = nullptr;
    bool m_periodChosen = false;
};

/// The contacts page's search bar with its "Everywhere" filter.
class ContactsSearchWidget : public SearchWidgetBase
{
    Q_OBJECT

public:
    explicit ContactsSearchWidget(QWidget* parent = nullptr);
    bool searchEverywhere() const { return m_everywhere; }

private Q_SLOTS:
    void onFilterClicked(SearchWidgetBase::ButtonId id);

private:
    bool m_everywhere = false;
};

/// The calendar page's search bar: Summary, Description and Attendees filters.
class CalendarSearchWidget : public SearchWidgetBase
{
    Q_OBJECT

public:
    explicit CalendarSearchWidget(QWidget* parent = nullptr);
    EventProxyModelBase::CalendarFindFlags filter() const { return m_filter; }

private Q_SLOTS:
    void onFilterClicked(SearchWidgetBase::ButtonId id);

private:
    EventProxyModelBase::CalendarFindFlags m_filter;
    QMap<ButtonId, EventProxyModelBase::CalendarFindFlag> m_flags;
};

/// The storage page's search bar (no filters).
class StorageSearchWidget : public SearchWidgetBase
{
    Q_OBJECT

public:
    explicit StorageSearchWidget(QWidget* parent = nullptr);
};
