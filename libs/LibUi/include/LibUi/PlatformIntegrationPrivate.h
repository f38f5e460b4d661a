#pragma once

#include <QtCore/QObject>
#include <QtGui/QPixmap>
#include <QtWidgets/QSystemTrayIcon>

class QMenu;

namespace LibUi {

/// The platform implementation behind PlatformIntegration. This base shows the
/// unread counter as a badge in the window icon; platforms override what they do
/// differently.
class PlatformIntegrationPrivate : public QObject
{
    Q_OBJECT

public:
    explicit PlatformIntegrationPrivate(QObject* parent = nullptr);
    ~PlatformIntegrationPrivate() override;

    void setApplicationIcon(const QPixmap& icon);
    void setTrayIcon(const QPixmap& icon);
    void setTrayMenu(QMenu* menu);
    void setTrayIndicatorVisible(bool visible);

    const QPixmap& applicationIcon() const { return m_applicationIcon; }
    const QPixmap& trayIconPicture() const { return m_trayIconPicture; }
    QSystemTrayIcon& trayIcon() { return m_trayIcon; }

    /// n <= 0: the plain application icon as window icon; else the icon with the counter badge.
    virtual void setApplicationCounter(int counter);
    /// Always true: nothing is asked.
    virtual bool confirmQuit(const QString& message);
    virtual bool doesSupportTransparency() const;
    /// Shows the stored tray picture with the attention dot.
    virtual void setTrayIndicatorVisibleImpl();

    /// The counter badge for @p counter, sized for the application icon @p icon.
    static QPixmap makeCounterBadge(int counter, const QPixmap& icon);
    /// The attention dot for the tray picture @p trayPicture.
    static QPixmap makeTrayIndicatorPixmap(const QPixmap& trayPicture);
    /// @p base with @p overlay drawn onto its bottom-right corner.
    static QPixmap drawInBottomRightCorner(QPixmap base, const QPixmap& overlay);

public Q_SLOTS:
    /// A double click triggers the default action of the tray menu, if any.
    void trayActivated(QSystemTrayIcon::ActivationReason reason);

private:
    QPixmap m_applicationIcon;
    QPixmap m_trayIconPicture;
    QSystemTrayIcon m_trayIcon;
};

} // namespace LibUi
