/*
 * Shows file transfers as a list of rows and keeps the rows, the running transfers and the history
 * table in step. Stored records are loaded once into m_pending and become rows in turns of the
 * event loop, while a new transfer gets a record, a table entry and a row at the top. Transfer
 * signals go to the row, the row works on the shared record, and each signal of the record writes
 * it to the table. m_downloads and m_uploads link a row to its transfer, so removing a row means
 * clearing its map entry, its place in the layout and its record. Filters only hide rows.
 */
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/FileTransfer/FileTransferWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "LibAssertion/Assert.h"
#include "SDK/VCardHandler.h"
#include "Storage/FileUploadManager.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <QButtonGroup>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include <atomic>

namespace {

// Read without the lock in instance(); the mutex only guards creation. The destructor sets it back
// to null, so a later instance() makes a new window.
std::atomic<FileTransferHistoryWidget*> Window { nullptr };
QMutex WindowMutex;

// The window shows about seven rows: the first stored ones are made with it, the others in
// turns short enough for the event loop to stay responsive.
constexpr int FirstStoredRows = 20;
// With 2,000 stored records, 20 rows come with the window and the other 1,980 in 80 turns.
constexpr int StoredRowsPerTurn = 25;
// Marks the widgets that hold a turn's stored rows. rows() and takeOut() recognise a block by this
// name, so no other widget in the list may carry it.
const QString StoredRowsName = QStringLiteral("storedRows");

// The name becomes the button's object name, by which filterButton() and currentFilter() find it.
// The text is the untranslated source that retranslate() passes to tr().
struct FilterDefinition
{
    const char* name;
    const char* text;
};

// The order is the order of the buttons, and retranslate() matches texts to buttons by index. The
// first entry is the one checked at the start. A renamed entry must also be renamed in
// currentFilter() and in the constructor's list of state objects.
const FilterDefinition Filters[] = {
    { "btnAllFiles", QT_TRANSLATE_NOOP("FileTransferHistoryWidget", "All") },
    { "btnStatusUploaded", QT_TRANSLATE_NOOP("FileTransferHistoryWidget", "Uploaded") },
    { "btnStatusDownloaded", QT_TRANSLATE_NOOP("FileTransferHistoryWidget", "Downloaded") },
    { "btnStatusActive", QT_TRANSLATE_NOOP("FileTransferHistoryWidget", "In\u00a0Progress") },
    { "btnStatusStopped", QT_TRANSLATE_NOOP("FileTransferHistoryWidget", "Stopped") },
    { "btnStatusFailed", QT_TRANSLATE_NOOP("FileTransferHistoryWidget", "Failed") },
};

} // namespace

FileTransferHistoryWidget* FileTransferHistoryWidget::instance()
{
    if (FileTransferHistoryWidget* window = Window.load())
        return window;
    QMutexLocker locker(&WindowMutex);
    // Checked again under the lock: two callers may both have seen null above, and the second must
    // find the window of the first instead of making another. Qt wants widgets made in the GUI
    // thread, so the first call belongs there.
    if (!Window.load())
        Window.store(new FileTransferHistoryWidget);
    return Window.load();
}

// Returns a reference to the one stored function, so assigning to it replaces how files and
// folders are opened everywhere in this class. The function returns false when opening failed,
// which leads to an error message.
std::function<bool(const QString&)>& FileTransferHistoryWidget::opener()
{
    static std::function<bool(const QString&)> open
        = [](const QString& path) { return AppUtils::FileSystem::osOpenFile(path); };
    return open;
}

// Replaceable in the same way as opener(). The first argument picks the critical box (true) or the
// plain information box (false).
std::function<void(bool, const QString&, const QString&)>& FileTransferHistoryWidget::messenger()
{
    static std::function<void(bool, const QString&, const QString&)> show
        = [](bool critical, const QString& title, const QString& text) {
              if (critical)
                  StyledMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
              else
                  StyledMessageBox::information(nullptr, title, text, QMessageBox::Ok);
          };
    return show;
}

