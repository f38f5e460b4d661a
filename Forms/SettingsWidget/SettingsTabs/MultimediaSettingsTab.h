#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/MediaDevices.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

#include <functional>

class PrimaryButton;
class QComboBox;
class QLabel;

namespace AV {
class FrameDisplayer;
class IVideoCaptureDevice;
} // namespace AV

/// The "Audio and Video" page under General: microphone, speakers, audio quality, camera and
/// its video mode (the mode row hidden; its combo still chosen and saved), kept in the local
/// settings group "MediaDevices" that the call media read. The camera test captures the chosen
/// camera in the chosen mode through the call media's capture devices and shows it until it
/// is stopped, the tab reloads or goes away. GUI thread only.
class MultimediaSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    /// Lists the devices at every load.
    using DeviceSource = std::function<MediaDevices()>;

    explicit MultimediaSettingsTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF028); }
    SettingsTabType tabType() const override { return SettingsTabType::Multimedia; }
    QString tabName() const override { return tr("Audio and Video"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::General; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    ~MultimediaSettingsTab() override;

    /// Replaces the machine's device list (tests); an empty one restores it.
    void setDeviceSource(DeviceSource source);

    QComboBox* microphoneBox() const { return m_mic; }
    QComboBox* speakerBox() const { return m_speaker; }
    QComboBox* qualityBox() const { return m_quality; }
    QComboBox* cameraBox() const { return m_camera; }
    QComboBox* videoModeBox() const { return m_videoMode; }
    PrimaryButton* startButton() const { return m_start; }
    PrimaryButton* stopButton() const { return m_stop; }
    AV::FrameDisplayer* preview() const { return m_preview; }
    /// The camera of the running test; null while none runs.
    AV::IVideoCaptureDevice* previewCamera() const { return m_previewCamera.data(); }
    bool previewRunning() const { return m_previewRunning; }

public Q_SLOTS:
    void startCameraTestClick();
    void stopCameraTestClick();
    void cameraDeviceChanged();
    void cameraVideoModeChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    CameraInfo currentCameraInfo() const;
    VideoMode currentVideoMode() const;
    void cameraDeviceVideoModesSet();
    void makeVideoModeConnection();
    void clearVideoModeConnection();
    void fillAudio(QComboBox* box, const QStringList& names);
    void startPreviewCamera();
    void stopPreviewCamera();

    QLabel* m_audioTitle = nullptr;
    QLabel* m_micCaption = nullptr;
    QLabel* m_speakerCaption = nullptr;
    QLabel* m_qualityCaption = nullptr;
    QLabel* m_videoTitle = nullptr;
    QLabel* m_cameraCaption = nullptr;
    QLabel* m_videoModeCaption = nullptr;
    QComboBox* m_mic = nullptr;
    QComboBox* m_speaker = nullptr;
    QComboBox* m_quality = nullptr;
    QComboBox* m_camera = nullptr;
    QComboBox* m_videoMode = nullptr;
    PrimaryButton* m_start = nullptr;
    PrimaryButton* m_stop = nullptr;
    AV::FrameDisplayer* m_preview = nullptr;
    QSharedPointer<AV::IVideoCaptureDevice> m_previewCamera;
    bool m_previewRunning = false;
    DeviceSource m_source;
};
