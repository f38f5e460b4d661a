// The "Identities" tab against the loopback test server, under Mail: the account's own
// address, the stored "UserFrom" and "UserFroms" identities, the check mark on the default
// one, and a save that asks the server about each identity before storing it. The chosen
// identity is verified like the others and stored only when the server does not refuse it;
// a refused row is marked; a verification that cannot reach the server lets the address through.

#include "MailTabsTestSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/Identities/Identities.h"
#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesModel.h"
#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesValidator.h"
#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesWidget.h"

#include <LibUi/ToolbarButton.h>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <XimssTestServer/ServerState.h>

using namespace MainWindowTest;
using namespace MailTabsTest;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Address;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": { "EnableDomainBooks": "YES", "LimitAttachSize": "-1" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "refusedIdentityAddresses": [ "boss@example.test" ], "refusedIdentityNames": [ "The Boss" ],
          "prefs": { "UserFrom": "Alice Work <alice.work@example.test>",
                     "UserFroms": "<UserFroms><subValue>Sales &lt;sales@example.test&gt;</subValue><subValue>help@example.test</subValue></UserFroms>" },
          "mailboxes": [ { "name": "INBOX" } ] }
    ] })";

/// The rows as "[x] name <address>", "!" after a refused one.
QStringList rows(IdentitiesModel* model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        const bool checked = model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        texts << QStringLiteral("%1 %2 <%3>%4")
                     .arg(checked ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
                         model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
                         model->isInvalidRow(row) ? QStringLiteral(" !") : QString());
    }
    return texts;
}

} // namespace

class IdentitiesTabTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    SettingsTest::LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    PrefSettingsManager* prefs() const { return m_alice->getPlugin<PrefSettingsManager>(); }

    /// The command lines of the "cliExecute" requests the server got.
    QStringList commands() const
    {
        QStringList lines;
        for (const auto& request : m_live.server.requests())
            for (const auto& element : request.ximssRequests())
                if (element.name() == QLatin1String("cliExecute"))
                    lines << element.text();
        return lines;
    }

    /// Save through the window, and wait for the verification it started.
    static void saveAndWait(Window<IdentitiesWidget>& w)
    {
        QSignalSpy verified(w.tab, &IdentitiesWidget::verificationFinished);
        QCOMPARE(w.save(), QStringList { QStringLiteral("Success save: Settings have been saved") });
        QVERIFY(verified.count() > 0 || verified.wait(10000));
    }

    /// The server's copy of one of alice's preferences: its text, or its elements' texts.
    QString serverPref(const QString& name)
    {
        QString text;
        m_live.server.withState([&](XimssTest::ServerState& state) {
            const XimssTest::XmlElement element = state.accounts.value(QStringLiteral("alice")).prefs.value(name);
            text = element.text();
            for (const auto& child : element.children())
                text += child.text() + QLatin1Char('|');
        });
        return text;
    }

    void restoreStoredIdentities()
    {
        prefs()->setValue(QStringLiteral("UserFrom"), QStringLiteral("Alice Work <alice.work@example.test>"), true);
        prefs()->setValue(QStringLiteral("UserFroms"),
            Identities::userFromsXml({ Address(QStringLiteral("sales@example.test"), QStringLiteral("Sales")),
                Address(QStringLiteral("help@example.test"), QString()) }),
            true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QVERIFY(waitForAccount(m_alice, QStringLiteral("INBOX")));
    }
    void cleanupTestCase()
    {
        SettingsTest::LiveServer::removeAccounts();
        delete m_env;
    }
    void init()
    {
        restoreStoredIdentities();
        // The server has what the client has, so no write of the restore comes late.
        QTRY_VERIFY_WITH_TIMEOUT(serverPref(QStringLiteral("UserFrom")) == prefs()->value(QStringLiteral("UserFrom"))
                && serverPref(QStringLiteral("UserFroms"))
                    == QStringLiteral("Sales <sales@example.test>|help@example.test|"),
            10000);
        m_live.server.clearRequests();
        m_live.server.clearScriptsAndFaults();
    }

    void theTabListsTheOwnAddressThenTheStoredIdentitiesWithTheDefaultChecked()
    {
        Window<IdentitiesWidget> w(SettingsTabType::Identities);
        QVERIFY(w.tab);
        QCOMPARE(w.widget.treeView()->currentIndex().parent().data().toString(), QStringLiteral("Mail"));
        QCOMPARE(rows(w.tab->model()),
            (QStringList { "[ ] Alice Example <alice@example.test>", "[x] Alice Work <alice.work@example.test>",
                "[ ] Sales <sales@example.test>", "[ ]  <help@example.test>" }));
        // The own address can be neither removed nor edited; the others can.
        w.tab->tableView()->setCurrentIndex(w.tab->model()->index(0, 0));
        QVERIFY(!w.tab->removeButton()->isEnabled());
        QVERIFY(!(w.tab->model()->flags(w.tab->model()->index(0, 1)) & Qt::ItemIsEditable));
        w.tab->tableView()->setCurrentIndex(w.tab->model()->index(2, 0));
        QVERIFY(w.tab->removeButton()->isEnabled());
    }

    void savingVerifiesEveryIdentityAndStoresTheAcceptedOnes()
    {
        Window<IdentitiesWidget> w(SettingsTabType::Identities);
        IdentitiesModel* model = w.tab->model();
        // Given row 3 checked as the default identity,
        QVERIFY(model->setData(model->index(3, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!model->setData(model->index(3, 0), Qt::Unchecked, Qt::CheckStateRole));
        // when the user saves,
        saveAndWait(w);
        // then each identity was asked for, the chosen one first, and all are stored.
        QCOMPARE(commands(),
            (QStringList { "VERIFYACCOUNTIDENTITY \"alice@example.test\" FOR \"help@example.test\"",
                "VERIFYACCOUNTIDENTITY \"alice@example.test\" FOR \"Alice Work <alice.work@example.test>\"",
                "VERIFYACCOUNTIDENTITY \"alice@example.test\" FOR \"Sales <sales@example.test>\"" }));
        QTRY_COMPARE_WITH_TIMEOUT(
            prefs()->value(QStringLiteral("UserFrom")), QStringLiteral("help@example.test"), 10000);
        // The two preferences may travel in two stores: the second can still be on its way.
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live.server).filter(QStringLiteral("UserFrom")),
            (QStringList { "UserFrom=help@example.test",
                "UserFroms=<Alice Work <alice.work@example.test>|Sales <sales@example.test>>" }),
            10000);
        // The stored identities read back the same, in the same order.
        Identities again(m_alice);
        QCOMPARE(again.currentIndex(), 1);
        QCOMPARE(again.addresses().mid(1),
            (QVector<Address> { Address(QStringLiteral("help@example.test"), QString()),
                Address(QStringLiteral("alice.work@example.test"), QStringLiteral("Alice Work")),
                Address(QStringLiteral("sales@example.test"), QStringLiteral("Sales")) }));
    }

    void refusedNewIdentitiesAreMarkedAndNotStored()
    {
        Window<IdentitiesWidget> w(SettingsTabType::Identities);
        IdentitiesModel* model = w.tab->model();
        // A new row starts as the account's address and name; the user makes it the boss's.
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        QCOMPARE(rows(model).constLast(), QStringLiteral("[ ] Alice Example <alice@example.test>"));
        QVERIFY(model->setData(model->index(4, 1), QStringLiteral(" boss@example.test "), Qt::EditRole));
        QVERIFY(!model->setData(model->index(4, 0), QStringLiteral("   "), Qt::EditRole));
        QVERIFY(model->setData(model->index(4, 0), QStringLiteral("Boss"), Qt::EditRole));
        // And a second new row whose name the server refuses.
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        QVERIFY(model->setData(model->index(5, 0), QStringLiteral("The Boss"), Qt::EditRole));

        saveAndWait(w);
        QTRY_VERIFY_WITH_TIMEOUT(model->isInvalidRow(4) && model->isInvalidRow(5), 10000);
        QCOMPARE(rows(model).mid(4),
            (QStringList { "[ ] Boss <boss@example.test> !", "[ ] The Boss <alice@example.test> !" }));
        QCOMPARE(model->index(4, 1).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Invalid identity. Try another name or email."));
        // The accepted identities are unchanged, so nothing is written and the marks stay.
        QCOMPARE(prefWrites(m_live.server).filter(QStringLiteral("UserFrom")), QStringList());
        // Editing a marked row removes its mark at once.
        QVERIFY(model->setData(model->index(5, 0), QStringLiteral("Deputy"), Qt::EditRole));
        QVERIFY(!model->isInvalidRow(5));
        QVERIFY(model->isInvalidRow(4));
    }

    void aRefusedChosenIdentityIsNotStoredAsTheDefault()
    {
        Window<IdentitiesWidget> w(SettingsTabType::Identities);
        IdentitiesModel* model = w.tab->model();
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        QVERIFY(model->setData(model->index(4, 1), QStringLiteral("boss@example.test"), Qt::EditRole));
        QVERIFY(model->setData(model->index(4, 0), Qt::Checked, Qt::CheckStateRole));
        saveAndWait(w);
        // "UserFrom" stays what it was; the earlier default, now one of the others, is kept
        // among the accepted ones, and the refused address is written nowhere.
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live.server).filter(QStringLiteral("UserFrom")),
            QStringList { QStringLiteral(
                "UserFroms=<Alice Work <alice.work@example.test>|Sales <sales@example.test>|help@example.test>") },
            10000);
        QCOMPARE(prefs()->value(QStringLiteral("UserFrom")), QStringLiteral("Alice Work <alice.work@example.test>"));
    }

    void removingRowsKeepsTheCheckMarkOnItsAddress()
    {
        Window<IdentitiesWidget> w(SettingsTabType::Identities);
        IdentitiesModel* model = w.tab->model();
        QVERIFY(model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole));
        w.tab->tableView()->setCurrentIndex(model->index(1, 0));
        QTest::mouseClick(w.tab->removeButton(), Qt::LeftButton);
        QCOMPARE(rows(model).at(1), QStringLiteral("[x] Sales <sales@example.test>"));
        w.tab->tableView()->setCurrentIndex(model->index(1, 0));
        QTest::mouseClick(w.tab->removeButton(), Qt::LeftButton);
        QCOMPARE(rows(model).constFirst(), QStringLiteral("[x] Alice Example <alice@example.test>"));
        // Only the own address and one other remain, the own one current: "UserFrom" is reset
        // at once and the one other is verified for "UserFroms".
        saveAndWait(w);
        QTRY_COMPARE_WITH_TIMEOUT(prefs()->value(QStringLiteral("UserFrom")), QString(), 10000);
        QCOMPARE(commands(),
            QStringList { QStringLiteral("VERIFYACCOUNTIDENTITY \"alice@example.test\" FOR \"help@example.test\"") });
        QTRY_COMPARE_WITH_TIMEOUT(prefWrites(m_live.server).filter(QStringLiteral("UserFrom")),
            (QStringList { "UserFrom=default", "UserFroms=<help@example.test>" }), 10000);
    }

    void aVerificationThatCannotReachTheServerLetsTheAddressThrough()
    {
        // An account whose server cannot be reached.
        XIMSSAgent* carol = Environment::createAccount(QStringLiteral("carol"), QStringLiteral("Carol"), allModules());
        const QVector<Address> addresses { Address(QStringLiteral("c@example.test"), QStringLiteral("C")) };
        IdentitiesValidator validator(carol, addresses);
        QVector<Address> valid;
        QVector<Address> invalid;
        connect(&validator, &IdentitiesValidator::validIdentities, this, [&valid](auto list) { valid = list; });
        connect(&validator, &IdentitiesValidator::invalidIdentities, this, [&invalid](auto list) { invalid = list; });
        QSignalSpy finished(&validator, &IdentitiesValidator::finished);
        validator.exec();
        QVERIFY(finished.wait(20000));
        QCOMPARE(valid, addresses);
        QCOMPARE(invalid, QVector<Address>());
    }

    void identitiesWithControlCharactersAreRefusedWithoutAsking()
    {
        Window<IdentitiesWidget> w(SettingsTabType::Identities);
        IdentitiesModel* model = w.tab->model();
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        QVERIFY(model->setData(model->index(4, 0), QStringLiteral("Eve\nDELETEACCOUNT \"alice\""), Qt::EditRole));
        saveAndWait(w);
        QTRY_VERIFY_WITH_TIMEOUT(model->isInvalidRow(4), 10000);
        for (const QString& line : commands())
            QVERIFY2(!line.contains(QLatin1Char('\n')) && !line.contains(QStringLiteral("Eve")), qPrintable(line));
    }
};

QTEST_MAIN(IdentitiesTabTest)
#include "tst_identitiestab.moc"
