/*
 * Gathers the state of the mail page's filter controls, pushes it into the message list model and
 * reloads that with select(). The buttons, the sort direction and the search text run through
 * applyEmailsFilterFromGui(), which reads the controls afresh; the date range and the tags have
 * slots of their own that leave the other parts as they are. Only the date range is stored here,
 * the rest is read back from the controls, and from both setModel() brings a new model up to date.
 */
#include "Forms/MailWidget/MailListFilter.h"

#include "Forms/MailWidget/MessageTagsFilterWidget.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailTableModel.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAction>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QShortcut>

using Kestrune::Mail::MessageTag;

namespace {
// A renamed key loses the state saved under the old one, and that filter then starts unchecked.
const QString kFilterAttachmentKey = QStringLiteral("MailWidget/FilterFlagAttachment");
const QString kFilterFavoriteKey = QStringLiteral("MailWidget/FilterFlagFavorite");
const QString kFilterPriorityKey = QStringLiteral("MailWidget/FilterFlagPriority");
const QString kFilterUnseenKey = QStringLiteral("MailWidget/FilterFlagUnseen");
} // namespace

MailListFilter::MailListFilter(const MailListFilterControls& controls, QObject* parent)
    : QObject(parent)
    , _controls(controls)
{
}

MailListFilter::~MailListFilter() = default;

// Includes the calendar button, unlike keptQuickFilters(), so it reloads and resets like the
// others although its state is not saved.
QList<QAbstractButton*> MailListFilter::quickFilterButtons() const
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : { _controls.toolButtonFilterAttachment, _controls.toolButtonFilterUnseen,
             _controls.toolButtonFilterFavorite, _controls.toolButtonFilterPriority, _controls.btnFilterCalendar }) {
        if (button)
            buttons << button;
    }
    return buttons;
}

QList<QPair<QAbstractButton*, QString>> MailListFilter::keptQuickFilters() const
{
    QList<QPair<QAbstractButton*, QString>> kept;
    for (const auto& pair : { qMakePair(_controls.toolButtonFilterAttachment, kFilterAttachmentKey),
             qMakePair(_controls.toolButtonFilterFavorite, kFilterFavoriteKey),
             qMakePair(_controls.toolButtonFilterPriority, kFilterPriorityKey),
             qMakePair(_controls.toolButtonFilterUnseen, kFilterUnseenKey) }) {
        if (pair.first)
            kept << pair;
    }
    return kept;
}

void MailListFilter::restoreQuickFilters()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    for (const auto& kept : keptQuickFilters()) {
        // Unblocked, setChecked() would emit toggled and reload once per changed button if
        // connectControls() has already run. The restored states reach the model with the next
        // applyEmailsFilterFromGui().
        const QSignalBlocker blocker(kept.first);
        kept.first->setChecked(settings->value(kept.second, false).toBool());
    }
}

void MailListFilter::saveQuickFilters() const
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    for (const auto& kept : keptQuickFilters())
        settings->BaseApplicationSettings::setValue(kept.second, kept.first->isChecked());
}

void MailListFilter::setModel(MailTableModel* model)
{
    // A QPointer: it turns null by itself when the model is destroyed, which the null checks in
    // the slots rely on.
    _emailModel = model;
    if (!model)
        return;
    // A new model (account change) starts with no date range and no tags of its
    // own: it gets the ones the user chose, not only what the controls hold.
    model->setDateTimeRange(_dateRange);
    model->setMessageTags(_controls.tagFilter ? _controls.tagFilter->selection() : QVector<MessageTag>());
    // Comes last because it ends in select(): one reload then covers the range, the tags and the
    // controls.
    applyEmailsFilterFromGui();
}

void MailListFilter::initSearchWidget()
{
    MailSearchWidget* search = _controls.searchWidget;
    if (!search)
        return;
    connect(search, &SearchWidgetBase::focusReceived, this, [this] {
        if (_controls.detailsHint && _controls.searchWidget->detailsEnabled())
            _controls.detailsHint->show();
    });
    connect(search, &SearchWidgetBase::focusLost, this, [this] {
        if (_controls.detailsHint)
            _controls.detailsHint->hide();
    });
    connect(search->getLineEdit(), &QLineEdit::textChanged, this, &MailListFilter::applyEmailsFilterFromGui);
    connect(search, &SearchWidgetBase::filterButtonClicked, this, [this](SearchWidgetBase::ButtonId id) {
        // A click on the date range button reloads nothing; the reload comes with rangeChanged,
        // through onRangeChanged().
        if (_controls.searchWidget->emailFindFlagBy(id) == EmailFindDateRange)
            return;
        if (!_controls.searchWidget->isSearchTextEmpty())
            applyEmailsFilterFromGui();
    });
    connect(search, &MailSearchWidget::rangeChanged, this, &MailListFilter::onRangeChanged);
    if (_controls.page) {
        _searchShortcut = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_F), _controls.page);
        _searchShortcut->setContext(Qt::WindowShortcut);
        connect(_searchShortcut, &QShortcut::activated, this,
            [this] { _controls.searchWidget->getLineEdit()->setFocus(Qt::ShortcutFocusReason); });
    }
}

