#pragma once

#include "Utils/FileIterator.h"

#include <QObject>
#include <QSharedPointer>

/// Hands every file below @p rootPath to a handle, in one call:
///
///     SimpleFileIterator(QStringLiteral(":/Resources/Fonts"), registerFont).exec();
class SimpleFileIterator : public QObject
{
    Q_OBJECT

public:
    SimpleFileIterator(const QString& rootPath, IEntryIterator::Handle handle, QObject* parent = nullptr);

    /// Runs the walk on the caller's thread.
    void exec();

private:
    QSharedPointer<FileIterator> m_iterator;
};
