/*
 * Serves call records to views as a read-only table and keeps a running count of missed calls not
 * yet seen. The factory loads the stored rows first and connects the signals afterwards; later
 * records pass through the batch insert, which announces the rows and then the new count. When a
 * view reports its visible rows, a timer starts for each unseen missed call among them, and its
 * expiry clears the flag, lowers the count and emits a signal that leads both to storage and to a
 * repaint.
 */
#include "Calls/CallHistoryModel.h"

#include "Agent/Modules/Calls/CallHistoryDbProvider.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Database/ErrorInfo.h"
#include "Types/Contacts/Peer.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QDebug>
#include <QFont>
#include <QTimer>

namespace {

const QColor MissedColor(QStringLiteral("#ED2630"));
constexpr auto Circle = static_cast<LibFontAwesome::Glyph>(0xF111);

QFont listFont(bool medium = false)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(12);
    if (medium) {
        font.setWeight(57);
    }
    return font;
}

// The unseen flag matters for missed calls alone; the count, the dot and the seen timer all rely
// on this one test, so they agree on which records qualify.
bool isUnseenMissed(const CallHistoryEntry& entry)
{
    return entry.callType() == CallHistoryEntry::Missed && entry.unseen();
}

} // namespace

// An invalid database still gives a working, empty model, whereas a failed read deletes the
// half-made model and returns null, so callers must check the result.
CallHistoryModel* CallHistoryModel::createCallHistoryModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    CallManager* calls = agent ? agent->getPlugin<CallManager>() : nullptr;
    if (!calls || !calls->isEnabled()) {
        return nullptr;
    }
    auto* model = new CallHistoryModel(parent);
    const QSqlDatabase database = calls->getDbEngine();
    if (database.isValid()) {
        CallHistoryDbProvider table(database);
        const auto rows = table.select();
        if (table.isError()) {
            qCritical().noquote() << DBErrorInfo(table.lastError()).toQString();
            delete model;
            return nullptr;
        }
        // Rows go in without insert signals because no view can be attached yet; the missed count
        // grows silently too, so a caller reads the starting value from missedCalls().
        for (const auto& entry : rows) {
            model->addCallEntryInternal(entry);
        }
    }
    connect(calls, &CallManager::callHistoryReceived, model, &CallHistoryModel::onCallHistoryReceived);
    connect(model, &CallHistoryModel::changeUnseenStatus, calls, &CallManager::updateCallHistoryEntiryUnseen);
    // The model listens to its own signal to repaint the row once its flag changes. A model made
    // directly through the constructor lacks this connection.
    connect(model, &CallHistoryModel::changeUnseenStatus, model, &CallHistoryModel::updateCallHistoryEntry);
    return model;
}

CallHistoryModel::CallHistoryModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_theme(ThemeManager::instance())
{
}

int CallHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

int CallHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant CallHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return QVariant();
    }
    const CallHistoryEntry& entry = *m_entries.at(index.row());
    switch (role) {
    case ToRole:
        return entry.to();
    case RealNameRole:
        return entry.realName();
    case CallTypeRole:
        return int(entry.callType());
    case DurationRole:
        return QVariant::fromValue<qint64>(entry.duration());
    case StartedRole:
        return entry.started();
    case StoredStartedRole:
        return entry.storedStarted();
    // The custom roles above ignore the column, so a proxy may ask for them through any cell of
    // the row.
    case Qt::FontRole:
        return listFont(index.column() == 2);
    default:
        break;
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            // A name from outside, drawn so that it cannot turn the row's text around.
            return WithoutBidiControls(entry.realName().isEmpty() ? entry.to() : entry.realName());
        case 1:
            switch (entry.callType()) {
            case CallHistoryEntry::Incoming:
                return tr("Incoming");
            case CallHistoryEntry::Outgoing:
                return tr("Outgoing");
            case CallHistoryEntry::Missed:
                return tr("Missed");
            }
            return QVariant();
        case 2:
            return durationText(entry);
        case 3:
            return entry.started();
        }
    } else if (role == Qt::DecorationRole) {
        if (index.column() == 0) {
            Peer peer;
            peer.setPeer(entry.to());
            peer.setDisplayName(entry.realName());
            return AvatarStorage::instance()->avatarOf(&peer, QSize(32, 32));
        }
        // The dot goes away once the call is seen, while the red text chosen below depends on the
        // call type alone and stays.
        if (index.column() == 1 && isUnseenMissed(entry)) {
            return LibFontAwesome::Rasterize(LibFontAwesome::Style::Solid, Circle, MissedColor, 8);
        }
    } else if (role == Qt::ForegroundRole) {
        if (index.column() == 1) {
            return entry.callType() == CallHistoryEntry::Missed ? MissedColor
                                                                : m_theme->color(ColorName::TxtAltSecondary);
        }
        return m_theme->color(ColorName::TxtMain);
    }
    return QVariant();
}

