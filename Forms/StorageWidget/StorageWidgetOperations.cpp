// What the storage page's commands do: uploads into a folder, downloads of files and whole
// folders, copy, move, delete, create and rename, links, subscriptions, refresh and the quota line.

#include "AccessRights/ACLDialog.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"
#include "Forms/StorageWidget/StorageDialogs.h"
#include "Forms/StorageWidget/StorageWidget.h"
#include "Forms/UtilityClasses/DownloadedFileOpener.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/FileUploadManager.h"
#include "Storage/LocalFolderScan.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Storage/StorageManager.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/TextUtils.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ScreenPlacement.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <climits>

#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

// Turns the selection, or the folder open in the table, into requests to _storageManager. A
// command checks its model item first and then hands on the shared entry behind it. Commands that
// ask the user something in between keep a path or an entry instead, because a dialog runs the
// event loop, during which items can be replaced and the manager can go away. Downloads all pass
// through startDownload, which feeds the transfer strip and the history. The downloads of one
// folder share a FolderDownload counter, found through _folderDownloads, so that their failures
// end in a single message.
QString spaceTitle()
{
    return StorageWidget::tr("Not enough free space available");
}

QString spaceText()
{
    return StorageWidget::tr(
        "This account doesn't have enough space to fit current file(s). Please contact your local administrator "
        "to increase available storage space or consider deleting existing files.");
}

QString countTitle()
{
    return StorageWidget::tr("The number of files is limited");
}

QString countText()
{
    return StorageWidget::tr("This account has a limit set on the number of files. Please contact your "
                             "administrator to increase the limit or consider deleting existing files.");
}

// Reports through the current agent's genericInfo signal instead of opening a message box here.
// With no current agent the message is dropped, so callers use it for reports and not for
// decisions.
void notify(const QString& title, const QString& text)
{
    if (Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent()) {
        Q_EMIT agent->genericInfo(GenericInfo(title, text));
    }
}

} // namespace

// Upload ------------------------------------------------------------------------------------------

void StorageWidget::uploadFile()
{
    // An empty list means that nothing was chosen, and the command ends silently; uploadFiles
    // would log a warning for it.
    const QStringList paths = getSelectedFiles(this, QString(), QString(), QString());
    if (!paths.isEmpty()) {
        uploadFiles(QModelIndex(), paths);
    }
}

void StorageWidget::uploadFolder()
{
    const QStringList chosen = execFileDialog(this, tr("Upload Folder"), QString(), QString(), QFileDialog::Directory);
    if (!chosen.isEmpty()) {
        // The invalid index makes uploadFiles take the folder open in the table as its target.
        // Files and folders share that path, so the target and quota checks are the same for both.
        uploadFiles(QModelIndex(), { chosen.constFirst() });
    }
}

// Needs a live _storageManager, which both callers check beforehand. Size is tested before count
// and the first limit exceeded gives the message, so the user sees one warning at most. A limit
// the server does not set is skipped.
bool StorageWidget::quotaAllows(qint64 bytes, int files) const
{
    const StorageInfo info = _storageManager->info();
    // Filling the quota exactly is allowed: with 90 of 100 bytes used, 10 more give 100 > 100,
    // which is false and passes, while 11 more are refused.
    if (info.hasFileSizeLimit() && info.fileSize() + bytes > info.fileSizeLimit()) {
        StyledMessageBox::warning(nullptr, spaceTitle(), spaceText());
        return false;
    }
    if (info.hasFileCountLimit() && info.fileCount() + files > info.fileCountLimit()) {
        StyledMessageBox::warning(nullptr, countTitle(), countText());
        return false;
    }
    return true;
}

