/*
 * Lists the files shared in a chat and downloads them, either to open them or to keep them at a
 * chosen place. The base page asks query() for entries and hands them to addEntries(), whose rows
 * call open() and download(). Both end in createDownloader(), which tracks the running request in
 * m_running by attachment id and, on success, records the path in m_downloaded. A later open()
 * uses that record instead of downloading again. Answers may arrive after the page is gone, so the
 * callbacks hold it through a QPointer.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/FileView/FileView.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Database/FileViewDbProviderAsync.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Utils/StringUtils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QMessageBox>

namespace {
Q_LOGGING_CATEGORY(lcFiles, "default")

void openOnDesktop(QWidget* parent, const QString& path)
{
    // A replacement handler takes over completely: it also gets programs, without the question
    // below.
    if (FileView::openWithDesktop) {
        FileView::openWithDesktop(parent, path);
        return;
    }
    // Anything but an explicit Yes, including closing the box, leaves the program unopened; No is
    // the default button.
    if (InfoPanelParts::isProgramFile(path)
        && StyledMessageBox::question(parent, QStringLiteral("Maerlune"),
               FileView::tr("\"%1\" is a program. Do you want to run it?").arg(QFileInfo(path).fileName()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
} // namespace

FileView::FileView(QWidget* parent)
    : SharedPage(tr("No Files"), 50, parent)
{
}

FileView::~FileView()
{
    // Closing the panel ends its downloads; their answers find nobody.
    for (QFuture<QByteArray>& future : m_running) {
        future.cancel();
    }
    m_running.clear();
}

QtPromise::QPromise<QList<SharedEntry>> FileView::query(ChatV2::MessageId bound, int limit)
{
    FileViewDbProvider::SelectConfig config;
    config.messageId = bound;
    config.limit = limit;
    // Leaves out the types the image page lists, so a picture does not appear on both pages.
    config.excludedTypes = ImageView::IncludedTypes();
    config.audioMessage = false;
    return queryFiles(m_provider, chat(), config);
}

void FileView::addEntries(const QList<SharedEntry>& entries)
{
    const QLocale locale;
    // The page's entries end with these: a row's actions take a copy of its entry by its place
    // there when they run (a dialog may let more entries in meanwhile) instead of each row
    // keeping copies of it.
    const int first = this->entries().size() - entries.size();
    for (int i = 0; i < entries.size(); ++i) {
        const SharedEntry& entry = entries.at(i);
        const QString size = locale.formattedDataSize(entry.attachment.size);
        const QString subtitle = QStringLiteral("%1 · %2").arg(size, Utils::DateToString(entry.date, false, false));
        const int index = first + i;
        // Direction controls are stripped from the shown name because they can reorder its letters
        // and make the extension read differently.
        addSharedRow(
            content(), contentLayout(), WithoutBidiControls(entry.attachment.name), subtitle,
            [this, index]() { open(SharedEntry(this->entries().at(index))); },
            [this, index]() {
                openContextMenu(
                    SharedEntry(this->entries().at(index)),
                    [this, index]() { open(SharedEntry(this->entries().at(index))); },
                    [this, index]() { download(SharedEntry(this->entries().at(index))); });
            });
    }
}

void FileView::open(const SharedEntry& entry)
{
    // An unknown id gives an empty path. A recorded file that was since moved or deleted fails the
    // isFile() test and is downloaded again.
    const QString known = m_downloaded.value(entry.attachment.fileId);
    if (!known.isEmpty() && QFileInfo(known).isFile()) {
        openOnDesktop(this, known);
        return;
    }
    // A second click during a download is ignored; the first request still opens the file if it
    // was started by open().
    if (isDownloading(entry.attachment.fileId)) {
        return;
    }
    createDownloader(entry, InfoPanelParts::attachmentPath(entry.attachment), true);
}

void FileView::download(const SharedEntry& entry)
{
    const QString path = askSavePath(entry.attachment.name);
    // The running check follows the dialog because a download of the same file may have started
    // while it was open. An empty path means the user cancelled.
    if (path.isEmpty() || isDownloading(entry.attachment.fileId)) {
        return;
    }
    createDownloader(entry, path, false);
}

void FileView::stop(const SharedEntry& entry)
{
    auto running = m_running.find(entry.attachment.fileId);
    if (running == m_running.end()) {
        return;
    }
    running->cancel();
    m_running.erase(running);
}

// Callers check isDownloading() first, since the insert below would replace a running entry of the
// same id. Without a manager it returns with no signal.
void FileView::createDownloader(const SharedEntry& entry, const QString& path, bool openWhenDone)
{
    ChatV2::ChatManager* manager = chat() && chat()->context() ? chat()->context()->manager() : nullptr;
    if (!manager) {
        return;
    }
    const QString fileId = entry.attachment.fileId;
    const QString name = entry.attachment.name;
    const qint64 expected = entry.attachment.size;
    QFuture<QByteArray> future = manager->getMsgAttachment(chat()->info(), entry.attachment);
    m_running.insert(fileId, future);
    QPointer<FileView> self(this);
    auto done = [self, fileId, future](bool ok) {
        if (!self) {
            return;
        }
        // Only this download's own entry goes: a newer one for the file stays.
        auto running = self->m_running.find(fileId);
        // Equality here means the same underlying request, not equal bytes. After stop() and a
        // fresh start the entry belongs to the newer future and is left alone.
        if (running != self->m_running.end() && *running == future) {
            self->m_running.erase(running);
        }
        Q_EMIT self->downloadFinished(fileId, ok);
    };
    QtPromise::resolve(future)
        .then([self, fileId, name, path, expected, openWhenDone, done](const QByteArray& bytes) {
            if (!self) {
                return;
            }
            // A partial file or one that could not be written is neither recorded nor opened.
            if ((expected > 0 && bytes.size() != expected) || !InfoPanelParts::writeWhole(path, bytes)) {
                qCInfo(lcFiles) << name << "download failed because"
                                << "the file could not be written";
                SpawnMessageBubble(self, tr("The file could not be saved"));
                done(false);
                return;
            }
            // Recorded before done(), so that a receiver of downloadFinished already finds the
            // path in downloadedFiles(). Opening comes last, as it may wait on a question.
            self->m_downloaded.insert(fileId, path);
            done(true);
            if (openWhenDone) {
                openOnDesktop(self, path);
            }
        })
        .fail([name, done]() {
            qCInfo(lcFiles) << name << "download failed because"
                            << "the server did not send it";
            done(false);
        });
}
