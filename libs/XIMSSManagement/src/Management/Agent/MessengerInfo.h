#pragma once

// Whether the account has the chat service, and the name of its messenger task: the helper
// page's "getMessengerInfo", read with the account's modules.

#include "Agent/Connection/IHttpApi.h"

namespace ChatV2 {

/// finished() comes once, also after a failure or the time-out. chatsAvailable() is true when
/// the answer names "messengerTaskName" (an empty name included).
class MessengerInfo : public IHttpApi
{
    Q_OBJECT

public:
    MessengerInfo(const XIMSSConnectionInfo& info, QObject* parent = nullptr);

    bool chatsAvailable() const { return !m_taskName.isNull(); }
    QString taskName() const { return m_taskName; }

protected:
    QString operation() const override { return QStringLiteral("getMessengerInfo"); }
    QJsonObject params() const override { return {}; }
    std::optional<Error> complete() override;

private:
    QString m_taskName;
};

} // namespace ChatV2