// Works in two passes over the paths. The first adds up everything for one quota decision, so a
// refusal comes before any transfer has started; the second starts the uploads and asks about
// names already taken. A valid index names the target folder, an invalid one stands for the
// table's root.
void StorageWidget::uploadFiles(const QModelIndex& index, const QStringList& filePaths)
{
    if (filePaths.isEmpty()) {
        qWarning() << "Input argument 'filePaths' is empty!";
        return;
    }
    StorageFileDirItem* item = index.isValid() ? getItemFrom(index) : getItemFrom(ui->tableView->rootIndex());
    if (!item) {
        return;
    }
    // The root item may carry no directory entry of its own. It is recognised by its empty full
    // name, and the manager's root directory is used in its place. Any other item that is not a
    // directory ends the upload.
    QSharedPointer<StorageFileDir> folder = item->storageBase().dynamicCast<StorageFileDir>();
    if (!folder && item->fullName().isEmpty() && _storageManager) {
        folder = _storageManager->getRootDir();
    }
    if (!folder) {
        qWarning() << "Uploading not into directory" << item->fullName();
        return;
    }
    // Checked before the quota and before any name question, so the user is not asked about files
    // that cannot go into this folder anyway.
    if (folder->isVirtual() || folder->isSpecial()) {
        qWarning() << "Current directory is virtual or is shared!";
        notify(tr("Upload error"), tr("Failed to upload the file in the shared folder \"%1\"").arg(folder->fullName()));
        return;
    }
    if (!_storageManager) {
        qWarning() << "Current storage manager equal nullptr!";
        return;
    }
    // The account's own figures apply to targets whose path does not begin with '~'; for the
    // others both the validity check and the quota check are skipped.
    if (!folder->fullName().startsWith(QLatin1Char('~'))) {
        // quotaAllows looks at the limit flags and not at whether the figures have arrived, so
        // figures that are not valid have to be turned away here.
        if (!_storageManager->info().isValid()) {
            StyledMessageBox::warning(
                nullptr, tr("Storage information"), tr("Storage limits and sizes not set by the server!"));
            return;
        }
        qint64 bytes = 0;
        int files = 0;
        for (const QString& path : filePaths) {
            const QFileInfo file(path);
            if (file.isDir()) {
                // A folder counts with the bytes and files of its scan, a plain file with its own
                // size and one file. A path that is neither, such as a file removed since it was
                // chosen, adds nothing.
                const auto scan = Kestrune::Storage::LocalFolderScan::of(path);
                bytes += scan.bytes;
                files += scan.files;
            } else if (file.isFile()) {
                bytes += file.size();
                ++files;
            }
        }
        if (!quotaAllows(bytes, files)) {
            return;
        }
    }
    // findStorageFromRoot is given paths from the root without a leading slash: file a.txt in
    // folder Docs is looked up as Docs/a.txt, and in the root, whose full name is empty, as a.txt.
    const QString prefix = folder->fullName().isEmpty() ? QString() : folder->fullName() + QLatin1Char('/');
    for (const QString& path : filePaths) {
        const QFileInfo file(path);
        if (file.isDir()) {
            // Folders have their own name check and question, so they leave the loop here before
            // the file lookup.
            uploadLocalFolder(path, folder);
            continue;
        }
        const QString name = file.fileName();
        if (!_storageManager->findStorageFromRoot(prefix + name)) {
            _storageManager->uploadFile(file.absoluteFilePath(), folder, QString());
            continue;
        }
        // Asked separately for each file whose name is taken. Answer 0 uploads under the same name
        // and 1 looks for a free one; with any other answer this file is left out and the loop
        // goes on with the next.
        const int answer
            = StyledMessageBox::question(nullptr, tr("Overwrite file"), tr("Such a file already exists. Overwrite it?"),
                tr("Overwrite"), tr("Upload as another file"), tr("Cancel"), 0, 1);
        if (answer == 0) {
            _storageManager->uploadFile(file.absoluteFilePath(), folder, QString());
        } else if (answer == 1) {
            // Counts up from 1 until the folder has no entry of the candidate name, then passes
            // that name explicitly, since the local file keeps its own.
            for (int n = 1;; ++n) {
                const QString candidate = AppUtils::FileSystem::newUploadFileName(name, n);
                if (!_storageManager->findStorageFromRoot(prefix + candidate)) {
                    _storageManager->uploadFile(file.absoluteFilePath(), folder, candidate);
                    break;
                }
            }
        }
    }
}

// Expects the caller to have checked the target folder, the manager and the quota, as uploadFiles
// does. The local folder goes up as a whole in one uploadFolder request, under its own name or
// under a numbered one.
void StorageWidget::uploadLocalFolder(const QString& localPath, QSharedPointer<StorageFileDir> folder)
{
    const QString name = Kestrune::Storage::LocalFolderScan::of(localPath).name;
    // The names of the folder are compared as the new folder dialog compares them.
    const auto taken = [folder](const QString& candidate) -> QSharedPointer<StorageBase> {
        // Looks at the direct children, files as well as folders, because either kind occupies the
        // name. The entry itself is returned and not just a flag, since the caller needs its kind
        // and its exact spelling.
        for (const QSharedPointer<StorageBase>& child : folder->getChildren()) {
            if (child->name().compare(candidate, Qt::CaseInsensitive) == 0) {
                return child;
            }
        }
        return {};
    };
    const QSharedPointer<StorageBase> there = taken(name);
    if (!there) {
        _storageManager->uploadFolder(localPath, folder, QString());
        return;
    }
    const int answer
        = StyledMessageBox::question(nullptr, tr("Overwrite file"), tr("Such a file already exists. Overwrite it?"),
            tr("Overwrite"), tr("Upload as another file"), tr("Cancel"), 0, 1);
    if (answer == 2) {
        return;
    }
    // Uploading into the existing entry requires a folder with exactly the same spelling. If
    // Photos is uploaded while photos or a file called Photos is there, the answer 0 falls through
    // to the numbered names below.
    if (answer == 0 && there->isDir() && there->name() == name) {
        _storageManager->uploadFolder(localPath, folder, QString());
        return;
    }
    // With Photos taken the first candidate is "Photos (1)", then "Photos (2)". Each one goes
    // through the same case-insensitive test, so "photos (1)" on the server also blocks the first.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!taken(candidate)) {
            _storageManager->uploadFolder(localPath, folder, candidate);
            return;
        }
    }
}

