/*
 * Checks how the signed and encrypted flags and the password are written to an encrypt element and
 * read back, including the form without a password.
 */
#include "Mail/MailEncryptionInfo.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(MailEncryptionInfo)

class tst_MailEncryptionInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<MailEncryptionInfo>("info");
        QTest::addColumn<QString>("text");
        // Flags that are off are left out of the text instead of being written as "no".
        QTest::newRow("signed only") << MailEncryptionInfo(true, false) << "<encrypt isSigned=\"yes\"/>";
        QTest::newRow("nothing") << MailEncryptionInfo(false, false) << "<encrypt/>";
        QTest::newRow("password with quote and ampersand")
            << MailEncryptionInfo(true, true, QStringLiteral("p\"&<w"))
            << "<encrypt isSigned=\"yes\" isEncrypted=\"yes\" password=\"p&quot;&amp;&lt;w\"/>";
    }
    void roundTrip()
    {
        QFETCH(MailEncryptionInfo, info);
        QFETCH(QString, text);
        QCOMPARE(info.serialize(), text);
        // Every field starts out set, so the comparison fails if deserialize leaves an old value
        // where the text has no attribute.
        MailEncryptionInfo back(true, true, QStringLiteral("old"));
        back.deserialize(text);
        QVERIFY(back == info);
    }

    void storedFormHasNoPassword()
    {
        const MailEncryptionInfo info(true, true, QStringLiteral("secret"));
        QVERIFY(!info.serializeWithoutPassword().contains(QStringLiteral("secret")));
        MailEncryptionInfo back;
        back.deserialize(info.serializeWithoutPassword());
        QVERIFY(back.isSigned() && back.isEncrypted());
        QVERIFY(back.password().isEmpty());
    }

    // Text that does not parse and a foreign element both reset the object to its default instead
    // of keeping the old values. Values are case-sensitive: "YES" does not count as set, while the
    // valid attribute beside it is still read.
    void badTexts()
    {
        MailEncryptionInfo info(true, true, QStringLiteral("p"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Read xml failed with error '.+'!$")));
        info.deserialize(QString());
        QVERIFY(info == MailEncryptionInfo());
        info.deserialize(QStringLiteral("<other isSigned=\"yes\"/>"));
        QVERIFY(info == MailEncryptionInfo());
        info.deserialize(QStringLiteral("<encrypt isSigned=\"YES\" isEncrypted=\"yes\"/>"));
        QVERIFY(!info.isSigned());
        QVERIFY(info.isEncrypted());
    }
};

QTEST_GUILESS_MAIN(tst_MailEncryptionInfo)
#include "tst_mailencryptioninfo.moc"
