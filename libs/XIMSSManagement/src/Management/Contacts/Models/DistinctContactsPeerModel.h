#pragma once

// The distinct contacts of one contacts database (each pair of address and display name
// once, the further e-mail addresses of the cards included) whose address or name contains
// a search text: the lists behind address completion. Every search runs on a small pool of
// its own, on a read-only clone of the connection; a newer search takes the older one out
// of the queue or cancels it rather than waiting for it.

#include "Types/Contacts/Peer.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QRunnable>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QThreadPool>
#include <QVariant>
#include <QVector>

#include <functional>

class SelectorCancellation;
class DBErrorInfo;

/// One search of the distinct-address view, run once on a pool thread; the pool deletes it.
class PeerSelector : public QObject, public QRunnable
{
    Q_OBJECT

public:
    /// @p limit below 1 reads every matching row in the view's order; otherwise at most
    /// @p limit rows ordered by display name.
    PeerSelector(const QSqlDatabase& database, const QString& findString, int limit, QObject* parent = nullptr);
    ~PeerSelector() override;

    void run() override;
    /// Marks the search cancelled and interrupts its running statement. Any thread.
    void cancel();
    bool isCanceled() const;
    /// The cancellation state, which outlives the selector.
    QSharedPointer<SelectorCancellation> cancellation() const { return m_cancellation; }

    /// The condition for @p findString (rows whose address or display name contains it, in
    /// any case of ASCII letters, "%" and "_" taken literally); its one search value, which
    /// both tests use, is appended to @p values. Empty for an empty text.
    static QString createFilterString(const QString& findString, QList<QVariant>& values);

    using RowsHandler = std::function<void(const QVector<QSharedPointer<Peer>>& rows)>;
    /// The rows found are handed to @p receiver's thread through the one hand-over
    /// (onOwnThread()) and given to @p handler there, unless the search was cancelled by then:
    /// they are the receiver's only after that hop. Set it before the search starts;
    /// @p receiver outlives the run (its owner waits for its pool).
    void deliverTo(QObject* receiver, RowsHandler handler);

private:
    const QSqlDatabase m_database;
    const QString m_findString;
    const int m_limit;
    const QSharedPointer<SelectorCancellation> m_cancellation;
    QObject* m_receiver = nullptr;
    RowsHandler m_handler;
};

class DistinctContactsPeerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /// The roles of a row besides the display text (Peer::toEscapingQString()).
    enum Roles {
        PeerRole = Qt::UserRole + 1, ///< QSharedPointer<Peer>
        DisplayNameRole, ///< the display name, or the address when there is none
        PeerStringRole, ///< the address
    };

    /// Searches @p database (through a read-only clone of it, kept for the model's life). An
    /// invalid connection gives a model whose searches find nothing.
    explicit DistinctContactsPeerModel(const QSqlDatabase& database, QObject* parent = nullptr);
    ~DistinctContactsPeerModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    bool isSelected() const { return m_selected; }
    int limit() const { return m_limit; }
    /// The most rows one search gives from the next search on; below 1 for no limit.
    void setLimit(int limit) { m_limit = limit; }
    /// The record of @p index's row; null outside the rows.
    QSharedPointer<Peer> fetchPeer(const QModelIndex& index) const;

    /// Starts a search for @p text; an empty text lists every row.
    void select(const QString& text);

public Q_SLOTS:
    void clear();
    /// Searches for @p text; an empty text only clears the rows.
    void selectFindString(const QString& text);
    void select() { select(QString()); }

Q_SIGNALS:
    void dbError(const DBErrorInfo& error);
    void selectStarted();
    void selectFinished();

private:
    // A running or queued search: the pointer only to take it out of the pool's queue (it
    // may be gone already), the cancellation to stop it.
    struct Running
    {
        PeerSelector* selector = nullptr;
        QSharedPointer<SelectorCancellation> cancellation;
    };

    void stop(Running& running);
    void update(const QVector<QSharedPointer<Peer>>& rows, PeerSelector* sender);

    int m_limit = -1;
    QSqlDatabase m_database;
    Running m_current;
    // The search of a three-character text keeps running while longer texts are searched,
    // until one of them answers: a short prefix gives the first rows soonest.
    Running m_threeCharacters;
    QThreadPool m_pool;
    int m_running = 0; // selectors started and not yet destroyed
    bool m_starting = false; // within select()
    bool m_selected = false;
    QVector<QSharedPointer<Peer>> m_results;
};
