#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QAbstractListModel>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QVector>

/// The live calls of the process, one row per session, in the order they came; also the
/// microphone mute shared by all calls and the operations over several calls (hold, resume,
/// hold all but one). The call session store owns the one instance.
class CallItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        SessionRole = Qt::UserRole + 1,
        PeerRole,
        /// The elapsed time as a QTime from midnight (hours wrap at 24).
        ElapsedTimeRole,
        HoldRole,
        /// The elapsed milliseconds (qint64), -1 before the media start.
        ElapsedMsRole,
    };

    explicit CallItemModel(QObject* parent = nullptr);
    ~CallItemModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QVector<QSharedPointer<CallSession>> sessions() const { return m_sessions; }
    QSharedPointer<CallSession> session(const QString& callLeg) const;
    QSharedPointer<CallSession> session(const QSharedPointer<Peer>& peer) const;
    int callItemIndex(const QString& callLeg) const;
    int callItemIndex(const QSharedPointer<CallSession>& session) const;
    int callItemIndex(const QSharedPointer<Peer>& peer) const;
    QModelIndex index(const QSharedPointer<CallSession>& session) const;

    void add(const QSharedPointer<CallSession>& session);
    void remove(const QSharedPointer<CallSession>& session);
    void remove(const QString& callLeg);
    void removeAll();

    void hold(const QSharedPointer<CallSession>& session);
    void resume(const QSharedPointer<CallSession>& session);
    void holdAllExcept(const QSharedPointer<CallSession>& session);
    void setMute(bool mute);
    bool isMuted() const { return m_muted; }
    void updateModel();

private:
    void removeRow(int row);

    bool m_muted = false;
    QVector<QSharedPointer<CallSession>> m_sessions;
};

/// Orders the calls by last activity, the most recent first (sorted ascending on column 0).
class CallItemSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

/// The first N visible calls (Leading) or the rest (Remaining); a call that still rings or
/// has ended is not visible.
class CallItemFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum Filter { Leading = 0, Remaining = 1 };

    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFilter(Filter mode, int count);
    bool isVisible(int sourceRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Filter m_mode = Leading;
    int m_count = 0;
};
