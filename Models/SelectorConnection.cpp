#include "Models/SelectorConnection.h"

#include "Utils/DatabaseUtils.h"

SelectorConnection::~SelectorConnection()
{
    if (!m_name.isEmpty()) {
        AppUtils::Database::removeDbConnections(m_name);
    }
}

QSqlDatabase SelectorConnection::open(const QSqlDatabase& source)
{
    m_name = AppUtils::Database::freshCloneName(source);
    return AppUtils::Database::openCloneDatabase(source, m_name, true);
}
