/*
 * Pins down the text helpers in AppUtils::Text with literal inputs and results: emoticon pictures,
 * byte counts, word extraction, link detection and eliding. Qt Test calls a slot ending in _data
 * first, then runs the slot without that ending once for each row, where QFETCH picks up the
 * values by column name. The tests share no state, but they need the emoticon resources linked in
 * and a GUI application for fonts.
 */
#include "Utils/TextUtils.h"

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

using AppUtils::Text::TextIntervals;

class tst_TextUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void smileFile_data();
    void smileFile();
    void emoticonPicturesExist();
    void bytesToHuman_data();
    void bytesToHuman();
    void getWord_data();
    void getWord();
    void findWords_data();
    void findWords();
    void urlPatternFindsBareLinks_data();
    void urlPatternFindsBareLinks();
    void elideText();
};

void tst_TextUtils::smileFile_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("asUrl");
    QTest::addColumn<QString>("file");

    QTest::newRow("last, as path") << ";-D" << false << ":/Resources/Images/Smiles/12.png";
    QTest::newRow("first, as url") << ":-)" << true << "qrc:/Resources/Images/Smiles/01.png";
    QTest::newRow("angry") << ">:-O" << false << ":/Resources/Images/Smiles/07.png";
    // This row and the two below expect a null string: an unknown code gives no path, and asUrl
    // must not turn that into a bare "qrc" prefix.
    QTest::newRow("not a code") << ":)" << false << QString();
    QTest::newRow("case matters") << ":P" << false << QString();
    QTest::newRow("empty") << QString() << true << QString();
}

void tst_TextUtils::smileFile()
{
    QFETCH(QString, code);
    QFETCH(bool, asUrl);
    QFETCH(QString, file);

    const QString got = AppUtils::Text::smileFile(code, asUrl);
    QCOMPARE(got, file);
    // QCOMPARE treats a null and an empty QString as equal, so nullness is compared separately.
    QCOMPARE(got.isNull(), file.isNull());
}

void tst_TextUtils::emoticonPicturesExist()
{
    const QVector<QString> codes = AppUtils::Text::smiles();
    QCOMPARE(codes.size(), 12);
    for (const QString& code : codes) {
        // A path that does not load leaves a null QImage, so a picture left out of the resources
        // fails here with its code in the message.
        const QImage picture(AppUtils::Text::smileFile(code, false));
        QVERIFY2(!picture.isNull(), qPrintable(code));
        QCOMPARE(picture.size(), QSize(24, 24));
        QVERIFY(picture.hasAlphaChannel());
    }
}

void tst_TextUtils::bytesToHuman_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << "0 B";
    QTest::newRow("negative") << qint64(-5) << "-5 B";
    QTest::newRow("below a kilobyte") << qint64(1023) << "1023 B";
    QTest::newRow("one kilobyte") << qint64(1024) << "1 KB";
    // 1535 / 1024 is 1.499, which becomes 1, while 1536 / 1024 is exactly 1.5 and goes up to 2.
    QTest::newRow("kilobytes round down") << qint64(1535) << "1 KB";
    QTest::newRow("kilobytes round half up") << qint64(1536) << "2 KB";
    QTest::newRow("one megabyte") << qint64(1048576) << "1 MB";
    // 1310720 / 1048576 is 1.25, shown as 1.3: megabytes get one decimal, rounded half up, and a
    // zero decimal is dropped, as in "1 MB".
    QTest::newRow("megabytes with a decimal") << qint64(1310720) << "1.3 MB";
    QTest::newRow("megabytes half") << qint64(1572864) << "1.5 MB";
    QTest::newRow("one gigabyte") << qint64(1073741824) << "1 GB";
    // There is no step beyond TB, so the number just grows. The cast comes before the shift
    // because a 32-bit int cannot be shifted by 40.
    QTest::newRow("terabytes stay terabytes") << (qint64(2048) << 40) << "2048 TB";
}

void tst_TextUtils::bytesToHuman()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(AppUtils::Text::bytesToHuman(bytes), text);
}

void tst_TextUtils::getWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("word");

    QTest::newRow("inside") << "hello world" << 6 << 5 << "world";
    // Two characters are left from position 3, so the length is cut to them.
    QTest::newRow("length past the end") << "hello" << 3 << 10 << "lo";
    QTest::newRow("start at the end") << "hello" << 5 << 1 << QString();
    QTest::newRow("negative start") << "hello" << -1 << 2 << QString();
    QTest::newRow("zero length") << "hello" << 1 << 0 << QString();
}

void tst_TextUtils::getWord()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, word);

    QCOMPARE(AppUtils::Text::getWord(text, start, length), word);
    QCOMPARE(AppUtils::Text::getWord(text, TextIntervals(start, length)), word);
}

