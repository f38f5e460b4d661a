/*
 * Lets a person choose the microphone, speaker, audio quality and camera, and try the camera in a
 * live preview. Loading fills the boxes from the device list, then selects what the MediaDevices
 * settings group holds; saving writes the enabled boxes back. The camera and mode boxes carry
 * CameraInfo and VideoMode as item data, and both the preview and the save read their choice from
 * there. Choosing a camera refills the mode box, with the mode signal disconnected meanwhile.
 * While m_previewRunning is set, a change of camera or mode restarts the capture.
 */
#include "Forms/SettingsWidget/SettingsTabs/MultimediaSettingsTab.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Display/FrameDisplayer.h"
#include "Forms/UtilityClasses/AppButton.h"

#include "Settings/ApplicationSettings.h"

#include <QtCore/QEvent>
#include <QtCore/QSettings>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

// Loading and saving share these names. Changing one makes the value stored under the old name
// unreadable, and loading falls back to its default.
const QString Group = QStringLiteral("MediaDevices");
const QString QualityKey = QStringLiteral("AudioQuality");
const QString MicrophoneKey = QStringLiteral("Microphone");
const QString SpeakerKey = QStringLiteral("Speaker");
const QString CameraKey = QStringLiteral("CameraDevice");
const QString VideoModeKey = QStringLiteral("VideoMode");

QLabel* sectionTitle(QWidget* parent, const char* formName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("settingsGroupTitle"));
    label->setProperty("formName", QLatin1String(formName));
    label->setMinimumHeight(30);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

QComboBox* deviceBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(280);
    return box;
}

QLabel* caption(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(160);
    return label;
}

/// The item of @p box whose mode is @p mode; -1 without one.
int indexOfMode(const QComboBox* box, const VideoMode& mode)
{
    // Placeholder items such as "Default" carry no data and are skipped. Without the canConvert
    // test they would read as a default VideoMode and match the one optimalVideoMode() returns for
    // an empty list.
    for (int index = 0; index < box->count(); ++index) {
        const QVariant data = box->itemData(index);
        if (data.canConvert<VideoMode>() && data.value<VideoMode>() == mode)
            return index;
    }
    return -1;
}

} // namespace

