/*
 * Groups the tasks of a source model by deadline, giving each row a numeric category key to sort
 * by and a title to show. Sorting enters through lessThan and views ask through data; both end in
 * rowOf, which keeps a table of items and keys read once from the source. Where a row yields no
 * item, the same answers are worked out from the model's roles instead. The table, the title cache
 * and m_today depend on the source, the language and the UTC day, so a change of one of these must
 * clear what was derived from it before the rows are sorted again.
 */
#include "Forms/Tasks/Views/ListViewCategoryModel.h"

#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Models/TaskListModel.h"

#include <LibAssertion/Assert.h>
#include <LibItemViews/CategoryRoles.h>

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>

#include <limits>

namespace TasksUi {

namespace {

// Some locales write weekday names in lower case, so "четверг" becomes "Четверг". Empty text comes
// back as it is, since it has no first character to read.
QString Capitalised(QString text)
{
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
    }
    return text;
}

} // namespace

ListViewCategoryModel::ListViewCategoryModel(QObject* parent)
    : LibItemViews::CategorizedProxyModel(parent)
    , m_today(CurrentUtcDate().toJulianDay())
    , m_unscheduled(tr("Unscheduled"))
    , m_overdue(tr("Overdue"))
    , m_locale(QLocale().name())
{
    // Single shot, because each timeout works out the wait until the next midnight afresh.
    m_dayChange.setSingleShot(true);
    connect(&m_dayChange, &QTimer::timeout, this, [this]() {
        m_today = CurrentUtcDate().toJulianDay();
        // The cached titles contain the word "Today", which now belongs to another date.
        m_titles.clear();
        // The stored keys were made with the old m_today; invalidate() would sort by them again if
        // they were still there.
        dropRows();
        invalidate();
        scheduleDayChange();
    });
    scheduleDayChange();
    // A filter on the application object sees the events of every object in the GUI thread, so
    // eventFilter has to stay cheap for the other event types.
    QCoreApplication::instance()->installEventFilter(this);
}

bool ListViewCategoryModel::eventFilter(QObject* watched, QEvent* event)
{
    // The application hands a language switch on to every widget; the titles are made anew
    // once, when the first of them shows that the language (or its locale) changed.
    if (event->type() == QEvent::LanguageChange) {
        const QString overdue = tr("Overdue");
        const QString locale = QLocale().name();
        // The locale is compared too, because the date titles follow it even where the translated
        // word stays the same.
        if (overdue != m_overdue || locale != m_locale) {
            m_unscheduled = tr("Unscheduled");
            m_overdue = overdue;
            m_locale = locale;
            m_titles.clear();
            dropRows();
            invalidate();
        }
    }
    return LibItemViews::CategorizedProxyModel::eventFilter(watched, event);
}

void ListViewCategoryModel::setSourceModel(QAbstractItemModel* model)
{
    // Without this the former source would go on clearing the table. Cutting by stored handle
    // leaves the base class's own connections alone.
    for (const QMetaObject::Connection& connection : qAsConst(m_sourceConnections)) {
        disconnect(connection);
    }
    m_sourceConnections.clear();
    // The table points at items of the former source, so it must go before the new model is set.
    dropRows();
    if (model) {
        // Connected before the base class connects its own handlers, so these run first.
        const auto drop = [this]() { dropRows(); };
        // Each change drops the table both when announced and when done: a read between the two
        // signals could fill it again from rows about to move or vanish.
        m_sourceConnections << connect(model, &QAbstractItemModel::dataChanged, this, drop)
                            << connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, drop)
                            << connect(model, &QAbstractItemModel::rowsInserted, this, drop)
                            << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, drop)
                            << connect(model, &QAbstractItemModel::rowsRemoved, this, drop)
                            << connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, drop)
                            << connect(model, &QAbstractItemModel::rowsMoved, this, drop)
                            << connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, drop)
                            << connect(model, &QAbstractItemModel::layoutChanged, this, drop)
                            << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, drop)
                            << connect(model, &QAbstractItemModel::modelReset, this, drop);
    }
    LibItemViews::CategorizedProxyModel::setSourceModel(model);
}

