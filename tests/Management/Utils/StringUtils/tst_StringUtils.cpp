/*
 * Checks text helpers: splitting mail peers, host and port pairs and address lists, checking group
 * names and Base64 data, generating random strings, comparing, and cleaning text before it is
 * shown or put on one line. Most tests run once for each row of a table, with the expected result
 * beside the input. Outputs passed by reference start with marker values, so that an output left
 * untouched is noticed. Random results cannot be compared with a fixed text, so their length,
 * alphabet and difference from one another are checked instead. The tests share no state and do
 * not depend on their order.
 */
#include "Utils/StringUtils.h"

#include <QSet>
#include <QtTest>

// QTest pairs a test with its table by name, so both slots have to be declared here.
// tryParseHostAndPortEmptyKeepsOutputs and generateStringIsNotRepeatable have no table and run
// once.
class tst_StringUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsePeerAndRealName_data();
    void parsePeerAndRealName();
    void peerParts_data();
    void peerParts();
    void tryParseHostAndPort_data();
    void tryParseHostAndPort();
    void tryParseHostAndPortEmptyKeepsOutputs();
    void parseDomain_data();
    void parseDomain();
    void isValidContactsGroupName_data();
    void isValidContactsGroupName();
    void parseAddressesText_data();
    void parseAddressesText();
    void testBase64_data();
    void testBase64();
    void generateStringRejects_data();
    void generateStringRejects();
    void generateStringAlphabet_data();
    void generateStringAlphabet();
    void generateStringIsNotRepeatable();
    void compare_data();
    void compare();
    void withoutBidiControls_data();
    void withoutBidiControls();
    void isolatedNameEndsItsDirectionWithIt_data();
    void isolatedNameEndsItsDirectionWithIt();
    void domainNameExpression_data();
    void domainNameExpression();
    void oneLine_data();
    void oneLine();
    void digitsAt_data();
    void digitsAt();
};

// The address in angle brackets is the peer, and what stands before it is the real name, without
// the blank between them. A text without brackets is all peer and leaves the name empty.
void tst_StringUtils::parsePeerAndRealName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("realName");

    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("bare address") << "john@example.com"
                                  << "john@example.com" << QString();
    QTest::newRow("name and address") << "John Smith <john@example.com>"
                                      << "john@example.com"
                                      << "John Smith";
    // The quotes around the name are removed, and the comma inside them stays part of it.
    QTest::newRow("quoted name") << "\"Smith, John\" <john@example.com>"
                                 << "john@example.com"
                                 << "Smith, John";
    QTest::newRow("name in apostrophes") << "'John' <john@example.com>"
                                         << "john@example.com"
                                         << "John";
    QTest::newRow("address alone in brackets") << "<john@example.com>"
                                               << "john@example.com" << QString();
    // The word none in place of a name is taken as having no name.
    QTest::newRow("real name none") << "none <john@example.com>"
                                    << "john@example.com" << QString();
    QTest::newRow("cyrillic name") << QString::fromUtf8("Иван Петров <ivan@example.ru>") << "ivan@example.ru"
                                   << QString::fromUtf8("Иван Петров");
}

void tst_StringUtils::parsePeerAndRealName()
{
    QFETCH(QString, text);
    QFETCH(QString, peer);
    QFETCH(QString, realName);

    // Both outputs must be overwritten even when the result is empty, or the marker would come
    // back.
    QString gotPeer = QStringLiteral("stale");
    QString gotName = QStringLiteral("stale");
    StringUtils::parsePeerAndRealName(text, gotPeer, gotName);
    QCOMPARE(gotPeer, peer);
    QCOMPARE(gotName, realName);
    // The short form has to agree with the peer found by the full one.
    QCOMPARE(StringUtils::parsePeer(text), peer);
}

void tst_StringUtils::peerParts_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("server");

    QTest::newRow("user and server") << "john@example.com"
                                     << "john"
                                     << "example.com";
    // Without an at sign both functions return the whole text, so a caller cannot tell from them
    // whether it was a user or a server.
    QTest::newRow("no at sign") << "example.com"
                                << "example.com"
                                << "example.com";
    // The split is at the first sign, so the name is a and the server keeps the rest, b@c.
    QTest::newRow("two at signs split at the first") << "a@b@c"
                                                     << "a"
                                                     << "b@c";
    QTest::newRow("empty") << QString() << QString() << QString();
}

void tst_StringUtils::peerParts()
{
    QFETCH(QString, peer);
    QFETCH(QString, name);
    QFETCH(QString, server);

    QCOMPARE(StringUtils::parseNameFromPeer(peer), name);
    QCOMPARE(StringUtils::parseServerFromPeer(peer), server);
}

