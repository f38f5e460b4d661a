#pragma once

#include "LibUi/PlatformIntegrationPrivate.h"

#include <QtCore/QString>

namespace LibUi {

/// The Linux implementation: the unread counter goes to the launcher entry over
/// the session D-Bus ("com.canonical.Unity.LauncherEntry"), and translucent windows
/// are used everywhere but on Astra Linux.
class PlatformIntegrationDBus : public PlatformIntegrationPrivate
{
    Q_OBJECT

public:
    explicit PlatformIntegrationDBus(QObject* parent = nullptr);

    void setApplicationCounter(int counter) override;
    bool doesSupportTransparency() const override;

    /// The launcher entry's object path for a desktop file name.
    static QString launcherEntryPath(const QString& desktopFileName);
};

} // namespace LibUi
