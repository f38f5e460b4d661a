#pragma once

#include "LibUi/PlatformIntegration.h"
#include "LibUi/PlatformIntegrationDBus.h"

#include <LibCore/OSRelease.h>
#include <QtCore/QTemporaryFile>
#include <memory>

/// While it lives, the kit answers whether translucent windows work as on the
/// given desktop: not on Astra Linux, yes elsewhere. Kit widgets made meanwhile
/// take their shadow from it; afterwards the system's os-release counts again.
class DesktopTransparency
{
public:
    explicit DesktopTransparency(bool supported)
    {
        QTemporaryFile file;
        file.open();
        file.write(supported ? "ID=debian\n" : "ID=astra\nNAME=Astra Linux\n");
        file.close();
        implementation().setOSRelease(std::make_unique<LibCore::OSRelease>(file.fileName()));
    }
    ~DesktopTransparency() { implementation().setOSRelease(nullptr); }
    DesktopTransparency(const DesktopTransparency&) = delete;
    DesktopTransparency& operator=(const DesktopTransparency&) = delete;

private:
    static LibUi::PlatformIntegrationDBus& implementation()
    {
        return static_cast<LibUi::PlatformIntegrationDBus&>(LibUi::PlatformIntegration::Instance()->implementation());
    }
};
