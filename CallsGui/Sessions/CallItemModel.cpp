/*
 * Keeps the running calls as a flat list, one session per row, and offers each session, its peer,
 * elapsed time and hold state to views through roles. Calls are found by call leg, by session or
 * by peer, and these lookups feed the removal and hold operations. Mute is shared state: it is
 * applied to the sessions present and handed to each one added later. Two proxies build on the
 * session role: one puts the most recently active call first, the other splits the live calls into
 * a leading group and the rest.
 */
#include "CallsGui/Sessions/CallItemModel.h"

#include "LibAssertion/Assert.h"

CallItemModel::CallItemModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Registered by name so that queued signal connections can carry these pointers as arguments.
    qRegisterMetaType<QSharedPointer<Peer>>("QSharedPointer<Peer>");
    qRegisterMetaType<QSharedPointer<CallSession>>("QSharedPointer<CallSession>");
}

CallItemModel::~CallItemModel()
{
    removeAll();
}

int CallItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sessions.size();
}

QModelIndex CallItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= m_sessions.size() || column != 0)
        return QModelIndex();
    return createIndex(row, column);
}

QVariant CallItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_sessions.size())
        return QVariant();
    const QSharedPointer<CallSession>& session = m_sessions.at(index.row());
    switch (role) {
    case SessionRole:
        return QVariant::fromValue(session);
    case PeerRole:
        return QVariant::fromValue(session->peer());
    case ElapsedTimeRole:
        // A QTime holds less than a day, so the value wraps at 24 hours and a negative one becomes
        // zero: 90,061,000 ms (25:01:01) gives 01:01:01. ElapsedMsRole returns the unwrapped
        // figure.
        return QTime::fromMSecsSinceStartOfDay(int(qMax<qint64>(0, session->elapsedMs()) % (24LL * 3600 * 1000)));
    case ElapsedMsRole:
        return session->elapsedMs();
    case HoldRole:
        return session->hasHold();
    default:
        return QVariant();
    }
}

QSharedPointer<CallSession> CallItemModel::session(const QString& callLeg) const
{
    const int row = callItemIndex(callLeg);
    return row < 0 ? QSharedPointer<CallSession>() : m_sessions.at(row);
}

QSharedPointer<CallSession> CallItemModel::session(const QSharedPointer<Peer>& peer) const
{
    const int row = callItemIndex(peer);
    return row < 0 ? QSharedPointer<CallSession>() : m_sessions.at(row);
}

int CallItemModel::callItemIndex(const QString& callLeg) const
{
    for (int row = 0; row < m_sessions.size(); ++row) {
        if (m_sessions.at(row)->callLeg() == callLeg)
            return row;
    }
    return -1;
}

int CallItemModel::callItemIndex(const QSharedPointer<CallSession>& session) const
{
    return m_sessions.indexOf(session);
}

int CallItemModel::callItemIndex(const QSharedPointer<Peer>& peer) const
{
    if (!peer)
        return -1;
    for (int row = 0; row < m_sessions.size(); ++row) {
        const QSharedPointer<Peer> other = m_sessions.at(row)->peer();
        // Compares what getPeer() returns, not the pointers, so two Peer objects for the same
        // party match. The first matching row wins.
        if (other && other->getPeer() == peer->getPeer())
            return row;
    }
    return -1;
}

QModelIndex CallItemModel::index(const QSharedPointer<CallSession>& session) const
{
    // An unknown session gives row -1, which index(row, column) turns into an invalid index.
    return index(callItemIndex(session), 0);
}

void CallItemModel::add(const QSharedPointer<CallSession>& session)
{
    if (!session)
        return;
    // The new call takes over the current mute state before views learn of its row.
    session->setMute(m_muted);
    beginInsertRows(QModelIndex(), m_sessions.size(), m_sessions.size());
    m_sessions.append(session);
    endInsertRows();
}

