#pragma once

#include <QString>
#include <QtGlobal>

/// The quota of an account's file storage: how many files and bytes it holds and may hold,
/// as the server's "fileDirInfo" reports them. A plain copyable value.
class StorageInfo
{
public:
    static constexpr qint64 Unlimited = -1; ///< a limit that does not apply
    static constexpr qint64 InvalidValue = -2; ///< a value that is not known

    /// All four values unknown.
    StorageInfo() = default;
    StorageInfo(qint64 fileCount, qint64 fileCountLimit, qint64 fileSize, qint64 fileSizeLimit);

    qint64 fileCount() const { return m_fileCount; }
    qint64 fileCountLimit() const { return m_fileCountLimit; }
    qint64 fileSize() const { return m_fileSize; }
    qint64 fileSizeLimit() const { return m_fileSizeLimit; }

    /// The limit minus what is used; not checked for a missing limit.
    qint64 availableSize() const { return m_fileSizeLimit - m_fileSize; }
    qint64 availableFileCount() const { return m_fileCountLimit - m_fileCount; }

    /// All four values unknown.
    bool isNull() const;
    /// Not null, and the file count and size are not negative.
    bool isValid() const;
    bool hasFileCountLimit() const { return m_fileCountLimit != Unlimited; }
    bool hasFileSizeLimit() const { return m_fileSizeLimit != Unlimited; }
    /// Adding @p files files would exceed the limit.
    bool checkFileCountLimit(qint64 files) const { return hasFileCountLimit() && availableFileCount() < files; }
    /// Adding @p bytes bytes would exceed the limit.
    bool checkFileSizeLimit(qint64 bytes) const { return hasFileSizeLimit() && availableSize() < bytes; }

    void reset();
    /// Resets all four values, then reads the attributes of the first "fileDirInfo" element
    /// of @p source: "size" and "files" (absent or not a number: 0), "sizeLimit" and
    /// "filesLimit" (absent: -1; present but not a number: -1 and a logged complaint).
    /// Without such an element (or for text that is not XML) all four stay unknown.
    void fromXml(const QString& source);

    bool operator==(const StorageInfo& other) const;
    bool operator!=(const StorageInfo& other) const { return !(*this == other); }

private:
    qint64 m_fileCount = InvalidValue;
    qint64 m_fileCountLimit = InvalidValue;
    qint64 m_fileSize = InvalidValue;
    qint64 m_fileSizeLimit = InvalidValue;
};
