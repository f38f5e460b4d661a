// The storage page's parts against alice's storage on the loopback server: the information
// panel and the path row's labels, the name checks of the create and rename dialog, and the
// transfer strip following real downloads (its removal rules).

#include "../../Support/WindowWaits.h"
#include "../UtilityClasses/Attachments/AttachmentsTestSupport.h"
#include "StoragePageTestSupport.h"

#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"
#include "Forms/StorageWidget/FileInfoForm.h"
#include "Forms/StorageWidget/StorageDialogs.h"
#include "Forms/StorageWidget/TileDelegate.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/FolderRows/DirItemDelegate.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"

#include <XimssTestServer/Fault.h>

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;
using namespace StoragePageTest;

// Checks the storage widgets one at a time, outside the page that hosts them. Each test builds its
// widget on the stack or in a scoped pointer, feeds it an entry, and reads the labels, buttons or
// signals back. Entries come either from a model over the live session or from objects built by
// hand, which need no server. Tests that use the live storage rely on its starting contents, so
// none of them may rename or delete anything there.
class TestStoragePageParts : public QObject
{
    Q_OBJECT

private:
    // One signed-in session for the whole run. Its temporary folder receives the downloads, so
    // every test needs local names of its own: an existing file would satisfy a wait for
    // QFile::exists at once.
    PageEnvironment m_env;

    // Starts a transfer into the temporary folder. A path that is unknown or names a folder fails
    // the cast and gives null, so callers check the result before using it. They also hold it in a
    // scoped pointer, which ends the manager with the test.
    FileDownloadManager* download(const QString& serverPath, const QString& localName)
    {
        auto file = m_env.manager()->findStorageFromRoot(serverPath).dynamicCast<StorageFile>();
        return file ? m_env.manager()->downloadFile(file, m_env.filePath(localName)) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions, so they can take the session
        // for granted.
        QVERIFY(m_env.start());
        // The folder listing arrives asynchronously. Waiting for the deepest entry lets the later
        // tests look paths up without waiting themselves.
        QTRY_VERIFY_WITH_TIMEOUT(m_env.manager()->findStorageFromRoot(QStringLiteral("docs/sub/b.txt")), 10000);
    }