// Makes a running upload visible in the two places where startDownload also shows downloads: the
// strip on this page and the transfer history. A null uploader is ignored.
void StorageWidget::insertUploaderIntoWidgets(FileUploadManager* uploader)
{
    if (!uploader) {
        return;
    }
    ui->frameAttachments->show();
    ui->frameAttachments->add(AppUtils::FileSystem::getOnlyPathName(uploader->localPath()), 0, uploader);
    FileTransferHistoryWidget::instance()->addUpload(uploader);
}

// Download ---------------------------------------------------------------------------------------

void StorageWidget::onOpenClicked()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (item && item->storageBase()) {
        downloadStorage(item->storageBase(), true);
    }
}

void StorageWidget::onDownloadClicked()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (item && item->storageBase()) {
        downloadStorage(item->storageBase(), false);
    }
}

// The common start of every download, single or part of a folder. The caller chooses the local
// path and must have settled its name already. The failure handler is connected here for all of
// them; onDownloadException later decides whether the failure belongs to a folder or gets a
// message of its own.
QObject* StorageWidget::startDownload(QSharedPointer<StorageFile> file, const QString& localPath, bool open)
{
    FileDownloadManager* downloader = _storageManager ? _storageManager->downloadFile(file, localPath) : nullptr;
    if (!downloader) {
        return nullptr;
    }
    // The page keeps its downloads: the strip's rows may repeat them.
    downloader->setParent(this);
    connect(downloader, &HttpFileDownloader::exceptionReceived, this, &StorageWidget::onDownloadException);
    ui->frameAttachments->show();
    // The strip takes an int, so larger sizes are capped instead of wrapping: a file of 3221225472
    // bytes is passed as 2147483647.
    ui->frameAttachments->add(AppUtils::FileSystem::getOnlyPathName(downloader->targetFilePath()),
        int(qMin<qint64>(file->size(), INT_MAX)), downloader,
        open ? ShortAttachmentWidget::OpenFile : ShortAttachmentWidget::SaveOnly);
    // Listed in the file-transfer history as well; the page keeps and deletes the downloader and
    // opens the file itself when asked.
    FileTransferHistoryWidget::instance()->addDownload(downloader, DownloadOnly, false);
    if (open) {
        // A program from the storage would run as the user, as one from a mail: only when asked.
        connect(downloader, &HttpFileDownloader::complete, this,
            [this, downloader]() { DownloadedFileOpener::open(downloader->targetFilePath(), tr("Open file"), this); });
    }
    return downloader;
}

// Downloads into the configured folder without asking for a place. For a file, open decides
// whether it is opened on completion; for a folder the flag has no effect, since downloadDirectory
// starts its files with open set to false.
void StorageWidget::downloadStorage(QSharedPointer<StorageBase> base, bool open)
{
    if (!base) {
        qWarning() << "Input argument 'base' equal nullptr!";
        return;
    }
    const QString folder = GuiApplicationSettings::instance()
                               ->value(QStringLiteral("StorageDefaultDownloadPath"),
                                   QVariant(QDir::homePath() + QStringLiteral("/Downloads/")))
                               .toString();
    // The default path covers a setting that is absent; this covers one that is present but empty.
    // Without a folder there is nothing to build the target path on.
    if (folder.isEmpty()) {
        StyledMessageBox::critical(
            nullptr, tr("Filesystem error"), tr("Download directory is empty. Set download directory in settings."));
        return;
    }
    if (!AppUtils::FileSystem::tryCreateDirIfNotExists(folder)) {
        StyledMessageBox::critical(nullptr, tr("Filesystem error"), tr("Can`t create directory %1").arg(folder));
        return;
    }
    if (auto dir = base.dynamicCast<StorageFileDir>()) {
        // A free local name for the folder: an existing folder is never filled.
        const QString target = HttpFileDownloader::targetPathIn(folder, dir->name());
        // An empty target means that no usable local name came out of the server's name. It is
        // tested before mkpath so that no directory is attempted for it.
        if (target.isEmpty() || !QDir().mkpath(target)) {
            qCritical() << "Create directory failed!";
            return;
        }
        downloadDirectory(dir, target);
        return;
    }
    auto file = base.dynamicCast<StorageFile>();
    if (!file) {
        return;
    }
    // The server's name must stay a plain name inside the folder; a taken name gets a number.
    const QString target = HttpFileDownloader::targetPathIn(folder, file->name());
    if (target.isEmpty()) {
        qCritical() << "The file has reserved name as filename.";
        notify(tr("Invalid filename"), tr("The file has reserved name as filename."));
        return;
    }
    startDownload(file, target, open);
}

