// The storage picker: what it lists of the account's storage, the selection line, Attach
// and Cancel, and the search that switches to a flat list of matches.

#include "../../../Support/WindowWaits.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/AttachStorageWidget.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>
#include <QtCore/QTemporaryDir>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

// Adds the file straight to its folder, without StorageManager. The folder's full name becomes the
// file's path, so a file in "docs" is later listed as "docs/plan.odt".
QSharedPointer<StorageFile> file(const QSharedPointer<StorageFileDir>& dir, const QString& name, qint64 size)
{
    auto entry = QSharedPointer<StorageFile>::create(
        dir->fullName(), name, dir, size, QDateTime(QDate(2026, 5, 1), QTime(9, 0)), QDateTime());
    dir->addChild(entry);
    return entry;
}

/// The names of the rows below @p parent of @p view's model, depth first, indented by level.
QStringList rows(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(), int level = 0)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Two spaces for each level: "plan.odt" at level 2 gets four.
        names << QString(level * 2, QLatin1Char(' ')) + index.data().toString();
        // The children follow directly after their parent, which gives the depth-first order.
        names += rows(model, index, level + 1);
    }
    return names;
}

} // namespace

class AttachStorageWidgetTest : public QObject
{
    Q_OBJECT

private:
    // Holds the data folder of AgentManager and is removed together with the test object.
    QTemporaryDir m_dir;
    // Created once in initTestCase(); the dialogs in all tests show the storage of this one agent.
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;