void tst_StringUtils::tryParseHostAndPort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("host and port") << "mailhost:8100" << true << "mailhost" << 8100;
    // The brackets stay in the host, and the colons inside them do not split, since the port
    // follows the last colon.
    QTest::newRow("bracketed ipv6") << "[::1]:443" << true << "[::1]" << 443;
    // a:b:25 is split before 25, which leaves a:b as the host.
    QTest::newRow("last colon with digits wins") << "a:b:25" << true << "a:b" << 25;
    QTest::newRow("host is trimmed") << "  mailhost :25" << true << "mailhost" << 25;
    // When the text does not have the form of host and port, the host is emptied and the port set
    // to 0.
    QTest::newRow("empty host") << ":25" << false << QString() << 0;
    QTest::newRow("letters in port") << "host:port12" << false << QString() << 0;
    QTest::newRow("no colon") << "host" << false << QString() << 0;
    // The form is right, so the host is still filled in, but the number exceeds 2147483647, the
    // largest int. The result is false and the port 0, so a filled host alone does not mean
    // success.
    QTest::newRow("port beyond int") << "host:99999999999" << false << "host" << 0;
}

void tst_StringUtils::tryParseHostAndPort()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);

    QString gotHost = QStringLiteral("stale");
    int gotPort = -1;
    QCOMPARE(StringUtils::tryParseHostAndPort(text, gotHost, gotPort), ok);
    QCOMPARE(gotHost, host);
    QCOMPARE(gotPort, port);
}

// Empty text is the one failure here that leaves both outputs as they were; the failing rows of
// the table reset the port to 0. A caller may not rely on the outputs being cleared.
void tst_StringUtils::tryParseHostAndPortEmptyKeepsOutputs()
{
    QString host = QStringLiteral("kept");
    int port = 7;
    QVERIFY(!StringUtils::tryParseHostAndPort(QString(), host, port));
    QCOMPARE(host, QStringLiteral("kept"));
    QCOMPARE(port, 7);
}

// A missing port is no failure here, unlike in tryParseHostAndPort(): the text then comes back
// whole. An IPv6 address keeps its brackets.
void tst_StringUtils::parseDomain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("domain");

    QTest::newRow("host and port") << "mailhost:8100"
                                   << "mailhost";
    QTest::newRow("ipv6 with port") << "[::1]:443"
                                    << "[::1]";
    QTest::newRow("no colon") << "mailhost"
                              << "mailhost";
    QTest::newRow("empty") << QString() << QString();
}

void tst_StringUtils::parseDomain()
{
    QFETCH(QString, text);
    QFETCH(QString, domain);
    QCOMPARE(StringUtils::parseDomain(text), domain);
}

void tst_StringUtils::isValidContactsGroupName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    QTest::newRow("latin") << "Friends" << true;
    // Letters of other scripts are allowed, so a pattern limited to ASCII letters would fail this
    // row.
    QTest::newRow("cyrillic, digits, blanks and plus") << QString::fromUtf8("Друзья 2024 + коллеги") << true;
    QTest::newRow("underscore, hyphen and dot") << "team_a-b.c" << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("at sign") << "a@b" << false;
    // In a regular expression a plain $ also matches before a final line feed, so a pattern that
    // relies on it would let this name through.
    QTest::newRow("trailing line feed") << "Friends\n" << false;
    QTest::newRow("line feed inside") << "a\nb" << false;
}

void tst_StringUtils::isValidContactsGroupName()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(StringUtils::isValidContactsGroupName(name), valid);
}

