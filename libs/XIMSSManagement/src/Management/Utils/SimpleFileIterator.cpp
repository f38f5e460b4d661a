/*
 * Sets up a FileIterator with a root and a handle; no entry is visited until exec() starts it.
 */
#include "Utils/SimpleFileIterator.h"

#include <utility>

SimpleFileIterator::SimpleFileIterator(const QString& rootPath, IEntryIterator::Handle handle, QObject* parent)
    : QObject(parent)
    , m_iterator(QSharedPointer<FileIterator>::create())
{
    m_iterator->setRootPath(rootPath);
    m_iterator->setHandle(std::move(handle));
}

void SimpleFileIterator::exec()
{
    m_iterator->start();
}