void MailListFilter::connectControls()
{
    QList<QAbstractButton*> buttons = quickFilterButtons();
    if (_controls.btnSortDirection)
        buttons << _controls.btnSortDirection;
    for (QAbstractButton* button : buttons)
        connect(button, &QAbstractButton::toggled, this, &MailListFilter::applyEmailsFilterFromGui);
    if (_controls.tagFilter)
        connect(_controls.tagFilter, &MessageTagsFilterWidget::selected, this, &MailListFilter::onTagsSelected);
}

bool MailListFilter::isEnableFindEverywhere() const
{
    const MailSearchWidget* search = _controls.searchWidget;
    return search && !search->isSearchTextEmpty() && search->filters().testFlag(EmailFindEverywhere);
}

void MailListFilter::applyEmailsFilterFromGui()
{
    if (!_emailModel) {
        KLOG_WARNING(
            Kestrune::LoggerRegistry::instance()->defaultLogger(), "Internal field '{}': nullptr!", "_emailModel");
        return;
    }
    // With no sort group or no checked action the list sorts by date; with no direction button it
    // sorts ascending.
    int column = MailTableModel::Date;
    if (_controls.sortGroup) {
        if (QAction* checked = _controls.sortGroup->checkedAction())
            column = checked->data().toInt();
    }
    const bool descending = _controls.btnSortDirection && _controls.btnSortDirection->isChecked();
    _emailModel->setSort(MailTableModel::Column(column), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (_controls.searchWidget) {
        // The flags cross from the search bar's type to the model's as a plain int, so both must
        // keep the same bit values.
        _emailModel->setFindString(_controls.searchWidget->getLineEdit()->text(),
            MailTableModel::EmailFindFlags(int(_controls.searchWidget->filters())));
    }
    // A missing button leaves its flag in the model untouched rather than clearing it.
    const auto apply = [this](MailTableModel::EmailFilterFlag flag, QAbstractButton* button) {
        if (button)
            _emailModel->setFlag(flag, button->isChecked());
    };
    apply(MailTableModel::FilterFlagAttachment, _controls.toolButtonFilterAttachment);
    apply(MailTableModel::FilterFlagFavorite, _controls.toolButtonFilterFavorite);
    apply(MailTableModel::FilterFlagPriority, _controls.toolButtonFilterPriority);
    apply(MailTableModel::FilterFlagUnseen, _controls.toolButtonFilterUnseen);
    apply(MailTableModel::FilterFlagCalendar, _controls.btnFilterCalendar);
    _emailModel->select();
}

void MailListFilter::onSubjectToSearch(const QString& subject)
{
    // Clears the flags in the model even where a button is missing, which
    // applyEmailsFilterFromGui() would leave alone.
    if (_emailModel)
        _emailModel->setFlags(MailTableModel::EmailFilterFlags());
    for (QAbstractButton* button : quickFilterButtons()) {
        // Blocking saves a reload for each button that was checked. blockSignals() returns the
        // former state, so a button that was blocked before stays blocked.
        const bool blocked = button->blockSignals(true);
        button->setChecked(false);
        button->blockSignals(blocked);
    }
    if (!_controls.searchWidget)
        return;
    // A changed text emits textChanged, which runs applyEmailsFilterFromGui() with the quick
    // filters already off.
    _controls.searchWidget->getLineEdit()->setText(subject);
    _controls.searchWidget->setFilter(EmailFindSubject);
    _controls.searchWidget->getLineEdit()->setFocus(Qt::OtherFocusReason);
}

void MailListFilter::onRangeChanged(const QDateTimeRange& range)
{
    // Stored before the model check, so a range chosen while there is no model still reaches the
    // next one through setModel().
    _dateRange = range;
    if (!_emailModel)
        return;
    _emailModel->setDateTimeRange(range);
    _emailModel->select();
}

void MailListFilter::onTagsSelected(const QVector<MessageTag>& tags)
{
    // Nothing to remember without a model: the tag widget holds the selection, and setModel()
    // reads it from there.
    if (!_emailModel)
        return;
    _emailModel->setMessageTags(tags);
    _emailModel->select();
}