// Creates the local folders as it descends and starts the files it meets without waiting for them.
// A call without a batch is the top of the tree and creates the batch; the recursive calls pass it
// on, so files at every depth count towards the same total. The directory localPath must exist
// already.
void StorageWidget::downloadDirectory(
    QSharedPointer<StorageFileDir> dir, const QString& localPath, QSharedPointer<FolderDownload> batch)
{
    if (!dir) {
        return;
    }
    // Has to be remembered before the batch is created below, because afterwards the pointer is
    // set in both cases.
    const bool top = !batch;
    if (top) {
        batch = QSharedPointer<FolderDownload>::create();
        batch->name = dir->name();
        // Held while the tree is walked, so that a download ending at once does not report early.
        ++batch->running;
    }
    const QDir root(localPath);
    for (const QSharedPointer<StorageBase>& child : dir->getChildren()) {
        // Every child name comes from the server: it must be a plain name, its path must stay
        // inside this folder, and nothing that exists is overwritten.
        const QString target = HttpFileDownloader::targetPathIn(localPath, child->name());
        // The slash added to the prefix makes this a test for "inside the folder" and not for
        // "begins alike": for /d/Docs the path /d/Docs/a passes, while /d/Docs2/a does not. A
        // rejected entry is skipped and the rest of the folder still comes down.
        if (target.isEmpty()
            || !QDir::cleanPath(target).startsWith(QDir::cleanPath(root.absolutePath()) + QLatin1Char('/'))) {
            qCritical() << "A folder download skipped an entry with a name that is not a plain file name.";
            notify(tr("Invalid filename"), tr("The file has reserved name as filename."));
            continue;
        }
        if (auto sub = child.dynamicCast<StorageFileDir>()) {
            if (!QDir().mkpath(target)) {
                break;
            }
            downloadDirectory(sub, target, batch);
        } else if (auto file = child.dynamicCast<StorageFile>()) {
            // A file that could not be started is not counted, as no signal would ever bring the
            // counter down again for it.
            if (QObject* downloader = startDownload(file, target, false)) {
                // Counted and registered before the end signals are connected, so that the first
                // of them finds the batch in the map.
                ++batch->running;
                _folderDownloads.insert(downloader, batch);
                const auto ended = [this, downloader]() { endFolderDownloadOf(downloader, QString()); };
                connect(qobject_cast<HttpFileDownloader*>(downloader), &HttpFileDownloader::complete, this, ended);
                connect(qobject_cast<HttpFileDownloader*>(downloader), &HttpFileDownloader::stopped, this, ended);
                // Covers a downloader deleted without having completed or stopped, which would
                // otherwise keep the batch open. By then the pointer serves purely as the key of
                // the map and is not dereferenced.
                connect(downloader, &QObject::destroyed, this, ended);
            }
        }
    }
    if (top) {
        // Gives back the hold taken at the top. With two files the counter goes from 1 to 3 during
        // the walk, to 2 here, and reaches 0 with the second file's end. If every file has already
        // ended, this call is the one that reports.
        endFolderDownload(batch, QString());
    }
}

// Several signals can announce the end of one download, and this makes them count once. The first
// call removes the downloader from the map; later ones find nothing and do nothing. An empty
// failure stands for an end without an error text.
void StorageWidget::endFolderDownloadOf(QObject* downloader, const QString& failure)
{
    // Taken at its first end: a download that fails and then stops counts once.
    if (const QSharedPointer<FolderDownload> batch = _folderDownloads.take(downloader)) {
        endFolderDownload(batch, failure);
    }
}

