// The call ports: the counter's blocks, its wrap, its lock, and the skipping of ports that
// another process holds.

#include "Types/Calls/CallSessionPorts.h"

#include <QSet>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

#include <vector>

namespace {

QString ports(const CallSessionPorts& set)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(set.audioPort())
        .arg(set.audioRtcpPort())
        .arg(set.videoPort())
        .arg(set.videoRtcpPort());
}

} // namespace

class tst_CallSessionPorts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CallSessionPorts::setPortProbe([](uint16_t) { return true; });
        // The counter's own order (a call's set starts at a random block otherwise).
        CallSessionPorts::setStartChooser([](uint16_t counter) { return counter; });
    }
    void cleanup()
    {
        CallSessionPorts::setPortProbe(nullptr);
        CallSessionPorts::setStartChooser(nullptr);
    }

    void setsAreConsecutiveFromTheDefault();
    void counterWrapsAndResets_data();
    void counterWrapsAndResets();
    void nullSetHasNeitherMediaPort();
    void blockWithABusyPortIsSkipped();
    void portsBoundByAnotherSocketAreSkipped_data();
    void portsBoundByAnotherSocketAreSkipped();
    void concurrentCallersNeverShareAPort();
    void setsStartAtRandomBlocksAndAreNotHandedOutTwice();
    void blockHandedOutLatelyIsSkipped();
};

void tst_CallSessionPorts::setsAreConsecutiveFromTheDefault()
{
    QCOMPARE(CallSessionPorts::StartPort, CallSessionPorts::DefaultPort);
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("60000 60001 60002 60003"));
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("60004 60005 60006 60007"));
}

void tst_CallSessionPorts::counterWrapsAndResets_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("next");
    QTest::newRow("wraps in the middle") << 65533 << "65533 65534 60000 60001" << 60002;
    QTest::newRow("never hands out 65535") << 65535 << "60000 60001 60002 60003" << 60004;
    QTest::newRow("zero resets") << 0 << "60000 60001 60002 60003" << 60004;
}

void tst_CallSessionPorts::counterWrapsAndResets()
{
    QFETCH(int, start);
    QFETCH(QString, set);
    QFETCH(int, next);
    CallSessionPorts::StartPort = static_cast<uint16_t>(start);
    QCOMPARE(ports(CallSessionPorts::generatePorts()), set);
    QCOMPARE(int(CallSessionPorts::StartPort), next);
}

void tst_CallSessionPorts::nullSetHasNeitherMediaPort()
{
    QVERIFY(CallSessionPorts().isNull());
    QVERIFY(!CallSessionPorts::generatePorts().isNull());
}

void tst_CallSessionPorts::blockWithABusyPortIsSkipped()
{
    CallSessionPorts::StartPort = 60000;
    CallSessionPorts::setPortProbe([](uint16_t port) { return port != 60006; });
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("60000 60001 60002 60003"));
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("60008 60009 60010 60011"));

    CallSessionPorts::setPortProbe([](uint16_t) { return false; });
    QTest::ignoreMessage(QtWarningMsg, "No free block of call ports from 60000 upwards; the media will not bind!");
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("60012 60013 60014 60015"));
}

void tst_CallSessionPorts::portsBoundByAnotherSocketAreSkipped_data()
{
    QTest::addColumn<int>("address"); // a QHostAddress::SpecialAddress
    QTest::newRow("IPv4, any address") << int(QHostAddress::AnyIPv4);
    QTest::newRow("IPv4, loopback") << int(QHostAddress::LocalHost);
    QTest::newRow("IPv6 only, any address") << int(QHostAddress::AnyIPv6);
    QTest::newRow("IPv6, loopback") << int(QHostAddress::LocalHostIPv6);
    QTest::newRow("both families") << int(QHostAddress::Any);
}