// Fills the whole table on the first call and then looks rows up by number. The reference stays
// valid until the next dropRows, and the item is borrowed from the source. A null item tells the
// caller to read the roles instead; that is the answer for a foreign, invalid or child index.
const ListViewCategoryModel::Row& ListViewCategoryModel::rowOf(const QModelIndex& sourceIndex) const
{
    static const Row none;
    const QAbstractItemModel* source = sourceModel();
    if (!source || sourceIndex.model() != source || sourceIndex.parent().isValid()) {
        return none;
    }
    // An empty table means "not read yet", so clearing it is all that dropRows has to do.
    if (m_rows.empty()) {
        const int count = source->rowCount();
        m_rows.resize(std::size_t(count));
        // Usually the page's filter over the account's task list: one step down, found once.
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source);
        const auto* tasks = qobject_cast<const TaskListModel*>(proxy ? proxy->sourceModel() : source);
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = source->index(row, 0);
            // Three ways to the item: through ItemOf when no task list is found within one step,
            // through the proxy's mapping, or by the same row number when the source is the task
            // list itself.
            const TaskItem* item = !tasks ? TaskListModel::ItemOf(index)
                : proxy                   ? tasks->itemAt(proxy->mapToSource(index).row())
                                          : tasks->itemAt(row);
            if (item) {
                m_rows[std::size_t(row)] = Row { item, CategoryKey(*item, m_today) };
            }
        }
    }
    // A row number past the end of the table gives the empty row rather than a read out of bounds.
    return std::size_t(sourceIndex.row()) < m_rows.size() ? m_rows[std::size_t(sourceIndex.row())] : none;
}

void ListViewCategoryModel::scheduleDayChange()
{
    // At 23:59:30 UTC the wait is 30,000 + 1,000 = 31,000 ms. A full day is 86,400,000 ms, well
    // within the int that the timer takes.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), Qt::UTC);
    // A second late, so that the clock has surely passed midnight.
    m_dayChange.start(int(qMin<qint64>(now.msecsTo(midnight) + 1000, std::numeric_limits<int>::max())));
}

// The text depends on the current day and locale as well as on the date, which is why m_titles is
// emptied when either changes.
QString ListViewCategoryModel::DateToString(const QDate& date)
{
    // The day in the form of the rows' deadlines below it ("6 янв. 2024", not "06 Янв 2024"
    // above "24 янв. 2024").
    QString title = TaskItemHelper::DayToStringLocale(date, date.year() != QDate::currentDate().year())
        + QStringLiteral(" \u2022 ");
    if (date == QDateTime::currentDateTimeUtc().date()) {
        title += tr("Today") + QStringLiteral(" \u2022 ");
    }
    return title + Capitalised(QLocale().toString(date, QStringLiteral("dddd")));
}

// Lays the categories out on one number line. With today 2460320, a deadline on day 2460316 gives
// 0 when open and a negative key when completed; day 2460325 keeps its own number, and no deadline
// gives the largest value, which sorts last.
qint64 ListViewCategoryModel::CategoryKey(const TaskItem& item, qint64 today)
{
    // The Julian day orders dates as their "yyyyMMdd" numbers do.
    const qint64 day = item.deadlineDay();
    if (day == 0) {
        return std::numeric_limits<qint64>::max();
    }
    if (day < today) {
        // Adding the lowest qint64 keeps the past days in ascending order while moving them all
        // below 0, the key shared by every overdue task.
        return item.isCompleted() ? day + std::numeric_limits<qint64>::min() : 0;
    }
    return day;
}

qint64 ListViewCategoryModel::categoryKey(const QModelIndex& sourceIndex) const
{
    if (const Row& row = rowOf(sourceIndex); row.item) {
        return row.key;
    }
    const QDateTime deadline = sourceIndex.data(TaskListModel::DeadlineRole).toDateTime();
    if (!deadline.isValid()) {
        return std::numeric_limits<qint64>::max();
    }
    const QDate day = deadline.date();
    // 6 January 2024 becomes 20240106, so comparing the numbers compares year, month and day in
    // turn.
    const qint64 dateKey = day.year() * 10000LL + day.month() * 100LL + day.day();
    if (day < QDateTime::currentDateTimeUtc().date()) {
        return sourceIndex.data(TaskListModel::CompletedRole).toBool() ? dateKey + std::numeric_limits<qint64>::min()
                                                                       : 0;
    }
    return dateKey;
}

// Makes the same distinctions as categoryKey, so that rows with equal keys get equal titles;
// change the two together. A completed task of a past day is titled with its date, not as overdue.
QString ListViewCategoryModel::categoryTitle(const QModelIndex& sourceIndex) const
{
    if (const TaskItem* item = rowOf(sourceIndex).item) {
        if (item->deadlineDay() == 0) {
            return m_unscheduled;
        }
        if (item->deadlineDay() < m_today && !item->isCompleted()) {
            return m_overdue;
        }
        const QDate day = QDate::fromJulianDay(item->deadlineDay());
        auto found = m_titles.find(day);
        // Many rows share a date, so its title is formatted once and then taken from the hash.
        if (found == m_titles.end()) {
            found = m_titles.insert(day, DateToString(day));
        }
        return *found;
    }
    const QDateTime deadline = sourceIndex.data(TaskListModel::DeadlineRole).toDateTime();
    if (!deadline.isValid()) {
        return tr("Unscheduled");
    }
    const QDate day = deadline.date();
    if (day < QDateTime::currentDateTimeUtc().date() && !sourceIndex.data(TaskListModel::CompletedRole).toBool()) {
        return tr("Overdue");
    }
    auto found = m_titles.find(day);
    if (found == m_titles.end()) {
        found = m_titles.insert(day, DateToString(day));
    }
    return *found;
}

