/*
 * Lets the user pick a microphone and a camera or screen, with a live preview, before creating or
 * joining a conference. Construction builds the form and starts a thread that lists the devices;
 * onLoaderFinished() then fills the menus, connects the buttons and reveals them. Camera and
 * screen feed the same preview, and starting one stops the other. The result leaves through
 * continueClicked, or through cancelClicked, which the destructor also emits if the user never
 * continued.
 */
#include "Conference/Widgets/MediaDeviceSelector.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/Media/VideoMediaObject.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Conference/Widgets/ScreenShareSelector.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QThread>
#include <QVBoxLayout>

namespace {

using Glyph = LibFontAwesome::Glyph;

// The checked state stands for "device on": unchecked shows the off glyph in red, checked the on
// glyph in white.
QFontIconButton* deviceButton(const QString& name, Glyph off, Glyph on, QWidget* parent)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(name);
    button->setFixedSize(60, 36);
    button->setIconSize(QSize(20, 20));
    button->setCheckable(true);
    button->setIcon(off, QColor(255, 101, 101), LibFontAwesome::Style::Solid);
    button->setCheckedIcon(on, Qt::white, LibFontAwesome::Style::Solid);
    return button;
}

QWidget* centredLabelPage(
    const QString& page, const QString& layoutName, const QString& label, const QString& text, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(page);
    auto* layout = new QVBoxLayout(widget);
    layout->setObjectName(layoutName);
    auto* lbl = new QLabel(text, widget);
    lbl->setObjectName(label);
    lbl->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbl);
    return widget;
}

// Gives a null pointer while there is no contacts manager; the preview is then created without a
// peer.
QSharedPointer<Peer> ownProfile()
{
    const ContactsManager* contacts = AgentManager::instance()->getContactsManager();
    return contacts ? contacts->getProfile() : QSharedPointer<Peer>();
}

} // namespace

MediaDeviceSelector* MediaDeviceSelector::forCreate(QWidget* parent)
{
    return new MediaDeviceSelector(parent);
}

// A null chat is accepted: the constructor then uses a default ChatInfo and connects to no chat
// signals.
MediaDeviceSelector* MediaDeviceSelector::forJoin(ChatItem* chat, QWidget* parent)
{
    return new MediaDeviceSelector(chat, parent);
}

MediaDeviceSelector::MediaDeviceSelector(QWidget* parent)
    : QWidget(parent)
{
    // The argument types of devicesLoaded are registered by name, which a queued connection needs
    // in order to copy them.
    qRegisterMetaType<AudioDeviceInfo>("AudioDeviceInfo");
    qRegisterMetaType<QList<AudioDeviceInfo>>("QList<AudioDeviceInfo>");
    qRegisterMetaType<QList<CameraInfo>>("QList<CameraInfo>");
    buildForm();
    m_preview = new AV::FrameDisplayerV2(ownProfile(), 8, nullptr);
    m_preview->setObjectName(QStringLiteral("preview"));
    // The user's own camera is shown mirrored. Sharing a screen turns this off and
    // onCameraChanged() turns it on again.
    m_preview->setHorizontalFlip(true);
    // The preview was created without a parent; adding it to the page's layout gives it one.
    m_pageDisplayer->layout()->addWidget(m_preview);

    m_head->setCurrentWidget(m_pageCreate);
    m_continue->setText(tr("Create"));

    m_microphoneMenu = new QMenu(this);
    m_microphoneActions = new QActionGroup(this);
    // Exclusive groups keep one device checked in each menu.
    m_microphoneActions->setExclusive(true);
    m_cameraMenu = new QMenu(this);
    m_cameraActions = new QActionGroup(this);
    m_cameraActions->setExclusive(true);
    m_microphone->setMenu(m_microphoneMenu);
    m_camera->setMenu(m_cameraMenu);

    setLoadedState(false);
    startLoader();
}

