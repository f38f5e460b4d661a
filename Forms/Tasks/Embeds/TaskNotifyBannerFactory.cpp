/*
 * Decides whether a mail body is a task scheduling message and builds the banner for its method.
 * canHandle() parses the body and leaves the method, the task and the text in context.data, and
 * create() reads them back by position, so it needs the context that canHandle() filled. Both ask
 * the getter callback for the bridge of the agent's peer, so the callback has to be set before
 * either is used.
 */
#include "Forms/Tasks/Embeds/TaskNotifyBannerFactory.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Embeds/TaskBanners.h"
#include "Forms/Tasks/Embeds/TaskMailBody.h"
#include "Tasks/Parsing/TaskXmlReader.h"

#include <LibAssertion/Assert.h>

namespace TasksUi {

void TaskNotifyBannerFactory::setBridgeGetterCallback(std::function<TaskManagerBridge*(const QString&)> getter)
{
    m_bridgeGetterCallback = std::move(getter);
}

bool TaskNotifyBannerFactory::canHandle(const QByteArray& body, Context& context) const
{
    if (!context.agent || !context.agent->hasModule(AgentModules::Module::Tasks)) {
        return false;
    }
    LibAssertion::Assert(static_cast<bool>(m_bridgeGetterCallback), "_bridgeGetterCallback", LIBASSERTION_LOCATION);
    TaskManagerBridge* bridge = m_bridgeGetterCallback ? m_bridgeGetterCallback(context.agent->peer()) : nullptr;
    if (!bridge) {
        return false;
    }
    const QString text = TextUntilZero(body);
    if (!Tasks::MayHoldTask(text)) {
        return false;
    }
    std::optional<Tasks::Task> task = Tasks::FromFolderMessageXml(text);
    const std::optional<Tasks::Method> method = Tasks::GetMethodFromVCalendarXml(text);
    if (!task || !method) {
        return false;
    }
    // Set before the task is stored below, so the banner's copy already names the account's main
    // mailbox.
    task->mailbox = bridge->settings()->mainMailbox();
    // Inserting at 0, 1 and 2 fixes these positions whatever the list held before: [x] becomes
    // [method, task, text, x]. The method travels as an int and is cast back in create().
    context.data.insert(0, QVariant::fromValue(static_cast<int>(*method)));
    context.data.insert(1, QVariant::fromValue(*task));
    context.data.insert(2, text);
    return true;
}

BaseEmailNotifyBlock* TaskNotifyBannerFactory::create(Context context) const
{
    TaskManagerBridge* bridge
        = m_bridgeGetterCallback && context.agent ? m_bridgeGetterCallback(context.agent->peer()) : nullptr;
    // The bridge is looked up again, not taken from the context, so an account that has none by
    // now gets no banner.
    if (!bridge || context.data.size() < 3) {
        return nullptr;
    }
    const auto method = static_cast<Tasks::Method>(context.data.at(0).toInt());
    Tasks::Task task = context.data.at(1).value<Tasks::Task>();
    // A method without a case here gives null even though canHandle() accepted the mail, so the
    // caller must expect that. The request banner alone takes the text and the whole email; the
    // others need just the sender.
    switch (method) {
    case Tasks::Method::Request:
        return new RequestBannerWidget(
            bridge, std::move(task), context.data.at(2).toString(), std::move(context.email));
    case Tasks::Method::Counter:
        return new CounterBannerWidget(bridge, std::move(task), context.email.from);
    case Tasks::Method::Reply:
        return new ReplyBannerWidget(bridge, std::move(task), context.email.from);
    case Tasks::Method::Cancel:
        return new CancellationBannerWidget(bridge, std::move(task), context.email.from);
    default:
        return nullptr;
    }
}

} // namespace TasksUi
