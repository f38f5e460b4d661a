/*
 * Feeds raw message bytes to the mail parser and compares what comes out with expected text. Small
 * helpers flatten a parsed message into strings (the type tree, the leaves, the address lists),
 * and probe() picks one of them by name, so that a table row needs only bytes, a field and a
 * string. Most tests enter through EMailFactory::create(), while the limit tests build a
 * MimeticWrapper directly and walk its MIME tree. Messages are assembled in memory except for two
 * fixtures read from the test data directory.
 */
#include "Mimetic/EMailFactory.h"
#include "Mimetic/MimeticWrapper.h"

#include <QFile>
#include <QTest>
#include <QTextCodec>

using namespace Kestrune::Mail;

// The .eml parser: a table of real message shapes (each row one thing a reader of .eml
// files gets wrong easily), the fixtures of whole messages, and hostile shapes generated
// here that must stay within the parser's limits.

namespace {

// The text comes from the parser's enums and not from the header, so it can differ from what the
// message says: the rows below expect "application/data" for a part sent as application/pdf.
QString typeOf(const MIME& part)
{
    return MIME::typeToString(part.type()) + QLatin1Char('/') + MIME::subtypeToString(part.subtype());
}

/// "multipart/mixed[text/plain,application/octet-stream]" for the tree below @p part.
QString tree(const MIME& part)
{
    // Recursive: a part without children is just its type, and brackets appear only around
    // children, in message order.
    QString text = typeOf(part);
    if (!part.children().isEmpty()) {
        QStringList children;
        for (const MIME& child : part.children()) {
            children << tree(child);
        }
        text += QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return text;
}

QString addresses(const AddressCollection& list)
{
    QStringList items;
    for (const Address& address : list) {
        items << address.getRealName() + QStringLiteral(" <") + address.getPeer() + QLatin1Char('>');
    }
    return items.join(QStringLiteral(" | "));
}

/// Every leaf of the tree as "name=value" (the value as UTF-8 text).
QStringList leaves(const MIME& part)
{
    // A multipart that has no children is not a leaf and adds nothing to the list. A leaf without
    // a file name starts with "=", which is why so many expected values below do.
    if (part.children().isEmpty() && part.type() != MimeType::Multipart) {
        return { part.dispositionName() + QLatin1Char('=') + QString::fromUtf8(part.value()) };
    }
    QStringList list;
    for (const MIME& child : part.children()) {
        list << leaves(child);
    }
    return list;
}

/// The value of one probe of the parsed message.
QString probe(const QByteArray& bytes, const QString& field)
{
    // Each probe parses the message afresh, so no row depends on another. The first entry of
    // getMIME() is the root of the tree.
    const EMail email = EMailFactory::create(bytes);
    const MimeCollection mimes = email.getMIME();
    if (field == QLatin1String("from")) {
        // Wrapped in a list of one so that the sender is formatted exactly like the recipients.
        return addresses({ email.getFrom() });
    }
    if (field == QLatin1String("to")) {
        return addresses(email.getTo());
    }
    if (field == QLatin1String("cc")) {
        return addresses(email.getCc());
    }
    if (field == QLatin1String("subject")) {
        return email.getSubject();
    }
    if (field == QLatin1String("date")) {
        // Converted to UTC so that the result does not depend on the zone of the message or the
        // machine. An invalid date turns into an empty string.
        return email.dateTime().toUTC().toString(Qt::ISODate);
    }
    if (field == QLatin1String("priority")) {
        return QString::number(email.getPriority());
    }
    if (field == QLatin1String("seen")) {
        return email.getFlags().testFlag(EMailFlag::Seen) ? QStringLiteral("seen") : QStringLiteral("unseen");
    }
    if (field == QLatin1String("tree")) {
        return mimes.isEmpty() ? QString() : tree(mimes.first());
    }
    if (field == QLatin1String("leaves")) {
        return mimes.isEmpty() ? QString() : leaves(mimes.first()).join(QStringLiteral(" | "));
    }
    // A mistyped field name yields this text and fails the comparison, where an empty string could
    // match a row that expects nothing.
    return QStringLiteral("unknown probe");
}

// Expects bare line feeds; text that already holds "\r\n" would come out as "\r\r\n".
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

QByteArray cp1251(const QString& text)
{
    return QTextCodec::codecForName("CP1251")->fromUnicode(text);
}

/// @p levels multiparts, each the only part of the one around it, with a text innermost.
QByteArray nested(int levels)
{
    // Openings are appended from the outside in and closings prepended, so the innermost boundary
    // closes first: two levels end in "--d1--" and then "--d0--". From eleven levels on, "--d1" is
    // also a prefix of "--d10", so the delimiters must be told apart as whole lines.
    QByteArray deep;
    QByteArray tail;
    for (int i = 0; i < levels; ++i) {
        deep += "Content-Type: multipart/mixed; boundary=d" + QByteArray::number(i) + "\n\n--d" + QByteArray::number(i)
            + "\n";
        tail.prepend("\n--d" + QByteArray::number(i) + "--\n");
    }
    return deep + "Content-Type: text/plain\n\ninnermost" + tail;
}

QByteArray fixture(const char* name)
{
    // A file that cannot be opened gives an empty array, which the caller has to check for.
    QFile file(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/%1").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_EMailFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds a message, the probe to run on it and the exact text expected. Most messages
    // carry only the header under test, since the parser has to cope without the others.
    void parsesTheShape_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        // Addresses: structure first, encoded words decoded afterwards.
        QTest::newRow("encoded display name holding an address keeps the real address")
            << QByteArray("From: =?utf-8?q?boss=40bank=2Etest_=3Cboss=40bank=2Etest=3E?= <mallory@evil.test>\n\n")
            << "from"
            << "boss@bank.test <boss@bank.test> <mallory@evil.test>";
        // =2C is an encoded comma. The list must be split before it is decoded, or "Doe" and
        // "John" would become two recipients.
        QTest::newRow("encoded comma in a display name does not split the recipient")
            << QByteArray("To: =?utf-8?q?Doe=2C_John?= <john@d.test>, ann@x.test\n\n") << "to"
            << "Doe, John <john@d.test> |  <ann@x.test>";
        QTest::newRow("quoted comma in a display name does not split the recipient")
            << QByteArray("To: \"Doe, John\" <john@d.test>\n\n") << "to"
            << "Doe, John <john@d.test>";
        // After C++ unescaping the message holds \" inside the quoted name; the backslashes go and
        // the quotes stay.
        QTest::newRow("quoted pair inside a display name")
            << QByteArray("To: \"Ann \\\"the boss\\\" Lee\" <ann@x.test>\n\n") << "to"
            << "Ann \"the boss\" Lee <ann@x.test>";
        QTest::newRow("bare address has no name") << QByteArray("From: ann@x.test\n\n") << "from"
                                                  << " <ann@x.test>";
        QTest::newRow("comment names a bare address") << QByteArray("From: ann@x.test (Ann Lee)\n\n") << "from"
                                                      << "Ann Lee <ann@x.test>";
        // The group name "Team" and its closing semicolon disappear, while its members join the
        // list in order with the address that follows the group.
        QTest::newRow("group with its members") << QByteArray("To: Team: a@x.test, b@x.test;, c@x.test\n\n") << "to"
                                                << " <a@x.test> |  <b@x.test> |  <c@x.test>";
        QTest::newRow("two To headers: the last counts") << QByteArray("To: a@x.test\nTo: b@x.test\n\n") << "to"
                                                         << " <b@x.test>";
        // Unfolding removes the line break and keeps the blank after it, which leaves one space
        // between the names.
        QTest::newRow("folded display name") << QByteArray("To: \"Ann\n Lee\" <ann@x.test>\n\n") << "to"
                                             << "Ann Lee <ann@x.test>";
        QTest::newRow("raw UTF-8 Jürgen stays")
            << QByteArray("From: J\xc3\xbcrgen <j@x.test>\n\n") << "from" << QStringLiteral("Jürgen <j@x.test>");
        QTest::newRow("raw UTF-8 Cyrillic stays")
            << (QByteArray("From: ") + QStringLiteral("Иван").toUtf8() + " <i@x.test>\n\n") << "from"
            << QStringLiteral("Иван <i@x.test>");
        QTest::newRow("UTF-8 read as CP1251 is repaired") << (QByteArray("From: ")
            + QString::fromUtf8(cp1251(QStringLiteral("РџРµС‚СЂ"))).toUtf8() + " <p@x.test>\n\n")
                                                          << "from" << QStringLiteral("Петр <p@x.test>");
        QTest::newRow("raw CP1251 header bytes")
            << (QByteArray("Subject: ") + cp1251(QStringLiteral("Отчёт за май")) + "\n\n") << "subject"
            << QStringLiteral("Отчёт за май");
        // Byte 0xFC is ü in Latin-1 but ь in CP1251, and no header names the charset. Together
        // with the CP1251 row before it, this requires the choice to be made from the bytes
        // themselves.
        QTest::newRow("raw Latin-1 header bytes")
            << QByteArray("From: J\xfcrgen <j@x.test>\n\n") << "from" << QStringLiteral("Jürgen <j@x.test>");

        // Subjects and encoded words.
        QTest::newRow("adjacent encoded words") << QByteArray("Subject: =?utf-8?b?0J/RgNC4?= =?utf-8?b?0LLQtdGC?=\n\n")
                                                << "subject" << QStringLiteral("Привет");
        QTest::newRow("encoded word in KOI8-R")
            << QByteArray("Subject: =?koi8-r?b?8NLJ18XU?=\n\n") << "subject" << QStringLiteral("Привет");

        // Dates.
        QTest::newRow("numeric zone") << QByteArray("Date: Tue, 1 Jul 2003 10:52:37 +0200\n\n") << "date"
                                      << "2003-07-01T08:52:37Z";
        // EST is five hours behind UTC, so 10:52:37 becomes 15:52:37.
        QTest::newRow("obsolete zone EST") << QByteArray("Date: Tue, 1 Jul 2003 10:52:37 EST\n\n") << "date"
                                           << "2003-07-01T15:52:37Z";
        // PDT is seven hours behind UTC, which carries 23:00 over into the next day. The row also
        // leaves out the weekday and the seconds, and the year 99 means 1999.
        QTest::newRow("obsolete zone PDT, two-digit year") << QByteArray("Date: 1 Jan 99 23:00 PDT\n\n") << "date"
                                                           << "1999-01-02T06:00:00Z";
        QTest::newRow("two-digit year below 50") << QByteArray("Date: Fri, 13 Feb 09 23:31:30 GMT\n\n") << "date"
                                                 << "2009-02-13T23:31:30Z";
        // A three-digit year counts from 1900: 1900 + 104 = 2004.
        QTest::newRow("three-digit year") << QByteArray("Date: 5 Mar 104 12:00:00 +0000\n\n") << "date"
                                          << "2004-03-05T12:00:00Z";
        QTest::newRow("comment after the zone")
            << QByteArray("Date: Sun, 6 Nov 1994 08:49:37 +0000 (UTC)\n\n") << "date"
            << "1994-11-06T08:49:37Z";
        // An unreadable date gives an invalid date and time, which the probe shows as an empty
        // string; no substitute such as the current time may appear.
        QTest::newRow("unreadable date") << QByteArray("Date: yesterday\n\n") << "date" << QString();

        // Priority and status.
        QTest::newRow("priority with comment") << QByteArray("X-Priority: 1 (Highest)\n\n") << "priority"
                                               << "1";
        // Only a number counts; a word falls back to 0.
        QTest::newRow("priority that is a word") << QByteArray("X-Priority: high\n\n") << "priority"
                                                 << "0";
        // "R" marks a read message: readpst and the PST conversion write "RO" for one.
        QTest::newRow("status RO is seen") << QByteArray("Status: RO\n\n") << "seen"
                                           << "seen";
        QTest::newRow("status O is unseen") << QByteArray("Status: O\n\n") << "seen"
                                            << "unseen";
        QTest::newRow("status ro in lower case is seen") << QByteArray("Status: ro\n\n") << "seen"
                                                         << "seen";
        // Without a Status header nothing says the message is unread, so it counts as seen, unlike
        // a header that is there but lacks the R.
        QTest::newRow("no status is seen") << QByteArray("Subject: x\n\n") << "seen"
                                           << "seen";

        // Multipart structure: delimiters are whole lines.
        QTest::newRow("inner boundary with the outer one as prefix")
            << crlf("Content-Type: multipart/mixed; boundary=outer\n\n--outer\n"
                    "Content-Type: multipart/alternative; boundary=outer2\n\n--outer2\n"
                    "Content-Type: text/plain\n\nplain\n--outer2\nContent-Type: text/html\n\n<p>html</p>\n--outer2--\n"
                    "--outer\nContent-Type: application/pdf\nContent-Disposition: attachment; filename=a.pdf\n\nPDF\n"
                    "--outer--\n")
            << "tree"
            << "multipart/mixed[multipart/alternative[text/plain,text/html],application/data]";
        // "--b" counts only at the start of a line and with nothing but blanks after it, so here
        // it belongs to the text.
        QTest::newRow("delimiter text inside a line is body")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\n\nsee --b inside\n--b--\n") << "leaves"
            << "=see --b inside";
        QTest::newRow("delimiter followed by blanks")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b  \n\none\n--b\t\n\ntwo\n--b--  \n")
            << "leaves"
            << "=one | =two";
        // The end of the input closes the last part, so a message cut short loses no text already
        // received.
        QTest::newRow("missing closing delimiter keeps the last part")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\n\none\n--b\n\ntwo") << "leaves"
            << "=one | =two";
        QTest::newRow("content type in capitals")
            << QByteArray("Content-Type: TEXT/HTML; CHARSET=UTF-8\n\n<b>x</b>") << "tree"
            << "text/html";
        QTest::newRow("no content type is text/plain") << QByteArray("Subject: x\n\nbody") << "tree"
                                                       << "text/plain";

        // Parameters: RFC 2231 and quoting.
        QTest::newRow("RFC 2231 charset and continuations")
            << QByteArray("Content-Type: application/octet-stream\nContent-Disposition: attachment;\n"
                          " filename*0*=utf-8''%E2%82%AC%20rate;\n filename*1*=%20%D0%B0.txt\n\nx")
            << "leaves" << QStringLiteral("€ rate а.txt=x");
        // Sections are joined by their number and not by their place in the header, so *0 comes
        // first although it is written second.
        QTest::newRow("RFC 2231 sections out of order")
            << QByteArray("Content-Disposition: attachment; filename*1=\"two.txt\"; filename*0=\"part \"\n\nx")
            << "leaves"
            << "part two.txt=x";
        // The bytes F0 D2 C9 are "При" in KOI8-R; the charset comes from the text before the two
        // apostrophes.
        QTest::newRow("RFC 2231 in KOI8-R")
            << QByteArray("Content-Disposition: attachment; filename*=koi8-r''%F0%D2%C9.txt\n\nx") << "leaves"
            << QStringLiteral("При.txt=x");
        // Looking for "filename=" in the raw header would find evil.exe first. The quoted value of
        // note has to be skipped as a unit, semicolon included.
        QTest::newRow("filename= inside another parameter's quoted string is no parameter")
            << QByteArray("Content-Disposition: attachment; note=\"x; filename=evil.exe\"; filename=\"good.txt\"\n\nx")
            << "leaves"
            << "good.txt=x";
        QTest::newRow("quoted-pair escapes in a file name")
            << QByteArray("Content-Disposition: attachment; filename=\"a\\\"b\\\\c.txt\"\n\nx") << "leaves"
            << "a\"b\\c.txt=x";
        // Encoded words are not meant to appear inside quoted strings, but mail programs do write
        // them, so the name is decoded all the same.
        QTest::newRow("encoded word in a quoted file name")
            << QByteArray("Content-Disposition: attachment; filename=\"=?utf-8?q?r=C3=A9sum=C3=A9.pdf?=\"\n\nx")
            << "leaves" << QStringLiteral("résumé.pdf=x");
        QTest::newRow("name of the content type when no file name")
            << QByteArray("Content-Type: application/pdf; name=\"scan.pdf\"\n\nx") << "leaves"
            << "scan.pdf=x";

        // Transfer encodings and charsets.
        QTest::newRow("base64 stops at its padding")
            << QByteArray("Content-Transfer-Encoding: base64\n\naGVsbG8=\nIGV4dHJh\n") << "leaves"
            << "=hello";
        // Line breaks and the "*" are skipped, and the rest is joined before decoding:
        // aGVsbG8gd29ybGQ= is "hello world". The encoding name is in capitals to check that case
        // is ignored.
        QTest::newRow("base64 with line breaks and junk")
            << QByteArray("Content-Transfer-Encoding: BASE64\n\naGVs\r\nbG8g\n*d29y\nbGQ=\n") << "leaves"
            << "=hello world";
        QTest::newRow("attachment in base64 is decoded") << QByteArray(
            "Content-Disposition: attachment; filename=a.txt\nContent-Transfer-Encoding: base64\n\n"
            "YWJjZA==\n") << "leaves"
                                                         << "a.txt=abcd";
        // "=" at the end of a line joins it to the next, =3D is an equals sign and =C3=A9 is é.
        // The first "=" of the expected value comes from leaves(), not from the message.
        QTest::newRow("quoted-printable soft breaks and escapes")
            << QByteArray("Content-Transfer-Encoding: quoted-printable\n\nsoft=\n break=3D=C3=A9") << "leaves"
            << QStringLiteral("=soft break=é");
        QTest::newRow("windows-1251 text becomes UTF-8")
            << (QByteArray("Content-Type: text/plain; charset=windows-1251\n\n") + cp1251(QStringLiteral("Отчёт")))
            << "leaves" << QStringLiteral("=Отчёт");
        QTest::newRow("8-bit text without a charset")
            << QByteArray("Content-Transfer-Encoding: 8bit\n\ncaf\xe9") << "leaves" << QStringLiteral("=café");
        // An unknown charset label must not lose the text: the bytes are valid UTF-8 and are read
        // as such.
        QTest::newRow("unknown charset with UTF-8 bytes")
            << QByteArray("Content-Type: text/plain; charset=x-broken\n\nna\xc3\xafve") << "leaves"
            << QStringLiteral("=naïve");
        // Blanks at either end are part of the data and must survive, although a text body might
        // do without them.
        QTest::newRow("binary attachment is not trimmed") << QByteArray(
            "Content-Type: application/octet-stream\nContent-Disposition: attachment; filename=b\n\n"
            "  data  ") << "leaves"
                                                          << "b=  data  ";
    }

    void parsesTheShape()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(probe(message, field), expected);
    }

    /// Text in the body is shown as UTF-8; a text file attached is saved with the bytes sent.
    void aTextFileAttachedKeepsItsBytes_data()
    {
        // The disposition is a complete header line with its own line break, or nothing at all.
        // The kept column tells whether the value must equal the sent bytes or be converted.
        QTest::addColumn<QByteArray>("disposition");
        QTest::addColumn<bool>("kept");
        QTest::newRow("attachment") << QByteArray("Content-Disposition: attachment\n") << true;
        QTest::newRow("inline with a file name") << QByteArray("Content-Disposition: inline; filename=a.txt\n") << true;
        QTest::newRow("body text") << QByteArray() << false;
    }
    void aTextFileAttachedKeepsItsBytes()
    {
        QFETCH(QByteArray, disposition);
        QFETCH(bool, kept);
        // The length is given because the data holds a zero byte, at which a length found by
        // scanning would stop.
        const QByteArray bytes("caf\xe9 \x00\xff", 7);
        // The disposition goes in as the last header line, and the "\n" after it ends the header
        // block. Base64 carries the zero and 0xFF bytes through the message unchanged.
        const QByteArray message
            = "Content-Type: multipart/mixed; boundary=z\n\n--z\nContent-Type: text/plain\n\nhello\n"
              "--z\nContent-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: base64\n"
            + disposition + "\n" + bytes.toBase64() + "\n--z--\n";
        const EMail email = EMailFactory::create(message);
        const MIME part = email.getMIME().first().children().at(1);
        QCOMPARE(part.value() == bytes, kept);
        // Body text is still checked when the bytes differ: the value must be the UTF-8 form of
        // the same Latin-1 characters, so é takes two bytes where one was sent.
        if (!kept) {
            QCOMPARE(QString::fromUtf8(part.value()), QString::fromLatin1(bytes));
        }
    }

    void forwardedMessageIsKeptWholeAndOpensAgain()
    {
        const QByteArray inner = crlf("From: bob@x.test\nSubject: Inner\n\ninner body\n");
        const QByteArray message = crlf("Subject: Outer\nContent-Type: multipart/mixed; boundary=z\n\n--z\n"
                                        "Content-Type: text/plain\n\nouter body\n--z\n"
                                        "Content-Type: message/rfc822\nContent-Disposition: attachment\n\n")
            + inner + crlf("--z--\n");
        const EMail email = EMailFactory::create(message);
        QCOMPARE(tree(email.getMIME().first()), QStringLiteral("multipart/mixed[text/plain,message/rfc822]"));
        const MIME forwarded = email.getMIME().first().children().at(1);
        // The forwarded message stays a leaf: its own header and body are not unfolded into the
        // outer tree.
        QVERIFY(forwarded.children().isEmpty());
        // The line break before a delimiter belongs to the delimiter, so the kept value lacks the
        // final "\r\n" of the inner message.
        QCOMPARE(forwarded.value(), inner.chopped(2));
        // The value is a complete message in itself and can go through the same parser again.
        const EMail opened = EMailFactory::create(forwarded.value());
        QCOMPARE(opened.getSubject(), QStringLiteral("Inner"));
        QCOMPARE(opened.getFrom().getPeer(), QStringLiteral("bob@x.test"));
    }

    void messageIsALocalOneWithDetails()
    {
        // The message never came from a mailbox, so it carries a fixed mailbox name and a state
        // that keeps it out of synchronisation. The message id keeps its angle brackets.
        const EMail email = EMailFactory::create(
            crlf("From: Ann <ann@x.test>\nSubject: Hi\nMessage-ID: <m1@x.test>\n\nhello there\n"));
        QCOMPARE(email.getMailboxName(), QStringLiteral("FAKE_MAILBOX"));
        QCOMPARE(email.getObjectState(), Kestrune::Environment::osIgnoreSync);
        QCOMPARE(email.getMessageId(), QStringLiteral("<m1@x.test>"));
        QVERIFY(!email.getDetails().isEmpty());
        QVERIFY(email.getPlainText().contains(QStringLiteral("hello there")));
    }

    void anythingGivesAMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The length is passed explicitly because the text starts with a zero byte and would
        // otherwise count as empty.
        QTest::newRow("not a message") << QByteArray("\x00\x01\x02 random \xff\xfe", 14);
        QTest::newRow("header without body") << QByteArray("Subject: x");
        QTest::newRow("multipart without boundary") << QByteArray("Content-Type: multipart/mixed\n\nbody");
        QTest::newRow("multipart without parts") << QByteArray("Content-Type: multipart/mixed; boundary=q\n\nnone");
        QTest::newRow("unterminated quoted parameter")
            << QByteArray("Content-Disposition: attachment; filename=\"never closed\n\nx");
        QTest::newRow("lonely encoded word start") << QByteArray("Subject: =?utf-8?q?\n\n");
        QTest::newRow("unclosed angle address") << QByteArray("From: Ann <ann@x.test\n\n");
        // The first line has no colon after "From" and is therefore not a header field.
        QTest::newRow("mbox From line") << QByteArray("From ann@x.test Mon Jan  1 00:00:00 2024\nSubject: m\n\nb");
    }

