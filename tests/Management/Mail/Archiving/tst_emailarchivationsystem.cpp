// Automatic archiving: the rule type and its stored form in the core settings, and the run of
// alice's rules when her mail manager has finished reading a folder on the loopback server
// (old mail moves to the local archive and leaves the server; newer mail stays).

#include "../../../Support/MailTestSupport.h"

#include "Folders/BaseMailboxItem.h"
#include "Mail/Archiving/EmailArchivationSystem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/Archiving/MailboxArchivationSettings.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QBuffer>
#include <QSettings>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using MailTest::Account;

namespace {

const QString Local = BaseMailboxItem::localMailboxName();
const QString Archive = Local + QStringLiteral("/Archive");
const QString AliceKey = QStringLiteral("alice@example.test/EmailArchivationSystem");

/// A message in a server mailbox as mail that arrived at @p date.
void put(XimssTest::Account* account, const QString& mailbox, const QString& subject, const QDateTime& date)
{
    if (!account->mail.find(mailbox)) {
        XimssTest::Mailbox made;
        made.name = mailbox;
        account->mail.mailboxes.insert(mailbox, made);
    }
    MailTest::Message message = MailTest::fromBob(subject);
    message.date = date;
    message.receiptTo.clear();
    XimssTest::StoredMessage stored;
    stored.raw = MailTest::rfc822(message, QStringLiteral("<%1@example.test>").arg(subject.toLower().remove(' ')));
    stored.internalDate = date.toUTC();
    account->mail.find(mailbox)->append(stored);
}

QStringList localSubjects(const QString& folder)
{
    QStringList subjects;
    for (const auto& email : EmailLocalStorageSystem::instance()->selectEmails(folder)) {
        subjects << email->getSubject();
    }
    subjects.sort();
    return subjects;
}

QByteArray streamed(const MailboxArchivationSettings& rule)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << rule;
    return bytes;
}

} // namespace

