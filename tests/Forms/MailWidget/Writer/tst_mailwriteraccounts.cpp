// The composer with three accounts signed in on the loopback server: the From box lists
// every account's identities in account order, choosing an identity of another account
// rebinds the window, and the message goes out through that account's own session.

#include "WriterTestSupport.h"

#include "Mail/MailSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QPointer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>

#include <memory>

using namespace WriterTest;

namespace {

/// One more account of the fixture's server, signed in and known to the account registry,
/// with a mail database of its own.
class OtherAccount
{
public:
    // Only the names are kept here. The object is built as a member of the test class, before
    // initTestCase() starts the fixture, so what needs the server waits for start().
    OtherAccount(const QString& login, const QString& realName)
        : m_login(login)
        , m_realName(realName)
    {
    }

    ~OtherAccount()
    {
        agent.release(); // the account registry keeps the account to the end
        mail.close();
        // Qt warns about a connection still in use when removeDatabase() finds a live handle to
        // it, so the member gives up its own handle first.
        mail = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName());
    }

    // Brings the account up in steps and returns false at the first one that fails. The account
    // must already be on the server, through addServerAccount() with the same login. The mail
    // database is handed to the manager before prepareState(), and the waits for the sign-in come
    // last.
    bool start(Fixture& f)
    {
        auto info = f.server.record(m_login);
        info->setUserName(m_login + QStringLiteral("@example.test"));
        info->setRealName(m_realName);
        agent = std::make_unique<XIMSSAgent>(AgentManager::instance()->dbEngine(), info);
        agent->initializeAccountData(info);
        QObject::connect(agent.get(), SIGNAL(authorized()), AgentManager::instance(), SLOT(addNewAgent()));
        Q_EMIT agent->authorized();
        // The registry's slot is connected just around the hand-made authorized() above. Left
        // connected, it would run again when the real sign-in emits the signal.
        QObject::disconnect(agent.get(), SIGNAL(authorized()), AgentManager::instance(), SLOT(addNewAgent()));
        // Getting this very agent back under its user name proves that the registration took place
        // within the emission.
        if (AgentManager::instance()->getAgent(info->getUserName()) != agent.get()) {
            return false;
        }
        manager = agent->getPlugin<MailManager>();
        mail = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
        mail.setDatabaseName(m_dir.filePath(QStringLiteral("mail.db")));
        if (!manager || !mail.open() || !MailDbProvider(mail).prepare()
            || !MailOfflineChangesDbProvider(mail).prepare()) {
            return false;
        }
        manager->setDbEngine(mail);
        agent->prepareState();
        // Two waits of up to ten seconds each. Being authorized is not enough: the test sends mail
        // and looks for the copy, so the Sent folder must be known to the settings and loaded as
        // well.
        return MaerluneTest::waitFor([this] { return agent->state() == XIMSSAgent::Authorized; }, 10000)
            && MaerluneTest::waitFor(
                [this] {
                    const auto sent = manager->getMailbox(QStringLiteral("Sent"));
                    return manager->getSettings()->getSentboxName() == QLatin1String("Sent") && sent
                        && sent->getState() == Mailbox::Loaded;
                },
                10000);
    }

    // Named by login, for instance "mail-carol", so that the databases of several accounts can be
    // open side by side. start() and the destructor must agree on it.
    QString connectionName() const { return QStringLiteral("mail-") + m_login; }

    std::unique_ptr<XIMSSAgent> agent;
    MailManager* manager = nullptr;
    QSqlDatabase mail;

private:
    QString m_login;
    QString m_realName;
    // Holds mail.db. Members are destroyed after the destructor's body, so the database is closed
    // before its directory is removed.
    QTemporaryDir m_dir;
};

/// Adds the server account @p login with the usual folders.
void addServerAccount(Fixture& f, const QString& login, const QString& realName)
{
    f.server.server.withState([&](XimssTest::ServerState& state) {
        XimssTest::Account account;
        account.login = login;
        account.password = login + QStringLiteral("-password");
        account.userName = login + QStringLiteral("@example.test");
        account.realName = realName;
        for (const char* name : { "INBOX", "Drafts", "Sent", "Trash", "Junk" }) {
            XimssTest::Mailbox mailbox;
            mailbox.name = QString::fromLatin1(name);
            // Each folder takes the next number of the server's shared counter, so no two folders
            // made here have the same one.
            mailbox.uidValidity = state.nextUidValidity++;
            account.mail.mailboxes.insert(mailbox.name, mailbox);
        }
        state.accounts.insert(login, account);
    });
}

} // namespace

// The three accounts last for the whole run. They are signed in as alice, carol, dave, and the
// From box is compared against that order.
class tst_MailWriterAccounts : public QObject
{
    Q_OBJECT

    Fixture f;
    // Declared after the fixture, so that both accounts are destroyed while it still exists.
    OtherAccount carol { QStringLiteral("carol"), QStringLiteral("Carol Example") };
    OtherAccount dave { QStringLiteral("dave"), QStringLiteral("Dave Example") };

