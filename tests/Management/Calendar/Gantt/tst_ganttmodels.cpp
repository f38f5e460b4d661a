/*
 * Builds GanttModelList objects from attendees and bars, and checks the rows, the time range and
 * the signals that result. Each row of the list hands out a nested GanttLineModel through a role,
 * and flat() walks both levels to give one text line per attendee. Row 0 is the summary line,
 * present from construction, which repeats the bars of required attendees. The last test checks
 * the priority and colour that a single bar derives from its status.
 */
#include "Calendar/Gantt/GanttModelList.h"
#include "Utils/Gui/ThemeManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Kestrune::Calendars;
using Kestrune::Mail::Address;

namespace {

// All bars lie on one fixed UTC day, so the hours in the expected texts do not depend on the
// machine's zone.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 1, 15), QTime(hour, minute), Qt::UTC);
}

Attendee attendee(const QString& address, Role role = ReqParticipant)
{
    return Attendee(Address(address, address.section(QLatin1Char('@'), 0, 0)), role);
}

/// The lines and their bars: "name: HH:mm-HH:mm/priority ...", one line per row.
QString flat(const GanttModelList& list)
{
    QStringList rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QModelIndex index = list.index(row, 0);
        // The role yields a QObject pointer. If it is not a GanttLineModel the cast gives null,
        // and the loop condition then leaves the row without bars instead of dereferencing it.
        auto* line = qobject_cast<GanttLineModel*>(index.data(GanttModelList::GanttModelRole).value<QObject*>());
        QStringList bars;
        for (int bar = 0; line && bar < line->rowCount(); ++bar) {
            const QModelIndex item = line->index(bar, 0);
            bars << item.data(GanttLineModel::StartRole).toDateTime().toString(QStringLiteral("HH:mm"))
                    + QLatin1Char('-')
                    + item.data(GanttLineModel::EndRole).toDateTime().toString(QStringLiteral("HH:mm"))
                    + QLatin1Char('/') + item.data(GanttLineModel::PriorityRole).toString();
        }
        rows << index.data(GanttModelList::NameRole).toString() + QStringLiteral(": ") + bars.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace

class TestGanttModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test function.
    void initTestCase() { ThemeManager::registerResources(); }

    void aNewListHoldsTheSummaryLine()
    {
        GanttModelList list;
        // The tester watches the model's signals from here on and reports an inconsistent insert,
        // change or reset as a test failure, so it has to be attached before the list is altered.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list.rowCount(), 1);
        const QVariantMap row = list.get(0);
        QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("All Participants"));
        QCOMPARE(row.value(QStringLiteral("isRequired")).toBool(), true);
        QCOMPARE(row.value(QStringLiteral("currentRole")).toInt(), 0);
        // A row past the end still gives a map with its five keys, but each value is invalid.
        const QVariantMap past = list.get(5);
        QCOMPARE(past.size(), 5);
        for (const QVariant& value : past) {
            QVERIFY(!value.isValid());
        }
    }

    void requiredBarsAreCopiedToTheSummaryLine()
    {
        GanttModelList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Bob is required, so his two bars also appear in the summary line; Carol is optional and
        // hers does not. Bob's second append adds a bar to his existing line. Dan has no bars: his
        // first append makes an empty line and the second adds nothing.
        list.append(attendee(QStringLiteral("bob@example.test")), GanttModelItem(at(9), at(10), BusyStatus::BUSY));
        list.append(attendee(QStringLiteral("carol@example.test"), OptParticipant),
            GanttModelItem(at(11), at(12), BusyStatus::TENTATIVE));
        list.append(attendee(QStringLiteral("bob@example.test")), GanttModelItem(at(13), at(14), BusyStatus::OOF));
        list.append(attendee(QStringLiteral("dan@example.test")));
        list.append(attendee(QStringLiteral("dan@example.test")));
        QCOMPARE(flat(list),
            QStringLiteral("All Participants: 09:00-10:00/3 13:00-14:00/1\n"
                           "bob@example.test: 09:00-10:00/3 13:00-14:00/1\n"
                           "carol@example.test: 11:00-12:00/2\n"
                           "dan@example.test: "));
        QCOMPARE(list.get(2).value(QStringLiteral("isOptional")).toBool(), true);
    }

    void theRangeWidensOnlyForBarsOutsideIt()
    {
        GanttModelList list;
        list.setMinDt(at(8));
        list.setMaxDt(at(18));
        QSignalSpy minChanged(&list, &GanttModelList::minDtChanged);
        QSignalSpy maxChanged(&list, &GanttModelList::maxDtChanged);
        // 09:00-10:00 lies inside the 08:00-18:00 set above, so neither signal may fire. The next
        // bar, 07:00-19:00, passes both ends and moves each limit once.
        list.append(attendee(QStringLiteral("bob@example.test")), GanttModelItem(at(9), at(10), BusyStatus::BUSY));
        QCOMPARE(minChanged.size() + maxChanged.size(), 0);
        list.append(attendee(QStringLiteral("bob@example.test")), GanttModelItem(at(7), at(19), BusyStatus::BUSY));
        QCOMPARE(list.minDt(), at(7));
        QCOMPARE(list.maxDt(), at(19));
        QCOMPARE(minChanged.size(), 1);
        QCOMPARE(maxChanged.size(), 1);
    }

    void clearKeepsTheEventBlock()
    {
        GanttModelList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setEventStart(at(10));
        list.setEventEnd(at(11));
        list.append(attendee(QStringLiteral("bob@example.test")), GanttModelItem(at(9), at(10), BusyStatus::BUSY));
        // Created after the append, so that just the signals of clear() are counted.
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        list.clear();
        QCOMPARE(reset.size(), 1);
        // The summary line outlives clear() but loses its copied bars, and the range becomes null
        // again, while the event's start and end stay.
        QCOMPARE(flat(list), QStringLiteral("All Participants: "));
        QVERIFY(list.minDt().isNull());
        QVERIFY(list.maxDt().isNull());
        QCOMPARE(list.eventStart(), at(10));
        QCOMPARE(list.eventEnd(), at(11));
    }

    void statusesGiveTheirStackingOrder_data()
    {
        // The status travels through the table as an int and is cast back to BusyStatus::Type in
        // the test.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("busy") << int(BusyStatus::BUSY) << 3 << false;
        QTest::newRow("tentative") << int(BusyStatus::TENTATIVE) << 2 << false;
        QTest::newRow("busy-tentative") << int(BusyStatus::BUSY_TENTATIVE) << 2 << false;
        QTest::newRow("out of office") << int(BusyStatus::OOF) << 1 << false;
        QTest::newRow("unavailable") << int(BusyStatus::UNAVAILABLE) << 1 << false;
        // Free time has the lowest priority and a colour with zero alpha, so a free bar is not
        // visible.
        QTest::newRow("free") << int(BusyStatus::FREE) << 0 << true;
    }
    void statusesGiveTheirStackingOrder()
    {
        QFETCH(int, status);
        QFETCH(int, priority);
        QFETCH(bool, transparent);
        const GanttModelItem item(at(9), at(10), BusyStatus::Type(status));
        QCOMPARE(item.priority(), priority);
        QCOMPARE(item.color().alpha() == 0, transparent);
    }
};

QTEST_MAIN(TestGanttModels)
#include "tst_ganttmodels.moc"