    // An empty typeSize means the size line is not compared, and an empty folders column skips
    // both counts. The root row uses this to check only its name, frames and sharing text.
    void infoPanelDescribesTheEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typeSize");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QString>("files");
        QTest::newRow("root") << ""
                              << "My Files"
                              << "" << true << ""
                              << "";
        // The size covers the whole subtree while the counts cover direct children only: a.txt (5
        // B) plus sub/b.txt (6 B) gives 11 B, yet the row expects one folder and one file.
        QTest::newRow("folder") << "docs"
                                << "docs"
                                << "Folder — 11 B" << true << "1"
                                << "1";
        QTest::newRow("folder with one file") << "docs/sub"
                                              << "sub"
                                              << "Folder — 6 B" << true << "0"
                                              << "1";
        QTest::newRow("file") << "docs/a.txt"
                              << "a.txt"
                              << "TXT — 5 B" << false << ""
                              << "";
    }
    void infoPanelDescribesTheEntry()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, typeSize);
        QFETCH(bool, isFolder);
        QFETCH(QString, folders);
        QFETCH(QString, files);
        // Declared before the panel so that it is destroyed after it; the item shown below belongs
        // to this model.
        QScopedPointer<StorageFileDirsModel> model(
            StorageFileDirsModel::createStorageFileDirsModel(m_env.agent, nullptr));
        StorageFileDirItem* item = model->item(path);
        QVERIFY(item);
        FileInfoForm panel;
        // isVisible() is true only when the parents are shown too. On a hidden panel the frame
        // checks below would see false for every entry.
        panel.show();
        panel.setStorageItem(item);
        const Ui_FileInfoForm& form = panel.form();
        QCOMPARE(form.lblFilename->text(), name);
        if (!typeSize.isEmpty()) {
            QCOMPARE(form.lblTypeSize->text(), typeSize);
        }
        QCOMPARE(form.frameDirs->isVisible(), isFolder);
        QCOMPARE(form.frameCreated->isVisible(), !isFolder);
        if (isFolder && !folders.isEmpty()) {
            QCOMPARE(form.lblDirsCount->text(), folders);
            QCOMPARE(form.lblFilesCount->text(), files);
        }
        QCOMPARE(form.btnViewAcl->text(), QStringLiteral("Available only to me"));
    }

    void infoPanelNamesTypesAndSharing()
    {
        auto dir = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("x"));
        FileInfoForm panel;
        panel.show();
        // The item ends with the lambda, so the checks after a call read only what
        // setStorageItem() has already put into the labels.
        const auto show = [&panel, &dir](const QString& name, qint64 size) {
            auto file = QSharedPointer<StorageFile>::create(QStringLiteral("x"), name, dir, size);
            StorageFileDirItem item(file);
            panel.setStorageItem(&item);
            return file;
        };
        show(QStringLiteral("archive.tar.gz"), 2048);
        // Only the last suffix names the type, in upper case, so "tar" is dropped; 2048 / 1024
        // gives 2 KB.
        QCOMPARE(panel.form().lblTypeSize->text(), QStringLiteral("GZ — 2 KB"));
        show(QStringLiteral("Makefile"), 0);
        // Without a dot the whole name stands in for the type, and a zero size is still written
        // out.
        QCOMPARE(panel.form().lblTypeSize->text(), QStringLiteral("MAKEFILE — 0 B"));
        // A name from the server is text, never markup.
        show(QStringLiteral("<b>bold</b>.txt"), 1);
        // The format has to be checked as well as the text: text() returns the raw string even
        // when the label would render it as bold.
        QCOMPARE(panel.form().lblFilename->textFormat(), Qt::PlainText);
        QCOMPARE(panel.form().lblFilename->text(), QStringLiteral("<b>bold</b>.txt"));
        // Shared with one user.
        auto file = QSharedPointer<StorageFile>::create(QStringLiteral("x"), QStringLiteral("s.txt"), dir, 1);
        file->parseAcl(QStringLiteral("<ACL><subKey key=\"bob@example.test\">lr</subKey></ACL>"));
        // Confirms that the one subKey was parsed into one entry, so a wrong count on the button
        // below points at the panel and not at the parser.
        QCOMPARE(file->acl().size(), 1);
        StorageFileDirItem item(file);
        panel.setStorageItem(&item);
        QCOMPARE(panel.form().btnViewAcl->text(), QStringLiteral("Available to 1 user(s)"));
    }

    // A name from outside: "Carol" U+202E "fdp.exe" U+202C read "Carol exe.pdf". The table's and
    // the tree's rows and the tiles draw it as they draw "Carol fdp.exe", the information panel
    // names it without the controls.
    void aNameFromOutsideReadsInItsStoredOrder_data()
    {
        // Selects the view and its delegate in the test; anything other than "table" or "tree"
        // gets the icon list with TileDelegate.
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("isFolder");
        QTest::newRow("table row") << "table" << false;
        QTest::newRow("folder tree") << "tree" << true;
        QTest::newRow("tile") << "tiles" << false;
        QTest::newRow("folder tile") << "tiles" << true;
    }
    void aNameFromOutsideReadsInItsStoredOrder()
    {
        QFETCH(QString, view);
        QFETCH(bool, isFolder);
        const QString hostile = QStringLiteral("Carol \u202Efdp.exe\u202C");
        // The same characters without the two controls. It serves twice: as the row to compare
        // pixels with, and as the exact text expected in the panel.
        const QString plain = QStringLiteral("Carol fdp.exe");
        // The page's rows as its model gives them: the name, the kind, in step with the server.
        QStandardItemModel model;
        for (const QString& name : { hostile, plain }) {
            auto* item = new QStandardItem(name);
            // Both rows get identical role values, leaving the name as the only thing that could
            // make their images differ.
            item->setData(isFolder, StorageFileDirsModel::StorageIsDirRole);
            item->setData(int(Kestrune::Environment::osSynced), StorageFileDirsModel::StorageObjectStateRole);
            model.appendRow(item);
        }
        // Declared after the model, so the view goes first. A view does not own its delegate,
        // which is why each delegate is parented to the view.
        std::unique_ptr<QAbstractItemView> shown;
        if (view == QLatin1String("table")) {
            shown = std::make_unique<QTableView>();
            shown->setItemDelegate(new DirItemDelegate(shown.get()));
        } else if (view == QLatin1String("tree")) {
            shown = std::make_unique<QTreeView>();
            shown->setItemDelegate(new DirItemDelegate(shown.get()));
        } else {
            // Held by its own type first because setViewMode() is not part of QAbstractItemView.
            auto* tiles = new QListView;
            tiles->setViewMode(QListView::IconMode);
            shown.reset(tiles);
            shown->setItemDelegate(new TileDelegate(shown.get()));
        }
        shown->setModel(&model);
        shown->resize(400, 300);
        shown->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(shown.get()));
        const QRect first = shown->visualRect(model.index(0, 0));
        const QRect second = shown->visualRect(model.index(1, 0));
        // Two empty rectangles would have equal sizes too, and the comparison would prove nothing.
        QVERIFY(!first.isEmpty());
        // Images of different sizes never compare equal, so a layout difference is reported here,
        // apart from a drawing difference.
        QCOMPARE(first.size(), second.size());
        // visualRect() is in viewport coordinates, so the viewport is grabbed and not the view,
        // whose frame and headers would shift the area.
        const QImage drawn = shown->viewport()->grab(first).toImage();
        QCOMPARE(drawn, shown->viewport()->grab(second).toImage());

        // The information panel of such an entry.
        auto dir = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("x"));
        QSharedPointer<StorageBase> entry;
        if (isFolder)
            entry = QSharedPointer<StorageFileDir>::create(QString(), hostile, dir);
        else
            entry = QSharedPointer<StorageFile>::create(QStringLiteral("x"), hostile, dir, 1);
        StorageFileDirItem item(entry);
        FileInfoForm panel;
        panel.show();
        panel.setStorageItem(&item);
        // This compares strings, not pixels: the panel has to remove the controls from the label's
        // text itself.
        QCOMPARE(panel.form().lblFilename->text(), plain);
    }

    void pathLabelShowsPlainNamesAndReportsAnyPress()
    {
        auto root = QSharedPointer<StorageFileDir>::create();
        FileDirPathLabel rootLabel(root);
        QCOMPARE(rootLabel.text(), QStringLiteral("My Files"));
        // Holds both a tag and an entity. Read as rich text it would show "odd & more" in italics,
        // so either kind of interpretation is covered.
        auto odd = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("<i>odd &amp; more"), root);
        FileDirPathLabel label(odd);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), QStringLiteral("<i>odd &amp; more"));
        QSignalSpy clicked(&label, &FileDirPathLabel::clicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::mouseClick(&label, Qt::MiddleButton);
        // One signal for each press, the middle button included.
        QCOMPARE(clicked.size(), 2);
        // The signal carries the folder itself, so a receiver needs no lookup by the displayed
        // name.
        QCOMPARE(clicked.at(1).at(0).value<QSharedPointer<StorageFileDir>>(), odd);
    }

    void nameDialogChecksTheName_data()
    {
        QTest::addColumn<QString>("name");
        // Taken names are those at the storage root, where docs and top.txt lie. Files and folders
        // share one set of names, compared without regard to case, so "DOCS" collides with "docs".
        // A dot inside a name is fine; ".." as the whole name is not.
        QTest::addColumn<bool>("accepted");
        QTest::newRow("new name") << "Reports 2026" << true;
        QTest::newRow("dots and spaces") << "v1.2 final" << true;
        QTest::newRow("existing folder") << "docs" << false;
        QTest::newRow("existing folder, other case") << "DOCS" << false;
        QTest::newRow("existing file") << "top.txt" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("dot dot") << ".." << false;
    }
    void nameDialogChecksTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QWidget parent;
        // The dialog also has a parent. The scoped pointer deletes it first, which takes it off
        // the parent's list of children, so it is not deleted twice.
        QScopedPointer<CreateStorageDirWidget> dialog(CreateStorageDirWidget::createDirectory(&parent));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Create Directory"));
        QVERIFY(!dialog->form().btnOk->isEnabled());
        // The input is found by its object name; renaming "boxedInput" makes findChild() return
        // null here and in the rename test.
        dialog->findChild<QLineEdit*>(QStringLiteral("boxedInput"))->setText(name);
        QCOMPARE(dialog->form().btnOk->isEnabled(), accepted);
    }

    void renameChecksAgainstTheEntrysOwnFolder()
    {
        QScopedPointer<StorageFileDirsModel> model(
            StorageFileDirsModel::createStorageFileDirsModel(m_env.agent, nullptr));
        QWidget parent;
        // A file in a folder without sub-folders: its unchanged name may be kept.
        QScopedPointer<CreateStorageDirWidget> dialog(
            CreateStorageDirWidget::renameFile(model->item(QStringLiteral("docs/sub/b.txt")), &parent));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename File"));
        // The dialog is never shown, so isVisible() would be false for every child. isHidden()
        // tells whether the chooser itself was hidden.
        QVERIFY(dialog->form().cbParentFolder->isHidden());
        QCOMPARE(dialog->height(), 160);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("boxedInput"));
        QCOMPARE(edit->text(), QStringLiteral("b.txt"));
        QVERIFY(dialog->validateDirName(QStringLiteral("c.txt")));
        // A folder's name is taken in its own folder.
        QScopedPointer<CreateStorageDirWidget> folder(
            CreateStorageDirWidget::renameDirectory(model->item(QStringLiteral("docs/sub")), &parent));
        // "sub" already exists in docs, and the folder being renamed is no exception, so OK stays
        // off until the name changes.
        QVERIFY(!folder->form().btnOk->isEnabled());
        // Collides with docs/a.txt when case is ignored: a folder may not take a file's name
        // either.
        QVERIFY(!folder->validateDirName(QStringLiteral("A.TXT")));
        QVERIFY(folder->validateDirName(QStringLiteral("sub2")));
    }

    // "Open" on a downloaded program asks first, as a mail attachment does; "No" opens nothing.
    void openingADownloadedProgramAsksFirst()
    {
        // No desktop to open files with: keep the opener from finding one.
        const QByteArray path = qgetenv("PATH");
        // Points at a folder that is never created, so a search for programs finds none. The
        // variable belongs to the whole process, hence the copy that is put back at the end.
        qputenv("PATH", m_env.filePath(QStringLiteral("no-programs")).toUtf8());
        ShortAttachmentContainerWidget strip;
        strip.show();
        QScopedPointer<FileDownloadManager> save(download(QStringLiteral("top.txt"), QStringLiteral("tool.desktop")));
        QVERIFY(save);
        // SaveOnly keeps the row after the transfer completes; an OpenFile row would leave the
        // strip before it could be used below.
        ShortAttachmentWidget* row
            = strip.add(QStringLiteral("tool.desktop"), 3, save.data(), ShortAttachmentWidget::SaveOnly);
        QTRY_VERIFY(QFile::exists(m_env.filePath(QStringLiteral("tool.desktop"))));
        // Has to exist before the signal is emitted, since the question is a modal box that opens
        // during the emit.
        AttachmentsTest::BoxWatcher boxes;
        Q_EMIT row->openFileClicked();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().first, QStringLiteral("Open file"));
        QVERIFY2(boxes.boxes.first().second.contains(QStringLiteral("is a program or a launcher")),
            qPrintable(boxes.boxes.first().second));
        qputenv("PATH", path);
    }

    // A download made to open its file leaves the strip when complete; one that saves stays.
    // A transfer stopped from anywhere, a cancelled row and the close button remove rows, each
    // announced once; the strip hides when its last row goes.
    void stripFollowsRealTransfers()
    {
        ShortAttachmentContainerWidget strip;
        strip.show();
        QSignalSpy removed(&strip, &ShortAttachmentContainerWidget::attachmentRemoved);

        QScopedPointer<FileDownloadManager> open(download(QStringLiteral("docs/a.txt"), QStringLiteral("open.txt")));
        QScopedPointer<FileDownloadManager> save(download(QStringLiteral("top.txt"), QStringLiteral("save.txt")));
        QVERIFY(open && save);
        // Nothing in the test runs the event loop between starting the transfers and adding their
        // rows, so completion is handled with both rows in place.
        strip.add(QStringLiteral("a.txt"), 5, open.data(), ShortAttachmentWidget::OpenFile);
        strip.add(QStringLiteral("top.txt"), 3, save.data(), ShortAttachmentWidget::SaveOnly);
        QCOMPARE(strip.items().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 10000);
        // The signal names the transfer, not the row, so the owner of the download can match it.
        QCOMPARE(removed.first().first().value<QObject*>(), open.data());
        // Waits for the second file as well, so the checks below show that a completed SaveOnly
        // row stays.
        QTRY_VERIFY(QFile::exists(m_env.filePath(QStringLiteral("save.txt"))));
        QCOMPARE(strip.items().size(), 1);
        QVERIFY(strip.itemFor(save.data()));
        QVERIFY(strip.isVisible());

        // The close button takes the rest off and hides the strip.
        strip.form().btnClose->click();
        // One removal from the completed open plus one from the close button, which announces each
        // row it takes off.
        QCOMPARE(removed.size(), 2);
        QVERIFY(strip.items().isEmpty());
        QVERIFY(!strip.isVisible());

        // A running transfer stopped elsewhere, and a row the user cancels (the server holds
        // both downloads unanswered).
        m_env.session.server.injectFault(
            XimssTest::Fault::noAnswer().on(XimssTest::Endpoint::SessionResource).always());
        // Started only after the fault is set, so neither transfer can finish and remove its own
        // row.
        QScopedPointer<FileDownloadManager> first(download(QStringLiteral("top.txt"), QStringLiteral("big1.bin")));
        QScopedPointer<FileDownloadManager> second(download(QStringLiteral("top.txt"), QStringLiteral("big2.bin")));
        QVERIFY(first && second);
        // The close button hid the strip; it has to be visible again for the later isVisible()
        // checks to mean anything.
        strip.show();
        // Both rows carry the same name and size, so the strip can tell them apart only by their
        // transfers.
        strip.add(QStringLiteral("big.bin"), 0, first.data(), ShortAttachmentWidget::SaveOnly);
        ShortAttachmentWidget* row
            = strip.add(QStringLiteral("big.bin"), 0, second.data(), ShortAttachmentWidget::SaveOnly);
        // Restarts the count: one after the stop, two after the cancel.
        removed.clear();
        first->stop();
        QTRY_COMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().value<QObject*>(), first.data());
        QVERIFY(strip.isVisible());
        QSignalSpy stopped(second.data(), &HttpFileDownloader::stopped);
        // Stands in for the user's click. The count is compared at once, without a retry, so the
        // row must be removed during the emit.
        Q_EMIT row->transferCancelled();
        QCOMPARE(removed.size(), 2);
        QVERIFY(!strip.isVisible());
        // A cancelled transfer must leave no file under its target name.
        QVERIFY(!QFile::exists(m_env.filePath(QStringLiteral("big2.bin"))));
        // The fault applies to every matching request until cleared, and the server is shared
        // through the fixture.
        m_env.session.server.clearScriptsAndFaults();
    }
};

// Supplies the main() with the QApplication that the widgets need. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestStoragePageParts)
#include "tst_storagepageparts.moc"
