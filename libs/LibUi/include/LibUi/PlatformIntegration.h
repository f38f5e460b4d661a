#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

class QMenu;

namespace LibUi {

class PlatformIntegrationPrivate;

/// Colour of the unread-counter badge and of the tray attention dot.
inline const QColor BadgeColor = QColor(0xef, 0x58, 0x59);

/// The process-wide front through which the application talks to the desktop:
/// window icon, unread counter, tray icon with menu and attention dot, whether
/// translucent windows work, and the confirmation of a quit from the dock.
/// Every call goes to the platform implementation. GUI thread only.
class PlatformIntegration : public QObject
{
    Q_OBJECT

public:
    /// The one instance, created on first use as a child of the application object
    /// with the D-Bus implementation.
    static PlatformIntegration* Instance();

    /// Takes ownership of @p implementation (made a child of the front).
    PlatformIntegration(PlatformIntegrationPrivate* implementation, QObject* parent);
    ~PlatformIntegration() override;

    /// Stores the picture and makes it the application's window icon.
    void setApplicationIcon(const QPixmap& icon);
    /// Stores the picture, sets it as the tray icon and shows the tray icon.
    void setTrayIcon(const QPixmap& icon);
    /// The tray icon's context menu; not owned.
    void setTrayMenu(QMenu* menu);
    /// The tray icon with an attention dot (true) or the plain picture (false).
    void setTrayIconIndicator(bool visible);
    /// The unread counter; 0 or less hides it.
    void setApplicationCounter(int counter);
    /// Whether a quit requested from the dock may go on.
    bool confirmQuit(const QString& message);
    /// Whether translucent top-level windows may be used (not on Astra Linux).
    bool doesSupportTransparency() const;

    PlatformIntegrationPrivate& implementation() const { return *m_d; }

private:
    PlatformIntegrationPrivate* m_d;
};

} // namespace LibUi
