// The contact folder tree and its proxy: where each kind of book lands, which folder is the
// domain root, the local branch, filtering by folder type and the order the views show.

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ContactsFolderModel.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/DomainFolderDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/LanguageManager.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

#include <QAbstractItemModelTester>
#include <QtTest>

using Kestrune::Mail::Mailbox;

namespace {

// A mailbox that has nothing but its full name. A slash in the name places it below another
// folder, as in "Family/Kids".
QSharedPointer<Mailbox> folder(const QString& name)
{
    return QSharedPointer<Mailbox>::create(name);
}

// The display names under @p parent, each followed by its own children in brackets.
QString outline(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString text = index.data().toString();
        if (model.rowCount(index) > 0)
            text += QLatin1Char('[') + outline(model, index) + QLatin1Char(']');
        rows << text;
    }
    return rows.join(QLatin1Char(','));
}

// A tree as the views hold it: the model, its proxy sorted on column 0 descending, both
// checked by the item model tester.
struct Tree
{
    explicit Tree(bool withServerRoot)
    {
        // Has to come before fill(): with a server root, the address books are placed below it,
        // and without one they sit at the top level.
        if (withServerRoot)
            model.createRootServerMailbox(QStringLiteral("Server Contacts"));
        model.updateLocalFolders();
        proxy.setSourceModel(&model);
        // Descending is the order the expected texts are written for. It puts Buddies first, and
        // folders of one kind still read from A to Z without regard to case: Family, friends,
        // Work.
        proxy.sort(0, Qt::DescendingOrder);
    }
    // Books of every kind, inserted as the books report them.
    void fill()
    {
        model.insertAddressBookFolder(folder(QStringLiteral("Work")));
        model.insertAddressBookFolder(folder(QStringLiteral("Family")));
        model.insertAddressBookFolder(folder(QStringLiteral("Family/Kids")));
        model.insertAddressBookFolder(folder(QStringLiteral("friends")));
        model.insertDomainBookFolder(folder(QStringLiteral("Staff")));
        model.insertDomainBookFolder(folder(QStringLiteral("$domain$")));
        model.insertDirectoryBookFolder(folder(QStringLiteral("Team")));
    }

    ContactsFolderModel model;
    ContactsFolderProxyModel proxy;
    QAbstractItemModelTester modelTester { &model, QAbstractItemModelTester::FailureReportingMode::QtTest };
    QAbstractItemModelTester proxyTester { &proxy, QAbstractItemModelTester::FailureReportingMode::QtTest };
};

} // namespace

