#pragma once

// The files page of a chat's information panel: every attachment that is neither a picture
// the image reader decodes nor a voice message, newest first, in pages of 50. "Open"
// downloads a file into its own private folder and hands it to the desktop (a program only
// after asking); "Save..." writes it where the user chooses.

#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"

#include <QtCore/QFuture>
#include <QtCore/QMap>

class FileViewDbProviderAsync;

class FileView : public SharedPage
{
    Q_OBJECT

public:
    explicit FileView(QWidget* parent = nullptr);
    ~FileView() override;

    /// Downloads @p entry's file and opens it when done.
    void open(const SharedEntry& entry);
    /// Asks for a path and downloads @p entry's file there.
    void download(const SharedEntry& entry);
    /// Stops the running download of @p entry's file.
    void stop(const SharedEntry& entry);

    /// The files downloaded by this page: attachment id to path.
    QMap<QString, QString> downloadedFiles() const { return m_downloaded; }
    bool isDownloading(const QString& fileId) const { return m_running.contains(fileId); }

    /// Hands a file to the desktop (tests replace it); the default asks first for programs.
    static inline std::function<void(QWidget*, const QString& path)> openWithDesktop;

Q_SIGNALS:
    void downloadFinished(const QString& fileId, bool ok);

protected:
    QtPromise::QPromise<QList<SharedEntry>> query(ChatV2::MessageId bound, int limit) override;
    void addEntries(const QList<SharedEntry>& entries) override;

private:
    void createDownloader(const SharedEntry& entry, const QString& path, bool openWhenDone);

    std::shared_ptr<FileViewDbProviderAsync> m_provider;
    QMap<QString, QString> m_downloaded;
    /// Running downloads by attachment id; only the entry's own download removes it.
    QMap<QString, QFuture<QByteArray>> m_running;
};