// The order of steps matters here: widgets and texts, then the style sheet, then the first stored
// rows, then the connections, and last the saved state, which may change the filter.
FileTransferHistoryWidget::FileTransferHistoryWidget()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("FileTransferHistoryWidget"));
    resize(598, 520);
    setMaximumHeight(520);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->setContentsMargins(16, 16, 16, 16);
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("header"));
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("label"));
    m_clear = new QFontIconButton(this);
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_clear->setIconSize(QSize(20, 20));
    header->addWidget(title, 1);
    header->addWidget(m_clear);
    column->addLayout(header);
    auto* filterColumn = new QVBoxLayout;
    filterColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    filterColumn->setSpacing(0);
    auto* filterRow = new QHBoxLayout;
    filterRow->setObjectName(QStringLiteral("horizontalLayout"));
    filterRow->setSpacing(16);
    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("bgStatus"));
    m_group->setExclusive(true);
    for (const FilterDefinition& definition : Filters) {
        auto* button = new UnderlinedButton(this);
        button->setObjectName(QLatin1String(definition.name));
        button->setCheckable(true);
        filterRow->addWidget(button);
        m_group->addButton(button);
        m_filters.append(button);
    }
    filterRow->addStretch(1);
    // Must be set before loadFileHistory(), which asks currentFilter() which of the new rows to
    // show.
    m_filters.first()->setChecked(true);
    filterColumn->addLayout(filterRow);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setMaximumHeight(1);
    filterColumn->addWidget(line);
    column->addLayout(filterColumn);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentsLayout->setSpacing(4);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_empty = new QLabel(contents);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(0, 32, 0, 0);
    m_empty->hide();
    contentsLayout->addWidget(m_empty);
    m_rows = new QVBoxLayout;
    m_rows->setObjectName(QStringLiteral("transferWidgetsLayout"));
    m_rows->setSpacing(0);
    m_rows->setContentsMargins(-1, -1, 8, -1);
    // The stretch takes up the free space, so a few rows stay at the top. It must remain the last
    // item: makeStoredRows() inserts just before it.
    m_rows->addStretch(1);
    contentsLayout->addLayout(m_rows);
    scroll->setWidget(contents);
    column->addWidget(scroll, 1);
    retranslate();
    // The look is set before the rows exist: set afterwards, it restyled each of them again.
    applyLook();

    // Only the first rows are made during this call. The others wait for the event loop, so they
    // are built after the constructor is done and follow the restored filter.
    loadFileHistory();
    // The style sheet's title rule goes by this name, and retranslate(), which ran above while the
    // label had its first name, looks for both.
    title->setObjectName(QStringLiteral("title"));
    ThemeManager* theme = ThemeManager::instance();
    Palette palette;
    palette.addColor(0, 0, theme->color(ColorName::TxtMain));
    palette.addColor(1, 0, theme->color(ColorName::TxtAltSecondary));
    for (UnderlinedButton* button : qAsConst(m_filters))
        button->setPalette(palette);
    const auto glyph = static_cast<LibFontAwesome::Glyph>(0xF51A);
    m_clear->setIcon(glyph, theme->color(ColorName::TxtAltSecondary), LibFontAwesome::Style::Light);
    m_clear->setHoverIcon(glyph, theme->color(ColorName::TxtAlt), LibFontAwesome::Style::Light);
    m_clear->setPressedIcon(glyph, theme->color(ColorName::TxtMain), LibFontAwesome::Style::Light);
    connect(theme, &ThemeManager::currentThemeChanged, this, &FileTransferHistoryWidget::applyLook);
    connect(m_clear, &QToolButton::clicked, this, &FileTransferHistoryWidget::onClearClicked);
    connect(m_group, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
        &FileTransferHistoryWidget::onFilterChanged);
    connect(AgentManager::instance(), &AgentManager::agentRemoved, this, &FileTransferHistoryWidget::onAgentRemoved);
    // Kept as a member because the destructor saves the state of the same objects.
    m_stateObjects
        = { this, filterButton("btnAllFiles"), filterButton("btnStatusDownloaded"), filterButton("btnStatusUploaded"),
              filterButton("btnStatusActive"), filterButton("btnStatusStopped"), filterButton("btnStatusFailed") };
    GuiApplicationSettings::instance()->loadSettings(m_stateObjects, QStringLiteral("FileTransferHistoryWidget"));
    // Called once by hand: if the restored filter is the one already checked, no button toggles
    // and the slot above is not called.
    onFilterChanged();
}

