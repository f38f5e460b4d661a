/*
 * Prepares the video frames of one tile on the thread that delivers them and paints the tile on
 * the GUI thread. A frame is cropped, scaled and converted once, without the lock, then stored
 * under the write lock before a repaint is requested; painting holds the read lock and, in the
 * usual case, copies the image unscaled. Tile size and visibility are mirrored from widget events
 * for the delivering threads. Outlines, caption and voice ring are cached between paints. Painting
 * also records the button's rectangle, so the mouse handlers test against what was last painted.
 */
#include "AV/Display/FrameDisplayerV2.h"

#include "AV/Camera/VideoPlatform.h"
#include "AV/Codecs/VpxCoders.h"
#include "AV/Display/RepaintClock.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Types/Contacts/Peer.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>

#include <QDebug>
#include <QFontMetrics>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QTransform>
#include <QVector>

namespace AV {

namespace {

// Ground for a tile with its video muted, for the bars beside a letterboxed frame and for the
// blurred avatar.
const QColor Placeholder(47, 50, 76);

QFont captionFont(int weight)
{
    // Measuring and drawing both get their fonts here, so they share family and size; a weight
    // other than 600 means Normal.
    QFont font(QStringLiteral("Open Sans"));
    font.setPointSize(9);
    font.setWeight(weight == 600 ? QFont::DemiBold : QFont::Normal);
    return font;
}

/// @p rect with its four corners rounded (top-right, bottom-right, bottom-left, top-left).
QPainterPath roundedRect(const QRect& rect, int topRight, int bottomRight, int bottomLeft, int topLeft)
{
    LIB_ASSERT(topRight >= 0, "");
    LIB_ASSERT(bottomRight >= 0, "");
    LIB_ASSERT(bottomLeft >= 0, "");
    LIB_ASSERT(topLeft >= 0, "");
    // QRectF's right() and bottom() are the true edges, where QRect's lie one pixel less: a
    // rectangle 100 wide at 0 ends at 100 here, not at 99.
    const QRectF r(rect.left(), rect.top(), rect.width(), rect.height());
    QPainterPath path;
    path.moveTo(r.left() + qMax(0, topLeft), r.top());
    path.lineTo(r.right() - qMax(0, topRight), r.top());
    if (topRight > 0) {
        // The path runs clockwise, but Qt counts arc angles counter-clockwise from three o'clock:
        // this corner starts at the top (90) and sweeps -90 to the right side. The other three
        // continue from 0, -90 and -180 in the same way.
        path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    }
    path.lineTo(r.right(), r.bottom() - qMax(0, bottomRight));
    if (bottomRight > 0) {
        path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight),
            0, -90);
    }
    path.lineTo(r.left() + qMax(0, bottomLeft), r.bottom());
    if (bottomLeft > 0) {
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), -90, -90);
    }
    path.lineTo(r.left(), r.top() + qMax(0, topLeft));
    if (topLeft > 0) {
        path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), -180, -90);
    }
    path.closeSubpath();
    return path;
}

QString initialsOf(const QString& name)
{
    QString result;
    // Skipping empty parts keeps part.at(0) valid when a name has doubled or trailing spaces. "one
    // two three" collects "ott", which is cut to "ot" and returned as "OT"; an empty name gives an
    // empty string.
    for (const QString& part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        result.append(part.at(0));
    }
    return result.left(2).toUpper();
}

QPixmap blurred(const QPixmap& base)
{
    QPixmap result(base.size());
    result.fill(Placeholder);
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(base);
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(22);
    item->setGraphicsEffect(blur);
    // The scene takes ownership of the item, and the item already owns its effect, so both are
    // freed with the scene.
    scene.addItem(item);
    QPainter painter(&result);
    // Null rectangles stand for the whole scene and the whole pixmap. Places the blur leaves
    // translucent show the fill beneath.
    scene.render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    return result;
}

} // namespace

