// The S/MIME signature check on messages signed at run time: what counts as signed by the
// sender, and the reason given for everything else.

#include "../Support/SmimeTestMessages.h"

#include "Crypto/SmimeSignature.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

using SmimeTest::Identity;
using Result = SmimeSignature::Result;

// Lets Result be a column of the test data: addColumn() and QFETCH store values in the meta-type
// system, which has to know the type. The macro belongs outside any namespace and before the first
// use.
Q_DECLARE_METATYPE(SmimeSignature::Result)

class TestSmimeSignature : public QObject
{
    Q_OBJECT

    Identity m_authority;
    // Issues only m_strangerAlice and is left out of trust(), so its certificates have a sound
    // chain that leads to nobody trusted.
    Identity m_otherAuthority;
    Identity m_alice;
    // Same name, address and authority as m_alice; only the dates differ, so nothing else can
    // cause the refusal.
    Identity m_expiredAlice;
    Identity m_futureAlice;
    // Issued by the trusted authority and valid now, so only the address can count against it.
    Identity m_mallory;
    Identity m_strangerAlice;

    // Trusts the test's own authority and nothing else. With the system's authorities switched
    // off, the results do not depend on the machine that runs the test.
    SmimeSignature::Trust trust() const
    {
        SmimeSignature::Trust trust;
        trust.systemAuthorities = false;
        trust.certificates = { m_authority.qt() };
        return trust;
    }

private Q_SLOTS:
    // The authorities are made first, because the other certificates are signed with their keys.
    void initTestCase()
    {
        m_authority = SmimeTest::makeIdentity(QStringLiteral("Example Mail CA"), QString(), nullptr, true);
        m_otherAuthority = SmimeTest::makeIdentity(QStringLiteral("Unknown CA"), QString(), nullptr, true);
        m_alice = SmimeTest::makeIdentity(
            QStringLiteral("Alice Example"), QStringLiteral("alice@example.test"), &m_authority, false);
        // The last two arguments are days from now: valid from 60 days ago until yesterday. The
        // default is yesterday until 30 days ahead.
        m_expiredAlice = SmimeTest::makeIdentity(
            QStringLiteral("Alice Example"), QStringLiteral("alice@example.test"), &m_authority, false, -60, -1);
        // Becomes valid only in 5 days.
        m_futureAlice = SmimeTest::makeIdentity(
            QStringLiteral("Alice Example"), QStringLiteral("alice@example.test"), &m_authority, false, 5, 60);
        m_mallory = SmimeTest::makeIdentity(
            QStringLiteral("Mallory"), QStringLiteral("mallory@evil.test"), &m_authority, false);
        m_strangerAlice = SmimeTest::makeIdentity(
            QStringLiteral("Alice Example"), QStringLiteral("alice@example.test"), &m_otherAuthority, false);
        // makeIdentity() returns an empty Identity when OpenSSL fails. Caught here, this stops the
        // run before such an identity is used for signing.
        for (const Identity* identity : { &m_authority, &m_otherAuthority, &m_alice, &m_expiredAlice, &m_futureAlice,
                 &m_mallory, &m_strangerAlice })
            QVERIFY(!identity->isNull());
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<Result>("result");
        QTest::addColumn<QString>("reason");

        const QByteArray content = SmimeTest::signedContent();
        const QByteArray valid = SmimeTest::signedMessage("alice@example.test", m_alice);
        QTest::newRow("signed by the sender") << valid << "alice@example.test" << Result::Valid << "";
        QTest::newRow("sender in other letter case") << valid << "Alice@Example.TEST" << Result::Valid << "";
        QByteArray lines = valid;
        // The signature was made over CRLF line ends, so a message stored like this is valid only
        // if the check restores them before comparing.
        lines.replace("\r\n", "\n");
        QTest::newRow("stored with plain line feeds") << lines << "alice@example.test" << Result::Valid << "";
        // Cuts the valid message at its multipart/signed header, which drops From, To and Subject,
        // and puts the rest into an outer message with its own boundary. The signed part must be
        // found one level down.
        const QByteArray nested = "From: alice@example.test\r\nMIME-Version: 1.0\r\n"
                                  "Content-Type: multipart/mixed; boundary=outer\r\n\r\n--outer\r\n"
            + valid.mid(valid.indexOf("Content-Type: multipart/signed")) + "\r\n--outer\r\n"
            + "Content-Type: text/plain\r\n\r\nList footer\r\n--outer--\r\n";
        QTest::newRow("signed part inside a mixed message") << nested << "alice@example.test" << Result::Valid << "";

        QByteArray tampered = valid;
        // The replaced words occur only in the signed text; the line before the first boundary is
        // worded differently, and the signature stays as it was.
        tampered.replace("this message is signed", "this message is changed");
        QTest::newRow("tampered body") << tampered << "alice@example.test" << Result::Tampered
                                       << "The message was changed after it was signed.";
        QByteArray headerChanged = valid;
        // The headers of the first part are signed along with its text, so changing the charset
        // breaks the signature although the body is untouched.
        headerChanged.replace("charset=utf-8", "charset=latin1");
        QTest::newRow("tampered part header") << headerChanged << "alice@example.test" << Result::Tampered
                                              << "The message was changed after it was signed.";
        QTest::newRow("another signer's signature")
            << SmimeTest::signedMessage("alice@example.test", m_mallory) << "alice@example.test" << Result::OtherSigner
            << "The message was signed by mallory@evil.test, not by its sender.";
        QTest::newRow("spoofed sender, own signature")
            << SmimeTest::signedMessage("ceo@example.test", m_alice) << "ceo@example.test" << Result::OtherSigner
            << "The message was signed by alice@example.test, not by its sender.";
        QTest::newRow("expired certificate")
            << SmimeTest::signedMessage("alice@example.test", m_expiredAlice) << "alice@example.test" << Result::Expired
            << "The signer's certificate is not valid at this time.";
        // Both ends of the validity period give the same result and the same reason.
        QTest::newRow("certificate not yet valid")
            << SmimeTest::signedMessage("alice@example.test", m_futureAlice) << "alice@example.test" << Result::Expired
            << "The signer's certificate is not valid at this time.";
        QTest::newRow("authority nobody trusts")
            << SmimeTest::signedMessage("alice@example.test", m_strangerAlice) << "alice@example.test"
            << Result::Untrusted << "The signer's certificate is not trusted.";
        // The fixed seed gives the same bytes on every run. They go in through the overload that
        // takes a finished signature, so the message around them is well formed.
        QByteArray noise(700, Qt::Uninitialized);
        QRandomGenerator generator(7);
        for (char& byte : noise)
            byte = char(generator.bounded(256));
        QTest::newRow("random bytes as the signature")
            << SmimeTest::signedMessage("alice@example.test", content, noise) << "alice@example.test"
            << Result::Unreadable << "The signature cannot be read.";
        QTest::newRow("plain message") << QByteArray("From: alice@example.test\r\nSubject: x\r\n\r\nHello\r\n")
                                       << "alice@example.test" << Result::NotSigned
                                       << "The signature could not be checked.";
        // The header promises a signature, but the body has just one part; this counts as not
        // signed, not as unreadable.
        QTest::newRow("signed type without the signature part")
            << QByteArray("From: a@x\r\nContent-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; "
                          "boundary=b\r\n\r\n--b\r\n\r\ntext\r\n--b--\r\n")
            << "a@x" << Result::NotSigned << "The signature could not be checked.";
    }

