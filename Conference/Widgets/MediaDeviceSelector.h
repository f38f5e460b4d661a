/*
 * Collects the devices for a conference before it begins and hands the result on through
 * continueClicked and through const getters. Outside code obtains an instance from one of the two
 * static factories, since the constructors are protected. The device lists arrive through
 * devicesLoaded and have their counterpart in onLoaderFinished, which takes the same three lists.
 * A screen is picked separately, and its slot onScreenSelected takes the arguments in the order
 * ScreenShareSelector emits them. The getters return copies of the current state, so a caller that
 * needs later changes must ask again.
 */
#pragma once

#include "AV/Camera/VideoDevices.h"
#include "Conference/AudioDevices/AudioDeviceInfo.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>
#include <QWidget>

class ChatItem;
class MainButton;
class PrimaryButton;
class QActionGroup;
class QFontIconButton;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QThread;

namespace AV {
class FrameDisplayerV2;
// A forward declaration is enough for the QSharedPointer members below, because the pointer stores
// its deleter when it is created. Code that calls the device still needs the full header.
class IVideoCaptureDevice;
} // namespace AV

/// The window between the request to start or join a conference and the conference: the
/// microphone, camera and screen choices with a live preview; in join mode the conference's
/// subject, avatar, participants and running time. The devices are enumerated on a thread of
/// its own while "Devices loading ..." shows.
class MediaDeviceSelector : public QWidget
{
    Q_OBJECT

public:
    static MediaDeviceSelector* forCreate(QWidget* parent);
    static MediaDeviceSelector* forJoin(ChatItem* chat, QWidget* parent);
    ~MediaDeviceSelector() override;

    int mode() const { return m_mode; }
    QString subject() const;
    AudioDeviceInfo selectedMicrophone() const { return m_selectedMicrophone; }
    CameraInfo selectedCamera() const { return m_selectedCamera; }
    // Holds a default-constructed ScreenInfo until a screen is chosen, so check the result before
    // capturing from it.
    ScreenInfo selectedScreen() const { return m_selectedScreen; }
    SharingQualityType::Value sharingQuality() const { return m_sharingQuality; }
    CursorCaptureType::Value cursorCapture() const { return m_cursorCapture; }
    // QList is implicitly shared, so returning it by value is cheap, and the caller's copy does
    // not change when the window's list does.
    QList<AudioDeviceInfo> microphoneDevices() const { return m_microphones; }
    QList<AudioDeviceInfo> speakerDevices() const { return m_speakers; }
    QList<CameraInfo> cameraDevices() const { return m_cameras; }
    // Gives a plain pointer without passing ownership; the member starts as null.
    AV::FrameDisplayerV2* preview() const { return m_preview; }

    /// The text of the time label for @p elapsedMs: "mm:ss" of the time of day, empty when
    /// negative or a day or more.
    static QString elapsedText(qint64 elapsedMs);

Q_SIGNALS:
    void cancelClicked();
    // Carries neither the sharing quality nor the cursor choice. A receiver that shares the screen
    // reads those two from sharingQuality() and cursorCapture().
    void continueClicked(const AudioDeviceInfo& microphone, const CameraInfo& camera, const ScreenInfo& screen);
    /// The loader's lists, handed to the window's thread (queued).
    void devicesLoaded(const QList<AudioDeviceInfo>& microphones, const QList<AudioDeviceInfo>& speakers,
        const QList<CameraInfo>& cameras);

protected:
    explicit MediaDeviceSelector(QWidget* parent);
    MediaDeviceSelector(ChatItem* chat, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onCameraEnableChanged(bool isChecked);
    void onMicrophoneEnabledChanged(bool isChecked);
    void onCameraChanged();
    void onScreenSelectorCanceled();
    // Matches the argument order of ScreenShareSelector::screenSelected: source, cursor, quality.
    void onScreenSelected(
        const ScreenInfo& device, CursorCaptureType::Value cursorCapture, SharingQualityType::Value sharingQuality);
    void onCancelClicked();
    void onContinueClicked();
    void onScreenClicked(bool isChecked);
    void onLoaderFinished(const QList<AudioDeviceInfo>& microphones, const QList<AudioDeviceInfo>& speakers,
        const QList<CameraInfo>& cameras);
    void onConferenceTimeTimeout();
    void onAvatarChanged(const QPixmap& avatar);
    void onParticipantsChanged(qint64 value);

private:
    void buildForm();
    void startLoader();
    void setLoadedState(bool loaded);
    // Takes quality before cursor, the reverse of onScreenSelected, so the two arguments must be
    // swapped when passing them on.
    void startScreenShare(const ScreenInfo& screen, SharingQualityType::Value quality, CursorCaptureType::Value cursor);
    void stopScreenShare();
    void stopCamera();
    void conferenceClosed();

    QStackedWidget* m_head = nullptr;
    QWidget* m_pageCreate = nullptr;
    QWidget* m_pageJoin = nullptr;
    QLineEdit* m_subjectEdit = nullptr;
    QLabel* m_avatar = nullptr;
    QLabel* m_subject = nullptr;
    QLabel* m_participants = nullptr;
    QLabel* m_time = nullptr;
    QStackedWidget* m_previewStack = nullptr;
    QWidget* m_pageDisplayer = nullptr;
    QWidget* m_pageSpinner = nullptr;
    QWidget* m_pageClose = nullptr;
    QFontIconButton* m_microphone = nullptr;
    QFontIconButton* m_camera = nullptr;
    QFontIconButton* m_screen = nullptr;
    MainButton* m_cancel = nullptr;
    PrimaryButton* m_continue = nullptr;

    QThread* m_loader = nullptr;
    // Shared ownership: clearing this pointer destroys the device only if no other holder is left,
    // so a running capture has to be stopped explicitly rather than by letting go of it.
    QSharedPointer<AV::IVideoCaptureDevice> m_cameraSource;
    QSharedPointer<AV::IVideoCaptureDevice> m_screenSource;
    // The initializers here apply to both constructors, so a new member needs its starting value
    // in just this one place.
    int m_mode = 0;
    AV::FrameDisplayerV2* m_preview = nullptr;
    bool m_continued = false;
    QDateTime m_conferenceStart;
    // Held by value, so the timer ends with the window and cannot fire into a destroyed object.
    QTimer m_clockTimer;
    bool m_closed = false;
    QTimer m_closeTimer;
    QMenu* m_microphoneMenu = nullptr;
    QActionGroup* m_microphoneActions = nullptr;
    QMenu* m_cameraMenu = nullptr;
    QActionGroup* m_cameraActions = nullptr;
    QList<AudioDeviceInfo> m_microphones;
    QList<AudioDeviceInfo> m_speakers;
    QList<CameraInfo> m_cameras;
    AudioDeviceInfo m_selectedMicrophone;
    CameraInfo m_selectedCamera;
    ScreenInfo m_selectedScreen;
    // Unknown means that no choice was made yet; ScreenShareSelector offers Smooth and Readable,
    // and reports the cursor as Yes or No.
    SharingQualityType::Value m_sharingQuality = SharingQualityType::Unknown;
    CursorCaptureType::Value m_cursorCapture = CursorCaptureType::Unknown;
};
