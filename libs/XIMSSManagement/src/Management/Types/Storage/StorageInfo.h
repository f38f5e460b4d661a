#pragma once

// Stand-in of the file storage's totals record, as the "fileDirInfo" message
// fills it; the file storage core replaces it with its own.

#include <QString>
#include <QtGlobal>

/// The storage totals of an account.
class StorageInfo
{
public:
    static constexpr qint64 InvalidValue = -2; ///< no value read
    static constexpr qint64 Unlimited = -1; ///< no limit

    /// Resets all four values, then reads the attributes "size", "files"
    /// (absent or empty: 0), "sizeLimit" and "filesLimit" (absent, empty or not
    /// a number: -1) of the first "fileDirInfo" element of @p xml.
    void fromXml(const QString& xml);
    void reset();

    qint64 files() const { return m_files; }
    qint64 filesLimit() const { return m_filesLimit; }
    qint64 size() const { return m_size; }
    qint64 sizeLimit() const { return m_sizeLimit; }

private:
    qint64 m_files = InvalidValue;
    qint64 m_filesLimit = InvalidValue;
    qint64 m_size = InvalidValue;
    qint64 m_sizeLimit = InvalidValue;
};