// Saves the settings while the buttons still exist, then closes the books: a transfer still marked
// InProgress is recorded as Stopped, since its row ends with the window.
FileTransferHistoryWidget::~FileTransferHistoryWidget()
{
    GuiApplicationSettings::instance()->saveSettings(m_stateObjects);
    const auto finish = [this](FileTransferWidget* row) {
        if (!row)
            return;
        // The record is still connected to this window, so setting the status also writes it to
        // the table. That is why no update() is needed here, unlike for the pending records below.
        if (row->status() == InProgress)
            row->info()->setStatus(Stopped);
        takeOut(row);
        delete row;
    };
    // finish() deletes the row, so from then on the key is a mere pointer value; erase() removes
    // the entry and moves on without looking into the row.
    for (auto it = m_uploads.begin(); it != m_uploads.end(); it = m_uploads.erase(it))
        finish(it.key());
    for (auto it = m_downloads.begin(); it != m_downloads.end(); it = m_downloads.erase(it))
        finish(it.key());
    // Stored transfers without a row yet are written as their rows would have been.
    for (const QSharedPointer<FileHistoryInfo>& info : qAsConst(m_pending)) {
        // Pending records are not connected to the table until they get a row, so a change of
        // status is written explicitly.
        if (info->status() == InProgress) {
            info->setStatus(Stopped);
            if (!FileHistoryInfoStorage().update(info))
                qCritical() << "Update '"
                            << "FileHistoryInfo"
                            << "' failed!";
        }
    }
    // The exchange needs a variable it can overwrite. Window is cleared only if it still points to
    // this object, so the entry of another window would be left alone.
    FileTransferHistoryWidget* self = this;
    Window.compare_exchange_strong(self, nullptr);
}

// Set on the window, the sheet also covers the rows inside it. Its selectors depend on the object
// names given in the constructor, so renaming a widget there drops its style. The four colours are
// filled in by one arg() call: %1 background, %2 main text, %3 lines, %4 secondary text. Runs
// again when the theme changes.
void FileTransferHistoryWidget::applyLook()
{
    ThemeManager* theme = ThemeManager::instance();
    const auto colour = [theme](ColorName role) { return theme->colorString(role, false); };
    setStyleSheet(
        QStringLiteral("FileTransferHistoryWidget, QWidget#scrollAreaWidgetContents { background: %1; }\n"
                       "QLabel#title { color: %2; font-family: \"Open Sans\"; font-size: 18px; font-weight: 500; }\n"
                       "QFrame#line { color: %3; }\n"
                       "FileTransferWidget { background: %1; border: none; border-bottom: 1px solid %3; }\n"
                       "FileTransferWidget QLabel { color: %2; }\n"
                       "QWidget#actionLink QLabel { color: %2; font-weight: 500; }\n"
                       "QLabel#lblInfo, QLabel#lblEmpty { color: %4; }\n"
                       "QToolButton#button, QToolButton#btnClear { background: transparent; border: none; }")
            .arg(colour(ColorName::BgLight), colour(ColorName::TxtMain), colour(ColorName::FgLine),
                colour(ColorName::TxtAltSecondary)));
}

void FileTransferHistoryWidget::retranslate()
{
    setWindowTitle(tr("File History"));
    // The constructor calls this before it renames the label, and a language change comes after,
    // so both names are tried.
    if (auto* title = findChild<QLabel*>(QStringLiteral("title")))
        title->setText(tr("File History"));
    else if (auto* label = findChild<QLabel*>(QStringLiteral("label")))
        label->setText(tr("File History"));
    m_clear->setToolTip(tr("Hide Completed"));
    m_empty->setText(tr("No files have been sent or received yet."));
    for (int i = 0; i < m_filters.size(); ++i)
        m_filters.at(i)->setText(tr(Filters[i].text));
}

// Returns null for a name that isn't in Filters. The constructor puts the results into
// m_stateObjects unchecked, so the names there must match the table.
UnderlinedButton* FileTransferHistoryWidget::filterButton(const char* name) const
{
    for (UnderlinedButton* button : m_filters) {
        if (button->objectName() == QLatin1String(name))
            return button;
    }
    return nullptr;
}

