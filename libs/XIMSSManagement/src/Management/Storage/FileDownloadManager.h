#pragma once

#include "Agent/Modules/Storage/HttpFileDownloader.h"

#include <QSharedPointer>
#include <QString>

namespace Kestrune {
namespace Storage {
class StorageFile;
}
} // namespace Kestrune

/// Downloads one file of the account's file storage and says, when it is complete, which
/// server file it was.
class FileDownloadManager : public HttpFileDownloader
{
    Q_OBJECT

public:
    explicit FileDownloadManager(QObject* parent = nullptr);
    ~FileDownloadManager() override;

    /// The file to fetch: its full name, trimmed and percent-encoded as UTF-8 with "/" kept,
    /// ready for the session's "DOWNLOAD/<name>" address.
    void setServerFileName(QSharedPointer<Kestrune::Storage::StorageFile> file);
    /// The same for the storage path @p path ("dir/sub/name", or "name" at the top);
    /// an empty path is refused.
    void setServerFileName(const QString& path);
    QString serverFileName() const { return m_serverFileName; }
    QSharedPointer<Kestrune::Storage::StorageFile> serverFile() const { return m_file; }

Q_SIGNALS:
    /// Emitted right after the inherited complete().
    void complete(const QString& fileName);

protected:
    void afterComplete() override;

private:
    QString m_serverFileName;
    QSharedPointer<Kestrune::Storage::StorageFile> m_file;
};
