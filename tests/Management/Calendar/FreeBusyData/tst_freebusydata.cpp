/*
 * Feeds short XML answers to FreeBusyData::fromXml() and compares what it reads with hand-written
 * text. flat() turns the parsed object into a single line, with its times in UTC, so one string
 * comparison covers the user, the covered period and the order of the periods. The remaining tests
 * cover refused input, the message that goes with it, and the difference between a null and an
 * empty answer.
 */
#include "Calendar/FreeBusyData.h"

#include <QRegularExpression>
#include <QTest>

using namespace Kestrune::Calendars;

namespace {

// Converting to UTC makes the text independent of the zone a time was read in. An invalid time
// becomes "-", so an absent attribute shows in the expected text instead of vanishing.
QString stamp(const QDateTime& dt)
{
    return dt.isValid() ? dt.toUTC().toString(Qt::ISODate) : QStringLiteral("-");
}

/// The whole answer on one line: the user, the covered period, then each period.
QString flat(const FreeBusyData& data)
{
    // An answer without a vfreebusy element still gets this part, as "-/-", so the periods always
    // start at the third place.
    QStringList parts { data.userName(),
        stamp(data.vFreeBusy().start()) + QLatin1Char('/') + stamp(data.vFreeBusy().end()) };
    for (const FreeBusy& period : data.freeBusy()) {
        parts << BusyStatus::toString(period.busyStatus()) + QLatin1Char(' ') + stamp(period.start()) + QLatin1Char('/')
                + stamp(period.end());
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

class TestFreeBusyData : public QObject
{
    Q_OBJECT

    const QTimeZone m_zone { "Europe/Moscow" };

private Q_SLOTS:
    void readsAnswers_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three periods in document order")
            << R"(<freeBusyData userName="bob@example.test"><vfreebusy dtstart="20240115T000000Z" dtend="20240116T000000Z" dtstamp="20240110T080000Z"/><freebusy fbtype="BUSY" dtstart="20240115T093000Z" dtend="20240115T100000Z"/><freebusy fbtype="TENTATIVE" dtstart="20240115T110000Z" dtend="20240115T120000Z"/><freebusy fbtype="OOF" dtstart="20240115T130000Z" dtend="20240115T140000Z"/></freeBusyData>)"
            << "bob@example.test | 2024-01-15T00:00:00Z/2024-01-16T00:00:00Z | BUSY "
               "2024-01-15T09:30:00Z/2024-01-15T10:00:00Z"
               " | TENTATIVE 2024-01-15T11:00:00Z/2024-01-15T12:00:00Z | OOF 2024-01-15T13:00:00Z/2024-01-15T14:00:00Z";
        // The match on fbtype is case-sensitive: "busy" in lower case counts as unknown and gets
        // the same BUSY as a missing attribute.
        QTest::newRow("missing and unknown fbtype read as busy")
            << R"(<freeBusyData userName="a"><freebusy dtstart="20240115T093000Z" dtend="20240115T100000Z"/><freebusy fbtype="busy" dtstart="20240115T093000Z"/></freeBusyData>)"
            << "a | -/- | BUSY 2024-01-15T09:30:00Z/2024-01-15T10:00:00Z | BUSY 2024-01-15T09:30:00Z/-";
        // Moscow is three hours ahead of UTC, so 09:30 without a "Z" becomes 06:30Z. The bare date
        // does not shift with the zone: it stays at 00:00Z.
        QTest::newRow("wall clock in the given zone, a date at UTC midnight, dashes null")
            << R"(<freeBusyData userName="a"><freebusy fbtype="BUSY" dtstart="20240115T093000" dtend="20240115"/><freebusy fbtype="FREE" dtstart="2024-01-15T09:30:00Z" dtend="20240115T093000Z"/></freeBusyData>)"
            << "a | -/- | BUSY 2024-01-15T06:30:00Z/2024-01-15T00:00:00Z | FREE -/2024-01-15T09:30:00Z";
        QTest::newRow("periods nested in the covered period")
            << R"(<freeBusyData userName="a"><vfreebusy dtstart="20240115T000000Z"><freebusy fbtype="BUSY-UNAVAILABLE" dtstart="20240115T093000Z" dtend="20240115T100000Z"/></vfreebusy></freeBusyData>)"
            << "a | 2024-01-15T00:00:00Z/- | BUSY-UNAVAILABLE 2024-01-15T09:30:00Z/2024-01-15T10:00:00Z";
        // The third element has no userName and leaves "second" in place.
        QTest::newRow("a later user name replaces the first, one without it keeps it")
            << R"(<x><freeBusyData userName="first"/><freeBusyData userName="second"/><freeBusyData/></x>)"
            << "second | -/-";
    }
    void readsAnswers()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        QCOMPARE(flat(FreeBusyData::fromXml(xml, m_zone)), expected);
    }

    void aBrokenAnswerGivesNothingAndOneCriticalLine()
    {
        // The expectation has to be set before the call that logs, and the test fails if no such
        // message comes.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Xml read failed! Error: ")));
        const FreeBusyData data = FreeBusyData::fromXml(
            QStringLiteral(
                R"(<freeBusyData userName="a"><freebusy fbtype="BUSY" dtstart="20240115T093000Z" dtend="20240115T100000Z"/><freebusy)"),
            m_zone);
        // The first period is complete before the text breaks off, yet it is dropped too: no
        // partial answer is returned.
        QVERIFY(data.isNull());
        QVERIFY(data.isEmpty());
    }

    void anEmptyTextIsRefusedWithAWarning()
    {
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'xml' is empty!");
        QVERIFY(FreeBusyData::fromXml(QString(), m_zone).isNull());
    }

    void aNamedAnswerWithoutPeriodsIsEmptyButNotNull()
    {
        const FreeBusyData data(QStringLiteral("bob"));
        QVERIFY(!data.isNull());
        QVERIFY(data.isEmpty());
        QVERIFY(FreeBusy().isNull());
        // A status given explicitly is enough to make a period non-null, even with both times
        // invalid.
        QVERIFY(!FreeBusy(QDateTime(), QDateTime(), BusyStatus::FREE).isNull());
    }
};

QTEST_GUILESS_MAIN(TestFreeBusyData)
#include "tst_freebusydata.moc"
