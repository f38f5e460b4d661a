#pragma once

#include "Mail/MIME.h"

#include <QtCore/QDir>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QFrame>
#include <functional>
#include <memory>

class EmailAttachment;
class TransactionErrorInfo;
class FrameBorderStyle;
class HttpFileDownloader;
class QFontIconButton;
class QFontIconLabel;
class QHBoxLayout;
class QLabel;
class QMimeData;
class QScrollArea;
class QSpacerItem;
class QTimer;
class QVBoxLayout;
class StorageFileDirItem;
class TallAttachmentWidget;
class UploadManager;
namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Calendars {
class CalendarEvent;
}
namespace Kestrune::Mail {
class EMail;
}

/// The form of AttachmentsContainerWidget.
class Ui_AttachmentsContainerWidget
{
public:
    void setupUi(QFrame* container);
    void retranslateUi(QFrame* container);

    QHBoxLayout* horizontalLayout_3 = nullptr;
    QScrollArea* scrollAreaAttachments = nullptr;
    QWidget* attachments = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QFrame* frameAttachmentsInfo = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFontIconLabel* lblAttachmentIcon = nullptr;
    QLabel* lblAttachmentCount = nullptr;
    QLabel* lblTotalSize = nullptr;
    QFontIconButton* buttonDownloadAll = nullptr;
};

/// The attachment strip of the mail reader and composer, the event view and composer and
/// the task view and editor: one tile per attachment in a scrolling row, and beside it
/// the number of attachments, their total size and a download-all button.
///
/// Local files are uploaded at once and kept as upload ids; parts of an existing message,
/// files of the server storage and whole mails are kept as references until sending.
class AttachmentsContainerWidget : public QFrame
{
    Q_OBJECT

public:
    enum BorderPosition { Top = 0, Bottom = 1 };

    /// A finished upload.
    struct UploadAttachment
    {
        QString uploadId;
        QString sourceFilePath;
        QString fileName;
        QString viewUrl;
        qint64 size = 0;
        bool isInline = false;

        Kestrune::Mail::MIME toMime() const;
        bool operator<(const UploadAttachment& other) const { return uploadId < other.uploadId; }
    };

    /// A part of an existing server message copied into the new one.
    class CopyMimeAttachment
    {
    public:
        CopyMimeAttachment() = default;
        CopyMimeAttachment(const QString& mailbox, int uid, const Kestrune::Mail::MIME& part)
            : m_mailbox(mailbox)
            , m_uid(uid)
            , m_part(part)
        {
        }
        QString mailbox() const { return m_mailbox; }
        int uid() const { return m_uid; }
        Kestrune::Mail::MIME mime() const { return m_part; }
        QString partId() const { return m_part.partID(); }
        QString fileName() const { return m_part.fileName(); }
        QString folder() const;
        QSharedPointer<Kestrune::Mail::EMail> email() const;

    private:
        QString m_mailbox;
        int m_uid = -1;
        Kestrune::Mail::MIME m_part;
    };

    /// A file of the server storage.
    struct StorageAttachment
    {
        QString serverPath;
        QString fileName;
        qint64 size = 0;
    };

    explicit AttachmentsContainerWidget(QWidget* parent = nullptr);
    ~AttachmentsContainerWidget() override;

