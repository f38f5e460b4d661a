/*
 * Checks how a mailto link is taken apart into recipients, copies, subject, body and attachment
 * paths. Each table row gives a link, the expected result of parse() and the expected content of
 * every field, and a fresh parser handles it. The fields are compared for failing links too,
 * because a failed parse can leave part of the message behind. A separate test reuses one parser
 * to show what a rejected and then a valid link do to the values already held.
 */
#include "Utils/MailtoParser.h"

#include <QtTest>

class tst_MailtoParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void rejectedLinkChangesNothing();
};

void tst_MailtoParser::parse_data()
{
    // Each row has to supply its values in the order of these columns: link, result, then the six
    // fields.
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("recipients");
    QTest::addColumn<QStringList>("cc");
    QTest::addColumn<QStringList>("bcc");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("attachments");

    QTest::newRow("recipients, subject and body")
        << "mailto:a@example.com,b@example.com?subject=Hello%20there&body=See%20you" << true
        << QStringList { "a@example.com", "b@example.com" } << QStringList() << QStringList() << "Hello there"
        << "See you" << QStringList();
    QTest::newRow("address only") << "mailto:a@example.com" << true << QStringList { "a@example.com" } << QStringList()
                                  << QStringList() << QString() << QString() << QStringList();
    // The comma at the end of the cc value yields no empty address, so two entries remain.
    QTest::newRow("cc and bcc, trailing comma")
        << "mailto:a@example.com?cc=c1@example.com,c2@example.com,&bcc=b@example.com" << true
        << QStringList { "a@example.com" } << QStringList { "c1@example.com", "c2@example.com" }
        << QStringList { "b@example.com" } << QString() << QString() << QStringList();
    // "%2540" becomes "%40" and stays so. A second decoding pass would turn it into "@" and change
    // the address.
    QTest::newRow("addresses decoded once")
        << "mailto:a%40example.com,b%2540example.com" << true << QStringList { "a@example.com", "b%40example.com" }
        << QStringList() << QStringList() << QString() << QString() << QStringList();
    // The empty field between "?" and "&" is skipped, and the second question mark belongs to the
    // subject.
    QTest::newRow("query already with ?&")
        << "mailto:a@example.com?&subject=x?y" << true << QStringList { "a@example.com" } << QStringList()
        << QStringList() << "x?y" << QString() << QStringList();
    QTest::newRow("field names in any case, unknown fields ignored")
        << "mailto:a@example.com?Subject=yes&x-mailer=y&BODY=b" << true << QStringList { "a@example.com" }
        << QStringList() << QStringList() << "yes"
        << "b" << QStringList();
    // Only the first question mark separates addresses from fields, so the one in the nested web
    // address survives in the body.
    QTest::newRow("question mark inside a value")
        << "mailto:a@example.com?body=https://example.com/page?id=5&subject=Link" << true
        << QStringList { "a@example.com" } << QStringList() << QStringList() << "Link"
        << "https://example.com/page?id=5" << QStringList();
    // A field is split at its first equals sign: name "subject", value "a=b=c". The missing
    // address before "?" gives an empty list and no error.
    QTest::newRow("equals sign inside a value") << "mailto:?subject=a=b=c" << true << QStringList() << QStringList()
                                                << QStringList() << "a=b=c" << QString() << QStringList();
    // Addresses before the question mark come first, then those of the "to" fields in the order of
    // the link.
    QTest::newRow("to fields add recipients")
        << "mailto:a@example.com?to=b@example.com&To=c@example.com,d@example.com" << true
        << QStringList { "a@example.com", "b@example.com", "c@example.com", "d@example.com" } << QStringList()
        << QStringList() << QString() << QString() << QStringList();
    // Repeated cc and bcc fields add to their lists, unlike a repeated subject or body, which
    // makes the parse fail.
    QTest::newRow("every cc and bcc field")
        << "mailto:?cc=c1@example.com&bcc=b1@example.com&cc=c2@example.com&bcc=b2@example.com" << true << QStringList()
        << QStringList { "c1@example.com", "c2@example.com" } << QStringList { "b1@example.com", "b2@example.com" }
        << QString() << QString() << QStringList();
    // A plain "#" ends the message part, so the bcc behind it is dropped, while the encoded "%23"
    // remains a character of the subject.
    QTest::newRow("fragment is not part of the message")
        << "mailto:a@example.com?subject=Hi%23there&body=text#bcc=evil@example.net" << true
        << QStringList { "a@example.com" } << QStringList() << QStringList() << "Hi#there"
        << "text" << QStringList();
    // Fields have to be separated before their values are decoded. Decoding first would turn "%26"
    // into a real "&" and create an attachment field out of body text.
    QTest::newRow("encoded ampersand cannot add an attachment")
        << "mailto:a@example.com?body=a%26attachment%3D/etc/hostname" << true << QStringList { "a@example.com" }
        << QStringList() << QStringList() << QString() << "a&attachment=/etc/hostname" << QStringList();
    // The same order protects the bcc list: the text after "%26" stays in the body.
    QTest::newRow("encoded ampersand cannot add a blind copy")
        << "mailto:a@example.com?body=a%26bcc%3Devil%40example.net" << true << QStringList { "a@example.com" }
        << QStringList() << QStringList() << QString() << "a&bcc=evil@example.net" << QStringList();
    // A plus is not read as a blank, as it would be in form data. "100%2525" decodes once to
    // "100%25", not on to "100%".
    QTest::newRow("plus stays a plus, escapes decode once")
        << "mailto:?subject=1+1%3D2&body=100%2525" << true << QStringList() << QStringList() << QStringList() << "1+1=2"
        << "100%25" << QStringList();
    // The comma in the name is encoded as "%2C" and the one between the addresses is plain.
    // Splitting at plain commas before decoding keeps the name whole.
    QTest::newRow("display name with a comma stays one address")
        << "mailto:?cc=%22Doe%2C%20Jane%22%20%3Cjane@example.com%3E,bob@example.com" << true << QStringList()
        << QStringList { "\"Doe, Jane\" <jane@example.com>", "bob@example.com" } << QStringList() << QString()
        << QString() << QStringList();
    // The escapes are UTF-8 bytes: twelve of them make six Cyrillic letters, so they must be
    // decoded together and not one byte per character.
    QTest::newRow("cyrillic subject") << "mailto:a@example.com?subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82" << true
                                      << QStringList { "a@example.com" } << QStringList() << QStringList()
                                      << QString::fromUtf8("Привет") << QString() << QStringList();
    // Both forms end up as local paths: the file URL loses its scheme, and "%20" in the plain path
    // becomes a blank.
    QTest::newRow("file url and encoded path attachments")
        << "mailto:a@example.com?attachment=file:///home/u/report.pdf,/home/u/my%20notes.txt" << true
        << QStringList { "a@example.com" } << QStringList() << QStringList() << QString() << QString()
        << QStringList { "/home/u/report.pdf", "/home/u/my notes.txt" };
    // The result is false, yet the recipients and the cc read before the repeated field are still
    // there. The subject itself stays empty and does not keep "one", so callers have to check the
    // result before using the fields.
    QTest::newRow("two subjects fail after cc is read")
        << "mailto:a@example.com?cc=c@example.com&subject=one&subject=two&body=b" << false
        << QStringList { "a@example.com" } << QStringList { "c@example.com" } << QStringList() << QString() << QString()
        << QStringList();
    // The other way round, the subject was complete before the second body appeared and keeps its
    // value "s".
    QTest::newRow("two bodies fail with the subject read")
        << "mailto:a@example.com?subject=s&body=one&body=two" << false << QStringList { "a@example.com" }
        << QStringList() << QStringList() << "s" << QString() << QStringList();
    // The scheme is taken off at the start of the link only; the same text later on belongs to the
    // value.
    QTest::newRow("scheme named again inside the subject")
        << "mailto:anna@example.org?subject=see%20mailto:bob@example.org" << true << QStringList { "anna@example.org" }
        << QStringList() << QStringList() << "see mailto:bob@example.org" << QString() << QStringList();
    QTest::newRow("scheme named again in the body, unencoded")
        << "mailto:a@example.com?body=write to mailto:b@example.com" << true << QStringList { "a@example.com" }
        << QStringList() << QStringList() << QString() << "write to mailto:b@example.com" << QStringList();
    // The scheme is compared with case, although field names are not. The link is refused before
    // anything is read, so all fields stay empty.
    QTest::newRow("upper-case scheme rejected") << "MAILTO:a@example.com" << false << QStringList() << QStringList()
                                                << QStringList() << QString() << QString() << QStringList();
}

