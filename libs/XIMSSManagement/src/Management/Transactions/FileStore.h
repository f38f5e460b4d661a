#pragma once

#include <QXmlStreamReader>
#include <QtGlobal>

/// The account's file storage limits; -1 means no limit.
class FileStore
{
public:
    FileStore() = default;
    FileStore(qint64 limit, qint64 fileSizeLimit, qint64 fileLimit);

    qint64 limit() const { return m_limit; }
    qint64 fileSizeLimit() const { return m_fileSizeLimit; }
    qint64 fileLimit() const { return m_fileLimit; }
    bool hasLimit() const { return m_limit != -1; }
    bool hasFileSizeLimit() const { return m_fileSizeLimit != -1; }
    bool hasFileLimit() const { return m_fileLimit != -1; }
    void reset();
    /// Reads "limit", "fileSizeLimit" and "fileLimit" when the reader stands on
    /// a "fileStore" element (absent, empty or not a number: -1); does not move the reader.
    void fromXml(QXmlStreamReader& reader);

private:
    qint64 m_limit = -1;
    qint64 m_fileSizeLimit = -1;
    qint64 m_fileLimit = -1;
};
