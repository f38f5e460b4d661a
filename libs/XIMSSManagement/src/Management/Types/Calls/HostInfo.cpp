#include "Types/Calls/HostInfo.h"

#include <LibAssertion/ArgumentWarning.h>

HostInfo::HostInfo(const QHostAddress& ip, uint16_t port)
    : m_ip(ip)
    , m_port(port)
{
}

void HostInfo::setIP(const QHostAddress& value)
{
    if (value.isNull()) {
        LibAssertion::warnInputArgument("value", "' is null!");
        return;
    }
    m_ip = value;
}

void HostInfo::setPort(uint16_t value)
{
    if (value == 0) {
        LibAssertion::warnInputArgument("value", "' is not valid!");
        return;
    }
    m_port = value;
}
