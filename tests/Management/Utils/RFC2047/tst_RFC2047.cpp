/*
 * Checks the decoding of encoded words in mail headers, written as charset, encoding letter and
 * text between =? and ?=, and the helpers for its single steps. Whole headers go through decode()
 * first; then come quoted-printable bytes, the encoding letter, the decoding function for one
 * encoding and charset, and the charset lookup. Every test takes its rows from a table, and QFETCH
 * reads the columns by name. Each row works on a fresh object, so no row depends on what an
 * earlier one left behind.
 */
#include "Utils/RFC2047.h"

#include <QtTest>
#include <functional>

// QTest finds the slots by name through the meta object, so a table slot must carry the name of
// its test with _data added. Under another name it would run as a test of its own, and the QFETCH
// calls of the real test would find no data.
class tst_RFC2047 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void decodeStatefulWordsOneByOne_data();
    void decodeStatefulWordsOneByOne();
    void decodeKeepsWordsOfUnknownCharsets_data();
    void decodeKeepsWordsOfUnknownCharsets();
    void fromQuotePrintable_data();
    void fromQuotePrintable();
    void contentEncodingType_data();
    void contentEncodingType();
    void contentDecoder_data();
    void contentDecoder();
    void isSupportedCharacterSet_data();
    void isSupportedCharacterSet();
};

// A plain literal streamed into a row is stored as a QString, so it fits these columns. A value of
// another type than its column's would stop the run.
void tst_RFC2047::decode_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("decoded");

    // Plain text passes through trimmed.
    QTest::newRow("plain text") << "  Quarterly report  "
                                << "Quarterly report";
    // The closing ?= is absent, so nothing is decoded and the text comes back unchanged.
    QTest::newRow("incomplete word stays as it is") << "=?utf-8?Q?abc def"
                                                    << "=?utf-8?Q?abc def";
    // Encoded text may not hold a blank; in Q it has to be written as _ or =20.
    QTest::newRow("blank inside a word is no word") << "=?utf-8?Q?a b?="
                                                    << "=?utf-8?Q?a b?=";

    // Mixed plain and encoded words: nothing of the plain text is lost.
    QTest::newRow("reply prefix") << "Re: =?UTF-8?B?0J/RgNC40LLQtdGCLCDQvNC40YA=?="
                                  << QString::fromUtf8("Re: Привет, мир");
    QTest::newRow("reply prefix and plain suffix")
        << "Re: =?UTF-8?B?0J7RgtGH0ZHRgiDQt9CwINC80LDRgNGC?= (final)" << QString::fromUtf8("Re: Отчёт за март (final)");
    QTest::newRow("display name and address") << "=?ISO-8859-1?Q?Keld_J=F8rn_Simonsen?= <keld@dkuug.dk>"
                                              << QString::fromUtf8("Keld Jørn Simonsen <keld@dkuug.dk>");
    // The blank after the word stays because plain text follows; only white space between two
    // encoded words goes.
    QTest::newRow("encoded first name, plain last name") << "=?ISO-8859-1?Q?Andr=E9?= Pirard <PIRARD@vm1.ulg.ac.be>"
                                                         << QString::fromUtf8("André Pirard <PIRARD@vm1.ulg.ac.be>");
    QTest::newRow("word inside parentheses") << "(=?ISO-8859-1?Q?a?=)"
                                             << "(a)";
    QTest::newRow("word then plain word") << "(=?ISO-8859-1?Q?a?= b)"
                                          << "(a b)";

    // Adjacent encoded words: the white space between them goes.
    QTest::newRow("adjacent, one blank") << "(=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=)"
                                         << "(ab)";
    QTest::newRow("adjacent, two blanks") << "(=?ISO-8859-1?Q?a?=  =?ISO-8859-1?Q?b?=)"
                                          << "(ab)";
    // The line break and the four blanks of a folded header count together as white space between
    // words.
    QTest::newRow("adjacent, folded line") << "(=?ISO-8859-1?Q?a?=\r\n    =?ISO-8859-1?Q?b?=)"
                                           << "(ab)";
    QTest::newRow("adjacent, no blank") << "=?utf-8?q?a?==?utf-8?q?b?="
                                        << "ab";
    // The change of charset makes no difference to the gap: the two decoded texts are joined
    // without it.
    QTest::newRow("adjacent, different charsets")
        << "=?ISO-8859-1?B?SWYgeW91IGNhbiByZWFkIHRoaXMgeW8=?=\r\n =?ISO-8859-2?B?dSB1bmRlcnN0YW5kIHRoZSBleGFtcGxlLg==?="
        << "If you can read this you understand the example.";
    // The _ is part of the encoded text, so its blank survives while the one between the words
    // goes.
    QTest::newRow("encoded blank kept") << "(=?ISO-8859-1?Q?a?= =?ISO-8859-2?Q?_b?=)"
                                        << "(a b)";
    // Four Base64 characters hold three bytes, and a Cyrillic letter takes two in UTF-8, so the
    // first word ends in the middle of the second letter. The bytes of both words have to be
    // joined before they are turned into text; decoded one by one, that letter would be lost.
    QTest::newRow("character split across words")
        << "=?UTF-8?B?0J/R?= =?UTF-8?B?gNC40LLQtdGCLCDQvNC40YA=?=" << QString::fromUtf8("Привет, мир");

    // Q and B, either case, other charsets.
    QTest::newRow("Q underscore is a blank") << "=?ISO-8859-1?Q?a_b?="
                                             << "a b";
    QTest::newRow("lower-case q") << "=?iso-8859-1?q?Andr=E9?=" << QString::fromUtf8("André");
    QTest::newRow("lower-case b") << "=?utf-8?b?0J/RgNC40LLQtdGCLCDQvNC40YA=?=" << QString::fromUtf8("Привет, мир");
    // =41 is the letter A, but G is no hex digit, so =4G stays as written.
    QTest::newRow("Q malformed escapes stay") << "=?us-ascii?Q?=41=4G?="
                                              << "A=4G";
    QTest::newRow("koi8-r in Base64") << "=?koi8-r?B?896j1A==?=" << QString::fromUtf8("Счёт");
    QTest::newRow("windows-1251 in Q") << "=?windows-1251?Q?=CE=F2=F7=B8=F2?=" << QString::fromUtf8("Отчёт");
    QTest::newRow("iso-2022-jp") << "=?ISO-2022-JP?B?GyRCRTpJVSVVJSElJCVrGyhC?=" << QString::fromUtf8("添付ファイル");
    // The language tag after the asterisk is no part of the charset name and must not spoil the
    // lookup of utf-8.
    QTest::newRow("charset with language") << "=?utf-8*ru?Q?=D0=94?=" << QString::fromUtf8("Д");
    QTest::newRow("empty encoded text") << "a =?utf-8?Q?"
                                           "?= b"
                                        << "a  b";
}

