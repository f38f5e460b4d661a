// The storage tree model and its proxies: a model that mirrors an account's storage (listed
// through the fake agent) and follows the manager's changes, path items, removal and renaming with exact
// stored indexes, drag payloads and drop checks, and the filters and ordering of the
// proxies. Every model runs under QAbstractItemModelTester.

#include "../../../Support/FakeAgent.h"

#include "Agent/AgentManager.h"
#include "Storage/StorageManager.h"

#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageFileDirsModel.h"
#include "Storage/StorageFileDirsProxyModel.h"
#include "Utils/TextUtils.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace FakeTier;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;
using Ownership = StorageFileDirsProxyModel::OwnershipFilterFlag;

namespace {

// The parent pointer is left null, so a model has to place the entry by its full name alone. The
// fixed UTC time keeps runs alike, and the default of 10 bytes enters expected sums, as in 4096 +
// 10 for the folder "Archive" further down.
QSharedPointer<StorageBase> fileEntry(const QString& fullName, qint64 size = 10)
{
    return QSharedPointer<StorageFile>::create(
        QString(), fullName, QSharedPointer<StorageBase>(), size, QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
}

// An empty name gives the root entry, which is how Fixture makes "My Files".
QSharedPointer<StorageBase> dirEntry(const QString& fullName)
{
    return QSharedPointer<StorageFileDir>::create(QString(), fullName);
}

/// Every row of @p model as "path<parent path", sorted: the shape of the tree whatever the
/// order of rows within a folder.
QStringList shapeList(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    // The top level is asked with an invalid index, whose data() is empty, so the root row reads
    // "/<" and a folder right below it "docs</".
    QStringList found;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        found << index.data(StorageFileDirsModel::StoragePathRole).toString() + QLatin1Char('<')
                + parent.data(StorageFileDirsModel::StoragePathRole).toString();
        found += shapeList(model, index);
    }
    // Each level sorts what it collected, and the outermost call sorts the whole list again, so
    // only that last order counts. '/' sorts before '<', which is why "docs/a.txt<docs" stands
    // before "docs</" in the expected lists.
    found.sort();
    return found;
}

/// A list in one line, so that a failed comparison shows it.
QString line(const QStringList& list)
{
    return list.join(QLatin1Char(' '));
}

QString shape(const QAbstractItemModel* model)
{
    return line(shapeList(model));
}

/// The display names of the rows, depth first in row order, indented by level.
QStringList rows(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(), int level = 0)
{
    // Unlike shapeList(), nothing is sorted here, so a comparison with this list also checks the
    // order of the rows. A file two levels down gets four spaces in front of its name.
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        names << QString(level * 2, QLatin1Char(' ')) + index.data().toString();
        names += rows(model, index, level + 1);
    }
    return names;
}

// The stream holds no count, so names are read until the data ends. A payload without the storage
// format gives an empty list.
QStringList payloadOf(const QMimeData* data)
{
    QStringList names;
    QDataStream stream(data->data(StorageFileDirsModel::storageMimeType()));
    while (!stream.atEnd()) {
        QString name;
        stream >> name;
        names << name;
    }
    return names;
}

// Writes what payloadOf() reads, so that the drop tests can offer names that no model has dragged,
// such as one that is not in the tree. The caller owns the returned object.
QMimeData* payload(const QStringList& names)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const QString& name : names) {
        stream << name;
    }
    auto* data = new QMimeData;
    data->setData(StorageFileDirsModel::storageMimeType(), bytes);
    return data;
}