// Collects the rows from top to bottom. The list mixes three kinds of item: rows of new transfers,
// blocks of stored rows, and the stretch, which has no widget and is passed over. Two new
// transfers above blocks of 20 and 25 give 47 rows.
QList<FileTransferWidget*> FileTransferHistoryWidget::rows() const
{
    QList<FileTransferWidget*> result;
    for (int i = 0; i < m_rows->count(); ++i) {
        QWidget* widget = m_rows->itemAt(i)->widget();
        if (auto* row = qobject_cast<FileTransferWidget*>(widget)) {
            result.append(row);
        } else if (widget && widget->objectName() == StoredRowsName) {
            for (int j = 0; j < widget->layout()->count(); ++j) {
                if (auto* stored = qobject_cast<FileTransferWidget*>(widget->layout()->itemAt(j)->widget()))
                    result.append(stored);
            }
        }
    }
    return result;
}

// The new row goes to the top, above the stored blocks. It is shown whatever the filter says, so
// callers run onFilterChanged() afterwards.
FileTransferWidget* FileTransferHistoryWidget::createRow(const QSharedPointer<FileHistoryInfo>& info)
{
    // Made in the list's own widget: a row made elsewhere is moved there and restyled again.
    auto* row = new FileTransferWidget(info, m_rows->parentWidget());
    m_rows->insertWidget(0, row);
    updateEmptyNote();
    return row;
}

// A stored row lies in the layout of its block, a new one directly in the list, and each must be
// removed from the layout that holds it. The row keeps its parent and is not deleted: that is left
// to the caller. A block stays in the list even when its last row is gone.
void FileTransferHistoryWidget::takeOut(FileTransferWidget* row)
{
    QWidget* block = row->parentWidget();
    if (block && block->objectName() == StoredRowsName)
        block->layout()->removeWidget(row);
    else
        m_rows->removeWidget(row);
}

// Unique connections make a repeated call for the same row harmless; otherwise one click would run
// its slot twice.
void FileTransferHistoryWidget::connectRowToWindow(FileTransferWidget* row)
{
    const auto unique = Qt::UniqueConnection;
    connect(row, &FileTransferWidget::closed, this, &FileTransferHistoryWidget::onWidgetClosed, unique);
    connect(row, &FileTransferWidget::openFile, this, &FileTransferHistoryWidget::onFileOpen, unique);
    connect(row, &FileTransferWidget::openFolder, this, &FileTransferHistoryWidget::onFolderOpen, unique);
}

void FileTransferHistoryWidget::loadFileHistory()
{
    m_pending = FileHistoryInfoStorage().loadAll();
    makeStoredRows(FirstStoredRows);
}

// Takes records from the end of m_pending, so the one loaded last is shown first. Of 45 records,
// the first call with 20 shows 45 down to 26, and the next turn with 25 shows 25 down to 1.
void FileTransferHistoryWidget::makeStoredRows(int count)
{
    if (m_pending.isEmpty())
        return;
    // Each turn's rows have a block of their own under those made before, above the closing
    // stretch: the list's layout then places a few dozen blocks, not every row, at each turn.
    auto* block = new QWidget(m_rows->parentWidget());
    block->setObjectName(StoredRowsName);
    auto* column = new QVBoxLayout(block);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    // Read once per turn: if the user changes the filter between two turns, the next block follows
    // the new choice, and applyFilter() has already dealt with the rows made before.
    const std::function<bool(FileTransferWidget*)> shown = currentFilter();
    for (int made = 0; made < count && !m_pending.isEmpty(); ++made) {
        const QSharedPointer<FileHistoryInfo> info = m_pending.takeLast();
        auto* row = new FileTransferWidget(info, block);
        column->addWidget(row);
        if (!shown(row))
            row->hide();
        // The row shows the stored status; writing it back unchanged would cost one statement a
        // row (2,000 rows: seconds), so the record is connected to the table after its row.
        connectFileHistoryInfo(info);
        connectRowToWindow(row);
        // Of a stored transfer only the paths are known. The entry gets no downloader or upload
        // manager, so a retry finds nothing to start.
        if (info->direction() == Download) {
            DownloadInfo entry;
            entry.filePath = info->filePath();
            m_downloads.insert(row, entry);
            connect(row, &FileTransferWidget::retry, this, &FileTransferHistoryWidget::onDownloadRetry);
        } else if (info->direction() == Upload) {
            UploadInfo entry;
            entry.localPath = info->filePath();
            entry.remotePath = info->serverPath();
            m_uploads.insert(row, entry);
            connect(row, &FileTransferWidget::retry, this, &FileTransferHistoryWidget::onUploadRetry);
        }
    }
    // The last index is the stretch, so the block goes just before it. With two new rows, one
    // block and the stretch, the count is 4 and the block becomes item 3, under the older block.
    m_rows->insertWidget(m_rows->count() - 1, block);
    // Queued only while records are left, one turn at a time. Having this window as context drops
    // the call if the window is destroyed first. If the pending records are cleared before it
    // fires, the check at the top ends the chain.
    if (!m_pending.isEmpty())
        QTimer::singleShot(0, this, [this]() { makeStoredRows(StoredRowsPerTurn); });
    updateEmptyNote();
}

