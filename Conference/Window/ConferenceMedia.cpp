/*
 * Keeps one process-wide session factory behind a mutex and makes sessions from it, or from
 * createLayerSession when it is empty.
 */
#include "Conference/Window/ConferenceMedia.h"

#include <mutex>

namespace ConferenceMedia {

namespace {
std::mutex factoryMutex;
SessionFactory& installedFactory()
{
    static SessionFactory factory;
    return factory;
}
} // namespace

void installSessionFactory(SessionFactory factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    installedFactory() = std::move(factory);
}

std::unique_ptr<Session> createSession()
{
    SessionFactory factory;
    {
        std::lock_guard<std::mutex> lock(factoryMutex);
        // Copied out, so the factory runs with the mutex free and may itself call
        // installSessionFactory.
        factory = installedFactory();
    }
    return factory ? factory() : createLayerSession();
}

} // namespace ConferenceMedia
