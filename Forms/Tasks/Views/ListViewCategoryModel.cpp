#include "Tasks/Views/ListViewCategoryModel.h"

#include "Tasks/Models/TaskListModel.h"

#include <LibAssertion/Assert.h>
#include <LibItemViews/CategoryRoles.h>

#include <QDateTime>
#include <QLocale>

#include <limits>

namespace TasksUi {

namespace {

QString Capitalised(QString text)
{
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
    }
    return text;
}

} // namespace

QString ListViewCategoryModel::DateToString(const QDate& date)
{
    const QLocale locale;
    QString month = Capitalised(locale.toString(date, QStringLiteral("MMM")));
    if (month.endsWith(QLatin1Char('.'))) {
        month.chop(1);
    }
    QString title = locale.toString(date, QStringLiteral("dd ")) + month;
    if (date.year() != QDate::currentDate().year()) {
        title += QLatin1Char(' ') + QString::number(date.year());
    }
    title += QStringLiteral(" \u2022 ");
    if (date == QDateTime::currentDateTimeUtc().date()) {
        title += tr("Today") + QStringLiteral(" \u2022 ");
    }
    return title + Capitalised(locale.toString(date, QStringLiteral("dddd")));
}

qint64 ListViewCategoryModel::categoryKey(const QModelIndex& sourceIndex) const
{
    const QDateTime deadline = sourceIndex.data(TaskListModel::DeadlineRole).toDateTime();
    if (!deadline.isValid()) {
        return std::numeric_limits<qint64>::max();
    }
    const QDate day = deadline.date();
    const qint64 dateKey = day.year() * 10000LL + day.month() * 100LL + day.day();
    if (day < QDateTime::currentDateTimeUtc().date()) {
        return sourceIndex.data(TaskListModel::CompletedRole).toBool() ? dateKey + std::numeric_limits<qint64>::min()
                                                                       : 0;
    }
    return dateKey;
}

QString ListViewCategoryModel::categoryTitle(const QModelIndex& sourceIndex) const
{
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
    if (role == LibItemViews::CategoryRole) {
        return categoryTitle(mapToSource(index));
    }
    if (role == LibItemViews::CategorySortRole) {
        return categoryKey(mapToSource(index));
    }
    return CategorizedProxyModel::data(index, role);
}

bool ListViewCategoryModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const qint64 leftKey = categoryKey(left);
    const qint64 rightKey = categoryKey(right);
    if (leftKey != rightKey) {
        return leftKey < rightKey;
    }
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
    switch (static_cast<QMetaType::Type>(left.type())) {
    case QMetaType::Bool:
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
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
        return false;
    }
    if (equal && !roles.isEmpty()) {
        return CompareIndexesUsingRoles(lhs, rhs, roles);
    }
    return less;
}

} // namespace TasksUi