// From this call on, each change signal writes the whole record, so three changed fields mean
// three updates. Connect a record only once it is in the table, since the slot updates and never
// inserts.
void FileTransferHistoryWidget::connectFileHistoryInfo(const QSharedPointer<FileHistoryInfo>& info)
{
    // The connection belongs to the record. A strong pointer in the lambda would make the record
    // keep itself alive for as long as it is connected.
    const QWeakPointer<FileHistoryInfo> weak = info;
    const auto write = [weak]() {
        if (const QSharedPointer<FileHistoryInfo> record = weak.toStrongRef()) {
            if (!FileHistoryInfoStorage().update(record))
                qCritical() << "Update '"
                            << "FileHistoryInfo"
                            << "' failed!";
        }
    };
    // The window is the context of each connection, so the writes end with the window even if
    // someone else still holds the record.
    FileHistoryInfo* record = info.data();
    for (auto signal : { &FileHistoryInfo::filePathChanged, &FileHistoryInfo::directionChanged,
             &FileHistoryInfo::statusChanged, &FileHistoryInfo::readChanged, &FileHistoryInfo::totalChanged,
             &FileHistoryInfo::dateTimeChanged, &FileHistoryInfo::serverPathChanged })
        connect(record, signal, this, write);
}

// Starts a row for a download that the caller has set up; a null downloader is ignored. Owned
// means that the window deletes the downloader when the row is removed; otherwise its lifetime
// stays with the caller.
void FileTransferHistoryWidget::addDownload(HttpFileDownloader* downloader, DownloadAction action, bool owned)
{
    if (!downloader)
        return;
    const QString path = downloader->targetFilePath();
    const QString serverPath = XIMSS::Urls::serverFilePath(downloader->downloadUrl());
    auto info = QSharedPointer<FileHistoryInfo>::create(path, serverPath, Download, QDateTime::currentDateTime());
    FileTransferWidget* row = createRow(info);
    // A failed insert is only logged: the user still sees the row and its progress.
    if (!FileHistoryInfoStorage().add(info))
        qCritical() << "Add '"
                    << "FileHistoryInfo"
                    << "' failed!";
    connectFileHistoryInfo(info);
    DownloadInfo entry;
    entry.agent = AgentManager::instance()->getCurrentAgent();
    entry.action = action;
    entry.url = downloader->downloadUrl();
    entry.filePath = path;
    entry.downloader = downloader;
    entry.owned = owned;
    // Entered before the signals are connected, because onDownloadCompleted() and
    // onDownloadRetry() look the transfer up in this map.
    m_downloads.insert(row, entry);
    connectDownloader(downloader, row);
    // Applies the chosen filter to the new row, which is InProgress: under "Uploaded", for
    // example, it is hidden at once.
    onFilterChanged();
}

// The manager knows its account and its remote path, and both are taken from it. Like any upload
// manager in m_uploads, it is deleted when its row is removed.
void FileTransferHistoryWidget::addUpload(FileUploadManager* manager)
{
    if (!manager)
        return;
    auto info = QSharedPointer<FileHistoryInfo>::create(
        manager->localPath(), manager->remotePath(), Upload, QDateTime::currentDateTime());
    if (!FileHistoryInfoStorage().add(info))
        qCritical() << "Add '"
                    << "FileHistoryInfo"
                    << "' failed!";
    connectFileHistoryInfo(info);
    FileTransferWidget* row = createRow(info);
    UploadInfo entry;
    entry.agent = manager->agent();
    entry.localPath = manager->localPath();
    entry.remotePath = manager->remotePath();
    entry.manager = manager;
    m_uploads.insert(row, entry);
    connectUploader(manager, row);
    onFilterChanged();
}

