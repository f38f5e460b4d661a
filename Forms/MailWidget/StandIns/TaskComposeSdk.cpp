/*
 * Holds one process-wide function that Compose() calls synchronously; registering again replaces
 * it, and with none the payload is dropped.
 */
#include "MailWidget/StandIns/TaskComposeSdk.h"

namespace TaskComposeSdk {

namespace {
std::function<void(const Payload&)>& factory()
{
    static std::function<void(const Payload&)> instance;
    return instance;
}
} // namespace

void Register(std::function<void(const Payload&)> function)
{
    factory() = std::move(function);
}

void Compose(const Payload& payload)
{
    if (factory()) {
        factory()(payload);
    }
}

} // namespace TaskComposeSdk
