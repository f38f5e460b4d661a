// The network watch as Qt meets it (the test runs under the watch like every other): Qt's
// datagrams, sent with sendmsg(), to an outside address are refused and written down, those
// to loopback arrive; a name under ".localhost" resolves to loopback without a resolver; an
// outside name is refused and written down. The watch writes into a log of this test's own
// while these cases run, so the run's own log stays empty.

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

class TestNetworkWatch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_runLog;

    QString logPath() const { return m_dir.filePath(QStringLiteral("watch.log")); }
    QByteArray logged() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("MAERLUNE_NETWORK_WATCH_LOG")) {
            QSKIP("not run under the network watch");
        }
        QVERIFY(m_dir.isValid());
        m_runLog = qgetenv("MAERLUNE_NETWORK_WATCH_LOG");
        qputenv("MAERLUNE_NETWORK_WATCH_LOG", logPath().toLocal8Bit());
    }
    void cleanupTestCase()
    {
        if (!m_runLog.isEmpty()) {
            qputenv("MAERLUNE_NETWORK_WATCH_LOG", m_runLog);
        }
    }

    void aQtDatagramToAnOutsideAddressIsRefusedAndWrittenDown()
    {
        QUdpSocket socket;
        QCOMPARE(socket.writeDatagram("probe", QHostAddress(QStringLiteral("192.0.2.44")), 9), qint64(-1));
        // Qt's socket is dual-stack: the address goes as ::ffff:192.0.2.44.
        QVERIFY2(logged().contains("datagram refused: ::ffff:192.0.2.44"), logged().constData());
    }

    void aQtDatagramToLoopbackArrives()
    {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QUdpSocket sender;
        QCOMPARE(sender.writeDatagram("probe", QHostAddress::LocalHost, receiver.localPort()), qint64(5));
        QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 10000);
        QCOMPARE(receiver.receiveDatagram().data(), QByteArray("probe"));
        QVERIFY(!logged().contains("127.0.0.1"));
    }

    void namesAreAnsweredByTheWatch()
    {
        const QHostInfo local = QHostInfo::fromName(QStringLiteral("ssrf.localhost"));
        QCOMPARE(local.error(), QHostInfo::NoError);
        QVERIFY(local.addresses().contains(QHostAddress(QHostAddress::LocalHost)));
        for (const QHostAddress& address : local.addresses()) {
            QVERIFY2(address.isLoopback(), qPrintable(address.toString()));
        }
        const QHostInfo outside = QHostInfo::fromName(QStringLiteral("news.maerlune.org"));
        QVERIFY(outside.error() != QHostInfo::NoError);
        QVERIFY2(logged().contains("name lookup refused: news.maerlune.org"), logged().constData());
    }
};

QTEST_GUILESS_MAIN(TestNetworkWatch)
#include "tst_networkwatch.moc"