/// What a "fileList" of one folder gives for @p files (path to size): a "fileInfo" for each
/// file and each folder right below it, as the server lists them.
FakeReply listing(const QMap<QString, qint64>& files, const FakeRequest& request)
{
    QString directory;
    for (const auto& attribute : request.attributes) {
        if (attribute.first == QLatin1String("directory")) {
            directory = attribute.second;
        }
    }
    // The slash at the end keeps a request for "docs" from also matching a sibling such as
    // "docs2/x". For the top folder the prefix is empty and every path matches.
    const QString prefix = directory.isEmpty() ? QString() : directory + QLatin1Char('/');
    const QString in = directory.isEmpty() ? QString() : QStringLiteral(" directory=\"%1\"").arg(directory);
    QStringList data;
    QSet<QString> folders;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().startsWith(prefix)) {
            continue;
        }
        // With "docs" asked for, "docs/sub/b.txt" leaves "sub/b.txt": the slash at 3 makes it the
        // folder "sub". "docs/a.txt" leaves "a.txt", which has no slash and is a file of the
        // folder itself.
        const QString rest = it.key().mid(prefix.size());
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            data << QStringLiteral(
                "<fileInfo fileName=\"%1\"%2 type=\"file\" size=\"%3\" timeModified=\"20260105T100000Z\"/>")
                        .arg(rest, in)
                        .arg(it.value());
        } else if (!folders.contains(rest.left(slash))) {
            // Folders exist here only as parts of file paths, so a folder with several files would
            // come up once for each of them. The set lets it be listed a single time.
            folders.insert(rest.left(slash));
            data << QStringLiteral("<fileInfo fileName=\"%1\"%2 type=\"directory\"/>").arg(rest.left(slash), in);
        }
    }
    return FakeReply::success(data);
}

/// A plain model filled with the root and the given entries, in order.
struct Fixture
{
    // The tester is attached while the model is still empty, so the insertions made below are
    // checked as they happen, not just the finished tree.
    explicit Fixture(const QVector<QSharedPointer<StorageBase>>& entries)
        : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
        // The root goes in first, with an entry of its own. Otherwise the first path below it
        // would make "My Files" as a bare path item.
        model.AddDir(dirEntry(QString()));
        for (const auto& entry : entries) {
            model.AddDir(entry);
        }
    }
    // Must stay declared before the tester: members are built in this order and destroyed in
    // reverse, so the tester never outlives the model it points to.
    StorageFileDirsModel model;
    QAbstractItemModelTester tester;
};

} // namespace

