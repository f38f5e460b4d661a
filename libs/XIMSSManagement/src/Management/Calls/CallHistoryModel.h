#pragma once

#include "Types/Calls/CallHistoryEntry.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class ThemeManager;

/// An account's call history as a table of four columns (name, call type, duration, start
/// time), filled from the "CallHistory" table and grown by the records the calls plug-in
/// stores. It counts the missed calls not seen yet.
///
/// A missed call is marked seen a few seconds after it was shown: the view tells the model
/// which rows it shows (rowsShown()). Reading data() never marks anything, so sorting,
/// filtering, measuring columns or a model tester leave the flags alone. The model lives on
/// the GUI thread.
class CallHistoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles {
        ToRole = Qt::UserRole + 1,
        RealNameRole,
        CallTypeRole,
        DurationRole,
        StartedRole,
        /// The start without the zone conversion: the same instant, cheap enough to sort by.
        StoredStartedRole,
    };

    /// How long a missed call is shown before it counts as seen.
    static constexpr int DefaultSeenDelayMs = 3000;

    /// The model of @p agent's call history, wired to its calls plug-in (the plug-in stores
    /// the seen flags); null when the table cannot be read or the account has no calls.
    static CallHistoryModel* createCallHistoryModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);

    explicit CallHistoryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void addCallHistoryEntry(const QSharedPointer<CallHistoryEntry>& entry);
    void addCallHistoryEntry(const QList<QSharedPointer<CallHistoryEntry>>& list);
    /// Repaints the row that holds this very record; nothing when it is not in the model.
    void updateCallHistoryEntry(const QSharedPointer<CallHistoryEntry>& entry);

    int missedCalls() const { return m_missedCalls; }
    QList<QSharedPointer<CallHistoryEntry>> callHistoryList() const { return m_entries; }
    /// Replaces the rows (a model reset); the missed-call count is not recomputed.
    void setCallHistoryList(const QList<QSharedPointer<CallHistoryEntry>>& list);
    QSharedPointer<CallHistoryEntry> getCallHistoryItem(const QString& callId) const;
    /// The start of the first row; null without rows.
    QDateTime getLastCallEntryTime() const;

    /// The view shows the rows @p first to @p last: each unseen missed call among them is
    /// marked seen after the seen delay (once, however often it is shown meanwhile).
    void rowsShown(int first, int last);
    void setSeenDelay(int ms) { m_seenDelayMs = ms; }

Q_SIGNALS:
    void changeUnseenStatus(const QSharedPointer<CallHistoryEntry>& entry) const;
    void missedCallsChanged(int value) const;

protected Q_SLOTS:
    void onCallHistoryReceived(const QList<QSharedPointer<CallHistoryEntry>>& list);

private:
    void addCallEntryInternal(const QSharedPointer<CallHistoryEntry>& entry);
    void markSeenLater(const QSharedPointer<CallHistoryEntry>& entry);
    static QString durationText(const CallHistoryEntry& entry);

    QList<QSharedPointer<CallHistoryEntry>> m_entries;
    QList<QSharedPointer<CallHistoryEntry>> m_pendingSeen;
    ThemeManager* m_theme;
    int m_missedCalls = 0;
    int m_seenDelayMs = DefaultSeenDelayMs;
};