void StorageWidget::endFolderDownload(const QSharedPointer<FolderDownload>& batch, const QString& failure)
{
    if (!failure.isEmpty()) {
        batch->failed << failure;
    }
    // The counter goes down on every call, with or without a failure. While parts are still
    // running the failures are just collected, and a folder that came down without any ends
    // silently.
    if (--batch->running > 0 || batch->failed.isEmpty()) {
        return;
    }
    // One message for the whole folder, its list bounded.
    constexpr int MaxListed = 10;
    // With 12 failures the message shows the first 10 lines and then "... and 2 more", while its
    // heading still gives the full 12.
    QStringList lines = batch->failed.mid(0, MaxListed);
    if (batch->failed.size() > MaxListed) {
        lines << tr("... and %n more", nullptr, batch->failed.size() - MaxListed);
    }
    // The failure lines are appended after arg() has filled in the folder name, so a '%1' inside a
    // file name or an error text stays as it is.
    StyledMessageBox::information(nullptr, tr("An error has occured during file download"),
        tr("%n file(s) of the folder '%1' could not be downloaded:", nullptr, batch->failed.size()).arg(batch->name)
            + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

// Differs from downloadStorage in that the user's path is taken as chosen and no free name is
// looked for. For a folder this applies to the top directory; the entries below it still get their
// names through downloadDirectory. After the dialog the code uses the entry it holds and no longer
// the item.
void StorageWidget::onDownloadAsClicked()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (!item || !item->storageBase()) {
        return;
    }
    if (auto dir = item->storageBase().dynamicCast<StorageFileDir>()) {
        // The server's name is just a suggestion here and is cleaned first, since it may contain
        // characters that a local file name cannot have.
        const QString path = getSaveFileName(
            this, tr("Download directory as..."), AppUtils::FileSystem::sanitizeAsFilename(dir->name()));
        if (path.isEmpty()) {
            return;
        }
        if (!AppUtils::FileSystem::tryCreateDirIfNotExists(path)) {
            qCritical() << "Create directory failed!";
            return;
        }
        downloadDirectory(dir, path);
    } else if (auto file = item->storageBase().dynamicCast<StorageFile>()) {
        const QString path
            = getSaveFileName(this, tr("Download file as..."), AppUtils::FileSystem::sanitizeAsFilename(file->name()));
        if (!path.isEmpty()) {
            startDownload(file, path, false);
        }
    }
}

// Depends on sender(), so it has to run as a slot of the downloader's signal; called directly it
// would show an empty name. The name is the last part of the download address, so one ending in
// /docs/report.pdf gives report.pdf.
void StorageWidget::onDownloadException(const QString& errorText)
{
    auto* downloader = qobject_cast<HttpFileDownloader*>(sender());
    const QString name = downloader ? downloader->downloadUrl().toString().section(QLatin1Char('/'), -1) : QString();
    // A download that belongs to a folder adds its line to the batch and shows nothing yet. Taking
    // it out of the map here, with the error text, also means that a later stop or deletion is not
    // counted again.
    if (downloader && _folderDownloads.contains(downloader)) {
        endFolderDownloadOf(downloader, tr("'%1': %2").arg(name, errorText));
        return;
    }
    StyledMessageBox::information(nullptr, tr("An error has occured during file download"),
        tr("Failed to download file '%1'.\nError text: %2").arg(name, errorText));
}

// Copy, move, delete --------------------------------------------------------------------------------

void StorageWidget::onCopyClicked()
{
    const QVector<StorageFileDirItem*> items = getSelectedItems();
    if (items.isEmpty()) {
        return;
    }
    // Paths are noted before the dialog and turned back into items after it. Entries that
    // disappeared while it was open drop out of the copy.
    const QStringList paths = pathsOf(items);
    const auto target = StorageFileDirSelectorDialog::copyFiles(items, this);
    if (target) {
        copyFiles(itemsAt(paths), target);
    }
}

void StorageWidget::onMoveClicked()
{
    QVector<StorageFileDirItem*> items;
    for (StorageFileDirItem* item : getSelectedItems()) {
        // Top-level and virtual entries stay where they are, whatever the shortcut.
        if (item->parent() && item->storageBase() && !item->storageBase()->isVirtual()) {
            items.append(item);
        }
    }
    if (items.isEmpty()) {
        return;
    }
    const QStringList paths = pathsOf(items);
    const auto target = StorageFileDirSelectorDialog::moveFiles(items, this);
    if (!target) {
        return;
    }
    // One by one: a question about one of them runs the event loop as well.
    for (const QString& path : paths) {
        // itemAt gives null for an entry that has gone in the meantime, and moveFile ignores null,
        // so the remaining entries are still moved.
        moveFile(itemAt(path), target);
    }
}

void StorageWidget::copyFiles(QVector<StorageFileDirItem*> items, QSharedPointer<StorageFileDir> targetDir)
{
    if (!targetDir || !_storageManager) {
        return;
    }
    // Each found again by its path below: the quota warning and the questions run the event
    // loop.
    const QStringList paths = pathsOf(items);
    if (!targetDir->fullName().startsWith(QLatin1Char('~'))) {
        qint64 bytes = 0;
        int files = 0;
        // The items are read here, before anything in this method opens a dialog; from the loop
        // below on, the paths take over.
        for (const StorageFileDirItem* item : items) {
            if (!item->isDir()) {
                bytes += item->size();
                ++files;
            }
        }
        if (!quotaAllows(bytes, files)) {
            return;
        }
    }
    for (const QString& path : paths) {
        StorageFileDirItem* item = itemAt(path);
        // Keeps the entry alive across the overwrite question in checkCopyMoveFile. The item may
        // be gone after it, so the copy uses the entry, and the manager is tested once more after
        // the check.
        const QSharedPointer<StorageBase> entry = item ? item->storageBase() : nullptr;
        if (entry && checkCopyMoveFile(item, targetDir) && _storageManager) {
            _storageManager->copyFiles(entry, targetDir);
        }
    }
}

void StorageWidget::moveFile(StorageFileDirItem* item, QSharedPointer<StorageFileDir> targetDir)
{
    if (!item || !targetDir || !_storageManager || !item->storageBase()) {
        return;
    }
    // Taken before the check, whose question runs the event loop.
    const QSharedPointer<StorageBase> entry = item->storageBase();
    if (checkCopyMoveFile(item, targetDir) && _storageManager) {
        _storageManager->moveFiles(entry, targetDir);
    }
}

// Decides whether one entry may go into target, for copying and moving alike. The silent refusals
// come first and the overwrite question last, so nobody is asked about a pair that is refused
// anyway. After a return of true the item may no longer be valid, because the question ran the
// event loop.
bool StorageWidget::checkCopyMoveFile(const StorageFileDirItem* item, QSharedPointer<StorageFileDir> target)
{
    const auto refuse = [&target](const char* reason) {
        qInfo().noquote() << "Selected storage dir " + target->fullName() + QLatin1String(reason);
        return false;
    };
    if (!item || !target) {
        return false;
    }
    if (target->isSpecial() || target->isVirtual()) {
        return refuse(" is reservated!");
    }
    // Both sides are escaped in the same way, which keeps the comparisons and the prefix test
    // below consistent.
    const QString itemPath = StorageFileDirsModel::StoragePath::escape(item->fullName());
    const QString targetPath = StorageFileDirsModel::StoragePath::escape(target->fullName());
    if (item->isDir() && itemPath == targetPath) {
        return refuse(" is equal and was skipped!");
    }
    // Keeps a folder out of its own subtree. Because of the added slash, Docs may go into Docs2
    // but not into Docs/Old.
    if (item->isDir() && targetPath.startsWith(itemPath + QLatin1Char('/'))) {
        return refuse(" is child and was skipped!");
    }
    // Refuses a target that already holds the entry: Docs/a.txt into Docs changes nothing. An item
    // without a parent is compared with the root instead, which is recognised by its empty full
    // name.
    if (item->parent() ? StorageFileDirsModel::StoragePath::escape(item->parent()->fullName()) == targetPath
                       : target->fullName().isEmpty()) {
        return refuse(" is parent and was skipped!");
    }
    const QString name = item->storageBase() ? item->storageBase()->name() : item->name();
    for (const QSharedPointer<StorageBase>& child : target->getChildren()) {
        // The comparison is exact, so names that differ in case do not raise the question here.
        // One match is enough, and the loop ends once it has been confirmed.
        if (child->name() == name) {
            const int answer = StyledMessageBox::question(nullptr, tr("Overwrite file"),
                tr("Such a file already exists. Overwrite it?"), tr("Overwrite"), tr("Cancel"), QString(), 0, 1);
            if (answer != 0) {
                return false;
            }
            break;
        }
    }
    return true;
}

// Collects and filters first, asks once for the whole selection, then sends the removals. The
// entries are held through shared pointers, so they stay usable even if the tree drops their items
// while the question is open.
void StorageWidget::onDeleteClicked()
{
    QVector<StorageFileDirItem*> items;
    for (StorageFileDirItem* item : getSelectedItems()) {
        // Ctrl+Del acts on the selection as it is now: never on a root or a virtual entry.
        if (item->parent() && item->storageBase() && !item->storageBase()->isVirtual()) {
            items.append(item);
        }
    }
    if (items.isEmpty() || !_storageManager) {
        return;
    }
    // The entries, not the model's items: the question runs the event loop, and a removal
    // changes the model under the loop.
    QVector<QSharedPointer<StorageBase>> entries;
    for (StorageFileDirItem* item : items) {
        entries.append(item->storageBase());
    }
    // The question names what goes (it named nothing): the first few entries, and how many
    // more there are.
    constexpr int NamesShown = 5;
    QStringList names;
    for (int i = 0; i < entries.size() && i < NamesShown; ++i) {
        names << entries.at(i)->name();
    }
    // The heading, the question itself, then what goes.
    QString text = tr("Delete Confirmation") + QStringLiteral("\n\n") + tr("Do you want to delete the following?")
        + QStringLiteral("\n\n") + names.join(QLatin1Char('\n'));
    // With 7 entries selected the question lists 5 names and adds "and 2 more"; with 5 or fewer no
    // such line appears.
    if (entries.size() > NamesShown) {
        text += QLatin1Char('\n') + tr("and %n more", nullptr, int(entries.size()) - NamesShown);
    }
    const int answer = StyledMessageBox::question(this, QString(), text, tr("Delete"), tr("Cancel"), QString(), 0, 1);
    if (answer != 0 || !_storageManager) {
        return;
    }
    for (const QSharedPointer<StorageBase>& entry : entries) {
        if (auto dir = entry.dynamicCast<StorageFileDir>()) {
            // Content goes before its folder, each entry by its own request.
            for (const QSharedPointer<StorageBase>& child : StorageFileDir::allChildrenOf(dir)) {
                _storageManager->removeStorage(child);
            }
        }
        _storageManager->removeStorage(entry);
    }
    // Requested once after all the removals and not after each, to bring the quota figures up to
    // date.
    _storageManager->freeSpaceRequest();
}

void StorageWidget::recursiveRemoveDir(StorageFileDirItem* item)
{
    if (!item) {
        qWarning() << "Input argument 'item' equal nullptr!";
        return;
    }
    const QVector<StorageFileDirItem*> children = item->children();
    for (StorageFileDirItem* child : children) {
        recursiveRemoveDir(child);
    }
    if (item->storageBase() && _storageManager) {
        _storageManager->removeStorage(item->storageBase());
    }
}

// Create, rename ---------------------------------------------------------------------------------

void StorageWidget::folderCreate()
{
    // The parent folder is the current one of the tree, whichever view was clicked last. An item
    // without an entry passes the check below, since there is nothing virtual to test.
    StorageFileDirItem* item = getItemFrom(ui->treeView->currentIndex());
    if (!item) {
        return;
    }
    if (item->storageBase() && item->storageBase()->isVirtual()) {
        StyledMessageBox::information(
            this, tr("Protected Directory"), tr("It is not possible to create a directory inside this folder."));
        return;
    }
    QScopedPointer<CreateStorageDirWidget> dialog(CreateStorageDirWidget::createDirectory(this));
    // exec() returns once the dialog is closed, and the scoped pointer then deletes it. Its result
    // is not needed here.
    dialog->exec();
}

void StorageWidget::onRenameClicked()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    // Rename acts on the selection as it is now: never on a root or a virtual entry.
    if (!item || !item->parent() || !item->storageBase() || item->storageBase()->isVirtual()
        || item->fullName().startsWith(QLatin1Char('~'))) {
        return;
    }
    // The dialog is given the item itself and does the renaming; this method does not touch the
    // item again after exec().
    QScopedPointer<CreateStorageDirWidget> dialog(item->isDir() ? CreateStorageDirWidget::renameDirectory(item, this)
                                                                : CreateStorageDirWidget::renameFile(item, this));
    dialog->exec();
}

