#pragma once

// Stand-in of a file-storage entry, reduced to its names; the file storage core replaces it.

#include <QString>

namespace Kestrune::Storage {

class StorageBase
{
public:
    explicit StorageBase(const QString& fullName = QString())
        : m_fullName(fullName)
    {
    }
    virtual ~StorageBase() = default;
    /// The entry's full storage path.
    QString fullName() const { return m_fullName; }
    /// The entry's file or folder name: the last part of the path.
    QString name() const { return m_fullName.section(QLatin1Char('/'), -1); }

private:
    QString m_fullName;
};

} // namespace Kestrune::Storage
