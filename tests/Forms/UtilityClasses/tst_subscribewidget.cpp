// The folder subscription panel against the storage manager of alice, signed in to the loopback
// server, where bob shares folders with her: real typing, Return and clicks, and the
// subscriptions the server keeps.

#include "ControlsTestSupport.h"

#include "../../Management/Agent/Support/AgentTestSupport.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

using Kestrune::Environment::XIMSSAgent;

// Takes the subscription panel through its whole path: a user name is typed, the storage manager
// fetches what that user shares, the folders appear as a tree with boxes, and the button turns the
// boxes into subscriptions on the server. The tests look at both ends, the widgets and the
// server's own list. They share one server, one agent and one manager, so init() first brings
// alice back to no subscriptions, and a test then calls subscribe() for those it needs.
class SubscribeWidgetTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed from the last to the first, so the agent goes before its accounts
    // database, the server and the directory.
    QTemporaryDir m_dir;
    XimssTest::XimssTestServer m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<XIMSSAgent> m_agent;
    // Not deleted here: it is created with the agent and attached to it.
    StorageManager* m_storage = nullptr;

    // What the server holds for alice, which may run ahead of or behind the manager's tree. The
    // fixture must be loaded, since the account is looked up by name.
    QStringList subscriptions()
    {
        QStringList list;
        // The list is copied inside the callback, so nothing outside it refers to the server's
        // state.
        m_server.withState([&](XimssTest::ServerState& state) {
            list = XimssTest::ownCopy(state.findAccount(QStringLiteral("alice"))->fileSubscriptions);
        });
        return list;
    }

    /// Subscribes on the server and waits until the entries are in alice's tree.
    void subscribe(const QVector<QString>& paths)
    {
        m_storage->addSubscription(paths);
        for (const QString& path : paths) {
            // The tree follows the server with a delay, so each path is polled for up to ten
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(m_storage->findStorageFromRoot(path) != nullptr, 10000);
        }
    }

    // A shown panel for one test. The panel may close and delete itself, so the helpers below may
    // be used only while the widget pointer is set.
    struct Panel
    {
        explicit Panel(StorageManager* storage)
            : widget(SubscribeWidgetFactory::create(storage, nullptr))
        {
            widget->show();
        }
        // Frees a panel that is still open; after it has closed itself the pointer is null and the
        // delete does nothing.
        ~Panel() { delete widget.data(); }
        QPointer<SubscribeWidget> widget;
        QLineEdit* edit() const { return widget->form().searchWidget->getLineEdit(); }
        QString placeholder() const { return widget->form().lblPlaceholder->text(); }
        QWidget* page() const { return widget->form().stackedWidget->currentWidget(); }
        void ask(const QString& user)
        {
            QTest::keyClicks(edit(), user);
            QTest::keyClick(edit(), Qt::Key_Return);
        }
        // Keys are paths below the user's root, such as "A/B" for ~bob/A/B. A folder that is not
        // in the tree gives null, which the tests use to prove its absence.
        QTreeWidgetItem* item(const QString& key) const { return widget->folderItems().value(key); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication(true);
        // The contacts offered while typing come from the account's contacts database.
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ContactsDatabase::registerAccountPreparation();
        // bob shares A (with B), D (inside C, which he keeps) and Old with alice.
        QVERIFY(m_server.loadFixtureJson(R"({ "server": { "domain": "example.test" }, "accounts": [
            { "login": "alice", "password": "alice-password" },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example",
              "files": { "A/B/": {}, "C/D/": {}, "C/E/": {}, "Old/": {} },
              "fileAcls": { "A": { "alice": "r" }, "C/D": { "alice": "r" }, "Old": { "alice": "r" } } } ] })"));
        // The server listens before the account data is set, because the port is read from it
        // there.
        QVERIFY(m_server.listen());
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("subscribe-test-accounts"));
        m_agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        m_agent->initializeAccountData(info);
        // Created and attached before prepareState(), so the manager is in place when the sign-in
        // begins.
        m_storage = new StorageManager(m_agent.get());
        m_agent->attachPlugin(m_storage);
        QSignalSpy authorized(m_agent.get(), &XIMSSAgent::authorized);
        m_agent->prepareState();
        // wait() reports only signals that come after it is called, so one sent during
        // prepareState() has to be found by the count.
        QVERIFY(authorized.count() > 0 || authorized.wait(10000));
        // The account's own contacts plug-in when it has one (a second would take its database).
        ContactsManager* contacts = m_agent->getPlugin<ContactsManager>();
        const bool own = contacts == nullptr;
        if (own)
            contacts = new ContactsManager(m_agent.get());
        // The address is the bare login name "bob", which is what picking this contact later puts
        // into the field.
        auto bob = QSharedPointer<DomainPeer>::create("bob", "Bob Example");
        bob->setFolderName(QStringLiteral("example.test"));
        // As the manager is not attached yet when it was created here, the contact is stored
        // before the agent gets it.
        QVERIFY(DomainPeerDbProvider(contacts->getDbEngine()).insert(bob));
        if (own)
            m_agent->attachPlugin(contacts);
    }

    // Qt Test calls this before each test, for each data row too.
    void init()
    {
        // What the last test subscribed to is in the tree before it goes.
        for (const QString& path : subscriptions()) {
            // The server's list is matched against the tree first, because the removal below
            // starts from what the manager knows.
            QTRY_VERIFY_WITH_TIMEOUT(m_storage->findStorageFromRoot(path) != nullptr, 10000);
        }
        const QVector<QString> left = m_storage->subscriptionsFor(QStringLiteral("~bob"));
        if (!left.isEmpty()) {
            // The root is dropped with its folders: if ~bob/A is left over, both ~bob/A and ~bob
            // are removed.
            m_storage->removeSubscription(left + QVector<QString> { QStringLiteral("~bob") });
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_storage->subscriptionsFor(QStringLiteral("~bob")).isEmpty(), 10000);
        // The manager may be done before the server is, so both have to be empty before a test
        // starts. A failure prints what remained.
        QTRY_VERIFY2_WITH_TIMEOUT(subscriptions().isEmpty(), qPrintable(subscriptions().join(QLatin1Char(','))), 10000);
    }

    void askingShowsTheLoadingTextAndAnEmptyAnswerSaysSo()
    {
        Panel p(m_storage);
        QCOMPARE(p.placeholder(), p.widget->defaultPlaceholder());
        QTest::keyClicks(p.edit(), QStringLiteral("nobody"));
        // Typing alone brings up the matching contacts; folders are asked for on Return.
        QCOMPARE(p.page(), p.widget->form().treeViewContacts);
        QTest::keyClick(p.edit(), Qt::Key_Return);
        QCOMPARE(p.placeholder(), QStringLiteral("Donwloading list of available folders..."));
        // Checked right after Return without waiting, to catch the panel before the answer has
        // been handled.
        QVERIFY(p.widget->form().loadAnimation->isVisible());
        QTRY_COMPARE(p.placeholder(), QStringLiteral("This user hasn't shared any folders with you."));
        QVERIFY(!p.widget->form().loadAnimation->isVisible());
    }

    void sharedFoldersBecomeATreeWithBoxes()
    {
        // Subscribes to B but not to its parent A, so that the two boxes must differ.
        subscribe({ QStringLiteral("~bob/A/B"), QStringLiteral("~bob/Old") });
        Panel p(m_storage);
        p.ask(QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(p.page(), p.widget->form().frameFolders, 10000);
        QTreeWidget* tree = p.widget->form().treeWidgetFolders;
        QCOMPARE(tree->topLevelItemCount(), 3); // A, C and Old; bob's own E is not shown
        QVERIFY(!p.item("C/E"));
        // A box shows the subscription of its own folder only: a ticked child does not tick its
        // parent.
        QCOMPARE(p.item("A")->checkState(0), Qt::Unchecked);
        QCOMPARE(p.item("A/B")->checkState(0), Qt::Checked);
        QCOMPARE(p.item("A/B")->parent(), p.item("A"));
        // C itself is not shared; it appears because D needs a parent in the tree.
        QCOMPARE(p.item("C/D")->parent(), p.item("C"));
        QCOMPARE(p.item("Old")->checkState(0), Qt::Checked);

        // Tick D, untick the old one, subscribe.
        p.item("C/D")->setCheckState(0, Qt::Checked);
        p.item("Old")->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(p.widget->form().btnSubscribe, Qt::LeftButton);
        // The panel closes itself after subscribing, so its items must not be used from here on.
        QTRY_VERIFY(!p.widget);
        QTRY_VERIFY_WITH_TIMEOUT(subscriptions().contains(QStringLiteral("~bob/C/D")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!subscriptions().contains(QStringLiteral("~bob/Old")), 10000);
        const auto now = subscriptions();
        // B was ticked before and left alone, so it must survive the change.
        QVERIFY(now.contains(QStringLiteral("~bob/A/B")));
        // Subscribing to D must not bring in C, which only serves as its parent.
        QVERIFY(!now.contains(QStringLiteral("~bob/C")));
    }

    void untickingEverythingDropsTheRootToo()
    {
        subscribe({ QStringLiteral("~bob/A") });
        Panel p(m_storage);
        p.ask(QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(p.page(), p.widget->form().frameFolders, 10000);
        // Only A was subscribed; unticking the others changes nothing but makes sure that no box
        // is left ticked.
        for (const QString& key : { QStringLiteral("A"), QStringLiteral("A/B"), QStringLiteral("Old") }) {
            p.item(key)->setCheckState(0, Qt::Unchecked);
        }
        p.item("C/D")->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(p.widget->form().btnSubscribe, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(subscriptions().isEmpty(), 10000);
        // With the last folder gone, the user's own root entry has to leave the tree as well.
        QTRY_VERIFY_WITH_TIMEOUT(!m_storage->findStorageFromRoot(QStringLiteral("~bob")), 10000);
    }

    void typingAgainDropsAPendingAnswer()
    {
        Panel p(m_storage);
        // Connected before the question is asked, so an early answer is counted too.
        QSignalSpy answered(m_storage, &StorageManager::sharedReceived);
        p.ask(QStringLiteral("bob"));
        // One more key changes the name after the question has gone out, so the answer now belongs
        // to a name that is no longer in the field.
        QTest::keyClick(p.edit(), Qt::Key_X);
        QVERIFY(answered.count() > 0 || answered.wait(10000)); // the answer came, after the typing
        // The answer has been received but must not replace the contacts page or fill the tree.
        QCOMPARE(p.page(), p.widget->form().treeViewContacts);
        QVERIFY(p.widget->folderItems().isEmpty());
    }

    void anErrorIsShownInThePlaceholder()
    {
        // The walk itself reports nothing: a failure the storage reports meanwhile shows.
        Panel p(m_storage);
        p.ask(QStringLiteral("bob"));
        // The fixture has no folder Gone, so reading it fails, and the panel shows the error with
        // the path in it.
        m_storage->readFileInfo(QStringLiteral("~bob/Gone"), false);
        QTRY_COMPARE_WITH_TIMEOUT(p.placeholder(), QStringLiteral("Error getting user folders: ~bob/Gone"), 10000);
        QVERIFY(!p.widget->form().loadAnimation->isVisible());
    }

    void pickingAContactAsksForTheirFolders()
    {
        Panel p(m_storage);
        QTest::keyClicks(p.edit(), QStringLiteral("Bob"));
        QTreeView* contacts = p.widget->form().treeViewContacts;
        // The contact stored in initTestCase() is the one match.
        QTRY_COMPARE(contacts->model()->rowCount(), 1);
        QTest::mouseClick(
            contacts->viewport(), Qt::LeftButton, {}, contacts->visualRect(contacts->model()->index(0, 0)).center());
        // The click fills in the contact's address, not the name "Bob Example", and asks for the
        // folders without Return.
        QCOMPARE(p.edit()->text(), QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(p.page(), p.widget->form().frameFolders, 10000);
    }

    // The demo's contact of bob is "bob@example.test", while alice's subscriptions name him
    // "~bob": his folder she is subscribed to is ticked, and a new one joins "~bob" (no second
    // root "~bob@example.test").
    void anAddressOfTheOwnDomainAsksForTheSubscribedUser()
    {
        subscribe({ QStringLiteral("~bob/Old") });
        Panel p(m_storage);
        // The domain is written in another case than in the account, yet must count as the same
        // one.
        p.ask(QStringLiteral("bob@Example.TEST"));
        // The field is rewritten at once, so the user is asked for by login name.
        QCOMPARE(p.edit()->text(), QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(p.page(), p.widget->form().frameFolders, 10000);
        QCOMPARE(p.item("Old")->checkState(0), Qt::Checked);
        p.item("A")->setCheckState(0, Qt::Checked);
        QTest::mouseClick(p.widget->form().btnSubscribe, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(subscriptions().contains(QStringLiteral("~bob/A")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_storage->findStorageFromRoot(QStringLiteral("~bob/A")), 10000);
        // No subscription may contain an "@": the new folder belongs under the root that is
        // already there.
        QCOMPARE(subscriptions().filter(QStringLiteral("@")), QStringList());
        QVERIFY(!m_storage->findStorageFromRoot(QStringLiteral("~bob@example.test")));
    }

    void sharingNameDropsOnlyTheOwnDomain_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("own domain") << "bob@example.test"
                                    << "bob";
        // The domain is compared without regard to case, while the part before it keeps its
        // capital: "Bob", not "bob".
        QTest::newRow("own domain, other case") << "Bob@EXAMPLE.test"
                                                << "Bob";
        QTest::newRow("other domain") << "carol@other.test"
                                      << "carol@other.test";
        // The address ends in the own domain, but what follows the "@" is "mail.example.test", so
        // nothing is cut.
        QTest::newRow("sub-domain") << "dan@mail.example.test"
                                    << "dan@mail.example.test";
        QTest::newRow("login name") << "bob"
                                    << "bob";
        // Cutting the domain here would leave an empty name, so the text stays whole.
        QTest::newRow("domain alone") << "@example.test"
                                      << "@example.test";
    }
    void sharingNameDropsOnlyTheOwnDomain()
    {
        QFETCH(QString, user);
        QFETCH(QString, name);
        Panel p(m_storage);
        // The own domain is that of alice's account, example.test.
        QCOMPARE(p.widget->sharingName(user), name);
    }

    void noManagerNoPanel()
    {
        // The critical message is required as well as tolerated: without it the test fails.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("manager")));
        // The factory answers a null manager with a null panel, so its callers have to check the
        // result.
        QVERIFY(!SubscribeWidgetFactory::create(static_cast<StorageManager*>(nullptr), nullptr));
    }
};

QTEST_MAIN(SubscribeWidgetTest)
#include "tst_subscribewidget.moc"
