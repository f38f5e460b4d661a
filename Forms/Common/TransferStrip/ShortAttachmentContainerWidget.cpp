/*
 * Shows file transfers as a strip of rows and keeps each row in step with its upload or download.
 * The layout holds the rows in display order, while _items maps each transfer to its row; the add
 * overloads fill both and wire the signals between the two sides. A row leaves through removeItem,
 * which handles only the widget, so the slots that call it also drop the map entry and tell the
 * owner through attachmentRemoved.
 */
#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"

#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "Forms/UtilityClasses/DownloadedFileOpener.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/FileUploadManager.h"
#include "Utils/FileSystemUtils.h"

#include <LibFontAwesome/Glyph.h>

#include <QtCore/QDebug>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>

void Ui_ShortAttachmentContainerWidget::setupUi(QWidget* strip)
{
    if (strip->objectName().isEmpty()) {
        strip->setObjectName(QStringLiteral("ShortAttachmentContainerWidget"));
    }
    strip->resize(401, 40);
    horizontalLayout = new QHBoxLayout(strip);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(12);
    horizontalLayout->setContentsMargins(0, 0, 8, 0);
    frameAttachmentWidgets = new QFrame(strip);
    frameAttachmentWidgets->setObjectName(QStringLiteral("frameAttachmentWidgets"));
    frameAttachmentWidgets->setFrameShape(QFrame::NoFrame);
    // Stretch 1 gives the spare width to the rows; the two buttons keep their own size.
    horizontalLayout->addWidget(frameAttachmentWidgets, 1);
    btnOpenFileHistory = new ToolBarButton(strip);
    btnOpenFileHistory->setObjectName(QStringLiteral("btnOpenFileHistory"));
    btnOpenFileHistory->setIconSize(QSize(24, 24));
    btnOpenFileHistory->setText(QStringLiteral("..."));
    horizontalLayout->addWidget(btnOpenFileHistory);
    btnClose = new ToolBarButton(strip);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("..."));
    horizontalLayout->addWidget(btnClose);
}

ShortAttachmentContainerWidget::ShortAttachmentContainerWidget(QWidget* parent)
    : QWidget(parent)
    , _ui(new Ui_ShortAttachmentContainerWidget)
{
    _ui->setupUi(this);
    // The owner's style sheet gives the strip its surface.
    setAttribute(Qt::WA_StyledBackground, true);
    // Created without a parent; the frame takes ownership in setLayout at the end of the
    // constructor.
    _layout = new FlowLayout(-1, -1, -1);
    _ui->btnClose->setIcon(static_cast<LibFontAwesome::Glyph>(0xF00D));
    connect(_ui->btnClose, &QToolButton::clicked, this, &ShortAttachmentContainerWidget::onHideClick);
    _ui->btnOpenFileHistory->setIcon(static_cast<LibFontAwesome::Glyph>(0xF187));
    // The strip is the context object, so the connection ends with it. raise() matters when the
    // history window is already open behind others, where show() alone changes nothing.
    connect(_ui->btnOpenFileHistory, &QToolButton::clicked, this, []() {
        FileTransferHistoryWidget* history = FileTransferHistoryWidget::instance();
        history->show();
        history->raise();
    });
    _ui->frameAttachmentWidgets->setLayout(_layout);
}

ShortAttachmentContainerWidget::~ShortAttachmentContainerWidget()
{
    // Frees only the struct of pointers; the widgets it names are children of the strip and are
    // deleted by QWidget.
    delete _ui;
}

QList<ShortAttachmentWidget*> ShortAttachmentContainerWidget::items() const
{
    QList<ShortAttachmentWidget*> rows;
    for (int i = 0; i < _layout->count(); ++i) {
        // The cast gives null for a layout item without a widget or with one of another class, and
        // such items are skipped.
        if (auto* row = qobject_cast<ShortAttachmentWidget*>(_layout->itemAt(i)->widget())) {
            rows.append(row);
        }
    }
    return rows;
}