void tst_RFC2047::decode()
{
    QFETCH(QString, header);
    QFETCH(QString, decoded);
    QCOMPARE(RFC2047().decode(header), decoded);
}

// In ISO-2022-JP the meaning of a byte depends on the escape sequence before it. The rows put such
// words side by side: the white space between them must go as usual, yet the shifts at the seams
// must neither be lost nor show up in the text.
void tst_RFC2047::decodeStatefulWordsOneByOne_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("decoded");

    // Each ISO-2022-JP word ends by shifting back to ASCII; the next one shifts away again.
    QTest::newRow("two words") << "=?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCOGwbKEI=?="
                               << QString::fromUtf8("日本語");
    QTest::newRow("long subject folded over three words")
        << "=?ISO-2022-JP?B?GyRCMnE1RCROGyhC?=\r\n =?ISO-2022-JP?B?GyRCJCpDTiRpJDsbKEI=?=\r\n "
           "=?ISO-2022-JP?B?GyRCJEskRCQkJEYbKEI=?="
        << QString::fromUtf8("会議のお知らせについて");
    // =1B is the escape byte that opens each shift: $B leads to the Japanese set and (B back to
    // ASCII. The doubled backslash is a single byte in the header.
    QTest::newRow("Q encoding, lower-case charset")
        << "=?iso-2022-jp?Q?=1B$BF|K\\=1B(B?= =?iso-2022-jp?Q?=1B$B8l=1B(B?=" << QString::fromUtf8("日本語");
    QTest::newRow("ASCII inside the words")
        << "=?ISO-2022-JP?B?UmU6IBskQkZ8S1wbKEI=?= =?ISO-2022-JP?B?GyRCOGwbKEIgdGVzdA==?="
        << QString::fromUtf8("Re: 日本語 test");
    // Only the blank between the two words goes; those beside Fwd: and (2) touch plain text and
    // stay.
    QTest::newRow("plain text around the words")
        << "Fwd: =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?= =?ISO-2022-JP?B?GyRCOGwbKEI=?= (2)"
        << QString::fromUtf8("Fwd: 日本語 (2)");
}

