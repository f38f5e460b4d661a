#include "AV/Media/CallPortReservation.h"

#include <QUdpSocket>

namespace AV {

CallPortReservation::CallPortReservation() = default;

CallPortReservation::CallPortReservation(const std::vector<quint16>& ports)
{
    for (const quint16 port : ports) {
        if (port == 0) {
            continue;
        }
        auto socket = std::make_unique<QUdpSocket>();
        if (socket->bind(QHostAddress(QHostAddress::Any), port)) {
            m_sockets.push_back(std::move(socket));
        }
    }
}

CallPortReservation::CallPortReservation(CallPortReservation&&) noexcept = default;
CallPortReservation& CallPortReservation::operator=(CallPortReservation&&) noexcept = default;
CallPortReservation::~CallPortReservation() = default;

void CallPortReservation::release()
{
    m_sockets.clear();
}

} // namespace AV