// The tests build their own models and share only the temporary folder, the agent registry set up
// in initTestCase() and process-wide settings such as the default locale.
class TestStorageTreeModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // The drop tests read these types back from the arguments that QSignalSpy recorded, which
        // needs them known to the meta-type system by then.
        qRegisterMetaType<StorageFileDirItem*>();
        qRegisterMetaType<QSharedPointer<StorageFileDir>>();
        StorageManager::registerPlugin();
        // The manager keeps its database in the registry's folder.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
    }

    // Runs the whole chain: the fake's listing fills the manager, the model is built from the
    // manager, and later changes have to reach the model through signals, since it is never built
    // again.
    void mirrorsTheAccountsStorageAndFollowsItsChanges()
    {
        // Given alice's storage as the fake lists it, folder by folder.
        QMap<QString, qint64> files { { QStringLiteral("docs/a.txt"), 5 }, { QStringLiteral("docs/sub/b.txt"), 6 },
            { QStringLiteral("top.txt"), 3 }, { QStringLiteral("private/settings/imFiles/x.png"), 1 },
            { QStringLiteral("pubcal/event.ics"), 1 }, { QStringLiteral("$DomainSkins/a.css"), 1 } };
        FakeAgent agent(FakeAgent::record(QStringLiteral("alice@example.test")));
        // The handler keeps a reference to the map, so the edits made further down show up in the
        // next listing. The map is declared before the agent and therefore outlives it.
        agent.answer(
            QStringLiteral("fileList"), [&files](const FakeRequest& request) { return listing(files, request); });
        // No subscriptions to other users' folders; the quota is not what this test is about.
        agent.answer(QStringLiteral("fileSubList"), FakeReply::success());
        agent.answer(QStringLiteral("fileDirInfo"), FakeReply::success());
        agent.initializeAccountData(agent.getConnectionInfo());
        StorageManager* storage = StorageManager::of(&agent);
        QVERIFY(storage);
        // The spy has to exist before the plugins start and the agent signs in, or the first
        // refresh could end uncounted and the counts of 1 and 2 below would not hold.
        QSignalSpy finished(storage, &StorageManager::finishedRefresh);
        agent.initializeAllPlugins();
        agent.signIn();
        storage->processConnected();
        QTRY_COMPARE(finished.count(), 1);

        // Made only after the first refresh has ended, so this checks the filling from a storage
        // that is already listed. The null parent leaves ownership to the unique_ptr.
        std::unique_ptr<StorageFileDirsModel> model(StorageFileDirsModel::createStorageFileDirsModel(&agent, nullptr));
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 1);
        const QModelIndex root = model->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("My Files"));
        QVERIFY(root.data(StorageFileDirsModel::StorageRootRole).toBool());
        // Three of the six listed files have no row: the one below "private/settings", the one in
        // "pubcal" and the one in "$DomainSkins". "private" itself stays, as a folder with nothing
        // in it.
        QCOMPARE(shape(model.get()),
            line({ "/<", "docs/a.txt<docs", "docs/sub/b.txt<docs/sub", "docs/sub<docs", "docs</", "private</",
                "top.txt</" }));
        QCOMPARE(model->getIndex(QStringLiteral("docs/sub/b.txt")).data().toString(), QStringLiteral("b.txt"));
        // A folder's size is the sum over its whole subtree: 5 bytes of "docs/a.txt" and 6 of
        // "docs/sub/b.txt", one level further down.
        QCOMPARE(model->getIndex(QStringLiteral("docs")).siblingAtColumn(StorageFileDirsModel::Size).data().toString(),
            AppUtils::Text::bytesToHuman(5 + 6));

        // The date column names the month in the interface language (the locale the language
        // sets), never in English.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString germanDate = model->getIndex(QStringLiteral("docs/a.txt"))
                                       .siblingAtColumn(StorageFileDirsModel::Date)
                                       .data()
                                       .toString();
        // Set back before the check, because a failed QVERIFY2 returns from the test at once and
        // would leave the German locale in force for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(germanDate.startsWith(QStringLiteral("05 Jan. 2026, ")), qPrintable(germanDate));

        // A refresh after the storage changed: rows come and go with the manager's signals.
        files.insert(QStringLiteral("docs/sub/new.txt"), 5);
        // One file added and one removed, so that the same refresh has to both insert and remove
        // rows.
        files.remove(QStringLiteral("top.txt"));
        storage->refreshStorageFileDir(QString());
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(shape(model.get()),
            line({ "/<", "docs/a.txt<docs", "docs/sub/b.txt<docs/sub", "docs/sub/new.txt<docs/sub", "docs/sub<docs",
                "docs</", "private</" }));

        // A move in the manager's trees moves the row, with everything below it.
        storage->localRenameStorage(storage->findStorageFromRoot(QStringLiteral("docs/sub")), QStringLiteral("moved"));
        // Compared at once, without waiting: the local rename has to reach the model before the
        // call returns. The new path has no folder part, so the row moves from "docs" to the top.
        QCOMPARE(shape(model.get()),
            line({ "/<", "docs/a.txt<docs", "docs</", "moved/b.txt<moved", "moved/new.txt<moved", "moved</",
                "private</" }));
        QCOMPARE(model->getIndex(QStringLiteral("moved/new.txt")).data().toString(), QStringLiteral("new.txt"));
        // The old paths must be gone from the lookup as well. A leftover key would still lead to
        // an item that now lives under another path.
        QVERIFY(!model->item(QStringLiteral("docs/sub/b.txt")));
    }

    void pathItemsAreMadeOnceAndNeverReplaced()
    {
        StorageFileDirsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        const auto file = fileEntry(QStringLiteral("Documents/a.txt"));
        model.AddDir(file);
        // One file added to an empty model makes three rows, one signal each: "My Files",
        // "Documents" and the file. The two folders are path items, made only to hold it.
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(rows(&model), (QStringList { "My Files", "  Documents", "    a.txt" }));
        // A path item reports its path with a leading slash, "/Documents", while the lookups below
        // find it without one. Entries that were really added carry no such slash.
        QCOMPARE(shape(&model), line({ "/<", "/Documents</", "Documents/a.txt</Documents" }));
        model.AddDir(file);
        model.AddDir(dirEntry(QStringLiteral("Documents")));
        // Still three: the same file again adds nothing, and a real entry for "Documents" does not
        // take the place of the path item.
        QCOMPARE(inserted.count(), 3);
        // The path item stays: no entry behind it, in step, not shared.
        const QModelIndex documents = model.getIndex(QStringLiteral("Documents"));
        QVERIFY(documents.isValid());
        QVERIFY(!model.getItem(QStringLiteral("Documents")));
        QCOMPARE(documents.data(StorageFileDirsModel::StorageObjectStateRole).toInt(), 5);
        QVERIFY(!documents.data(StorageFileDirsModel::StorageSharedRole).toBool());
        // Shared pointers compare by address, so this asks for the very object that was added, not
        // an equal copy.
        QCOMPARE(model.getItem(QStringLiteral("Documents/a.txt")), file);
    }

    void anotherUsersFolderGoesWithItsLastEntry()
    {
        StorageFileDirsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The leading "~bob" becomes a top-level row of its own, and no "My Files" is made beside
        // it.
        model.AddDir(fileEntry(QStringLiteral("~bob/photos/x.jpg")));
        QCOMPARE(rows(&model), (QStringList { "~bob", "  photos", "    x.jpg" }));
        // A plain index is not updated when rows go, so this one may be used only before the
        // removal below.
        const QModelIndex bob = model.index(0, 0);
        QVERIFY(bob.data(StorageFileDirsModel::StorageRootRole).toBool());
        QVERIFY(bob.data(StorageFileDirsModel::StorageSharedRole).toBool());
        QVERIFY(!model.index(0, 0, bob).data(StorageFileDirsModel::StorageRootRole).toBool());
        // The file was all that kept "photos" and "~bob" in the tree, so both path items have to
        // go with it, up to the top.
        model.DelDir(QStringLiteral("~bob/photos/x.jpg"));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.item(QStringLiteral("~bob")));
        model.DelDir(QStringLiteral("~bob/none")); // nothing to remove
    }

    void removalAndRenamingKeepStoredIndexesExact()
    {
        Fixture f({ dirEntry(QStringLiteral("Documents")), fileEntry(QStringLiteral("Documents/one.txt")),
            fileEntry(QStringLiteral("Documents/two.txt")), fileEntry(QStringLiteral("Documents/three.txt")),
            dirEntry(QStringLiteral("Documents/old")), fileEntry(QStringLiteral("Documents/old/x")),
            dirEntry(QStringLiteral("Archive")), fileEntry(QStringLiteral("Archive/b.txt")) });
        StorageFileDirsModel& model = f.model;

        // The rows of "Documents" are one, two, three, old. Taking out row 1 moves "three.txt"
        // from 2 to 1 and "old" from 3 to 2, and the indexes found by path must give the new
        // numbers.
        model.DelDir(QStringLiteral("Documents/two.txt"));
        const QModelIndex three = model.getIndex(QStringLiteral("Documents/three.txt"));
        QCOMPARE(three.row(), 1);
        QCOMPARE(three.data().toString(), QStringLiteral("three.txt"));
        QCOMPARE(model.getIndex(QStringLiteral("Documents/old")).row(), 2);

        // A rename in place keeps the row; the entries below take the new path, not a new name.
        const auto old = model.getItem(QStringLiteral("Documents/old"));
        old->setFullName(QStringLiteral("Documents/new"));
        old->setName(QStringLiteral("new"));
        // The entry is changed first and the model told afterwards with the old path, which is the
        // only way left to find the row, since the entry itself already carries the new one.
        model.renameDir(old, QStringLiteral("Documents/old"));
        QCOMPARE(model.getIndex(QStringLiteral("Documents/new")).row(), 2);
        QCOMPARE(model.getIndex(QStringLiteral("Documents/new")).data().toString(), QStringLiteral("new"));
        StorageFileDirItem* x = model.item(QStringLiteral("Documents/new/x"));
        QVERIFY(x);
        QCOMPARE(x->name(), QStringLiteral("x"));
        QCOMPARE(model.getIndex(QStringLiteral("Documents/new/x")).data(StorageFileDirsModel::StoragePathRole),
            QVariant(QStringLiteral("Documents/new/x")));
        QVERIFY(!model.item(QStringLiteral("Documents/old/x")));

        // A move makes the entry the last row of its new folder.
        const auto one = model.getItem(QStringLiteral("Documents/one.txt"));
        one->setFullName(QStringLiteral("Archive/one.txt"));
        // The name stays "one.txt", so only the full name was changed. "Archive" already holds
        // "b.txt" at row 0, which puts the moved file at row 1, and the rows left in "Documents"
        // close up from 0.
        model.renameDir(one, QStringLiteral("Documents/one.txt"));
        const QModelIndex moved = model.getIndex(QStringLiteral("Archive/one.txt"));
        QCOMPARE(moved.row(), 1);
        QCOMPARE(moved.parent(), model.getIndex(QStringLiteral("Archive")));
        QCOMPARE(model.getIndex(QStringLiteral("Documents/three.txt")).row(), 0);
        QCOMPARE(model.getIndex(QStringLiteral("Documents/new")).row(), 1);

        // Updating refreshes the row from its entry.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Changing the entry alone does not notify the model. The spy is created after the moves,
        // so the single dataChanged counted below belongs to UpdDir().
        one.staticCast<StorageFile>()->setSize(4096);
        model.UpdDir(one);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(
            moved.siblingAtColumn(StorageFileDirsModel::Size).data().toString(), AppUtils::Text::bytesToHuman(4096));
        // The folder's sum follows too: 4096 for the updated file plus the default 10 of "b.txt".
        QCOMPARE(
            model.getIndex(QStringLiteral("Archive")).siblingAtColumn(StorageFileDirsModel::Size).data().toString(),
            AppUtils::Text::bytesToHuman(4096 + 10));
    }

    void dragPayloadNamesOneEntryPerRow()
    {
        Fixture f({ dirEntry(QStringLiteral("a")), fileEntry(QStringLiteral("a/x.txt")), dirEntry(QStringLiteral("b")),
            fileEntry(QStringLiteral("b/y.txt")) });
        const QModelIndex x = f.model.getIndex(QStringLiteral("a/x.txt"));
        const QModelIndex y = f.model.getIndex(QStringLiteral("b/y.txt"));
        QModelIndexList wholeRow;
        // Selecting a row in a view gives one index for each column. All of them name the same
        // entry, which must be written once.
        for (int column = 0; column < StorageFileDirsModel::ColumnCount; ++column) {
            wholeRow << x.siblingAtColumn(column);
        }
        std::unique_ptr<QMimeData> one(f.model.mimeData(wholeRow));
        QCOMPARE(f.model.mimeTypes(), QStringList { "application/storagefile" });
        // The bytes checked next follow from this name: "a/x.txt" has seven UTF-16 units, so the
        // length in front is 14, or 0x0e, and the first character is a zero byte and 'a'.
        QCOMPARE(payloadOf(one.get()), QStringList { "a/x.txt" });
        // The payload is Qt's QString serialisation, big-endian, with no count in front.
        QCOMPARE(one->data(StorageFileDirsModel::storageMimeType()).left(6), QByteArray("\0\0\0\x0e\0a", 6));
        // Rows are told apart by their number only: two folders' first rows give one entry.
        std::unique_ptr<QMimeData> two(f.model.mimeData({ x, y }));
        // Both files are row 0 of their folders, so the second counts as a repeat of the first and
        // is left out.
        QCOMPARE(payloadOf(two.get()), QStringList { "a/x.txt" });
    }

    void dropChecks_data()
    {
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a folder onto itself") << QStringList { "a/in" } << "a/in" << false;
        QTest::newRow("a folder below itself") << QStringList { "a/in" } << "a/in/deep" << false;
        QTest::newRow("a folder onto its parent") << QStringList { "a/in" } << "a" << false;
        // "a/inner" begins with the text "a/in" without lying inside it, so a check by bare prefix
        // would wrongly refuse this drop.
        QTest::newRow("a folder onto a folder with a similar name") << QStringList { "a/in" } << "a/inner" << true;
        // One entry that can go is enough to accept the drop. The folder is still announced with
        // its own path as the target, so a receiver of the signal has to cope with that pair.
        QTest::newRow("a folder together with a file of another folder")
            << QStringList { "a/in", "b/y.txt" } << "a/in" << true;
        QTest::newRow("a file into another folder") << QStringList { "b/y.txt" } << "a" << true;
        QTest::newRow("a name the model does not hold") << QStringList { "none" } << "a" << false;
        QTest::newRow("onto a special folder") << QStringList { "b/y.txt" } << "private/settings" << false;
    }
    void dropChecks()
    {
        QFETCH(QStringList, dragged);
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        Fixture f({ dirEntry(QStringLiteral("a")), dirEntry(QStringLiteral("a/in")),
            dirEntry(QStringLiteral("a/in/deep")), dirEntry(QStringLiteral("a/inner")), dirEntry(QStringLiteral("b")),
            fileEntry(QStringLiteral("b/y.txt")), dirEntry(QStringLiteral("private/settings")) });
        const QModelIndex targetIndex = f.model.getIndex(target);
        // Makes sure that a refusal below comes from the drop rules and not from a target that was
        // never found.
        QVERIFY(targetIndex.isValid());
        std::unique_ptr<QMimeData> data(payload(dragged));
        // Row and column -1 are Qt's way of saying that the drop is on the item itself, not
        // between its children.
        QCOMPARE(f.model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, targetIndex), accepted);
        if (!accepted) {
            return;
        }
        QSignalSpy dropped(&f.model, &StorageFileDirsModel::dropedStorageFile);
        QVERIFY(f.model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, targetIndex));
        // One signal for each dragged name, in the order of the payload, each with the same target
        // folder.
        QCOMPARE(dropped.count(), dragged.size());
        for (int i = 0; i < dragged.size(); ++i) {
            QCOMPARE(dropped.at(i).at(0).value<StorageFileDirItem*>()->fullName(), dragged.at(i));
            QCOMPARE(dropped.at(i).at(1).value<QSharedPointer<StorageFileDir>>()->fullName(), target);
        }
    }

    void localFilesDropOntoAnyOrdinaryTarget()
    {
        Fixture f({ dirEntry(QStringLiteral("a")), fileEntry(QStringLiteral("a/x.txt")),
            dirEntry(QStringLiteral("private/settings")) });
        QMimeData data;
        data.setUrls(
            { QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/two")) });
        const QModelIndex file = f.model.getIndex(QStringLiteral("a/x.txt"));
        // Unlike the drags inside the storage, local files may be dropped on a file. The signal
        // then carries that file's index, so finding the folder is left to the receiver.
        QVERIFY(f.model.canDropMimeData(&data, Qt::CopyAction, -1, -1, file));
        QVERIFY(!f.model.canDropMimeData(
            &data, Qt::CopyAction, -1, -1, f.model.getIndex(QStringLiteral("private/settings"))));
        QSignalSpy dropped(&f.model, &StorageFileDirsModel::droppedUploadFiles);
        QVERIFY(f.model.dropMimeData(&data, Qt::CopyAction, -1, -1, file));
        // Both files arrive in a single signal, as a list of local paths.
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.first().at(0).toModelIndex(), file);
        QCOMPARE(dropped.first().at(1).toStringList(), (QStringList { "/tmp/one.txt", "/tmp/two" }));
        // Has to be announced before the call that causes it. The test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "Index under cursor is not valid!");
        QVERIFY(!f.model.dropMimeData(&data, Qt::CopyAction, -1, -1, QModelIndex()));
    }

    void proxyFilters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ownership");
        QTest::addColumn<bool>("emptyFolders");
        QTest::addColumn<bool>("zeroBytes");
        QTest::addColumn<QStringList>("shown");
        // The first eight rows are the account's own storage and the last three are bob's, which
        // is where the two ownership cases cut the list.
        const QStringList all { "My Files", "  docs", "    Report.pdf", "    notes.txt", "    zero.bin", "  empty",
            "  nested", "    inner", "~bob", "  shared", "    b.txt" };
        QTest::newRow("defaults") << QString() << int(Ownership::All) << true << true << all;
        // "Report.pdf" matches, but "docs" and "My Files" above it do not, and a row cannot show
        // below a hidden parent, so nothing is left.
        QTest::newRow("a name fragment hides every folder whose own name lacks it")
            << QStringLiteral("rep") << int(Ownership::All) << true << true << QStringList();
        // "nested" goes as well: it holds only "inner", which is empty, so there is no file
        // anywhere below it.
        QTest::newRow("empty folders hidden, folders holding files kept")
            << QString() << int(Ownership::All) << false << true
            << QStringList { "My Files", "  docs", "    Report.pdf", "    notes.txt", "    zero.bin", "~bob",
                   "  shared", "    b.txt" };
        // Only "zero.bin" goes. Folders without files stay, since this switch concerns files
        // alone.
        QTest::newRow("zero-byte files hidden")
            << QString() << int(Ownership::All) << true << false
            << QStringList { "My Files", "  docs", "    Report.pdf", "    notes.txt", "  empty", "  nested",
                   "    inner", "~bob", "  shared", "    b.txt" };
        QTest::newRow("own storage only")
            << QString() << int(Ownership::Self) << true << true << QStringList(all.mid(0, 8));
        QTest::newRow("shared storage only")
            << QString() << int(Ownership::Shared) << true << true << QStringList(all.mid(8));
    }
    void proxyFilters()
    {
        QFETCH(QString, text);
        QFETCH(int, ownership);
        QFETCH(bool, emptyFolders);
        QFETCH(bool, zeroBytes);
        QFETCH(QStringList, shown);
        Fixture f({ dirEntry(QStringLiteral("docs")), fileEntry(QStringLiteral("docs/Report.pdf")),
            fileEntry(QStringLiteral("docs/notes.txt")), fileEntry(QStringLiteral("docs/zero.bin"), 0),
            dirEntry(QStringLiteral("empty")), dirEntry(QStringLiteral("nested")),
            dirEntry(QStringLiteral("nested/inner")), dirEntry(QStringLiteral("~bob/shared")),
            fileEntry(QStringLiteral("~bob/shared/b.txt")) });
        StorageFileDirsProxyModel proxy;
        proxy.setSourceModel(&f.model);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The filters are set on a proxy that is already connected and being tested, so each
        // change has to hide or show rows with correct signals.
        proxy.setFilterText(text);
        proxy.setOwnershipFilter(StorageFileDirsProxyModel::OwnershipFilter(ownership));
        proxy.setEmptyFoldersVisible(emptyFolders);
        proxy.setZeroBytesFilesVisible(zeroBytes);
        // The expected rows stand in the order in which the fixture added them, as no sort is
        // asked for here.
        QCOMPARE(rows(&proxy), shown);
    }

    void aNameFragmentFiltersAFlatList()
    {
        StorageFileDirsModel results;
        // Added as a list, an entry becomes a top-level row without parents, so no folder can hide
        // it as in the tree.
        results.AddDirAsList(fileEntry(QStringLiteral("docs/Report.pdf")));
        results.AddDirAsList(fileEntry(QStringLiteral("notes.txt")));
        results.AddDirAsList(dirEntry(QStringLiteral("reports")));
        StorageFileDirsProxyModel proxy;
        proxy.setSourceModel(&results);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setFilterText(QStringLiteral("rep"));
        // "rep" finds "Report.pdf" as well as "reports", so letter case does not matter, and
        // folders are matched like files.
        QCOMPARE(rows(&proxy), (QStringList { "Report.pdf", "reports" }));
        QCOMPARE(proxy.index(0, StorageFileDirsModel::Path).data().toString(), QStringLiteral("docs/Report.pdf"));
    }

    void proxyOrdersFilesAndFoldersApart_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("sorted");
        // Descending puts the folder first and ascending puts it last, so the groups turn round
        // with the order. Among the files "C.txt" counts as greater than "a.txt", which holds only
        // when case is ignored.
        QTest::newRow("name, descending") << 0 << int(Qt::DescendingOrder) << QStringList { "b", "C.txt", "a.txt" };
        QTest::newRow("name, ascending") << 0 << int(Qt::AscendingOrder) << QStringList { "a.txt", "C.txt", "b" };
        QTest::newRow("size, descending") << 1 << int(Qt::DescendingOrder) << QStringList { "b", "a.txt", "C.txt" };
    }
    void proxyOrdersFilesAndFoldersApart()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, sorted);
        StorageFileDirsModel flat;
        // Added as a.txt, b, C.txt, an order that none of the cases expects, so a sort that did
        // nothing would fail.
        flat.AddDirAsList(fileEntry(QStringLiteral("a.txt"), 5));
        flat.AddDirAsList(dirEntry(QStringLiteral("b")));
        flat.AddDirAsList(fileEntry(QStringLiteral("C.txt"), 50));
        StorageFileDirsProxyModel proxy;
        proxy.setSourceModel(&flat);
        proxy.sort(column, Qt::SortOrder(order));
        QCOMPARE(rows(&proxy), sorted);
    }

    void unselectableFoldersKeepTheirOtherFlags()
    {
        Fixture f({ dirEntry(QStringLiteral("a")), fileEntry(QStringLiteral("a/x.txt")) });
        StorageFileDirsProxyModel proxy;
        proxy.setSourceModel(&f.model);
        // Found anew at each use, since changing the proxy's setting may make an index taken
        // earlier invalid. The path is "My Files", then "a", then the file in it.
        const auto folder = [&proxy]() { return proxy.index(0, 0, proxy.index(0, 0)); };
        const auto file = [&proxy, &folder]() { return proxy.index(0, 0, folder()); };
        const Qt::ItemFlags folderFlags = folder().flags();
        const Qt::ItemFlags fileFlags = file().flags();
        // Without this, the comparison after the switch would also pass for a folder that had
        // never been selectable.
        QVERIFY(folderFlags & Qt::ItemIsSelectable);
        proxy.setIsDirSelectable(false);
        QCOMPARE(folder().flags(), folderFlags & ~Qt::ItemIsSelectable);
        QCOMPARE(file().flags(), fileFlags);
    }

    void folderPickerDisablesImpossibleDestinations_data()
    {
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<QStringList>("greyed");
        // The parent "Documents" is greyed along with the folder itself, while "Documents/Older"
        // stays usable: the similar name does not make it a subfolder.
        QTest::newRow("a nested folder with its subfolders")
            << "Documents/Old" << true << QStringList { "Documents", "Documents/Old", "Documents/Old/2019" };
        QTest::newRow("a nested folder alone")
            << "Documents/Old" << false << QStringList { "Documents", "Documents/Old" };
        // The parent of a top-level folder is the root, whose full name is empty, hence the empty
        // string in front.
        QTest::newRow("a top-level folder") << "Archive" << true << QStringList { "", "Archive" };
    }
    void folderPickerDisablesImpossibleDestinations()
    {
        QFETCH(QString, disabled);
        QFETCH(bool, subfolders);
        QFETCH(QStringList, greyed);
        Fixture f({ dirEntry(QStringLiteral("Documents")), dirEntry(QStringLiteral("Documents/Old")),
            dirEntry(QStringLiteral("Documents/Old/2019")), dirEntry(QStringLiteral("Documents/Older")),
            fileEntry(QStringLiteral("Documents/a.txt")), dirEntry(QStringLiteral("Archive")) });
        StorageOnlyDirsProxyModel proxy;
        proxy.setSourceModel(&f.model);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setIsDirFilter(true);
        // The subfolder choice must survive the null call that follows as well: one case still
        // expects "Documents/Old/2019" greyed and the other does not.
        proxy.setDisabledFolder(f.model.item(disabled), subfolders);
        proxy.setDisabledFolder(nullptr); // keeps the folder set before
        QStringList found;
        // A std::function, because the lambda calls itself by name. A failed QVERIFY inside
        // returns only from the lambda, though the test is still marked as failed.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < proxy.rowCount(parent); ++row) {
                const QModelIndex index = proxy.index(row, 0, parent);
                QVERIFY(index.data(StorageFileDirsModel::StorageIsDirRole).toBool());
                if (!(index.flags() & Qt::ItemIsEnabled)) {
                    QVERIFY(!(index.flags() & Qt::ItemIsSelectable));
                    found << index.data(StorageFileDirsModel::StorageItemRole).value<StorageFileDirItem*>()->fullName();
                }
                // Goes into greyed folders too, so a child that stays enabled below a disabled
                // parent is told apart from one that is disabled itself.
                walk(index);
            }
        };
        walk(QModelIndex());
        found.sort();
        QCOMPARE(found, greyed);

        // Without the folders-only filter the picker shows files too and ignores its text filter.
        proxy.setIsDirFilter(false);
        // No name in the fixture contains this text, so if the filter were applied the file could
        // not show.
        proxy.setFilterText(QStringLiteral("zzz"));
        // Checked on the source first: an invalid source index would map to an invalid one and
        // look like a filtered row.
        QVERIFY(f.model.getIndex(QStringLiteral("Documents/a.txt")).isValid());
        QVERIFY(proxy.mapFromSource(f.model.getIndex(QStringLiteral("Documents/a.txt"))).isValid());
    }
};

QTEST_MAIN(TestStorageTreeModel)
#include "tst_storagetreemodel.moc"