void tst_MailtoParser::parse()
{
    QFETCH(QString, link);
    QFETCH(bool, ok);
    QFETCH(QStringList, recipients);
    QFETCH(QStringList, cc);
    QFETCH(QStringList, bcc);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QStringList, attachments);

    MailtoParser parser;
    // parse() has to run first, as the getters below report what it stored.
    QCOMPARE(parser.parse(link), ok);
    QCOMPARE(parser.recipients(), recipients);
    QCOMPARE(parser.cc(), cc);
    QCOMPARE(parser.bcc(), bcc);
    QCOMPARE(parser.subject(), subject);
    QCOMPARE(parser.body(), body);
    QCOMPARE(parser.attachmentPaths(), attachments);
}

void tst_MailtoParser::rejectedLinkChangesNothing()
{
    MailtoParser parser;
    QVERIFY(parser.parse(QStringLiteral("mailto:a@example.com?subject=s&body=b")));
    // A link with another scheme is refused before the old values are cleared, so the checks after
    // it still find the first link's message.
    QVERIFY(!parser.parse(QStringLiteral("http://example.com/?subject=other")));
    QCOMPARE(parser.recipients(), QStringList { QStringLiteral("a@example.com") });
    QCOMPARE(parser.subject(), QStringLiteral("s"));
    QCOMPARE(parser.body(), QStringLiteral("b"));

    // A second link replaces every field of the first.
    QVERIFY(parser.parse(QStringLiteral("mailto:x@example.com")));
    // The list holds just the new address, so recipients are replaced and not appended across
    // calls.
    QCOMPARE(parser.recipients(), QStringList { QStringLiteral("x@example.com") });
    // The second link has neither subject nor body, so empty values here show that the old ones
    // were cleared.
    QVERIFY(parser.subject().isEmpty());
    QVERIFY(parser.body().isEmpty());
}

QTEST_GUILESS_MAIN(tst_MailtoParser)
#include "tst_MailtoParser.moc"
