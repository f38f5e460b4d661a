#pragma once

#include "Utils/EntryIterator.h"

#include <QObject>

/// Walks the whole tree below its root, without following symbolic links,
/// and accepts every visible, readable folder that is no symbolic link.
/// Resource paths (":/...") count as absolute.
class DirIterator : public QObject, public EntryIterator
{
    Q_OBJECT

public:
    explicit DirIterator(QObject* parent = nullptr);

protected:
    bool defaultEntryValid(const QFileInfo& info) const override;
    QDir::Filters defaultFilters() const override;
    QDirIterator::IteratorFlags defaultIteratorFlags() const override;
};
