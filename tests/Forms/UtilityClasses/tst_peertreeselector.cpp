// The contact picker pop-up and the tree combo box with real clicks and keys.

#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTreeView>

using Kestrune::Environment::XIMSSAgent;

// Opens the contact picker pop-up on a contacts database with three people and checks, through
// synthesized keys and clicks, what its signals carry once Done or Escape ends it. The database is
// filled once before the first test, and each picker test then opens its own pop-up on the shared
// agent. Rows are found by their full text, "Name <address>", while the signals hand on bare
// addresses. The last test needs no agent and drives the tree combo box on a small item model.
class PeerTreeSelectorTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Declared after m_dir, so the agent is destroyed before the temporary directory is removed.
    std::unique_ptr<XIMSSAgent> m_agent;

    struct Picker
    {
        // The body runs after the spies below are connected, so signals sent while the pop-up is
        // being shown are recorded too.
        Picker(XIMSSAgent* agent, bool single)
            : widget(new PeerTreeSelectorWidget(agent, nullptr))
        {
            widget->setSingleSelectionMode(single);
            widget->resize(300, 300);
            widget->showAt(QPoint(10, 10));
        }
        // A pop-up that was closed has set the QPointer to null, and deleting null does nothing;
        // one that is still open is freed here.
        ~Picker() { delete widget.data(); }
        // Must stay ahead of the spies: members are initialised in the order of declaration, and
        // the spies read this pointer.
        QPointer<PeerTreeSelectorWidget> widget;
        QSignalSpy texts { widget.data(), &PeerTreeSelectorWidget::peerSelectedText };
        QSignalSpy peers { widget.data(), &PeerTreeSelectorWidget::peersSelected };
        QSignalSpy one { widget.data(), &PeerTreeSelectorWidget::peerSelected };
        QListView* list() const { return widget->form().listViewContacts; }
        void clickRow(const QString& text)
        {
            const QModelIndexList found
                = list()->model()->match(list()->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
            // QVERIFY returns from this helper only: a missing row marks the test as failed and
            // skips the click, while the caller runs on.
            QVERIFY(!found.isEmpty());
            // An item view takes mouse events on its viewport, and visualRect is given in the
            // viewport's coordinates.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(found.first()).center());
        }
        void done() { QTest::mouseClick(widget->form().btnDone, Qt::LeftButton); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication(true);
        // The account's contacts database, laid out as its manager prepares it, holds the
        // book the picker searches.
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        // Registered before the manager below is created and asked for its database.
        ContactsDatabase::registerAccountPreparation();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("me@example.test"));
        m_agent = std::make_unique<XIMSSAgent>(info);
        auto* contacts = new ContactsManager(m_agent.get());
        const QSqlDatabase db = contacts->getDbEngine();
        auto ann = QSharedPointer<DomainPeer>::create("ann@example.test", "Ann");
        ann->setFolderName(QStringLiteral("example.test"));
        QVERIFY(DomainPeerDbProvider(db).insert(ann));
        for (const QString& name : { QStringLiteral("Bo"), QStringLiteral("Cy") }) {
            auto card = QSharedPointer<AddressPeer>::create(name.toLower() + QStringLiteral("@example.test"), name);
            card->setFolderName(QStringLiteral("Contacts"));
            QVERIFY(AddressPeerDbProvider(db).insert(card));
        }
        // Attached only after the rows are in, so the contacts are there before the agent gets its
        // plug-in.
        m_agent->attachPlugin(contacts);
    }

    void doneWithoutAnythingJustCloses()
    {
        Picker p(m_agent.get(), false);
        p.done();
        // QTRY_VERIFY keeps the event loop running, which a deferred deletion needs, until the
        // QPointer turns null.
        QTRY_VERIFY(!p.widget);
    }

    void doneWithTypedTextOffersThatText()
    {
        Picker p(m_agent.get(), true);
        QTest::keyClicks(p.widget->form().editSearch, QStringLiteral("zed@elsewhere.org"));
        // With no row to pick, the typed text is all that Done can hand on.
        QCOMPARE(p.list()->model()->rowCount(), 0);
        p.done();
        QCOMPARE(p.texts.count(), 1);
        QCOMPARE(p.texts.first().first().toStringList(), QStringList { "zed@elsewhere.org" });
        // The same choice goes out twice: as a list of strings, and as Peer objects whose address
        // is the typed text.
        const auto peers = p.peers.first().first().value<QList<QSharedPointer<Peer>>>();
        QCOMPARE(peers.size(), 1);
        QCOMPARE(peers.first()->getPeer(), QStringLiteral("zed@elsewhere.org"));
    }

    void singleChoice()
    {
        Picker p(m_agent.get(), true);
        QTest::keyClicks(p.widget->form().editSearch, QStringLiteral("bo"));
        QTRY_COMPARE(p.list()->model()->rowCount(), 1);
        p.clickRow(QStringLiteral("Bo <bo@example.test>"));
        // peerSelected is sent at the click, before Done is pressed.
        QCOMPARE(p.one.count(), 1);
        p.done();
        QCOMPARE(p.texts.first().first().toStringList(), QStringList { "bo@example.test" });
    }

    void multipleChoiceTogglesPickedContacts()
    {
        Picker p(m_agent.get(), false);
        QTest::keyClicks(p.widget->form().editSearch, QStringLiteral("example"));
        // None of the three names contains "example", so Bo and Cy are found by their addresses.
        QTRY_COMPARE(p.list()->model()->rowCount(), 3);
        p.clickRow(QStringLiteral("Ann <ann@example.test>"));
        p.clickRow(QStringLiteral("Cy <cy@example.test>"));
        p.clickRow(QStringLiteral("Ann <ann@example.test>")); // unpicked again
        // Unpicking counts as well: the picks go from Ann to Ann and Cy to Cy alone, with a signal
        // at each click.
        QCOMPARE(p.one.count(), 3);
        p.done();
        QCOMPARE(p.texts.count(), 1);
        QCOMPARE(p.texts.first().first().toStringList(), QStringList { "cy@example.test" });
        QTRY_VERIFY(!p.widget);
    }

    void aPickOutlivesANewSearch()
    {
        // The list is read again as the search changes (its selection goes with it); what the
        // user picked is what Done hands on, not the search text.
        Picker p(m_agent.get(), false);
        QTest::keyClicks(p.widget->form().editSearch, QStringLiteral("example"));
        QTRY_COMPARE(p.list()->model()->rowCount(), 3);
        p.clickRow(QStringLiteral("Cy <cy@example.test>"));
        // setText replaces the whole search at once; typed keys would be added to "example"
        // instead.
        p.widget->form().editSearch->setText(QStringLiteral("bo"));
        QTRY_COMPARE(p.list()->model()->rowCount(), 1);
        p.done();
        QCOMPARE(p.texts.count(), 1);
        QCOMPARE(p.texts.first().first().toStringList(), QStringList { "cy@example.test" });
        const auto peers = p.peers.first().first().value<QList<QSharedPointer<Peer>>>();
        QCOMPARE(peers.size(), 1);
        QCOMPARE(peers.first()->getPeer(), QStringLiteral("cy@example.test"));
    }

    void escapeClosesWithoutSignals()
    {
        Picker p(m_agent.get(), false);
        QTest::keyClick(p.widget.data(), Qt::Key_Escape);
        QTRY_VERIFY(!p.widget);
        // The spies keep their own records, so they can still be read after the pop-up is gone.
        QCOMPARE(p.texts.count() + p.peers.count(), 0);
    }

    void theTreeComboKeepsAnItemTwoLevelsDeep()
    {
        // Declared before the combo box, so the model outlives the view that points to it.
        QStandardItemModel model;
        auto* root = new QStandardItem(QStringLiteral("Mail"));
        auto* child = new QStandardItem(QStringLiteral("Projects"));
        auto* deep = new QStandardItem(QStringLiteral("Maerlune"));
        child->appendRow(deep);
        root->appendRow(child);
        model.appendRow(root);
        model.appendRow(new QStandardItem(QStringLiteral("Calendar")));
        TreeComboBox combo;
        combo.setModel(&model);
        combo.show();
        // There is no column -1, and asking to hide it must leave column 0 visible.
        combo.hideColumn(-1);
        QVERIFY(!combo.treeView()->isColumnHidden(0));

        combo.showPopup();
        combo.expandAll();
        // The item is made current while the pop-up is open, and the choice is read after it
        // closes. A plain QComboBox lists the children of one parent, so an item below Mail and
        // Projects is the hard case.
        combo.treeView()->setCurrentIndex(deep->index());
        combo.hidePopup();
        QCOMPARE(combo.selectedIndex(), deep->index());
        QCOMPARE(combo.selectedData(Qt::DisplayRole).toString(), QStringLiteral("Maerlune"));
        QCOMPARE(combo.currentText(), QStringLiteral("Maerlune"));

        // An angle of -120 is one notch down. A plain combo box may step to another row on it;
        // here the selection has to stay.
        QWheelEvent wheel(QPointF(5, 5), combo.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
        QCOMPARE(combo.selectedIndex(), deep->index());

        // Row 1 of the top level is Calendar, chosen here without opening the pop-up.
        combo.selectIndex(model.index(1, 0));
        QCOMPARE(combo.currentText(), QStringLiteral("Calendar"));
    }
};

QTEST_MAIN(PeerTreeSelectorTest)
#include "tst_peertreeselector.moc"