MultimediaSettingsTab::MultimediaSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    // Done before anything else, as the tab keeps these types in QVariants and stores VideoMode in
    // the settings, which needs its registered stream form.
    registerMediaDeviceTypes();
    setObjectName(QStringLiteral("MultimediaSettingsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* column = new QVBoxLayout(contents);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(10);
    column->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(contents);
    outer->addWidget(scroll);

    m_audioTitle = sectionTitle(contents, "lblAudioSettings");
    column->addWidget(m_audioTitle);
    auto* audio = new QGridLayout;
    audio->setObjectName(QStringLiteral("lyAudioDevices"));
    m_micCaption = caption(contents, "lblMicCaption");
    m_mic = deviceBox(contents, "cbMicDevice");
    m_speakerCaption = caption(contents, "lblSpeakerDevice");
    m_speaker = deviceBox(contents, "cbSpeakerDevice");
    m_qualityCaption = caption(contents, "lblAudioQuality");
    m_quality = deviceBox(contents, "cbAudioQuality");
    audio->addWidget(m_micCaption, 0, 0);
    audio->addWidget(m_mic, 0, 1);
    audio->addWidget(m_speakerCaption, 1, 0);
    audio->addWidget(m_speaker, 1, 1);
    audio->addWidget(m_qualityCaption, 2, 0);
    audio->addWidget(m_quality, 2, 1);
    // The empty third column takes the spare width, so the captions and boxes stay together on the
    // left.
    audio->setColumnStretch(2, 1);
    column->addLayout(audio);

    m_videoTitle = sectionTitle(contents, "lblVideoSettings");
    column->addWidget(m_videoTitle);
    auto* video = new QGridLayout;
    video->setObjectName(QStringLiteral("lyVideoDevices"));
    m_cameraCaption = caption(contents, "lblCameraDevice");
    m_camera = deviceBox(contents, "cbCameraDevice");
    m_videoModeCaption = caption(contents, "lblVideoMode");
    m_videoMode = deviceBox(contents, "cbVideoMode");
    video->addWidget(m_cameraCaption, 0, 0);
    video->addWidget(m_camera, 0, 1);
    video->addWidget(m_videoModeCaption, 1, 0);
    video->addWidget(m_videoMode, 1, 1);
    video->setColumnStretch(2, 1);
    column->addLayout(video);
    column->addSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("lyTestButtons"));
    m_start = new PrimaryButton(contents);
    m_start->setObjectName(QStringLiteral("btnStartCameraTest"));
    m_stop = new PrimaryButton(contents);
    m_stop->setObjectName(QStringLiteral("btnStopCameraTest"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_preview = new AV::FrameDisplayer(contents);
    m_preview->setObjectName(QStringLiteral("frameDisplayer"));
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_preview->setFixedHeight(600);
    m_preview->setBorderRadius(10);
    column->addWidget(m_preview, 0, Qt::AlignTop);
    column->addStretch(1);

    connect(m_start, &QAbstractButton::clicked, this, &MultimediaSettingsTab::startCameraTestClick);
    connect(m_stop, &QAbstractButton::clicked, this, &MultimediaSettingsTab::stopCameraTestClick);
    connect(m_camera, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &MultimediaSettingsTab::cameraDeviceChanged);
    makeVideoModeConnection();

    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    m_preview->hide();
    // The mode follows the camera; its row is never shown.
    m_videoModeCaption->hide();
    // Though hidden, the box stays in use: it holds the mode that currentVideoMode() hands to the
    // preview and to saveSettings().
    m_videoMode->hide();
    retranslateUi();
}

MultimediaSettingsTab::~MultimediaSettingsTab()
{
    // Must happen in the destructor body, while the preview widget still exists: stopping also
    // clears it, and the child widgets are deleted later by the QWidget destructor.
    stopPreviewCamera();
}

void MultimediaSettingsTab::setDeviceSource(DeviceSource source)
{
    // Takes effect at the next loadSettings(). An empty source means the machine's own devices.
    m_source = std::move(source);
}

CameraInfo MultimediaSettingsTab::currentCameraInfo() const
{
    const QVariant data = m_camera->currentData();
    // With nothing selected, or with the "No device available" item, there is no data and the
    // result is a default CameraInfo.
    return data.canConvert<CameraInfo>() ? data.value<CameraInfo>() : CameraInfo();
}

VideoMode MultimediaSettingsTab::currentVideoMode() const
{
    const QVariant data = m_videoMode->currentData();
    return data.canConvert<VideoMode>() ? data.value<VideoMode>() : VideoMode();
}

void MultimediaSettingsTab::makeVideoModeConnection()
{
    // Must be paired with clearVideoModeConnection(). Connecting twice would run the slot twice
    // for each change and so restart a running preview twice.
    connect(m_videoMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &MultimediaSettingsTab::cameraVideoModeChanged);
}

void MultimediaSettingsTab::clearVideoModeConnection()
{
    // Cuts all connections from the mode box to this tab, not just one slot; a further connection
    // between the two would be lost here as well.
    disconnect(m_videoMode, nullptr, this, nullptr);
}

// Only appends, so the caller clears the box first. The enabled state doubles as a marker: a
// disabled box holds the placeholder, and saveSettings() skips it so that this text is never
// stored as a device name.
void MultimediaSettingsTab::fillAudio(QComboBox* box, const QStringList& names)
{
    for (const QString& name : names)
        box->addItem(name, name);
    box->setEnabled(!names.isEmpty());
    if (names.isEmpty())
        box->addItem(tr("No device available"));
}

void MultimediaSettingsTab::loadSettings()
{
    // Brings the buttons and the capture back to idle before the camera the test runs on is
    // cleared from its box.
    if (m_previewRunning)
        stopCameraTestClick();
    const MediaDevices devices = m_source ? m_source() : MediaDevices::system();

    m_mic->clear();
    m_speaker->clear();
    {
        // Refilling the cameras must not run the camera change half-way.
        const QSignalBlocker blocker(m_camera);
        m_camera->clear();
    }
    m_quality->clear();
    fillAudio(m_mic, devices.microphones);
    // Quality belongs to the microphone: without one the box is disabled, and its value is then
    // left out of a save.
    m_quality->setEnabled(!devices.microphones.isEmpty());
    const char* const qualities[] = { "Very Low", "Low", "Normal", "High", "Very High" };
    // The item data equals the index, 0 to 4. That number is what gets stored, so the setting does
    // not depend on the language of the labels.
    for (int quality = 0; quality < 5; ++quality)
        m_quality->addItem(tr(qualities[quality]), quality);
    fillAudio(m_speaker, devices.speakers);

    const bool anyCamera = !devices.cameras.isEmpty();
    {
        const QSignalBlocker blocker(m_camera);
        for (const CameraInfo& camera : devices.cameras)
            m_camera->addItem(camera.description, QVariant::fromValue(camera));
        // Adding the first item selected it silently. Going back to -1 makes the later selection a
        // real change even for index 0, so that cameraDeviceChanged() runs and fills the modes.
        m_camera->setCurrentIndex(-1);
    }
    for (QWidget* widget :
        { static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_stop), static_cast<QWidget*>(m_videoTitle),
            static_cast<QWidget*>(m_cameraCaption), static_cast<QWidget*>(m_camera) })
        widget->setVisible(anyCamera);
    if (anyCamera) {
        // Idle again: a camera that came since an earlier load can be tried.
        m_camera->setEnabled(true);
        m_start->setEnabled(true);
        m_stop->setEnabled(false);
    } else {
        m_start->setEnabled(false);
        m_camera->addItem(tr("No device available"));
        m_camera->setEnabled(false);
        // Adding the placeholder to the empty camera box has already run cameraDeviceChanged(),
        // which put "Default" in the mode box and connected it again. Hence the connection is cut
        // once more and the text replaced.
        clearVideoModeConnection();
        m_videoMode->clear();
        m_videoMode->addItem(tr("No device available"));
        m_videoMode->setEnabled(false);
        makeVideoModeConnection();
    }

    const QMap<QString, QVariant> stored = ApplicationSettings::instance()->readMap<QString, QVariant>(Group);
    bool qualityOk = false;
    // A missing value gives 2, "Normal". A stored value that is no number or lies outside 0 to 4,
    // such as 7, gives 0, "Very Low".
    int quality = stored.value(QualityKey, 2).toInt(&qualityOk);
    if (!qualityOk || quality < 0 || quality > 4)
        quality = 0;
    const QString microphone = stored.value(MicrophoneKey, QStringLiteral("default")).toString();
    const QString speaker = stored.value(SpeakerKey, QStringLiteral("default")).toString();
    const QString camera = stored.value(CameraKey, QString()).toString();
    // Asked separately because a missing key and a stored default mode would both read as a
    // default VideoMode.
    const bool modeStored = stored.contains(VideoModeKey);
    const VideoMode mode = stored.value(VideoModeKey).value<VideoMode>();

    // If the stored name is not in the list, for instance because the device was unplugged, the
    // box stays on its first item, which became current when it was added.
    if (const int index = m_mic->findText(microphone, Qt::MatchExactly); index >= 0)
        m_mic->setCurrentIndex(index);
    m_quality->setCurrentIndex(quality);

    if (anyCamera) {
        const int index = m_camera->findText(camera, Qt::MatchExactly);
        // This selection fills the mode box through cameraDeviceChanged(), so the mode can be
        // looked up only afterwards. An unknown camera name falls back to the first camera.
        m_camera->setCurrentIndex(index >= 0 ? index : 0);
        const VideoMode wanted = modeStored ? mode : internal::optimalVideoMode(currentCameraInfo().videoModes);
        // A stored mode that the selected camera lacks gives -1 and so the first item; the same
        // happens with the "Default" item of a camera without modes.
        const int modeIndex = indexOfMode(m_videoMode, wanted);
        m_videoMode->setCurrentIndex(modeIndex >= 0 ? modeIndex : 0);
    }
    // Has to precede the save below, which writes the enabled boxes as they stand. Saved earlier,
    // the first speaker in the list would replace the stored one.
    if (const int index = m_speaker->findText(speaker, Qt::MatchExactly); index >= 0)
        m_speaker->setCurrentIndex(index);
    // A camera without a stored mode gets its best one written down at once.
    if (anyCamera && !modeStored)
        saveSettings();
}

void MultimediaSettingsTab::saveSettings()
{
    QMap<QString, QVariant> values;
    if (m_quality->isEnabled())
        values.insert(QualityKey, m_quality->currentData());
    if (m_mic->isEnabled())
        values.insert(MicrophoneKey, m_mic->currentText());
    if (m_speaker->isEnabled())
        values.insert(SpeakerKey, m_speaker->currentText());
    if (m_camera->isEnabled()) {
        values.insert(CameraKey, m_camera->currentText());
        // For a camera without modes this stores a default VideoMode. The key then exists, so the
        // next load does not save again on its own.
        values.insert(VideoModeKey, QVariant::fromValue(currentVideoMode()));
    }
    ApplicationSettings* settings = ApplicationSettings::instance();
    // The whole group goes first, so a key left out above does not linger in the file. Without a
    // settings file object the removal is skipped and the values are still set.
    if (const QSharedPointer<QSettings> file = settings->settings())
        file->remove(Group);
    settings->beginGroup(Group);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings->setValue(it.key(), it.value());
    settings->endGroup();
}

void MultimediaSettingsTab::cameraDeviceVideoModesSet()
{
    // Clearing and filling the box change its current index, so the caller must have cut the mode
    // connection first.
    m_videoMode->clear();
    const QList<VideoMode> modes = currentCameraInfo().videoModes;
    for (const VideoMode& mode : modes) {
        // The label shows only the size. Modes of 1280 x 720 at 15 and at 30 frames look alike in
        // the box and differ in their item data.
        m_videoMode->addItem(QStringLiteral("%1 x %2").arg(mode.resolution.width()).arg(mode.resolution.height()),
            QVariant::fromValue(mode));
    }
    m_videoMode->setEnabled(!modes.isEmpty());
    if (modes.isEmpty())
        m_videoMode->addItem(tr("Default"));
}

void MultimediaSettingsTab::cameraDeviceChanged()
{
    // If the connection stayed, a running test would restart the camera for the clearing, for the
    // first item added and possibly for the final choice, instead of once at the end.
    clearVideoModeConnection();
    cameraDeviceVideoModesSet();
    const int optimal = indexOfMode(m_videoMode, internal::optimalVideoMode(currentCameraInfo().videoModes));
    m_videoMode->setCurrentIndex(optimal >= 0 ? optimal : 0);
    makeVideoModeConnection();
    // A running test goes on with the new camera.
    if (m_previewRunning)
        startPreviewCamera();
}

void MultimediaSettingsTab::cameraVideoModeChanged()
{
    // A running test goes on in the new mode.
    if (m_previewRunning)
        startPreviewCamera();
}

void MultimediaSettingsTab::startCameraTestClick()
{
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
    // The flag records that a test is wanted, not that a capture is open. If no capture can be
    // made it stays set, and choosing another camera tries again.
    m_previewRunning = true;
    m_preview->show();
    startPreviewCamera();
}

void MultimediaSettingsTab::stopCameraTestClick()
{
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    m_previewRunning = false;
    stopPreviewCamera();
    m_preview->hide();
}

void MultimediaSettingsTab::startPreviewCamera()
{
    // The old capture is stopped and disconnected first, so two cameras never feed the preview at
    // once.
    stopPreviewCamera();
    m_previewCamera = AV::IVideoCaptureDevice::cameraByInfo(currentCameraInfo(), currentVideoMode());
    if (!m_previewCamera)
        return;
    // Frames come on the capture's thread; with the tab as context they are queued to it.
    connect(m_previewCamera.data(), &AV::IVideoCaptureDevice::frameYuvReady, this,
        [this](const QByteArray& frame, const QSize& resolution) {
            // A frame already queued when the test stops is still delivered after the disconnect.
            // Without this check it would be drawn on the cleared preview.
            if (!m_previewCamera)
                return;
            // The size comes with each frame and must be set before drawing, as the byte array
            // alone does not tell it. It is set only when it differs from the last one.
            if (m_preview->resolution() != resolution)
                m_preview->setResolution(resolution);
            m_preview->displayYuv(frame);
        });
    m_previewCamera->start();
}

void MultimediaSettingsTab::stopPreviewCamera()
{
    if (!m_previewCamera)
        return;
    // Capture ends before the connection is cut and the pointer dropped; clearing comes last, so
    // the last picture does not remain. The early return above lets the destructor and
    // startPreviewCamera() call this whether or not a camera runs.
    m_previewCamera->stop();
    m_previewCamera->disconnect(this);
    m_previewCamera.reset();
    m_preview->clear();
}

void MultimediaSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void MultimediaSettingsTab::retranslateUi()
{
    // Covers the captions, titles and buttons only. The texts inside the boxes are translated when
    // they are filled, in loadSettings() and on a camera change.
    m_audioTitle->setText(tr("Audio"));
    m_micCaption->setText(tr("Microphone"));
    m_speakerCaption->setText(tr("Speakers"));
    m_qualityCaption->setText(tr("Audio quality"));
    m_videoTitle->setText(tr("Video"));
    m_cameraCaption->setText(tr("Device"));
    m_videoModeCaption->setText(tr("Video mode"));
    m_start->setText(tr("Start camera test"));
    m_stop->setText(tr("Stop camera test"));
}
