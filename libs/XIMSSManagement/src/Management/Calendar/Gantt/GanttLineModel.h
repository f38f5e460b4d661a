#pragma once

#include "Calendar/Gantt/GanttModelItem.h"
#include "Types/Calendar/Attendee.h"

#include <QAbstractListModel>
#include <QList>

namespace Kestrune::Calendars {

/// The bars of one line of the schedule chart (one attendee), in insertion order. QML type
/// "GanttModel" of the module "Gantt" 1.0. GUI thread only.
class GanttLineModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { StartRole = Qt::UserRole + 1, EndRole, ColorRole, BorderColorRole, PriorityRole };

    explicit GanttLineModel(QObject* parent = nullptr);
    GanttLineModel(const Attendee& attendee, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Attendee attendee() const { return m_attendee; }
    /// Appends a bar as the last row.
    void insertItem(const GanttModelItem& item);

private:
    Attendee m_attendee;
    QList<GanttModelItem> m_items;
};

} // namespace Kestrune::Calendars