// This manager is asked for no remote path, so the record's server path stays empty, and the
// caller names the account that onAgentRemoved() will match.
void FileTransferHistoryWidget::addUpload(Kestrune::Environment::XIMSSAgent* agent, UploadManager* manager)
{
    if (!manager)
        return;
    auto info = QSharedPointer<FileHistoryInfo>::create(
        manager->localPath(), QString(), Upload, QDateTime::currentDateTime());
    if (!FileHistoryInfoStorage().add(info))
        qCritical() << "Add '"
                    << "FileHistoryInfo"
                    << "' failed!";
    connectFileHistoryInfo(info);
    FileTransferWidget* row = createRow(info);
    UploadInfo entry;
    entry.agent = agent;
    entry.localPath = manager->localPath();
    entry.manager = manager;
    m_uploads.insert(row, entry);
    connectUploader(manager, row);
    onFilterChanged();
}

void FileTransferHistoryWidget::connectDownloader(HttpFileDownloader* downloader, FileTransferWidget* row)
{
    const auto unique = Qt::UniqueConnection;
    connect(row, &FileTransferWidget::cancel, downloader, &HttpFileDownloader::stop, unique);
    connectRowToWindow(row);
    connect(row, &FileTransferWidget::retry, this, &FileTransferHistoryWidget::onDownloadRetry, unique);
    // Unique connections don't work with lambdas, so call this once per pair, or each progress
    // step is applied twice. Negative numbers become 0: cast directly, -1 would turn into the
    // largest 64-bit value. The row as context ends the connection when it is deleted.
    connect(downloader, &HttpFileDownloader::updateProgress, row, [row](qint64 read, qint64 total) {
        row->onUpdateProgress(quint64(qMax<qint64>(0, read)), quint64(qMax<qint64>(0, total)));
    });
    connect(downloader, &HttpFileDownloader::exceptionReceived, row, &FileTransferWidget::onException, unique);
    connect(downloader, &HttpFileDownloader::complete, row, &FileTransferWidget::onCompleted, unique);
    connect(downloader, &HttpFileDownloader::stopped, row, &FileTransferWidget::onStopped, unique);
    // Connected after the row's own slot for the same signal. Slots run in the order of
    // connection, so the row has handled the completion before the file is opened.
    connect(downloader, &HttpFileDownloader::complete, this, &FileTransferHistoryWidget::onDownloadCompleted, unique);
}

// The counterpart for uploads. The window itself doesn't listen for completion here, as there is
// no file to open afterwards.
void FileTransferHistoryWidget::connectUploader(UploadManager* manager, FileTransferWidget* row)
{
    const auto unique = Qt::UniqueConnection;
    connect(row, &FileTransferWidget::cancel, manager, &UploadManager::stop, unique);
    connectRowToWindow(row);
    connect(row, &FileTransferWidget::retry, this, &FileTransferHistoryWidget::onUploadRetry, unique);
    connect(manager, &UploadManager::updateProgress, row, [row](qint64 sent, qint64 total) {
        row->onUpdateProgress(quint64(qMax<qint64>(0, sent)), quint64(qMax<qint64>(0, total)));
    });
    connect(manager, qOverload<const QString&>(&UploadManager::exceptionReceived), row,
        &FileTransferWidget::onException, unique);
    connect(manager, &UploadManager::complete, row, &FileTransferWidget::onCompleted, unique);
    connect(manager, &UploadManager::stopped, row, &FileTransferWidget::onStopped, unique);
}

void FileTransferHistoryWidget::applyFilter(const std::function<bool(FileTransferWidget*)>& test)
{
    const QList<FileTransferWidget*> all = rows();
    // A row changes in two cases: hidden but matching, so it is shown, or shown but not matching,
    // so it is hidden. isHidden() is used because it tells the row's own state; isVisible() would
    // be false for every row while the window is closed.
    for (FileTransferWidget* row : all) {
        // Only rows that change are touched: showing a shown row again costs a polish.
        if (row->isHidden() == test(row))
            row->setVisible(row->isHidden());
    }
    updateEmptyNote();
}