    // The helpers from here on find the dialog's parts by object name and type. Renaming a widget
    // or changing its class makes findChild() return null, and the helper or its caller then works
    // on a null pointer.
    static QTreeView* tree(AttachStorageWidget& dialog)
    {
        return dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    }
    static QTableView* table(AttachStorageWidget& dialog)
    {
        return dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    }
    static QString selectedLine(AttachStorageWidget& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("labelSelected"))->text();
    }
    static PrimaryButton* attach(AttachStorageWidget& dialog)
    {
        return dialog.findChild<PrimaryButton*>(QStringLiteral("btnAttach"));
    }
    static QWidget* page(AttachStorageWidget& dialog)
    {
        return dialog.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentWidget();
    }
    // Sets the text in one step instead of typing it. The results come later through the event
    // loop, so callers wait for them with the QTRY macros.
    static void search(AttachStorageWidget& dialog, const QString& text)
    {
        dialog.findChild<StorageSearchWidget*>(QStringLiteral("searchWidget"))->getLineEdit()->setText(text);
    }
    /// Selects the rows of the tree whose names are given, in that order.
    static void selectInTree(AttachStorageWidget& dialog, const QStringList& names)
    {
        QTreeView* view = tree(dialog);
        // Starts from nothing, so that afterwards exactly the named rows are selected.
        view->selectionModel()->clearSelection();
        for (const QString& name : names) {
            // Searches all levels from the first top row and stops at the first hit, so a name
            // should occur only once in the tree.
            const QModelIndexList found = view->model()->match(
                view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
            // A failure returns from this helper only; the calling test is marked as failed but
            // runs on.
            QVERIFY2(!found.isEmpty(), qPrintable(name));
            // Adds to the selection, so earlier names stay selected, and takes in all columns of
            // the row.
            view->selectionModel()->select(found.first(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

private Q_SLOTS:
    // Builds the one storage that the tests share. Their expected lists and sizes follow from the
    // entries made here, so a new entry can change several tests.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), QStringLiteral("me"), QStringLiteral("pw"), 1);
        info->setUserName(QStringLiteral("me@example.test"));
        // Comes before the agent is created, which is asked for this plugin further down.
        StorageManager::registerPlugin();
        m_agent = AgentManager::instance()->createNewAgent(info);
        // Emitted by hand in place of a login.
        Q_EMIT m_agent->authorized();
        auto* storage = m_agent->getPlugin<StorageManager>();
        QVERIFY(storage);

        // The account's storage: own files and folders, and a folder bob shares.
        auto root = storage->getRootDir();
        auto docs = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("docs"));
        storage->insertNewStorageBase(root, docs);
        file(docs, QStringLiteral("plan.odt"), 2048);
        // Zero bytes: the tree and the search are both expected to leave it out.
        file(docs, QStringLiteral("empty.txt"), 0);
        // The capitals serve two checks: "R" sorts before the "p" of "plan.odt", and a search for
        // "REPORT" or "report" must both find the name.
        file(docs, QStringLiteral("Report-Q1.PDF"), 1000);
        // Stays without files, so the tree must not show it.
        auto photos = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("photos"));
        storage->insertNewStorageBase(root, photos);
        auto notes = QSharedPointer<StorageFile>::create(
            QString(), QStringLiteral("notes.txt"), root, 10, QDateTime(QDate(2026, 5, 2), QTime(8, 0)), QDateTime());
        storage->insertNewStorageBase(root, notes);
        // The path "~bob" marks the owner; the tree shows this folder under "~bob" and not under
        // "My Files".
        auto shared = QSharedPointer<StorageFileDir>::create(QStringLiteral("~bob"), QStringLiteral("shared"));
        storage->insertNewStorageBase(root, shared);
        file(shared, QStringLiteral("shared-report.doc"), 500);
    }

    void opensOnTheTreeOfListableEntries()
    {
        AttachStorageWidget dialog(m_agent, nullptr);
        // Checks the model for consistency now and at each change while the tester lives, and
        // reports problems as test failures.
        QAbstractItemModelTester tester(tree(dialog)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Maerlune"));
        QCOMPARE(page(dialog), tree(dialog));
        QVERIFY(tree(dialog)->isExpanded(tree(dialog)->model()->index(0, 0)));
        QVERIFY(tree(dialog)->isColumnHidden(StorageFileDirsModel::Path));
        // A dialog whose selection was never touched shows no size and leaves Attach enabled. Once
        // a selection has been made and cleared, the line reads "Selected: 0 (0 B)" and the button
        // is disabled.
        QCOMPARE(selectedLine(dialog), QStringLiteral("Selected: 0"));
        QVERIFY(attach(dialog)->isEnabled());

        // No zero-byte file and no folder without files; folders first, then names in
        // code-unit order (capitals first); another user's folders under their owner.
        QCOMPARE(rows(tree(dialog)->model()),
            (QStringList { "My Files", "  docs", "    Report-Q1.PDF", "    plan.odt", "  notes.txt", "~bob", "  shared",
                "    shared-report.doc" }));
        // First child of the first top row, which is "docs" under "My Files".
        const QModelIndex docs = tree(dialog)->model()->index(0, 0, tree(dialog)->model()->index(0, 0));
        QCOMPARE(docs.data().toString(), QStringLiteral("docs"));
        // A folder cannot be selected, so the selection holds files only.
        QVERIFY(!(docs.flags() & Qt::ItemIsSelectable));
    }

    void sharedFilesCanBeHidden()
    {
        AttachStorageWidget dialog(m_agent, nullptr);
        // Called on a finished dialog, so the model has to drop "~bob" and all below it
        // afterwards.
        dialog.setSharedFilesHidden();
        QCOMPARE(rows(tree(dialog)->model()),
            (QStringList { "My Files", "  docs", "    Report-Q1.PDF", "    plan.odt", "  notes.txt" }));
    }

    void selectionLineCountsAndSumsTheSelectedFiles()
    {
        AttachStorageWidget dialog(m_agent, nullptr);
        dialog.show();
        selectInTree(dialog, { QStringLiteral("plan.odt"), QStringLiteral("notes.txt") });
        // 2048 and 10 bytes make 2058, shown as 2 KB.
        QCOMPARE(selectedLine(dialog), QStringLiteral("Selected: 2 (2 KB)"));
        QVERIFY(attach(dialog)->isEnabled());
        const QVector<StorageFileDirItem*> items = dialog.getSelectedItems();
        QCOMPARE(items.size(), 2);
        // The items come in the order of selection, not of the tree, where "docs/plan.odt" happens
        // to be first too.
        QCOMPARE(items.at(0)->fullName(), QStringLiteral("docs/plan.odt"));
        QCOMPARE(items.at(1)->fullName(), QStringLiteral("notes.txt"));
        QCOMPARE(items.at(0)->storageBase()->name(), QStringLiteral("plan.odt"));

        tree(dialog)->selectionModel()->clearSelection();
        QCOMPARE(selectedLine(dialog), QStringLiteral("Selected: 0 (0 B)"));
        QVERIFY(!attach(dialog)->isEnabled());
    }

    void attachAcceptsOnlyWithFilesSelected()
    {
        AttachStorageWidget dialog(m_agent, nullptr);
        dialog.show();
        // The button is still enabled here, so the click reaches the dialog, which has to warn and
        // stay open.
        QTest::ignoreMessage(QtWarningMsg, "No files selected!");
        QTest::mouseClick(attach(dialog), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // Rejected is also the result of a dialog that was never closed; the visibility check
        // before it tells the two apart.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        selectInTree(dialog, { QStringLiteral("Report-Q1.PDF") });
        QTest::mouseClick(attach(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // The selection can still be read after the dialog has closed, which is when a caller of
        // exec() needs it.
        QCOMPARE(dialog.getSelectedItems().size(), 1);
        QVERIFY(!dialog.attachmentAsLink());
    }

    void cancelRejects()
    {
        AttachStorageWidget dialog(m_agent, nullptr);
        // exec() blocks, so the click is queued first and runs inside its event loop. A file is
        // selected before it, so that Rejected comes from the button and not from an empty
        // selection.
        QTimer::singleShot(0, &dialog, [&dialog]() {
            selectInTree(dialog, { QStringLiteral("plan.odt") });
            QTest::mouseClick(dialog.findChild<MainButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void linkOptionCanBeHidden()
    {
        AttachStorageWidget dialog(m_agent, nullptr);
        // A child of a hidden window never counts as visible, so the checks on the box need the
        // dialog shown.
        dialog.show();
        auto* box = dialog.findChild<LibUi::Checkbox*>(QStringLiteral("checkBox"));
        QCOMPARE(box->text(), QStringLiteral("Attach as link"));
        QVERIFY(box->isVisible());
        box->setChecked(true);
        QVERIFY(dialog.attachmentAsLink());
        dialog.setLinksAttachEnabled(false);
        QVERIFY(!box->isVisible());
        // The box was checked before it was hidden, so a hidden box must not count, whatever its
        // state.
        QVERIFY(!dialog.attachmentAsLink());
    }

    // The matches are written in the order that sort() gives, by code unit: "docs/Report-Q1.PDF"
    // before "docs/plan.odt", and "~bob" after the letters.
    void searchListsMatchesOfTheWholeStorage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sharedHidden");
        QTest::addColumn<QStringList>("matches");
        QTest::newRow("any letter case, shared included")
            << "REPORT" << false << QStringList { "docs/Report-Q1.PDF", "~bob/shared/shared-report.doc" };
        QTest::newRow("shared hidden") << "report" << true << QStringList { "docs/Report-Q1.PDF" };
        // "empty.txt" (zero bytes) and "photos" match too, but are never listed.
        QTest::newRow("zero-byte files and folders left out")
            << "t" << false
            << QStringList { "docs/Report-Q1.PDF", "docs/plan.odt", "notes.txt", "~bob/shared/shared-report.doc" };
        QTest::newRow("nothing matches") << "zzz" << false << QStringList();
    }
    void searchListsMatchesOfTheWholeStorage()
    {
        QFETCH(QString, text);
        QFETCH(bool, sharedHidden);
        QFETCH(QStringList, matches);
        AttachStorageWidget dialog(m_agent, nullptr);
        if (sharedHidden) {
            dialog.setSharedFilesHidden();
        }
        search(dialog, text);
        QTRY_COMPARE(page(dialog), table(dialog));
        QAbstractItemModelTester tester(table(dialog)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Fetched after the switch to the table, since the table has a different model while a
        // search is active. After the text is cleared the model is asked for again.
        const QAbstractItemModel* model = table(dialog)->model();
        // Sorted, so that the order in which matches arrive does not matter.
        const auto paths = [model]() {
            QStringList found;
            for (int row = 0; row < model->rowCount(); ++row) {
                found << model->index(row, StorageFileDirsModel::Path).data().toString();
            }
            found.sort();
            return found;
        };
        // For "zzz" the empty list matches at once, so it is the wait below that gives this row
        // its meaning.
        QTRY_COMPARE(paths(), matches);
        QTest::qWait(100); // proves that nothing more arrives
        QCOMPARE(paths(), matches);
        QVERIFY(!table(dialog)->isColumnHidden(StorageFileDirsModel::Path));

        if (!matches.isEmpty()) {
            table(dialog)->selectRow(0);
            QCOMPARE(dialog.getSelectedItems().size(), 1);
            // The test does not fix which match is in the first row, so the size is left open.
            QVERIFY(selectedLine(dialog).startsWith(QStringLiteral("Selected: 1 (")));
        }

        // Clearing the text returns to the tree.
        search(dialog, QString());
        QTRY_COMPARE(page(dialog), tree(dialog));
        // The storage model again: "My Files", and bob's folders unless shared storage is hidden.
        QCOMPARE(table(dialog)->model()->rowCount(), sharedHidden ? 1 : 2);
    }

    void aNewSearchReplacesTheResults()
    {
        AttachStorageWidget dialog(m_agent, nullptr);
        search(dialog, QStringLiteral("plan"));
        // Waits for the first result, so that the second search has something to replace.
        QTRY_COMPARE(table(dialog)->model()->rowCount(), 1);
        search(dialog, QStringLiteral("notes"));
        // Compares the name, because both searches give one row and the count alone would not show
        // the change.
        QTRY_COMPARE(table(dialog)->model()->index(0, 0).data().toString(), QStringLiteral("notes.txt"));
        QTest::qWait(100); // proves that no result of the first search arrives late
        QCOMPARE(table(dialog)->model()->rowCount(), 1);
    }

    /// A picture of the picker on the account's storage, with two files selected, into
    /// $MAERLUNE_SCREENSHOT_DIR ("storage-picker.png"); skipped without it.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        AttachStorageWidget dialog(m_agent, nullptr);
        dialog.show();
        // The window has to be on screen before its picture is taken.
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        // Both selected files lie inside folders, so these must be open to be seen in the picture.
        tree(dialog)->expandAll();
        selectInTree(dialog, { QStringLiteral("plan.odt"), QStringLiteral("shared-report.doc") });
        // save() returns false if the file cannot be written, for instance when the folder does
        // not exist.
        QVERIFY(dialog.grab().save(QDir(folder).filePath(QStringLiteral("storage-picker.png"))));
    }
};

QTEST_MAIN(AttachStorageWidgetTest)
#include "tst_attachstoragewidget.moc"
