/*
 * Feeds the schedule chart from a list of line models, with the summary line put in by the
 * constructor and again by clear(). A bar enters through append(), which finds or makes the
 * attendee's line, copies the bar to the summary for a required attendee, then stretches the shown
 * range around it. Lines, the summary included, are found by comparing attendees. The event's own
 * block is kept apart from the bars and does not affect the range.
 */
#include "Calendar/Gantt/GanttModelList.h"

#include <QDebug>

namespace Kestrune::Calendars {

GanttModelList::GanttModelList(QObject* parent)
    : QAbstractListModel(parent)
{
    beginResetModel();
    addAllParticipants();
    endResetModel();
}

GanttModelList::~GanttModelList()
{
    // The lines are made without a parent, so no QObject parent deletes them; this list must.
    qDeleteAll(m_lines);
}

Attendee GanttModelList::allParticipants()
{
    const QString name = QStringLiteral("All Participants");
    return Attendee(Kestrune::Mail::Address(name, name));
}

int GanttModelList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_lines.size();
}

QVariant GanttModelList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_lines.size()) {
        return {};
    }
    GanttLineModel* line = m_lines.at(index.row());
    const Attendee attendee = line->attendee();
    switch (role) {
    case NameRole:
        return attendee.getAddress().getPeer();
    case IsOptionalRole:
        return attendee.isOptional();
    case IsRequiredRole:
        return attendee.isRequired();
    case CurrentRoleRole:
        return int(attendee.getRole());
    case GanttModelRole:
        // Handed over as a plain QObject pointer, which QML can use as the model of the row's
        // bars; the line stays owned by this list.
        return QVariant::fromValue<QObject*>(line);
    default:
        return {};
    }
}

QHash<int, QByteArray> GanttModelList::roleNames() const
{
    return { { NameRole, "name" }, { IsOptionalRole, "isOptional" }, { IsRequiredRole, "isRequired" },
        { CurrentRoleRole, "currentRole" }, { GanttModelRole, "ganttModel" } };
}

void GanttModelList::setMinDt(const QDateTime& value)
{
    m_minDt = value;
    Q_EMIT minDtChanged();
}

void GanttModelList::setMaxDt(const QDateTime& value)
{
    m_maxDt = value;
    Q_EMIT maxDtChanged();
}

void GanttModelList::setEventStart(const QDateTime& value)
{
    m_eventStart = value;
    Q_EMIT eventStartChanged(value);
}

void GanttModelList::setEventEnd(const QDateTime& value)
{
    m_eventEnd = value;
    Q_EMIT eventEndChanged(value);
}

QVariantMap GanttModelList::get(int row) const
{
    QVariantMap values;
    // A row outside the list gives an invalid index, which data() answers with an empty variant,
    // so the map holds all the role names even then.
    const QModelIndex index = this->index(row, 0);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        values.insert(QString::fromLatin1(it.value()), data(index, it.key()));
    }
    return values;
}

GanttLineModel* GanttModelList::lineModelBy(const Attendee& attendee) const
{
    if (attendee.isNull()) {
        return nullptr;
    }
    for (GanttLineModel* line : m_lines) {
        if (line->attendee() == attendee) {
            return line;
        }
    }
    return nullptr;
}

void GanttModelList::append(const Attendee& attendee)
{
    if (hasLineModel(attendee)) {
        return;
    }
    beginInsertRows(QModelIndex(), m_lines.size(), m_lines.size());
    m_lines.append(new GanttLineModel(attendee, nullptr));
    endInsertRows();
}

void GanttModelList::append(const Attendee& attendee, const GanttModelItem& item)
{
    if (GanttLineModel* line = lineModelBy(attendee)) {
        line->insertItem(item);
    } else {
        beginInsertRows(QModelIndex(), m_lines.size(), m_lines.size());
        // The line gets its bar before it joins the list, so a view reacting to the new row finds
        // the bar already there.
        auto* made = new GanttLineModel(attendee, nullptr);
        made->insertItem(item);
        m_lines.append(made);
        endInsertRows();
    }
    if (attendee.getRole() == ReqParticipant) {
        appendToAllParticipants(item);
    }
    // A null limit first takes the bar's own time, which gives the comparison after it something
    // to work on. Bars of 10:00-11:00 and then 09:00-10:30 leave the range 09:00-11:00: the second
    // one moves minDt and not maxDt.
    if (!m_minDt.isValid()) {
        setMinDt(item.start());
    }
    if (item.start() < m_minDt) {
        setMinDt(item.start());
    }
    if (!m_maxDt.isValid()) {
        setMaxDt(item.end());
    }
    if (m_maxDt < item.end()) {
        setMaxDt(item.end());
    }
}

void GanttModelList::appendToAllParticipants(const GanttModelItem& item)
{
    GanttLineModel* summary = lineModelBy(allParticipants());
    if (!summary) {
        qCritical("All participants equal nullptr!");
        return;
    }
    summary->insertItem(item);
}

void GanttModelList::addAllParticipants()
{
    m_lines.prepend(new GanttLineModel(allParticipants(), nullptr));
}

void GanttModelList::clear()
{
    // The reset is announced before the lines are deleted, while the old rows still exist, and
    // ends once the summary line is back.
    beginResetModel();
    qDeleteAll(m_lines);
    m_lines.clear();
    m_minDt = QDateTime();
    m_maxDt = QDateTime();
    addAllParticipants();
    endResetModel();
}

} // namespace Kestrune::Calendars