MediaDeviceSelector::MediaDeviceSelector(ChatItem* chat, QWidget* parent)
    : MediaDeviceSelector(parent)
{
    // The delegated constructor has already started the loader. Its result arrives through the
    // event loop, so the rest of this constructor runs first.
    m_mode = 1;
    if (chat) {
        connect(chat, &ChatItem::nPeersChanged, this, &MediaDeviceSelector::onParticipantsChanged);
        connect(chat, &ChatItem::avatarChanged, this, &MediaDeviceSelector::onAvatarChanged);
    }
    m_head->setCurrentWidget(m_pageJoin);
    m_continue->setText(tr("Join the conference"));
    const ChatV2::ChatInfo info = chat ? chat->info() : ChatV2::ChatInfo();
    const ChatV2::ConferenceData conference = info.conferenceData();
    // Without a known start the clock counts from now. Both times are compared as points in time,
    // so UTC here is enough.
    m_conferenceStart = conference.started.isValid() ? conference.started : QDateTime::currentDateTimeUtc();
    if (chat) {
        m_avatar->setPixmap(chat->avatar(m_avatar->size()));
    }
    m_subject->setText(conference.subject);
    m_participants->setText(tr("Participants: %1").arg(info.nPeers()));
    m_time->setText(QStringLiteral("00:00"));
    connect(&m_clockTimer, &QTimer::timeout, this, &MediaDeviceSelector::onConferenceTimeTimeout);
    // Called once by hand, so the real elapsed time shows at once and not only after the first
    // second.
    onConferenceTimeTimeout();
    m_clockTimer.start(1000);
}

MediaDeviceSelector::~MediaDeviceSelector()
{
    m_clockTimer.stop();
    m_closeTimer.stop();
    stopScreenShare();
    // A window destroyed without a continue counts as cancelled. The cancel button does not set
    // m_continued, so a receiver may get cancelClicked from the button and again from here.
    if (!m_continued) {
        onCancelClicked();
    }
    // Both sources must stop in this destructor: the base class deletes m_preview afterwards, and
    // their frames go directly to it.
    stopCamera();
}