    void check()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, sender);
        QFETCH(Result, result);
        QFETCH(QString, reason);
        const SmimeSignature signature = SmimeSignature::check(source, sender, trust());
        QCOMPARE(signature.result(), result);
        // Ties isValid() to the result for every row, so that no refusal can pass as valid.
        QCOMPARE(signature.isValid(), result == Result::Valid);
        QCOMPARE(signature.reason(), reason);
    }

    // A certificate the user trusts needs no authority behind it; without any trust
    // nothing is valid.
    void trustedCertificatesOfTheUser()
    {
        // One message is checked under four kinds of trust. Its signer comes from the authority
        // that trust() leaves out.
        const QByteArray source = SmimeTest::signedMessage("alice@example.test", m_strangerAlice);
        SmimeSignature::Trust own;
        own.systemAuthorities = false;
        // Lists the signer's certificate itself, not the authority that issued it.
        own.certificates = { m_strangerAlice.qt() };
        QCOMPARE(SmimeSignature::check(source, QStringLiteral("alice@example.test"), own).result(), Result::Valid);
        SmimeSignature::Trust nothing;
        nothing.systemAuthorities = false;
        QCOMPARE(
            SmimeSignature::check(source, QStringLiteral("alice@example.test"), nothing).result(), Result::Untrusted);
        // The system's authorities do not know the test's authority either.
        QCOMPARE(SmimeSignature::check(source, QStringLiteral("alice@example.test"), SmimeSignature::Trust()).result(),
            Result::Untrusted);
        // The address is reported even though the signer is not trusted, so a caller must not take
        // it as proof of who signed.
        QCOMPARE(SmimeSignature::check(source, QStringLiteral("alice@example.test"), nothing).signerAddresses(),
            QStringList { QStringLiteral("alice@example.test") });
    }
};

QTEST_GUILESS_MAIN(TestSmimeSignature)
#include "tst_smimesignature.moc"