void FileTransferHistoryWidget::updateEmptyNote()
{
    const QList<FileTransferWidget*> all = rows();
    // While stored records still wait for their rows, the note stays away, since one of them may
    // yet be shown.
    const bool empty = m_pending.isEmpty()
        && std::none_of(all.begin(), all.end(), [](FileTransferWidget* row) { return !row->isHidden(); });
    m_empty->setVisible(empty);
}

std::function<bool(FileTransferWidget*)> FileTransferHistoryWidget::currentFilter() const
{
    // With no button checked the name is empty, matches none of the cases, and the last return
    // lets every row through. The returned test reads the row's status when it is called, not now.
    const QString checked = m_group->checkedButton() ? m_group->checkedButton()->objectName() : QString();
    if (checked == QLatin1String("btnStatusUploaded"))
        return [](FileTransferWidget* row) { return row->direction() == Upload && row->status() == Completed; };
    if (checked == QLatin1String("btnStatusDownloaded"))
        return [](FileTransferWidget* row) { return row->direction() == Download && row->status() == Completed; };
    if (checked == QLatin1String("btnStatusActive"))
        return [](FileTransferWidget* row) { return row->status() == InProgress; };
    if (checked == QLatin1String("btnStatusStopped"))
        return [](FileTransferWidget* row) { return row->status() == Stopped; };
    if (checked == QLatin1String("btnStatusFailed"))
        return [](FileTransferWidget* row) { return row->status() == Failed; };
    return [](FileTransferWidget*) { return true; };
}

void FileTransferHistoryWidget::onFilterChanged()
{
    applyFilter(currentFilter());
}

// Everything that isn't InProgress goes, so stopped and failed transfers too. The active ones keep
// their rows and entries.
void FileTransferHistoryWidget::onClearClicked()
{
    // The row remains a child of the list until the event loop deletes it, so it is hidden to
    // vanish at once.
    const auto clear = [this](FileTransferWidget* row) {
        takeOut(row);
        row->hide();
        row->deleteLater();
    };
    for (auto it = m_downloads.begin(); it != m_downloads.end();) {
        if (it.key()->status() != InProgress) {
            clear(it.key());
            it = m_downloads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_uploads.begin(); it != m_uploads.end();) {
        if (it.key()->status() != InProgress) {
            clear(it.key());
            it = m_uploads.erase(it);
        } else {
            ++it;
        }
    }
    // Stored transfers still without a row go as their rows would.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                        [](const QSharedPointer<FileHistoryInfo>& info) { return info->status() != InProgress; }),
        m_pending.end());
    if (!FileHistoryInfoStorage().clear())
        qCritical() << "Clear file history storage failed!";
    updateEmptyNote();
}

// sender() is only valid inside a slot that a signal has called, so use this directly in such
// slots and not from a timer or an ordinary call. Callers must handle null.
FileTransferWidget* FileTransferHistoryWidget::senderRow() const
{
    auto* row = qobject_cast<FileTransferWidget*>(sender());
    LIB_ASSERT(row, "w");
    return row;
}

void FileTransferHistoryWidget::onWidgetClosed()
{
    FileTransferWidget* row = senderRow();
    if (row)
        removeWidget(row);
}

// Takes a row out for good: its map entry, its record in the table, its place in the list. A
// download's transfer is deleted only if the window owns it. The row is often the sender of the
// signal being handled, so it is deleted later rather than here, where its own code is still
// running. A row in neither map loses just its record and itself.
void FileTransferHistoryWidget::removeWidget(FileTransferWidget* row)
{
    if (m_uploads.contains(row)) {
        if (UploadManager* manager = m_uploads.take(row).manager)
            manager->deleteLater();
    } else if (m_downloads.contains(row)) {
        const DownloadInfo entry = m_downloads.take(row);
        if (entry.downloader && entry.owned)
            entry.downloader->deleteLater();
    }
    if (!FileHistoryInfoStorage().remove(row->info()))
        qCritical() << "Remove file history failed!";
    takeOut(row);
    row->hide();
    row->deleteLater();
    updateEmptyNote();
}

void FileTransferHistoryWidget::onDownloadRetry()
{
    FileTransferWidget* row = senderRow();
    if (!row)
        return;
    // value() gives an empty entry for an unknown row, and the downloader may be missing, so in
    // both cases a retry does nothing.
    if (HttpFileDownloader* downloader = m_downloads.value(row).downloader)
        downloader->start();
}