// Access, links, subscriptions ----------------------------------------------------------------------

StorageFileDirItem* StorageWidget::shareableSelectedItem()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (!item || !item->parent() || !item->storageBase() || item->storageBase()->isVirtual()
        || item->storageBase()->isShared() || !_storageManager) {
        return nullptr;
    }
    return item;
}

void StorageWidget::onShareClicked()
{
    StorageFileDirItem* item = shareableSelectedItem();
    if (!item) {
        return;
    }
    // The entry and the path are taken before the dialog. The entry supplies the current rights,
    // and the path finds the item again once the dialog has been accepted.
    const QSharedPointer<StorageBase> entry = item->storageBase();
    const QString path = item->fullName();
    ACLDialog dialog(
        entry->isFile() ? Kestrune::Environment::DomainType::File : Kestrune::Environment::DomainType::Folder, path,
        entry->acl(), this);
    if (dialog.exec() != QDialog::Accepted || !_storageManager) {
        return;
    }
    // The tree may have changed while the dialog was open. If nothing is left at the path the user
    // is told, because the rights just entered are then not applied.
    StorageFileDirItem* now = itemAt(path);
    if (!now) {
        StyledMessageBox::information(this, tr("Storage access error"),
            tr("\"%1\" is no longer in the file storage; its access rights were not changed.").arg(path));
        return;
    }
    _storageManager->updateStorageAcl(now, dialog.result(), dialog.difference(), dialog.subfoldersChecked());
}

