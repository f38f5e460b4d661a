#pragma once

#include <QSqlDatabase>
#include <QString>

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

    /// Opens a read-only clone of @p source under a fresh name; invalid when it fails.
    QSqlDatabase open(const QSqlDatabase& source);
    QString name() const { return m_name; }

private:
    QString m_name;
};