// Builds both head pages whatever the mode; the constructors choose the page and set the text of
// the continue button.
void MediaDeviceSelector::buildForm()
{
    setObjectName(QStringLiteral("MediaDeviceSelector"));
    setWindowTitle(QStringLiteral("Form"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(12);
    layout->setContentsMargins(24, 24, 24, 24);

    m_head = new QStackedWidget(this);
    m_head->setObjectName(QStringLiteral("stackHead"));
    // A fixed height keeps the preview in place whichever head page is shown.
    m_head->setFixedHeight(40);
    m_pageCreate = new QWidget(m_head);
    m_pageCreate->setObjectName(QStringLiteral("pgCreate"));
    auto* createLayout = new QVBoxLayout(m_pageCreate);
    createLayout->setObjectName(QStringLiteral("loSpinner"));
    createLayout->setSpacing(0);
    createLayout->setContentsMargins(0, 0, 0, 0);
    m_subjectEdit = new QLineEdit(m_pageCreate);
    m_subjectEdit->setObjectName(QStringLiteral("leSubject"));
    m_subjectEdit->setFixedHeight(36);
    m_subjectEdit->setPlaceholderText(tr("Subject"));
    createLayout->addWidget(m_subjectEdit);
    m_head->addWidget(m_pageCreate);
    m_pageJoin = new QWidget(m_head);
    m_pageJoin->setObjectName(QStringLiteral("pgJoin"));
    auto* joinLayout = new QHBoxLayout(m_pageJoin);
    joinLayout->setObjectName(QStringLiteral("loSpinner1"));
    joinLayout->setSpacing(7);
    joinLayout->setContentsMargins(0, 0, 0, 0);
    m_avatar = new QLabel(m_pageJoin);
    m_avatar->setObjectName(QStringLiteral("lbAvatar"));
    m_avatar->setFixedSize(36, 36);
    joinLayout->addWidget(m_avatar);
    auto* texts = new QVBoxLayout;
    texts->setObjectName(QStringLiteral("verticalLayout_3"));
    texts->setSpacing(0);
    m_subject = new QLabel(m_pageJoin);
    m_subject->setObjectName(QStringLiteral("lbSubject"));
    m_subject->setFixedHeight(22);
    m_subject->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The subject is conference data, so it is shown literally and not read as rich text.
    m_subject->setTextFormat(Qt::PlainText);
    texts->addWidget(m_subject);
    auto* line = new QHBoxLayout;
    line->setObjectName(QStringLiteral("horizontalLayout"));
    line->setSpacing(8);
    line->setContentsMargins(0, 0, 0, 0);
    m_participants = new QLabel(m_pageJoin);
    m_participants->setObjectName(QStringLiteral("lbParticipants"));
    m_participants->setFixedHeight(18);
    m_time = new QLabel(m_pageJoin);
    m_time->setObjectName(QStringLiteral("lbTime"));
    m_time->setFixedHeight(18);
    line->addWidget(m_participants);
    line->addWidget(m_time);
    line->addStretch();
    texts->addLayout(line);
    joinLayout->addLayout(texts);
    m_head->addWidget(m_pageJoin);
    layout->addWidget(m_head);

    m_previewStack = new QStackedWidget(this);
    m_previewStack->setObjectName(QStringLiteral("stackPreview"));
    m_previewStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pageDisplayer = new QWidget(m_previewStack);
    m_pageDisplayer->setObjectName(QStringLiteral("pgDisplayer"));
    auto* displayerLayout = new QVBoxLayout(m_pageDisplayer);
    displayerLayout->setObjectName(QStringLiteral("loDisplayer"));
    displayerLayout->setSpacing(0);
    displayerLayout->setContentsMargins(0, 0, 0, 0);
    m_previewStack->addWidget(m_pageDisplayer);
    m_pageSpinner = centredLabelPage(QStringLiteral("pgSpinner"), QStringLiteral("loSpinner2"),
        QStringLiteral("lbLoading"), tr("Devices loading ..."), m_previewStack);
    m_previewStack->addWidget(m_pageSpinner);
    m_pageClose = centredLabelPage(QStringLiteral("pgClose"), QStringLiteral("loSpinner3"), QStringLiteral("lbClose"),
        tr("The conference is over"), m_previewStack);
    m_previewStack->addWidget(m_pageClose);
    layout->addWidget(m_previewStack);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("loButtons"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_microphone = deviceButton(QStringLiteral("tbMicrophone"), Glyph(0xF131), Glyph(0xF130), this);
    // In this mode a click on the button switches the device on or off, and the arrow beside it
    // opens the device menu.
    m_microphone->setPopupMode(QToolButton::MenuButtonPopup);
    m_camera = deviceButton(QStringLiteral("tbCamera"), Glyph(0xF4E2), Glyph(0xF03D), this);
    m_camera->setPopupMode(QToolButton::MenuButtonPopup);
    // The free icon font has no struck-through display: off is the display in the off colour.
    m_screen = deviceButton(QStringLiteral("tbScreen"), Glyph(0xE163), Glyph(0xE163), this);
    buttons->addWidget(m_microphone);
    buttons->addWidget(m_camera);
    buttons->addWidget(m_screen);
    buttons->addStretch();
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("tbCancel"));
    m_cancel->setFixedHeight(36);
    m_cancel->setText(tr("Cancel"));
    buttons->addWidget(m_cancel);
    m_continue = new PrimaryButton(this);
    m_continue->setObjectName(QStringLiteral("tbContinue"));
    m_continue->setFixedHeight(36);
    buttons->addWidget(m_continue, 0, Qt::AlignVCenter);
    layout->addLayout(buttons);
}

void MediaDeviceSelector::startLoader()
{
    // The enumeration runs on a thread of its own and never touches the window: its lists
    // come back by a queued call on the window's thread, which checks there that the window
    // still exists (a window closed meanwhile drops them).
    const QPointer<MediaDeviceSelector> window(this);
    // Translated here and copied into the thread's function as plain strings, so the thread does
    // no translation.
    const std::string defaultMicrophone = QCoreApplication::translate("QObject", "Default microphone").toStdString();
    const std::string defaultSpeaker = QCoreApplication::translate("QObject", "Default speaker").toStdString();
    m_loader = QThread::create([window, defaultMicrophone, defaultSpeaker] {
        const AudioDeviceList audio = AudioDeviceList::read();
        const QList<AudioDeviceInfo> microphones = audio.recordingDevices(defaultMicrophone);
        const QList<AudioDeviceInfo> speakers = audio.playoutDevices(defaultSpeaker);
        const QList<CameraInfo> cameras = AV::IVideoCaptureDevice::actualCameraInfoList();
        qInfo() << "Devices loaded";
        qInfo() << "Microphone list" << microphones;
        qInfo() << "Speaker list" << speakers;
        qInfo() << "Camera list" << cameras.size();
        // Posted to the application object, since the window may be gone by then. The pointer is
        // tested on the thread that also deletes the window, so it cannot vanish between the test
        // and the signal.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, microphones, speakers, cameras] {
                if (window) {
                    Q_EMIT window->devicesLoaded(microphones, speakers, cameras);
                }
            },
            Qt::QueuedConnection);
    });
    m_loader->setObjectName(QStringLiteral("DeviceLoader"));
    // The thread object deletes itself once it has finished, even if the window was closed
    // earlier.
    connect(m_loader, &QThread::finished, m_loader, &QObject::deleteLater);
    connect(this, &MediaDeviceSelector::devicesLoaded, this, &MediaDeviceSelector::onLoaderFinished);
    m_loader->start(QThread::InheritPriority);
}