FrameDisplayerV2::FrameDisplayerV2(QSharedPointer<Peer> peer, int borderRadius, QWidget* parent)
    : QWidget(parent)
    , m_mutedMicrophoneIcon(
          LibFontAwesome::RasterizeSolid(LibFontAwesome::Glyph::MicrophoneSlash, QColor(255, 101, 101), 12))
    , m_borderRadius(borderRadius)
{
    // Without a peer the tile starts with no avatar, initials or caption.
    if (peer) {
        const QString address = peer->getPeer();
        AvatarStorage* avatars = AvatarStorage::instance();
        if (avatars && avatars->hasAvatar(address)) {
            m_avatar = avatars->avatarOf(peer);
            m_blurredAvatar = blurred(avatars->baseAvatar(address));
        } else {
            m_initials = initialsOf(peer->getDisplayName());
        }
        // Needs m_mutedMicrophoneIcon, whose width enters the caption's size; the initialiser list
        // has made it by now.
        setCaptionLabel(peer->getDisplayName());
    }
    // Without tracking, move events arrive only while a mouse button is held, and the Hovered
    // state could not follow the pointer.
    setMouseTracking(true);
    // Taken here, on the GUI thread, before any frame asks for it.
    m_clock = RepaintClock::instance();
}

FrameDisplayerV2::FrameDisplayerV2(QSharedPointer<Peer> peer, QWidget* parent)
    : FrameDisplayerV2(std::move(peer), 0, parent)
{
}

FrameDisplayerV2::FrameDisplayerV2(QWidget* parent)
    : FrameDisplayerV2(QSharedPointer<Peer>(), 0, parent)
{
}

FrameDisplayerV2::~FrameDisplayerV2()
{
    // The QPointer is null if the clock was destroyed first. Otherwise the clock has been handed
    // this tile's raw pointer by scheduleUpdate and must drop it before the tile goes.
    if (m_clock) {
        m_clock->forget(this);
    }
}

void FrameDisplayerV2::setBackdrop(const QColor& colour)
{
    // A translucent colour counts as none: WA_OpaquePaintEvent below promises Qt that the widget
    // covers all its pixels, which a see-through backdrop could not keep.
    const QColor backdrop = colour.isValid() && colour.alpha() == 255 ? colour : QColor();
    if (backdrop == m_backdrop) {
        return;
    }
    m_backdrop = backdrop;
    setAttribute(Qt::WA_OpaquePaintEvent, m_backdrop.isValid());
    update();
}

void FrameDisplayerV2::setCaptionLabel(const QString& label)
{
    m_captionLabel = label;
    // The icon's width is in device pixels; divided by its ratio it becomes the logical width that
    // layout uses.
    const int iconWidth = int(m_mutedMicrophoneIcon.width() / m_mutedMicrophoneIcon.devicePixelRatio());
    m_elidedCaption = QFontMetrics(captionFont(400)).elidedText(label, Qt::ElideRight, 250);
    const QFontMetrics metrics(captionFont(600));
    // The 17 pixels are the 10 that paintCaption leaves beside the icon's width before the text,
    // and 7 after it. The text is elided in the weight it is painted with, but the band is
    // measured in the heavier one.
    m_captionSize = QSize(iconWidth + metrics.horizontalAdvance(m_elidedCaption) + 17, metrics.height() + 7);
}

void FrameDisplayerV2::setButtonLabel(const QString& label)
{
    m_buttonLabel = label;
    if (label.isEmpty()) {
        // An invalid size is the mark for "no button": paintEvent tests it before drawing one.
        m_buttonSize = QSize(-1, -1);
        return;
    }
    const QFontMetrics metrics(captionFont(600));
    m_buttonSize = QSize(metrics.horizontalAdvance(label) + 14, metrics.height() + 7);
}

void FrameDisplayerV2::setButtonState(ButtonState state)
{
    // Mouse moves call this over and over, and repaint() paints at once instead of merging
    // requests, so an unchanged state must cost nothing. GUI thread only, and never with m_lock
    // held, since painting takes it.
    if (state != m_buttonState) {
        m_buttonState = state;
        repaint();
    }
}

void FrameDisplayerV2::scheduleUpdate()
{
    // Painted at the clock's next tick, with the other tiles that asked meanwhile.
    if (RepaintClock* clock = m_clock.data()) {
        clock->request(this);
        return;
    }
    // Without a clock the call goes to the tile's own thread: run directly when already there,
    // queued from another one, because update() belongs to the GUI thread.
    QMetaObject::invokeMethod(this, [tile = QPointer<FrameDisplayerV2>(this)] {
        if (tile) {
            tile->update();
        }
    });
}

