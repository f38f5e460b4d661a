#pragma once

#include "Utils/EntryIterator.h"

#include <QObject>

/// Walks the whole tree below its root, without following symbolic links,
/// and accepts every visible, readable file that is no symbolic link.
/// Resource paths (":/...") count as absolute.
class FileIterator : public QObject, public EntryIterator
{
    Q_OBJECT

public:
    explicit FileIterator(QObject* parent = nullptr);

protected:
    bool defaultEntryValid(const QFileInfo& info) const override;
    QDir::Filters defaultFilters() const override;
    QDirIterator::IteratorFlags defaultIteratorFlags() const override;
};
