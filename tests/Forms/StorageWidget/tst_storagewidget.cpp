// The storage page against alice's storage on the loopback server: the three views, navigation
// by double click and by the path row, find mode, the context menu's rules and the shortcuts
// that follow the selection, uploads by drop with the overwrite question and the quota check,
// downloads of files and folders (names from the server that would leave the folder refused),
// move with the folder selector, and create, rename and delete reaching the server.

#include "../../Support/WindowWaits.h"
#include "../UtilityClasses/Attachments/AttachmentsTestSupport.h"
#include "StoragePageTestSupport.h"

#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CallsGui/FileTransfer/FileTransferWidget.h"
#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"
#include "Forms/StorageWidget/FileInfoForm.h"
#include "Forms/StorageWidget/StorageDialogs.h"
#include "Forms/StorageWidget/StorageWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Utils/FileSystemUtils.h"

#include <LibUi/ToolbarButton.h>
#include <XimssTestServer/Fault.h>

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonObject>
#include <QtCore/QMimeData>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSortFilterProxyModel>

#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

#include <sys/stat.h>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;
using namespace StoragePageTest;

namespace {

/// The names of the rows below @p root of @p view's model, in view order.
QStringList names(const QAbstractItemView* view, const QModelIndex& root)
{
    QStringList found;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(root); ++row) {
        found << model->index(row, 0, root).data().toString();
    }
    return found;
}

QStringList tableNames(const StorageWidget& page)
{
    return names(page.form().tableView, page.form().tableView->rootIndex());
}