ShortAttachmentWidget* ShortAttachmentContainerWidget::add(const QString& name, int size, FileUploadManager* upload)
{
    auto* item = new ShortAttachmentWidget(
        name, size, BaseAttachmentWidget::Direction::Upload, ShortAttachmentWidget::SaveOnly, this);
    // Direct connections run in the order they are made: a cancel first stops the upload, then
    // removes the row.
    connect(item, &BaseAttachmentWidget::transferCancelled, upload, &UploadManager::stop);
    connect(item, &BaseAttachmentWidget::transferCancelled, this, &ShortAttachmentContainerWidget::onTransferCanceled);
    connect(item, &BaseAttachmentWidget::transferRepeated, upload, &UploadManager::start);
    // The lambda holds a bare pointer to the row, but the row is also the sender, so it exists
    // whenever the lambda runs.
    connect(item, &ShortAttachmentWidget::openFileClicked, this, [this, item]() { openFileOf(item, false); });
    connect(item, &ShortAttachmentWidget::openFolderClicked, this, [this, item]() { openFileOf(item, true); });
    // Here the row is the context object, so Qt drops the connection when the row is deleted and
    // the captured pointer is not used afterwards.
    connect(upload, &UploadManager::updateProgress, item,
        [item](qint64 sent, qint64 total) { item->updateProgress(qulonglong(sent), qulonglong(total)); });
    connect(upload, &UploadManager::exceptionReceived, item, &ShortAttachmentWidget::onException);
    connect(upload, &UploadManager::stopped, item, &ShortAttachmentWidget::onStopped);
    connect(upload, &FileUploadManager::complete, item, &ShortAttachmentWidget::onFinished);
    // Connected after the row's own onStopped, so the row sees the stop before it is taken off.
    connect(upload, &UploadManager::stopped, this, &ShortAttachmentContainerWidget::onRemoveUploadWidget);
    // A transfer deleted elsewhere is forgotten; its row stays until it is cleared.
    connect(upload, &QObject::destroyed, this, [this](QObject* gone) { _items.remove(gone); });
    _layout->addWidget(item);
    // Keyed by transfer, so adding the same upload twice leaves only the later row tracked; the
    // earlier one remains in the layout.
    _items.insert(upload, item);
    return item;
}

ShortAttachmentWidget* ShortAttachmentContainerWidget::add(
    const QString& name, int size, FileDownloadManager* download, DownloadAction action)
{
    auto* item = new ShortAttachmentWidget(name, size, BaseAttachmentWidget::Direction::Download, action, this);
    connect(item, &BaseAttachmentWidget::transferCancelled, download, &HttpFileDownloader::stop);
    connect(item, &BaseAttachmentWidget::transferCancelled, this, &ShortAttachmentContainerWidget::onTransferCanceled);
    connect(item, &BaseAttachmentWidget::transferRepeated, download, &HttpFileDownloader::start);
    connect(item, &ShortAttachmentWidget::openFileClicked, this, [this, item]() { openFileOf(item, false); });
    connect(item, &ShortAttachmentWidget::openFolderClicked, this, [this, item]() { openFileOf(item, true); });
    connect(download, &HttpFileDownloader::updateProgress, item,
        [item](qint64 received, qint64 total) { item->updateProgress(qulonglong(received), qulonglong(total)); });
    connect(download, &HttpFileDownloader::exceptionReceived, item, &ShortAttachmentWidget::onException);
    // Comes before the row's own onFinished. A row removed here is deleted only later, from the
    // event loop, so it still exists when onFinished follows.
    connect(download, &HttpFileDownloader::complete, this, &ShortAttachmentContainerWidget::onDownloadComplete);
    connect(download, &HttpFileDownloader::complete, item, &ShortAttachmentWidget::onFinished);
    connect(download, &HttpFileDownloader::stopped, this, &ShortAttachmentContainerWidget::onRemoveUploadWidget);
    // A transfer deleted elsewhere is forgotten; its row stays until it is cleared.
    connect(download, &QObject::destroyed, this, [this](QObject* gone) { _items.remove(gone); });
    _layout->addWidget(item);
    _items.insert(download, item);
    return item;
}