// Commas, semicolons and slashes separate entries unless they stand inside quotes, and blanks
// around an entry are removed. Empty entries are kept, so outside quotes the list is always one
// longer than the number of separators: a,,b gives three entries and empty text gives one empty
// entry.
void tst_StringUtils::parseAddressesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("three separators") << "a, b; c" << QStringList { "a", "b", "c" };
    QTest::newRow("slash separates") << "a/b" << QStringList { "a", "b" };
    QTest::newRow("trailing comma") << "a," << QStringList { "a", "" };
    QTest::newRow("empty text") << QString() << QStringList { "" };
    QTest::newRow("two separators in a row") << "a,,b" << QStringList { "a", "", "b" };
    // The quotes protect the comma in the name and are kept in the entry, so
    // parsePeerAndRealName() can still take the entry apart.
    QTest::newRow("quoted name with a comma")
        << "\"Smith, John\" <john@example.com>, jane@example.com"
        << QStringList { "\"Smith, John\" <john@example.com>", "jane@example.com" };
    QTest::newRow("name in apostrophes with a semicolon")
        << "'Doe; Jane' <jane@example.com>; x@example.com"
        << QStringList { "'Doe; Jane' <jane@example.com>", "x@example.com" };
    // The quote never closes, so the comma after it does not split, and the entry keeps its single
    // quote.
    QTest::newRow("unclosed quote keeps the rest") << "a, \"b, c" << QStringList { "a", "\"b, c" };
    // The quote opens before b, closes after c and opens again after d, so the text ends inside
    // quotes. The comma lies within the first pair and does not split. The unfinished entry begins
    // and ends with a quote and loses these two, while the one in the middle stays.
    QTest::newRow("unclosed entry in quotes loses them") << "a, \"b, c\"d\"" << QStringList { "a", "b, c\"d" };
}

void tst_StringUtils::parseAddressesText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QCOMPARE(StringUtils::parseAddressesText(text), entries);
}

void tst_StringUtils::testBase64_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("base64");

    QTest::newRow("four characters") << QByteArray("QUJD") << true;
    QTest::newRow("one padding sign") << QByteArray("QUI=") << true;
    QTest::newRow("two padding signs") << QByteArray("QQ==") << true;
    // The length has to be a multiple of four, and QUJ has three characters.
    QTest::newRow("missing padding") << QByteArray("QUJ") << false;
    // Only what follows the last line feed is judged, and here that is an empty line, which is
    // refused like empty data.
    QTest::newRow("ends with line feed") << QByteArray("QUJD\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("only the last line counts, good") << QByteArray("not base64!\nQUJD") << true;
    QTest::newRow("only the last line counts, bad") << QByteArray("QUJD\nQUJ") << false;
    // The 12 counts four letters, the NUL and the seven letters of garbage. Without it the
    // QByteArray would end at the NUL and the row would test nothing new.
    QTest::newRow("stops at NUL") << QByteArray("QUJD\0garbage", 12) << true;
    QTest::newRow("blank inside") << QByteArray("QU JD") << false;
    QTest::newRow("padding in the middle") << QByteArray("QQ==QUJD") << false;
}

void tst_StringUtils::testBase64()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, base64);
    // constData() of an empty QByteArray is not null, so the empty row tests a size of 0 and not a
    // null pointer.
    QCOMPARE(StringUtils::testBase64(data.constData(), static_cast<std::size_t>(data.size())), base64);
}

// Each row breaks one or more conditions and names the warning that has to win, which fixes the
// order of the checks: length, maximum, length against maximum, pattern.
void tst_StringUtils::generateStringRejects_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("warning");

    QTest::newRow("zero length") << 0 << 1000 << "ab"
                                 << "Input argument ' length ' less or equal zero!";
    QTest::newRow("negative length") << -3 << 1000 << "ab"
                                     << "Input argument ' length ' less or equal zero!";
    // 5 is also greater than the maximum of 0, so this warning shows that the maximum is checked
    // before the two are compared.
    QTest::newRow("zero max length") << 5 << 0 << "ab"
                                     << "Input argument ' maxLength ' less or equal zero!";
    QTest::newRow("longer than max") << 1001 << 1000 << "ab"
                                     << "Input argument ' length ' greater then max length ' 1000 '!";
    QTest::newRow("empty pattern") << 5 << 1000 << QString() << "Input argument ' pattern ' is null or empty!";
    // All three arguments are wrong, and the length is the one reported.
    QTest::newRow("length checked first") << 0 << 0 << QString() << "Input argument ' length ' less or equal zero!";
}

void tst_StringUtils::generateStringRejects()
{
    QFETCH(int, length);
    QFETCH(int, maxLength);
    QFETCH(QString, pattern);
    QFETCH(QString, warning);

    // The text must match exactly, with the blanks inside the quotes, and the row fails if the
    // warning does not come.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QVERIFY(StringUtils::generateRandomStringHelper(length, maxLength, pattern).isEmpty());
}

void tst_StringUtils::generateStringAlphabet_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("alphabet");

    QTest::newRow("zero only") << int(StringUtils::Zero) << "0";
    // Zero is a group of its own, so the full set of ten digits needs both flags.
    QTest::newRow("digits") << int(StringUtils::NonZeroDigits | StringUtils::Zero) << "0123456789";
    QTest::newRow("lower and special") << int(StringUtils::Lowercase | StringUtils::Special)
                                       << "abcdefghijklmnopqrstuvwxyz-=";
    // 31 sets the five lowest bits and so selects the groups together: 26 + 26 + 10 + 2 = 64
    // symbols.
    QTest::newRow("all") << 31 << "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=";
}

