// How the printed calendar picture is cut into pages: along the rows, a row cut only when it
// cannot fit on an empty page, and always to an end.

#include "Forms/CalendarWidget/Print/CalendarPrintPageComposer.h"

#include <QTest>

using Item = CalendarPrintPageComposer::PrintItem;
Q_DECLARE_METATYPE(QList<CalendarPrintPageComposer::PrintItem>)

namespace {

QList<Item> rows(int count, int height, int from = 0)
{
    QList<Item> items;
    for (int i = 0; i < count; ++i) {
        items.append({ from + i * height, height });
    }
    return items;
}

} // namespace

class TestCalendarPrintPageComposer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesFollowTheRows_data()
    {
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<QString>("pages");
        QTest::newRow("30 rows of 56 px on 600 px") << rows(30, 56) << 0 << 600 << "0-560 560-1120 1120-1680";
        QTest::newRow("the header prints on the first page only") << rows(3, 200) << 100 << 600 << "0-500 500-700";
        QTest::newRow("a row taller than a page is cut at one page height")
            << QList<Item> { { 0, 100 }, { 100, 1500 }, { 1600, 50 } } << 0 << 600 << "0-600 600-1200 1200-1650";
        // Below the header the first page is too short for this row; cutting it ends the print.
        QTest::newRow("a row that fits no page below the header")
            << QList<Item> { { 0, 550 } } << 100 << 600 << "0-600 600-650";
        QTest::newRow("nothing to print still gives one page") << QList<Item>() << 40 << 600 << "0-0";
        QTest::newRow("a page body of no height still ends") << rows(2, 3) << 0 << 0 << "0-1 1-2 2-3 3-4 4-5 5-6";
    }
    void pagesFollowTheRows()
    {
        QFETCH(QList<Item>, items);
        QFETCH(int, offset);
        QFETCH(int, pageHeight);
        QFETCH(QString, pages);
        QStringList cut;
        CalendarPrintPageComposer::pageCycle(items, offset, pageHeight,
            [&cut](int end, int start) { cut << QStringLiteral("%1-%2").arg(start).arg(end); });
        QCOMPARE(cut.join(QLatin1Char(' ')), pages);
        QCOMPARE(CalendarPrintPageComposer::countPages(items, offset, pageHeight), cut.size());
    }
};

QTEST_MAIN(TestCalendarPrintPageComposer)
#include "tst_calendarprintpagecomposer.moc"