void tst_RFC2047::decodeStatefulWordsOneByOne()
{
    QFETCH(QString, header);
    QFETCH(QString, decoded);
    QCOMPARE(RFC2047().decode(header), decoded);
}

// A word whose charset is not known is left exactly as it was received, and a warning names the
// charset. The third column holds one entry for each warning that the row expects.
void tst_RFC2047::decodeKeepsWordsOfUnknownCharsets_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<QStringList>("unknownCharsets");

    QTest::newRow("alone") << "=?x-unknown?Q?abc?="
                           << "=?x-unknown?Q?abc?=" << QStringList { "x-unknown" };
    QTest::newRow("with plain text") << "Re: =?unknown-8bit?B?0J/RgA==?= (2)"
                                     << "Re: =?unknown-8bit?B?0J/RgA==?= (2)" << QStringList { "unknown-8bit" };
    // The kept word counts as plain text, so the blank after it stays, while the one between the
    // two utf-8 words goes.
    QTest::newRow("next to a decodable word keeps the blank")
        << "=?x-unknown?Q?abc?= =?utf-8?Q?=D0=94?= =?utf-8?Q?a?=" << QString::fromUtf8("=?x-unknown?Q?abc?= Дa")
        << QStringList { "x-unknown" };
}

void tst_RFC2047::decodeKeepsWordsOfUnknownCharsets()
{
    QFETCH(QString, header);
    QFETCH(QString, decoded);
    QFETCH(QStringList, unknownCharsets);

    // The messages must be announced before decode() runs. Each announcement covers one message,
    // and one that never comes fails the row. qAsConst keeps the loop from detaching the list.
    for (const QString& charset : qAsConst(unknownCharsets)) {
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("Encoded word with the unsupported charset \"%1\" is kept as it "
                                      "stands")
                           .arg(charset)));
    }
    QCOMPARE(RFC2047().decode(header), decoded);
}

// These rows go from bytes to bytes, with no charset involved. A malformed escape is kept rather
// than dropped, and an equals sign before a line break joins the two lines.
void tst_RFC2047::fromQuotePrintable_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("decoded");

    QTest::newRow("plain") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("escape") << QByteArray("=41B") << QByteArray("AB");
    QTest::newRow("lower-case hex") << QByteArray("=3d") << QByteArray("=");
    QTest::newRow("bad hex stays") << QByteArray("=4Gx") << QByteArray("=4Gx");
    // One byte after the equals sign is too few for an escape, so both stay and nothing may be
    // read beyond the end.
    QTest::newRow("equals and one final byte") << QByteArray("ab=4") << QByteArray("ab=4");
    // No line break follows, so this is no soft break and the sign stays, unlike in the row that
    // ends with a line feed.
    QTest::newRow("final equals") << QByteArray("ab=") << QByteArray("ab=");
    QTest::newRow("soft break CRLF") << QByteArray("long=\r\nline") << QByteArray("longline");
    QTest::newRow("soft break LF") << QByteArray("long=\nline") << QByteArray("longline");
    QTest::newRow("soft break at the end") << QByteArray("end=\n") << QByteArray("end");
    // Only =20 becomes a blank here, whereas decode() would turn the underscore into one as well.
    QTest::newRow("underscore kept in bodies") << QByteArray("snake_case=20x") << QByteArray("snake_case x");
    QTest::newRow("utf-8 bytes") << QByteArray("=D0=94") << QByteArray("\xD0\x94");
}

void tst_RFC2047::fromQuotePrintable()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, decoded);
    QCOMPARE(RFC2047().fromQuotePrintable(encoded), decoded);
}

