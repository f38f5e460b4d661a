/*
 * Restricts the shared walk to folders: the filters select them, the acceptance test checks each
 * one again, and the constructor loads these defaults into the base.
 */
#include "Utils/DirIterator.h"

DirIterator::DirIterator(QObject* parent)
    : QObject(parent)
{
    resetToDefaults();
}

bool DirIterator::defaultEntryValid(const QFileInfo& info) const
{
    return info.exists() && info.isDir() && !info.isSymLink() && !info.isHidden() && info.isAbsolute()
        && info.isReadable();
}

QDir::Filters DirIterator::defaultFilters() const
{
    return QDir::Dirs | QDir::NoDotAndDotDot;
}

QDirIterator::IteratorFlags DirIterator::defaultIteratorFlags() const
{
    return QDirIterator::Subdirectories;
}
