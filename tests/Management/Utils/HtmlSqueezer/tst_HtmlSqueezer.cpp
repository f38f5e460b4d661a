/*
 * Runs a line squeezer over fixed and generated HTML and checks where it puts separators. Most
 * slots come in pairs: a data slot fills the table and the slot of the same name runs once per
 * row. Fixed rows pin the exact output, while verifySqueezed checks the general rules and is
 * shared by the exact and the generated tests. Expected log messages have to be announced before
 * the call that emits them, because QtTest fails a test whose announced message never arrives.
 */
#include "Utils/HtmlSqueezer.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using AppUtils::HTML::HtmlSqueezer;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Escaped UTF-8 length, counted here independently of the XML layer.
int escapedLength(const QString& text)
{
    int length = 0;
    // The loop sees UTF-8 bytes, not characters, so a two-byte letter passes through the default
    // branch twice and adds 2. An ampersand adds 5 because it is written as an entity of five
    // characters.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '&':
            length += 5;
            break;
        case '<':
        case '>':
            length += 4;
            break;
        case '"':
        case '\'':
            length += 6;
            break;
        default:
            length += 1;
        }
    }
    return length;
}

// What every squeezed line must keep: the input in order with only separators
// added, no line over the limit, no character split at a break.
void verifySqueezed(const QString& input, const QString& output, int maxLength, const QString& separator)
{
    // Removing the separator must give back the input, so inputs passed here must not contain the
    // separator themselves.
    QCOMPARE(QString(output).remove(separator), input);
    const QStringList lines = output.split(separator);
    for (const QString& line : lines) {
        // The separator is not part of the measured line: the limit applies to the text between
        // two breaks.
        QVERIFY2(escapedLength(line) <= maxLength,
            qPrintable(QStringLiteral("line of %1 bytes: %2").arg(escapedLength(line)).arg(line.left(60))));
        // An empty piece is legitimate, for example after a separator at the very end, and front()
        // and back() need a non-empty string.
        if (!line.isEmpty()) {
            QVERIFY(!line.front().isLowSurrogate());
            QVERIFY(!line.back().isHighSurrogate());
        }
    }
}

// The caret anchors the start only, so the rest of the message may vary. The fixed words must
// match the emitted text letter for letter.
const QRegularExpression longWordMessage(QStringLiteral("^Word legth more then max length"));

} // namespace

class tst_HtmlSqueezer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rejectsSettings_data();
    void rejectsSettings();
    void breaks_data();
    void breaks();
    void longWords_data();
    void longWords();
    void manyShortWords();
    void keepsOrderAndLimitOnGeneratedHtml_data();
    void keepsOrderAndLimitOnGeneratedHtml();
    void squeezeKeepsLines();
};

// Each row breaks one precondition and names the exact warning for it. The limit 999 is refused
// even with an empty separator, while 998 is used as a valid limit elsewhere in these tests.
void tst_HtmlSqueezer::rejectsSettings_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("warning");

    QTest::newRow("empty line") << 998 << crlf << QString() << "Input argument ' html ' is empty!";
    QTest::newRow("zero limit") << 0 << crlf << "abc"
                                << "Max length less or equal zero!";
    QTest::newRow("limit 999") << 999 << QString() << "abc"
                               << "Max length greater then default max length!";
    QTest::newRow("separator too long") << 998 << "\r\n\r"
                                        << "abc"
                                        << "Separator length greater then max separator length!";
}

void tst_HtmlSqueezer::rejectsSettings()
{
    QFETCH(int, maxLength);
    QFETCH(QString, separator);
    QFETCH(QString, line);
    QFETCH(QString, warning);

    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    // A refused call reports through the log and an empty result, so a caller sees no other signal
    // here.
    QVERIFY(HtmlSqueezer(maxLength, separator).squeezeLine(line).isEmpty());
}

