/*
 * Gives the HTTP downloader the server-side name of a storage file and reports that name on
 * completion.
 */
#include "Storage/FileDownloadManager.h"

#include "Storage/StorageBase.h"

#include <QUrl>

FileDownloadManager::FileDownloadManager(QObject* parent)
    : HttpFileDownloader(parent)
{
}

FileDownloadManager::~FileDownloadManager() = default;

void FileDownloadManager::afterComplete()
{
    Q_EMIT complete(m_serverFileName);
}

void FileDownloadManager::setServerFileName(QSharedPointer<Kestrune::Storage::StorageFile> file)
{
    if (!file) {
        qWarning() << "Input argument 'file' equal nullptr!";
        return;
    }
    m_file = file;
    // A space becomes "%20", while slashes stay as path separators.
    m_serverFileName = QString::fromLatin1(QUrl::toPercentEncoding(file->fullName().trimmed(), "/"));
}

void FileDownloadManager::setServerFileName(const QString& path)
{
    if (path.isEmpty()) {
        qWarning() << "Input argument 'serverFileName' is null or empty!";
        return;
    }
    // "docs/a.txt" splits into "docs" and "a.txt". Without a slash the index is -1, so the whole
    // path is the name.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QString() : path.left(slash);
    setServerFileName(QSharedPointer<Kestrune::Storage::StorageFile>::create(directory, path.mid(slash + 1)));
}
