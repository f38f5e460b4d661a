// The call's ports held from their choice to the media start: held on both families against
// other sockets and against the port probe of another client, left out when taken already,
// kept across a move, and free again for the media once released.

#include "AV/Media/CallPortReservation.h"
#include "Types/Calls/CallSessionPorts.h"

#include <QUdpSocket>
#include <QtTest>

#include <vector>

namespace {

/// A block of four ports that nothing on this host holds now.
std::vector<quint16> freeBlock()
{
    CallSessionPorts::setPortProbe(nullptr);
    // From the counter, as the checks below take a set from a given place.
    CallSessionPorts::setStartChooser([](uint16_t counter) { return counter; });
    CallSessionPorts::StartPort = 62000;
    const CallSessionPorts ports = CallSessionPorts::generatePorts();
    return { ports.audioPort(), ports.audioRtcpPort(), ports.videoPort(), ports.videoRtcpPort() };
}

bool canBind(const QHostAddress& address, quint16 port)
{
    QUdpSocket socket;
    return socket.bind(address, port, QAbstractSocket::DontShareAddress);
}

} // namespace

class tst_CallPortReservation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldPortsAreTakenForOtherSocketsOfEitherFamilyAndForTheProbe()
    {
        const std::vector<quint16> block = freeBlock();
        AV::CallPortReservation reservation(block);
        QCOMPARE(reservation.heldCount(), 4);
        for (const quint16 port : block) {
            QVERIFY2(!canBind(QHostAddress::AnyIPv4, port), qPrintable(QString::number(port)));
            QVERIFY2(!canBind(QHostAddress::LocalHost, port), qPrintable(QString::number(port)));
            QVERIFY2(!canBind(QHostAddress::Any, port), qPrintable(QString::number(port)));
        }
        // Another client's choice of a block from the same place passes over it.
        CallSessionPorts::StartPort = block.front();
        const CallSessionPorts next = CallSessionPorts::generatePorts();
        QVERIFY2(next.audioPort() > block.back(), qPrintable(QString::number(next.audioPort())));

        // Released, the media bind them.
        reservation.release();
        QCOMPARE(reservation.heldCount(), 0);
        for (const quint16 port : block)
            QVERIFY2(canBind(QHostAddress::Any, port), qPrintable(QString::number(port)));
    }

    void aPortTakenAlreadyIsLeftOutAndZeroPortsAreNone()
    {
        const std::vector<quint16> block = freeBlock();
        QUdpSocket other;
        QVERIFY(other.bind(QHostAddress::AnyIPv4, block[2], QAbstractSocket::DontShareAddress));
        AV::CallPortReservation reservation({ block[0], block[1], block[2], 0 });
        QCOMPARE(reservation.heldCount(), 2);
        QVERIFY(!canBind(QHostAddress::AnyIPv4, block[0]));
        QVERIFY(!canBind(QHostAddress::AnyIPv4, block[1]));
    }

    void aMovedReservationKeepsItsPortsUntilItGoes()
    {
        const std::vector<quint16> block = freeBlock();
        AV::CallPortReservation kept;
        {
            AV::CallPortReservation first(block);
            kept = std::move(first);
            QCOMPARE(first.heldCount(), 0);
        }
        QCOMPARE(kept.heldCount(), 4);
        QVERIFY(!canBind(QHostAddress::AnyIPv4, block[0]));
        {
            AV::CallPortReservation gone(std::move(kept));
            QCOMPARE(gone.heldCount(), 4);
        }
        QVERIFY(canBind(QHostAddress::Any, block[0]));
    }
};

QTEST_GUILESS_MAIN(tst_CallPortReservation)
#include "tst_callportreservation.moc"
