// MessageStore and FileStore: the two quota values of the account status.

#include "Transactions/FileStore.h"
#include "Transactions/MessageStore.h"

namespace {
qint64 readQuota(const QXmlStreamReader& reader, const char* name)
{
    bool ok = false;
    const qint64 value = reader.attributes().value(QLatin1String(name)).toLongLong(&ok);
    return ok ? value : -1;
}
} // namespace

MessageStore::MessageStore(qint64 used, qint64 limit)
    : m_used(used)
    , m_limit(limit)
{
}

MessageStore::MessageStore(qint64 used)
    : m_used(used)
{
}

qint64 MessageStore::availableSize() const
{
    return hasLimit() ? m_limit - m_used : -1;
}

void MessageStore::reset()
{
    m_used = -1;
    m_limit = -1;
}

void MessageStore::fromXml(QXmlStreamReader& reader)
{
    if (reader.name() == QLatin1String("messageStore")) {
        m_used = readQuota(reader, "used");
        m_limit = readQuota(reader, "limit");
    }
}

FileStore::FileStore(qint64 limit, qint64 fileSizeLimit, qint64 fileLimit)
    : m_limit(limit)
    , m_fileSizeLimit(fileSizeLimit)
    , m_fileLimit(fileLimit)
{
}

void FileStore::reset()
{
    m_limit = m_fileSizeLimit = m_fileLimit = -1;
}

void FileStore::fromXml(QXmlStreamReader& reader)
{
    if (reader.name() == QLatin1String("fileStore")) {
        m_limit = readQuota(reader, "limit");
        m_fileSizeLimit = readQuota(reader, "fileSizeLimit");
        m_fileLimit = readQuota(reader, "fileLimit");
    }
}