class TestEmailArchivationSystem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    std::unique_ptr<MailTest::Fixture> m_fixture;
    int m_round = 0;

    /// The rules as QSettings writes an array (as Qt's own array convention places it).
    void storeRules(const QList<MailboxArchivationSettings>& rules)
    {
        m_settings->remove(AliceKey);
        m_settings->beginWriteArray(AliceKey);
        for (int i = 0; i < rules.size(); ++i) {
            m_settings->setArrayIndex(i);
            m_settings->setValue(QString::number(i), QVariant::fromValue(rules.at(i)));
        }
        m_settings->endArray();
    }

    /// alice signed in through the account registry, her server mail as @p prepare leaves it.
    bool signIn(const std::function<void(XimssTest::ServerState&)>& prepare)
    {
        if (!AgentManager::instance()->init(m_dir.filePath(QStringLiteral("accounts-%1").arg(++m_round)), false)) {
            return false;
        }
        return m_fixture->start(Account::Current, prepare);
    }

    static QDateTime daysAgo(int days) { return QDateTime::currentDateTimeUtc().addDays(-days); }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QSharedPointer<EMail>>();
        m_settings
            = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("core.ini")), QSettings::IniFormat);
        ApplicationSettings::instance()->installApplicationSettings(m_settings);
        // As at start-up: before any account.
        EmailArchivationSystem::instance();
        EmailLocalStorageSystem::instance()->database();
        m_fixture = std::make_unique<MailTest::Fixture>();
    }

    void init()
    {
        // The local archive is one file for the whole run: each test starts it empty.
        QSqlQuery query(EmailLocalStorageSystem::instance()->database());
        QVERIFY(query.exec(QStringLiteral("DELETE FROM Attachments;")));
        QVERIFY(query.exec(QStringLiteral("DELETE FROM Mails;")));
    }

    void cleanup()
    {
        if (m_fixture->manager) {
            m_fixture->stop();
        }
        m_settings->clear();
    }

    // The rule and its stored form ---------------------------------------------------------------

    void aRuleIsNullOrValidByItsFields_data()
    {
        QTest::addColumn<MailboxArchivationSettings>("rule");
        QTest::addColumn<bool>("null");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << MailboxArchivationSettings() << true << false;
        QTest::newRow("empty names with subfolders") << MailboxArchivationSettings({}, {}, 0, true) << true << false;
        QTest::newRow("complete") << MailboxArchivationSettings("INBOX", Archive, 30, false) << false << true;
        QTest::newRow("age 0 with both names")
            << MailboxArchivationSettings("INBOX", Archive, 0, false) << false << false;
        QTest::newRow("no target") << MailboxArchivationSettings("INBOX", {}, 30, false) << false << false;
        QTest::newRow("same source and target")
            << MailboxArchivationSettings("INBOX", "INBOX", 30, false) << false << false;
    }
    void aRuleIsNullOrValidByItsFields()
    {
        QFETCH(MailboxArchivationSettings, rule);
        QFETCH(bool, null);
        QFETCH(bool, valid);
        QCOMPARE(rule.isNull(), null);
        QCOMPARE(rule.isValid(), valid);
    }

    void aRuleStreamsInTheQt56Format_data()
    {
        QTest::addColumn<MailboxArchivationSettings>("rule");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("set") << MailboxArchivationSettings("A", "B", 30, true)
                             << QByteArray::fromHex("00000002"
                                                    "0041"
                                                    "00000002"
                                                    "0042"
                                                    "0000001e"
                                                    "01");
        QTest::newRow("null names") << MailboxArchivationSettings()
                                    << QByteArray::fromHex("ffffffff"
                                                           "ffffffff"
                                                           "00000000"
                                                           "00");
    }
    void aRuleStreamsInTheQt56Format()
    {
        QFETCH(MailboxArchivationSettings, rule);
        QFETCH(QByteArray, bytes);
        QCOMPARE(streamed(rule), bytes);
        QDataStream in(bytes);
        MailboxArchivationSettings read;
        in >> read;
        QCOMPARE(in.version(), int(QDataStream::Qt_5_6));
        QCOMPARE(read, rule);
    }

    void aRuleHasItsDebugForm()
    {
        QString text;
        QDebug(&text) << MailboxArchivationSettings("INBOX", Archive, 30, false);
        QCOMPARE(text,
            QStringLiteral(
                "MailboxArchivationSettings { from:  INBOX , to:  %1 , interval:  30 , subfolders:  false  } ")
                .arg(Archive));
    }

    void writtenRulesReadBackInOrderAndForeignElementsAreSkipped()
    {
        QVERIFY(signIn({}));
        XIMSSAgent* alice = m_fixture->alice();
        QCOMPARE(EAS::Helpers::settingsKey(alice), AliceKey);
        const QList<MailboxArchivationSettings> rules { { "INBOX", Archive, 30, false }, { "Sent", Archive, 90, true },
            {} };
        EAS::Helpers::writeSettings(alice, rules);
        m_settings->sync();
        // Qt's own array convention: the size, rule i at <key>/<i+1>/<i>.
        QCOMPARE(m_settings->value(AliceKey + "/size").toInt(), 3);
        QCOMPARE(m_settings->value(AliceKey + "/2/1").value<MailboxArchivationSettings>(), rules.at(1));
        QCOMPARE(EmailArchivationSystem::instance()->readSettings(alice), rules);

        // Something else in the array is left out; the rules around it stay in order.
        m_settings->setValue(AliceKey + "/2/1", QStringLiteral("not a rule"));
        QCOMPARE(EmailArchivationSystem::instance()->readSettings(alice),
            (QList<MailboxArchivationSettings> { rules.at(0), rules.at(2) }));

        EAS::Helpers::writeSettings(alice, {});
        QCOMPARE(m_settings->value(AliceKey + "/size").toInt(), 0);
        QVERIFY(EmailArchivationSystem::instance()->readSettings(alice).isEmpty());
    }

    // The run after a folder read ----------------------------------------------------------------

    void readingAFolderMovesItsOldMailToTheLocalArchive()
    {
        // Given a rule for INBOX (30 days, without subfolders), stored before alice signs in.
        MailTest::setLocalFolders({ Archive });
        storeRules({ { QStringLiteral("INBOX"), Archive, 30, false },
            // Only the first rule of a folder applies.
            { QStringLiteral("INBOX"), Local + QStringLiteral("/Other"), 1, true } });
        // When her mail manager reads INBOX after sign-in,
        QVERIFY(signIn([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            put(alice, QStringLiteral("INBOX"), QStringLiteral("Old report"), daysAgo(400));
            put(alice, QStringLiteral("INBOX"), QStringLiteral("Fresh news"), daysAgo(2));
            put(alice, QStringLiteral("INBOX/Work"), QStringLiteral("Old work"), daysAgo(400));
        }));
        // then the old message is in the local folder named after the source and gone from the
        // server; the recent one and the subfolder's mail stay.
        QTRY_COMPARE_WITH_TIMEOUT(
            localSubjects(Archive + QStringLiteral("/INBOX")), QStringList { "Old report" }, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture->serverSubjects(QStringLiteral("INBOX")), QStringList { "Fresh news" }, 20000);
        QTRY_VERIFY(!EmailArchivationSystem::instance()->isRunning(QStringLiteral("INBOX")));
        QCOMPARE(m_fixture->serverSubjects(QStringLiteral("INBOX/Work")), QStringList { "Old work" });
        QVERIFY(localSubjects(Archive + QStringLiteral("/INBOX/Work")).isEmpty());
        QVERIFY(!EmailLocalStorageSystem::instance()->hasLocalMailbox(Local + QStringLiteral("/Other")));
    }

    void aMissingTargetWaitsAndSavedRulesArchiveSubfoldersToo()
    {
        // Given a rule with subfolders whose local folder does not exist yet: the reads at
        // sign-in archive nothing.
        MailTest::setLocalFolders({});
        storeRules({ { QStringLiteral("INBOX"), Archive, 30, true } });
        QVERIFY(signIn([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            put(alice, QStringLiteral("INBOX"), QStringLiteral("Old report"), daysAgo(400));
            put(alice, QStringLiteral("INBOX/Work"), QStringLiteral("Old work"), daysAgo(400));
            put(alice, QStringLiteral("INBOX/Work"), QStringLiteral("New work"), daysAgo(1));
            put(alice, QStringLiteral("INBOXES"), QStringLiteral("Other old"), daysAgo(400));
        }));
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                MailDbProvider cache(m_fixture->manager->getDbEngine());
                return cache.selectByMailbox(QStringLiteral("INBOX")).size() == 1
                    && cache.selectByMailbox(QStringLiteral("INBOX/Work")).size() == 2
                    && m_fixture->manager->getMailbox(QStringLiteral("INBOX"))->getState() == Mailbox::Loaded;
            }(),
            20000);
        QCOMPARE(m_fixture->serverSubjects(QStringLiteral("INBOX")), QStringList { "Old report" });

        // When the folder exists and the rules are saved again, the loaded folder is archived
        // with its subfolder, each into its own local folder.
        EmailLocalStorageSystem::instance()->createLocalMailbox(Archive);
        EmailArchivationSystem::instance()->settingsUpdated(m_fixture->alice());
        QTRY_COMPARE_WITH_TIMEOUT(
            localSubjects(Archive + QStringLiteral("/INBOX/Work")), QStringList { "Old work" }, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            localSubjects(Archive + QStringLiteral("/INBOX")), QStringList { "Old report" }, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!EmailArchivationSystem::instance()->isRunning(QStringLiteral("INBOX")), 20000);
        QVERIFY(m_fixture->serverSubjects(QStringLiteral("INBOX")).isEmpty());
        QCOMPARE(m_fixture->serverSubjects(QStringLiteral("INBOX/Work")), QStringList { "New work" });
        // A name that merely begins like the source is not below it.
        QCOMPARE(m_fixture->serverSubjects(QStringLiteral("INBOXES")), QStringList { "Other old" });
    }
};

QTEST_GUILESS_MAIN(TestEmailArchivationSystem)
#include "tst_emailarchivationsystem.moc"