QString MediaDeviceSelector::subject() const
{
    // Only the create mode has a subject to enter; a joining window returns a null string.
    return m_mode == 0 ? m_subjectEdit->text() : QString();
}

QString MediaDeviceSelector::elapsedText(qint64 elapsedMs)
{
    // A negative time, when the local clock is behind the start, and a day or more give no text.
    // Within that range the value fits both an int and a QTime: 125000 ms gives "02:05".
    if (elapsedMs < 0 || elapsedMs >= 24LL * 3600 * 1000) {
        return QString();
    }
    return QTime(0, 0).addMSecs(int(elapsedMs)).toString(QStringLiteral("mm:ss"));
}

void MediaDeviceSelector::onConferenceTimeTimeout()
{
    // Worked out anew from the start on each tick, so late or missed ticks do not add up to an
    // error.
    m_time->setText(elapsedText(m_conferenceStart.msecsTo(QDateTime::currentDateTimeUtc())));
}

void MediaDeviceSelector::onParticipantsChanged(qint64 value)
{
    // No participants left means that the conference has ended, and the window switches to its
    // closing page.
    if (value == 0) {
        conferenceClosed();
        return;
    }
    m_participants->setText(tr("Participants: %1").arg(value));
}

void MediaDeviceSelector::onAvatarChanged(const QPixmap& avatar)
{
    // Stretched to exactly the label's size, so a picture that is not square loses its
    // proportions.
    m_avatar->setPixmap(avatar.scaled(m_avatar->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void MediaDeviceSelector::conferenceClosed()
{
    // Set so that device lists arriving later are kept but change nothing on screen; otherwise
    // onLoaderFinished() would bring the preview page back.
    m_closed = true;
    setLoadedState(false);
    m_head->hide();
    // Must come after setLoadedState(false), which selects the spinner page.
    m_previewStack->setCurrentWidget(m_pageClose);
    // If the count reaches 0 again, the unique connection keeps cancelClicked from being emitted
    // twice per timeout, and start() begins the wait anew.
    connect(&m_closeTimer, &QTimer::timeout, this, &MediaDeviceSelector::cancelClicked, Qt::UniqueConnection);
    m_closeTimer.setTimerType(Qt::PreciseTimer); // the page stays its three seconds
    m_closeTimer.start(3000);
}

void MediaDeviceSelector::setLoadedState(bool loaded)
{
    // Cancel is not in the list below, so it stays visible in both states.
    m_previewStack->setCurrentWidget(loaded ? m_pageDisplayer : m_pageSpinner);
    for (QWidget* widget : { static_cast<QWidget*>(m_microphone), static_cast<QWidget*>(m_camera),
             static_cast<QWidget*>(m_screen), static_cast<QWidget*>(m_continue) }) {
        widget->setVisible(loaded);
    }
}

void MediaDeviceSelector::onLoaderFinished(
    const QList<AudioDeviceInfo>& microphones, const QList<AudioDeviceInfo>& speakers, const QList<CameraInfo>& cameras)
{
    if (m_loader) {
        // The lists are posted from inside the thread's function, so the thread may still be
        // running its last steps here.
        m_loader->wait();
        m_loader = nullptr;
    }
    m_microphones = microphones;
    m_speakers = speakers;
    m_cameras = cameras;
    if (m_closed) {
        return;
    }
    // Both devices start out off, in step with the unchecked buttons.
    m_preview->setAudioMute(true);
    m_preview->setVideoMute(true);

    if (m_microphones.isEmpty()) {
        m_microphone->setChecked(false);
        m_microphone->setEnabled(false);
    } else {
        for (const AudioDeviceInfo& device : qAsConst(m_microphones)) {
            QAction* action = m_microphoneMenu->addAction(QString::fromStdString(device.name));
            action->setCheckable(true);
            m_microphoneActions->addAction(action);
            // Each action holds its own copy of the device. Choosing one only records it; the
            // microphone is not opened in this window.
            connect(action, &QAction::triggered, this, [this, device] { m_selectedMicrophone = device; });
        }
        // The first device is preselected, so switching the microphone on works without opening
        // the menu.
        m_selectedMicrophone = m_microphones.first();
        m_microphoneActions->actions().first()->setChecked(true);
    }
    // A missing camera only disables its button, in a colour that differs from the red of "off";
    // the user can still continue.
    if (m_cameras.isEmpty()) {
        m_camera->setChecked(false);
        m_camera->setEnabled(false);
        m_camera->setIcon(
            Glyph(0xF4E2), ThemeManager::instance()->color(ColorName::FgSelected30), LibFontAwesome::Style::Solid);
    } else {
        for (const CameraInfo& camera : qAsConst(m_cameras)) {
            QAction* action = m_cameraMenu->addAction(camera.description);
            action->setCheckable(true);
            m_cameraActions->addAction(action);
            connect(action, &QAction::triggered, this, [this, camera] {
                m_selectedCamera = camera;
                // Restarts the preview with the new camera if the button is on; if it is off, the
                // choice is just remembered.
                onCameraChanged();
            });
        }
        m_selectedCamera = m_cameras.first();
        // setChecked() does not emit triggered, so preselecting a camera does not start it.
        m_cameraActions->actions().first()->setChecked(true);
    }
    connect(m_cancel, &QAbstractButton::clicked, this, &MediaDeviceSelector::onCancelClicked);
    connect(m_continue, &QAbstractButton::clicked, this, &MediaDeviceSelector::onContinueClicked);
    connect(m_microphone, &QAbstractButton::toggled, this, &MediaDeviceSelector::onMicrophoneEnabledChanged);
    // Camera and screen listen to clicked, which setChecked() does not emit. Each handler can
    // therefore uncheck the other button without setting off the other's handler.
    connect(m_camera, &QAbstractButton::clicked, this, &MediaDeviceSelector::onCameraEnableChanged);
    connect(m_screen, &QAbstractButton::clicked, this, &MediaDeviceSelector::onScreenClicked);
    // The handlers are run once by hand to put the preview into the off state before it is
    // revealed.
    onMicrophoneEnabledChanged(false);
    onCameraEnableChanged(false);
    setLoadedState(true);
    // At least one microphone and one speaker are required, even if the microphone stays off.
    if (m_microphones.isEmpty() || m_speakers.isEmpty()) {
        m_continue->setEnabled(false);
    }
}

void MediaDeviceSelector::onMicrophoneEnabledChanged(bool isChecked)
{
    m_preview->setAudioMute(!isChecked);
}

void MediaDeviceSelector::onCameraEnableChanged(bool isChecked)
{
    // Camera and screen exclude each other, so any click on the camera button ends the screen
    // choice.
    m_screen->setChecked(false);
    m_preview->setVideoMute(!isChecked);
    // Undoes the whole-picture mode that a screen share may have left behind.
    m_preview->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    // Serves both directions: it stops whatever is running and starts the camera only if the
    // button is checked.
    onCameraChanged();
    // Cleared after the former source was stopped, so that its last picture does not stay in the
    // preview.
    m_preview->clear();
}

void MediaDeviceSelector::stopCamera()
{
    if (m_cameraSource) {
        m_cameraSource->stop();
        m_cameraSource.reset();
    }
}

void MediaDeviceSelector::onCameraChanged()
{
    // Both sources are stopped before the checks, so an early return leaves the preview without a
    // source.
    stopCamera();
    if (m_screenSource) {
        m_screenSource->stop();
        m_screenSource.reset();
    }
    if (m_selectedCamera.deviceId.isEmpty() || !m_camera->isChecked()) {
        return;
    }
    m_preview->setHorizontalFlip(true);
    m_cameraSource = AV::IVideoCaptureDevice::cameraByInfo(m_selectedCamera, AV::VideoMediaObject::storedVideoMode());
    if (!m_cameraSource) {
        return;
    }
    // The direct connection runs displayFrame on the thread that emits the frame, without a detour
    // through the event loop. It is made before start(), so the first frame is not missed.
    connect(m_cameraSource.data(), &AV::IVideoCaptureDevice::frameYuvReady, m_preview,
        &AV::FrameDisplayerV2::displayFrame, Qt::DirectConnection);
    m_cameraSource->start();
}

void MediaDeviceSelector::onScreenClicked(bool isChecked)
{
    // The button has already changed its state when this runs: unchecked means that sharing ends,
    // checked that a screen has yet to be chosen.
    if (!isChecked) {
        stopScreenShare();
        return;
    }
    auto* selector = new ScreenShareSelector(nullptr);
    auto* overlay = new OverlayWidget(selector, window());
    overlay->setFillColor(QColor(0, 0, 0, 0xBF));
    overlay->setCloseOnOutsideClick(true);
    overlay->setCloseOnEscapePressed(true);
    overlay->setStretchWidth(false);
    connect(selector, &ScreenShareSelector::screenSelected, this, &MediaDeviceSelector::onScreenSelected);
    connect(selector, &ScreenShareSelector::cancelClicked, this, &MediaDeviceSelector::onScreenSelectorCanceled);
    // Slots run in the order of connection, so the choice is taken over before the overlay closes.
    connect(selector, &ScreenShareSelector::screenSelected, overlay, &QWidget::close);
    connect(selector, &ScreenShareSelector::cancelClicked, overlay, &QWidget::close);
    overlay->show();
}

void MediaDeviceSelector::onScreenSelectorCanceled()
{
    // Takes back the check mark that the click set. No clicked signal follows, and a camera that
    // was running goes on, since only a chosen screen stops it.
    m_screen->setChecked(false);
}

void MediaDeviceSelector::onScreenSelected(
    const ScreenInfo& device, CursorCaptureType::Value cursorCapture, SharingQualityType::Value sharingQuality)
{
    // Kept because onContinueClicked() passes the screen on later.
    m_selectedScreen = device;
    m_cursorCapture = cursorCapture;
    m_sharingQuality = sharingQuality;
    // startScreenShare() takes the quality before the cursor, the other way round from this slot.
    startScreenShare(device, sharingQuality, cursorCapture);
}

void MediaDeviceSelector::startScreenShare(
    const ScreenInfo& screen, SharingQualityType::Value quality, CursorCaptureType::Value cursor)
{
    stopCamera();
    m_camera->setChecked(false);
    m_preview->setVideoMute(false);
    // A screen is shown whole, where a camera picture may be cropped, and not mirrored, as its
    // text would be reversed.
    m_preview->setAspectRatioMode(Qt::KeepAspectRatio);
    m_preview->setHorizontalFlip(false);
    if (m_screenSource) {
        m_screenSource->stop();
    }
    m_screenSource = AV::IVideoCaptureDevice::screenByInfo(screen, quality, cursor, nullptr);
    // If no source could be made, the preview stays without one and the screen button stays
    // checked.
    if (m_screenSource) {
        connect(m_screenSource.data(), &AV::IVideoCaptureDevice::frameYuvReady, m_preview,
            &AV::FrameDisplayerV2::displayFrame, Qt::DirectConnection);
        m_screenSource->start();
    }
}

// Used when the button is switched off and by the destructor; it does nothing to a source that is
// not there. The camera does not come back by itself, as starting the share unchecked its button.
void MediaDeviceSelector::stopScreenShare()
{
    if (m_screenSource) {
        m_screenSource->stop();
        m_screenSource.reset();
    }
    if (m_preview) {
        m_preview->setVideoMute(true);
    }
}

void MediaDeviceSelector::onContinueClicked()
{
    // A device that is switched off is passed as a default-constructed value, so the receiver can
    // tell it from a chosen one.
    const AudioDeviceInfo microphone = m_microphone->isChecked() ? m_selectedMicrophone : AudioDeviceInfo();
    const CameraInfo camera = m_camera->isChecked() ? m_selectedCamera : CameraInfo();
    const ScreenInfo screen = m_screen->isChecked() ? m_selectedScreen : ScreenInfo();
    // Set before the signal: if a receiver destroys this window in response, the destructor must
    // not report a cancel as well.
    m_continued = true;
    Q_EMIT continueClicked(microphone, camera, screen);
}

void MediaDeviceSelector::onCancelClicked()
{
    Q_EMIT cancelClicked();
}

void MediaDeviceSelector::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // Lets the style draw this widget's background and border, which a QWidget subclass does not
    // do by itself under a style sheet.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
