#pragma once

#include "CallsGui/FileTransfer/FileHistoryInfo.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class FileTransferWidget;
class FileUploadManager;
class HttpFileDownloader;
class QButtonGroup;
class QFontIconButton;
class QLabel;
class QVBoxLayout;
class UnderlinedButton;
class UploadManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

enum DownloadAction { DownloadOnly = 0, DownloadAndOpen = 1 };

/// The one window of the client that lists file transfers: every download and upload a
/// module hands to it and those remembered from earlier runs, one row each, with filters
/// and a clear button. Files are opened only on the user's click (or, for a download asked
/// with DownloadAndOpen, when it completes). Transfer objects are held by guarded pointers:
/// one its module deleted counts as absent.
class FileTransferHistoryWidget : public QWidget
{
    Q_OBJECT

public:
    struct DownloadInfo
    {
        Kestrune::Environment::XIMSSAgent* agent = nullptr;
        DownloadAction action = DownloadOnly;
        QUrl url;
        QString filePath;
        QPointer<HttpFileDownloader> downloader;
        bool owned = true;
    };
    struct UploadInfo
    {
        Kestrune::Environment::XIMSSAgent* agent = nullptr;
        QString localPath;
        QString remotePath;
        QPointer<UploadManager> manager;
    };

    /// The single window, created on first use.
    static FileTransferHistoryWidget* instance();
    ~FileTransferHistoryWidget() override;

    /// @p owned false: the module keeps and deletes the downloader; the window never deletes it.
    void addDownload(HttpFileDownloader* downloader, DownloadAction action = DownloadOnly, bool owned = true);
    void addUpload(FileUploadManager* manager);
    void addUpload(Kestrune::Environment::XIMSSAgent* agent, UploadManager* manager);

    /// The rows made so far, newest first.
    QList<FileTransferWidget*> rows() const;
    /// True while stored transfers wait for their rows: the newest screenful is made with the
    /// window, the rest a few dozen at a time from the event loop, below them.
    bool isLoading() const { return !m_pending.isEmpty(); }
    UnderlinedButton* filterButton(const char* name) const;
    QFontIconButton* clearButton() const { return m_clear; }
    /// The note an empty list shows.
    QLabel* emptyNote() const { return m_empty; }

    /// Opens a file with the desktop, replaceable by tests: true when it opened.
    static std::function<bool(const QString& path)>& opener();
    /// Shows a message box, replaceable by tests: (critical, title, text).
    static std::function<void(bool critical, const QString& title, const QString& text)>& messenger();

public Q_SLOTS:
    void onFilterChanged();
    void onClearClicked();
    void onWidgetClosed();
    void onUploadRetry();
    void onDownloadRetry();
    void onFileOpen();
    void onFolderOpen();
    void onDownloadCompleted();
    void onAgentRemoved(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The row whose signal runs the current slot (asserted).
    FileTransferWidget* senderRow() const;
    FileTransferHistoryWidget();

    void retranslate();
    void applyLook();
    /// A row for @p info at the top of the list.
    FileTransferWidget* createRow(const QSharedPointer<FileHistoryInfo>& info);
    /// Takes @p row out of the list's layout (or out of its block of stored rows).
    void takeOut(FileTransferWidget* row);
    void connectRowToWindow(FileTransferWidget* row);
    void connectDownloader(HttpFileDownloader* downloader, FileTransferWidget* row);
    void connectUploader(UploadManager* manager, FileTransferWidget* row);
    void connectFileHistoryInfo(const QSharedPointer<FileHistoryInfo>& info);
    void loadFileHistory();
    /// Rows for up to @p count more stored transfers, newest first, under those made before;
    /// the next ones are asked for from the event loop.
    void makeStoredRows(int count);
    std::function<bool(FileTransferWidget*)> currentFilter() const;
    void applyFilter(const std::function<bool(FileTransferWidget*)>& test);
    void removeWidget(FileTransferWidget* row);
    /// Shows the note of an empty list while no row is shown and none is still to come.
    void updateEmptyNote();
    void shellOpenFile(const QString& path);
    void shellOpenFolder(const QString& path);

    QMap<FileTransferWidget*, DownloadInfo> m_downloads;
    QMap<FileTransferWidget*, UploadInfo> m_uploads;
    QList<QObject*> m_stateObjects;
    QVBoxLayout* m_rows = nullptr;
    /// Stored transfers without a row yet, oldest first.
    QVector<QSharedPointer<FileHistoryInfo>> m_pending;
    QButtonGroup* m_group = nullptr;
    QFontIconButton* m_clear = nullptr;
    QLabel* m_empty = nullptr;
    QList<UnderlinedButton*> m_filters;
};