void tst_CallSessionPorts::portsBoundByAnotherSocketAreSkipped()
{
    // Given: the real probe, and the first free block's video port held by a socket of either
    // family, as another client on this host holds the ports of its call.
    QFETCH(int, address);
    const QHostAddress held(static_cast<QHostAddress::SpecialAddress>(address));
    CallSessionPorts::setPortProbe(nullptr);
    CallSessionPorts::StartPort = 61000;
    const CallSessionPorts first = CallSessionPorts::generatePorts();
    QUdpSocket holder;
    CallSessionPorts::StartPort = first.audioPort();
    if (!holder.bind(held, first.videoPort())) {
        QSKIP(qPrintable(QStringLiteral("no socket on %1 here").arg(held.toString())));
    }

    // When: the next set is taken from the same place.
    const CallSessionPorts next = CallSessionPorts::generatePorts();

    // Then: the held block is skipped.
    QVERIFY2(next.audioPort() > first.videoRtcpPort(), qPrintable(ports(next)));
    QUdpSocket user;
    QVERIFY(user.bind(QHostAddress::AnyIPv4, next.audioPort()));
}

void tst_CallSessionPorts::concurrentCallersNeverShareAPort()
{
    CallSessionPorts::StartPort = 60000;
    constexpr int Threads = 4;
    constexpr int SetsEach = 50;
    std::vector<std::vector<CallSessionPorts>> taken(Threads);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back(QThread::create([&taken, i] {
            for (int n = 0; n < SetsEach; ++n) {
                taken[i].push_back(CallSessionPorts::generatePorts());
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads) {
        QVERIFY(thread->wait(30000));
    }
    QSet<int> seen;
    for (const auto& sets : taken) {
        for (const CallSessionPorts& set : sets) {
            for (int port : { set.audioPort(), set.audioRtcpPort(), set.videoPort(), set.videoRtcpPort() }) {
                QVERIFY2(!seen.contains(port), qPrintable(QString::number(port)));
                seen.insert(port);
            }
        }
    }
    QCOMPARE(seen.size(), Threads * SetsEach * 4);
}

void tst_CallSessionPorts::setsStartAtRandomBlocksAndAreNotHandedOutTwice()
{
    // Given: the default start, so that the next call's ports cannot be told from the last
    // call's (a sender that sprays them before the call would be heard first).
    CallSessionPorts::setStartChooser(nullptr);
    constexpr int Sets = CallSessionPorts::RecentBlocks;
    QSet<int> seen;
    int following = 0;
    int previous = 0;
    for (int n = 0; n < Sets; ++n) {
        const CallSessionPorts set = CallSessionPorts::generatePorts();
        // Then: each set is a whole block of four in the range, and none comes twice.
        QVERIFY2(set.audioPort() >= 60000 && set.videoRtcpPort() <= 65534, qPrintable(ports(set)));
        QCOMPARE((set.audioPort() - 60000) % 4, 0);
        QCOMPARE(ports(set),
            QStringLiteral("%1 %2 %3 %4")
                .arg(set.audioPort())
                .arg(set.audioPort() + 1)
                .arg(set.audioPort() + 2)
                .arg(set.audioPort() + 3));
        QVERIFY2(!seen.contains(set.audioPort()), qPrintable(ports(set)));
        seen.insert(set.audioPort());
        following += set.audioPort() == previous + 4 ? 1 : 0;
        previous = set.audioPort();
    }
    // and they do not follow each other (by chance a few may).
    QVERIFY2(following < Sets / 4, qPrintable(QString::number(following)));
}

void tst_CallSessionPorts::blockHandedOutLatelyIsSkipped()
{
    // Given: every search starts at the same block, as two random draws may.
    CallSessionPorts::setStartChooser([](uint16_t) { return uint16_t(62000); });
    // Then: a block handed out lately is not handed out again before its sockets are bound.
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("62000 62001 62002 62003"));
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("62004 62005 62006 62007"));
    // A search from the last whole block goes on at the first, never with a block cut by the
    // wrap (its last port would be the first block's).
    CallSessionPorts::setStartChooser([](uint16_t) { return uint16_t(65528); });
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("65528 65529 65530 65531"));
    QCOMPARE(ports(CallSessionPorts::generatePorts()), QStringLiteral("60000 60001 60002 60003"));
}

QTEST_GUILESS_MAIN(tst_CallSessionPorts)
#include "tst_callsessionports.moc"
