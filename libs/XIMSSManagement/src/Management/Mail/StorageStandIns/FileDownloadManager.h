#pragma once

// Stand-in of the file storage's download of one stored file; the file-storage subsystem
// replaces it.

#include "Agent/Modules/Storage/HttpFileDownloader.h"

#include <QString>

/// An HttpFileDownloader that remembers which file of the account's storage it fetches.
class FileDownloadManager : public HttpFileDownloader
{
    Q_OBJECT

public:
    explicit FileDownloadManager(QObject* parent = nullptr)
        : HttpFileDownloader(parent)
    {
    }

    void setServerFileName(const QString& name) { m_serverFileName = name; }
    QString serverFileName() const { return m_serverFileName; }

private:
    QString m_serverFileName;
};
