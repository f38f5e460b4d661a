/*
 * Shows voice messages as rows with a play button, a seek bar and a status line, all driving one
 * shared VoicePlayer. A click on a row whose file is current toggles pause and play; on another
 * row it stops the player, moves the signal connections to that row and starts its file. From then
 * on player signals move the bar and the status text, and the bar's own signals go back to the
 * player as seeks. isSameSource guards both directions, so a row acts on the player only while its
 * own file is loaded. The button pictures are drawn once and shared.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoiceMessageWidget2.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoicePlayer.h"
#include "Forms/ChatV2/Widgets/Utils/TextStyle.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Logging/LoggerRegistry.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QTime>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtMultimedia/QMediaPlayer>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

Kestrune::Logger voiceLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

QColor themeColor(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

/// The row that has the shared player's signals; every other row is idle.
QPointer<VoiceMessageWidget2> g_owner;

} // namespace

// The seek bar.

Slider::Slider(QWidget* parent)
    : QAbstractSlider(parent)
{
    // QAbstractSlider starts out vertical, while the drawing and pointer code here works along x.
    setOrientation(Qt::Horizontal);
}

Slider::~Slider() = default;

QSize Slider::minimumSizeHint() const
{
    return QSize(32, 10);
}

// The played share of the range, counted from 0: 15000 of 60000 gives 0.25. A maximum of 0, as
// with a duration not yet known, gives 0 instead of a division by zero.
float Slider::ratio() const
{
    return maximum() == 0 ? 0.0f : float(value()) / float(maximum());
}

// The inverse of ratio(): x 50 on a bar 200 wide with a maximum of 60000 gives 15000. A pointer
// outside the bar gives a value outside the range, which QAbstractSlider clamps when it is set.
int Slider::valueAt(int x) const
{
    return width() <= 0 ? 0 : int(float(x) / float(width()) * float(maximum()));
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    // A press jumps to the pointer.
    setValue(valueAt(event->pos().x()));
    // Emits sliderPressed, whose handler seeks to the slider's position, so the value has to be
    // set before this.
    setSliderDown(true);
    update();
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (isSliderDown()) {
        // While the slider is down this emits sliderMoved, which the row turns into a seek.
        // Dragging past an end stops at that end of the range.
        setSliderPosition(valueAt(event->pos().x()) + 1);
    }
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    if (isSliderDown()) {
        // Emits sliderReleased, on which the row resumes playing. The check above keeps a release
        // without a press from doing so.
        setSliderDown(false);
    }
    // QWidget's handler ignores the event, so it travels on to the row, where the release of a
    // right button can open the menu.
    QWidget::mouseReleaseEvent(event);
}

void Slider::wheelEvent(QWheelEvent* event)
{
    // The panel under the pointer scrolls instead.
    event->ignore();
}

void Slider::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The order is the stacking: the full track, the played part over it, and the handle on top.
    drawTrack(&painter);
    drawFill(&painter);
    drawHandle(&painter);
}

void Slider::drawTrack(QPainter* painter)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(isEnabled() ? m_baseTrack : m_disabled);
    painter->drawRoundedRect(QRect(0, (height() - 2) / 2, width(), 2), 2, 2);
}

void Slider::drawFill(QPainter* painter)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(isEnabled() ? m_fillTrack : m_disabled);
    // Lies exactly on the track and covers the played share of it: 50 pixels of 200 at a ratio of
    // 0.25.
    painter->drawRoundedRect(QRect(0, (height() - 2) / 2, int(float(width()) * ratio()), 2), 2, 2);
}

void Slider::drawHandle(QPainter* painter)
{
    int x = int(ratio() * float(width()));
    // At the very end the handle would start just outside the widget and vanish; moving it 2
    // pixels back keeps it in view, at 198 in a bar 200 wide.
    if (x == width()) {
        x = width() - 2;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(isEnabled() ? m_handle : m_disabled);
    painter->drawRoundedRect(QRect(x, (height() - 10) / 2, 2, 10), 2, 2);
}

// The button pictures.

namespace internal {

// Draws a glyph on a filled disc, 48 logical pixels across. The pixmap is allocated in device
// pixels, so a ratio of 1.5 gives a side of 72, and it stays sharp on scaled screens.
QPixmap DrawControlImage(LibFontAwesome::Glyph glyph)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const int side = int(std::lround(48 * ratio));
    QPixmap pixmap(side, side);
    // Set before the painter is opened, so that all coordinates below are logical ones.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents; without the fill the corners around the disc could show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(ColorName::Accent));
    // A radius of half the side turns the square into a circle.
    painter.drawRoundedRect(QRectF(0, 0, 48, 48), 24, 24);
    LibFontAwesome::Paint(
        painter, themeColor(ColorName::FgSelected), QRect(0, 0, 48, 48), LibFontAwesome::Style::Solid, glyph, 18);
    return pixmap;
}

// Like the two pictures below, this is drawn on the first call and kept, with the theme colours
// and pixel ratio of that moment. Thus the rows share three pixmaps instead of painting their own.
QPixmap DefaultControl()
{
    // The free icon font has no 0xF6A8; its "volume-high" stands for the voice message.
    static const QPixmap image = DrawControlImage(LibFontAwesome::Glyph(0xF028));
    return image;
}

QPixmap PlayControl()
{
    static const QPixmap image = DrawControlImage(LibFontAwesome::Glyph(0xF04B));
    return image;
}

QPixmap PauseControl()
{
    static const QPixmap image = DrawControlImage(LibFontAwesome::Glyph(0xF04C));
    return image;
}

// Adds the milliseconds to midnight and formats the result as a time of day; part seconds are
// dropped, so 65400 gives "01:05".
QString DurationToString(qint64 ms)
{
    return QTime(0, 0, 0, 0).addMSecs(int(ms)).toString(QStringLiteral("mm:ss"));
}

} // namespace internal

// The row.

VoiceMessageWidget2::VoiceMessageWidget2(const QString& name, const QDateTime& dateTime, ChatItem* chat,
    const ChatV2::Attachment& attachment, ChatV2::MessageId messageId, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_dateTime(dateTime)
    , m_chat(chat)
    , m_attachment(attachment)
    , m_messageId(messageId)
{
    setObjectName(QStringLiteral("VoiceMessageWidget2"));
    setFixedHeight(51);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btnPlay"));
    m_button->setIconSize(QSize(48, 48));
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::PointingHandCursor);
    // The filter watches the pointer enter and leave the button, since the picture depends on
    // hovering.
    m_button->installEventFilter(this);
    resolveButton();
    // The button spans all three grid rows, beside the name, the bar and the status.
    grid->addWidget(m_button, 0, 0, 3, 1);

    auto* nameLabel = new QLabel(this);
    nameLabel->setObjectName(QStringLiteral("lblName"));
    nameLabel->setTextFormat(Qt::PlainText); // a name from others is never markup
    nameLabel->setText(name);
    QFont nameFont(QStringLiteral("Open Sans"));
    nameFont.setWeight(57);
    nameFont.setPixelSize(14);
    new TextStyle(nameFont, themeColor(ColorName::TxtMain), nameLabel);
    grid->addWidget(nameLabel, 0, 1);

    m_slider = new Slider(this);
    m_slider->setObjectName(QStringLiteral("seekBar"));
    m_slider->setBaseTrack(themeColor(ColorName::FgLine));
    m_slider->setDisabledColor(themeColor(ColorName::FgLine));
    m_slider->setFillTrack(themeColor(ColorName::Accent));
    m_slider->setHandle(themeColor(ColorName::Accent));
    // Seeking makes no sense before this row's file is loaded; onStateChanged enables the bar once
    // the player leaves the stopped state.
    m_slider->setEnabled(false);
    grid->addWidget(m_slider, 1, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    grid->addWidget(m_status, 2, 1);

    connect(m_slider, &QAbstractSlider::sliderPressed, this, &VoiceMessageWidget2::onSliderPressed);
    connect(m_slider, &QAbstractSlider::sliderReleased, this, &VoiceMessageWidget2::onSliderReleased);
    connect(m_slider, &QAbstractSlider::sliderMoved, this, [this](int value) { onSliderMoved(value); });
    // Comes after the slider and the status label exist, as it writes to both.
    reset();
    connect(m_button, &QToolButton::clicked, this, &VoiceMessageWidget2::onButtonClicked);
}

VoiceMessageWidget2::~VoiceMessageWidget2()
{
    // The page goes with its rows: whatever one of them played stops, and no row is told.
    if (g_owner == this || (!g_owner && VoicePlayer::exists() && isSameSource())) {
        // Dropped before stop(), because a state change would otherwise run onStateChanged and
        // restyle a row that is going away. The second half of the condition covers a player that
        // holds this row's file while no row owns its signals.
        dropConnections();
        VoicePlayer::instance().stop();
    }
}

// Compares file ids, so two rows showing the same file both answer true. The player's existence is
// tested before instance() is called, and an empty id never matches, or a row without one would
// equal a player with no current file.
bool VoiceMessageWidget2::isSameSource() const
{
    return VoicePlayer::exists() && !m_attachment.fileId.isEmpty()
        && VoicePlayer::instance().currentFileId() == m_attachment.fileId;
}

void VoiceMessageWidget2::makeConnections()
{
    // The earlier owner lets go first, so a report about the new file cannot move its bar.
    if (g_owner && g_owner != this) {
        g_owner->dropConnections();
    }
    g_owner = this;
    VoicePlayer& voice = VoicePlayer::instance();
    QMediaPlayer* player = voice.player();
    // Position reports every 16 milliseconds, about 60 a second, make the bar glide instead of
    // jump. The slider counts in milliseconds too, since its maximum is the duration.
    player->setNotifyInterval(16);
    m_connections << connect(player, &QMediaPlayer::durationChanged, m_slider,
        [this](qint64 duration) { m_slider->setMaximum(int(duration)); })
                  << connect(player, &QMediaPlayer::positionChanged, m_slider,
                         [this](qint64 position) {
                             // During a drag the reports must not pull the handle away from the
                             // pointer. The status text is connected separately and keeps
                             // following the position.
                             if (!m_slider->isSliderDown()) {
                                 m_slider->setValue(int(position));
                             }
                         })
                  << connect(player, &QMediaPlayer::positionChanged, this, &VoiceMessageWidget2::onPositionChanged)
                  << connect(player, &QMediaPlayer::stateChanged, this, &VoiceMessageWidget2::onStateChanged)
                  << connect(player, &QMediaPlayer::stateChanged, this,
                         [](QMediaPlayer::State state) { KLOG_DEBUG(voiceLog(), "Voice player state {}", int(state)); })
                  << connect(player, &QMediaPlayer::mediaStatusChanged, this,
                         [](QMediaPlayer::MediaStatus status) {
                             KLOG_DEBUG(voiceLog(), "Voice player media status {}", int(status));
                         })
                  // Another message (or none) took the player: this row is idle again.
                  << connect(&voice, &VoicePlayer::currentChanged, this, [this]() {
                         // The signal can also mean that this row's own file became current, and
                         // then nothing is to be done. Otherwise onStateChanged is called by hand,
                         // as the player's signals no longer arrive, and it falls back to the
                         // stopped look.
                         if (!isSameSource()) {
                             dropConnections();
                             onStateChanged();
                         }
                     });
}

// Leaves the row's appearance as it is; a caller that wants the idle look has to ask for it.
void VoiceMessageWidget2::dropConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    // Ownership is given up only by the row that holds it, so a late call from another row does
    // not clear the new owner.
    if (g_owner == this) {
        g_owner = nullptr;
    }
}

// Chooses the picture from the player's state and the hover flag. Stopped shows the sound symbol,
// or play under the pointer; playing shows pause; paused shows pause, or play under the pointer. A
// row whose file is not current counts as stopped, whatever the player is doing.
void VoiceMessageWidget2::resolveButton()
{
    // The property is unset until the pointer first enters or leaves, and reads as false until
    // then.
    const bool hovered = m_button->property("hover").toBool();
    const QMediaPlayer::State state
        = isSameSource() ? VoicePlayer::instance().player()->state() : QMediaPlayer::StoppedState;
    QPixmap image;
    if (state == QMediaPlayer::StoppedState) {
        image = hovered ? internal::PlayControl() : internal::DefaultControl();
    } else if (state == QMediaPlayer::PlayingState) {
        image = internal::PauseControl();
    } else {
        image = hovered ? internal::PlayControl() : internal::PauseControl();
    }
    m_button->setIcon(QIcon(image));
}

bool VoiceMessageWidget2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_button->setProperty("hover", event->type() == QEvent::Enter);
        resolveButton();
    }
    // The event is only observed; returning true would keep the button from handling its own enter
    // and leave.
    return false;
}

void VoiceMessageWidget2::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the row cancels the menu.
    if (event->button() == Qt::RightButton && m_menu && rect().contains(event->pos())) {
        m_menu();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void VoiceMessageWidget2::onButtonClicked()
{
    VoicePlayer& voice = VoicePlayer::instance();
    if (isSameSource()) {
        if (voice.player()->state() == QMediaPlayer::PlayingState) {
            voice.player()->pause();
        } else {
            // Covers both a paused message, which goes on, and one that has stopped but is still
            // the current file, which starts again.
            voice.player()->play();
        }
        return;
    }
    // This row takes the player: the row that had it resets itself first.
    voice.stop();
    // Connected before play(), so that duration and state signals raised while the file starts
    // already reach this row.
    makeConnections();
    reset();
    voice.play(m_chat, m_attachment, m_messageId);
    // Refreshes the picture at once instead of relying on a state signal alone.
    resolveButton();
}

// Takes no state from the signal but reads it afresh, which lets the currentChanged handler call
// it as well and makes a row that lost the player end up idle.
void VoiceMessageWidget2::onStateChanged()
{
    resolveButton();
    const QMediaPlayer::State state
        = isSameSource() ? VoicePlayer::instance().player()->state() : QMediaPlayer::StoppedState;
    if (state == QMediaPlayer::StoppedState) {
        m_slider->setEnabled(false);
        reset();
    } else {
        // Paused counts as active too. This matters for dragging: onSliderPressed pauses the
        // player, and the bar has to stay enabled until it is released.
        m_slider->setEnabled(true);
        setStatusStyle(true);
    }
}

void VoiceMessageWidget2::onPositionChanged(qint64 position)
{
    // Replaces the date with the elapsed time; reset() brings the date back.
    m_status->setText(internal::DurationToString(position));
}

// Setting the value while the slider is not held down emits no sliderMoved, so this does not seek
// the player. The button picture and the slider's range are left alone.
void VoiceMessageWidget2::reset()
{
    m_slider->setValue(0);
    m_status->setText(Utils::DateToStringAlwaysTime(m_dateTime));
    setStatusStyle(false);
}

void VoiceMessageWidget2::setStatusStyle(bool active)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setWeight(QFont::Normal);
    font.setPixelSize(12);
    // The old style object is remembered before the member is overwritten and deleted once the new
    // one is in place, so repeated state changes do not pile up styles on the label.
    QObject* previous = m_statusStyle;
    m_statusStyle = new TextStyle(font, themeColor(active ? ColorName::Accent : ColorName::TxtAlt), m_status);
    delete previous;
    m_status->update();
}

void VoiceMessageWidget2::onSliderPressed()
{
    if (!isSameSource()) {
        return;
    }
    QMediaPlayer* player = VoicePlayer::instance().player();
    // Paused for the length of the drag, so playback does not run on from under the pointer;
    // onSliderReleased starts it again.
    player->pause();
    player->setPosition(m_slider->sliderPosition());
}

// Runs for each step of a drag, so the player follows the handle during the drag and not just at
// its end.
void VoiceMessageWidget2::onSliderMoved(qint64 value)
{
    if (!isSameSource()) {
        return;
    }
    QMediaPlayer* player = VoicePlayer::instance().player();
    player->setPosition(value);
    player->setPosition(m_slider->sliderPosition());
}

// The press and the moves have already done the seeking, so only resuming is left. It plays on
// even if the message was paused before the press. The check matters because the player may have
// changed files during the drag.
void VoiceMessageWidget2::onSliderReleased()
{
    if (isSameSource()) {
        VoicePlayer::instance().player()->play();
    }
}
