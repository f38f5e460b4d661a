// The contacts tab against the loopback test server, reached through the settings window's
// "Contacts" entry under Modules: the main address book (only the account's own server
// address books, by exact full name), the server search and the domain directory, with their
// cloud buttons; Save writes own values or resets; the tab follows the store while open and
// is rebound to the account that is current at each load.

#include "ModuleTabsSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/ContactSettingsTab.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": {
        "EnableDomainBooks": "YES", "ServerSearch": "NO", "ContactsBox": "Contacts" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "mailboxes": [ { "name": "INBOX" }, { "name": "Contacts", "class": "IPF.Contact" },
              { "name": "Family", "class": "IPF.Contact" }, { "name": "Notes", "class": "IPF.StickyNote" } ],
          "prefs": { "ContactsBox": "Family", "ServerSearch": "yes" } },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example",
          "mailboxes": [ { "name": "INBOX" }, { "name": "Contacts", "class": "IPF.Contact" } ] }
    ] })";

using Window = TabWindow<ContactSettingsTab>;

const QStringList ContactPrefs { "ContactsBox", "ServerSearch", "EnableDomainBooks" };

QStringList offeredBooks(const ContactSettingsTab* tab)
{
    QStringList names;
    QVector<QModelIndex> pending { QModelIndex() };
    const ContactsFolderProxyModel& proxy = tab->folderProxy();
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < proxy.rowCount(parent); ++row) {
            names << proxy.index(row, 0, parent).data(BaseMailboxItemModel::FullNameRole).toString();
            pending << proxy.index(row, 0, parent);
        }
    }
    names.sort();
    return names;
}

QString selectedBook(const ContactSettingsTab* tab)
{
    return tab->form().cbDefaultMainFolder->selectedIndex().data(BaseMailboxItemModel::FullNameRole).toString();
}

} // namespace

class ContactSettingsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    PrefSettingsManager* prefs() const { return m_alice->getPlugin<PrefSettingsManager>(); }

    /// Another client of alice's stores (or, empty, removes) her "EnableDomainBooks": the server
    /// tells her session that her preferences changed.
    void setServerDomainBooks(const QString& value)
    {
        m_live.server.withState([&value](XimssTest::ServerState& state) {
            auto& own = state.findAccount(QStringLiteral("alice"))->prefs;
            if (value.isEmpty())
                own.remove(QStringLiteral("EnableDomainBooks"));
            else
                own.insert(QStringLiteral("EnableDomainBooks"),
                    XimssTest::XmlElement(QStringLiteral("EnableDomainBooks")).setText(value));
        });
        // The store takes the first notices for the answers to its own earlier saves (the
        // mail module's at the sign-in): the server tells until the store reads again.
        const QString expected = value.isEmpty() ? QStringLiteral("YES") : value;
        for (int notice = 0; notice < 5 && prefs()->value(QStringLiteral("EnableDomainBooks")) != expected; ++notice) {
            QVERIFY(m_live.server.queueMessage(
                m_alice->getConnectionInfo()->getSessionId(), XimssTest::XmlElement(QStringLiteral("prefsModified"))));
            if (MaerluneTest::waitFor(
                    [&] { return prefs()->value(QStringLiteral("EnableDomainBooks")) == expected; }, 2000))
                break;
        }
    }

    static void waitForBooks(Window& w)
    {
        QTRY_COMPARE_WITH_TIMEOUT(offeredBooks(w.tab).size(), 2, 10000);
        w.revert();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QTRY_VERIFY_WITH_TIMEOUT(prefs()->getIsFinishedReadPrefs(), 10000);
    }
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    void init() { m_live.server.clearRequests(); }

    void loadingShowsOwnValuesAndTheDefaultsGreyed()
    {
        Window w(SettingsTabType::Contacts);
        QVERIFY(w.tab);
        QCOMPARE(w.entryPath(), QStringLiteral("Modules/Contacts"));
        waitForBooks(w);
        const Ui_ContactSettingsTab& form = w.tab->form();
        // Only the account's own address books are offered.
        QCOMPARE(offeredBooks(w.tab), (QStringList { QStringLiteral("Contacts"), QStringLiteral("Family") }));
        QVERIFY(form.btnDefaultMainFolder->isChecked());
        QCOMPARE(selectedBook(w.tab), QStringLiteral("Family"));
        QVERIFY(form.btnDefaultServerSearch->isChecked());
        QVERIFY(!form.spacerServerSearch->isChecked()); // "yes" is not "YES"
        QVERIFY(!form.btnDefaultEnableDomainBooks->isChecked());
        QVERIFY(!form.spacerEnableDomainBooks->isEnabled());
        QVERIFY(form.spacerEnableDomainBooks->isChecked());

        // Off, the main folder shows the default book, greyed.
        QTest::mouseClick(form.btnDefaultMainFolder, Qt::LeftButton);
        QVERIFY(!form.cbDefaultMainFolder->isEnabled());
        QCOMPARE(selectedBook(w.tab), QStringLiteral("Contacts"));
        QCOMPARE(prefWrites(m_live, ContactPrefs), QStringList());
    }

    void theTabFollowsTheStoreWhileOpenAndOnlyTheCurrentAccounts()
    {
        Window w(SettingsTabType::Contacts);
        waitForBooks(w);
        const Ui_ContactSettingsTab& form = w.tab->form();
        // Another client turns the domain directory off: the server tells, the row follows.
        setServerDomainBooks(QStringLiteral("NO"));
        QTRY_COMPARE_WITH_TIMEOUT(prefs()->value(QStringLiteral("EnableDomainBooks")), QStringLiteral("NO"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(form.btnDefaultEnableDomainBooks->isChecked(), 10000);
        QVERIFY(!form.spacerEnableDomainBooks->isChecked());

        // With bob current, alice's store no longer reaches the tab.
        XIMSSAgent* bob = m_live.signIn(QStringLiteral("bob"));
        QVERIFY(bob);
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        QTRY_VERIFY_WITH_TIMEOUT(!form.btnDefaultEnableDomainBooks->isChecked(), 10000);
        prefs()->setValue(QStringLiteral("ServerSearch"), QStringLiteral("YES"), false);
        QCoreApplication::processEvents();
        QVERIFY(!form.btnDefaultServerSearch->isChecked());
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        QTRY_VERIFY_WITH_TIMEOUT(form.btnDefaultServerSearch->isChecked(), 10000);
        QVERIFY(form.spacerServerSearch->isChecked());
        prefs()->setValue(QStringLiteral("ServerSearch"), QStringLiteral("yes"), false);

        // The other client removes its value again: the row returns to the default.
        setServerDomainBooks(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!form.btnDefaultEnableDomainBooks->isChecked(), 10000);
    }

    void savingWritesOwnValuesAndResetsAndRevertShowsTheStore()
    {
        Window w(SettingsTabType::Contacts);
        waitForBooks(w);
        const Ui_ContactSettingsTab& form = w.tab->form();
        // Unchanged: only the lower-case "yes", shown off, is written as "NO".
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(
            prefWrites(m_live, ContactPrefs), QStringList { QStringLiteral("<ServerSearch>NO</ServerSearch>") }, 10000);

        // The domain directory off as an own value, the main folder back to the default (a reset
        // reaches the store a moment after the own values).
        m_live.server.clearRequests();
        QTest::mouseClick(form.btnDefaultEnableDomainBooks, Qt::LeftButton);
        flip(form.spacerEnableDomainBooks);
        QTest::mouseClick(form.btnDefaultMainFolder, Qt::LeftButton);
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, ContactPrefs),
            (QStringList { QStringLiteral("<EnableDomainBooks>NO</EnableDomainBooks>"),
                QStringLiteral("<ContactsBox>default</ContactsBox>") }),
            10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            serverPref(m_live, QStringLiteral("alice"), QStringLiteral("ContactsBox")), QString(), 10000);

        // An unsaved change goes with Revert.
        flip(form.spacerEnableDomainBooks);
        w.revert();
        QVERIFY(form.btnDefaultEnableDomainBooks->isChecked());
        QVERIFY(!form.spacerEnableDomainBooks->isChecked());

        // All buttons off: the own values are reset, the defaults already there are not sent.
        m_live.server.clearRequests();
        QTest::mouseClick(form.btnDefaultEnableDomainBooks, Qt::LeftButton);
        QTest::mouseClick(form.btnDefaultServerSearch, Qt::LeftButton);
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live, ContactPrefs),
            (QStringList { QStringLiteral("<ServerSearch>default</ServerSearch>"),
                QStringLiteral("<EnableDomainBooks>default</EnableDomainBooks>") }),
            10000);
    }

    void aBookNameInAnotherCaseSelectsNothingAndSavingKeepsIt()
    {
        Window w(SettingsTabType::Contacts);
        waitForBooks(w);
        prefs()->setValue(QStringLiteral("ContactsBox"), QStringLiteral("family"), false);
        QTRY_VERIFY(w.tab->form().btnDefaultMainFolder->isChecked());
        QVERIFY(!w.tab->form().cbDefaultMainFolder->selectedIndex().isValid());
        w.save();
        QCOMPARE(prefs()->value(QStringLiteral("ContactsBox")), QStringLiteral("family"));
        prefs()->setValueToDefault(QStringLiteral("ContactsBox"), false);
    }
};

QTEST_MAIN(ContactSettingsTest)
#include "tst_contactsettings.moc"