void FrameDisplayerV2::setAudioMute(bool muted)
{
    {
        // The inner block releases the lock before the update is requested, so no other object is
        // called while it is held. Keep it so: the lock is not recursive, and a paint started by a
        // thread that holds it for writing would deadlock.
        QWriteLocker locker(&m_lock);
        if (m_audioMute == muted) {
            return;
        }
        m_audioMute = muted;
    }
    scheduleUpdate();
}

void FrameDisplayerV2::setVoiceActive(bool active)
{
    {
        // Asked again and again by the voice timer: only a change is painted.
        QWriteLocker locker(&m_lock);
        if (m_voiceActive == active) {
            return;
        }
        m_voiceActive = active;
    }
    scheduleUpdate();
}

void FrameDisplayerV2::setVideoMute(bool muted)
{
    {
        QWriteLocker locker(&m_lock);
        m_videoMute = muted;
        // The old picture is dropped on muting and unmuting alike, so an unmuted tile does not
        // flash a stale frame while it waits for a new one.
        m_frame = QImage();
    }
    setCaptionLabel(m_captionLabel);
    scheduleUpdate();
}

void FrameDisplayerV2::clear()
{
    {
        QWriteLocker locker(&m_lock);
        m_frame = QImage();
    }
    scheduleUpdate();
}

QImage FrameDisplayerV2::frame() const
{
    QReadLocker locker(&m_lock);
    // The returned copy shares its pixels with m_frame. It stays unchanged afterwards because
    // displayPlanes replaces the stored image and does not write into it.
    return m_frame;
}

bool FrameDisplayerV2::frameLetterboxed() const
{
    QReadLocker locker(&m_lock);
    return !m_frame.isNull() && m_frameLetterboxed;
}

namespace {

/// Where a frame of @p frame goes in a tile of @p tile: the part of the frame shown (left
/// and top even, for the chroma planes) and the size it is scaled to.
struct Placement
{
    QRect crop;
    QSize target;
};

// Chooses the part of the frame to convert and its size in the tile. Keeping the aspect takes the
// whole frame and fits it inside; expanding cuts the frame to the tile's shape and fills the tile;
// the remaining mode stretches the whole frame over the tile.
Placement place(const QSize& frame, const QSize& tile, Qt::AspectRatioMode mode)
{
    Placement placement { QRect(QPoint(0, 0), frame), tile };
    if (mode == Qt::KeepAspectRatio) {
        placement.target = frame.scaled(tile, Qt::KeepAspectRatio);
    } else if (mode == Qt::KeepAspectRatioByExpanding) {
        // The tile's shape cut from the middle of the frame: the expanded picture's overflow is
        // never converted.
        const QSize part = tile.scaled(frame, Qt::KeepAspectRatio).boundedTo(frame);
        // Clearing the lowest bit rounds down to an even offset. A 1280x720 frame in a 301x400
        // tile shows a part of 541x720: (1280 - 541) / 2 is 369, so the cut starts at 368.
        const int left = ((frame.width() - part.width()) / 2) & ~1;
        const int top = ((frame.height() - part.height()) / 2) & ~1;
        placement.crop = QRect(QPoint(left, top), part.expandedTo(QSize(1, 1)));
    }
    // Integer scaling can bring a side to zero, and a QImage of that size would be null: a 2000x2
    // frame fitted into 100x100 gives 100x0, raised here to 100x1.
    placement.target = placement.target.expandedTo(QSize(1, 1));
    return placement;
}

/// How many times wider or taller a frame of @p frame is than a tile of @p tile.
qreal shapesApart(const QSize& frame, const QSize& tile)
{
    // Cross products compare the shapes without first dividing each size. For 1920x1080 in a
    // 300x600 tile, a is 1152000 and b is 324000, so the result is about 3.56; swapped sizes give
    // the same. Sides must not be zero, which is why the caller turns away an empty tile first.
    const qreal a = qreal(frame.width()) * tile.height();
    const qreal b = qreal(tile.width()) * frame.height();
    return a > b ? a / b : b / a;
}

} // namespace

