/*
 * Runs the CryptoManager plugin of a real XIMSSAgent against a scripted local server and a private
 * Secret Service. A new agent is built before each test function and data row, while the data
 * directory, the server and the certificate files live for the whole run; so cleanup() has to drop
 * the tables and stored passwords that one test would otherwise pass to the next. Imports are
 * checked from both ends: by the signals the manager emits, and by plain SQL and SecretStore
 * lookups that do not go through it. The key requests are asynchronous and wait on signal spies
 * instead.
 */
#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../Support/TestCertificateFiles.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/CertificateDbProvider.h"
#include "Crypto/CertificateModel.h"
#include "Crypto/CryptoManager.h"
#include "Crypto/SecretStore.h"
#include "Utils/FileSystemUtils.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>

using Kestrune::Environment::XIMSSAgent;
using XimssTest::ScriptedReply;
using XimssTest::XmlElement;

namespace {

// One string in three roles: the user name of the account record, the account part of the
// SecretStore lookups, and the end of the log category that serverKeyRequests() captures.
const QString Account = QStringLiteral("alice@example.test");
// Pass phrases are UTF-8 everywhere: these would not survive a Latin-1 conversion.
const QString AlicePassword = QStringLiteral("pässwörd€");
// Differs from AlicePassword, so that after a second import the stored password shows which of the
// two bundles it belongs to.
const QString BobPassword = QStringLiteral("second ключ");

} // namespace

