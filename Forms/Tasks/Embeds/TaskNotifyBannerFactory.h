#pragma once

// The task module's maker of mail reader blocks: a mail whose calendar part holds a task
// sent with a scheduling method gets the block of that method, acting through the bridge of
// the account that shows the mail.

#include "NotifyBlockFactory.h"

#include <QString>

#include <functional>

namespace TasksUi {

class TaskManagerBridge;

class TaskNotifyBannerFactory : public NotifyBlockFactory::Factory
{
public:
    /// @p getter gives the bridge of the account with a peer address; null when it has none.
    void setBridgeGetterCallback(std::function<TaskManagerBridge*(const QString&)> getter);

    bool canHandle(const QByteArray& body, Context& context) const override;
    BaseEmailNotifyBlock* create(Context context) const override;

private:
    std::function<TaskManagerBridge*(const QString&)> m_bridgeGetterCallback;
};

} // namespace TasksUi
