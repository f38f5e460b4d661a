#include "Chat/ChatHelpers.h"

#include <LibAssertion/Assert.h>

namespace Chat::Helpers {

QString chatLogPath(const QString& peer)
{
    LibAssertion::Assert(!peer.isEmpty(), "!peer.isEmpty()", "Peer string can not be empty!", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!peer.endsWith(QLatin1String(".log")), "!peer.endsWith(\".log\")",
        "Peer string can not end with '.log'!", LIBASSERTION_LOCATION);
    return QStringLiteral("private/IM/%1.log").arg(peer);
}

} // namespace Chat::Helpers