void FrameDisplayerV2::displayFrame(const QByteArray& i420, const QSize& size)
{
    // A buffer longer than one frame is accepted and its tail ignored; a shorter one would be read
    // past its end.
    if (!isAcceptedVideoSize(size) || i420.size() < i420FrameSize(size)) {
        qWarning() << "Frame conversion failed!";
        return;
    }
    const auto* y = reinterpret_cast<const uchar*>(i420.constData());
    // Chroma sides round up for odd sizes. A 5x3 frame has 15 bytes of y, then two planes of 3x2:
    // u starts at 15, v at 21, and the frame ends at 27.
    const int chromaWidth = (size.width() + 1) / 2;
    const uchar* u = y + size.width() * size.height();
    const uchar* v = u + chromaWidth * ((size.height() + 1) / 2);
    displayPlanes({ y, size.width(), u, chromaWidth, v, chromaWidth }, size);
}

// Works in three steps: copy the settings under the read lock, convert without the lock so that
// painting need not wait, then store the result under the write lock. Settings changed during the
// conversion take effect with a later frame.
void FrameDisplayerV2::displayPlanes(const I420Planes& planes, const QSize& size)
{
    QSize tile;
    Qt::AspectRatioMode mode;
    qreal letterbox;
    bool flip;
    {
        QReadLocker locker(&m_lock);
        if (m_videoMute || !m_shown) {
            // Nobody sees it: not converted. A tile shown again paints the next frame.
            return;
        }
        tile = m_tileSize;
        mode = m_aspectRatioMode;
        letterbox = m_letterboxRatio;
        flip = m_horizontalFlip;
    }
    const int chromaWidth = (size.width() + 1) / 2;
    if (!isAcceptedVideoSize(size) || !planes.y || !planes.u || !planes.v || planes.strideY < size.width()
        || planes.strideU < chromaWidth || planes.strideV < chromaWidth) {
        qWarning() << "Frame conversion failed!";
        return;
    }
    // No size is known before the first resize event, and a collapsed tile has nothing to fill.
    if (tile.isEmpty()) {
        return;
    }
    // Cut to the tile, a wide screen in a portrait tile would lose most of its width.
    const bool letterboxed
        = mode == Qt::KeepAspectRatioByExpanding && letterbox > 0 && shapesApart(size, tile) > letterbox;
    if (letterboxed) {
        mode = Qt::KeepAspectRatio;
    }
    // One pass from the decoder's planes to the tile's size, in the format the painter blits
    // as it is; an image, not a pixmap: pixmaps belong to the GUI thread, and frames come from
    // others.
    const Placement placement = place(size, tile, mode);
    QImage image(placement.target, QImage::Format_RGB32);
    const VideoPlatform* platform = VideoPlatform::instance();
    if (image.isNull() || !platform
        || !platform->i420ToArgb(
            planes, size, placement.crop, image.bits(), image.bytesPerLine(), placement.target, flip)) {
        qWarning() << "Frame conversion failed!";
        return;
    }
    {
        QWriteLocker locker(&m_lock);
        // Tested a second time because the video may have been muted during the conversion;
        // storing now would bring back the picture setVideoMute has just dropped.
        if (m_videoMute) {
            return;
        }
        m_frame = std::move(image);
        // The size the frame was made for, even if the tile has changed since: pixmapRect compares
        // it with the present size to notice a resize.
        m_frameTileSize = tile;
        m_frameLetterboxed = letterboxed;
    }
    scheduleUpdate();
}

void FrameDisplayerV2::setAspectRatioMode(Qt::AspectRatioMode mode)
{
    QWriteLocker locker(&m_lock);
    m_aspectRatioMode = mode;
}

void FrameDisplayerV2::setLetterboxRatio(qreal ratio)
{
    QWriteLocker locker(&m_lock);
    // A negative ratio becomes 0, which switches letterboxing off in displayPlanes.
    m_letterboxRatio = qMax(qreal(0), ratio);
}

qreal FrameDisplayerV2::letterboxRatio() const
{
    QReadLocker locker(&m_lock);
    return m_letterboxRatio;
}

void FrameDisplayerV2::setHorizontalFlip(bool flip)
{
    QWriteLocker locker(&m_lock);
    m_horizontalFlip = flip;
}

