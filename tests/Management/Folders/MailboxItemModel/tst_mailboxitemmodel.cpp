/*
 * Exercises a tree model of mailbox folders and its filtering proxy through their public calls,
 * without a server or a database. A fabric turns a mailbox record into a node, the model files the
 * node by its slash-separated full name, and flatten() renders the result as one string that a
 * test can compare. Each test builds its own model, so nothing carries over from one to the next.
 * Index-based checks go through the model's roles and flags, and for the proxy the source index
 * has to be mapped first.
 */
#include "Folders/BaseMailboxItemModel.h"
#include "Folders/BaseMailboxItemProxyModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Kestrune::Environment::ACLRecord;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Mail::Mailbox;

namespace {

/// Nodes of real folders.
class FolderFabric : public AbstractMailboxItemFabric
{
public:
    // The record is held by shared pointer, so a test can change it later through the node's
    // mailbox() and the model reads the new values.
    explicit FolderFabric(QSharedPointer<Mailbox> folder)
        : m_folder(std::move(folder))
    {
    }
    BaseMailboxItem* create() const override
    {
        // Nothing here keeps or deletes the node. Each call makes a new one for the same record,
        // and whoever calls create() has to take it over.
        auto* node = new BaseMailboxItem;
        node->setMailbox(m_folder);
        return node;
    }

private:
    QSharedPointer<Mailbox> m_folder;
};

// The rights matter only for names that begin with a tilde: other folders report 255 as their
// shared rights whatever was set, as the mailbox table tests check.
QSharedPointer<Mailbox> folder(const QString& name, ACLTypes rights = {})
{
    auto mailbox = QSharedPointer<Mailbox>::create(name);
    mailbox->setSharedRights(rights);
    return mailbox;
}

/// The tree as "name(child child)" by display names, rows in model order.
QString flatten(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    // A node without rows yields an empty string, which ends the recursion and leaves out the
    // brackets. A with child B, followed by X, gives "A(B) X", and an empty model gives "".
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QString children = flatten(model, index);
        rows << index.data().toString() + (children.isEmpty() ? QString() : QStringLiteral("(%1)").arg(children));
    }
    return rows.join(QLatin1Char(' '));
}

/// A model with its tester, checked after every change.
struct Fixture
{
    // The tester is attached while the model is still empty, so it sees the signals of every later
    // insertion, move and removal and reports a broken one as a failure of the running test.
    Fixture()
        : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
    }
    BaseMailboxItem* add(const QString& name, BaseMailboxItem* parent = nullptr, ACLTypes rights = {})
    {
        // The fabric is a local of this call, so it must not be used once createAndAddMailbox()
        // has returned. With a null parent the model finds the place from the name alone.
        const FolderFabric fabric(folder(name, rights));
        return model.createAndAddMailbox(&fabric, parent);
    }
    // Declared before the tester, which points at it: the model is built first and destroyed last.
    BaseMailboxItemModel model;
    QAbstractItemModelTester tester;
};

} // namespace

class TestMailboxItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertingCreatesTheMissingPathLevels()
    {
        Fixture f;
        // One insertion makes three nodes. A and A/B are only path levels, so they have no mailbox
        // record, while A/B/C has the one passed in.
        BaseMailboxItem* c = f.add(QStringLiteral("A/B/C"));
        QCOMPARE(flatten(f.model), QStringLiteral("A(B(C))"));
        QCOMPARE(f.model.mailboxItem(QStringLiteral("A/B/C")), c);
        QVERIFY(!f.model.mailboxItem(QStringLiteral("A/B"))->mailbox());
        // The parent found through the index must be the same node that the lookup by name gives,
        // so the tree and the name table agree.
        QCOMPARE(f.model.mailboxItemIndex(QStringLiteral("A/B/C")).parent(),
            f.model.mailboxItemIndex(QStringLiteral("A/B")));
        // The same name again keeps the node that is there.
        QCOMPARE(f.add(QStringLiteral("A/B/C")), c);
        QCOMPARE(flatten(f.model), QStringLiteral("A(B(C))"));
    }

    void foldersGoUnderTheServerRootAndTheirParents()
    {
        Fixture f;
        BaseMailboxItem* root = f.model.createRootServerMailbox(QStringLiteral("alice@example.test"));
        f.add(QStringLiteral("A"), root);
        // No parent is given here: A/B is placed under the A that is already below the server
        // root, found by its path.
        f.add(QStringLiteral("A/B"));
        f.add(QStringLiteral("X"), root);
        QCOMPARE(flatten(f.model), QStringLiteral("alice@example.test(A(B) X)"));
        // rootItem() climbs from A/B over A up to the server root, not just one level.
        QVERIFY(BaseMailboxItem::rootItem(f.model.mailboxItem(QStringLiteral("A/B"))) == root);
    }

    void sharedFoldersAppearUnderTheirOwner()
    {
        Fixture f;
        f.model.createRootServerMailbox(QStringLiteral("Server"));
        // The level ~bob is made from the name and stands beside the server root, not below it.
        f.add(QStringLiteral("~bob/Shared"), nullptr, ACLTypes(ACLType::Lookup) | ACLType::Read);
        QCOMPARE(flatten(f.model), QStringLiteral("Server ~bob(Shared)"));
        const QModelIndex owner = f.model.mailboxItemIndex(QStringLiteral("~bob"));
        // The owner level counts both as a root and as the root of shared folders. The folder
        // below it is shared, but no root.
        QVERIFY(owner.data(BaseMailboxItemModel::IsRootSharedRole).toBool());
        QVERIFY(owner.data(BaseMailboxItemModel::IsRootRole).toBool());
        const QModelIndex shared = f.model.mailboxItemIndex(QStringLiteral("~bob/Shared"));
        QVERIFY(shared.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool());
        QVERIFY(!shared.data(BaseMailboxItemModel::IsRootRole).toBool());
    }

    void deletingTakesEmptyLevelsAlongButKeepsTheRoots()
    {
        Fixture f;
        BaseMailboxItem* root = f.model.createRootServerMailbox(QStringLiteral("Server"));
        f.add(QStringLiteral("Solo"), root);
        f.add(QStringLiteral("A/B/C"));
        f.add(QStringLiteral("~bob/Shared"));
        // A/B and A have no record and no other child, so both go with A/B/C. The same happens to
        // ~bob after its only folder, although it is a top-level row.
        f.model.deleteMailbox(QStringLiteral("A/B/C"));
        f.model.deleteMailbox(QStringLiteral("~bob/Shared"));
        // Solo is the last child left, and the server root still has to stay when it is empty.
        f.model.deleteMailbox(QStringLiteral("Solo"));
        // A name the model does not hold is ignored and leaves the tree as it is.
        f.model.deleteMailbox(QStringLiteral("Unknown"));
        QCOMPARE(flatten(f.model), QStringLiteral("Server"));
        QVERIFY(!f.model.hasMailboxItem(QStringLiteral("A")));
        QVERIFY(!f.model.hasMailboxItem(QStringLiteral("~bob")));
        QVERIFY(!f.model.mailboxItemIndex(QStringLiteral("A/B")).isValid());
    }

    void renamingKeepsTheRowOrMovesTheSubtree()
    {
        Fixture f;
        // A/x gets a child of its own so that each rename has a subtree to carry along, and A/z
        // shows whether the row order is kept.
        f.add(QStringLiteral("A/x"));
        f.add(QStringLiteral("A/x/1"));
        f.add(QStringLiteral("A/z"));
        f.add(QStringLiteral("B/b"));
        auto x = f.model.mailboxItem(QStringLiteral("A/x"))->mailbox();

        // Same parent: the row stays and is reported changed.
        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        // The record gets its new name first. renameMailbox() then takes the old name as its
        // argument, because that is the key under which the model still files the node.
        x->setFullName(QStringLiteral("A/y"));
        f.model.renameMailbox(x, QStringLiteral("A/x"));
        // One change signal is expected for the renamed row, although the key of its child changes
        // as well.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(flatten(f.model), QStringLiteral("A(y(1) z) B(b)"));
        // The test never renames the child's record: A/x/1 becomes A/y/1 as part of renaming its
        // parent.
        QVERIFY(f.model.hasMailboxItem(QStringLiteral("A/y/1")));
        QVERIFY(!f.model.hasMailboxItem(QStringLiteral("A/x/1")));

        // Another parent: the subtree moves to the end of B's children and is re-keyed.
        x->setFullName(QStringLiteral("B/y"));
        f.model.renameMailbox(x, QStringLiteral("A/y"));
        QCOMPARE(flatten(f.model), QStringLiteral("A(z) B(b y(1))"));
        QVERIFY(f.model.hasMailboxItem(QStringLiteral("B/y/1")));
        QVERIFY(!f.model.hasMailboxItem(QStringLiteral("A/x/1")));
        // The full name that the child reports must follow the move too, not only the key it is
        // found by.
        QCOMPARE(f.model.mailboxItemIndex(QStringLiteral("B/y/1")).data(BaseMailboxItemModel::FullNameRole).toString(),
            QStringLiteral("B/y/1"));
    }

    void allChildrenListsLaterSiblingsFirst()
    {
        Fixture f;
        BaseMailboxItem* root = f.model.createRootServerMailbox(QStringLiteral("Server"));
        for (const char* name : { "P", "Q" }) {
            f.add(QString::fromLatin1(name), root);
        }
        for (const char* name : { "P/P1", "P/P2", "Q/Q1" }) {
            f.add(QString::fromLatin1(name));
        }
        QStringList names;
        for (BaseMailboxItem* node : BaseMailboxItem::allChildrenOf(root)) {
            names << node->displayName();
        }
        // A node comes before its own descendants, siblings run from last to first, and the
        // starting node is left out: Q, then its child Q1, then P, then P2 before P1.
        QCOMPARE(names, (QStringList { "Q", "Q1", "P", "P2", "P1" }));
    }

    void rolesOfFolderAndRootNodes()
    {
        Fixture f;
        f.model.createRootServerMailbox(QStringLiteral("Server"));
        f.add(QStringLiteral("Work"), f.model.rootServerMailbox());
        auto work = f.model.mailboxItem(QStringLiteral("Work"))->mailbox();
        // The states are set on the record after the node was inserted. The roles read the record
        // when asked, so no call to the model is needed in between.
        work->setState(Mailbox::Loading);
        work->setObjectState(Kestrune::Environment::osChanged);
        const QModelIndex folderIndex = f.model.mailboxItemIndex(QStringLiteral("Work"));
        const QModelIndex rootIndex = f.model.mailboxItemIndex(BaseMailboxItem::rootServerName());
        QCOMPARE(folderIndex.data(Qt::ToolTipRole).toString(), QStringLiteral("Work"));
        QCOMPARE(folderIndex.data(BaseMailboxItemModel::DisplayNameRole).toString(), QStringLiteral("Work"));
        QCOMPARE(folderIndex.data(BaseMailboxItemModel::MailboxStateRole).toInt(), int(Mailbox::Loading));
        QCOMPARE(folderIndex.data(BaseMailboxItemModel::ObjectStateRole).toInt(), 3);
        QVERIFY(!folderIndex.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool());
        // The root reports fixed values: Loaded, and 5, which is the number of osSynced.
        QCOMPARE(rootIndex.data(BaseMailboxItemModel::MailboxStateRole).toInt(), int(Mailbox::Loaded));
        QCOMPARE(rootIndex.data(BaseMailboxItemModel::ObjectStateRole).toInt(), 5);
        QVERIFY(rootIndex.data(BaseMailboxItemModel::IsRootServerRole).toBool());
        QCOMPARE(rootIndex.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>(),
            f.model.rootServerMailbox());
        // A role the model does not know gives an invalid variant, not an empty string or zero.
        QVERIFY(!folderIndex.data(Qt::UserRole + 100).isValid());
        QVERIFY(folderIndex.flags().testFlag(Qt::ItemIsDropEnabled));
        // One role name is published, and the default ones of Qt are not. The number belongs to
        // the check, so inserting a role before this one shows up here.
        QCOMPARE(f.model.roleNames(), (QHash<int, QByteArray> { { 259, "displayName" } }));

        // A folder the user shares with others.
        Kestrune::Environment::ACLData acl;
        // Granting a right to somebody else is enough to turn an own folder into a shared one: the
        // same role was false further up.
        acl.addData(QStringLiteral("bob"), ACLRecord(ACLTypes(ACLType::Lookup)));
        work->setACL(acl);
        QVERIFY(folderIndex.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool());
        // Clearing must also forget the stored root pointer, which would otherwise point at a
        // deleted node.
        f.model.clear();
        QCOMPARE(f.model.rowCount(), 0);
        QVERIFY(!f.model.rootServerMailbox());
    }

    void proxyFiltersBySearchTextAndKind_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("inclusion");
        QTest::addColumn<QString>("shown");
        // The number is a set of bits. The rows show 1 for own folders and 4 for local ones, which
        // leaves 2 for shared ones, so 7 takes all three.
        QTest::newRow("every kind") << "" << 7
                                    << "Server(INBOX Projects(Old)) ~bob(Drop Shared) MRLN-LOCAL-MAILBOX(Archive)";
        // With the higher bits set, a shared folder also needs further rights. Drop and Shared
        // each have two rights and disappear, while their owner level ~bob stays.
        QTest::newRow("shared only with all rights")
            << "" << 63 << "Server(INBOX Projects(Old)) ~bob MRLN-LOCAL-MAILBOX(Archive)";
        // The search ignores case, and a match keeps the levels above it: "OL" in the next row
        // finds Old and therefore shows Projects as well.
        QTest::newRow("search keeps ancestors") << "inbox" << 63 << "Server(INBOX)";
        QTest::newRow("search in a subfolder") << "OL" << 63 << "Server(Projects(Old))";
        QTest::newRow("own folders") << "" << 1 << "Server(INBOX Projects(Old))";
        QTest::newRow("local folders") << "" << 4 << "MRLN-LOCAL-MAILBOX(Archive)";
        // 11 is 1 + 2 + 8: own and shared folders, the latter only with the Insert right. Drop has
        // it and stays, Shared has Lookup and Read and goes.
        QTest::newRow("targets that receive messages") << "" << 11 << "Server(INBOX Projects(Old)) ~bob(Drop)";
    }
    void proxyFiltersBySearchTextAndKind()
    {
        QFETCH(QString, search);
        QFETCH(int, inclusion);
        QFETCH(QString, shown);
        Fixture f;
        BaseMailboxItemProxyModel proxy;
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The proxy is connected before any folder exists, so every row reaches it as an insertion
        // and its tester checks the filtering of each one.
        proxy.setSourceModel(&f.model);
        BaseMailboxItem* root = f.model.createRootServerMailbox(QStringLiteral("Server"));
        f.add(QStringLiteral("INBOX"), root);
        f.add(QStringLiteral("Projects/Old"), root);
        f.add(QStringLiteral("~bob/Shared"), nullptr, ACLTypes(ACLType::Lookup) | ACLType::Read);
        f.add(QStringLiteral("~bob/Drop"), nullptr, ACLTypes(ACLType::Lookup) | ACLType::Insert);
        f.add(QStringLiteral("MRLN-LOCAL-MAILBOX/Archive"));
        f.add(QStringLiteral("Empty/Level")); // a level whose folder is then removed
        f.model.deleteMailbox(QStringLiteral("Empty/Level"));
        proxy.setFilterSearchString(search);
        proxy.setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(inclusion));
        // Sorting in both directions makes the proxy really reorder its rows under the tester.
        // Only the second order is compared.
        proxy.sort(0, Qt::AscendingOrder);
        // The views sort descending; ascending shows the reverse of what they show.
        proxy.sort(0, Qt::DescendingOrder);
        // Drop was added after Shared but is expected before it, so the order comes from the sort
        // and not from the insertions.
        QCOMPARE(flatten(proxy), shown);
    }

    void proxyFlagsForMovingAFolder()
    {
        Fixture f;
        BaseMailboxItemProxyModel proxy;
        proxy.setSourceModel(&f.model);
        BaseMailboxItem* root = f.model.createRootServerMailbox(QStringLiteral("Server"));
        for (const char* name : { "Projects/Old/2020", "Projects/New", "Misc", "Keep/Old" }) {
            f.add(QString::fromLatin1(name), root);
        }
        f.add(QStringLiteral("~bob/Shared"), nullptr, ACLTypes(ACLType::Lookup));
        // Names the folder that is about to be moved. The flags then rule out targets that make no
        // sense for it.
        proxy.setDisabledMailbox(QStringLiteral("Projects/Old"));
        proxy.disableSelectServerRoot(true);
        const auto selectable = [&](const QString& name) {
            return proxy.flags(proxy.mapFromSource(f.model.mailboxItemIndex(name))).testFlag(Qt::ItemIsSelectable);
        };
        // The folder itself and everything below it cannot be its target, and Projects is where it
        // already lies.
        QVERIFY(!selectable(QStringLiteral("Projects/Old")));
        QVERIFY(!selectable(QStringLiteral("Projects/Old/2020")));
        QVERIFY(!selectable(QStringLiteral("Projects")));
        QVERIFY(!selectable(QStringLiteral("Keep"))); // has a child named Old already
        QVERIFY(!selectable(BaseMailboxItem::rootServerName()));
        // A sibling of the moved folder remains a possible target, although their common parent is
        // not.
        QVERIFY(selectable(QStringLiteral("Projects/New")));
        QVERIFY(selectable(QStringLiteral("Misc")));
        const auto droppable = [&](const QString& name) {
            return proxy.flags(proxy.mapFromSource(f.model.mailboxItemIndex(name))).testFlag(Qt::ItemIsDropEnabled);
        };
        QVERIFY(droppable(QStringLiteral("Misc")));
        QVERIFY(!droppable(QStringLiteral("~bob/Shared"))); // no Insert right
        // ~bob is a bare owner level without a folder behind it, so nothing can be dropped there.
        QVERIFY(!droppable(QStringLiteral("~bob")));
    }
};

QTEST_MAIN(TestMailboxItemModel)
#include "tst_mailboxitemmodel.moc"