void tst_HtmlSqueezer::breaks_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("squeezed");

    QTest::newRow("short line unchanged") << 998 << "<p>Hello, <b>world</b></p>"
                                          << "<p>Hello, <b>world</b></p>";
    // 997 plus the two characters of the separator makes 999, so this row shows that the separator
    // is not added to the limit check.
    QTest::newRow("limit 997 with CRLF accepted") << 997 << "abc"
                                                  << "abc";
    // With the blank, the first two words take 10 bytes; the third would make 14, over the limit
    // of 12.
    QTest::newRow("break at a blank keeps the blank") << 12 << "aaaa bbbb cccc"
                                                      << "aaaa bbbb \r\ncccc";
    // The tag counts 9 bytes once its brackets are escaped (4 + 1 + 4). Tag and text would make
    // 28, but the 19 bytes of text fit on a line of their own.
    QTest::newRow("break right after a tag") << 20 << "<b>aaaa bbbb cccc dddd"
                                             << "<b>\r\naaaa bbbb cccc dddd";
    // The second line stops at 15 bytes, although the next word and its blank would fill exactly
    // 20. A line broken at a blank stays below the limit here, it does not reach it.
    QTest::newRow("text after the tag too long: break at the blank as well")
        << 20 << "<b>aaaa bbbb cccc dddd eeee ffff"
        << "<b>\r\naaaa bbbb cccc \r\ndddd eeee ffff";
    // The first piece is 17 bytes: 4 for the bracket, 12 for the name, blank and attribute, 1 for
    // the closing blank. The last two attributes would come to exactly 20 and are still broken
    // apart.
    QTest::newRow("long tag breaks between attributes") << 20 << "<img alt=aaaa title=bbbb class=cccc id=dd>"
                                                        << "<img alt=aaaa \r\ntitle=bbbb \r\nclass=cccc \r\nid=dd>";
    QTest::newRow("text before a long tag stays before it")
        << 24 << "<i>xx yy <a href=aaaaaaaa title=bbbbbbbb>zz"
        << "<i>\r\nxx yy \r\n<a href=aaaaaaaa \r\ntitle=bbbbbbbb>zz";
    // Two ampersands and a blank are 11 escaped bytes, so a second pair cannot join them under 12.
    QTest::newRow("ampersands count five") << 12 << "&& && &&"
                                           << "&& \r\n&& \r\n&&";
    // Three letters and a blank take 7 bytes; three more letters would make 13, over 10.
    QTest::newRow("cyrillic counts two per letter")
        << 10 << QString::fromUtf8("абв где жзи") << QString::fromUtf8("абв \r\nгде \r\nжзи");
}

void tst_HtmlSqueezer::breaks()
{
    QFETCH(int, maxLength);
    QFETCH(QString, line);
    QFETCH(QString, squeezed);

    const QString got = HtmlSqueezer(maxLength, crlf).squeezeLine(line);
    QCOMPARE(got, squeezed);
    verifySqueezed(line, got, maxLength, crlf);
}

void tst_HtmlSqueezer::longWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("pieces");

    const QString latin(2500, QLatin1Char('a'));
    // The cut gives 998, 998 and 504 letters.
    QTest::newRow("2500 letters") << latin << QStringList { latin.left(998), latin.mid(998, 998), latin.mid(1996) };
    const QString twice(1996, QLatin1Char('a'));
    // A word that fills its last line exactly is still followed by a separator, so splitting the
    // result yields a third, empty piece.
    QTest::newRow("exactly two lines") << twice << QStringList { twice.left(998), twice.mid(998), QString() };

    // 600 letters of two bytes each: 1200 bytes, cut on a letter boundary.
    const QString cyrillic = QString::fromUtf8("ж").repeated(600);
    // 499 letters take 998 bytes and the remaining 101 take 202.
    QTest::newRow("600 cyrillic letters") << cyrillic << QStringList { cyrillic.left(499), cyrillic.mid(499) };

    // Characters outside the BMP: 4 bytes and two UTF-16 units each.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(300);
    // 249 characters take 996 bytes and one more would make 1000. The factor 2 turns characters
    // into the UTF-16 units that QString counts.
    QTest::newRow("300 emoji") << emoji << QStringList { emoji.left(2 * 249), emoji.mid(2 * 249) };

    // Quotes count six bytes: 166 of them fill 996 bytes.
    const QString quotes(200, QLatin1Char('"'));
    QTest::newRow("200 quotes") << quotes << QStringList { quotes.left(166), quotes.mid(166) };
}

void tst_HtmlSqueezer::longWords()
{
    QFETCH(QString, word);
    QFETCH(QStringList, pieces);

    // A word without any place to break is cut by force and reported as critical, unlike the
    // warnings for refused settings.
    QTest::ignoreMessage(QtCriticalMsg, longWordMessage);
    const QString got = HtmlSqueezer(998, crlf).squeezeLine(word);
    QCOMPARE(got.split(crlf), pieces);
    verifySqueezed(word, got, 998, crlf);
}

