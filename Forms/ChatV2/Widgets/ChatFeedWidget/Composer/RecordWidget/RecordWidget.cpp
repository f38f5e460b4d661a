/*
 * Runs a voice recording through a stack of two pages: one counts up while AudioRecorder works,
 * the other plays the finished file. startRecord selects the first page and starts the recorder;
 * stopRecord, reached from the button or from either recorder limit, looks for the temporary file,
 * hands it to the player and selects the second page. The current page decides which buttons show,
 * so resolveButtonStates has to run after a page switch. m_path is set only when the file was
 * found, and goes out with sendRecord. cancelRecord works from either page and removes the file.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/RecordWidget/RecordWidget.h"

#include "Chat/AudioRecorder.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QAudioDeviceInfo>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTime>
#include <QUrl>

namespace {

QColor themeColor(ColorName role)
{
    return ThemeManager::instance()->color(role);
}

} // namespace

// Player.

RecordPlayerWidget::RecordPlayerWidget(QWidget* parent)
    : QWidget(parent)
    , m_player(new QMediaPlayer(this))
{
    setObjectName(QStringLiteral("RecordPlayerWidget"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_play = new QFontIconButton(this);
    m_play->setObjectName(QStringLiteral("btnPlay"));
    m_play->setFixedSize(32, 32);
    m_play->setIcon(LibFontAwesome::Glyph(0xF04B), themeColor(ColorName::Accent), LibFontAwesome::Style::Solid);
    m_pause = new QFontIconButton(this);
    m_pause->setObjectName(QStringLiteral("btnPause"));
    m_pause->setFixedSize(32, 32);
    m_pause->setIcon(LibFontAwesome::Glyph(0xF04C), themeColor(ColorName::Accent), LibFontAwesome::Style::Solid);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setValue(0);
    m_time = new QLabel(QStringLiteral("00:00"), this);
    layout->addWidget(m_play);
    layout->addWidget(m_pause);
    layout->addWidget(m_slider);
    layout->addWidget(m_time);
    // One position update a second suits the slider, which counts whole seconds, and the label.
    m_player->setNotifyInterval(1000);
    connect(m_play, &QAbstractButton::clicked, this, &RecordPlayerWidget::onPlayClicked);
    connect(m_pause, &QAbstractButton::clicked, this, &RecordPlayerWidget::onPauseClicked);
    connect(m_player, &QMediaPlayer::positionChanged, this, &RecordPlayerWidget::onPositionChanged);
    connect(m_player, &QMediaPlayer::stateChanged, this, &RecordPlayerWidget::onStateChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &RecordPlayerWidget::onMediaStatusChanged);
    // sliderMoved comes from the user's dragging and not from setValue, so the position updates
    // written to the slider do not seek the player in turn. A value of 12 seeks to 12000 ms;
    // widening before the multiplication keeps it from overflowing an int.
    connect(m_slider, &QSlider::sliderMoved, this, [this](int value) { m_player->setPosition(qint64(value) * 1000); });
    // The player starts out stopped, so this hides the pause button from the beginning.
    resolveButtons();
}

void RecordPlayerWidget::setPath(const QString& path)
{
    // Set before setMedia, since status signals may already arrive during that call. The flag lets
    // onMediaStatusChanged take over the length once for this file.
    m_newMedia = true;
    m_player->setMedia(QUrl::fromLocalFile(path));
}

void RecordPlayerWidget::onPlayClicked()
{
    m_player->play();
}

void RecordPlayerWidget::onPauseClicked()
{
    m_player->pause();
}

void RecordPlayerWidget::onPositionChanged(qint64 position)
{
    // While the user holds the handle, playback must not pull it away; the time label goes on
    // following. A position of 65400 ms puts the slider at 65.
    if (!m_slider->isSliderDown()) {
        m_slider->setValue(int(position / 1000));
    }
    const QString text = RecordWidget::durationText(position);
    if (!text.isNull()) {
        m_time->setText(text);
    }
}

// Reached by clicks and also when the recording plays to its end, where QMediaPlayer stops by
// itself, so the buttons follow the player's real state. Once stopped, the handle returns to the
// start and the label shows the whole length again.
void RecordPlayerWidget::onStateChanged(QMediaPlayer::State state)
{
    resolveButtons();
    if (state == QMediaPlayer::StoppedState) {
        m_slider->setValue(0);
        const QString text = RecordWidget::durationText(m_player->duration());
        if (!text.isNull()) {
            m_time->setText(text);
        }
    }
}

// Loading is asynchronous and the duration is not known when setMedia returns, so the range and
// the total time are set here. LoadedMedia may be reported again for the same file, which
// m_newMedia filters out. A recording of 12700 ms gives the range 0 to 12.
void RecordPlayerWidget::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::LoadedMedia && m_newMedia) {
        m_newMedia = false;
        m_slider->setRange(0, int(m_player->duration() / 1000));
        const QString text = RecordWidget::durationText(m_player->duration());
        if (!text.isNull()) {
            m_time->setText(text);
        }
    }
}

// Exactly one of the two buttons is shown; paused and stopped both offer play.
void RecordPlayerWidget::resolveButtons()
{
    const bool playing = m_player->state() == QMediaPlayer::PlayingState;
    m_play->setVisible(!playing);
    m_pause->setVisible(playing);
}

// Needed for style sheet backgrounds and borders, which a QWidget subclass does not draw on its
// own.
void RecordPlayerWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Recorder page.

RecordWidget::RecordWidget(QWidget* parent)
    : QWidget(parent)
    , m_recorder(new AudioRecorder(this))
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("RecordWidget"));
    }
    resize(730, 60);
    setFixedHeight(60);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(16);
    layout->setContentsMargins(16, 8, 16, 8);
    m_cancel = new QFontIconButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setFixedSize(28, 28);
    m_cancel->setIconSize(QSize(24, 24));
    layout->addWidget(m_cancel);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setFixedHeight(40);
    m_stack->setFrameShape(QFrame::NoFrame);
    m_pageRecord = new QWidget(m_stack);
    m_pageRecord->setObjectName(QStringLiteral("pageRecord"));
    // Lets the style sheet paint the page's background without a subclass that has its own
    // paintEvent.
    m_pageRecord->setAttribute(Qt::WA_StyledBackground);
    m_pageRecord->setFixedHeight(40);
    auto* recordRow = new QHBoxLayout(m_pageRecord);
    recordRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    recordRow->setSpacing(8);
    recordRow->setContentsMargins(8, 0, 8, 0);
    m_dot = new DotBlinking(m_pageRecord);
    m_dot->setObjectName(QStringLiteral("redDot"));
    m_dot->setFixedSize(12, 12);
    recordRow->addWidget(m_dot);
    m_duration = new QLabel(QStringLiteral("[duration]"), m_pageRecord);
    m_duration->setObjectName(QStringLiteral("lblDuration"));
    m_duration->setTextFormat(Qt::PlainText);
    recordRow->addWidget(m_duration, 1);
    m_stack->addWidget(m_pageRecord);
    m_pagePlayer = new QWidget(m_stack);
    m_pagePlayer->setObjectName(QStringLiteral("pagePlayer"));
    m_pagePlayer->setAttribute(Qt::WA_StyledBackground);
    m_pagePlayer->setFixedHeight(40);
    auto* playerRow = new QHBoxLayout(m_pagePlayer);
    playerRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    playerRow->setSpacing(8);
    playerRow->setContentsMargins(8, 0, 8, 0);
    m_player = new RecordPlayerWidget(m_pagePlayer);
    m_player->setObjectName(QStringLiteral("player"));
    playerRow->addWidget(m_player);
    m_stack->addWidget(m_pagePlayer);
    layout->addWidget(m_stack, 1);
    m_stop = new QFontIconButton(this);
    m_stop->setObjectName(QStringLiteral("btnStop"));
    m_stop->setFixedSize(40, 40);
    m_stop->setIconSize(QSize(40, 40));
    layout->addWidget(m_stop);
    m_send = new QFontIconButton(this);
    m_send->setObjectName(QStringLiteral("btnSend"));
    m_send->setFixedSize(28, 28);
    m_send->setIconSize(QSize(24, 24));
    layout->addWidget(m_send);
    retranslateUi();

    m_send->setIcon(LibFontAwesome::Glyph(0xF1D8), themeColor(ColorName::Accent), LibFontAwesome::Style::Solid);
    m_stop->setIcon(LibFontAwesome::Glyph(0xF28D), themeColor(ColorName::Accent), LibFontAwesome::Style::Solid);
    m_cancel->setIcon(LibFontAwesome::Glyph(0xF2ED), themeColor(ColorName::TxtAlt), LibFontAwesome::Style::Light);
    // Matches the record page, which is current from the start as the first one added.
    m_send->hide();
    m_dot->setColor(QColor(QStringLiteral("#ED2630")));
    m_dot->setEasingCurve(QEasingCurve::InQuint);
    m_dot->setDuration(750);
    // Reads back the 12 pixels fixed above, so the size has to be set before this line.
    m_dot->setDiameter(m_dot->width());

    connect(m_cancel, &QAbstractButton::clicked, this, &RecordWidget::cancelRecord);
    connect(m_stop, &QAbstractButton::clicked, this, &RecordWidget::stopRecord);
    // The lambda reads m_path at the moment of the click, so the path found by the latest
    // stopRecord goes out.
    connect(m_send, &QAbstractButton::clicked, this, [this]() { Q_EMIT sendRecord(m_path); });
    connect(m_recorder, &AudioRecorder::currentDuration, this, &RecordWidget::onDurationChanged);
    connect(m_recorder, &AudioRecorder::errorString, this, &RecordWidget::onError);
    // Reaching a limit ends like a press on the stop button: what was recorded so far goes to the
    // player and can still be sent.
    connect(m_recorder, &AudioRecorder::stoppedByMaxDuration, this, &RecordWidget::stopRecord);
    connect(m_recorder, &AudioRecorder::stoppedByMaxFileSize, this, &RecordWidget::stopRecord);
}

void RecordWidget::retranslateUi()
{
    m_cancel->setText(tr("Cancel"));
    m_stop->setText(tr("Stop"));
    m_send->setText(tr("Send"));
}

void RecordWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; only the texts set in
    // retranslateUi are renewed.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
    }
    QWidget::changeEvent(event);
}

QString RecordWidget::durationText(qint64 milliseconds)
{
    return AudioRecorder::durationText(milliseconds);
}

bool RecordWidget::isRecording() const
{
    // The null check comes first, so isStarted is asked only while a media recorder exists.
    return m_recorder->mediaRecorder() && m_recorder->isStarted();
}

// Switches to the record page and resets the time before touching the device, so a failure leaves
// the user on that page with m_path empty. The device and quality have to be accepted before
// tryStart is attempted.
void RecordWidget::startRecord()
{
    m_path.clear();
    m_stack->setCurrentWidget(m_pageRecord);
    m_duration->setText(QStringLiteral("00:00"));
    resolveButtonStates();
    if (!m_recorder->trySetAudioDevice(AudioRecorder::configuredInputDevice(), AudioRecorder::configuredQuality())) {
        qCritical() << "Set audio device failed!";
        return;
    }
    if (m_recorder->tryStart()) {
        resolveButtonStates();
    } else {
        qCritical() << "Start audio record failed!";
    }
}

// Also runs after the recorder has stopped itself at a limit. Success is judged by the file on
// disk; without one, the page and m_path stay as they are and the duration label carries the
// message.
void RecordWidget::stopRecord()
{
    if (m_recorder->mediaRecorder()) {
        m_recorder->stop();
    }
    const QString path = m_recorder->temporaryFilePath();
    if (!path.isEmpty() && QFile::exists(path)) {
        m_path = path;
        m_stack->setCurrentWidget(m_pagePlayer);
        m_player->setPath(path);
        resolveButtonStates();
        return;
    }
    m_duration->setText(QStringLiteral("Failed write audio record"));
    qCritical() << "Temporary file of voice message is not exists!";
}

void RecordWidget::cancelRecord()
{
    if (m_recorder->mediaRecorder()) {
        m_recorder->stop();
    }
    // Taking the media away makes the player let go of the file before it is removed; Windows
    // usually refuses to delete a file that is still open.
    m_player->player()->setMedia(QMediaContent());
    const QString path = m_recorder->temporaryFilePath();
    if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path)) {
        qCritical().noquote() << "Remove file with path '" + path + "' failed!";
    }
    m_path.clear();
    // Emitted last, so that receivers find the path cleared and the removal already attempted.
    Q_EMIT recordCanceled();
}

void RecordWidget::onDurationChanged(qint64 milliseconds)
{
    // During the first second the text is null, and the "00:00" from startRecord stays.
    const QString text = durationText(milliseconds);
    if (!text.isNull()) {
        m_duration->setText(text);
    }
}

void RecordWidget::onError(const QString& text)
{
    if (!text.isEmpty()) {
        m_duration->setText(text);
    }
}

// Follows the visible page and not isRecording. Stop and send exclude each other, while cancel
// belongs to both pages.
void RecordWidget::resolveButtonStates()
{
    const bool recording = m_stack->currentWidget() == m_pageRecord;
    m_stop->setVisible(recording);
    m_send->setVisible(!recording);
    m_cancel->setVisible(true);
}