class TestCryptoManager : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so the agent goes before the files,
    // the server and this directory, which is deleted last.
    QTemporaryDir m_dataDir;
    AgentTest::Server m_server;
    // Filled once in initTestCase(). The tests ask for its entries by base name, such as "alice",
    // or by file name, such as "alice.p12".
    CryptoTest::TestCertificateFiles m_files;
    std::unique_ptr<XIMSSAgent> m_agent;
    // Taken from m_agent and never deleted here. It is valid only for the current agent, so
    // startAgent() looks it up again.
    CryptoManager* m_crypto = nullptr;

    // Also called in the middle of certificatesOfOtherPeople() to play a restart on the same
    // tables. The new agent is constructed before the assignment destroys the old one, and every
    // pointer or spy taken from the old one is dead afterwards. The plugins must be initialised
    // before getPlugin() is asked for the manager.
    void startAgent()
    {
        auto info = m_server.record();
        info->setUserName(Account);
        m_agent = std::make_unique<XIMSSAgent>(AgentManager::instance()->dbEngine(), info);
        m_agent->initializeAccountData(info);
        m_agent->initializeAllPlugins();
        m_crypto = m_agent->getPlugin<CryptoManager>();
    }

    // Reads one column of the first row, which is enough because these tests keep at most one own
    // certificate. A failed query or an empty table gives an invalid QVariant, which reads as 0 or
    // as an empty string; a check for an empty value therefore needs another check that the row
    // exists.
    QVariant ownColumn(const QString& column) const
    {
        // The column name is pasted into the statement because SQL placeholders can stand for
        // values only, not for identifiers.
        QSqlQuery query(m_crypto->getDbEngine());
        return query.exec(QStringLiteral("SELECT \"%1\" FROM \"OwnCertificates\"").arg(column)) && query.next()
            ? query.value(0)
            : QVariant();
    }
    // Gives -1 when the query fails, so that a missing table cannot pass for an empty one.
    int ownRows() const
    {
        QSqlQuery query(m_crypto->getDbEngine());
        return query.exec(QStringLiteral("SELECT count(*) FROM \"OwnCertificates\"")) && query.next()
            ? query.value(0).toInt()
            : -1;
    }

    /// The server's record of the first request named @p name since the last reset.
    XmlElement request(const QString& name) const
    {
        // The first match wins: after two SMIMESet requests without a reset, this still returns
        // the earlier one.
        for (const auto& recorded : m_server.server.requests()) {
            for (const XmlElement& element : recorded.ximssRequests()) {
                if (element.name() == name) {
                    return element;
                }
            }
        }
        return XmlElement();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Checked before anything else, because the tests write and delete passwords in whichever
        // secret service answers them. A failure here keeps all the test functions from running.
        QVERIFY2(qEnvironmentVariable("MAERLUNE_PRIVATE_SECRET_SERVICE") == QLatin1String("1"),
            "runs only on its private Secret Service (cmake/run-with-secret-service.sh)");
        QVERIFY(AgentManager::instance()->init(m_dataDir.path(), false));
        QVERIFY(m_server.start());
        // The certificates are made before the bundles of the same names, and the import tests
        // expect to get exactly these certificates and keys back out of the bundles.
        QVERIFY(m_files.makeCertificate(QStringLiteral("alice"), QStringLiteral("/CN=Alice Example/O=Example Org")));
        QVERIFY(m_files.makeCertificate(QStringLiteral("bob"), QStringLiteral("/CN=Bob Example")));
        QVERIFY(m_files.makePkcs12(QStringLiteral("alice"), AlicePassword));
        QVERIFY(m_files.makePkcs12(QStringLiteral("bob"), BobPassword));
    }
    void init()
    {
        startAgent();
        QVERIFY(m_crypto);
    }
    // The database handle comes from the manager, so the tables are dropped while the agent is
    // still alive.
    void cleanup()
    {
        QSqlQuery query(m_crypto->getDbEngine());
        query.exec(QStringLiteral("DROP TABLE IF EXISTS \"OwnCertificates\""));
        query.exec(QStringLiteral("DROP TABLE IF EXISTS \"OtherCertificates\""));
        // Dropping the table does not touch the secret store. Ids can come up again in a new
        // table, and a password left under one of them would then be found by a later test. The
        // loop removes ids 1 to 4.
        for (int iid = 1; iid < 5; ++iid) {
            SecretStore::removeKeyPassword(Account, iid);
        }
        m_crypto = nullptr;
        m_agent.reset();
        m_server.reset();
    }

    // One row is followed through its life: empty table, first import, reading back, and
    // replacement by a second import. Each step relies on the state left by the one before.
    void ownCertificateFromPkcs12KeepsItsKeyEncryptedAndItsPasswordInTheSecretStore()
    {
        QSignalSpy errors(m_crypto, &CryptoManager::error);
        // The manager made both tables when it started: asking for the own certificate
        // before the settings' model exists finds an empty table, not a missing one.
        QSqlQuery tables(m_crypto->getDbEngine());
        // The pattern matches both table names, and the ordering makes the list comparable as a
        // whole.
        QVERIFY(tables.exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%Certificates' ORDER BY name")));
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        QCOMPARE(names, (QStringList { "OtherCertificates", "OwnCertificates" }));
        QCOMPARE(ownRows(), 0);
        QVERIFY(!m_crypto->hasOwnCertificate());
        QVERIFY(m_crypto->ownCertificate().isNull());
        QCOMPARE(errors.count(), 0);

        // Created while the table is still empty, so the row count of 1 after the import shows
        // that a living model follows the manager without being built again.
        std::unique_ptr<CertificateModel> model(CertificateModel::createCertificateModel(m_agent.get(), nullptr));
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 0);
        QSignalSpy added(m_crypto, &CryptoManager::ownCertificateAdded);

        // The import is finished when the call returns: the checks below read signals, model and
        // table without running an event loop.
        m_crypto->addOwnCertificate(m_files.bytes(QStringLiteral("alice.p12")), AlicePassword);

        QCOMPARE(errors.count(), 0);
        QCOMPARE(added.count(), 1);
        QVERIFY(m_crypto->hasOwnCertificate());
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("Alice Example"));
        // The table holds the key encrypted, and no password.
        const int iid = ownColumn(QStringLiteral("IID")).toInt();
        // ownColumn() would give 0 for a missing row, so this also proves that there is a row
        // behind the empty password checked next.
        QVERIFY(iid > 0);
        // A NULL column and an empty text both compare equal to QString(), so either one passes.
        QCOMPARE(ownColumn(QStringLiteral("Password")).toString(), QString());
        const QString keyText = ownColumn(QStringLiteral("PrivateKey")).toString();
        // PEM marks an encrypted key with this word in its header lines, while the header of a
        // plain key lacks it.
        QVERIFY(keyText.contains(QStringLiteral("ENCRYPTED")));
        QVERIFY(!keyText.contains(AlicePassword));
        // Starts as false, so the check below passes only if the lookup itself reports an entry.
        bool found = false;
        QCOMPARE(SecretStore::keyPassword(Account, iid, &found), AlicePassword);
        QVERIFY(found);
        // Reading it back takes the password from the secret store.
        const auto own = m_crypto->ownCertificate();
        QVERIFY(own);
        QCOMPARE(own->iid(), iid);
        // Equal keys show that the stored text was really decrypted with the password from the
        // secret store, not merely loaded.
        QCOMPARE(own->cert(), m_files.certificate(QStringLiteral("alice")));
        QCOMPARE(own->key(), m_files.key(QStringLiteral("alice")));
        QCOMPARE(own->privateKeyPassword(), AlicePassword);
        // The content was read in memory: no copy of it was left in a file.
        QVERIFY(QDir(AppUtils::FileSystem::getTemporaryDirectory())
                    .entryList({ QStringLiteral("*.pfx"), QStringLiteral("*.p12") }, QDir::Files)
                    .isEmpty());

        // A second import replaces the stored row, keeping its id.
        QSignalSpy updated(m_crypto, &CryptoManager::ownCertificateUpdated);
        m_crypto->addOwnCertificate(m_files.bytes(QStringLiteral("bob.p12")), BobPassword);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(added.count(), 1);
        QCOMPARE(ownRows(), 1);
        const auto replaced = m_crypto->ownCertificate();
        // The id is also the name of the password's entry in the secret store. Because it stays
        // the same, Bob's password takes the place of Alice's, as the lookup below shows.
        QCOMPARE(replaced->iid(), iid);
        QCOMPARE(replaced->cert(), m_files.certificate(QStringLiteral("bob")));
        QCOMPARE(replaced->key(), m_files.key(QStringLiteral("bob")));
        QCOMPARE(SecretStore::keyPassword(Account, iid), BobPassword);
        QCOMPARE(updated.at(0).at(0).value<QSharedPointer<Certificate>>()->iid(), iid);
        QCOMPARE(errors.count(), 0);
    }

    // The column "how" picks the entry point: "content" passes bytes, "pair" passes certificate
    // and key objects, and "file" passes a path. An empty header means that no error signal is
    // expected, though the import must still leave the table empty.
    void badImportsAreRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("text");
        QTest::newRow("content with a wrong password") << "content"
                                                       << "alice.p12"
                                                       << "wrong"
                                                       << "Failed to add certificate"
                                                       << "Can`t parse certificate";
        // The password is the right one here; the content alone causes the refusal, with the same
        // text as a wrong password.
        QTest::newRow("content that is no PKCS#12") << "content"
                                                    << "alice.crt" << AlicePassword << "Failed to add certificate"
                                                    << "Can`t parse certificate";
        // The argument has no extension because this row fetches the certificate and the key by
        // base name instead of reading a file.
        QTest::newRow("pair with an empty password") << "pair"
                                                     << "alice" << QString() << "Failed to add certificate"
                                                     << "The private key needs a password";
        QTest::newRow("file with a wrong password") << "file"
                                                    << "alice.p12"
                                                    << "wrong"
                                                    << "Failed to load certificate"
                                                    << "Can`t parse certificate";
        // The marker stays in the expected text and is replaced by the full path of missing.p12
        // when the error is compared.
        QTest::newRow("missing file") << "file"
                                      << "missing.p12" << AlicePassword << "Failed to load certificate"
                                      << "Can`t open file %1";
        QTest::newRow("file with an empty password: only a warning")
            << "file"
            << "alice.p12" << QString() << QString() << QString();
        QTest::newRow("empty file name: only a warning") << "file"
                                                         << "" << AlicePassword << QString() << QString();
    }
    void badImportsAreRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, argument);
        QFETCH(QString, password);
        QFETCH(QString, header);
        QFETCH(QString, text);
        std::unique_ptr<CertificateModel> model(CertificateModel::createCertificateModel(m_agent.get(), nullptr));
        QSignalSpy errors(m_crypto, &CryptoManager::error);
        QSignalSpy added(m_crypto, &CryptoManager::ownCertificateAdded);
        // An empty argument stays an empty path, so that the row tests an empty file name and not
        // whatever path() makes of one.
        const QString path = argument.isEmpty() ? QString() : m_files.path(argument);

        if (how == QLatin1String("content")) {
            m_crypto->addOwnCertificate(m_files.bytes(argument), password);
        } else if (how == QLatin1String("pair")) {
            m_crypto->addOwnCertificate(m_files.certificate(argument), m_files.key(argument), password);
        } else {
            m_crypto->loadOwnCertificate(path, password);
        }

        QCOMPARE(added.count(), 0);
        QCOMPARE(ownRows(), 0);
        // Must come before errors.at(0): a failed QCOMPARE leaves the function, so the list is
        // never indexed while empty.
        QCOMPARE(errors.count(), header.isEmpty() ? 0 : 1);
        if (!header.isEmpty()) {
            const auto error = errors.at(0).at(0).value<NotificationError>();
            QCOMPARE(error.header(), header);
            // Only a text with a marker goes through arg(), which prints a warning when there is
            // nothing to replace.
            QCOMPARE(error.text(), text.contains(QLatin1String("%1")) ? text.arg(path) : text);
        }
    }

    void theTableRefusesAKeyWithoutPassword()
    {
        // Whoever writes the table: a key without a password would be stored in the clear.
        PrivateCertificateDbProvider table(Account, m_crypto->getDbEngine());
        // Uses the provider directly on the manager's database, so the refusals below come from
        // the table layer and not from a check in the manager.
        QVERIFY(table.prepare());
        auto own = QSharedPointer<PrivateCertificate>::create();
        own->setCert(m_files.certificate(QStringLiteral("alice")));
        own->setKey(m_files.key(QStringLiteral("alice")));
        QVERIFY(!table.insert(own));
        QVERIFY(table.isError());
        QCOMPARE(ownRows(), 0);
        own->setPrivateKeyPassword(QStringLiteral("set"));
        // The same object is accepted once it has a password. Its iid() is read only after this
        // insert, as the id for the secret store lookup.
        QVERIFY(table.insert(own));
        own->setPrivateKeyPassword(QString());
        // A refused update must leave both halves as they were: the password "set" in the secret
        // store and the encrypted key in the table.
        QVERIFY(!table.update(own));
        QCOMPARE(SecretStore::keyPassword(Account, own->iid()), QStringLiteral("set"));
        QVERIFY(ownColumn(QStringLiteral("PrivateKey")).toString().contains(QStringLiteral("ENCRYPTED")));
    }

    void aPasswordLeftInTheTableMovesToTheSecretStore()
    {
        // A row as an earlier version wrote it: the password in the column.
        std::unique_ptr<CertificateModel> model(CertificateModel::createCertificateModel(m_agent.get(), nullptr));
        // Serves only to produce the column texts. The row is written with plain SQL, because the
        // provider would keep the password out of the column.
        PrivateCertificate legacy;
        legacy.setCert(m_files.certificate(QStringLiteral("alice")));
        legacy.setKey(m_files.key(QStringLiteral("alice")));
        legacy.setPrivateKeyPassword(QStringLiteral("legacy"));
        QSqlQuery insert(m_crypto->getDbEngine());
        insert.prepare(QStringLiteral(
            "INSERT INTO \"OwnCertificates\" (\"Certificate\", \"PrivateKey\", \"Password\") VALUES (?, ?, ?)"));
        insert.addBindValue(legacy.certificate());
        insert.addBindValue(legacy.privateKey());
        insert.addBindValue(legacy.privateKeyPassword());
        QVERIFY(insert.exec());

        // This read does the move, so the empty column and the secret store entry can be checked
        // only after it.
        const auto own = m_crypto->ownCertificate();
        QVERIFY(own);
        QCOMPARE(own->privateKeyPassword(), QStringLiteral("legacy"));
        QCOMPARE(own->key(), legacy.key());
        QCOMPARE(ownColumn(QStringLiteral("Password")).toString(), QString());
        QCOMPARE(SecretStore::keyPassword(Account, own->iid()), QStringLiteral("legacy"));
        // And the next reading finds it there.
        QCOMPARE(m_crypto->ownCertificate()->key(), legacy.key());
    }

    void certificatesOfOtherPeople()
    {
        QSignalSpy added(m_crypto, &CryptoManager::otherCertificateAdded);
        QSignalSpy updated(m_crypto, &CryptoManager::otherCertificateUpdated);
        QSignalSpy errors(m_crypto, &CryptoManager::error);

        // One certificate comes from a file and one as an object; both ways lead to the same
        // signal, which gives the count of 2.
        m_crypto->loadCertificate(m_files.path(QStringLiteral("alice.crt")));
        m_crypto->addCertificate(m_files.certificate(QStringLiteral("bob")));
        QCOMPARE(added.count(), 2);
        // The same certificate again writes its row again instead of adding one.
        m_crypto->loadCertificate(m_files.path(QStringLiteral("alice.crt")));
        QCOMPARE(added.count(), 2);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(m_crypto->getOtherCertificates().size(), 2);
        // Compares the shared pointers, not the contents: the signal has to carry the very object
        // in the manager's list. Alice was added first, so her entry is the first one.
        QCOMPARE(updated.at(0).at(0).value<QSharedPointer<Certificate>>(), m_crypto->getOtherCertificates().first());

        // A file without a certificate is an error named by the file; a missing one is passed over.
        m_crypto->loadCertificate(m_files.path(QStringLiteral("alice.key")));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<NotificationError>().header(), QStringLiteral("Failed to load certificate"));
        QCOMPARE(errors.at(0).at(0).value<NotificationError>().text(), m_files.path(QStringLiteral("alice.key")));
        m_crypto->loadCertificate(m_files.path(QStringLiteral("missing.crt")));
        QCOMPARE(errors.count(), 1);

        // The account's next start loads them in table order.
        startAgent();
        // The spies above watched the previous manager, so from here on only the list of the new
        // one is checked.
        const auto loaded = m_crypto->getOtherCertificates();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0)->cert(), m_files.certificate(QStringLiteral("alice")));
        QCOMPARE(loaded.at(1)->cert(), m_files.certificate(QStringLiteral("bob")));
        QVERIFY(loaded.at(0)->iid() < loaded.at(1)->iid());
    }

    void serverKeyRequests()
    {
        // With the traffic itself logged.
        XIMSSNetworkManager::setVerbose(true);
        // Set up before the agent connects, so that the login traffic is captured as well.
        AgentTest::LogCapture log({ QStringLiteral("network-") + Account });
        QSignalSpy connected(m_agent.get(), &XIMSSAgent::connected);
        m_agent->prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 10000);
        // These spies start after the connection is up, so the counts below belong to the key
        // requests alone.
        QSignalSpy errors(m_crypto, &CryptoManager::error);
        QSignalSpy created(m_crypto, &CryptoManager::successCreate);
        QSignalSpy unlocked(m_crypto, &CryptoManager::smimeUnlocked);
        QSignalSpy unlockFailed(m_crypto, &CryptoManager::smimeUnlockFailed);
        QSignalSpy locked(m_crypto, &CryptoManager::smimeLocked);
        // Answered on the agent's worker, every outcome is told on the manager's thread.
        QAtomicInt toldElsewhere(0);
        // Runs in whichever thread emits the signal, which is why the counter is atomic.
        const auto checkThread = [this, &toldElsewhere]() {
            if (QThread::currentThread() != m_crypto->thread()) {
                toldElsewhere.ref();
            }
        };
        // The connections must be direct. A queued or automatic one would move the call to the
        // test's own thread, and the emitting thread would go unnoticed.
        connect(m_crypto, &CryptoManager::error, this, checkThread, Qt::DirectConnection);
        connect(m_crypto, &CryptoManager::successCreate, this, checkThread, Qt::DirectConnection);
        connect(m_crypto, &CryptoManager::failCreate, this, checkThread, Qt::DirectConnection);
        connect(m_crypto, &CryptoManager::smimeUnlocked, this, checkThread, Qt::DirectConnection);
        connect(m_crypto, &CryptoManager::smimeUnlockFailed, this, checkThread, Qt::DirectConnection);
        connect(m_crypto, &CryptoManager::smimeLocked, this, checkThread, Qt::DirectConnection);

        // A new key: its request carries the mode and the password, the reply gives it back.
        m_crypto->createCertificate(AlicePassword);
        QTRY_COMPARE_WITH_TIMEOUT(created.count(), 1, 10000);
        QCOMPARE(created.at(0).at(0).toString(), AlicePassword);
        const XmlElement set = request(QStringLiteral("SMIMESet"));
        QCOMPARE(set.attribute(QStringLiteral("mode")), QStringLiteral("new"));
        QCOMPARE(set.attribute(QStringLiteral("password")), AlicePassword);
        QVERIFY(log.contains(QStringLiteral("Generation certificate was successful!")));

        m_crypto->unlockSmime(AlicePassword);
        QTRY_COMPARE_WITH_TIMEOUT(unlocked.count(), 1, 10000);
        QCOMPARE(request(QStringLiteral("SMIMEUnlock")).attribute(QStringLiteral("password")), AlicePassword);
        m_crypto->lockSmime();
        QTRY_COMPARE_WITH_TIMEOUT(locked.count(), 1, 10000);
        QCOMPARE(errors.count(), 0);

        // Refusals: an error for the user and the failure signal, never the success one.
        m_crypto->unlockSmime(QStringLiteral("wrong"));
        // No reply is scripted for this request; the test server refuses the password by itself.
        QTRY_COMPARE_WITH_TIMEOUT(unlockFailed.count(), 1, 10000);
        QCOMPARE(unlocked.count(), 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(
            errors.at(0).at(0).value<NotificationError>().header(), QStringLiteral("Failed to decrypt certificate"));

        // The scripted code travels through to the user's error: error(5, "busy") has to come out
        // as responseCode() 5 below.
        m_server.server.scriptReply(QStringLiteral("SMIMELock"), ScriptedReply::error(5, "busy"));
        m_crypto->lockSmime();
        // Waits for the error itself, the second after the refused unlock, and then checks that
        // the count of locks is still the 1 from before.
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 2, 10000);
        QCOMPARE(
            errors.at(1).at(0).value<NotificationError>().header(), QStringLiteral("Failed to encrypt certificate"));
        QCOMPARE(errors.at(1).at(0).value<NotificationError>().transactionError().responseCode(), 5);
        QCOMPARE(locked.count(), 1);

        QSignalSpy failed(m_crypto, &CryptoManager::failCreate);
        m_server.server.scriptReply(QStringLiteral("SMIMESet"), ScriptedReply::error(5, "no"));
        m_crypto->createCertificate(BobPassword);
        // Third refusal, third error. The success count must stay at 1, from the key made at the
        // start.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QCOMPARE(errors.count(), 3);
        QCOMPARE(
            errors.at(2).at(0).value<NotificationError>().header(), QStringLiteral("Failed to create certificate"));
        QCOMPARE(created.count(), 1);
        QCOMPARE(toldElsewhere.loadRelaxed(), 0);

        // The passwords travelled, but the account's network log never shows them.
        QVERIFY(log.contains(QStringLiteral("<SMIMESet")));
        XIMSSNetworkManager::setVerbose(false);
        // The SMIMESet found in the log just before proves that traffic was recorded, so a missing
        // password cannot be explained by an empty log. Bob's password was sent only in the
        // refused request, which covers that case too.
        QVERIFY(!log.text().contains(AlicePassword));
        QVERIFY(!log.text().contains(BobPassword));
    }
};

QTEST_GUILESS_MAIN(TestCryptoManager)
#include "tst_cryptomanager.moc"
