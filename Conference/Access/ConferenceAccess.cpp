/*
 * Holds the process's one registered conference window in an atomic pointer.
 */
#include "Conference/Access/ConferenceAccess.h"

#include <atomic>

namespace {
std::atomic<ConferenceAccess*>& registered()
{
    static std::atomic<ConferenceAccess*> value { nullptr };
    return value;
}
} // namespace

ConferenceAccess::~ConferenceAccess()
{
    unregisterAccess();
}

ConferenceAccess* ConferenceAccess::instance()
{
    return registered().load();
}

void ConferenceAccess::registerAccess()
{
    registered().store(this);
}

void ConferenceAccess::unregisterAccess()
{
    // compare_exchange_strong overwrites its first argument on a mismatch, hence the local copy; a
    // window registered later stays registered.
    ConferenceAccess* self = this;
    registered().compare_exchange_strong(self, nullptr);
}
