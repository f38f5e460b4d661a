/*
 * Feeds tel: and callto: links, along with ones that must be refused, to a CalltoParser and
 * compares both its verdict and the number it holds afterwards; QtTest calls parse() once per row
 * of parse_data().
 */
#include "Utils/CalltoParser.h"

#include <QtTest>

class tst_CalltoParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
};

void tst_CalltoParser::parse_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("number");

    QTest::newRow("tel with plus") << "tel:+74951234567" << true << "+74951234567";
    QTest::newRow("callto user") << "callto:alice@example.com" << true << "alice@example.com";
    // Spaces, brackets and the %20 escape must all come back as written, so nothing is decoded or
    // stripped.
    QTest::newRow("taken unchanged") << "tel:+7 (495) 123-45%2067" << true << "+7 (495) 123-45%2067";
    QTest::newRow("tel alone") << "tel:" << false << QString();
    QTest::newRow("callto alone") << "callto:" << false << QString();
    QTest::newRow("upper-case scheme") << "TEL:123" << false << QString();
    QTest::newRow("other scheme") << "mailto:a@example.com" << false << QString();
    QTest::newRow("empty") << QString() << false << QString();
}

void tst_CalltoParser::parse()
{
    QFETCH(QString, link);
    QFETCH(bool, ok);
    QFETCH(QString, number);

    CalltoParser parser;
    // Leftover text from this first call would show up in the refused rows, which expect an empty
    // number.
    parser.parse(QStringLiteral("tel:stale"));
    QCOMPARE(parser.parse(link), ok);
    QCOMPARE(parser.number(), number);
}

QTEST_GUILESS_MAIN(tst_CalltoParser)
#include "tst_CalltoParser.moc"