void tst_TextUtils::findWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<TextIntervals>>("intervals");
    QTest::addColumn<QVector<QString>>("words");

    QTest::newRow("empty") << QString() << QVector<TextIntervals>() << QVector<QString>();
    QTest::newRow("plain words") << "one two  three" << QVector<TextIntervals> { { 0, 3 }, { 4, 3 }, { 9, 5 } }
                                 << QVector<QString> { "one", "two", "three" };
    // A hyphenated word is followed by what is left of it from the hyphen and from the character
    // after it: "e-mail" at 0 gives "-mail" at 1 and "mail" at 2. The intervals overlap, and the
    // leading "e" is not listed on its own.
    QTest::newRow("hyphenated words yield their parts")
        << "e-mail and x-y"
        << QVector<TextIntervals> { { 0, 6 }, { 1, 5 }, { 2, 4 }, { 7, 3 }, { 11, 3 }, { 12, 2 }, { 13, 1 } }
        << QVector<QString> { "e-mail", "-mail", "mail", "and", "x-y", "-y", "y" };
    // Positions count QString's UTF-16 units, not UTF-8 bytes: the first word takes 0 to 5, the
    // comma and space 6 and 7, so the second starts at 8.
    QTest::newRow("cyrillic and punctuation")
        << QString::fromUtf8("Привет, мир!") << QVector<TextIntervals> { { 0, 6 }, { 8, 3 } }
        << QVector<QString> { QString::fromUtf8("Привет"), QString::fromUtf8("мир") };
}

void tst_TextUtils::findWords()
{
    QFETCH(QString, text);
    QFETCH(QVector<TextIntervals>, intervals);
    QFETCH(QVector<QString>, words);

    QCOMPARE(AppUtils::Text::findWords(text), intervals);
    QCOMPARE(AppUtils::Text::splitWords(text), words);
}

void tst_TextUtils::urlPatternFindsBareLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");

    QTest::newRow("http in text") << "see http://example.com/a?b=1 now" << QStringList { "http://example.com/a?b=1" };
    QTest::newRow("every scheme") << "https://a.b ftp://c.d ftps://e.f www.g.h tel:+123 callto:bob mailto:x@y.z"
                                  << QStringList { "https://a.b", "ftp://c.d", "ftps://e.f", "www.g.h", "tel:+123",
                                         "callto:bob", "mailto:x@y.z" };
    QTest::newRow("ends at markup") << "<b>http://example.com</b>" << QStringList { "http://example.com" };
    QTest::newRow("not inside an attribute") << "<img src=\"http://example.com/p.png\">" << QStringList();
    QTest::newRow("not inside an anchor") << "<a href=\"http://example.com\">http://example.com</a>" << QStringList();
    QTest::newRow("no link") << "nothing to see here" << QStringList();
    QTest::newRow("ends at escaped angle brackets")
        << "&lt;http://example.org&gt;" << QStringList { "http://example.org" };
    QTest::newRow("ends at escaped quotes")
        << "&quot;https://example.org/a&quot;" << QStringList { "https://example.org/a" };
    // Decimal 60, 62 and 34 and hex 3C, 3E and 22 are the angle brackets and the double quote. The
    // x and the hex digits may be in either case.
    QTest::newRow("ends at numeric references") << "&#60;http://a.b&#62; &#x3C;http://c.d&#X3e; &#34;www.e.f&#x22;"
                                                << QStringList { "http://a.b", "http://c.d", "www.e.f" };
    QTest::newRow("ends at upper-case references")
        << "&LT;http://example.org&GT;" << QStringList { "http://example.org" };
    // An &amp; is part of the query, and &gt without its semicolon does not count as a reference.
    QTest::newRow("other references stay in the link")
        << "http://example.org/?a=1&amp;b=2&gt=3" << QStringList { "http://example.org/?a=1&amp;b=2&gt=3" };
}

void tst_TextUtils::urlPatternFindsBareLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);

    const QRegularExpression expression(AppUtils::Text::urlRegularPattern());
    // Checked first because an invalid expression matches nothing, and the rows that expect no
    // links would then pass.
    QVERIFY(expression.isValid());
    QStringList found;
    for (auto it = expression.globalMatch(text); it.hasNext();) {
        // The link is read from the first capture group, so the pattern has to keep it there
        // whatever else it matches around it.
        found.append(it.next().captured(1));
    }
    QCOMPARE(found, links);
}

void tst_TextUtils::elideText()
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString longText(200, QLatin1Char('x'));

    // Elided with the same font that metrics measures, so the 100 pixel limit, ellipsis included,
    // can be checked on the result.
    const QString elided = AppUtils::Text::ElideText(longText, 100, font, Qt::ElideRight);
    QVERIFY(elided.size() < longText.size());
    QVERIFY(elided.endsWith(QChar(0x2026)));
    QVERIFY(metrics.horizontalAdvance(elided) <= 100);

    QCOMPARE(AppUtils::Text::ElideText(QStringLiteral("ab"), 1000, font, Qt::ElideMiddle), QStringLiteral("ab"));
    QVERIFY(AppUtils::Text::ElideText(longText, 100, font, Qt::ElideLeft).startsWith(QChar(0x2026)));
}

// QTEST_MAIN rather than the guiless form, because QFont and QFontMetrics need a GUI application
// object.
QTEST_MAIN(tst_TextUtils)
#include "tst_TextUtils.moc"