void tst_HtmlSqueezer::manyShortWords()
{
    QStringList words;
    for (int i = 0; i < 500; ++i) {
        words.append(QStringLiteral("word%1").arg(i));
    }
    const QString line = words.join(QLatin1Char(' '));
    const QString got = HtmlSqueezer(998, crlf).squeezeLine(line);

    verifySqueezed(line, got, 998, crlf);
    const QStringList lines = got.split(crlf);
    // The words and blanks add up to 3889 bytes, which cannot fit on three lines of 998.
    QVERIFY(lines.size() > 3);
    for (int i = 0; i + 1 < lines.size(); ++i) {
        // The last line is left out of this loop because it ends with the text and not with a
        // break.
        QVERIFY(lines.at(i).endsWith(QLatin1Char(' ')));
        QVERIFY(escapedLength(lines.at(i)) < 998);
        // A word and its blank take at most 8 bytes, so a well filled line leaves little room: the
        // first holds 994 bytes, the following full ones 992.
        QVERIFY(escapedLength(lines.at(i)) > 990);
    }
}

void tst_HtmlSqueezer::keepsOrderAndLimitOnGeneratedHtml_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::newRow("limit 998") << 998;
    QTest::newRow("limit 76") << 76;
    QTest::newRow("limit 16") << 16;
}

void tst_HtmlSqueezer::keepsOrderAndLimitOnGeneratedHtml()
{
    QFETCH(int, maxLength);

    // Lines mixing tags, attributes, entities, quotes, multi-byte letters,
    // emoji and long words, from a fixed seed.
    const QStringList parts { QStringLiteral("<p>"), QStringLiteral("</p>"),
        QStringLiteral("<a href=\"http://example.com/some/long/path?x=1&amp;y=2\" title='t'>"), QStringLiteral("</a>"),
        QStringLiteral("<img src=cid:part1 alt=picture width=10 height=20>"), QStringLiteral("word"),
        QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("&lt;quoted&gt;"),
        QStringLiteral("&nbsp;"), QString::fromUtf8("Привет"), QString::fromUtf8("\xF0\x9F\x98\x80"),
        QString(300, QLatin1Char('x')), QStringLiteral("\"'\"'"), QStringLiteral("a>b<c") };
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    const HtmlSqueezer squeezer(maxLength, crlf);
    for (int line = 0; line < 200; ++line) {
        QString input;
        // The upper bound is exclusive: a line has 1 to 399 parts.
        const int count = random.bounded(1, 400);
        for (int i = 0; i < count; ++i) {
            input += parts.at(random.bounded(parts.size()));
        }
        // Long words are reported at critical level; keep them out of the test log.
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const QString got = squeezer.squeezeLine(input);
        // The handler is process-wide, so it is put back at once; otherwise the qInfo below would
        // be swallowed too.
        qInstallMessageHandler(previous);
        verifySqueezed(input, got, maxLength, crlf);
        // A failed check inside verifySqueezed returns from that helper only. Without this test
        // the loop would go on after a failure.
        if (QTest::currentTestFailed()) {
            qInfo() << "input:" << input;
            return;
        }
    }
}

void tst_HtmlSqueezer::squeezeKeepsLines()
{
    // The input splits at line feeds into four lines, two of them empty, and each empty one warns
    // once.
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' html ' is empty!");
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' html ' is empty!");
    QCOMPARE(HtmlSqueezer(12, crlf).squeeze(QStringLiteral("aaaa bbbb cccc\n\nxy\n")),
        QStringLiteral("aaaa bbbb \r\ncccc\n\nxy\n"));

    QTest::ignoreMessage(QtWarningMsg, "Max length less or equal zero!");
    QTest::ignoreMessage(QtWarningMsg, "Max length less or equal zero!");
    // Both lines are refused and become empty, but the line feed between them stays.
    QCOMPARE(HtmlSqueezer(0, crlf).squeeze(QStringLiteral("a\nb")), QStringLiteral("\n"));
}

// No GUI application is needed here. The moc include below is required because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(tst_HtmlSqueezer)
#include "tst_HtmlSqueezer.moc"