QVariant CallHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::FontRole) {
        return listFont();
    }
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QVariant();
    }
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Call type");
    case 2:
        return tr("Duration");
    case 3:
        return tr("Time");
    default:
        return QVariant();
    }
}

// A call that ended with a dialog error shows no duration, and neither does one of zero seconds.
// For example, 125 gives "2 min 5 sec", 120 gives "2 min" and 45 gives "45 sec".
QString CallHistoryModel::durationText(const CallHistoryEntry& entry)
{
    if (!entry.dialogError().isEmpty()) {
        return QString();
    }
    const qint64 seconds = entry.duration();
    const qint64 m = seconds / 60;
    const qint64 s = seconds % 60;
    if (seconds >= 60) {
        QString text = QString::number(m) + tr(" min");
        if (s > 0) {
            text += QLatin1Char(' ') + QString::number(s) + tr(" sec");
        }
        return text;
    }
    return s > 0 ? QString::number(s) + tr(" sec") : QString();
}

// Appends and counts without telling views, so callers wrap it in an insert notification or run it
// before a view exists. The entry must not be null, as it is dereferenced here.
void CallHistoryModel::addCallEntryInternal(const QSharedPointer<CallHistoryEntry>& entry)
{
    m_entries.append(entry);
    if (isUnseenMissed(*entry)) {
        ++m_missedCalls;
    }
}

void CallHistoryModel::addCallHistoryEntry(const QSharedPointer<CallHistoryEntry>& entry)
{
    if (entry) {
        addCallHistoryEntry(QList<QSharedPointer<CallHistoryEntry>> { entry });
    }
}

void CallHistoryModel::addCallHistoryEntry(const QList<QSharedPointer<CallHistoryEntry>>& list)
{
    if (list.isEmpty()) {
        return;
    }
    const int before = m_missedCalls;
    // The last row is inclusive: three records added to five rows announce 5 to 7. An empty list
    // would give a last row before the first, hence the early return.
    beginInsertRows(QModelIndex(), m_entries.size(), m_entries.size() + list.size() - 1);
    for (const auto& entry : list) {
        addCallEntryInternal(entry);
    }
    endInsertRows();
    // Emitted once per batch and after the insertion is complete, so a receiver that reads the
    // model finds the new rows in place.
    if (m_missedCalls != before) {
        Q_EMIT missedCallsChanged(m_missedCalls);
    }
}

void CallHistoryModel::onCallHistoryReceived(const QList<QSharedPointer<CallHistoryEntry>>& list)
{
    addCallHistoryEntry(list);
}

void CallHistoryModel::updateCallHistoryEntry(const QSharedPointer<CallHistoryEntry>& entry)
{
    // Shared pointers compare by address, so an equal copy of the record is not found.
    const int row = m_entries.indexOf(entry);
    if (row >= 0) {
        Q_EMIT dataChanged(index(row, 0), index(row, 3));
    }
}

void CallHistoryModel::setCallHistoryList(const QList<QSharedPointer<CallHistoryEntry>>& list)
{
    beginResetModel();
    m_entries = list;
    endResetModel();
}

QSharedPointer<CallHistoryEntry> CallHistoryModel::getCallHistoryItem(const QString& callId) const
{
    for (const auto& entry : m_entries) {
        if (entry->callId() == callId) {
            return entry;
        }
    }
    return QSharedPointer<CallHistoryEntry>();
}

QDateTime CallHistoryModel::getLastCallEntryTime() const
{
    return m_entries.isEmpty() ? QDateTime() : m_entries.first()->started();
}

void CallHistoryModel::rowsShown(int first, int last)
{
    // Clamping lets a view pass rough bounds: with ten rows, -1 to 50 becomes 0 to 9. In an empty
    // model the last row becomes -1 and the loop does not run.
    first = qMax(first, 0);
    last = qMin(last, m_entries.size() - 1);
    for (int row = first; row <= last; ++row) {
        const auto& entry = m_entries.at(row);
        // An entry stays unseen until its timer fires, so without the pending check a second
        // report of the same row would start another timer and lower the count twice.
        if (isUnseenMissed(*entry) && !m_pendingSeen.contains(entry)) {
            markSeenLater(entry);
        }
    }
}

void CallHistoryModel::markSeenLater(const QSharedPointer<CallHistoryEntry>& entry)
{
    m_pendingSeen.append(entry);
    // The model as context object cancels the timer when it is destroyed, and the captured shared
    // pointer keeps the record alive until then. The delay is read here, so changing it later
    // leaves running timers as they are.
    QTimer::singleShot(m_seenDelayMs, Qt::CoarseTimer, this, [this, entry]() {
        // The flag is cleared before the signals go out, so that storage and the repaint both read
        // the new state.
        entry->setUnseen(false);
        m_pendingSeen.removeAll(entry);
        --m_missedCalls;
        Q_EMIT missedCallsChanged(m_missedCalls);
        Q_EMIT changeUnseenStatus(entry);
    });
}