void FrameDisplayerV2::showEvent(QShowEvent* event)
{
    {
        QWriteLocker locker(&m_lock);
        m_shown = true;
    }
    QWidget::showEvent(event);
}

void FrameDisplayerV2::hideEvent(QHideEvent* event)
{
    {
        QWriteLocker locker(&m_lock);
        // Stops conversion for a hidden tile. The stored frame is kept, so the tile has a picture
        // to paint when it is shown again.
        m_shown = false;
    }
    QWidget::hideEvent(event);
}

void FrameDisplayerV2::resizeEvent(QResizeEvent* event)
{
    {
        QWriteLocker locker(&m_lock);
        // Frames converted from now on fit the new size; pixmapRect stretches the stored one until
        // then.
        m_tileSize = event->size();
    }
    QWidget::resizeEvent(event);
}

// Reads the frame without locking because paintEvent already holds the read lock, directly or
// through visibleRect. Taking it again could deadlock when a writer is waiting in between.
QRect FrameDisplayerV2::pixmapRect() const
{
    if (m_frame.isNull()) {
        return rect();
    }
    // A frame made before the tile's last resize is stretched to the new size until the next.
    QSize shown = m_frame.size();
    // With the aspect kept, a 300x200 frame in a tile that has grown to 600x600 is shown at
    // 600x400, starting at y = 100. A frame cut to the tile just takes the tile's new size.
    if (m_frameTileSize != size()) {
        shown = m_aspectRatioMode == Qt::KeepAspectRatio || m_frameLetterboxed
            ? shown.scaled(size(), Qt::KeepAspectRatio)
            : size();
    }
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QRect FrameDisplayerV2::visibleRect() const
{
    // The bars count as part of the picture, so caption, button and ring go to the tile's edges
    // and not to the frame's.
    if (!m_frame.isNull() && m_frameLetterboxed) {
        return rect();
    }
    return rect().intersected(pixmapRect());
}

QRect FrameDisplayerV2::captionRect(const QRect& r) const
{
    QRect caption(QPoint(0, 0), m_captionSize);
    caption.moveBottomLeft(r.bottomLeft());
    return caption;
}

QRect FrameDisplayerV2::buttonRect(const QRect& r) const
{
    QRect button(QPoint(0, 0), m_buttonSize);
    button.moveTopRight(r.topRight());
    return button;
}

QRect FrameDisplayerV2::avatarRect(const QRect& r) const
{
    // 45 percent of the shorter side, at most 96 pixels: a 200x120 area gives 54, while 640x360
    // would give 162 and is held at 96.
    const int side = qMin(int(qMin(r.width(), r.height()) * 0.45), 96);
    return QRect((r.width() - side) / 2, (r.height() - side) / 2, side, side);
}

void FrameDisplayerV2::prepareShapes(const QRect& r)
{
    // The radius is compared too, since setBorderRadius merely stores it and leaves the cached
    // shapes to be renewed here.
    if (r == m_shapeRect && m_borderRadius == m_shapeRadius) {
        return;
    }
    m_shapeRect = r;
    m_shapeRadius = m_borderRadius;
    const int radius = m_borderRadius;
    m_outline = roundedRect(r, radius, radius, radius, radius);
    m_topCorners = QPainterPath();
    m_bottomCorners = QPainterPath();
    // The corner strips must not meet. For a lower tile they stay empty, and paintEvent then clips
    // the frame to the outline instead.
    if (radius > 0 && r.height() > 2 * radius) {
        QPainterPath top;
        top.addRect(QRectF(r.left(), r.top(), r.width(), radius));
        m_topCorners = m_outline.intersected(top);
        QPainterPath bottom;
        // QRect::bottom() is the last row inside, hence the + 1: with rows 0 to 99 and a radius of
        // 8 the strip starts at 92 and covers the last eight rows.
        bottom.addRect(QRectF(r.left(), r.bottom() + 1 - radius, r.width(), radius));
        m_bottomCorners = m_outline.intersected(bottom);
    }
    // Both pictures were drawn with the old outline; a null image makes the next paint that needs
    // one draw it anew.
    m_captionPicture = QImage();
    m_voiceRing = QImage();
}

void FrameDisplayerV2::paintCaption(QPainter& painter, const QRect& caption, int iconWidth) const
{
    if (!m_elidedCaption.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        // Only the corner pointing into the tile is rounded here. The bottom-left one coincides
        // with the tile's corner and is shaped by the clip the caller has set.
        painter.drawPath(roundedRect(caption, m_borderRadius, 0, 0, 0));
        painter.setPen(Qt::white);
        painter.setFont(captionFont(400));
        // Room for the icon is left even when the microphone is on, so the name does not jump when
        // it is muted.
        painter.drawText(caption.adjusted(10 + iconWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_elidedCaption);
    }
    if (m_audioMute) {
        const qreal iconHeight = m_mutedMicrophoneIcon.height() / m_mutedMicrophoneIcon.devicePixelRatio();
        painter.drawPixmap(
            caption.left() + 7, int(caption.top() + (caption.height() - iconHeight) * 0.5), m_mutedMicrophoneIcon);
    }
}

void FrameDisplayerV2::paintVoiceRing(QPainter& painter, const QRect& r)
{
    // The outline stroked 5 pixels wide (half of it outside) into a picture made once per
    // shape; painted are only its edges: 3 pixels outside, 4 inside, more at the corners.
    const int outside = 3;
    const int edge = outside + 4;
    const qreal ratio = devicePixelRatioF();
    const QRect area = r.adjusted(-outside, -outside, outside, outside);
    if (m_voiceRing.isNull()) {
        // Allocated in device pixels and then given the ratio, so the drawing below can go on in
        // logical units and stays sharp on dense screens.
        m_voiceRing = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_voiceRing.setDevicePixelRatio(ratio);
        m_voiceRing.fill(Qt::transparent);
        QPainter ring(&m_voiceRing);
        ring.setRenderHint(QPainter::Antialiasing, true);
        // The outline is in tile coordinates, while the picture's origin is the top-left of the
        // widened area.
        ring.translate(-area.topLeft());
        ring.setBrush(Qt::NoBrush);
        ring.setPen(QPen(Qt::green, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        ring.drawPath(m_outline);
    }
    // The corners' squares, then the straight runs between them.
    const int corner = m_borderRadius + edge;
    const int w = area.width();
    const int h = area.height();
    QVector<QRect> parts;
    // Drawing edges alone spares blending the large transparent middle. With a radius of 8 and a
    // visible area of 200x150, corner is 15 and the picture 206x156, so the horizontal runs are
    // 176 long and the vertical ones 126. If the corner squares would meet or overlap, the picture
    // is drawn in one piece.
    if (h <= 2 * corner || w <= 2 * corner) {
        parts = { QRect(0, 0, w, h) };
    } else {
        parts = { QRect(0, 0, corner, corner), QRect(w - corner, 0, corner, corner),
            QRect(0, h - corner, corner, corner), QRect(w - corner, h - corner, corner, corner),
            QRect(corner, 0, w - 2 * corner, edge), QRect(corner, h - edge, w - 2 * corner, edge),
            QRect(0, corner, edge, h - 2 * corner), QRect(w - edge, corner, edge, h - 2 * corner) };
    }
    for (const QRect& part : parts) {
        // The target is in logical units, but a source rectangle counts the image's own pixels,
        // hence the factor on that side.
        painter.drawImage(
            QRectF(part.translated(area.topLeft())), m_voiceRing, QRectF(part.topLeft() * ratio, part.size() * ratio));
    }
}

void FrameDisplayerV2::paintEvent(QPaintEvent*)
{
    // Held for the whole paint, so frame, flags and letterbox mark belong together throughout. The
    // button rectangle and cached shapes written meanwhile are GUI-thread state, which the read
    // lock does not protect.
    QReadLocker locker(&m_lock);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect r = visibleRect();
    const QRect caption = captionRect(r);
    m_buttonRect = buttonRect(r);
    // Must come before the first use of the outline, corner strips, caption picture or ring, which
    // may still belong to another rectangle.
    prepareShapes(r);
    const int radius = m_borderRadius;
    const qreal ratio = devicePixelRatioF();
    const int iconWidth = int(m_mutedMicrophoneIcon.width() / m_mutedMicrophoneIcon.devicePixelRatio());
    const QRect target = pixmapRect();
    // A frame made at the tile's size, 30 times a second: copied as it is, no clip. The rows
    // of the rounded corners are filled with it through their outline, the caption band is a
    // picture made once (with the corner it shares with the tile), the voice ring too. That
    // needs whole device pixels: at a fractional scale (1.04 at 100 dpi) the corner rows'
    // edges would fall inside a pixel and show as a seam, so such a screen paints the straight way.
    const bool wholePixels = qFuzzyCompare(ratio, qreal(qRound(ratio)));
    if (m_backdrop.isValid()) {
        // Opaque: nothing behind is painted first. The squares of the rounded corners start as
        // the backdrop (their outside and the edge's partly covered pixels); all of the tile
        // when no picture covers all of it, and at a fractional scale, where the tile's edges
        // fall inside device pixels. Not antialiased, a pixel over: every device pixel of the
        // tile is whole in it.
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (!wholePixels || r != rect() || (!m_videoMute && m_frame.isNull())) {
            painter.fillRect(rect().adjusted(-1, -1, 1, 1), m_backdrop);
        } else if (radius > 0) {
            // Limited to the shorter side, so that a radius larger than the tile does not push the
            // squares outside it.
            const int side = qMin(radius, qMin(r.width(), r.height()));
            painter.fillRect(QRect(r.left(), r.top(), side, side), m_backdrop);
            painter.fillRect(QRect(r.right() + 1 - side, r.top(), side, side), m_backdrop);
            painter.fillRect(QRect(r.left(), r.bottom() + 1 - side, side, side), m_backdrop);
            painter.fillRect(QRect(r.right() + 1 - side, r.bottom() + 1 - side, side, side), m_backdrop);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    // The direct copy needs a frame of exactly the target's size. After a resize the sizes differ
    // and the other branch stretches; a letterboxed frame goes there too, because its bars must be
    // painted first.
    const bool ready
        = wholePixels && !m_videoMute && !m_frame.isNull() && !m_frameLetterboxed && target.size() == m_frame.size();
    if (ready) {
        if (!m_topCorners.isEmpty()) {
            // The rows between the two corner strips have straight sides and need no clip: for a
            // height of 100 and a radius of 8 these are rows 8 to 91.
            const QRect middle = r.adjusted(0, radius, 0, -radius);
            painter.drawImage(middle.topLeft(), m_frame, middle.translated(-target.topLeft()));
            QBrush texture(m_frame);
            // A texture starts at the painter's origin by default; moved to the target, its pixels
            // line up with the middle rows copied above.
            texture.setTransform(QTransform::fromTranslate(target.left(), target.top()));
            painter.fillPath(m_topCorners, texture);
            painter.fillPath(m_bottomCorners, texture);
        } else if (radius == 0) {
            painter.drawImage(target.topLeft(), m_frame);
        } else {
            painter.setClipPath(m_outline);
            painter.drawImage(target.topLeft(), m_frame);
            painter.setClipping(false);
        }
        if (!m_elidedCaption.isEmpty() || m_audioMute) {
            const QSize pixels = caption.size() * ratio;
            // A changed shape has already dropped the picture in prepareShapes; this catches what
            // can change within the same shape: text, microphone state and pixel size.
            if (m_captionPicture.size() != pixels || m_captionPictureText != m_elidedCaption
                || m_captionPictureMuted != m_audioMute) {
                m_captionPicture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                m_captionPicture.setDevicePixelRatio(ratio);
                m_captionPicture.fill(Qt::transparent);
                QPainter picture(&m_captionPicture);
                picture.setRenderHint(QPainter::Antialiasing, true);
                picture.translate(-caption.topLeft());
                if (radius != 0) {
                    picture.setClipPath(m_outline);
                }
                paintCaption(picture, caption, iconWidth);
                m_captionPictureText = m_elidedCaption;
                m_captionPictureMuted = m_audioMute;
            }
            painter.drawImage(caption.topLeft(), m_captionPicture);
        }
    } else {
        if (radius != 0) {
            painter.setClipPath(m_outline);
        }
        if (m_videoMute) {
            painter.fillRect(rect(), Placeholder);
            if (!m_blurredAvatar.isNull()) {
                painter.setOpacity(0.2);
                // Takes the largest centred part of the avatar with the tile's shape, so it fills
                // the tile undistorted: for a 300x200 tile and a 90x90 picture that is 90x60,
                // starting at y = 15.
                const QSize part = size().scaled(m_blurredAvatar.size(), Qt::KeepAspectRatio);
                const QRect source(QPoint((m_blurredAvatar.width() - part.width()) / 2,
                                       (m_blurredAvatar.height() - part.height()) / 2),
                    part);
                painter.drawPixmap(rect(), m_blurredAvatar, source);
                painter.setOpacity(1);
            }
            const QRect avatar = avatarRect(r);
            if (!m_avatar.isNull()) {
                painter.drawPixmap(avatar, m_avatar);
            } else {
                painter.setOpacity(0.2);
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::white);
                painter.drawEllipse(avatar);
                painter.setOpacity(0.3);
                QFont font(QStringLiteral("Open Sans"));
                // Qt does not accept a pixel size of zero, which a tiny tile would otherwise
                // produce.
                font.setPixelSize(qMax(1, avatar.height() / 2));
                painter.setFont(font);
                painter.setPen(Qt::white);
                painter.drawText(avatar, Qt::AlignCenter, m_initials);
                painter.setOpacity(1);
            }
        } else if (!m_frame.isNull()) {
            if (m_frameLetterboxed) {
                // The bars, in the tile's shape; the whole frame in the middle.
                painter.fillRect(r, Placeholder);
            }
            // Made before the last resize: stretched until the next frame.
            painter.drawImage(target, m_frame);
        }
        paintCaption(painter, caption, iconWidth);
    }
    if (m_hovered && m_buttonSize.isValid()) {
        // The fast branch leaves no clip behind, so it is set again: the button shares the tile's
        // top-right corner, which roundedRect is told to leave square.
        if (radius != 0) {
            painter.setClipPath(m_outline);
        }
        const int alpha = m_buttonState == ButtonState::Pressed ? 250
            : m_buttonState == ButtonState::Hovered             ? 200
                                                                : 150;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, alpha));
        painter.drawPath(roundedRect(m_buttonRect, 0, 0, radius, 0));
        painter.setPen(Qt::white);
        painter.setFont(captionFont(400));
        painter.drawText(m_buttonRect, Qt::AlignCenter, m_buttonLabel);
    }
    if (m_voiceActive) {
        // Half of the 5-pixel stroke lies outside the outline and would be cut off by the clip.
        painter.setClipping(false);
        if (wholePixels) {
            paintVoiceRing(painter, r);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::green, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawPath(m_outline);
        }
    }
}

void FrameDisplayerV2::mouseMoveEvent(QMouseEvent* event)
{
    if (m_buttonRect.contains(event->pos())) {
        // Dragging onto the button with the left button held shows it as pressed.
        setButtonState(event->buttons() & Qt::LeftButton ? ButtonState::Pressed : ButtonState::Hovered);
    } else {
        setButtonState(ButtonState::Normal);
    }
    QWidget::mouseMoveEvent(event);
}

void FrameDisplayerV2::mousePressEvent(QMouseEvent* event)
{
    if (m_buttonRect.contains(event->pos())) {
        setButtonState(ButtonState::Pressed);
    } else {
        // Remembered for the release, which emits clicked() outside the button only when this is
        // set.
        m_pressedOutsideButton = true;
    }
    QWidget::mousePressEvent(event);
}

void FrameDisplayerV2::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_buttonRect.contains(event->pos())) {
        setButtonState(ButtonState::Hovered);
        Q_EMIT buttonClicked();
        return;
    }
    if (m_pressedOutsideButton) {
        Q_EMIT clicked();
    }
    m_pressedOutsideButton = false;
    setButtonState(ButtonState::Normal);
    QWidget::mouseReleaseEvent(event);
}

void FrameDisplayerV2::enterEvent(QEvent* event)
{
    // Set before repaint(), which paints synchronously and reads it to decide whether the button
    // appears.
    m_hovered = true;
    repaint();
    QWidget::enterEvent(event);
}

void FrameDisplayerV2::leaveEvent(QEvent* event)
{
    m_hovered = false;
    repaint();
    QWidget::leaveEvent(event);
}

} // namespace AV