    // Binding and source item.
    void init(Kestrune::Environment::XIMSSAgent* agent);
    void init(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email);
    /// The area refers to the stored message of @p event: its calendar and UID.
    void init(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    void setUid(qint64 uid) { m_uid = int(uid); }
    void setMailbox(const QString& mailbox) { m_mailbox = mailbox; }
    bool isXimssFileMime() const;
    bool isLocalFileMime() const;
    bool isExternalFileMime() const;

    // Look and behaviour.
    void setCanAcceptEmailDrops(bool accept) { m_canAcceptEmailDrops = accept; }
    void setAttachmentsEditable(bool editable) { m_attachmentsEditable = editable; }
    void setBorderPosition(BorderPosition position);
    void setDownloadAllVisible(bool visible);

    // Counters.
    int countAttachments() const;
    bool hasAttachments() const { return countAttachments() != 0; }
    qint64 uploadAttachmentsSize() const;
    bool hasInlineAttachments() const;
    int errorCount() const { return m_errorCount; }
    bool hasErrors() const { return m_errorCount > 0; }
    QStringList errorList() const;
    bool isLoading() const;
    /// Whether a file is still on its way to the server (downloads aside). Every upload that
    /// ends, fails or is stopped emits attachmentsChanged().
    bool isUploading() const;
    QStringList pendingUploads() const;
    QString filePathForUploadId(QStringView uploadId) const;
    QString fileNameForUploadId(QStringView uploadId) const;

    // The records, for the parts of the message being sent.
    QList<UploadAttachment> uploadAttachments() const { return m_uploads.values(); }
    QList<CopyMimeAttachment> copyMimeAttachments() const { return m_copyMimes.values(); }
    QList<StorageAttachment> storageAttachments() const { return m_storageFiles.values(); }
    QList<QSharedPointer<Kestrune::Mail::EMail>> forwardedEmails() const { return m_forwardedEmails.values(); }
    /// The tiles in row order (of a read item: those made so far, see isMakingReadTiles()).
    QList<TallAttachmentWidget*> tiles() const;

    void removeAttachment(const QString& uploadId);
    void removeAllErrors();
    void clear();
    void updateGui();

    // Adding attachments.
    UploadManager* startFileUpload(
        const QString& filePath, QSharedPointer<EmailAttachment> attachment = {}, bool isInline = false);
    UploadManager* startFileUpload(QSharedPointer<EmailAttachment> attachment);
    void setCopyMimeAttachments(const Kestrune::Mail::MimeCollection& parts);
    void addCopyMimeAttachments(const Kestrune::Mail::MimeCollection& parts, int uid, const QString& mailbox);
    void addCopyMimeAttachment(Kestrune::Mail::MIME part, int uid, const QString& mailbox);
    void startFileUploadFromStorage(StorageFileDirItem* item);
    void setForwardedEmails(const QList<QSharedPointer<Kestrune::Mail::EMail>>& mails);
    TallAttachmentWidget* createWidget(const UploadAttachment& upload);

    // The parts of the item being sent or saved (new values; the strip is not changed).
    QVector<Kestrune::Mail::MIME> createUploadMimeAttachments() const;
    QVector<Kestrune::Mail::MIME> createStorageMimeAttachments() const;
    QVector<Kestrune::Mail::MIME> createEmailAttachments() const;
    QVector<Kestrune::Mail::MIME> createCopyMimeAttachments() const;
    QList<QPair<QString, Kestrune::Mail::MIME>> copyMimesWithMailbox() const;
    QVector<Kestrune::Mail::MIME> currentAttachments() const;
    /// The parts of the finished uploads for a mail to send; above @p sizeLimitMiB the
    /// non-inline uploads are stored in the file storage, shared, and sent as links. Any
    /// store or share failure is recorded in @p error (when given) and makes the result
    /// unusable for sending. Waits for the server while the event loop keeps running.
    QList<Kestrune::Mail::MIME> createNewAttachmentMime(int sizeLimitMiB, TransactionErrorInfo* error);
    /// The storage name for a file moved into the file storage: base name, "-", six random
    /// letters, and "." with the complete suffix when there is one.
    static QString storageFileName(const QString& sourceFilePath);

    // Drag and drop.
    bool canAcceptMimeData(const QMimeData& data) const;
    bool tryAcceptMimeData(const QMimeData& data);
    QList<QSharedPointer<Kestrune::Mail::EMail>> mailsFromMimeData(const QMimeData& data) const;

    // Reading and downloading.
    /// The rule for which parts of a read item belong to its text rather than being
    /// attachments of their own: the strip gives them no tile, and the mail reader's
    /// header leaves them out of its count. A part belongs to the text when the item's
    /// HTML text refers to its content id as "cid:" (angle brackets aside). While the
    /// item's parts are not known (@p parts empty: the body is still on its way), an
    /// inline picture with a content id is taken to belong to the text. The HTML is read
    /// once, here; the returned test may be asked for any number of parts.
    static std::function<bool(const Kestrune::Mail::MIME&)> partOfText(const Kestrune::Mail::MimeCollection& parts);
    /// Adds a tile for each attachment of a read item, up to MaxReadTiles; the count
    /// shows "+" and names the others in its tool tip. The tiles that fill the window's
    /// width are made at once, the others a batch (ReadTileBatch) per turn of the event
    /// loop, in row order; the count, the total size and hasAttachments() include them
    /// from the start. clear() (another item shown) drops the ones not made yet.
    void setMimeAttachments(const Kestrune::Mail::MimeCollection& parts);
    static constexpr int MaxReadTiles = 100;
    static constexpr int ReadTileBatch = 8;
    /// Whether tiles of the read item are still to be made (readTilesMade() follows).
    bool isMakingReadTiles() const { return m_nextReadTile < m_readTiles.size(); }
    /// Makes the read item's remaining tiles now.
    void finishReadTiles();
    TallAttachmentWidget* createWidget(const Kestrune::Mail::MIME& part);
    bool tryGetFileNameAndUrl(const Kestrune::Mail::MIME& part, QString& fileName, QUrl& url) const;
    void startDownloader(TallAttachmentWidget* tile, const QDir& folder, bool open);
    void startDownloader(TallAttachmentWidget* tile, const QString& targetFilePath, bool open);
    void startDownloaderHelper(TallAttachmentWidget* tile, HttpFileDownloader* downloader, bool open);
    HttpFileDownloader* createMimeDownloaderHelper(const QUrl& url, const QString& downloadFilePath) const;
    HttpFileDownloader* createMimeDownloader(const UploadAttachment& upload, const QString& targetFilePath) const;
    HttpFileDownloader* createMimeDownloader(const Kestrune::Mail::MIME& part, const QString& targetFilePath) const;
    QString downloadFilepath(const QDir& folder, const QString& name) const;
    void downloadEmlAttachment(const Kestrune::Mail::MIME& part, const QString& targetFilePath, bool open);
    /// Writes the stored bytes of the local mail's part @p partId to @p targetFilePath.
    void downloadLocalAttachment(const QString& partId, const QString& targetFilePath, bool open);
    void downloadFwdEmlAttachment(const Kestrune::Mail::MIME& part, const QString& targetFilePath, bool open);
    void stopLoading();
    void createMenu(TallAttachmentWidget* tile, bool removable);
    /// What dragging @p tile out carries; null for tiles that are not dragged (owned by the caller).
    QMimeData* createDragData(TallAttachmentWidget* tile) const;

    FrameBorderStyle* borderStyle() const { return m_borderStyle; }
    FrameBorderStyle* rowBorderStyle() const { return m_rowBorderStyle; }
    const Ui_AttachmentsContainerWidget& form() const { return *ui; }

    /// Whether a link found in a mail may be fetched: http or https with a host.
    static bool isFollowableLink(const QUrl& url);
    /// Whether the desktop might run the file at @p path rather than show it: a program,
    /// a script, a launcher or an installer, by its name or its content. "Open" asks first.
    static bool mayRunCode(const QString& path);
    /// The folder the "Download" entry saves into ("StorageDefaultDownloadPath").
    static QString defaultDownloadFolder();
    /// The folder "Open" downloads into before opening: the user's private temporary folder.
    static QString openFolder();

Q_SIGNALS:
    void attachmentsChanged();
    void attachmentRemoved(Kestrune::Mail::MIME part);
    /// A notice for the user (title "Attachments"); @p error chooses the error look.
    void noticeRequested(const QString& title, const QString& text, bool error);
    /// The user asked to read an attached mail.
    void emailOpenRequested(QSharedPointer<Kestrune::Mail::EMail> email);
    /// A finished download was opened (the desktop was asked to open @p path).
    void fileOpened(const QString& path);
    /// The last tile of the read item's parts was made (after setMimeAttachments() left
    /// some for later turns).
    void readTilesMade();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private Q_SLOTS:
    void onUploadCompleted(const QString& uploadId, const QString& sourceFilePath, bool isInline);
    void onUploadException(const QString& errorText);
    void onUploadStopped();
    void onUploadRepeat(QPointer<TallAttachmentWidget> tile);
    void onDownloadCompleted();
    void onDownloadException(const QString& errorText);
    void onDownloadStopped();
    void onOpenActionClicked(QPointer<TallAttachmentWidget> tile);
    void onCopyLinkClicked(QPointer<TallAttachmentWidget> tile);
    void onForwardedEmailClicked(QPointer<TallAttachmentWidget> tile);
    void onDownloadActionClicked(QPointer<TallAttachmentWidget> tile);
    void onDownloadAsActionClicked(QPointer<TallAttachmentWidget> tile);
    void onDeleteActionClicked(QPointer<TallAttachmentWidget> tile);
    void onDownloadAllActionClicked();
    void onStartDrag();

private:
    void initButtonIcons();
    /// A tile the read item gets: its part and, for an attached mail, the mail read from it.
    struct ReadTile
    {
        Kestrune::Mail::MIME part;
        QSharedPointer<Kestrune::Mail::EMail> mail;
    };
    /// The mail of an attached-mail part, null when it gets no tile.
    QSharedPointer<Kestrune::Mail::EMail> attachedMail(const Kestrune::Mail::MIME& part) const;
    TallAttachmentWidget* createWidget(const Kestrune::Mail::MIME& part, QSharedPointer<Kestrune::Mail::EMail> mail);
    /// Makes up to @p count of the read item's tiles still to be made; the next batch
    /// follows on the next turn. With @p announce, the last one emits readTilesMade().
    void makeReadTiles(int count, bool announce);
    /// How many tiles fill the window's width.
    int readTilesOnScreen() const;
    void insertTile(TallAttachmentWidget* tile);
    TallAttachmentWidget* createWidget(const QString& name);
    TallAttachmentWidget* createWidget(const QString& name, int size);
    TallAttachmentWidget* createWidget(QSharedPointer<Kestrune::Mail::EMail> email, int size);
    void removeAttachmentWidget(TallAttachmentWidget* tile);
    void removeTemporaryFile(const QString& path);
    QUrl emlUrl(const Kestrune::Mail::MIME& part, const QString& mailbox, int uid) const;
    void openDownloadedFile(const QString& path);
    bool writeAndOpen(const QString& target, QByteArray data, bool open);
    /// Takes the download that sent the signal off the pending lists and deletes it later;
    /// returns its tile, null (with a warning) when the sender is no download or has no tile.
    /// @p open and @p target, when given, receive whether to open the file and where it goes.
    TallAttachmentWidget* takeFinishedDownload(bool* open = nullptr, QString* target = nullptr);
    /// A part's value as text, up to its first NUL byte.
    static QString valueAsText(const Kestrune::Mail::MIME& part);
    /// @p data decoded from Base64 when it is Base64, else as it is.
    static QByteArray decodedData(const QByteArray& data);

    /// The downloads of one "download all": their failures are reported together, once
    /// the last of them ended.
    struct DownloadBatch
    {
        int running = 0;
        bool collecting = true;
        bool reported = false;
        QStringList failures;
    };
    /// Ends @p downloader's part in its batch (if any); a null @p errorText is a success.
    void finishBatchDownload(HttpFileDownloader* downloader, TallAttachmentWidget* tile, const QString& errorText);
    /// Shows the batch's one message when it is over and something failed.
    void reportBatch(const QSharedPointer<DownloadBatch>& batch);

    std::unique_ptr<Ui_AttachmentsContainerWidget> ui;
    FrameBorderStyle* m_borderStyle = nullptr;
    FrameBorderStyle* m_rowBorderStyle = nullptr;
    bool m_canAcceptEmailDrops = true;
    bool m_attachmentsEditable = false;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QString m_mailbox;
    int m_uid = -1;
    qint64 m_iid = -1;
    int m_errorCount = 0;
    /// Attachments of the read item beyond MaxReadTiles, which got no tile.
    int m_omittedTiles = 0;
    /// The read item's tiles in row order; those from m_nextReadTile on are not made yet.
    QVector<ReadTile> m_readTiles;
    int m_nextReadTile = 0;
    QTimer* m_readTileTimer = nullptr;
    QMap<UploadManager*, TallAttachmentWidget*> m_pendingUploads;
    QMap<TallAttachmentWidget*, UploadAttachment> m_uploads;
    QMap<TallAttachmentWidget*, CopyMimeAttachment> m_copyMimes;
    QMap<HttpFileDownloader*, TallAttachmentWidget*> m_pendingDownloads;
    QMap<TallAttachmentWidget*, Kestrune::Mail::MIME> m_mimes;
    QMap<TallAttachmentWidget*, QSharedPointer<Kestrune::Mail::EMail>> m_forwardedEmails;
    QMap<TallAttachmentWidget*, StorageAttachment> m_storageFiles;
    /// Files this container wrote into the private temporary folder for uploading.
    QSet<QString> m_temporaryFiles;
    /// Downloads whose file is opened once complete.
    QSet<HttpFileDownloader*> m_openAfterDownload;
    QMap<HttpFileDownloader*, QString> m_downloadTargets;
    QMap<HttpFileDownloader*, QSharedPointer<DownloadBatch>> m_downloadBatches;
    /// The batch that downloads started now belong to.
    QSharedPointer<DownloadBatch> m_collectingBatch;
};