/// Selects the rows of the table with these names and makes the table the context view.
void selectInTable(StorageWidget& page, const QStringList& rows)
{
    QTableView* table = page.form().tableView;
    table->selectionModel()->clearSelection();
    for (const QString& name : rows) {
        const QModelIndex index = tableRow(page, name);
        QVERIFY2(index.isValid(), qPrintable(name));
        table->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    Q_EMIT table->clicked(table->currentIndex());
}

void openInTable(StorageWidget& page, const QString& name)
{
    const QModelIndex index = tableRow(page, name);
    QVERIFY2(index.isValid(), qPrintable(name));
    Q_EMIT page.form().tableView->doubleClicked(index);
}

QStringList pathRow(const StorageWidget& page)
{
    QStringList parts;
    for (const FileDirPathLabel* label : page.form().frameStoragePath->findChildren<FileDirPathLabel*>()) {
        parts << label->text();
    }
    return parts;
}

FileDirPathLabel* pathLabel(const StorageWidget& page, const QString& text)
{
    for (FileDirPathLabel* label : page.form().frameStoragePath->findChildren<FileDirPathLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

/// The page's warning when uploads do not fit into the quota.
QString noSpaceText()
{
    return QStringLiteral("This account doesn't have enough space to fit current file(s). Please contact your local "
                          "administrator to increase available storage space or consider deleting existing files.");
}

QStringList visibleEntries(const StorageWidget& page)
{
    static const QStringList entryNames { "OpenLocation", "Open", "Download", "DownloadAs", "ShareToUser", "ShareLink",
        "RevokeLink", "Unsubscribe", "Rename", "CopyTo", "MoveTo", "Delete" };
    QStringList visible;
    for (int entry = 0; entry < StorageWidget::MenuEntryCount; ++entry) {
        QAction* action = page.menuAction(StorageWidget::MenuEntry(entry));
        if (action->isVisible() && action->isEnabled()) {
            visible << entryNames.at(entry);
        }
    }
    return visible;
}

} // namespace

class TestStorageWidget : public QObject
{
    Q_OBJECT

private:
    PageEnvironment m_env;

    QStringList serverFiles()
    {
        QStringList files;
        m_env.session.server.withState([&files](XimssTest::ServerState& state) {
            files = state.findAccount(QStringLiteral("alice"))->files.keys();
        });
        return files;
    }

    void goToRoot(StorageWidget& page)
    {
        FileDirPathLabel* root = pathLabel(page, QStringLiteral("My Files"));
        QVERIFY(root);
        QTest::mouseClick(root, Qt::LeftButton);
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
    }

    /// Sets alice's quota on the server and waits until the manager has read it.
    void setQuota(qint64 sizeLimit, int filesLimit)
    {
        m_env.session.server.withState([sizeLimit, filesLimit](XimssTest::ServerState& state) {
            const QJsonObject quota { { "sizeLimit", double(sizeLimit) }, { "filesLimit", filesLimit } };
            state.findAccount(QStringLiteral("alice"))->fixture.insert(QStringLiteral("fileQuota"), quota);
        });
        // A read already under way may answer with the old figures: asked again until it is in.
        for (int attempt = 0; attempt < 50 && m_env.manager()->info().fileSizeLimit() != sizeLimit; ++attempt) {
            QSignalSpy read(m_env.manager(), &StorageManager::quotaUpdated);
            m_env.manager()->freeSpaceRequest();
            QVERIFY(read.count() > 0 || read.wait(10000));
        }
        QCOMPARE(m_env.manager()->info().fileSizeLimit(), sizeLimit);
    }

    QByteArray serverData(const QString& path)
    {
        QByteArray data;
        m_env.session.server.withState([&data, path](XimssTest::ServerState& state) {
            data = state.findAccount(QStringLiteral("alice"))->files.value(path).contents();
        });
        return data;
    }

    /// A local folder @p name with files, hidden ones, nested and empty folders, links inside
    /// and out of it, a link to a folder and a pipe; the files to be uploaded by their paths
    /// inside the folder, with their bytes.
    QMap<QString, QByteArray> makeLocalTree(const QString& name)
    {
        const QDir root(m_env.filePath(name));
        const QMap<QString, QByteArray> files {
            { QStringLiteral("top.txt"), randomBytes(3000) },
            { QStringLiteral(".hidden"), QByteArray("a hidden file") },
            { QStringLiteral("sub/inner.bin"), randomBytes(70000) },
            { QStringLiteral("sub/deeper/leaf.txt"), QByteArray("leaf") },
        };
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            root.mkpath(QFileInfo(file.key()).path());
            AppUtils::FileSystem::createFileWithData(root.filePath(file.key()), file.value());
        }
        root.mkpath(QStringLiteral("empty"));
        const QString outside = m_env.filePath(name + QStringLiteral("-outside.txt"));
        AppUtils::FileSystem::createFileWithData(outside, "not for the server");
        QFile::link(outside, root.filePath(QStringLiteral("outside-link.txt")));
        QFile::link(
            root.filePath(QStringLiteral("sub/deeper/leaf.txt")), root.filePath(QStringLiteral("leaf-link.txt")));
        QFile::link(root.absolutePath(), root.filePath(QStringLiteral("sub/loop")));
        ::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("pipe"))).constData(), 0600);
        QMap<QString, QByteArray> uploaded = files;
        uploaded.insert(QStringLiteral("leaf-link.txt"), files.value(QStringLiteral("sub/deeper/leaf.txt")));
        return uploaded;
    }

    /// Takes these folders out of the server and the tree, with the fixture's quota again, so
    /// that the tests after these see alice's storage as it was.
    void forgetFolders(const QStringList& folders)
    {
        m_env.session.server.withState([folders](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            for (const QString& key : files.keys()) {
                for (const QString& folder : folders) {
                    if (key.startsWith(folder + QLatin1Char('/'))) {
                        files.remove(key);
                    }
                }
            }
        });
        for (const QString& folder : folders) {
            if (const auto entry = m_env.manager()->findStorageFromRoot(folder)) {
                m_env.manager()->localRemoveStorage(entry);
            }
        }
        setQuota(5000, 10);
    }

    /// The page in its table view on docs, with room on the server for folders of files.
    void showDocsWithRoom(StorageWidget& page)
    {
        setQuota(10 * 1024 * 1024, 1000);
        page.resize(1200, 700);
        page.show();
        page.form().btnTableView->click();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        openInTable(page, QStringLiteral("docs"));
    }

    static QByteArray randomBytes(int size)
    {
        QByteArray data(size, Qt::Uninitialized);
        for (char& byte : data) {
            byte = char(QRandomGenerator::global()->bounded(256));
        }
        return data;
    }

    /// The position of the first request named @p name whose "fileName" is @p fileName.
    int requestPosition(const QString& name, const QString& fileName)
    {
        int position = 0;
        for (const auto& request : m_env.session.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == name && element.attribute(QStringLiteral("fileName")) == fileName) {
                    return position;
                }
                ++position;
            }
        }
        return -1;
    }

    void dropOnTable(StorageWidget& page, const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        mime.setUrls(urls);
        QVERIFY(page.form().tableView->model()->dropMimeData(
            &mime, Qt::CopyAction, -1, -1, page.form().tableView->rootIndex()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_env.start());
        QTRY_VERIFY_WITH_TIMEOUT(m_env.manager()->findStorageFromRoot(QStringLiteral("docs/sub/b.txt")), 10000);
    }

    // Each page starts without remembered views or folders.
    void init()
    {
        m_env.settings->clear();
        GuiApplicationSettings::instance()->setValue(QStringLiteral("StorageDefaultDownloadPath"), m_env.downloads);
        m_env.settings->sync();
    }

    // In a 1024-pixel window the page is about 940 wide: the tree keeps to its narrow width and
    // the table, beside the information panel, shows whole names and the Date column; the panel
    // narrows for it (at its fixed 376 pixels the names kept about six letters) but keeps its
    // whole preview. A wide page keeps the panel's fixed width.
    void theTableStaysReadableOnANarrowPage()
    {
        StorageWidget page;
        page.resize(1600, 700);
        page.show();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("top.txt")));
        selectInTable(page, { QStringLiteral("top.txt") });
        QVERIFY(page.form().fileInfoWidget->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(page.form().fileInfoWidget->width(), 376);

        page.resize(940, 700);
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("top.txt")));
        selectInTable(page, { QStringLiteral("top.txt") });
        QVERIFY(page.form().fileInfoWidget->isVisible());
        QTRY_VERIFY(page.form().lblFreeSpace->text() != QStringLiteral("Calculating available storage space..."));
        QCoreApplication::processEvents();

        QVERIFY2(
            page.form().frameTreeView->width() <= 240, qPrintable(QString::number(page.form().frameTreeView->width())));
        const QHeaderView* header = page.form().tableView->horizontalHeader();
        const int viewport = page.form().tableView->viewport()->width();
        QVERIFY2(header->sectionSize(StorageFileDirsModel::Name) >= 200,
            qPrintable(QString::number(header->sectionSize(StorageFileDirsModel::Name))));
        QCOMPARE(header->sectionSize(StorageFileDirsModel::Date), 150);
        const QWidget* preview = page.form().fileInfoWidget->findChild<QWidget*>(QStringLiteral("lblPreview"));
        QVERIFY(preview);
        const QRect previewInPanel(preview->mapTo(page.form().fileInfoWidget, QPoint()), preview->size());
        QVERIFY2(page.form().fileInfoWidget->rect().contains(previewInPanel),
            qPrintable(QStringLiteral("%1 wide, preview to %2")
                           .arg(page.form().fileInfoWidget->width())
                           .arg(previewInPanel.right())));
        QVERIFY2(header->sectionViewportPosition(StorageFileDirsModel::Date)
                    + header->sectionSize(StorageFileDirsModel::Date)
                <= viewport,
            qPrintable(QString::number(viewport)));
        // Nothing of the tree's foot is cut: the quota line wraps within the pane.
        const QLabel* quota = page.form().lblFreeSpace;
        QVERIFY(quota->geometry().right() < page.form().btnFolderCreate->geometry().left());
    }

    void browsesByViewsDoubleClickAndPathRow()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        // The table shows the top of the storage, folders first.
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("top.txt")));
        const QStringList top = tableNames(page);
        QVERIFY2(
            top.indexOf(QStringLiteral("docs")) < top.indexOf(QStringLiteral("top.txt")), qPrintable(top.join(',')));
        QCOMPARE(pathRow(page), QStringList { QStringLiteral("My Files") });

        openInTable(page, QStringLiteral("docs"));
        QCOMPARE(tableNames(page), (QStringList { QStringLiteral("sub"), QStringLiteral("a.txt") }));
        QCOMPARE(pathRow(page), (QStringList { QStringLiteral("My Files"), QStringLiteral("docs") }));
        QCOMPARE(page.form().treeView->currentIndex().data().toString(), QStringLiteral("docs"));
        openInTable(page, QStringLiteral("sub"));
        QCOMPARE(tableNames(page), QStringList { QStringLiteral("b.txt") });
        QCOMPARE(
            pathRow(page), (QStringList { QStringLiteral("My Files"), QStringLiteral("docs"), QStringLiteral("sub") }));

        // Any button on a part of the path goes there.
        QTest::mouseClick(pathLabel(page, QStringLiteral("docs")), Qt::RightButton);
        QCOMPARE(tableNames(page), (QStringList { QStringLiteral("sub"), QStringLiteral("a.txt") }));

        // The information panel describes the selected entry.
        selectInTable(page, { QStringLiteral("a.txt") });
        QVERIFY(page.form().fileInfoWidget->isVisible());
        QCOMPARE(page.form().fileInfoWidget->form().lblFilename->text(), QStringLiteral("a.txt"));
        QCOMPARE(page.form().fileInfoWidget->form().lblTypeSize->text(), QStringLiteral("TXT — 5 B"));

        // Tiles show the same folder; the tree view lists files as well and fills the page.
        page.form().btnTileView->click();
        QCOMPARE(page.form().stackedWidget->currentWidget(), page.form().tileView);
        QCOMPARE(names(page.form().tileView, page.form().tileView->rootIndex()),
            (QStringList { QStringLiteral("sub"), QStringLiteral("a.txt") }));
        page.form().btnTreeView->click();
        QVERIFY(!page.form().frame->isVisible());
        const QPersistentModelIndex docs = page.form().treeView->currentIndex();
        QCOMPARE(names(page.form().treeView, docs), (QStringList { QStringLiteral("sub"), QStringLiteral("a.txt") }));
        page.form().btnTableView->click();
        QVERIFY(page.form().frame->isVisible());
        QCOMPARE(names(page.form().treeView, docs), QStringList { QStringLiteral("sub") });
    }

    void findModeListsMatchesAndReturns()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        page.form().btnTreeView->click();
        QLineEdit* search = page.form().searchWidget->getLineEdit();
        search->setText(QStringLiteral("b.t"));
        QTRY_COMPARE(tableNames(page), QStringList { QStringLiteral("b.txt") });
        // The table replaces the tree view while searching; the path column is shown.
        QVERIFY(page.form().btnTableView->isChecked());
        QVERIFY(!page.form().btnTreeView->isEnabled());
        QVERIFY(!page.form().tableView->isColumnHidden(StorageFileDirsModel::Path));

        search->setText(QStringLiteral("nothing-like-this"));
        QTRY_COMPARE(page.form().stackedWidget->currentIndex(), 2);
        QCOMPARE(page.form().lblNotFound->text(), QStringLiteral("No results found"));

        search->clear();
        QTRY_COMPARE(page.form().stackedWidget->currentWidget(), page.form().tableView);
        QVERIFY(page.form().btnTreeView->isEnabled());
        QVERIFY(page.form().tableView->isColumnHidden(StorageFileDirsModel::Path));
        QVERIFY(tableNames(page).contains(QStringLiteral("docs")));
    }

    void menuEntriesFollowTheSelection_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("one file") << "docs" << QStringList { "a.txt" }
                                  << QStringList { "Open", "Download", "DownloadAs", "ShareToUser", "ShareLink",
                                         "Rename", "CopyTo", "MoveTo", "Delete" };
        QTest::newRow("one folder") << "docs" << QStringList { "sub" }
                                    << QStringList { "DownloadAs", "ShareToUser", "ShareLink", "Rename", "MoveTo",
                                           "Delete" };
        QTest::newRow("a file and a folder")
            << "docs" << QStringList { "sub", "a.txt" } << QStringList { "MoveTo", "Delete" };
        QTest::newRow("a file and a folder at the top")
            << "" << QStringList { "top.txt", "docs" } << QStringList { "MoveTo", "Delete" };
        QTest::newRow("nothing") << "docs" << QStringList {} << QStringList {};
    }
    void menuEntriesFollowTheSelection()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, selection);
        QFETCH(QStringList, entries);
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        if (!folder.isEmpty()) {
            openInTable(page, folder);
        }
        selectInTable(page, selection);
        QCOMPARE(visibleEntries(page), entries);
    }

    // The menu's shortcuts act only in the state the current selection gives: after a file
    // was selected in the table, selecting the root in the tree leaves Ctrl+Del, rename and
    // move without an effect.
    void shortcutsNeverActOnTheRoot()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        page.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&page));
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        selectInTable(page, { QStringLiteral("top.txt") });
        QVERIFY(page.menuAction(StorageWidget::Delete)->isEnabled());

        QTreeView* tree = page.form().treeView;
        const QModelIndex root = tree->model()->index(0, 0);
        tree->selectionModel()->select(root, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Q_EMIT tree->clicked(root);
        tree->setFocus();
        QStringList entries = visibleEntries(page);
        QVERIFY2(!entries.contains(QStringLiteral("Delete")), qPrintable(entries.join(',')));
        QVERIFY(!entries.contains(QStringLiteral("Rename")));
        QVERIFY(!entries.contains(QStringLiteral("MoveTo")));

        m_env.session.server.clearRequests();
        bool asked = false;
        QPointer<QTimer> answer = whenModal([&asked](QWidget* modal) {
            asked = true;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        });
        QTest::keyClick(tree, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(tree, Qt::Key_M, Qt::ControlModifier);
        QTest::qWait(200); // proves that no question comes and nothing is removed
        QVERIFY(!asked);
        QVERIFY(m_env.session.requests(QStringLiteral("fileRemove")).isEmpty());
        QVERIFY(serverFiles().contains(QStringLiteral("top.txt")));
        delete answer.data();
    }

    void uploadsDroppedFilesWithOverwriteQuestionAndQuota()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        page.form().btnTableView->click();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        openInTable(page, QStringLiteral("docs"));
        const QString fresh = m_env.filePath(QStringLiteral("notes.txt"));
        const QString clash = m_env.filePath(QStringLiteral("a.txt"));
        QVERIFY(AppUtils::FileSystem::createFileWithData(fresh, "fresh notes"));
        QVERIFY(AppUtils::FileSystem::createFileWithData(clash, "second alpha"));

        // Two local files dropped on the folder: the one whose name is taken is uploaded
        // under the first free numbered name when the user asks for another file.
        auto* mime = new QMimeData;
        mime->setUrls({ QUrl::fromLocalFile(fresh), QUrl::fromLocalFile(clash) });
        QString question;
        answerWith(QStringLiteral("Upload as another file"), &question);
        QAbstractItemModel* model = page.form().tableView->model();
        QVERIFY(model->dropMimeData(mime, Qt::CopyAction, -1, -1, page.form().tableView->rootIndex()));
        delete mime;
        QCOMPARE(question, QStringLiteral("Such a file already exists. Overwrite it?"));
        QTRY_VERIFY_WITH_TIMEOUT(serverFiles().contains(QStringLiteral("docs/notes.txt")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(serverFiles().contains(QStringLiteral("docs/a (1).txt")), 10000);
        QByteArray stored;
        m_env.session.server.withState([&stored](XimssTest::ServerState& state) {
            stored = state.findAccount(QStringLiteral("alice"))->files.value(QStringLiteral("docs/a (1).txt")).data;
        });
        QCOMPARE(stored, QByteArray("second alpha"));
        // The transfer strip shows both uploads; the folder lists the new files.
        QVERIFY(page.form().frameAttachments->isVisible());
        QCOMPARE(page.form().frameAttachments->items().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(tableNames(page).contains(QStringLiteral("notes.txt")), 10000);
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("a (1).txt")));

        // Over the size limit of 5000 bytes: refused as a whole before anything is sent.
        const QString big = m_env.filePath(QStringLiteral("big.bin"));
        QVERIFY(AppUtils::FileSystem::createFileWithData(big, QByteArray(6000, 'x')));
        m_env.session.server.clearRequests();
        m_env.manager()->freeSpaceRequest();
        QTRY_VERIFY(m_env.manager()->info().isValid());
        mime = new QMimeData;
        mime->setUrls({ QUrl::fromLocalFile(fresh), QUrl::fromLocalFile(big) });
        answerWith(QStringLiteral("OK"), &question);
        QVERIFY(model->dropMimeData(mime, Qt::CopyAction, -1, -1, page.form().tableView->rootIndex()));
        delete mime;
        QCOMPARE(question, noSpaceText());
        QTest::qWait(100); // proves that nothing is sent
        QVERIFY(m_env.session.requests(QStringLiteral("fileStore")).isEmpty());
    }

    // Upload (Ctrl+U) asks for files and uploads them into the open folder as journalled
    // uploads: the file's row is in the table at once, the strip follows the transfer, and once
    // stored the server holds the bytes and the row is in step with the server.
    void theUploadButtonUploadsTheChosenFiles()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        page.form().btnTableView->click();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        openInTable(page, QStringLiteral("docs"));
        const QString chosen = m_env.filePath(QStringLiteral("button.txt"));
        QVERIFY(AppUtils::FileSystem::createFileWithData(chosen, QByteArray(700, 'b')));
        QCOMPARE(page.form().btnUpload->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
        const int rowsBefore = page.form().frameAttachments->items().size();
        FileTransferHistoryWidget* history = FileTransferHistoryWidget::instance();
        const int listedBefore = history->rows().size();
        whenModal([chosen](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();
        });
        page.form().btnUpload->click();
        QVERIFY(tableNames(page).contains(QStringLiteral("button.txt")));
        QCOMPARE(page.form().frameAttachments->items().size(), rowsBefore + 1);
        // Listed in the file-transfer history too, which follows it to its end.
        QCOMPARE(history->rows().size(), listedBefore + 1);
        FileTransferWidget* listed = history->rows().first();
        QCOMPARE(listed->direction(), Upload);
        QCOMPARE(listed->info()->filePath(), chosen);
        QTRY_VERIFY_WITH_TIMEOUT(serverFiles().contains(QStringLiteral("docs/button.txt")), 10000);
        QByteArray stored;
        m_env.session.server.withState([&stored](XimssTest::ServerState& state) {
            stored = state.findAccount(QStringLiteral("alice"))->files.value(QStringLiteral("docs/button.txt")).data;
        });
        QCOMPARE(stored, QByteArray(700, 'b'));
        const auto entry = m_env.manager()->findStorageFromRoot(QStringLiteral("docs/button.txt"));
        QVERIFY(entry);
        QTRY_COMPARE(entry->objectState(), Kestrune::Environment::ObjectState::osSynced);
        QVERIFY(!page.form().frameAttachments->items().last()->hasErrorState());
        QTRY_COMPARE(listed->status(), Completed);
    }

    // The page's downloads are listed in the file-transfer history with their local path, and
    // the history follows them to their end (uploads: theUploadButtonUploadsTheChosenFiles).
    void downloadsAreListedInTheTransferHistory()
    {
        FileTransferHistoryWidget* history = FileTransferHistoryWidget::instance();
        const auto newRows = [history](int before) {
            QList<FileTransferWidget*> rows = history->rows();
            return rows.mid(0, rows.size() - before);
        };
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        page.form().btnTableView->click();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        openInTable(page, QStringLiteral("docs"));
        const int before = history->rows().size();
        selectInTable(page, { QStringLiteral("a.txt") });
        page.menuAction(StorageWidget::Download)->trigger();
        QTRY_COMPARE(newRows(before).size(), 1);
        FileTransferWidget* download = newRows(before).first();
        QCOMPARE(download->direction(), Download);
        QCOMPARE(QFileInfo(download->info()->filePath()).absolutePath(), QDir(m_env.downloads).absolutePath());
        QTRY_COMPARE_WITH_TIMEOUT(download->status(), Completed, 10000);
        QCOMPARE(AppUtils::FileSystem::rawFileContent(download->info()->filePath()), QByteArray("alpha"));
    }

    // A whole local folder, chosen with "Upload Folder" (Ctrl+Shift+U) or dropped: it is made
    // in the open folder with its sub-folders (an empty one too), each regular file goes up into
    // its place byte for byte with a row on the transfer strip, hidden files included; a link to
    // a file inside the folder goes up with that file's bytes, a link out of the folder, a link to
    // a folder and a pipe do not. Each folder reaches the server before the files inside it.
    void uploadsALocalFolderWithItsTree_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("button") << true;
        QTest::newRow("drop") << false;
    }
    void uploadsALocalFolderWithItsTree()
    {
        QFETCH(bool, byButton);
        StorageWidget page;
        showDocsWithRoom(page);
        const QString name = byButton ? QStringLiteral("tree-button") : QStringLiteral("tree-drop");
        const QMap<QString, QByteArray> files = makeLocalTree(name);
        const QString local = m_env.filePath(name);
        const int stripBefore = page.form().frameAttachments->items().size();
        m_env.session.server.clearRequests();
        if (byButton) {
            QCOMPARE(page.form().btnUploadFolder->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+U")));
            QVERIFY(page.explicitHotkeys()
                        .value(QStringLiteral("Interacting with Storage"))
                        .contains(page.form().btnUploadFolder));
            whenModal([local](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
                dialog->setDirectory(local); // the folder shown, nothing selected in it
                static_cast<QDialog*>(dialog)->accept();
            });
            page.form().btnUploadFolder->click();
        } else {
            dropOnTable(page, { local });
        }
        // In the table at once, its content in the tree.
        QVERIFY(tableNames(page).contains(name));
        const QString remote = QStringLiteral("docs/") + name;
        for (const QString& path : { QStringLiteral("sub/deeper/leaf.txt"), QStringLiteral(".hidden") }) {
            QVERIFY2(m_env.manager()->findStorageFromRoot(remote + QLatin1Char('/') + path), qPrintable(path));
        }
        QCOMPARE(page.form().frameAttachments->items().size(), stripBefore + files.size());
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            const QString path = remote + QLatin1Char('/') + file.key();
            QTRY_VERIFY2_WITH_TIMEOUT(serverFiles().contains(path), qPrintable(path), 10000);
            QCOMPARE(QCryptographicHash::hash(serverData(path), QCryptographicHash::Sha256),
                QCryptographicHash::hash(file.value(), QCryptographicHash::Sha256));
        }
        QVERIFY(serverFiles().contains(remote + QStringLiteral("/empty/")));
        for (const char* left : { "outside-link.txt", "pipe", "sub/loop" }) {
            QVERIFY2(!serverFiles().contains(remote + QLatin1Char('/') + QLatin1String(left)), left);
            QVERIFY(!m_env.manager()->findStorageFromRoot(remote + QLatin1Char('/') + QLatin1String(left)));
        }
        for (const QString& folder :
            QStringList { remote, remote + QStringLiteral("/sub"), remote + QStringLiteral("/sub/deeper") }) {
            const int made = requestPosition(QStringLiteral("fileDirCreate"), folder);
            QVERIFY2(made >= 0, qPrintable(folder));
            for (auto file = files.cbegin(); file != files.cend(); ++file) {
                const QString path = remote + QLatin1Char('/') + file.key();
                if (path.startsWith(folder + QLatin1Char('/'))) {
                    QVERIFY2(made < requestPosition(QStringLiteral("fileStore"), QLatin1Char('/') + path)
                            || made < requestPosition(QStringLiteral("fileStore"), path),
                        qPrintable(path));
                }
            }
        }
        const auto leaf = m_env.manager()->findStorageFromRoot(remote + QStringLiteral("/sub/deeper/leaf.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(leaf->objectState(), Kestrune::Environment::ObjectState::osSynced, 10000);
        QTRY_COMPARE(
            m_env.manager()->findStorageFromRoot(remote)->objectState(), Kestrune::Environment::ObjectState::osSynced);
        forgetFolders({ remote });
    }

    // A folder whose name is taken in the open folder is asked about as a file is: "Overwrite"
    // uploads into the folder there (its files replaced), "Upload as another file" makes
    // "name (1)", "Cancel" sends nothing; a folder over the size limit is refused as a whole.
    void aFolderWhoseNameIsTakenIsAskedAbout()
    {
        StorageWidget page;
        showDocsWithRoom(page);
        const QString local = m_env.filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(local + QStringLiteral("/sub")));
        QVERIFY(AppUtils::FileSystem::createFileWithData(local + QStringLiteral("/a.txt"), "first"));
        QVERIFY(AppUtils::FileSystem::createFileWithData(local + QStringLiteral("/sub/b.txt"), "bravo"));
        dropOnTable(page, { local });
        QTRY_COMPARE_WITH_TIMEOUT(serverData(QStringLiteral("docs/taken/sub/b.txt")), QByteArray("bravo"), 10000);

        QVERIFY(AppUtils::FileSystem::createFileWithData(local + QStringLiteral("/a.txt"), "second"));
        QString question;
        answerWith(QStringLiteral("Overwrite"), &question);
        dropOnTable(page, { local });
        QCOMPARE(question, QStringLiteral("Such a file already exists. Overwrite it?"));
        QTRY_COMPARE_WITH_TIMEOUT(serverData(QStringLiteral("docs/taken/a.txt")), QByteArray("second"), 10000);
        QCOMPARE(tableNames(page).count(QStringLiteral("taken")), 1);

        answerWith(QStringLiteral("Upload as another file"));
        dropOnTable(page, { local });
        QTRY_COMPARE_WITH_TIMEOUT(serverData(QStringLiteral("docs/taken (1)/sub/b.txt")), QByteArray("bravo"), 10000);
        QVERIFY(tableNames(page).contains(QStringLiteral("taken (1)")));

        m_env.session.server.clearRequests();
        answerWith(QStringLiteral("Cancel"));
        dropOnTable(page, { local });
        setQuota(m_env.manager()->info().fileSize() + 2, 1000);
        answerWith(QStringLiteral("OK"), &question);
        dropOnTable(page, { m_env.filePath(QStringLiteral("taken/sub")) });
        QCOMPARE(question, noSpaceText());
        QTest::qWait(100); // proves that nothing is sent
        QVERIFY(m_env.session.requests(QStringLiteral("fileDirCreate")).isEmpty());
        QVERIFY(m_env.session.requests(QStringLiteral("fileStore")).isEmpty());
        QVERIFY(!tableNames(page).contains(QStringLiteral("taken (2)")));
        forgetFolders({ QStringLiteral("docs/taken"), QStringLiteral("docs/taken (1)") });
    }

    void downloadsFilesAndFoldersKeepingNamesInside()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));

        // A folder twice: its tree mirrored, the second time under a free name.
        for (const QString& name : { QStringLiteral("docs"), QStringLiteral("docs (2)") }) {
            selectInTable(page, { QStringLiteral("docs") });
            page.menuAction(StorageWidget::Download)->trigger();
            const QDir local(m_env.downloads + QLatin1Char('/') + name);
            QTRY_COMPARE_WITH_TIMEOUT(AppUtils::FileSystem::rawFileContent(local.filePath(QStringLiteral("sub/b.txt"))),
                QByteArray("bravo!"), 10000);
            QTRY_COMPARE(
                AppUtils::FileSystem::rawFileContent(local.filePath(QStringLiteral("a.txt"))), QByteArray("alpha"));
        }

        // A folder whose entries carry names that would leave it: only the plain name is fetched.
        StorageManager* manager = m_env.manager();
        auto evil = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("evil"));
        QVERIFY(manager->insertNewStorageBase(manager->getRootDir(), evil));
        for (const QString& name : { QStringLiteral(".."), QStringLiteral("../escape.txt"), QStringLiteral("a/b"),
                 QStringLiteral("ok.txt") }) {
            auto child = QSharedPointer<StorageFile>::create(QStringLiteral("evil"), name, evil, 4);
            child->setFullName(QStringLiteral("evil/") + name);
            child->setName(name);
            evil->addChild(child);
        }
        m_env.session.setServerFile(QStringLiteral("evil/ok.txt"), "fine");
        QSignalSpy notices(m_env.agent, &Kestrune::Environment::XIMSSAgent::genericInfo);
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("evil")));
        selectInTable(page, { QStringLiteral("evil") });
        page.menuAction(StorageWidget::Download)->trigger();
        const QDir local(m_env.downloads + QStringLiteral("/evil"));
        QTRY_COMPARE_WITH_TIMEOUT(
            AppUtils::FileSystem::rawFileContent(local.filePath(QStringLiteral("ok.txt"))), QByteArray("fine"), 10000);
        QCOMPARE(notices.size(), 3);
        QCOMPARE(local.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList { QStringLiteral("ok.txt") });
        QVERIFY(!QFile::exists(m_env.downloads + QStringLiteral("/escape.txt")));
        QVERIFY(!QFile::exists(m_env.filePath(QStringLiteral("escape.txt"))));
        manager->localRemoveStorage(evil);
    }

    // Every file of a folder fails: one message names them all, not one window per file.
    void aFolderDownloadsFailuresAreToldOnce()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        m_env.session.server.injectFault(
            XimssTest::Fault::status(500, "Broken").on(XimssTest::Endpoint::SessionResource).always());
        AttachmentsTest::BoxWatcher boxes;
        selectInTable(page, { QStringLiteral("docs") });
        page.menuAction(StorageWidget::Download)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 10000);
        QTest::qWait(200); // proves that no second window follows
        m_env.session.server.clearScriptsAndFaults();
        QCOMPARE(boxes.boxes.size(), 1);
        const QString text = boxes.boxes.first().second;
        QVERIFY2(text.contains(QStringLiteral("of the folder 'docs' could not be downloaded")), qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("'a.txt'")) && text.contains(QStringLiteral("'b.txt'")), qPrintable(text));
    }

    void moveRefusesItsOwnPlacesAndUsesTheFolderSelector()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));

        // Dropped onto its own sub-folder, or onto the folder that holds it: nothing is sent.
        auto* model = qobject_cast<QSortFilterProxyModel*>(page.form().tableView->model());
        QVERIFY(model);
        auto* storage = qobject_cast<StorageFileDirsModel*>(model->sourceModel());
        QVERIFY(storage);
        m_env.session.server.clearRequests();
        const auto drop = [storage](const QString& what, const QString& onto) {
            QScopedPointer<QMimeData> payload(storage->mimeData({ storage->getIndex(what) }));
            return storage->dropMimeData(payload.data(), Qt::MoveAction, -1, -1, storage->getIndex(onto));
        };
        QVERIFY(drop(QStringLiteral("docs"), QStringLiteral("docs/sub")));
        QVERIFY(drop(QStringLiteral("docs/sub"), QStringLiteral("docs")));
        QTest::qWait(100); // proves that nothing is sent
        QVERIFY(m_env.session.requests(QStringLiteral("fileDirRename")).isEmpty());
        QVERIFY(m_env.session.requests(QStringLiteral("fileRename")).isEmpty());

        // A file into a folder chosen in the selector: the server has it there.
        openInTable(page, QStringLiteral("docs"));
        selectInTable(page, { QStringLiteral("a.txt") });
        QString title;
        whenModal([&title](QWidget* modal) {
            auto* dialog = qobject_cast<StorageFileDirSelectorDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            title = dialog->windowTitle();
            QTreeView* tree = dialog->form().treeViewFolders;
            const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole,
                QStringLiteral("sub"), 1, Qt::MatchExactly | Qt::MatchRecursive);
            if (!found.isEmpty()) {
                tree->setCurrentIndex(found.first());
            }
            dialog->onToolButtonSaveClicked();
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        page.menuAction(StorageWidget::MoveTo)->trigger();
        QCOMPARE(title, QStringLiteral("Folder selection"));
        QTRY_VERIFY_WITH_TIMEOUT(serverFiles().contains(QStringLiteral("docs/sub/a.txt")), 10000);
        QVERIFY(!serverFiles().contains(QStringLiteral("docs/a.txt")));
    }

    void createRenameAndDeleteReachTheServer()
    {
        StorageWidget page;
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));

        // A new folder at the top; a name that differs only in case is refused first.
        bool clashRefused = false;
        whenModal([&clashRefused](QWidget* modal) {
            auto* dialog = qobject_cast<CreateStorageDirWidget*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("boxedInput"))->setText(QStringLiteral("DOCS"));
            clashRefused = !dialog->form().btnOk->isEnabled();
            dialog->findChild<QLineEdit*>(QStringLiteral("boxedInput"))->setText(QStringLiteral("Reports"));
            dialog->form().btnOk->click();
        });
        // The panel describes the folder selected in the tree while nothing in the table is.
        QTRY_VERIFY(page.form().fileInfoWidget->isVisible());
        QCOMPARE(page.form().fileInfoWidget->form().lblFilename->text(), QStringLiteral("My Files"));
        const int foldersBefore = page.form().fileInfoWidget->form().lblDirsCount->text().toInt();
        QVERIFY(foldersBefore > 0);
        page.form().btnFolderCreate->click();
        QVERIFY(clashRefused);
        QTRY_VERIFY_WITH_TIMEOUT(serverFiles().contains(QStringLiteral("Reports/")), 10000);
        // ... and counts what the listing added to it.
        QTRY_COMPARE(page.form().fileInfoWidget->form().lblDirsCount->text().toInt(), foldersBefore + 1);

        // Rename a file, typed and confirmed with Return; Return on a taken name does nothing.
        selectInTable(page, { QStringLiteral("top.txt") });
        bool takenKeptOpen = false;
        whenModal([&takenKeptOpen](QWidget* modal) {
            auto* dialog = qobject_cast<CreateStorageDirWidget*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("boxedInput"));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("docs"));
            QTest::keyClick(edit, Qt::Key_Return);
            takenKeptOpen = dialog->isVisible();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("renamed.txt"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        page.menuAction(StorageWidget::Rename)->trigger();
        QVERIFY(takenKeptOpen);
        QTRY_VERIFY_WITH_TIMEOUT(serverFiles().contains(QStringLiteral("renamed.txt")), 10000);
        QVERIFY(!serverFiles().contains(QStringLiteral("top.txt")));

        // Delete a folder: its content first, entry by entry, then the folder.
        m_env.session.server.clearRequests();
        QTRY_VERIFY(tableNames(page).contains(QStringLiteral("docs")));
        selectInTable(page, { QStringLiteral("docs") });
        QString question;
        answerWith(QStringLiteral("Delete"), &question);
        page.menuAction(StorageWidget::Delete)->trigger();
        // The question asks, and names what goes.
        QTRY_COMPARE(question, QStringLiteral("Delete Confirmation\n\nDo you want to delete the following?\n\ndocs"));
        const auto removals = [this]() {
            QStringList names;
            for (const auto& request : m_env.session.server.requests()) {
                for (const auto& element : request.ximssRequests()) {
                    if (element.name() == QLatin1String("fileRemove")
                        || element.name() == QLatin1String("fileDirRemove")) {
                        names << element.attribute(QStringLiteral("fileName"));
                    }
                }
            }
            return names;
        };
        QTRY_VERIFY_WITH_TIMEOUT(removals().contains(QStringLiteral("docs")), 10000);
        QTRY_VERIFY(!serverFiles().join(QLatin1Char('|')).contains(QLatin1String("docs")));
        const QStringList order = removals();
        QVERIFY2(order.indexOf(QStringLiteral("docs/sub")) > order.indexOf(QStringLiteral("docs/sub/b.txt"))
                && order.indexOf(QStringLiteral("docs")) > order.indexOf(QStringLiteral("docs/sub")),
            qPrintable(order.join(QLatin1Char(','))));
    }

    // Pictures of the page in its three views, light and dark, with a download and an upload
    // held open by the server: only when MAERLUNE_SCREENSHOT_DIR names a folder.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        const QStringList extra { "Projects/Maerlune/Release plan.odt", "Projects/Maerlune/notes.md",
            "Projects/Maerlune/build.zip", "Photos/Team offsite/lake.jpg", "Photos/logo.png",
            "Documents/Budget 2024.csv", "Documents/Contracts/Office lease.pdf", "Welcome.txt" };
        for (const QString& path : extra) {
            m_env.session.setServerFile(path, QByteArray(1500 + path.size() * 97, 'x'));
        }
        // The plan is shared with two colleagues, and bob's shared folder is subscribed.
        m_env.session.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->fixture.insert(
                QStringLiteral("fileQuota"), QJsonObject { { "sizeLimit", 50 * 1024 * 1024 }, { "filesLimit", 1000 } });
            alice->fileAcls.insert(QStringLiteral("Projects/Maerlune/Release plan.odt"),
                { { QStringLiteral("bob"), QStringLiteral("lr") }, { QStringLiteral("carol"), QStringLiteral("r") } });
            alice->fileSubscriptions = QStringList { QStringLiteral("~bob/Shared") };
            XimssTest::Account bob;
            bob.login = QStringLiteral("bob");
            bob.userName = QStringLiteral("bob@example.test");
            bob.files.insert(
                QStringLiteral("Shared/Roadmap.pdf"), { QByteArray(4200, 'r'), QDateTime::currentDateTimeUtc() });
            bob.fileAcls.insert(QStringLiteral("Shared"), { { QStringLiteral("alice"), QStringLiteral("r") } });
            state.accounts.insert(bob.login, bob);
        });
        m_env.manager()->refreshStorageFileDir(QString());
        QTRY_VERIFY_WITH_TIMEOUT(m_env.manager()->findStorageFromRoot(QStringLiteral("Photos/logo.png")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_env.manager()->findStorageFromRoot(QStringLiteral("~bob/Shared/Roadmap.pdf")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.manager()
                                      ->findStorageFromRoot(QStringLiteral("Projects/Maerlune/Release plan.odt"))
                                      ->acl()
                                      .isEmpty(),
            10000);
        // One theme a run (MAERLUNE_SCREENSHOT_THEME, "Light" by default; "Space" is the dark one):
        // a style sheet set after a page with a transfer row was destroyed is not safe yet.
        const QString wanted = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME", QStringLiteral("Light"));
        for (const QString& theme : { wanted }) {
            init();
            setTheme(theme);
            StorageWidget page;
            page.resize(1280, 760);
            page.show();
            QTRY_VERIFY(tableNames(page).contains(QStringLiteral("Projects")));
            QSignalSpy quota(m_env.manager(), &StorageManager::quotaUpdated);
            m_env.manager()->freeSpaceRequest();
            QTRY_VERIFY(!quota.isEmpty()); // (the page asks once more while it starts)
            openInTable(page, QStringLiteral("Projects"));
            openInTable(page, QStringLiteral("Maerlune"));
            m_env.session.server.injectFault(
                XimssTest::Fault::noAnswer().on(XimssTest::Endpoint::SessionResource).always());
            selectInTable(page, { QStringLiteral("build.zip") });
            page.menuAction(StorageWidget::Download)->trigger();
            // An upload held open as well: its file is in the folder at once, waiting.
            const QString slides = m_env.filePath(QStringLiteral("Slides.pdf"));
            QVERIFY(AppUtils::FileSystem::createFileWithData(slides, QByteArray(250000, 's')));
            m_env.manager()->uploadFile(slides,
                m_env.manager()->findStorageFromRoot(QStringLiteral("Projects/Maerlune")).dynamicCast<StorageFileDir>(),
                QString());
            selectInTable(page, { QStringLiteral("Release plan.odt") });
            QTest::qWait(300); // only lets the page settle before the pictures
            for (const auto& view : { qMakePair(page.form().btnTableView, QStringLiteral("table")),
                     qMakePair(page.form().btnTileView, QStringLiteral("tile")),
                     qMakePair(page.form().btnTreeView, QStringLiteral("tree")) }) {
                view.first->click();
                if (view.second == QLatin1String("tree")) {
                    page.form().treeView->expandAll();
                }
                QTest::qWait(200); // only lets the view settle before the picture
                QVERIFY(page.grab().save(
                    QStringLiteral("%1/storage-%2-%3.png")
                        .arg(folder, view.second,
                            theme == QLatin1String("Space") ? QStringLiteral("dark") : QStringLiteral("light"))));
            }
            page.form().btnTableView->click();
            // The page of a 1024-pixel window.
            page.resize(940, 700);
            QTest::qWait(200); // only lets the view settle before the picture
            QVERIFY(page.grab().save(
                QStringLiteral("%1/storage-table-narrow-%2.png")
                    .arg(folder, theme == QLatin1String("Space") ? QStringLiteral("dark") : QStringLiteral("light"))));
            page.resize(1280, 760);
            // A whole folder uploading, its files on the strip.
            const QDir assets(m_env.filePath(QStringLiteral("Design assets")));
            assets.mkpath(QStringLiteral("Icons"));
            for (const char* name : { "Icons/app.svg", "Icons/tray.svg", "cover.png", "palette.txt" }) {
                AppUtils::FileSystem::createFileWithData(assets.filePath(QLatin1String(name)), QByteArray(90000, 'd'));
            }
            dropOnTable(page, { assets.absolutePath() });
            QTRY_VERIFY(tableNames(page).contains(QStringLiteral("Design assets")));
            selectInTable(page, { QStringLiteral("Design assets") });
            QTest::qWait(300); // only lets the strip settle before the picture
            QVERIFY(page.grab().save(
                QStringLiteral("%1/storage-folder-upload-%2.png")
                    .arg(folder, theme == QLatin1String("Space") ? QStringLiteral("dark") : QStringLiteral("light"))));
            m_env.session.server.clearScriptsAndFaults();
        }
    }
};

QTEST_MAIN(TestStorageWidget)
#include "tst_storagewidget.moc"
