#include "Agent/Connection/DesktopSecrets.h"

#include <QtTest>

// The store's connection made ahead (DesktopSecrets::prepare) changes no call's answer. The
// program runs once with a keyring of its own, once without any session bus and once with a
// keyring that never answers (see CMakeLists.txt); each run prepares first, as the program does
// at start, and asks at once, while the connection may still be in the making.
namespace {

const char* const Schema = "org.maerlune.AccountSecret";

DesktopSecrets::Attributes entry(const char* kind)
{
    return { { QByteArrayLiteral("client"), QStringLiteral("prepared-client") },
        { QByteArrayLiteral("kind"), QLatin1String(kind) } };
}

bool hasSecretStore()
{
    return qEnvironmentVariableIsSet("MAERLUNE_PRIVATE_SECRET_SERVICE");
}

bool silentStore()
{
    return qEnvironmentVariableIsSet("MAERLUNE_SECRET_SERVICE_TIMEOUT_MS");
}

} // namespace

class TestDesktopSecrets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        DesktopSecrets::prepare();
        // Said again (a second start-up path): one connection, nothing changes.
        DesktopSecrets::prepare();
    }

    void preparedStoreAnswersAsBefore()
    {
        if (!hasSecretStore()) {
            QSKIP("needs the secret store");
        }
        const auto missing = DesktopSecrets::lookup(Schema, entry("password"));
        QCOMPARE(missing.outcome, DesktopSecrets::Outcome::Missing);
        QVERIFY(missing.secret.isNull());
        QVERIFY(DesktopSecrets::lastError().isEmpty());

        QVERIFY(DesktopSecrets::store(Schema, entry("password"), QStringLiteral("label"), QStringLiteral("pw-Ü-17")));
        QVERIFY(DesktopSecrets::store(Schema, entry("session"), QStringLiteral("label"), QStringLiteral("SID-9a")));
        const auto password = DesktopSecrets::lookup(Schema, entry("password"));
        QCOMPARE(password.outcome, DesktopSecrets::Outcome::Found);
        QCOMPARE(password.secret, QStringLiteral("pw-Ü-17"));
        QCOMPARE(DesktopSecrets::lookup(Schema, entry("session")).secret, QStringLiteral("SID-9a"));

        QVERIFY(DesktopSecrets::clear(Schema, entry("password")));
        QCOMPARE(DesktopSecrets::lookup(Schema, entry("password")).outcome, DesktopSecrets::Outcome::Missing);
        QCOMPARE(DesktopSecrets::lookup(Schema, entry("session")).outcome, DesktopSecrets::Outcome::Found);
        QVERIFY(DesktopSecrets::clear(Schema, entry("session")));
        QVERIFY(DesktopSecrets::lastError().isEmpty());
    }

    void withoutKeyringPreparedCallsFailAsBefore()
    {
        if (hasSecretStore()) {
            QSKIP("runs without a secret store");
        }
        const auto reading = DesktopSecrets::lookup(Schema, entry("password"));
        QCOMPARE(reading.outcome, DesktopSecrets::Outcome::Failed);
        QVERIFY(reading.secret.isNull());
        const QString error = DesktopSecrets::lastError();
        QVERIFY(!error.isEmpty());
        // A store that never answered the connection counts as unanswered: the call says so
        // (without waiting again), as a call that ran out of time itself would.
        if (silentStore()) {
            QCOMPARE(error, QStringLiteral("the secret store did not answer in time"));
        } else {
            QVERIFY2(!error.contains(QLatin1String("in time")), qPrintable(error));
        }
        QVERIFY(!DesktopSecrets::store(Schema, entry("password"), QStringLiteral("label"), QStringLiteral("pw")));
        QVERIFY(!DesktopSecrets::clear(Schema, entry("password")));
        QCOMPARE(DesktopSecrets::lastError(), error);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSecrets)
#include "tst_desktopsecrets.moc"