// Most tests build a Tree, change it through the model and compare the outline of the proxy. The
// local address book and the language are shared by the whole process, so the tests that change
// them undo it through scope guards, which also run when a check fails and leaves the function
// early.
class TestContactsFolderModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two cases differ in where the address books go: between the domain folders and Simple
    // Address Books, or together below Server Contacts at the very end. The other branches keep
    // their places.
    void booksLandInTheirBranchesInViewOrder_data()
    {
        QTest::addColumn<bool>("withServerRoot");
        QTest::addColumn<QString>("expected");
        QTest::newRow("without server root")
            << false
            << QStringLiteral(
                   "Buddies,$domain$,Staff,Family[Kids],friends,Work,Simple Address Books[Team],Local Contacts");
        QTest::newRow("with server root") << true
                                          << QStringLiteral("Buddies,$domain$,Staff,Simple Address Books[Team],Local "
                                                            "Contacts,Server Contacts[Family[Kids],friends,Work]");
    }
    void booksLandInTheirBranchesInViewOrder()
    {
        QFETCH(bool, withServerRoot);
        QFETCH(QString, expected);
        Tree tree(withServerRoot);
        tree.fill();
        QCOMPARE(outline(tree.proxy), expected);

        // A book whose name nests below another sits under it, whichever way the tree is cut.
        const QModelIndex kids = tree.model.mailboxItemIndex(QStringLiteral("Family/Kids"));
        // Looked up by full name in the source model, so neither the sorting nor the presence of a
        // server root affects the result.
        QCOMPARE(kids.parent(), tree.model.mailboxItemIndex(QStringLiteral("Family")));
    }

    void eachNodeAnswersItsFolderType()
    {
        Tree tree(true);
        tree.fill();
        // Looks folders up by full name, not by the text shown: the local root is found through
        // localMailboxName() although it is displayed as "Local Contacts".
        const auto typeOf = [&](const QString& name) {
            return tree.model.mailboxItemIndex(name).data(ContactsFolderModel::FolderTypeRole);
        };
        QCOMPARE(typeOf(QStringLiteral("Buddies")).toInt(), int(ContactFolderItem::Roster));
        QCOMPARE(typeOf(QStringLiteral("Staff")).toInt(), int(ContactFolderItem::Domain));
        QCOMPARE(typeOf(QStringLiteral("Family/Kids")).toInt(), int(ContactFolderItem::Address));
        QCOMPARE(typeOf(BaseMailboxItem::localMailboxName()).toInt(), int(ContactFolderItem::Address));
        QCOMPARE(typeOf(QStringLiteral("Simple Address Books")).toInt(), int(ContactFolderItem::Directory));
        QCOMPARE(typeOf(QStringLiteral("Team")).toInt(), int(ContactFolderItem::Directory));
        // The server root is a plain node: no type of its own.
        QVERIFY(!typeOf(BaseMailboxItem::rootServerName()).isValid());
        // A row without item is reported and answers nothing.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("baseMailboxItem")));
        // The invalid index has no item behind it. The expected critical message must be
        // registered before this call.
        QVERIFY(!tree.model.data(QModelIndex(), ContactsFolderModel::FolderTypeRole).isValid());
        QCOMPARE(tree.model.rosterRoot()->fullName(), QStringLiteral("Buddies"));
        QCOMPARE(tree.model.directoryRoot()->fullName(), QStringLiteral("Simple Address Books"));
        QCOMPARE(tree.model.rosterRoot()->getObjectState(), Kestrune::Environment::osSynced);
    }

    // The first domain folder becomes the root and later ones do not displace it, except
    // "$domain$", which takes over whenever it arrives. With Staff, $domain$, Board the root goes
    // from Staff to $domain$ and stays there.
    void domainRootIsTheDomainFolderOrTheFirstOne_data()
    {
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QString>("root");
        QTest::newRow("none") << QStringList {} << QString();
        QTest::newRow("first wins") << QStringList { "Staff", "Board" } << QStringLiteral("Staff");
        QTest::newRow("$domain$ after others")
            << QStringList { "Staff", "$domain$", "Board" } << QStringLiteral("$domain$");
        QTest::newRow("$domain$ first") << QStringList { "$domain$", "Staff" } << QStringLiteral("$domain$");
    }
    void domainRootIsTheDomainFolderOrTheFirstOne()
    {
        QFETCH(QStringList, inserted);
        QFETCH(QString, root);
        Tree tree(false);
        for (const QString& name : inserted)
            tree.model.insertDomainBookFolder(folder(name));
        // Without a domain folder domainRoot() is null, which is turned into an empty string here
        // so that the "none" case can share the comparison.
        QCOMPARE(tree.model.domainRoot() ? tree.model.domainRoot()->fullName() : QString(), root);
    }

    // The Tree constructor has already read the local folders once, so these are the second and
    // third reading. Each must replace the branch instead of adding another.
    void localBranchIsReplacedNotDuplicated()
    {
        Tree tree(false);
        tree.fill();
        const QString before = outline(tree.proxy);
        tree.model.updateLocalFolders();
        tree.model.updateLocalFolders();
        QCOMPARE(outline(tree.proxy), before);
        // Guards the comparison above, which would also hold if the first outline were already
        // wrong: the branch must exist exactly once from the start.
        QCOMPARE(before.count(QStringLiteral("Local Contacts")), 1);
        const QModelIndex local = tree.model.mailboxItemIndex(BaseMailboxItem::localMailboxName());
        QVERIFY(local.isValid());
        // The local root is marked to be left out of synchronization, unlike the roster root,
        // whose state is osSynced.
        QCOMPARE(local.data(BaseMailboxItemModel::ObjectStateRole).toInt(), int(Kestrune::Environment::osIgnoreSync));
    }

    // The folders of the local address book sit under the local root as domain folders, and
    // the branch is read again when a new copy of the local database is in place.
    // The made-up roots are named in the interface language, and renamed by a language switch
    // (the page stays open across it).
    void aLanguageSwitchRenamesTheMadeUpRoots()
    {
        Tree tree(false);
        // Outlines the model itself and not the proxy, so the roots appear in the model's own
        // order.
        QCOMPARE(outline(tree.model), QStringLiteral("Buddies,Simple Address Books,Local Contacts"));
        LanguageManager& languages = LanguageManager::instance();
        const QString before = languages.currentLanguage();
        languages.setCurrentLanguage(QStringLiteral("German"));
        // The language manager is shared by all tests and the others expect the English names, so
        // the old language must come back even if the comparison below fails.
        auto restore = qScopeGuard([&] { languages.setCurrentLanguage(before); });
        // The tree was built before the switch, so the existing nodes must have taken the new
        // names without being asked to reload.
        QCOMPARE(outline(tree.model), QStringLiteral("Freunde,Einfache Adressb\u00fccher,Lokale Kontakte"));
    }

    void localFoldersJoinTheLocalBranch()
    {
        LocalAddressBook::instance()->init();
        const QSqlDatabase local = LocalAddressBook::instance()->dbEngine();
        QSqlQuery query(local);
        // Starts from an empty table, so that folders left by an earlier run cannot appear in the
        // outline.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM DomainFolder")));
        // The other trees of this test have no local folders.
        const auto emptied
            = qScopeGuard([local]() { QSqlQuery(local).exec(QStringLiteral("DELETE FROM DomainFolder")); });
        // The part before the slash places the folder under the local root, and just "People" is
        // displayed. The row must be stored before the Tree is built, because its constructor
        // reads the local folders.
        QVERIFY(query.exec(QStringLiteral(
            "INSERT INTO DomainFolder (BaseDN, Name, Cookie) VALUES ('', 'MRLN-LOCAL-MAILBOX/People', '')")));
        Tree tree(false);
        QCOMPARE(outline(tree.proxy), QStringLiteral("Buddies,Simple Address Books,Local Contacts[People]"));
        const QModelIndex people = tree.model.mailboxItemIndex(QStringLiteral("MRLN-LOCAL-MAILBOX/People"));
        // The child is a domain folder although the local root above it answers Address.
        QCOMPARE(people.data(ContactsFolderModel::FolderTypeRole).toInt(), int(ContactFolderItem::Domain));
        QCOMPARE(people.data(BaseMailboxItemModel::ObjectStateRole).toInt(), int(Kestrune::Environment::osIgnoreSync));

        QVERIFY(query.exec(QStringLiteral(
            "INSERT INTO DomainFolder (BaseDN, Name, Cookie) VALUES ('', 'MRLN-LOCAL-MAILBOX/Rooms', '')")));
        // The new row reaches the tree through this call, which reads the table again. People must
        // still be there once, beside Rooms.
        tree.model.updateLocalFolders();
        QCOMPARE(outline(tree.proxy), QStringLiteral("Buddies,Simple Address Books,Local Contacts[People,Rooms]"));
    }

    // None switches the filter off and gives the full tree. With Address, Server Contacts stays
    // visible although it has no type of its own, because its children match. With Domain, Local
    // Contacts disappears, since it is of the type Address and has no domain folders below it
    // here.
    void filterByFolderTypeKeepsAncestors_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("None") << int(ContactFolderItem::None)
                              << QStringLiteral("Buddies,$domain$,Staff,Simple Address Books[Team],Local "
                                                "Contacts,Server Contacts[Family[Kids],friends,Work]");
        QTest::newRow("Address") << int(ContactFolderItem::Address)
                                 << QStringLiteral("Local Contacts,Server Contacts[Family[Kids],friends,Work]");
        QTest::newRow("Domain") << int(ContactFolderItem::Domain) << QStringLiteral("$domain$,Staff");
        QTest::newRow("Directory") << int(ContactFolderItem::Directory) << QStringLiteral("Simple Address Books[Team]");
        QTest::newRow("Roster") << int(ContactFolderItem::Roster) << QStringLiteral("Buddies");
    }
    void filterByFolderTypeKeepsAncestors()
    {
        QFETCH(int, type);
        QFETCH(QString, expected);
        Tree tree(true);
        tree.fill();
        // The data column holds an int, hence the cast back to the enum.
        tree.proxy.setFilterFolderType(ContactFolderItem::FolderType(type));
        QCOMPARE(outline(tree.proxy), expected);
        // The base proxy's search still applies on top of the type.
        tree.proxy.setFilterSearchString(QStringLiteral("kid"));
        // Kids may be visible just where the type filter had kept it: the search narrows the
        // result further and does not bring back what the type removed. For Domain, for example,
        // both sides are false.
        QCOMPARE(outline(tree.proxy).contains(QStringLiteral("Kids")), expected.contains(QStringLiteral("Kids")));
    }

    void booksComeAndGo()
    {
        Tree tree(false);
        tree.fill();
        // Removes the whole branch: Kids goes together with Family. Deleting Team leaves its
        // parent in place without children, and an unknown name changes nothing.
        tree.model.deleteMailbox(QStringLiteral("Family"));
        tree.model.deleteMailbox(QStringLiteral("Team"));
        tree.model.deleteMailbox(QStringLiteral("No such book"));
        QCOMPARE(outline(tree.proxy),
            QStringLiteral("Buddies,$domain$,Staff,friends,Work,Simple Address Books,Local Contacts"));
        // A folder added after the deletions is sorted into its place, before "friends", and not
        // appended.
        tree.model.insertAddressBookFolder(folder(QStringLiteral("Alumni")));
        QCOMPARE(outline(tree.proxy),
            QStringLiteral("Buddies,$domain$,Staff,Alumni,friends,Work,Simple Address Books,Local Contacts"));
    }

    // The tree of an account is filled from the books its contacts manager loaded from the
    // account's database, and follows the folders those books add and drop later.
    void anAccountsTreeFollowsItsBooks()
    {
        QTemporaryDir dir;
        QVERIFY(AgentManager::instance()->init(dir.path(), false));
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        DomainBook::registerBook();
        DirectoryBook::registerBook();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("tree@example.test"));
        Kestrune::Environment::XIMSSAgent agent(info);
        auto* contacts = new ContactsManager(&agent);
        const QSqlDatabase db = contacts->getDbEngine();
        // Both folders are written before the manager is initialized, so that the books find them
        // in the database when they load.
        QVERIFY(AddressBookFolderDbProvider(db).insert(folder(QStringLiteral("Work"))));
        QVERIFY(DomainFolderDbProvider(db).insert(QSharedPointer<DomainFolder>::create(QStringLiteral("Staff"))));
        agent.attachPlugin(contacts);
        contacts->initialize();

        std::unique_ptr<ContactsFolderModel> model(
            ContactsFolderModel::createContactsFolderModel(&agent, false, nullptr));
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ContactsFolderProxyModel proxy;
        proxy.setSourceModel(model.get());
        proxy.sort(0, Qt::DescendingOrder);
        // Work and Staff come from the database. Simple Address Books is still empty because no
        // directory folder has been created yet.
        QCOMPARE(outline(proxy), QStringLiteral("Buddies,Staff,Work,Simple Address Books,Local Contacts"));
        QCOMPARE(model->domainRoot()->fullName(), QStringLiteral("Staff"));
        QCOMPARE(model->mailboxItemIndex(QStringLiteral("Staff")).data(ContactsFolderModel::FolderTypeRole).toInt(),
            int(ContactFolderItem::Domain));

        auto* domain = qobject_cast<DomainBook*>(contacts->getDomainBook());
        auto* directory = qobject_cast<DirectoryBook*>(contacts->getDirectoryBook());
        // qobject_cast gives null if a book is of another class, so both pointers are checked
        // before they are used.
        QVERIFY(domain && directory);
        // Adds "$domain$" while Staff is the domain root, so the root has to move in a live tree
        // too. The outline is compared without waiting, which means the change must reach the
        // proxy within the call.
        domain->createFolderLocal(DirectoryBookInfo(QStringLiteral("$domain$"), QString()));
        directory->createReader(QStringLiteral("Team"), folder(QStringLiteral("Team")));
        QCOMPARE(
            outline(proxy), QStringLiteral("Buddies,$domain$,Staff,Work,Simple Address Books[Team],Local Contacts"));
        QCOMPARE(model->domainRoot()->fullName(), QStringLiteral("$domain$"));

        // Staff is no longer the root at this point, so removing it leaves "$domain$" as the one
        // domain folder. Removing Team empties the directory branch but keeps its root.
        domain->removeFolderLocal(DirectoryBookInfo(QStringLiteral("Staff"), QString()));
        directory->removeLocalFolder(QStringLiteral("Team"));
        QCOMPARE(outline(proxy), QStringLiteral("Buddies,$domain$,Work,Simple Address Books,Local Contacts"));
    }

    // Pins the number behind each name, so reordering or inserting enum values is noticed. The
    // test converts in both directions.
    void folderTypeKeyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::newRow("None") << QStringLiteral("None") << 0;
        QTest::newRow("Roster") << QStringLiteral("Roster") << 1;
        QTest::newRow("Domain") << QStringLiteral("Domain") << 2;
        QTest::newRow("Address") << QStringLiteral("Address") << 3;
        QTest::newRow("Directory") << QStringLiteral("Directory") << 4;
    }
    void folderTypeKeyNames()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QCOMPARE(int(ContactFolderItem::fromQString(name)), value);
        QCOMPARE(ContactFolderItem::toQString(ContactFolderItem::FolderType(value)), name);
    }
    // Names are matched with regard to case: "directory" gives None although "Directory" is 4. In
    // the other direction a number outside 0 to 4, such as 9, gives an empty string.
    void unknownKeyNamesAreNone()
    {
        QCOMPARE(ContactFolderItem::fromQString(QStringLiteral("Folder")), ContactFolderItem::None);
        QCOMPARE(ContactFolderItem::fromQString(QStringLiteral("directory")), ContactFolderItem::None);
        QVERIFY(ContactFolderItem::toQString(ContactFolderItem::FolderType(9)).isEmpty());
    }
};

QTEST_MAIN(TestContactsFolderModel)
#include "tst_contactsfoldermodel.moc"
