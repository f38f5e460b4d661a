/*
 * Opens a selector's clone unless the run is already cancelled, and unregisters it on destruction.
 */
#include "Models/SelectorConnection.h"

#include "Models/SelectorCancellation.h"

SelectorConnection::~SelectorConnection()
{
    // Still empty when a cancelled run never opened a clone.
    if (!m_name.isEmpty()) {
        AppUtils::Database::removeDbConnections(m_name);
    }
}

QSqlDatabase SelectorConnection::open(const QSqlDatabase& source)
{
    m_name = AppUtils::Database::freshCloneName(source);
    return AppUtils::Database::openCloneDatabase(source, m_name, true);
}

SelectorConnection::Clone::Clone(
    SelectorConnection& connection, const QSqlDatabase& source, const SelectorCancellation& cancellation)
{
    if (cancellation.isCancelled()) {
        return;
    }
    m_database = connection.open(source);
    m_opened = true;
    // Checked again because a cancel may arrive while the clone opens.
    m_ready = m_database.isValid() && !cancellation.isCancelled();
}
