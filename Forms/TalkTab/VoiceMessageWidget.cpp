/*
 * Records a voice message and hands its file over by signal. startRecord starts the recorder; the
 * send button or a recording limit leads to stopRecord, which either sends at once or sets
 * m_sendWhenFinished while the file is still being completed. The recorder's signals then check
 * again until recordingFinished() holds, and sendRecording clears the flag and emits the path. A
 * sent file stays on disk until the next startRecord, or until a new widget sweeps the leftovers.
 */
#include "Forms/TalkTab/VoiceMessageWidget.h"

#include "Chat/AudioRecorder.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/FileSystemUtils.h"

#include <LibFontAwesome/Glyph.h>

#include <QAudioRecorder>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

// An empty path or a missing file counts as done, so callers need no check of their own; only a
// failed deletion is logged.
void removeFile(const QString& path)
{
    if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path)) {
        qCritical().noquote() << "Remove file with path '" + path + "' failed!";
    }
}

QFontIconButton* stripButton(QWidget* parent, const char* name, uint glyph)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The same 44 as the fixed height of the frame between the buttons, which keeps the strip
    // even.
    button->setFixedSize(44, 44);
    button->setIconSize(QSize(28, 28));
    button->setIcon(LibFontAwesome::Glyph(glyph));
    return button;
}

} // namespace