void tst_StringUtils::generateStringAlphabet()
{
    QFETCH(int, flags);
    QFETCH(QString, alphabet);

    const QString text = StringUtils::generateString(StringUtils::AcceptedSymbols(flags), 1000);
    // A long sample makes a stray symbol likely to turn up: with 64 symbols, each is drawn about
    // 16 times on average.
    QCOMPARE(text.size(), 1000);
    // The loop proves that nothing outside the alphabet gets in, not that each symbol of it is
    // used.
    for (const QChar c : text) {
        QVERIFY2(alphabet.contains(c), qPrintable(QStringLiteral("unexpected symbol ") + c));
    }
    // With a single symbol to choose from, the whole text is known and can be compared.
    if (flags == StringUtils::Zero) {
        QCOMPARE(text, QString(1000, QLatin1Char('0')));
    }
}

void tst_StringUtils::generateStringIsNotRepeatable()
{
    // Two 32-symbol strings of a 64-symbol alphabet collide with probability 2^-192.
    QSet<QString> seen;
    // 16 strings form 120 pairs, so the chance of any collision stays below 2^-185. Fewer than 16
    // entries in the set therefore mean a generator that repeats itself.
    for (int i = 0; i < 16; ++i) {
        seen.insert(StringUtils::generateRandomString(32));
    }
    QCOMPARE(seen.size(), 16);
    QCOMPARE(StringUtils::generateRandomDigitString(6).size(), 6);

    // 1001 is one more than the limit named in the message.
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' length ' greater then max length ' 1000 '!");
    QVERIFY(StringUtils::generateRandomString(1001).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' pattern ' is null or empty!");
    // No flags give an empty alphabet, so the call ends with the same warning as an empty pattern.
    QVERIFY(StringUtils::generateString({}, 5).isEmpty());
}

void tst_StringUtils::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("ignoringCase");
    QTest::addColumn<bool>("respectingCase");

    QTest::newRow("equal") << "abc"
                           << "abc" << true << true;
    QTest::newRow("case differs") << "ABC"
                                  << "abc" << true << false;
    // All six letters differ in case, so the comparison has to know the case of letters beyond
    // ASCII.
    QTest::newRow("cyrillic case differs")
        << QString::fromUtf8("Привет") << QString::fromUtf8("пРИВЕТ") << true << false;
    QTest::newRow("different") << "abc"
                               << "abd" << false << false;
    // Equal beginnings are not enough; the strings must also have the same length.
    QTest::newRow("prefix") << "ab"
                            << "abc" << false << false;
}

void tst_StringUtils::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, ignoringCase);
    QFETCH(bool, respectingCase);

    QCOMPARE(CompareIgnoringCase(a, b), ignoringCase);
    QCOMPARE(CompareRespectingCase(a, b), respectingCase);
}

// Characters that only steer the writing direction are removed, while all others stay in their
// stored order.
void tst_StringUtils::withoutBidiControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // After U+202E the text is drawn from right to left, so fdp.sh would appear as hs.pdf. Only
    // the control goes; the letters behind it are not turned round.
    QTest::newRow("a right-to-left override hiding a suffix")
        << QStringLiteral("Rechnung\u202Efdp.sh") << QStringLiteral("Rechnungfdp.sh");
    QTest::newRow("embeddings and their end")
        << QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd") << QStringLiteral("abcd");
    QTest::newRow("isolates") << QStringLiteral("\u2066x\u2067y\u2068z\u2069.exe") << QStringLiteral("xyz.exe");
    QTest::newRow("marks") << QStringLiteral("\u200Ea\u200Fb\u061Cc") << QStringLiteral("abc");
    // These letters have a direction of their own but are text and not controls.
    QTest::newRow("right-to-left letters stay")
        << QStringLiteral("\u05E9\u05DC\u05D5\u05DD.txt") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD.txt");
    // U+200D joins characters and does not steer direction. U+1F600 takes two UTF-16 units, which
    // must stay together.
    QTest::newRow("joiners and emoji stay")
        << QStringLiteral("a\u200Db\U0001F600") << QStringLiteral("a\u200Db\U0001F600");
    QTest::newRow("only controls") << QStringLiteral("\u202E\u2066") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_StringUtils::withoutBidiControls()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(WithoutBidiControls(text), shown);
}