void ShortAttachmentContainerWidget::removeItem(ShortAttachmentWidget* item)
{
    if (!item) {
        return;
    }
    // Taken out before the count is tested, so the strip hides itself with its last row.
    _layout->removeWidget(item);
    // The row lives on until the event loop deletes it, and would stay visible at its old place
    // without this.
    item->hide();
    if (_layout->count() == 0) {
        hide();
    }
    // Not a plain delete, since a cancel arrives here from a signal of the row itself, which must
    // outlive that call.
    item->deleteLater();
}

// Searches the map backwards, from value to key, row by row. A null item matches nothing, as no
// null row is ever inserted.
QObject* ShortAttachmentContainerWidget::transferOf(const ShortAttachmentWidget* item) const
{
    for (auto it = _items.cbegin(); it != _items.cend(); ++it) {
        if (it.value() == item) {
            return it.key();
        }
    }
    return nullptr;
}

void ShortAttachmentContainerWidget::onRemoveUploadWidget()
{
    QObject* transfer = sender();
    // Null when the row has already gone, for instance when the user cancelled first and stopped
    // arrives later, so attachmentRemoved is not sent twice. The same holds for a direct call,
    // where sender() is null.
    ShortAttachmentWidget* item = _items.take(transfer);
    if (!item) {
        return;
    }
    removeItem(item);
    Q_EMIT attachmentRemoved(transfer);
}

void ShortAttachmentContainerWidget::onTransferCanceled()
{
    auto* item = qobject_cast<ShortAttachmentWidget*>(sender());
    QObject* transfer = transferOf(item);
    if (!item || !transfer) {
        qCritical() << "Can't find the loader!";
        return;
    }
    removeItem(item);
    _items.remove(transfer);
    Q_EMIT attachmentRemoved(transfer);
}

void ShortAttachmentContainerWidget::onDownloadComplete()
{
    QObject* transfer = sender();
    ShortAttachmentWidget* item = _items.value(transfer, nullptr);
    // Rows with another action, such as SaveOnly, stay on the strip after completion.
    if (!item || item->downloadAction() != ShortAttachmentWidget::OpenFile) {
        return;
    }
    removeItem(item);
    Q_EMIT attachmentRemoved(transfer);
    // The entry is still present while attachmentRemoved is handled. The pointer serves only as a
    // key here, so this works even if a handler has deleted the transfer; a missing key is
    // ignored.
    _items.remove(transfer);
}

void ShortAttachmentContainerWidget::onHideClick()
{
    // Loops over a copy, because the body and the handlers of attachmentRemoved change _items.
    // Clearing calls stop() on no transfer: only the rows go, and a later stopped finds no entry.
    const auto entries = _items;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        removeItem(it.value());
        Q_EMIT attachmentRemoved(it.key());
        _items.remove(it.key());
    }
    // Rows whose transfer was replaced by a later row for the same transfer go as well.
    for (ShortAttachmentWidget* row : items()) {
        removeItem(row);
    }
    // Needed when the strip is already empty, as removeItem hides it only after removing a row.
    hide();
}

void ShortAttachmentContainerWidget::openFileOf(const ShortAttachmentWidget* item, bool folder) const
{
    QObject* transfer = transferOf(item);
    if (!transfer) {
        return;
    }
    QString path;
    // The direction tells which class to cast the transfer to; if the cast fails, the path stays
    // empty and nothing is opened.
    if (item->direction() == BaseAttachmentWidget::Direction::Upload) {
        if (auto* upload = qobject_cast<UploadManager*>(transfer)) {
            path = upload->localPath();
        }
    } else if (auto* download = qobject_cast<HttpFileDownloader*>(transfer)) {
        path = download->targetFilePath();
    }
    if (path.isEmpty()) {
        return;
    }
    if (folder) {
        AppUtils::FileSystem::osOpenFile(AppUtils::FileSystem::pathWithoutFileName(path, QLatin1Char('/')));
        return;
    }
    // A program from the storage would run as the user, as one from a mail: only when asked.
    DownloadedFileOpener::open(path, tr("Open file"));
}
