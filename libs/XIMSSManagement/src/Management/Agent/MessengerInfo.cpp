/*
 * Keeps the task name from the helper page's JSON answer.
 */
#include "Agent/MessengerInfo.h"

#include <QJsonDocument>

namespace ChatV2 {

MessengerInfo::MessengerInfo(const XIMSSConnectionInfo& info, QObject* parent)
    : IHttpApi(info, parent)
{
}

std::optional<IHttpApi::Error> MessengerInfo::complete()
{
    // Data that does not parse to an object gives an empty one, so the name stays null and no
    // error is reported.
    const QJsonObject answer = QJsonDocument::fromJson(receivedData()).object();
    const QJsonValue name = answer.value(QStringLiteral("messengerTaskName"));
    if (!name.isUndefined()) {
        m_taskName = name.toString(QStringLiteral(""));
    }
    return std::nullopt;
}

} // namespace ChatV2