void tst_StringUtils::isolatedNameEndsItsDirectionWithIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // U+2068 opens an isolate that takes its direction from its first strong character, and U+2069
    // closes it, so the direction of a name cannot spread to the text around it.
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    QTest::newRow("plain") << "Carol Example" << fsi + "Carol Example" + pdi;
    QTest::newRow("right-to-left override") << QString("Carol \u202Efdp.exe") << fsi + "Carol fdp.exe" + pdi;
    // The name's own U+2069 would close the isolate early and let the override after it act
    // outside. The controls therefore have to go before the pair is added.
    QTest::newRow("an end of isolate of its own")
        << QString("Carol\u2069\u202E fdp.exe") << fsi + "Carol fdp.exe" + pdi;
    QTest::newRow("a right-to-left name") << QString("\u05D3\u05E0\u05D4") << fsi + QString("\u05D3\u05E0\u05D4") + pdi;
    // No pair is put around nothing, so a caller can still test the result for being empty. The
    // same holds for a name that is empty once its controls are gone.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("controls only") << QString("\u202E\u2066") << "";
}

void tst_StringUtils::isolatedNameEndsItsDirectionWithIt()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(IsolatedName(name), shown);
}

void tst_StringUtils::domainNameExpression_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("match");

    QTest::newRow("leading www skipped") << "www.example.com"
                                         << "example.com";
    QTest::newRow("case-insensitive") << "WWW.Example.COM"
                                      << "Example.COM";
    QTest::newRow("plain domain") << "mail.example.org"
                                  << "mail.example.org";
    // The match may start anywhere in the text and ends before the slash.
    QTest::newRow("inside text") << "see https://docs.example.net/page"
                                 << "docs.example.net";
    // A domain needs at least one dot. Without a match, captured() gives an empty string.
    QTest::newRow("no dot") << "localhost" << QString();
}

void tst_StringUtils::domainNameExpression()
{
    QFETCH(QString, text);
    QFETCH(QString, match);
    QCOMPARE(AppUtils::RegularExpressions::DomainNameExpression().match(text).captured(), match);
}

void tst_StringUtils::oneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "Invoice 42"
                           << "Invoice 42";
    // Left in place, the line break would make Bcc: start a header line of its own; joined by a
    // blank it is ordinary text.
    QTest::newRow("encoded CR LF before a header") << "Invoice\r\nBcc: spy@evil.test"
                                                   << "Invoice Bcc: spy@evil.test";
    // A run of breaks and tabs gives one blank, so the three characters between a and b do not
    // become three blanks.
    QTest::newRow("bare line feeds and tabs") << "a\n\n\tb\rc"
                                              << "a b c";
    QTest::newRow("Unicode separators") << QString::fromUtf8("a\u2028b\u2029c\u0085d") << "a b c d";
    // The escape and delete characters each become a blank, and the one at the end is not trimmed.
    // The [31m after the escape is printable text and stays.
    QTest::newRow("other controls") << QString::fromUtf8("a\x1b[31mb\x7f") << "a [31mb ";
    QTest::newRow("letters of other scripts") << QString::fromUtf8("Grüße 日本") << QString::fromUtf8("Grüße 日本");
    QTest::newRow("empty") << QString() << QString();
}

void tst_StringUtils::oneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(StringUtils::oneLine(text), line);
}

void tst_StringUtils::digitsAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");
    QTest::newRow("year") << QStringLiteral("2024-01-31") << 0 << 4 << 2024;
    // The two characters from position 5 are 01, which read as 1.
    QTest::newRow("leading zero") << QStringLiteral("2024-01-31") << 5 << 2 << 1;
    // Position 3 holds 4 and position 4 the dash. One character that is no digit makes the whole
    // result -1; the 4 before it is not returned.
    QTest::newRow("a dash") << QStringLiteral("2024-01-31") << 3 << 2 << -1;
    // Other scripts' digits are not read: the forms are ASCII.
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("2\u0660") << 0 << 2 << -1;
    // QChar::isDigit() is true for this character and for the one in the row above, so it would
    // not do as the check.
    QTest::newRow("full-width digit") << QStringLiteral("\uff11") << 0 << 1 << -1;
    // Reading no characters gives 0 and is not an error.
    QTest::newRow("nothing") << QStringLiteral("12") << 1 << 0 << 0;
}

void tst_StringUtils::digitsAt()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(int, value);
    QCOMPARE(StringUtils::digitsAt(text, from, count), value);
}

QTEST_GUILESS_MAIN(tst_StringUtils)
#include "tst_StringUtils.moc"
