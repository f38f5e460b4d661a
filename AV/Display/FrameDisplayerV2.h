#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QWidget>

class Peer;

namespace AV {
struct I420Planes;
class RepaintClock;
} // namespace AV

namespace AV {

/// The tile of one participant: the latest video frame (or, with the video muted, the
/// participant's avatar or initials on a dark background), a caption with the name, a
/// crossed-out microphone while muted, a green frame while speaking, and while the mouse is
/// over it a labelled button in its top-right corner.
///
/// Frames come from any thread (displayFrame: converted and scaled there, kept as an image,
/// so the GUI thread only paints); mute and voice flags may be set from any thread too. A
/// read-write lock guards the frame, the flags and the tile's size and visibility as the
/// frames' threads see them; painting holds the read lock.
class FrameDisplayerV2 : public QWidget
{
    Q_OBJECT

public:
    enum class ButtonState { Normal = 0, Hovered = 1, Pressed = 2 };

    FrameDisplayerV2(QSharedPointer<Peer> peer, int borderRadius, QWidget* parent = nullptr);
    FrameDisplayerV2(QSharedPointer<Peer> peer, QWidget* parent = nullptr);
    explicit FrameDisplayerV2(QWidget* parent = nullptr);
    ~FrameDisplayerV2() override;

    void setBorderRadius(int radius) { m_borderRadius = radius; }
    /// The solid colour behind the tile, what its rounded corners and any part without a
    /// picture show. Given (opaque), the tile paints those parts itself and is opaque, so what
    /// lies behind it is not painted again under every frame; invalid (the default), they are
    /// left to what is behind.
    void setBackdrop(const QColor& colour);
    QColor backdrop() const { return m_backdrop; }
    void setAspectRatioMode(Qt::AspectRatioMode mode);
    /// With Qt::KeepAspectRatioByExpanding, a frame whose shape is more than @p ratio times
    /// wider or taller than the tile's (a shared screen in a portrait tile) is shown whole
    /// instead of cut to the tile: scaled to fit, centred, with dark bars around it in the
    /// tile's shape, and the caption, button and voice mark on the tile's edges. 0 (the
    /// default) always cuts. Takes effect with the next frame.
    void setLetterboxRatio(qreal ratio);
    qreal letterboxRatio() const;
    void setHorizontalFlip(bool flip);
    void setCaptionLabel(const QString& label);
    void setButtonLabel(const QString& label);
    void setButtonState(ButtonState state);
    void setAudioMute(bool muted);
    /// Any thread.
    void setVoiceActive(bool active);
    void setVideoMute(bool muted);
    void clear();

    QString initials() const { return m_initials; }
    QString elidedCaption() const { return m_elidedCaption; }
    QSize captionSize() const { return m_captionSize; }
    QSize buttonSize() const { return m_buttonSize; }
    ButtonState buttonState() const { return m_buttonState; }
    /// The last frame as it will be painted (null without one).
    QImage frame() const;
    /// Whether the last frame is shown whole in bars (setLetterboxRatio) instead of cut.
    bool frameLetterboxed() const;

public Q_SLOTS:
    /// One packed I420 frame of @p size; any thread. Converted once, straight to the tile's
    /// size (the part the tile shows) in the format painting takes as it is; dropped while the
    /// video is muted or the tile is not shown.
    void displayFrame(const QByteArray& i420, const QSize& size);

public:
    /// The same for the planes of a decoded picture as they lie (no packed copy first); any
    /// thread, the planes only read during the call.
    void displayPlanes(const I420Planes& planes, const QSize& size);

Q_SIGNALS:
    void clicked();
    void buttonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect pixmapRect() const;
    /// Where the tile shows something: the tile, or with a frame kept in its aspect (not in
    /// bars) the part of it the frame covers.
    QRect visibleRect() const;
    QRect captionRect(const QRect& r) const;
    QRect buttonRect(const QRect& r) const;
    QRect avatarRect(const QRect& r) const;
    void scheduleUpdate();
    /// The shapes and pictures painting reuses while the tile's visible rectangle stays @p r.
    void prepareShapes(const QRect& r);
    void paintCaption(QPainter& painter, const QRect& caption, int iconWidth) const;
    void paintVoiceRing(QPainter& painter, const QRect& r);

    QImage m_frame;
    QPixmap m_mutedMicrophoneIcon;
    QPixmap m_avatar;
    QPixmap m_blurredAvatar;
    QString m_initials;
    Qt::AspectRatioMode m_aspectRatioMode = Qt::KeepAspectRatioByExpanding;
    qreal m_letterboxRatio = 0;
    /// m_frame was made whole inside bars (m_letterboxRatio) although the mode cuts.
    bool m_frameLetterboxed = false;
    QString m_captionLabel;
    QString m_elidedCaption;
    QSize m_captionSize { -1, -1 };
    bool m_hovered = false;
    QString m_buttonLabel;
    QSize m_buttonSize { -1, -1 };
    QRect m_buttonRect;
    ButtonState m_buttonState = ButtonState::Normal;
    int m_borderRadius = 0;
    QColor m_backdrop;
    bool m_audioMute = false;
    bool m_videoMute = false;
    bool m_voiceActive = false;
    bool m_horizontalFlip = false;
    bool m_pressedOutsideButton = false;
    /// Kept for the threads frames come from, which must not read the widget's own state.
    bool m_shown = false;
    QSize m_tileSize;
    /// The tile's size m_frame was made for.
    QSize m_frameTileSize;
    mutable QReadWriteLock m_lock;
    /// Set once by the constructor; read by the frames' threads.
    QPointer<RepaintClock> m_clock;

    /// Made on the GUI thread by painting, for the visible rectangle m_shapeRect: the rounded
    /// outline, the parts of it in the corner rows (filled with the frame instead of clipping
    /// every paint to the outline), the caption band as painted over a frame and the voice
    /// mark's ring, 3 pixels wider than the outline on each side.
    QRect m_shapeRect;
    int m_shapeRadius = -1;
    QPainterPath m_outline;
    QPainterPath m_topCorners;
    QPainterPath m_bottomCorners;
    QImage m_captionPicture;
    QString m_captionPictureText;
    bool m_captionPictureMuted = false;
    QImage m_voiceRing;
};

} // namespace AV
