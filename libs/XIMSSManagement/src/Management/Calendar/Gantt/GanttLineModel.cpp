/*
 * Offers chart items as a flat list model: insertItem() appends to the list that rowCount() and
 * data() read, and roleNames() gives the names by which QML delegates reach the values.
 */
#include "Calendar/Gantt/GanttLineModel.h"

namespace Kestrune::Calendars {

GanttLineModel::GanttLineModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

GanttLineModel::GanttLineModel(const Attendee& attendee, QObject* parent)
    : QAbstractListModel(parent)
    , m_attendee(attendee)
{
}

int GanttLineModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and the rows of a flat list have no children.
    return parent.isValid() ? 0 : m_items.size();
}

QVariant GanttLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size()) {
        return {};
    }
    const GanttModelItem& item = m_items.at(index.row());
    switch (role) {
    case StartRole:
        return item.start();
    case EndRole:
        return item.end();
    case ColorRole:
        return item.color();
    case BorderColorRole:
        return item.borderColor();
    case PriorityRole:
        return item.priority();
    default:
        return {};
    }
}

QHash<int, QByteArray> GanttLineModel::roleNames() const
{
    return { { StartRole, "start" }, { EndRole, "end" }, { ColorRole, "color" }, { BorderColorRole, "borderColor" },
        { PriorityRole, "priority" } };
}

void GanttLineModel::insertItem(const GanttModelItem& item)
{
    // The old size is both the first and the last new row: with 3 items the new one is row 3. The
    // append must stay between the two calls, or attached views lose step.
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    m_items.append(item);
    endInsertRows();
}

} // namespace Kestrune::Calendars
