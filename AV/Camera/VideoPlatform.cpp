#include "AV/Camera/VideoPlatform.h"

#include <atomic>

namespace AV {

namespace {
std::atomic<VideoPlatform*> installed { nullptr };
} // namespace

VideoPlatform::~VideoPlatform() = default;

void VideoPlatform::install(VideoPlatform* platform)
{
    installed.store(platform);
}

VideoPlatform* VideoPlatform::instance()
{
    return installed.load();
}

} // namespace AV