    QStringList fromItems(const QComboBox* box) const
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i) + QLatin1Char('|') + box->itemData(i).toString();
        }
        return items;
    }

    /// The sessions on which a message was submitted, in order.
    QStringList submissionSessions() const
    {
        // A session is listed once per messageSubmit element, so a message submitted twice would
        // give two entries and fail the comparison with a single session.
        QStringList sessions;
        for (const auto& request : f.server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("messageSubmit")) {
                    sessions << request.sessionId;
                }
            }
        }
        return sessions;
    }

    // A folder that does not exist gives -1, which keeps it apart from an empty one in the checks
    // for 0.
    int serverCount(const QString& login, const QString& mailbox) const
    {
        const auto found = f.server.server.mailbox(login, mailbox);
        return found ? found->messages.size() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.startAsCurrent());
        addServerAccount(f, QStringLiteral("carol"), QStringLiteral("Carol Example"));
        addServerAccount(f, QStringLiteral("dave"), QStringLiteral("Dave Example"));
        QVERIFY(carol.start(f));
        QVERIFY(dave.start(f));
        QCOMPARE(AgentManager::instance()->getAgents().size(), 3);
        // Signing in two more accounts must leave alice the current one, because the new composer
        // is expected to start with her identity.
        QCOMPARE(AgentManager::instance()->getCurrentAgent(), f.agent.get());
        // Carol writes also from her desk address.
        carol.agent->getPlugin<PrefSettingsManager>()->setValue(
            QStringLiteral("UserFrom"), QStringLiteral("Carol Desk <carol.desk@example.test>"), false);
        for (auto* manager : { f.manager, carol.manager, dave.manager }) {
            manager->getSettings()->setAutoSavePeriod(-1);
        }
    }

    void cleanupTestCase()
    {
        // The windows go while their accounts are still there. The agent is then released rather
        // than deleted, as in ~OtherAccount().
        qDeleteAll(MailWriterWidget::openWidgets());
        f.agent.release();
    }

    void fromBoxListsEveryAccountsIdentitiesAndSendsThroughTheChosenOne()
    {
        // The window is expected to delete itself once the message is sent, and the guarded
        // pointer turns null when it does.
        QPointer<MailWriterWidget> writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->show();
        QComboBox* box = writer->form().comboBoxFrom;
        // Account order, then each account's identities in order; the current account's
        // default identity is chosen.
        QCOMPARE(fromItems(box),
            QStringList({ QStringLiteral("Alice Example <alice@example.test>|alice@example.test"),
                QStringLiteral("Carol Example <carol@example.test>|carol@example.test"),
                QStringLiteral("Carol Desk <carol.desk@example.test>|carol@example.test"),
                QStringLiteral("Dave Example <dave@example.test>|dave@example.test") }));
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(writer->agent(), f.agent.get());

        writer->setNew(QStringLiteral("<p>From the desk</p>"));
        box->setCurrentIndex(3);
        QCOMPARE(writer->agent(), dave.agent.get());
        // Index 3 was Dave's one identity and index 2 is Carol's second. The window is thus
        // rebound twice with a body already set, and the last choice decides the account.
        box->setCurrentIndex(2);
        QCOMPARE(writer->agent(), carol.agent.get());

        writer->appendTo(QStringList { QStringLiteral("Alice <alice@example.test>") });
        writer->setSubject(QStringLiteral("Through carol"));
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);

        // One submission, on carol's session; the copy lands in carol's Sent, on the server
        // and in carol's own store, and alice receives it from carol's desk address.
        const QString carolSession = carol.agent->getConnectionInfo()->getSessionId();
        QVERIFY(!carolSession.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!submissionSessions().isEmpty(), 10000);
        QCOMPARE(submissionSessions(), QStringList { carolSession });
        // The copy may arrive after the submission, so it is waited for. The folders expected to
        // stay empty are read after that.
        QTRY_COMPARE(serverCount(QStringLiteral("carol"), QStringLiteral("Sent")), 1);
        QCOMPARE(serverCount(QStringLiteral("alice"), QStringLiteral("Sent")), 0);
        QCOMPARE(serverCount(QStringLiteral("dave"), QStringLiteral("Sent")), 0);
        QTRY_COMPARE(serverCount(QStringLiteral("alice"), QStringLiteral("INBOX")), 1);
        const QByteArray raw
            = f.server.server.mailbox(QStringLiteral("alice"), QStringLiteral("INBOX"))->messages.first().raw;
        // The line end is part of the text looked for, so nothing may follow the address in the
        // header.
        QVERIFY2(raw.contains("From: Carol Desk <carol.desk@example.test>\r\n"), raw.constData());

        // Each query runs on one account's own database: the copy must be in Carol's and absent
        // from Alice's.
        QSqlQuery carolSent(carol.mail);
        QVERIFY(carolSent.exec(QStringLiteral("SELECT Subject FROM Mails WHERE Mailbox = 'Sent'")));
        QVERIFY(carolSent.next());
        QCOMPARE(carolSent.value(0).toString(), QStringLiteral("Through carol"));
        QSqlQuery aliceSent(f.mail);
        QVERIFY(aliceSent.exec(QStringLiteral("SELECT COUNT(*) FROM Mails WHERE Mailbox = 'Sent'")));
        QVERIFY(aliceSent.next());
        QCOMPARE(aliceSent.value(0).toInt(), 0);
    }
};

QTEST_MAIN(tst_MailWriterAccounts)
#include "tst_mailwriteraccounts.moc"
