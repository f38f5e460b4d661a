// The folder subscription panel against the storage manager's shared folders (the storage
// stand-in keeps them in memory), with real typing, Return and clicks.

#include "ControlsTestSupport.h"

#include "UtilityClasses/AppButton.h"
#include "UtilityClasses/LoadingWidget.h"
#include "UtilityClasses/SearchWidgetBase.h"
#include "UtilityClasses/SubscribeWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

using Kestrune::Environment::XIMSSAgent;

class SubscribeWidgetTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<XIMSSAgent> m_agent;
    StorageManager* m_storage = nullptr;

    struct Panel
    {
        explicit Panel(StorageManager* storage)
            : widget(SubscribeWidgetFactory::create(storage, nullptr))
        {
            widget->show();
        }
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
        QTreeWidgetItem* item(const QString& key) const { return widget->folderItems().value(key); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication(true);
        // The contacts offered while typing come from the account's contacts database.
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ContactsDatabase::registerAccountPreparation();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("me@example.test"));
        m_agent = std::make_unique<XIMSSAgent>(info);
        auto* contacts = new ContactsManager(m_agent.get());
        auto bob = QSharedPointer<DomainPeer>::create("bob", "Bob Example");
        bob->setFolderName(QStringLiteral("example.test"));
        QVERIFY(DomainPeerDbProvider(contacts->getDbEngine()).insert(bob));
        m_agent->attachPlugin(contacts);
        m_storage = new StorageManager(m_agent.get());
        m_agent->attachPlugin(m_storage);
        m_storage->setSharedFolders(QStringLiteral("bob"),
            { QStringLiteral("~bob/A"), QStringLiteral("~bob/A/B"), QStringLiteral("~bob/C/D") });
    }

    void init()
    {
        m_storage->setSimulatedError(QString());
        m_storage->removeSubscription(m_storage->subscriptions());
    }

    void askingShowsTheLoadingTextAndAnEmptyAnswerSaysSo()
    {
        Panel p(m_storage);
        QCOMPARE(p.placeholder(), p.widget->defaultPlaceholder());
        QTest::keyClicks(p.edit(), QStringLiteral("nobody"));
        QCOMPARE(p.page(), p.widget->form().treeViewContacts);
        QTest::keyClick(p.edit(), Qt::Key_Return);
        QCOMPARE(p.placeholder(), QStringLiteral("Donwloading list of available folders..."));
        QVERIFY(p.widget->form().loadAnimation->isVisible());
        QTRY_COMPARE(p.placeholder(), QStringLiteral("This user hasn't shared any folders with you."));
        QVERIFY(!p.widget->form().loadAnimation->isVisible());
    }

    void sharedFoldersBecomeATreeWithBoxes()
    {
        m_storage->addSubscription({ QStringLiteral("~bob/A/B"), QStringLiteral("~bob/Old") });
        Panel p(m_storage);
        p.ask(QStringLiteral("bob"));
        QTRY_COMPARE(p.page(), p.widget->form().frameFolders);
        QTreeWidget* tree = p.widget->form().treeWidgetFolders;
        QCOMPARE(tree->topLevelItemCount(), 3); // A, C and the subscribed Old
        QCOMPARE(p.item("A")->checkState(0), Qt::Unchecked);
        QCOMPARE(p.item("A/B")->checkState(0), Qt::Checked);
        QCOMPARE(p.item("A/B")->parent(), p.item("A"));
        QVERIFY(!(p.item("C")->flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(p.item("C/D")->parent(), p.item("C"));
        QCOMPARE(p.item("Old")->checkState(0), Qt::Checked);

        // Tick D, untick the old one, subscribe.
        p.item("C/D")->setCheckState(0, Qt::Checked);
        p.item("Old")->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(p.widget->form().btnSubscribe, Qt::LeftButton);
        QTRY_VERIFY(!p.widget);
        const auto now = m_storage->subscriptions();
        QVERIFY(now.contains(QStringLiteral("~bob/C/D")));
        QVERIFY(now.contains(QStringLiteral("~bob/A/B")));
        QVERIFY(!now.contains(QStringLiteral("~bob/Old")));
        QVERIFY(!now.contains(QStringLiteral("~bob/C")));
    }

    void untickingEverythingDropsTheRootToo()
    {
        m_storage->addSubscription({ QStringLiteral("~bob"), QStringLiteral("~bob/A") });
        Panel p(m_storage);
        p.ask(QStringLiteral("bob"));
        QTRY_COMPARE(p.page(), p.widget->form().frameFolders);
        p.item("A")->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(p.widget->form().btnSubscribe, Qt::LeftButton);
        QVERIFY(m_storage->subscriptions().isEmpty());
    }

    void typingAgainDropsAPendingAnswer()
    {
        Panel p(m_storage);
        QSignalSpy answered(m_storage, &StorageManager::sharedReceived);
        p.ask(QStringLiteral("bob"));
        QTest::keyClick(p.edit(), Qt::Key_X);
        QVERIFY(answered.count() > 0 || answered.wait(5000)); // the answer came, after the typing
        QCOMPARE(p.page(), p.widget->form().treeViewContacts);
        QVERIFY(p.widget->folderItems().isEmpty());
    }

    void anErrorIsShownInThePlaceholder()
    {
        m_storage->setSimulatedError(QStringLiteral("Access denied"));
        Panel p(m_storage);
        p.ask(QStringLiteral("bob"));
        QTRY_COMPARE(p.placeholder(), QStringLiteral("Error getting user folders: Access denied"));
        QVERIFY(!p.widget->form().loadAnimation->isVisible());
    }

    void pickingAContactAsksForTheirFolders()
    {
        Panel p(m_storage);
        QTest::keyClicks(p.edit(), QStringLiteral("Bob"));
        QTreeView* contacts = p.widget->form().treeViewContacts;
        QTRY_COMPARE(contacts->model()->rowCount(), 1);
        QTest::mouseClick(
            contacts->viewport(), Qt::LeftButton, {}, contacts->visualRect(contacts->model()->index(0, 0)).center());
        QCOMPARE(p.edit()->text(), QStringLiteral("bob"));
        QTRY_COMPARE(p.page(), p.widget->form().frameFolders);
    }

    void noManagerNoPanel()
    {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("manager")));
        QVERIFY(!SubscribeWidgetFactory::create(static_cast<StorageManager*>(nullptr), nullptr));
    }
};

QTEST_MAIN(SubscribeWidgetTest)
#include "tst_subscribewidget.moc"