void FileTransferHistoryWidget::onUploadRetry()
{
    FileTransferWidget* row = senderRow();
    if (!row)
        return;
    if (UploadManager* manager = m_uploads.value(row).manager)
        manager->start();
}

void FileTransferHistoryWidget::onFileOpen()
{
    FileTransferWidget* row = senderRow();
    if (row)
        shellOpenFile(row->info()->filePath());
}

void FileTransferHistoryWidget::onFolderOpen()
{
    FileTransferWidget* row = senderRow();
    if (row)
        shellOpenFolder(row->info()->filePath());
}

// A missing file is reported in the plain box and ends the matter; only a failure to open an
// existing file counts as critical.
void FileTransferHistoryWidget::shellOpenFile(const QString& path)
{
    const QString name = AppUtils::FileSystem::getOnlyPathName(path);
    if (!QFileInfo::exists(path)) {
        messenger()(false, tr("Error"), tr("File '%1' doesn't exist!").arg(name));
        return;
    }
    // The ending is matched in any case, so "Card.VCF" goes to the contact handler as well. If the
    // handler declines the file, it is opened like any other.
    if (path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) && VCardHandler::Instance().openFromFile(path))
        return;
    if (!opener()(path))
        messenger()(true, tr("Error"),
            tr("Couldn't open file '%1' in folder '%2'.").arg(name, QFileInfo(path).absoluteDir().absolutePath()));
}

void FileTransferHistoryWidget::shellOpenFolder(const QString& path)
{
    QString folder = AppUtils::FileSystem::pathWithoutFileName(path);
    const QFileInfo info(folder);
    // For a folder that is a link, the target is opened instead, and a failure message then names
    // the target.
    if (info.isSymLink())
        folder = info.symLinkTarget();
    if (!opener()(folder)) {
        messenger()(true, tr("Error"), tr("Couldn't open folder '%1'.").arg(folder));
    }
}

void FileTransferHistoryWidget::onDownloadCompleted()
{
    auto* downloader = qobject_cast<HttpFileDownloader*>(sender());
    LIB_ASSERT(downloader, "downloader");
    if (!downloader)
        return;
    // The signal comes from the downloader, not from a row, so the entry is found by comparing
    // downloaders. Only a download started with DownloadAndOpen opens its file; the search ends at
    // the first match either way.
    for (auto it = m_downloads.cbegin(); it != m_downloads.cend(); ++it) {
        if (it.value().downloader == downloader) {
            if (it.value().action == DownloadAndOpen)
                shellOpenFile(it.value().filePath);
            return;
        }
    }
}

void FileTransferHistoryWidget::onAgentRemoved(const QString& name)
{
    // Uploads first, then downloads: each entry of the account stops and deletes its transfer,
    // then goes with its row and record.
    const auto dropEntriesOf = [this, &name](auto& entries, auto transferOf) {
        // Works on a copy of the keys, because entries are removed inside the loop.
        const auto rows = entries.keys();
        for (FileTransferWidget* row : rows) {
            const auto entry = entries.value(row);
            if (!entry.agent || entry.agent->peer() != name)
                continue;
            // transferOf gives null for a download the window doesn't own: it is neither stopped
            // nor deleted here, though its row still goes. Stopping comes first, while the row
            // still exists to receive the signal.
            if (auto* transfer = transferOf(entry)) {
                transfer->stop();
                transfer->deleteLater();
            }
            // Removed before removeWidget(), which then finds the row in neither map and is left
            // with the record, the layout and the row itself.
            entries.remove(row);
            removeWidget(row);
        }
    };
    dropEntriesOf(m_uploads, [](const UploadInfo& entry) { return entry.manager.data(); });
    dropEntriesOf(
        m_downloads, [](const DownloadInfo& entry) { return entry.owned ? entry.downloader.data() : nullptr; });
}

// A QWidget subclass doesn't draw the background of its style sheet by itself; drawing the
// PE_Widget primitive makes the sheet's background rule for this window take effect.
void FileTransferHistoryWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void FileTransferHistoryWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape alone closes the window; with a modifier it goes on to the base class like other
    // keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FileTransferHistoryWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, and the window's own texts
    // are then set again.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
