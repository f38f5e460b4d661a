#pragma once

#include "Mail/MailTableModel.h"
#include "Mail/MessageTag.h"
#include "Utils/DateUtils.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVector>

class HintDetailsSearch;
class MailSearchWidget;
class MessageTagsFilterWidget;
class QAbstractButton;
class QActionGroup;
class QShortcut;
class QWidget;

/// The controls of the mail page that shape the message list's selection. The
/// page owns them; the filter only reads and connects them. Any of them may be
/// null (its part of the filter is then left alone).
struct MailListFilterControls
{
    QWidget* page = nullptr;
    MailSearchWidget* searchWidget = nullptr;
    QAbstractButton* toolButtonFilterAttachment = nullptr;
    QAbstractButton* toolButtonFilterUnseen = nullptr;
    QAbstractButton* toolButtonFilterFavorite = nullptr;
    QAbstractButton* toolButtonFilterPriority = nullptr;
    QAbstractButton* btnFilterCalendar = nullptr;
    /// Exclusive; the checked action's data is a MailTableModel::Column.
    QActionGroup* sortGroup = nullptr;
    /// Checked: descending.
    QAbstractButton* btnSortDirection = nullptr;
    HintDetailsSearch* detailsHint = nullptr;
    MessageTagsFilterWidget* tagFilter = nullptr;
};

/// The quick filters and the search of the mail page: gathers the quick filter
/// buttons, the sort controls, the search bar with its field filters, the date
/// range of the search bar's date menu and the tag filter, hands them to the
/// page's message list model and reloads it.
///
/// The page creates one, calls initSearchWidget() once and connectControls()
/// once, and hands over each new model with setModel() (after an account
/// change): the new model gets every part at once, the date range and the tags
/// included. The filter alone keeps the quick filter states across runs: the
/// page calls restoreQuickFilters() when it starts and saveQuickFilters() when
/// it goes. GUI thread only.
class MailListFilter : public QObject
{
    Q_OBJECT

public:
    explicit MailListFilter(const MailListFilterControls& controls, QObject* parent = nullptr);
    ~MailListFilter() override;

    /// Applies the whole filter (date range and tags too) to @p model and reloads it.
    void setModel(MailTableModel* model);
    MailTableModel* model() const { return _emailModel; }

    /// Connects the search bar: focus shows and hides the details hint, every text
    /// change reloads, a field filter click reloads while there is a text, a date
    /// range reloads once; Ctrl+F on the page focuses the search field.
    void initSearchWidget();
    /// Connects the quick filter buttons and the sort direction (toggled reloads)
    /// and the tag filter (a selection reloads).
    void connectControls();
    /// True when the search has a text and "Everywhere" is on: the list then spans
    /// all folders and a folder change need not reload it.
    bool isEnableFindEverywhere() const;

    /// Checks the four kept quick filters (attachment, favorite, priority, unseen) as the
    /// settings store last saw them, without reloading; the calendar filter is not kept.
    void restoreQuickFilters();
    /// Writes the checked states of the four kept quick filters to the settings store.
    void saveQuickFilters() const;

    /// The last date range chosen in the search bar's menu (empty: none).
    QDateTimeRange dateTimeRange() const { return _dateRange; }
    QShortcut* searchShortcut() const { return _searchShortcut; }

public Q_SLOTS:
    /// Hands sort, search text with field filters and the quick filter bits to the model and reloads it.
    void applyEmailsFilterFromGui();
    /// Replaces the search by one for @p subject in the subject field, with no quick filter.
    void onSubjectToSearch(const QString& subject);

private Q_SLOTS:
    void onRangeChanged(const QDateTimeRange& range);
    void onTagsSelected(const QVector<Kestrune::Mail::MessageTag>& tags);

private:
    QList<QAbstractButton*> quickFilterButtons() const;
    /// The kept quick filter buttons with their settings keys, in the order they are saved.
    QList<QPair<QAbstractButton*, QString>> keptQuickFilters() const;

    MailListFilterControls _controls;
    QPointer<MailTableModel> _emailModel;
    QDateTimeRange _dateRange;
    QShortcut* _searchShortcut = nullptr;
};
