#pragma once

#include "LibUi/PlatformIntegrationPrivate.h"

#include <QtCore/QString>
#include <memory>

namespace LibCore {
class OSRelease;
}

namespace LibUi {

/// The Linux implementation: the unread counter goes to the launcher entry over
/// the session D-Bus ("com.canonical.Unity.LauncherEntry"), and translucent windows
/// are used everywhere but on Astra Linux and on an X11 display without a compositing
/// manager.
class PlatformIntegrationDBus : public PlatformIntegrationPrivate
{
    Q_OBJECT

public:
    explicit PlatformIntegrationDBus(QObject* parent = nullptr);
    ~PlatformIntegrationDBus() override;

    void setApplicationCounter(int counter) override;
    bool doesSupportTransparency() const override;

    /// Answers doesSupportTransparency() from @p osRelease instead of the system's
    /// os-release file; null goes back to the system's. Kit widgets decide on their
    /// shadow when they are made, so only those made afterwards follow. Tests use it
    /// to run the kit as on a desktop without translucent windows.
    void setOSRelease(std::unique_ptr<LibCore::OSRelease> osRelease);

    /// The launcher entry's object path for a desktop file name.
    static QString launcherEntryPath(const QString& desktopFileName);

private:
    std::unique_ptr<LibCore::OSRelease> m_osRelease;
};

} // namespace LibUi
