#pragma once

#include "Calendar/Gantt/GanttLineModel.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QVariantMap>

namespace Kestrune::Calendars {

/// The lines of the attendee schedule chart, the range it shows and the event's own time
/// block. Row 0 is always the summary line "All Participants", which collects the bars of
/// the required attendees. Owns its line models. QML type "GanttModelList" of "Gantt" 1.0.
/// GUI thread only.
class GanttModelList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QDateTime minDt READ minDt WRITE setMinDt NOTIFY minDtChanged)
    Q_PROPERTY(QDateTime maxDt READ maxDt WRITE setMaxDt NOTIFY maxDtChanged)
    Q_PROPERTY(QDateTime eventStart READ eventStart WRITE setEventStart NOTIFY eventStartChanged)
    Q_PROPERTY(QDateTime eventEnd READ eventEnd WRITE setEventEnd NOTIFY eventEndChanged)

public:
    enum Roles { NameRole = Qt::UserRole + 1, IsOptionalRole, IsRequiredRole, CurrentRoleRole, GanttModelRole };

    explicit GanttModelList(QObject* parent = nullptr);
    ~GanttModelList() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QDateTime minDt() const { return m_minDt; }
    QDateTime maxDt() const { return m_maxDt; }
    QDateTime eventStart() const { return m_eventStart; }
    QDateTime eventEnd() const { return m_eventEnd; }
    // Every setter emits its change signal, also for an unchanged value.
    void setMinDt(const QDateTime& value);
    void setMaxDt(const QDateTime& value);
    Q_INVOKABLE void setEventStart(const QDateTime& value);
    Q_INVOKABLE void setEventEnd(const QDateTime& value);

    /// The row's role values by role name (invalid values for a row outside the list).
    Q_INVOKABLE QVariantMap get(int row) const;

    /// The first line whose attendee equals @p attendee; null for a null attendee or none.
    GanttLineModel* lineModelBy(const Attendee& attendee) const;
    bool hasLineModel(const Attendee& attendee) const { return lineModelBy(attendee) != nullptr; }
    /// An empty line at the end, unless the attendee has one.
    void append(const Attendee& attendee);
    /// A bar on the attendee's line (made at the end when missing), copied to the summary line
    /// for a required attendee; widens minDt and maxDt to take it.
    void append(const Attendee& attendee, const GanttModelItem& item);
    void appendToAllParticipants(const GanttModelItem& item);
    /// Puts a new summary line in front, without announcing a row (callers reset the model).
    void addAllParticipants();
    /// Back to the summary line alone, with minDt and maxDt null (no signals); the event's block stays.
    void clear();

    /// The summary line's attendee.
    static Attendee allParticipants();

Q_SIGNALS:
    void minDtChanged();
    void maxDtChanged();
    void eventStartChanged(QDateTime start);
    void eventEndChanged(QDateTime end);

private:
    QList<GanttLineModel*> m_lines;
    QDateTime m_minDt;
    QDateTime m_maxDt;
    QDateTime m_eventStart;
    QDateTime m_eventEnd;
};

} // namespace Kestrune::Calendars
