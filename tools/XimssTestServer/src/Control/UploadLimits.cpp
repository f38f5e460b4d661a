// The largest upload the server takes in one PUT.

#include "Transport/ServerCore.h"
#include "XimssTestServer/XimssTestServer.h"

namespace XimssTest {

void XimssTestServer::setLargestUpload(qint64 bytes)
{
    m_core->setLargestUpload(bytes);
}

} // namespace XimssTest
