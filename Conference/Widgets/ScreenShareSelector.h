#pragma once

#include "AV/Camera/VideoDevices.h"

#include <QList>
#include <QSharedPointer>
#include <QWidget>

class MainButton;
class PrimaryButton;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QTimer;
class ToolBarButton;
class UnderlinedButton;

namespace AV {
class FrameDisplayerV2;
class IVideoCaptureDevice;
} // namespace AV

namespace LibUi {
class Checkbox;
}

using SharingQuality = SharingQualityType::Value;
using CursorCapture = CursorCaptureType::Value;

/// A live thumbnail with a caption under it, clickable, with a selected state.
class DisplayerWithCaption : public QWidget
{
    Q_OBJECT

public:
    explicit DisplayerWithCaption(QWidget* parent = nullptr);

    AV::FrameDisplayerV2* displayer() const { return m_displayer; }
    /// Elided at the right to the widget's width; plain text.
    void setCaption(const QString& text);
    void setSelectionStatus(bool selected);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFrame* m_frame = nullptr;
    AV::FrameDisplayerV2* m_displayer = nullptr;
    QLabel* m_caption = nullptr;
};

/// The panel in which the user picks a display or an application window to share (live
/// thumbnails, polled every second), the video quality and whether the cursor is shown.
class ScreenShareSelector : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenShareSelector(QWidget* parent = nullptr);
    ~ScreenShareSelector() override;

    /// The sources shown, in the order they were first listed.
    QList<ScreenInfo> sources() const { return m_sources; }
    QList<DisplayerWithCaption*> thumbnails() const { return m_thumbnails; }
    ScreenInfo selection() const { return m_selection; }

Q_SIGNALS:
    void cancelClicked();
    void screenSelected(const ScreenInfo& device, CursorCapture cursorCapture, SharingQuality quality);

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onDisplayerSelected();
    void onRefreshTimeout();
    void onContinueClicked();

private:
    QList<ScreenInfo> currentDeviceInfoList() const;
    void clearDisplayersLayout();
    void removeNonExistenDevices(const QList<ScreenInfo>& current);
    void addNewDevices(const QList<ScreenInfo>& current);
    void placeDisplayers();
    void updateDisplayerSelection();

    QLabel* m_title = nullptr;
    ToolBarButton* m_close = nullptr;
    UnderlinedButton* m_apps = nullptr;
    UnderlinedButton* m_screens = nullptr;
    QGridLayout* m_grid = nullptr;
    QComboBox* m_quality = nullptr;
    LibUi::Checkbox* m_cursor = nullptr;
    MainButton* m_cancel = nullptr;
    PrimaryButton* m_begin = nullptr;

    QList<ScreenInfo> m_sources;
    QList<QSharedPointer<AV::IVideoCaptureDevice>> m_devices;
    QList<DisplayerWithCaption*> m_thumbnails;
    bool m_begun = false;
    ScreenInfo m_selection;
    QTimer* m_refresh = nullptr;
};

/// Same source: id, name and kind equal.
bool sameSource(const ScreenInfo& a, const ScreenInfo& b);
/// A source one can share: id not -1, kind known.
bool isValidSource(const ScreenInfo& info);
