#include "AV/Media/AudioPathTimes.h"

#include <QtTest>

using AV::AudioPathTimes;
using AV::TimeSpread;

class tst_AudioPathTimes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSpreadTellsItsQuantilesAndBoundsWhatIsOutOfRange();
    void latenessIsAgainstTheEarliestArrivalByTimestamp_data();
    void latenessIsAgainstTheEarliestArrivalByTimestamp();
};

void tst_AudioPathTimes::aSpreadTellsItsQuantilesAndBoundsWhatIsOutOfRange()
{
    TimeSpread spread;
    QCOMPARE(spread.quantile(0.5), 0.0);
    for (int i = 1; i <= 100; ++i) {
        spread.add(i);
    }
    QCOMPARE(spread.quantile(0.5), 51.0);
    QCOMPARE(spread.quantile(0.95), 96.0);
    spread.add(1e9); // a stall of the clock's size: counted in the last bin, told as it was
    spread.add(-3); // a clock that went back cannot count below zero
    QCOMPARE(spread.count(), 102);
    QCOMPARE(spread.quantile(1.0), double(TimeSpread::MaxMs));
    QCOMPARE(spread.quantile(0.0), 0.0);
    QCOMPARE(spread.most(), 1e9);
}

void tst_AudioPathTimes::latenessIsAgainstTheEarliestArrivalByTimestamp_data()
{
    QTest::addColumn<quint32>("firstTimestamp");
    QTest::addColumn<QVector<int>>("arrivalMs"); // one packet each 20 ms of media
    QTest::addColumn<double>("mostLateMs");
    QTest::addColumn<int>("stalls"); // runs of packets over a frame late
    QTest::addColumn<double>("stalledMs"); // the lateness each run reached, summed
    // From this packet on, another stream (its own SSRC and timestamps from a new base): -1 none
    QTest::addColumn<int>("newStreamAt");
    QTest::newRow("on time") << 1000u << QVector<int> { 0, 20, 40, 60, 80 } << 0.0 << 0 << 0.0 << -1;
    QTest::newRow("one late") << 1000u << QVector<int> { 0, 20, 47, 60, 80 } << 7.0 << 0 << 0.0 << -1;
    // The first packet came late: the later ones show it, against the earliest so far.
    QTest::newRow("first late") << 1000u << QVector<int> { 0, 12, 32, 52, 72 } << 0.0 << 0 << 0.0 << -1;
    QTest::newRow("burst after a stall") << 1000u << QVector<int> { 0, 20, 75, 76, 80 } << 35.0 << 1 << 35.0 << -1;
    QTest::newRow("a stall that grows") << 1000u << QVector<int> { 0, 20, 65, 95, 81, 100 } << 35.0 << 1 << 35.0 << -1;
    QTest::newRow("two stalls") << 1000u << QVector<int> { 0, 20, 65, 66, 110, 101 } << 30.0 << 2 << 55.0 << -1;
    // The timestamp wraps at 2^32 in the middle of the stream.
    QTest::newRow("wrap") << quint32(0xFFFFFFFFu - 1000u) << QVector<int> { 0, 20, 45, 60, 80 } << 5.0 << 0 << 0.0
                          << -1;
    // The sender starts anew in the middle (a hold, a new microphone): its timestamps come from
    // a new base hours behind the old one's, and its packets are measured from its own first one.
    QTest::newRow("a new stream") << 2000000000u << QVector<int> { 0, 20, 40, 60, 87, 100 } << 7.0 << 0 << 0.0 << 3;
}

void tst_AudioPathTimes::latenessIsAgainstTheEarliestArrivalByTimestamp()
{
    QFETCH(quint32, firstTimestamp);
    QFETCH(QVector<int>, arrivalMs);
    QFETCH(double, mostLateMs);
    QFETCH(int, stalls);
    QFETCH(double, stalledMs);
    QFETCH(int, newStreamAt);
    AudioPathTimes times;
    for (int i = 0; i < arrivalMs.size(); ++i) {
        const bool renewed = newStreamAt >= 0 && i >= newStreamAt;
        const quint32 base = renewed ? firstTimestamp - 0x40000000u : firstTimestamp;
        times.arrived(qint64(arrivalMs[i]) * 1000000 + 5000000000LL, renewed ? 0x2222u : 0x1111u,
            base + quint32(i * 960), 48000, 8.0);
    }
    QVERIFY(times.hasReceiving());
    QCOMPARE(times.lateness().count(), arrivalMs.size());
    QCOMPARE(times.lateness().most(), mostLateMs);
    QCOMPARE(times.queued().quantile(0.5), 8.0);
    QCOMPARE(times.stalls(), stalls);
    QCOMPARE(times.stalledMs(), stalledMs);
}

QTEST_GUILESS_MAIN(tst_AudioPathTimes)
#include "tst_audiopathtimes.moc"