void StorageWidget::onShareLinkClicked()
{
    StorageFileDirItem* item = shareableSelectedItem();
    if (!item) {
        return;
    }
    // A password on the entry means that its link exists already, so it can be copied at once
    // without a request to the server.
    if (!item->storageBase()->accessPwd().isEmpty()) {
        onCopyLinkToClipboard(item->storageBase());
        Q_EMIT copyLinkToClipboard(item->storageBase());
        return;
    }
    // The link reaches the clipboard when the server has taken the new password (sharedLink).
    _storageManager->share(item->storageBase());
}

void StorageWidget::onRevokeLinkClicked()
{
    if (StorageFileDirItem* item = shareableSelectedItem()) {
        _storageManager->unshare(item->storageBase());
    }
}

void StorageWidget::onCopyLinkToClipboard(QSharedPointer<StorageBase> storageBase)
{
    if (!storageBase) {
        qCritical() << "storageBase";
        return;
    }
    // No manager and no link both end up as an empty string, so one message serves for either. The
    // clipboard keeps its content in that case.
    const QString link = _storageManager ? _storageManager->composeSharedLink(storageBase) : QString();
    if (link.isEmpty()) {
        StyledMessageBox::critical(this, tr("Storage access error"), tr("Storage object is not shared"));
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(link);
    } else {
        qCritical() << "No clipboard!";
    }
}

void StorageWidget::folderSubscribe()
{
    SubscribeWidget* panel = SubscribeWidgetFactory::create<StorageManager>(_storageManager.data(), this);
    if (!panel) {
        return;
    }
    // Opens the panel at the button's top right corner, given in screen coordinates, and shifts it
    // if it would leave the screen.
    LibUi::EnsureInsideScreen(*panel, ui->btnFolderSubscribe->mapToGlobal(ui->btnFolderSubscribe->rect().topRight()));
    panel->show();
}