void CallItemModel::removeRow(int row)
{
    // Lookups that find nothing pass -1, so removing an unknown call does nothing.
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_sessions.remove(row);
    endRemoveRows();
    // Mute ends with the last call removed, so the next one starts unmuted.
    if (m_sessions.isEmpty())
        m_muted = false;
}

void CallItemModel::remove(const QSharedPointer<CallSession>& session)
{
    LIB_ASSERT(session, "session");
    if (!session)
        return;
    removeRow(callItemIndex(session));
}

void CallItemModel::remove(const QString& callLeg)
{
    LIB_ASSERT(!callLeg.isEmpty(), "!callLeg.isEmpty()");
    if (callLeg.isEmpty())
        return;
    removeRow(callItemIndex(callLeg));
}

void CallItemModel::removeAll()
{
    beginResetModel();
    m_sessions.clear();
    endResetModel();
}

void CallItemModel::hold(const QSharedPointer<CallSession>& session)
{
    if (!session || session->hasHold())
        return;
    const QModelIndex at = index(session);
    session->hold();
    // A session outside the list is still held; only the signal is skipped.
    if (at.isValid())
        Q_EMIT dataChanged(at, at);
}

void CallItemModel::holdAllExcept(const QSharedPointer<CallSession>& session)
{
    // Iterates over a copy, so the loop stays valid if holding a call leads to a change of
    // m_sessions.
    const QVector<QSharedPointer<CallSession>> all = m_sessions;
    for (const QSharedPointer<CallSession>& other : all) {
        if (other != session)
            hold(other);
    }
}

void CallItemModel::resume(const QSharedPointer<CallSession>& session)
{
    if (!session || !session->hasHold())
        return;
    // The others are held before this call resumes, so that two calls are not active at once.
    holdAllExcept(session);
    session->resume();
    const QModelIndex at = index(session);
    if (at.isValid())
        Q_EMIT dataChanged(at, at);
}

void CallItemModel::setMute(bool mute)
{
    // Without calls the request is dropped, and m_muted keeps its value.
    if (m_sessions.isEmpty())
        return;
    for (const QSharedPointer<CallSession>& session : qAsConst(m_sessions))
        session->setMute(mute);
    m_muted = mute;
}

void CallItemModel::updateModel()
{
    if (m_sessions.isEmpty())
        return;
    // Elapsed times are read on demand and change without a signal, so views refresh them when
    // told here.
    Q_EMIT dataChanged(index(0, 0), index(m_sessions.size() - 1, 0));
}

bool CallItemSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto a = left.data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>();
    const auto b = right.data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>();
    // A monotonic order, not the time of day: a call touched after midnight stays the latest.
    const qint64 orderA = a ? a->lastActivityOrder() : -1;
    const qint64 orderB = b ? b->lastActivityOrder() : -1;
    // Greater counts as less, so an ascending sort puts the latest call first: 7 comes before 3. A
    // missing session gets -1.
    return orderA > orderB;
}

void CallItemFilterProxy::setFilter(Filter mode, int count)
{
    m_mode = mode;
    m_count = count;
    invalidateFilter();
}

bool CallItemFilterProxy::isVisible(int sourceRow) const
{
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    const auto session
        = source->index(sourceRow, 0).data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>();
    if (!session)
        return false;
    const Calls::CallSessionState state = session->currentState();
    return state != Calls::CallSessionState::None && state != Calls::CallSessionState::Stopped;
}

// Only live calls count towards the split. With a count of 2 and rows A, B (stopped), C, D, the
// live calls before A, C and D number 0, 1 and 2: Leading accepts A and C, the other mode D, and B
// appears in neither.
bool CallItemFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!isVisible(sourceRow))
        return false;
    int before = 0;
    for (int row = 0; row < sourceRow; ++row) {
        if (isVisible(row))
            ++before;
    }
    return m_mode == Leading ? before < m_count : before >= m_count;
}