// The enum travels as int, so the table needs no meta type for it.
void tst_RFC2047::contentEncodingType_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");

    QTest::newRow("Q") << "Q" << int(RFC2047::ContentEncoding::QEncoding) << "QEncoding";
    QTest::newRow("q") << "q" << int(RFC2047::ContentEncoding::QEncoding) << "QEncoding";
    QTest::newRow("B") << "B" << int(RFC2047::ContentEncoding::Base64) << "Base64";
    QTest::newRow("b") << "b" << int(RFC2047::ContentEncoding::Base64) << "Base64";
    QTest::newRow("empty") << QString() << int(RFC2047::ContentEncoding::Unknown) << "Unknown";
    QTest::newRow("other letter") << "x" << int(RFC2047::ContentEncoding::Unknown) << "Unknown";
    // The whole string has to be the one letter; QB is not read as its first letter.
    QTest::newRow("two letters") << "QB" << int(RFC2047::ContentEncoding::Unknown) << "Unknown";
}

void tst_RFC2047::contentEncodingType()
{
    QFETCH(QString, letter);
    QFETCH(int, type);
    QFETCH(QString, name);

    const RFC2047::ContentEncoding got = RFC2047().contentEncodingType(letter);
    QCOMPARE(int(got), type);
    QCOMPARE(RFC2047::toQString(got), name);
    // The cast makes a value that has no name, for which the answer is an empty string.
    QCOMPARE(RFC2047::toQString(static_cast<RFC2047::ContentEncoding>(7)), QString());
}

void tst_RFC2047::contentDecoder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("decoded");
    // QCOMPARE takes a null QString and an empty one as equal, so this column tells them apart: an
    // unknown encoding gives an empty string that is not null, an unknown charset gives a null
    // one.
    QTest::addColumn<bool>("isNull");

    QTest::newRow("Q windows-1251") << int(RFC2047::ContentEncoding::QEncoding) << "windows-1251"
                                    << "=C0_=E1" << QString::fromUtf8("А б") << false;
    // Without the line feed and the exclamation mark, 0J/RgNC4 remains: eight characters for six
    // bytes, which are three Cyrillic letters of two bytes each.
    QTest::newRow("B skips foreign characters") << int(RFC2047::ContentEncoding::Base64) << "utf-8"
                                                << "0J/R\ngN!C4" << QString::fromUtf8("При") << false;
    QTest::newRow("unknown encoding") << int(RFC2047::ContentEncoding::Unknown) << "utf-8"
                                      << "abc" << QString() << false;
    QTest::newRow("unknown charset") << int(RFC2047::ContentEncoding::QEncoding) << "x-unknown"
                                     << "abc" << QString() << true;
}

void tst_RFC2047::contentDecoder()
{
    QFETCH(int, type);
    QFETCH(QString, charset);
    QFETCH(QString, encoded);
    QFETCH(QString, decoded);
    QFETCH(bool, isNull);

    // The decoder is kept beyond the life of the object that made it.
    std::function<QString(const QString&)> decoder;
    {
        const RFC2047 maker;
        decoder = maker.contentDecoder(static_cast<RFC2047::ContentEncoding>(type), charset);
    }
    // The maker is gone by now, so the function must own all that it uses; a captured reference to
    // the maker would dangle.
    const QString got = decoder(encoded);
    QCOMPARE(got, decoded);
    QCOMPARE(got.isNull(), isNull);
}

void tst_RFC2047::isSupportedCharacterSet_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<bool>("supported");

    QTest::newRow("utf-8 lower case") << "utf-8" << true;
    QTest::newRow("UTF-8") << "UTF-8" << true;
    // Another name of windows-1251, so the lookup has to know aliases and not just the preferred
    // names.
    QTest::newRow("alias") << "cp1251" << true;
    QTest::newRow("us-ascii") << "us-ascii" << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("unknown") << "x-unknown" << false;
}

void tst_RFC2047::isSupportedCharacterSet()
{
    QFETCH(QString, charset);
    QFETCH(bool, supported);
    QCOMPARE(RFC2047().isSupportedCharacterSet(charset), supported);
}

// Decoding text needs no GUI application, so the test also runs without a display.
QTEST_GUILESS_MAIN(tst_RFC2047)
#include "tst_RFC2047.moc"
