/*
 * Passes one operation to the SFU peer link while the state is locked.
 */
#include "Handlers/Conference/SfuPeerLink.h"
#include "XimssTestServer/XimssTestServer.h"

namespace XimssTest {

std::optional<QJsonObject> XimssTestServer::sfuRequest(const QString& op, const QJsonObject& args, QString* error)
{
    QString reason;
    std::optional<QJsonObject> result;
    withState([&](ServerState& state) {
        if (SfuPeerLink* link = SfuPeerLink::of(state, &reason)) {
            result = link->request(op, args, &reason);
        }
    });
    // The error pointer may be null; otherwise its text is overwritten, on success too.
    if (error) {
        *error = reason;
    }
    return result;
}

} // namespace XimssTest
