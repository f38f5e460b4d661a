#pragma once

#include "Database/DatabaseUtils.h"

#include <QSqlDatabase>
#include <QString>

class SelectorCancellation;

/// The read-only clone of the owner's connection that one selector run works on.
/// Its name is fixed before it opens, so that the clone is unregistered with the
/// selector (together with any clone derived from it) even when it failed to open.
class SelectorConnection
{
public:
    SelectorConnection() = default;
    ~SelectorConnection();

    SelectorConnection(const SelectorConnection&) = delete;
    SelectorConnection& operator=(const SelectorConnection&) = delete;

    /// One run's use of the clone, for the scope of the run:
    ///
    ///     const SelectorConnection::Clone clone(m_connection, m_database, *m_cancellation);
    ///     if (!clone.ready())
    ///         return;
    ///     ... query clone.database() ...
    ///
    /// Nothing is opened when the run is cancelled before it starts. Otherwise the clone
    /// is opened and closed when the scope ends; it stays registered until the
    /// SelectorConnection goes, so table objects made on it may outlive the scope.
    class Clone
    {
    public:
        Clone(SelectorConnection& connection, const QSqlDatabase& source, const SelectorCancellation& cancellation);

        Clone(const Clone&) = delete;
        Clone& operator=(const Clone&) = delete;

        /// The run was not cancelled before it started, so the clone was opened (it may
        /// have failed to: see ready()).
        bool opened() const { return m_opened; }
        /// Opened, valid, and the run not cancelled by the time it was.
        bool ready() const { return m_ready; }
        /// The clone; invalid when it could not be opened, or was not.
        const QSqlDatabase& database() const { return m_database; }

    private:
        QSqlDatabase m_database;
        AppUtils::Database::QSqlDatabaseCloser m_closer { m_database };
        bool m_opened = false;
        bool m_ready = false;
    };

    QString name() const { return m_name; }

private:
    /// Opens a read-only clone of @p source under a fresh name; invalid when it fails.
    QSqlDatabase open(const QSqlDatabase& source);

    QString m_name;
};
