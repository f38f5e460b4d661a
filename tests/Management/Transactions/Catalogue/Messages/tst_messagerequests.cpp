/*
 * Pins the XML of the copy, move and remove requests for messages, together with the High priority
 * of their transactions. Each row pairs a finished transaction with its expected text, and one
 * shared check runs over them all. A second test covers the texts of the remove modes, which
 * appear as an attribute in the remove rows.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/MessageRequests.h"

#include <QtTest/QtTest>

using namespace CatalogueTest;

class TestMessageRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void modeTexts_data();
    void modeTexts();
};

void TestMessageRequests::requests_data()
{
    addRequestColumns();
    // The UIDs become child elements in list order, after the attributes; encrypt is written as
    // "yes".
    addRequestRow("copy with encryption",
        tran_MessageCopy({ 5, 9 }, QStringLiteral("INBOX-V"), QStringLiteral("Archive/2024"), true, nullptr, nullptr),
        "<messageCopy id=\"ID\" folder=\"INBOX-V\" targetMailbox=\"Archive/2024\" encrypt=\"yes\">"
        "<UID>5</UID><UID>9</UID></messageCopy>",
        Transaction::High);
    // With encryption off the attribute is left out altogether instead of being written as "no".
    addRequestRow("copy without encryption",
        tran_MessageCopy({ 5 }, QStringLiteral("INBOX-V"), QStringLiteral("Archive"), false, nullptr, nullptr),
        "<messageCopy id=\"ID\" folder=\"INBOX-V\" targetMailbox=\"Archive\"><UID>5</UID></messageCopy>",
        Transaction::High);
    // An empty list is not refused: the request is still built, as an element without UID
    // children.
    addRequestRow("copy of nothing",
        tran_MessageCopy({}, QStringLiteral("V"), QStringLiteral("T"), false, nullptr, nullptr),
        "<messageCopy id=\"ID\" folder=\"V\" targetMailbox=\"T\"/>", Transaction::High);
    // The list 30, 2, 30 goes out unchanged, so neither sorting nor removal of duplicates may be
    // added on the way.
    addRequestRow("move keeps order and duplicates",
        tran_MessageMove({ 30, 2, 30 }, QStringLiteral("V"), QStringLiteral("Trash"), nullptr, nullptr),
        "<messageMove id=\"ID\" folder=\"V\" targetMailbox=\"Trash\"><UID>30</UID><UID>2</UID><UID>30</UID>"
        "</messageMove>",
        Transaction::High);
    addRequestRow("move of nothing",
        tran_MessageMove({}, QStringLiteral("V"), QStringLiteral("Trash"), nullptr, nullptr),
        "<messageMove id=\"ID\" folder=\"V\" targetMailbox=\"Trash\"/>", Transaction::High);
    addRequestRow("remove immediately",
        tran_MessageRemove(QStringLiteral("V"), QList<int> { 1, 2 }, tran_MessageRemove::Immediately, nullptr, nullptr),
        "<messageRemove id=\"ID\" folder=\"V\" mode=\"Immediately\"><UID>1</UID><UID>2</UID></messageRemove>",
        Transaction::High);
    // The overload for a single int gives the same form as a list of one. The mode text contains
    // blanks, unlike the name of the enumerator.
    addRequestRow("remove one to trash",
        tran_MessageRemove(QStringLiteral("V"), 7, tran_MessageRemove::MoveToTrash, nullptr, nullptr),
        "<messageRemove id=\"ID\" folder=\"V\" mode=\"Move To Trash\"><UID>7</UID></messageRemove>", Transaction::High);
    addRequestRow("remove by marking",
        tran_MessageRemove(QStringLiteral("V"), 7, tran_MessageRemove::Mark, nullptr, nullptr),
        "<messageRemove id=\"ID\" folder=\"V\" mode=\"Mark\"><UID>7</UID></messageRemove>", Transaction::High);
    // No mode is passed, so no mode attribute is written and the choice is left to the server. The
    // list type is spelled out because a bare { 3 } would also fit the int overload.
    addRequestRow("remove with the server's mode",
        tran_MessageRemove(QStringLiteral("V"), QList<int> { 3 }, nullptr, nullptr),
        "<messageRemove id=\"ID\" folder=\"V\"><UID>3</UID></messageRemove>", Transaction::High);
    addRequestRow("remove one with the server's mode", tran_MessageRemove(QStringLiteral("V"), 4, nullptr, nullptr),
        "<messageRemove id=\"ID\" folder=\"V\"><UID>4</UID></messageRemove>", Transaction::High);
}

void TestMessageRequests::requests()
{
    checkRequestRow();
}

void TestMessageRequests::modeTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // None has no text of its own and gives an empty string, as does a value past the last mode.
    // No assertion is expected for the value 4, in contrast to the modes of the mailbox sync
    // report.
    QTest::newRow("None") << 0 << QString();
    QTest::newRow("Immediately") << 1 << QStringLiteral("Immediately");
    QTest::newRow("MoveToTrash") << 2 << QStringLiteral("Move To Trash");
    QTest::newRow("Mark") << 3 << QStringLiteral("Mark");
    QTest::newRow("out of range") << 4 << QString();
}

void TestMessageRequests::modeTexts()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    // The column holds a plain int so that a row can also carry a number that names no mode.
    const auto value = static_cast<tran_MessageRemove::Mode>(mode);
    QCOMPARE(tran_MessageRemove::OutMsg_MessageRemove::modeToString(value), text);
    // The member form must agree with the static one. The UID list is empty because only the mode
    // matters here.
    QCOMPARE(tran_MessageRemove::OutMsg_MessageRemove(QStringLiteral("V"), {}, value).modeToString(), text);
}

QTEST_GUILESS_MAIN(TestMessageRequests)
#include "tst_messagerequests.moc"
