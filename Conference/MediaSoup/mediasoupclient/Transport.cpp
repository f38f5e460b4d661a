#include "Conference/MediaSoup/mediasoupclient/Transport.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace mediasoupclient {

void Initialize()
{
}

std::string Version()
{
    return "maerlune-1";
}

std::string Utils::getRandomString(size_t length)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string result(length, '\0');
    for (char& c : result) {
        c = alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))];
    }
    return result;
}

Transport::Transport(Listener* listener, std::string id, nlohmann::json appData)
    : m_listener(listener)
    , m_id(std::move(id))
    , m_appData(appData.is_object() ? std::move(appData) : nlohmann::json::object())
{
    if (!m_listener) {
        throw std::invalid_argument("missing listener");
    }
    if (m_id.empty()) {
        throw std::invalid_argument("missing id");
    }
}

std::string Transport::GetConnectionState() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

void Transport::Close()
{
    if (m_closed.exchange(true)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_state = "closed";
    }
    m_listener->OnConnectionStateChange(this, "closed");
}

void Transport::reportConnectionState(const std::string& state)
{
    if (m_closed) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_state == state) {
            return;
        }
        m_state = state;
    }
    m_listener->OnConnectionStateChange(this, state);
}

void Transport::connectOnce(const nlohmann::json& dtlsParameters)
{
    if (m_closed) {
        throw std::logic_error("transport closed");
    }
    if (m_connected) {
        return;
    }
    m_listener->OnConnect(this, dtlsParameters).get();
    m_connected = true;
}

SendTransport::SendTransport(Listener* listener, std::string id, nlohmann::json appData)
    : Transport(listener, std::move(id), std::move(appData))
{
}

RecvTransport::RecvTransport(Listener* listener, std::string id, nlohmann::json appData)
    : Transport(listener, std::move(id), std::move(appData))
{
}

} // namespace mediasoupclient