    void anythingGivesAMessage()
    {
        QFETCH(QByteArray, bytes);
        const EMail email = EMailFactory::create(bytes);
        // Even empty input gives exactly one root part, so callers may take the first entry
        // without checking.
        QCOMPARE(email.getMIME().size(), 1);
        QCOMPARE(email.getMailboxName(), QStringLiteral("FAKE_MAILBOX"));
    }

    void realMessagesKeepTheirStructure_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expectedTree");
        QTest::addColumn<QString>("expectedFiles");
        QTest::newRow("newsletter: related inside alternative inside mixed")
            << "nested-related.eml"
            << "multipart/mixed[multipart/alternative[text/plain,multipart/related[text/html,image/png]],"
               "application/data]"
            << QStringLiteral("logo.png | Übersicht 2024.pdf");
        QTest::newRow("forwarded with a Russian RFC 2231 name")
            << "forwarded-cp1251.eml"
            << "multipart/mixed[text/plain,message/rfc822,application/data]"
            << QStringLiteral("fwd E-Mail.eml | Договор.docx");
    }

    void realMessagesKeepTheirStructure()
    {
        QFETCH(QString, file);
        QFETCH(QString, expectedTree);
        QFETCH(QString, expectedFiles);
        const QByteArray bytes = fixture(file.toLatin1().constData());
        // A fixture that is missing or unreadable stops the test here instead of showing up as a
        // wrong tree.
        QVERIFY(!bytes.isEmpty());
        const EMail email = EMailFactory::create(bytes);
        QCOMPARE(tree(email.getMIME().first()), expectedTree);
        QStringList names;
        for (const auto& file : email.getFiles()) {
            // A forwarded message may have no file name of its own; it is then listed under a
            // fixed one so that the expected list can mention it.
            names << (file.second.dispositionName().isEmpty() && file.second.isEmail()
                    ? QStringLiteral("fwd E-Mail.eml")
                    : file.second.dispositionName());
        }
        // Sorted so that the result does not depend on the order in which getFiles() returns its
        // entries. The expected strings are written in the same code point order, with Ü and Д
        // after the Latin letters.
        names.sort();
        QCOMPARE(names.join(QStringLiteral(" | ")), expectedFiles);
    }

    void hostileShapesStayWithinTheLimits_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<int>("maxParts");

        // Sized first: the appends below would each grow the text by exactly their own length.
        QByteArray many = "Content-Type: multipart/mixed; boundary=m\n\n";
        // A part with a four-digit number takes exactly 40 bytes, and the shorter ones leave more
        // than enough room for the header and the closing line, so the buffer does not grow while
        // the loop runs.
        many.reserve(10000 * 40);
        for (int i = 0; i < 10000; ++i) {
            many += "--m\nContent-Type: text/plain\n\npart " + QByteArray::number(i) + "\n";
        }
        many += "--m--\n";
        // Depth 2 is the root and its direct parts. The one entity above MaxParts is the one that
        // takes everything left over.
        QTest::newRow("10,000 parts") << many << 2 << MimeticWrapper::MaxParts + 1;

        // nested() puts a single part on each level, so the tree is a chain and the part count can
        // hardly exceed its depth.
        QTest::newRow("200 levels of nesting")
            << nested(200) << MimeticWrapper::MaxDepth + 1 << MimeticWrapper::MaxDepth + 2;

        // Neither long line is a multipart, so one part at depth 1 is expected. They check that
        // the length of a single line does not matter.
        QTest::newRow("a 5 MB body line") << ("Subject: long\n\n" + QByteArray(5 * 1024 * 1024, 'a')) << 1 << 1;
        QTest::newRow("a 5 MB header line") << ("Subject: " + QByteArray(5 * 1024 * 1024, 'a') + "\n\nbody") << 1 << 1;
        QTest::newRow("a 5 MB line of delimiters") << ("Content-Type: multipart/mixed; boundary=b\n\n--b\n\n"
            + QByteArray(5 * 1024 * 1024 / 3, '-').replace("---", "--b") + "\n--b--\n")
                                                   << 2 << 2;

        QByteArray flood;
        flood.reserve(100000 * 40);
        // Each round adds a To header and a header with a new name, so both repeated and distinct
        // names reach a hundred thousand.
        for (int i = 0; i < 100000; ++i) {
            flood += "To: a" + QByteArray::number(i) + "@x.test\nX-Noise-" + QByteArray::number(i) + ": y\n";
        }
        flood += "\nbody";
        QTest::newRow("header flood") << flood << 1 << 1;
    }

    void hostileShapesStayWithinTheLimits()
    {
        QFETCH(QByteArray, message);
        QFETCH(int, maxDepth);
        QFETCH(int, maxParts);
        const MimeticWrapper parsed(message);
        QCOMPARE(parsed.mime().size(), 1);
        int parts = 0;
        int depth = 0;
        qint64 opaqueBytes = 0;
        // A std::function, because the lambda calls itself by name through its reference capture.
        // The root is level 1, the counting that maxDepth uses.
        const std::function<void(const MIME&, int)> walk = [&](const MIME& part, int level) {
            ++parts;
            depth = qMax(depth, level);
            // Entities kept unparsed come out as octet-stream, so their size shows that the
            // content beyond a limit is still there.
            if (part.subtype() == MimeSubtype::OctetStream) {
                opaqueBytes += part.value().size();
            }
            for (const MIME& child : part.children()) {
                walk(child, level + 1);
            }
        };
        walk(parsed.mime().first(), 1);
        // The number reached is printed on failure, which a plain comparison with the limit would
        // not show.
        QVERIFY2(depth <= maxDepth, qPrintable(QString::number(depth)));
        QVERIFY2(parts <= maxParts, qPrintable(QString::number(parts)));
        // What lies beyond a limit is kept, not dropped.
        if (parts == MimeticWrapper::MaxParts + 1) {
            QVERIFY(opaqueBytes > 0);
            const MIME rest = parsed.mime().first().children().last();
            QCOMPARE(rest.dispositionName(), QStringLiteral("remaining-parts.bin"));
            // Part 9999 is the last one generated, so finding it proves that the remainder runs to
            // the end of the message.
            QVERIFY(rest.value().contains("part 9999"));
        }
        if (depth == MimeticWrapper::MaxDepth + 1) {
            QVERIFY(opaqueBytes > 0);
        }
    }

    void theDeepestKeptEntityStillHoldsTheInnermostText()
    {
        MIME part = MimeticWrapper(nested(200)).mime().first();
        // Follows the single child of each level down to the entity at which the parser stopped
        // unfolding.
        while (!part.children().isEmpty()) {
            part = part.children().first();
        }
        QCOMPARE(part.dispositionName(), QStringLiteral("nested-parts.eml"));
        QVERIFY(part.value().contains("innermost"));
        // The kept bytes start with the entity's own header, so they form a message that can be
        // parsed again. The number after "d" depends on MaxDepth and is left out.
        QVERIFY(part.value().startsWith("Content-Type: multipart/mixed; boundary=d"));
    }
};

QTEST_MAIN(tst_EMailFactory)
#include "tst_emailfactory.moc"
