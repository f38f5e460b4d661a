/*
 * Checks the byte records in which messages and parts travel over the clipboard and drag and drop.
 * A shallow record holds just a local id, a mailbox and an account, and decoding looks the message
 * up in a mail table; a forwarded record carries the message itself, and a full part record
 * carries mailbox, uid and the part's XML. The lookup tests therefore store messages in a database
 * first, encode them, and compare what comes back from the table. They also fix which records must
 * not be resolved: removed messages and those of another account.
 */
#include "../../Database/DatabaseTestSupport.h"

#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailDbProvider.h"

#include <QDataStream>
#include <QRegularExpression>
#include <QTest>

using namespace Kestrune::Mail;
using DatabaseTest::FreshDatabase;

namespace {

// The insert comes first because updateDetails works on the row it creates. The returned object is
// the one that was inserted, so callers can read its local id.
QSharedPointer<EMail> stored(MailDbProvider& table, const QString& mailbox, const QString& subject)
{
    auto email = QSharedPointer<EMail>::create(mailbox, Address(QStringLiteral("ann@x.org"), QString()));
    email->setSubject(subject);
    email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, subject.toUtf8(), QString()));
    email->setObjectState(Kestrune::Environment::osSynced);
    table.insert(email);
    table.updateDetails(email);
    return email;
}

// Gives "A/1" for a message with subject A and one top-level part. The count shows that the parts
// were loaded too, not just the subject.
QStringList subjects(const QList<QSharedPointer<EMail>>& emails)
{
    QStringList list;
    for (const auto& email : emails) {
        list << email->getSubject() + QLatin1Char('/') + QString::number(email->getMIME().size());
    }
    return list;
}

} // namespace

class tst_MailClipboard : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_db;

