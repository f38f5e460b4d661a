/*
 * Restricts the shared walk to files: folders are absent from the filters, yet the Subdirectories
 * flag still makes the walk descend into them without reporting them.
 */
#include "Utils/FileIterator.h"

FileIterator::FileIterator(QObject* parent)
    : QObject(parent)
{
    resetToDefaults();
}

bool FileIterator::defaultEntryValid(const QFileInfo& info) const
{
    return info.exists() && info.isFile() && !info.isSymLink() && !info.isHidden() && info.isAbsolute()
        && info.isReadable();
}

QDir::Filters FileIterator::defaultFilters() const
{
    return QDir::Files | QDir::NoDotAndDotDot;
}

QDirIterator::IteratorFlags FileIterator::defaultIteratorFlags() const
{
    return QDirIterator::Subdirectories;
}