VoiceMessageWidget::VoiceMessageWidget(QWidget* parent)
    : QWidget(parent)
    , m_recorder(new AudioRecorder(this))
{
    setObjectName(QStringLiteral("voiceInputWidget"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_buttonCancel = stripButton(this, "toolButtonCancelRecord", 0xF00D);
    m_frameMain = new QFrame(this);
    m_frameMain->setObjectName(QStringLiteral("frameMain"));
    m_frameMain->setFrameShape(QFrame::StyledPanel);
    m_frameMain->setFrameShadow(QFrame::Raised);
    m_frameMain->setFixedHeight(44);
    auto* inner = new QGridLayout(m_frameMain);
    inner->setContentsMargins(16, 0, 16, 0);
    m_redDot = new DotBlinking(m_frameMain);
    m_redDot->setObjectName(QStringLiteral("redDot"));
    m_redDot->setFixedSize(14, 14);
    m_redDot->setColor(QColor(QStringLiteral("#ED2630")));
    m_redDot->setEasingCurve(QEasingCurve::InQuint);
    m_redDot->setDuration(750);
    m_redDot->setDiameter(14);
    m_labelDuration = new QLabel(m_frameMain);
    m_labelDuration->setObjectName(QStringLiteral("labelDuration"));
    m_labelDuration->setAlignment(Qt::AlignCenter);
    m_labelDuration->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    inner->addWidget(m_redDot, 0, 0);
    inner->addWidget(m_labelDuration, 0, 1);
    m_buttonSend = stripButton(this, "toolButtonSendRecord", 0xF00C);
    grid->addWidget(m_buttonCancel, 0, 0);
    grid->addWidget(m_frameMain, 0, 1);
    grid->addWidget(m_buttonSend, 0, 2);
    // Both calls write to the buttons or the label, so they must follow their creation.
    retranslate();
    reset();

    connect(m_recorder, &AudioRecorder::currentDuration, this, &VoiceMessageWidget::onDurationChanged);
    connect(m_recorder, &AudioRecorder::errorString, this, &VoiceMessageWidget::onError);
    // Reaching the duration or size limit acts like pressing Send: what was recorded so far is
    // uploaded, not dropped.
    connect(m_recorder, &AudioRecorder::stoppedByMaxDuration, this, &VoiceMessageWidget::stopRecord);
    connect(m_recorder, &AudioRecorder::stoppedByMaxFileSize, this, &VoiceMessageWidget::stopRecord);
    connect(m_buttonCancel, &QAbstractButton::clicked, this, &VoiceMessageWidget::cancelRecord);
    connect(m_buttonSend, &QAbstractButton::clicked, this, &VoiceMessageWidget::stopRecord);
    // Finishing shows in both the status and the state, and either may change last, so both
    // signals run this check. sendRecording clears the flag, so a further signal does not send the
    // file twice.
    const auto sendOnceFinished = [this]() {
        if (m_sendWhenFinished && recordingFinished()) {
            sendRecording();
        }
    };
    connect(m_recorder, &AudioRecorder::statusChanged, this, sendOnceFinished);
    connect(m_recorder, &AudioRecorder::stateChanged, this, sendOnceFinished);
    // A recording error ends the recording and removes its file: that is reported then.
    connect(m_recorder, &AudioRecorder::errorString, this, sendOnceFinished);
    // Runs before this widget has recorded anything, so it cannot delete a recording of its own.
    removeLeftoverRecordings();
}

VoiceMessageWidget::~VoiceMessageWidget() = default;

bool VoiceMessageWidget::isRecording() const
{
    return m_recorder->mediaRecorder() && m_recorder->isStarted();
}

void VoiceMessageWidget::removeLeftoverRecordings()
{
    const QString folder = AppUtils::FileSystem::getTemporaryDirectory();
    if (folder.isEmpty()) {
        return;
    }
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = files.fileName();
        // Prefix and extension must both match, with case: "voice-message-1.oga" is deleted,
        // "voice-message-1.txt" stays.
        if (name.startsWith(QLatin1String("voice-message-"))
            && (name.endsWith(QLatin1String(".wav")) || name.endsWith(QLatin1String(".oga")))) {
            removeFile(path);
        }
    }
}

// Send stays disabled until startRecord has really started the recorder.
void VoiceMessageWidget::reset()
{
    m_labelDuration->setText(tr("00:00"));
    m_buttonSend->setEnabled(false);
}

void VoiceMessageWidget::retranslate()
{
    m_buttonCancel->setToolTip(tr("Stop recording"));
    m_buttonSend->setToolTip(tr("Send record"));
}

void VoiceMessageWidget::startRecord()
{
    reset();
    if (!m_recorder->trySetAudioDevice(AudioRecorder::configuredInputDevice(), AudioRecorder::configuredQuality())) {
        qCritical() << "Set audio device failed!";
        return;
    }
    // Cleared before the start, so that the new recording's status signals cannot trigger a send
    // left over from the previous one.
    m_sendWhenFinished = false;
    // startUploadFile carries only a path, so the last file had to outlive the signal; it is
    // deleted here instead.
    removeFile(m_lastSent);
    m_lastSent.clear();
    if (m_recorder->tryStart()) {
        m_buttonSend->setEnabled(true);
    } else {
        qCritical() << "Start audio record failed!";
    }
}

void VoiceMessageWidget::stopRecord()
{
    // Done before stopping, so that an error text written later is not overwritten by "00:00".
    reset();
    if (m_recorder->mediaRecorder()) {
        m_recorder->stop();
    }
    // The back end finishes the file after stop() returns: it is handed over once it is
    // complete, so that it holds what was heard up to Stop and nothing written later.
    if (!recordingFinished()) {
        // Set only after stop() has returned: signals emitted inside stop() find the flag false
        // and do nothing, and the check above covers a file that is finished by then.
        m_sendWhenFinished = true;
        return;
    }
    sendRecording();
}

// The state alone is not enough: StoppedState with FinalizingStatus still gives false, as the file
// is being written. Without a media recorder the answer is true, so stopRecord goes on to
// sendRecording, which checks for the file.
bool VoiceMessageWidget::recordingFinished() const
{
    const QMediaRecorder* media = m_recorder->mediaRecorder();
    if (!media) {
        return true;
    }
    const QMediaRecorder::Status status = media->status();
    return media->state() == QMediaRecorder::StoppedState && status != QMediaRecorder::StartingStatus
        && status != QMediaRecorder::RecordingStatus && status != QMediaRecorder::PausedStatus
        && status != QMediaRecorder::FinalizingStatus;
}

void VoiceMessageWidget::sendRecording()
{
    m_sendWhenFinished = false;
    const QString path = m_recorder->temporaryFilePath();
    if (!path.isEmpty() && QFile::exists(path)) {
        // Stored before the signal, because directly connected slots run inside the emit and may
        // start the next recording.
        m_lastSent = path;
        Q_EMIT startUploadFile(path);
        return;
    }
    m_labelDuration->setText(QStringLiteral("Failed write audio record"));
    qCritical() << "Temporary file of voice message is not exists!";
}

void VoiceMessageWidget::cancelRecord()
{
    reset();
    // Must precede stop(), whose status signals would otherwise send the file that is being
    // cancelled.
    m_sendWhenFinished = false;
    if (m_recorder->mediaRecorder()) {
        m_recorder->stop();
    }
    removeFile(m_recorder->temporaryFilePath());
    Q_EMIT recordCanceled();
}

void VoiceMessageWidget::onDurationChanged(qint64 milliseconds)
{
    const QString text = AudioRecorder::durationText(milliseconds);
    // A null text leaves the last duration standing; an empty text that is not null would clear
    // the label.
    if (!text.isNull()) {
        m_labelDuration->setText(text);
    }
}

// Connected to errorString ahead of the sending check, so the error text is written first and a
// missing file may then replace it with the fixed message.
void VoiceMessageWidget::onError(const QString& text)
{
    if (!text.isEmpty()) {
        m_labelDuration->setText(text);
    }
}

void VoiceMessageWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only the tool tips are renewed; the label may be showing a running duration.
        retranslate();
    }
    QWidget::changeEvent(event);
}