QVariant ListViewCategoryModel::data(const QModelIndex& index, int role) const
{
    // The helpers expect source indexes, while views pass indexes of this proxy.
    if (role == LibItemViews::CategoryRole) {
        return categoryTitle(mapToSource(index));
    }
    if (role == LibItemViews::CategorySortRole) {
        return categoryKey(mapToSource(index));
    }
    return CategorizedProxyModel::data(index, role);
}

namespace {

/// The order of the rows inside one category of @p key, as lessThan's roles give it: the
/// overdue by deadline, the completed of past dates by subject, the others open before done;
/// then by subject and creation.
bool ItemLessThan(const TaskItem& left, const TaskItem& right, qint64 key)
{
    const Tasks::Task& l = left.task();
    const Tasks::Task& r = right.task();
    // Only the overdue category mixes several days, so only there does the deadline decide.
    if (key == 0 && left.deadlineMSecs() != right.deadlineMSecs()) {
        return left.deadlineMSecs() < right.deadlineMSecs();
    }
    // Positive keys include the tasks without a deadline. Below 0 every task is completed, so
    // there is nothing to tell apart.
    if (key > 0 && left.isCompleted() != right.isCompleted()) {
        return !left.isCompleted();
    }
    if (const int order = l.subject.compare(r.subject)) {
        return order < 0;
    }
    // Equal times give false in both directions, as a sort's ordering requires.
    return l.createdAt < r.createdAt;
}

} // namespace

bool ListViewCategoryModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The fast way: the items' own values.
    const Row& leftRow = rowOf(left);
    // This call cannot invalidate leftRow: if the first one filled the table, the second finds it
    // filled and does not resize it.
    const Row& rightRow = rowOf(right);
    if (leftRow.item && rightRow.item) {
        // The key is compared first, which keeps the rows of one category next to each other.
        if (leftRow.key != rightRow.key) {
            return leftRow.key < rightRow.key;
        }
        return ItemLessThan(*leftRow.item, *rightRow.item, leftRow.key);
    }
    const qint64 leftKey = categoryKey(left);
    const qint64 rightKey = categoryKey(right);
    if (leftKey != rightKey) {
        return leftKey < rightKey;
    }
    // The role lists from here on repeat the order of ItemLessThan for rows without items, so a
    // change to one belongs in the other.
    if (leftKey == 0) {
        return CompareIndexesUsingRoles(
            left, right, { TaskListModel::DeadlineRole, TaskListModel::SubjectRole, TaskListModel::CreatedRole });
    }
    if (leftKey < 0) {
        return CompareIndexesUsingRoles(left, right, { TaskListModel::SubjectRole, TaskListModel::CreatedRole });
    }
    return CompareIndexesUsingRoles(
        left, right, { TaskListModel::CompletedRole, TaskListModel::SubjectRole, TaskListModel::CreatedRole });
}

// Compares by the first role and calls itself with the rest while the values are equal. With
// completed, subject and created, two open tasks tie on the first and are decided by subject. The
// list is passed by value, so taking roles off it leaves the caller's list whole.
bool CompareIndexesUsingRoles(const QModelIndex& lhs, const QModelIndex& rhs, QList<int> roles)
{
    LibAssertion::Assert(!roles.isEmpty(), "!roles.isEmpty()", LIBASSERTION_LOCATION);
    if (roles.isEmpty()) {
        return false;
    }
    const int role = roles.takeFirst();
    const QVariant left = lhs.data(role);
    const QVariant right = rhs.data(role);
    bool less = false;
    bool equal = false;
    // The left value's type picks the comparison, and the right value is converted to that type.
    switch (static_cast<QMetaType::Type>(left.type())) {
    case QMetaType::Bool:
        // False sorts before true, which puts open tasks ahead of completed ones.
        less = !left.toBool() && right.toBool();
        equal = left.toBool() == right.toBool();
        break;
    case QMetaType::QString:
        less = left.toString() < right.toString();
        equal = left.toString() == right.toString();
        break;
    case QMetaType::QDate:
        less = left.toDate().toJulianDay() < right.toDate().toJulianDay();
        equal = left.toDate() == right.toDate();
        break;
    case QMetaType::QDateTime:
        less = left.toDateTime() < right.toDateTime();
        equal = left.toDateTime() == right.toDateTime();
        break;
    default:
        // A missing value ends up here too, and then neither row sorts before the other on this
        // account.
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
        return false;
    }
    if (equal && !roles.isEmpty()) {
        return CompareIndexesUsingRoles(lhs, rhs, roles);
    }
    return less;
}

} // namespace TasksUi