void StorageWidget::onUpdateSub()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (!item || !_storageManager) {
        return;
    }
    SubscribeWidget* panel
        = SubscribeWidgetFactory::create<StorageManager>(_storageManager.data(), item->fullName(), this);
    if (!panel) {
        return;
    }
    // Computed now and captured by value, because the panel is closed later, when the item may no
    // longer exist. The guarded manager pointer is tested again at that time for the same reason.
    const QString root = AppUtils::FileSystem::rootFromSharedPath(item->fullName(), QLatin1Char('/'));
    connect(panel, &SubscribeWidget::closed, this, [this, root]() {
        if (_storageManager) {
            _storageManager->refreshStorageFileDir(root);
        }
    });
    LibUi::EnsureInsideScreen(*panel, QCursor::pos());
    panel->show();
}

void StorageWidget::onUnsubAll()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (!item || !_storageManager) {
        return;
    }
    // Gathers the subscriptions that belong to the selected entry and adds their common root, so
    // that the root goes with them in one request. If the list is empty, the root is derived from
    // the entry's own path and is the single element removed.
    QVector<QString> list = _storageManager->subscriptionsFor(item->fullName());
    const QString root
        = AppUtils::FileSystem::rootFromSharedPath(list.isEmpty() ? item->fullName() : list.first(), QLatin1Char('/'));
    list.append(root);
    _storageManager->removeSubscription(list);
}

void StorageWidget::onUnsubscribeClicked()
{
    StorageFileDirItem* item = getFirstSelectedItem();
    if (!item || !item->storageBase() || !_storageManager) {
        return;
    }
    // Taken before the question: the tree may change while it is open.
    const QString path = item->storageBase()->fullName();
    if (StyledMessageBox::question(this, QString(), tr("Unsubscribe?"), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes
        && _storageManager) {
        _storageManager->removeSubscription(path);
    }
}

// Quota, refresh -----------------------------------------------------------------------------------

void StorageWidget::onQuota()
{
    if (!_storageManager) {
        return;
    }
    const StorageInfo info = _storageManager->info();
    ThemeManager* theme = ThemeManager::instance();
    QString text;
    QColor iconColor = theme->color(ColorName::TxtAlt);
    bool error = false;
    if (!info.isValid()) {
        text = tr("Calculating available storage space...");
    } else if (!info.hasFileSizeLimit()) {
        text = tr("No storage limit data");
    } else {
        const qint64 limit = info.fileSizeLimit();
        const qint64 available = info.availableSize();
        const QString limitText = AppUtils::Text::bytesToHuman(limit);
        if (available < 0) {
            text = tr("Limit is exceeded: %1 of %2").arg(AppUtils::Text::bytesToHuman(info.fileSize()), limitText);
            iconColor = theme->color(ColorName::Error);
            error = true;
        } else if (available == 0) {
            text = tr("Out of space: 0 %1 of %2").arg(tr("MB"), limitText);
            iconColor = theme->color(ColorName::Error);
            // The error flag is set when space is exceeded or exactly used up. The nearly full
            // case below colours just the amount and leaves the flag and the icon as they are.
            error = true;
        } else if (double(available) <= double(limit) * 0.1) {
            ui->lblFreeSpace->setTextFormat(Qt::RichText);
            text = tr("Available <span style='color: %1'>%2</span> of %3")
                       .arg(theme->colorString(ColorName::Error), AppUtils::Text::bytesToHuman(available), limitText);
        } else {
            text = tr("Available %1 of %2").arg(AppUtils::Text::bytesToHuman(available), limitText);
        }
    }
    // The label keeps its format between calls, so after the highlighted case it has to be set
    // back to plain text for the other messages.
    if (!text.contains(QLatin1String("<span"))) {
        ui->lblFreeSpace->setTextFormat(Qt::PlainText);
    }
    ui->lblStorageIcon->setIcon(static_cast<LibFontAwesome::Glyph>(0xF0A0), iconColor, LibFontAwesome::Style::Light);
    ui->lblFreeSpace->setText(text);
    ui->lblFreeSpace->setProperty("error", error);
    // Qt does not evaluate style sheet rules again when a dynamic property changes. Removing and
    // applying the style makes a rule that depends on "error" take effect.
    ui->lblFreeSpace->style()->unpolish(ui->lblFreeSpace);
    ui->lblFreeSpace->style()->polish(ui->lblFreeSpace);
}

// Reloads the folder shown in the table, whatever is selected in it, and asks for new quota
// figures along with it.
void StorageWidget::refreshStorage()
{
    if (!_storageManager) {
        qWarning() << "Current storage manager equal nullptr!";
        return;
    }
    StorageFileDirItem* item = getItemFrom(ui->tableView->rootIndex());
    if (!item || !item->isDir()) {
        qWarning() << "Uploading not into directory " << (item ? item->fullName() : QString());
        return;
    }
    // An item without an entry is let through and refreshed below with an empty path; an item with
    // an entry must really be a directory.
    if (item->storageBase() && !item->storageBase().dynamicCast<StorageFileDir>()) {
        qWarning() << "Cast from storage base to storage file dir failed!";
        return;
    }
    _storageManager->freeSpaceRequest();
    const QString path = item->storageBase() ? item->storageBase()->fullName() : QString();
    _storageManager->refreshStorageFileDir(path);
}