private Q_SLOTS:
    // Runs after every test function, when the function's local MailDbProvider objects are already
    // gone, so no provider of the test is left on the closed database.
    void cleanup() { m_db.close(); }

    void formatNames()
    {
        QCOMPARE(FormatToString(EmailFormat::Shallow), QStringLiteral("application/maerlune-email-shallow"));
        QCOMPARE(FormatToString(EmailFormat::Forwarded), QStringLiteral("application/maerlune-email-forwarded"));
        QCOMPARE(FormatToString(MimeFormat::Full), QStringLiteral("application/maerlune-mime-full"));
        // A value outside the enum gives a null name and an empty record, so nothing is put on the
        // clipboard under a made-up format.
        QVERIFY(FormatToString(EmailFormat(7)).isNull());
        QVERIFY(EncodeEmail(EMail(), EmailFormat(7)).isEmpty());
        QVERIFY(EncodeMime(QString(), 1, MIME(), MimeFormat(3)).isEmpty());
    }

    void shallowRecordLayout()
    {
        EMail email(QStringLiteral("IN"), Address());
        // 258 is 0x0102, so its two low bytes differ and a swapped byte order would show. "IN" is
        // two UTF-16 units, hence the count 4 and 0049 004e; the account "a" has the count 2 and
        // 0061.
        email.setIID(258);
        const QByteArray record = EncodeEmail(email, EmailFormat::Shallow, QStringLiteral("a"));
        // int32 big-endian, then UTF-16 strings with a 32-bit byte count.
        QCOMPARE(record.toHex(),
            QByteArray("00000102"
                       "00000004"
                       "0049004e"
                       "00000002"
                       "0061"));
    }

    // Records are simply joined without a separator, since each string carries its own length. The
    // data lists C, A, B although they were stored as A, B, C, so the result must follow the data
    // and not the ids or mailboxes.
    void shallowDecodesInOrderAndSkipsMissing()
    {
        MailDbProvider table(m_db.open());
        QVERIFY(table.prepare());
        const auto a = stored(table, QStringLiteral("INBOX"), QStringLiteral("A"));
        const auto b = stored(table, QStringLiteral("INBOX"), QStringLiteral("B"));
        const auto c = stored(table, QStringLiteral("Work"), QStringLiteral("C"));
        const QString account = QStringLiteral("ann@x.org");
        QByteArray data = EncodeEmail(*c, EmailFormat::Shallow, account)
            + EncodeEmail(*a, EmailFormat::Shallow, account) + EncodeEmail(*b, EmailFormat::Shallow, account);
        QCOMPARE(
            subjects(DecodeEmails(data, EmailFormat::Shallow, table, account)), (QStringList { "C/1", "A/1", "B/1" }));
        // The record of A is still in the data but its row is gone. It is left out, and the
        // records after it are still decoded.
        QVERIFY(table.remove(a));
        QCOMPARE(subjects(DecodeEmails(data, EmailFormat::Shallow, table, account)), (QStringList { "C/1", "B/1" }));
        // When the data holds several records, the single-message form returns the first.
        QCOMPARE(DecodeEmail(data, EmailFormat::Shallow, table, account)->getSubject(), QStringLiteral("C"));
    }

    // Local ids are unique within one table at most. Without the comparison of accounts this
    // record would resolve to "Mine", a message the other user never dragged.
    void shallowRecordOfAnotherAccountIsNotResolvedById()
    {
        MailDbProvider table(m_db.open());
        QVERIFY(table.prepare());
        const auto mine = stored(table, QStringLiteral("INBOX"), QStringLiteral("Mine"));
        // A message of another account that happens to have the same local id.
        EMail foreign(QStringLiteral("INBOX"), Address());
        foreign.setIID(mine->getIID());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another account")));
        const QByteArray data = EncodeEmail(foreign, EmailFormat::Shallow, QStringLiteral("bob@y.org"));
        QVERIFY(DecodeEmails(data, EmailFormat::Shallow, table, QStringLiteral("ann@x.org")).isEmpty());
    }

    // A message from the local archive may be dropped on whatever account is open, so the account
    // "someone" does not matter here. The mailbox name marks the record as local, and it is looked
    // up in the archive's database instead of the table passed in.
    void shallowRecordOfTheArchive()
    {
        MailDbProvider table(m_db.open());
        QVERIFY(table.prepare());
        const auto server = stored(table, QStringLiteral("INBOX"), QStringLiteral("Server"));
        MailDbProvider archive(EmailLocalStorageSystem::instance()->database());
        const auto local = stored(archive, QStringLiteral("MRLN-LOCAL-MAILBOX/Archive"), QStringLiteral("Local"));
        // Equal ids are what gives the test its force: a lookup in the wrong table would find
        // "Server" instead of failing.
        QCOMPARE(local->getIID(), server->getIID());
        const QByteArray data = EncodeEmail(*local, EmailFormat::Shallow, QStringLiteral("someone"));
        QCOMPARE(subjects(DecodeEmails(data, EmailFormat::Shallow, table, QStringLiteral("ann@x.org"))),
            QStringList { "Local/1" });
    }

    // The message comes from the record and not from the table, so the local id 44 is not taken
    // over and reads -1, while uid and mailbox survive. Both parts come back as children of the
    // first top-level part.
    void forwardedRecord()
    {
        MailDbProvider table(m_db.open());
        QVERIFY(table.prepare());
        EMail email(QStringLiteral("Sent"), Address(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
        email.setIID(44);
        email.setUID(9);
        email.setSubject(QStringLiteral("Fwd me"));
        email.appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, "text", QString()));
        email.appendMime(MIME::asFile(QStringLiteral("u1"), QStringLiteral("a.bin")));
        const auto back = DecodeEmail(EncodeEmail(email, EmailFormat::Forwarded), EmailFormat::Forwarded, table);
        QVERIFY(back);
        QCOMPARE(back->uid(), 9);
        QCOMPARE(back->getMailboxName(), QStringLiteral("Sent"));
        QCOMPARE(back->getIID(), -1);
        QCOMPARE(back->getSubject(), QStringLiteral("Fwd me"));
        QCOMPARE(back->getFrom(), email.getFrom());
        QCOMPARE(back->getMIME().first().children().size(), 2);
    }

    void mimeRecord()
    {
        MIME part = MIME::asData(MimeType::Application, MimeSubtype::Data, "QUJD", QStringLiteral("x"), 3,
            QStringLiteral("attachment"), QStringLiteral("a.bin"));
        part.setPartID(QStringLiteral("2"));
        const auto [mailbox, uid, back]
            = DecodeMime(EncodeMime(QStringLiteral("INBOX"), 5, part, MimeFormat::Full), MimeFormat::Full);
        QCOMPARE(mailbox, QStringLiteral("INBOX"));
        QCOMPARE(uid, 5);
        QCOMPARE(back.value(), part.value());
        QCOMPARE(back.partID(), QStringLiteral("2"));
        QCOMPARE(back.dispositionName(), QStringLiteral("a.bin"));
        QCOMPARE(back.estimatedSize(), qint64(3));

        // The uid and mailbox are well formed and just the XML is cut off, so decoding gets as far
        // as the part. It then logs two messages, one for the failed parse and one for the null
        // part.
        QByteArray broken;
        // The temporary stream can start the chain because operator<< for qint32 is a member
        // function; the order is that of a real record, uid, mailbox, XML.
        QDataStream(&broken, QIODevice::WriteOnly) << qint32(1) << QStringLiteral("INBOX") << QStringLiteral("<MIME");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("document.setContent\\(xml\\)")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("!mime.isNull\\(\\)")));
        QVERIFY(std::get<2>(DecodeMime(broken, MimeFormat::Full)).isNull());
        QVERIFY(std::get<0>(DecodeMime(broken, MimeFormat(2))).isNull());
    }
};

QTEST_MAIN(tst_MailClipboard)
#include "tst_mailclipboard.moc"
