/*
 * Checks folder search in both directions: the XML a search request writes, and the numbers read
 * back from a folderSearchResult. Request rows start from a ready filter text or from two dates,
 * and the date rules are then tested on their own through filterFrom. The last test feeds replies
 * into a live transaction and follows them to its callback, which depends on the receiver still
 * being alive.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/FolderSearch.h"
#include "Types/Mail/Mailbox.h"

#include <QtTest/QtTest>
#include <memory>

using namespace CatalogueTest;
using Kestrune::Mail::Mailbox;

// QtTest runs a slot once for each row added by the slot of the same name with _data, so the two
// names must change together.
class TestFolderSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void dateFilter_data();
    void dateFilter();
    void result_data();
    void result();
    void resultsGoToTheCallbackWhileReceiverExists();
};

void TestFolderSearch::requests_data()
{
    addRequestColumns();

    // The view name is made of the mailbox name, a number and VIEW. For abc the number equals
    // 97*31*31 + 98*31 + 99 = 96354, taken over the character codes.
    const auto box = QSharedPointer<Mailbox>::create(QStringLiteral("abc"));
    addRequestRow("text filter by index",
        tran_FolderSearch(box, QStringLiteral("SUBJECT \"Q&A\""), false, 0, 49, nullptr, nullptr, nullptr),
        QStringLiteral("<folderSearch id=\"ID\" folder=\"abc-96354-VIEW\" filter=\"SUBJECT &quot;Q&amp;A&quot;\">"
                       "<index from=\"0\" till=\"49\"/></folderSearch>"),
        Transaction::Normal);
    // The flag true selects the UID element where false selects index. The end -1 is written as it
    // stands.
    addRequestRow("date filter by UID",
        tran_FolderSearch(box, QDate(2024, 3, 5), QDate(2024, 11, 20), true, 100, -1, nullptr, nullptr, nullptr),
        QStringLiteral("<folderSearch id=\"ID\" folder=\"abc-96354-VIEW\" "
                       "filter=\"SINCE 05-Mar-2024 BEFORE 20-Nov-2024\"><UID from=\"100\" till=\"-1\"/>"
                       "</folderSearch>"),
        Transaction::Normal);
    addRequestRow("no dates: empty filter", OutMsg_FolderSearch(QStringLiteral("V"), QDate(), QDate(), true, 1, 2),
        QStringLiteral("<folderSearch id=\"ID\" folder=\"V\" filter=\"\"><UID from=\"1\" till=\"2\"/></folderSearch>"));
}

void TestFolderSearch::requests()
{
    checkRequestRow();
}

void TestFolderSearch::dateFilter_data()
{
    QTest::addColumn<QDate>("since");
    QTest::addColumn<QDate>("before");
    QTest::addColumn<QString>("filter");

    QTest::newRow("both") << QDate(2024, 1, 9) << QDate(2024, 2, 1)
                          << QStringLiteral("SINCE 09-Jan-2024 BEFORE 01-Feb-2024");
    // The SINCE part carries its own trailing blank, which parts it from BEFORE. Without a BEFORE
    // part the blank stays in the filter.
    QTest::newRow("since only keeps its blank")
        << QDate(2023, 12, 31) << QDate() << QStringLiteral("SINCE 31-Dec-2023 ");
    QTest::newRow("before only") << QDate() << QDate(2024, 2, 1) << QStringLiteral("BEFORE 01-Feb-2024");
    // February 2024 has 29 days, so this QDate is invalid and is left out just like a null date.
    QTest::newRow("invalid since") << QDate(2024, 2, 30) << QDate(2024, 3, 1) << QStringLiteral("BEFORE 01-Mar-2024");
    QTest::newRow("neither") << QDate() << QDate() << QString();
}

void TestFolderSearch::dateFilter()
{
    QFETCH(QDate, since);
    QFETCH(QDate, before);
    QFETCH(QString, filter);
    QCOMPARE(OutMsg_FolderSearch::filterFrom(since, before), filter);
}

void TestFolderSearch::result_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QVector<int>>("numbers");

    QTest::newRow("UIDs") << QByteArray("<folderSearchResult id=\"3\"><UID>12</UID><UID>40</UID></folderSearchResult>")
                          << QVector<int> { 12, 40 };
    QTest::newRow("positions") << QByteArray("<folderSearchResult id=\"3\"><index>3</index><index>7</index>"
                                             "</folderSearchResult>")
                               << QVector<int> { 3, 7 };
    // An unreadable entry still takes a place in the list: 1x gives 0, not 1, and so does the
    // empty element.
    QTest::newRow("not a number adds 0") << QByteArray("<folderSearchResult><UID>1x</UID><UID/></folderSearchResult>")
                                         << QVector<int> { 0, 0 };
    // Only direct children with the exact name count: 5 has the wrong case and 6 sits inside hint,
    // which leaves 7.
    QTest::newRow("other children and other case are skipped")
        << QByteArray("<folderSearchResult><uid>5</uid><hint><UID>6</UID></hint><UID>7</UID></folderSearchResult>")
        << QVector<int> { 7 };
    QTest::newRow("empty") << QByteArray("<folderSearchResult/>") << QVector<int>();
}

void TestFolderSearch::result()
{
    QFETCH(QByteArray, xml);
    QFETCH(QVector<int>, numbers);
    const auto result = read<InMsg_FolderSearchResult>(xml);
    QVERIFY(result);
    QCOMPARE(result->numbers(), numbers);
}

void TestFolderSearch::resultsGoToTheCallbackWhileReceiverExists()
{
    QVector<int> found;
    auto receiver = std::make_unique<QObject>();
    tran_FolderSearch search(
        QSharedPointer<Mailbox>::create(QStringLiteral("abc")), QStringLiteral("ALL"), true, 1, 100,
        [&found](QSharedPointer<InMsg_FolderSearchResult> result) { found += result->numbers(); }, receiver.get(),
        nullptr);
    QCOMPARE(search.priority(), Transaction::Normal);
    // The folderReport has a UID too, but it is another type of message and must not reach the
    // callback.
    feed(search, { "<folderSearchResult><UID>4</UID></folderSearchResult>", "<folderReport UID=\"9\"/>" });
    // Once the receiver is destroyed the callback must stay silent, so 5 is fed but found keeps
    // only 4.
    receiver.reset();
    feed(search, { "<folderSearchResult><UID>5</UID></folderSearchResult>" });
    QCOMPARE(found, (QVector<int> { 4 }));
}

// The moc include below has to come after the class, because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
