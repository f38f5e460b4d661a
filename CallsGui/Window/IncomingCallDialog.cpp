#include "CallsGui/Window/IncomingCallDialog.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallerCaption.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

QFontIconButton* callButton(const char* name, QWidget* parent)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(136, 39);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only a click answers: the buttons never hold the focus.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

IncomingCallDialog::IncomingCallDialog(const QSharedPointer<CallSession>& session, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IncomingCallDialog"));
    setFixedSize(528, 392);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowSystemMenuHint
        | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Shown without taking the focus from the window the user types in.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // The paint event draws the whole background, the style's (the style sheet's gradient)
    // included, from one image made for the look: Qt drawing the style's background first
    // as well painted the gradient twice on every show.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::NoFocus);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 20, 0, 42);
    auto* content = new QFrame(this);
    content->setObjectName(QStringLiteral("frameContent"));
    outer->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(8);
    column->setContentsMargins(16, 16, 16, 16);
    m_avatar = new QLabel(content);
    m_avatar->setObjectName(QStringLiteral("labelAvatar"));
    m_avatar->setFixedSize(96, 96);
    m_avatar->setAlignment(Qt::AlignCenter);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_title = new ElidedLabel(content);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFixedHeight(20);
    m_title->setLineLimiter(1);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_state = new ElidedLabel(content);
    m_state->setObjectName(QStringLiteral("subtitle"));
    m_state->setLineLimiter(1);
    m_state->setAlignment(Qt::AlignCenter);
    column->addWidget(m_state);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(16);
    buttons->setContentsMargins(-1, -1, -1, 0);
    buttons->addStretch(1);
    m_reject = callButton("buttonCallReject", content);
    m_acceptVideo = callButton("buttonCallAccept", content);
    m_acceptAudio = callButton("buttonCallAccept", content);
    buttons->addWidget(m_reject);
    buttons->addWidget(m_acceptVideo);
    buttons->addWidget(m_acceptAudio);
    buttons->addStretch(1);
    column->addLayout(buttons);

    setWindowTitle(tr("Incoming Call"));
    m_state->setText(tr("invites to talk..."));
    m_reject->setText(tr("Reject"));
    m_acceptVideo->setText(tr("Accept with video"));
    m_acceptAudio->setText(tr("Accept"));

    connect(m_acceptAudio, &QToolButton::clicked, this, &IncomingCallDialog::onAcceptCallClicked);
    connect(m_acceptVideo, &QToolButton::clicked, this, &IncomingCallDialog::onAcceptCallClicked);
    connect(m_reject, &QToolButton::clicked, this, &IncomingCallDialog::onRejectCallClicked);
    setSession(session);
}

void IncomingCallDialog::setSession(const QSharedPointer<CallSession>& session)
{
    m_session = session;
    m_callLeg = session ? session->callLeg() : QString();
    m_peer = session ? session->peer() : QSharedPointer<Peer>();
    CallManager* plugin = session ? session->manager() : nullptr;
    m_agent = plugin ? plugin->agent() : nullptr;
    m_acceptVideo->setVisible(session && session->hasIncomingVideo() && AV::IVideoCaptureDevice::hasCameras());
    // The caller's video is said before the accept: with only the buttons to tell, a video call
    // rang like any other.
    m_state->setText(
        session && session->hasIncomingVideo() ? tr("invites to a video call...") : tr("invites to talk..."));
    if (m_peer) {
        m_avatar->setPixmap(AvatarStorage::instance()->avatarOf(m_peer, QSize(96, 96)));
        // ElidedLabel draws its text as plain text.
        m_title->setText(Calls::callerCaption(m_peer));
    } else {
        m_avatar->clear();
        m_title->setText(QString());
    }
}

void IncomingCallDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible)
        return;
    // Showing posts layout requests for the dialog and its children. The window's expose comes
    // first in the event loop's next turn and paints the dialog; the requests behind it laid the
    // dialog out again and painted all of it a second time before the ring could be told. Laid
    // out now, the one paint of the expose shows the dialog as it stays.
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    for (QWidget* child : findChildren<QWidget*>())
        QCoreApplication::sendPostedEvents(child, QEvent::LayoutRequest);
}

void IncomingCallDialog::layOutNow()
{
    if (layout())
        layout()->activate();
    // A hidden frame lays out its own children only when the show hands it its size.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->layout())
            child->layout()->activate();
    }
}

void IncomingCallDialog::prepare()
{
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>())
        child->ensurePolished();
    // Laid out now, the title has the width it shows with.
    layOutNow();
    // The caller's name, set at the ring, changes the title's size hint and with it would lay
    // the whole dialog out again as it shows. The title keeps the width it was laid out with
    // (the dialog's size is fixed), so a new name only repaints it.
    m_title->setFixedWidth(m_title->width());
    create();
    // Placed now where the show places a dialog without a parent, the window as well (a
    // hidden widget's move reaches its window only at the show). The dialog is not marked as
    // moved: the show works the place out again, and moves it, when the screen, the other
    // windows shown or the size changed meanwhile (showEvent()). Moved at the show, under X
    // the window's configure came back from the server during the ring, and its handling (a
    // first resize, a move, the frame's margins) asked the server four more questions before
    // the ring's paint.
    adjustPosition(parentWidget());
    setAttribute(Qt::WA_Moved, false);
    m_placement = parentWidget() ? std::nullopt : placementNow();
    if (QWindow* window = windowHandle())
        window->setGeometry(geometry());
    // One paint into an image ahead warms what the first paint on screen would make first
    // (the style sheet's rules per widget, the fonts' glyphs).
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    render(&image);
    // The background of both window states: a dialog shown may become the active window
    // (as on a platform that activates every window it shows) or not.
    QStyleOption option;
    option.initFrom(this);
    background(option.state | QStyle::State_Active);
    background(option.state & ~QStyle::State_Active);
    makeStills();
    prepareStore();
}

void IncomingCallDialog::prepareStore()
{
    // The window's backing store is made at the first paint, and that paint touched each of
    // its fresh pages first: under X a shared memory image whose page faults were most of the
    // ring's paint. Sized and drawn into now, its pages are in place when the ring paints, and
    // they hold the dialog at rest without a caller: the ring's paint draws only the avatar and
    // the name over them (the background's copy and the stills were a third of that paint).
    m_storePrepared = false;
    m_storeKeys.clear();
    m_keptInStore.clear();
    QBackingStore* store = backingStore();
    if (!store)
        return;
    // What paints at the ring over what is drawn now must have drawn nothing now: the avatar
    // and the name are empty, and the frame around them draws nothing of its own.
    bool overPaintsEmpty
        = m_title->text().isEmpty() && m_avatar->text().isEmpty() && m_avatar->pixmap(Qt::ReturnByValue).isNull();
    if (auto* content = findChild<QFrame*>(QStringLiteral("frameContent")); content && overPaintsEmpty) {
        QImage own(content->size(), QImage::Format_ARGB32_Premultiplied);
        own.fill(Qt::transparent);
        content->render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
        QImage empty(own.size(), own.format());
        empty.fill(Qt::transparent);
        overPaintsEmpty = own == empty;
    }
    store->resize(size());
    const QRegion all(rect());
    store->beginPaint(all);
    QPaintDevice* device = store->paintDevice();
    if (device)
        render(device, QPoint(), all, QWidget::DrawChildren);
    store->endPaint();
    if (!device || !overPaintsEmpty || !m_paintsStills || m_stills.isEmpty())
        return;
    QStyleOption option;
    option.initFrom(this);
    const int drawn = backgroundKey(option.state);
    const int other = backgroundKey(option.state ^ QStyle::State_Active);
    // The avatar and the name were empty: what stands under them is the background.
    bool eitherState = background(QStyle::State(drawn)).toImage() == background(QStyle::State(other)).toImage();
    for (QWidget* child : stillChildren()) {
        if (!child->isVisibleTo(this))
            continue;
        const StillKey key = stillKey(child, drawn);
        if (key.state < 0)
            return;
        // A child that is not a copy of its still drew what no key describes.
        const QImage* still = stillOf(child);
        if (!still)
            return;
        m_storeKeys.insert(child, key);
        const StillKey otherKey = stillKey(child, other);
        const QVector<Still> others = m_stills.value({ child, other });
        const auto found = std::find_if(
            others.cbegin(), others.cend(), [&otherKey](const Still& still) { return still.key == otherKey; });
        eitherState = eitherState && found != others.cend() && found->image == *still;
    }
    m_storeSize = size();
    m_storeDevice = device;
    m_storeBackground = drawn;
    m_storeEitherState = eitherState;
    m_storePrepared = true;
}

bool IncomingCallDialog::paintsIntoStore() const
{
    // A paint of the window's own goes to its backing store; a grab or render elsewhere. A
    // store made anew since prepare() (the window made again) holds nothing drawn.
    QBackingStore* store = backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device == m_storeDevice && redirected(nullptr) == device;
}

bool IncomingCallDialog::keepsPreparedStore() const
{
    if (!m_storePrepared || size() != m_storeSize || devicePixelRatioF() != m_backgroundRatio)
        return false;
    QStyleOption option;
    option.initFrom(this);
    const int now = backgroundKey(option.state);
    if (now != m_storeBackground && !m_storeEitherState)
        return false;
    // Every child drawn from its still stands, reads and rests as it was drawn, and no other
    // one shows (the row of buttons with "Accept with video" is laid out anew).
    int shown = 0;
    for (QWidget* child : stillChildren()) {
        if (!child->isVisibleTo(this))
            continue;
        ++shown;
        const auto found = m_storeKeys.constFind(child);
        if (found == m_storeKeys.constEnd())
            return false;
        StillKey key = stillKey(child, m_storeBackground);
        if (!(key == *found))
            return false;
    }
    return shown == m_storeKeys.size();
}

void IncomingCallDialog::setPaintsStills(bool stills)
{
    m_paintsStills = stills;
    if (!stills)
        dropStills();
    update();
}

int IncomingCallDialog::backgroundKey(QStyle::State state)
{
    return int(state & (QStyle::State_Enabled | QStyle::State_Active));
}

IncomingCallDialog::StillKey IncomingCallDialog::stillKey(QWidget* child, int backgroundState) const
{
    StillKey key;
    key.state = -1;
    if (!child->isEnabled() || child->testAttribute(Qt::WA_UnderMouse))
        return key;
    if (auto* button = qobject_cast<QAbstractButton*>(child)) {
        if (button->isDown() || button->isChecked())
            return key;
        key.text = button->text();
    } else if (auto* label = qobject_cast<ElidedLabel*>(child)) {
        key.text = label->text();
    }
    key.place = QRect(child->mapTo(this, QPoint()), child->size());
    key.state = backgroundState;
    return key;
}

void IncomingCallDialog::makeStills()
{
    // The subtitle and the buttons at rest look the same at every ring: each is drawn once
    // over its place of the background, and its paint on the ring is one copy of that image
    // (the style sheet's rounded buttons and the label's text layout cost most of the paint).
    // Made with none in place, so that each child renders in full. The buttons stand in one
    // of two rows, with "Accept with video" (a video offer and a camera) or without it: the
    // stills of both rows are made, so that a video ring's buttons are copies as well.
    m_stills.clear();
    if (!m_paintsStills)
        return;
    QHash<QPair<QWidget*, int>, QVector<Still>> made;
    QStyleOption option;
    option.initFrom(this);
    const qreal ratio = devicePixelRatioF();
    const bool videoShown = !m_acceptVideo->isHidden();
    for (const bool video : { !videoShown, videoShown }) {
        m_acceptVideo->setVisible(video);
        layOutNow();
        for (QWidget* child : stillChildren()) {
            if (!child->isVisibleTo(this))
                continue;
            child->installEventFilter(this);
            for (const QStyle::State state :
                { option.state | QStyle::State_Active, option.state & ~QStyle::State_Active }) {
                const int backgroundState = backgroundKey(state);
                const StillKey key = stillKey(child, backgroundState);
                if (key.state < 0)
                    continue;
                QVector<Still>& stills = made[{ child, backgroundState }];
                if (std::any_of(
                        stills.cbegin(), stills.cend(), [&key](const Still& still) { return still.key == key; }))
                    continue;
                const QRect pixels(key.place.topLeft() * ratio, key.place.size() * ratio);
                QImage image = background(state).toImage().copy(pixels);
                image.setDevicePixelRatio(ratio);
                child->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                stills.append(Still { key, image });
            }
        }
    }
    m_stills = std::move(made);
}

void IncomingCallDialog::dropStills()
{
    // What the backing store holds was drawn from them.
    m_stills.clear();
    m_storePrepared = false;
}

std::array<QWidget*, 4> IncomingCallDialog::stillChildren() const
{
    return { m_state, m_reject, m_acceptVideo, m_acceptAudio };
}

const QImage* IncomingCallDialog::stillOf(QWidget* child) const
{
    if (m_stills.isEmpty())
        return nullptr;
    QStyleOption option;
    option.initFrom(this);
    const int backgroundState = backgroundKey(option.state);
    const auto found = m_stills.constFind({ child, backgroundState });
    if (found == m_stills.constEnd())
        return nullptr;
    const StillKey now = stillKey(child, backgroundState);
    for (const Still& still : *found) {
        if (still.key == now)
            return &still.image;
    }
    return nullptr;
}

bool IncomingCallDialog::paintsFromStill(QWidget* child) const
{
    return stillOf(child) != nullptr;
}

bool IncomingCallDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        auto* child = static_cast<QWidget*>(watched);
        // The first paint on screen leaves the child as prepare() drew it there (the dialog's
        // own paint of the same pass, into the backing store, said so).
        if (m_keptInStore.removeOne(child))
            return true;
        if (const QImage* still = stillOf(child)) {
            QPainter painter(child);
            painter.drawImage(0, 0, *still);
            return true;
        }
        break;
    }
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange: {
        // Another look: the child's stills no longer show it, nor does the backing store.
        m_storePrepared = false;
        auto* child = static_cast<QWidget*>(watched);
        for (auto it = m_stills.begin(); it != m_stills.end();) {
            if (it.key().first == child)
                it = m_stills.erase(it);
            else
                ++it;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

QString IncomingCallDialog::peer() const
{
    return m_peer ? m_peer->getPeer() : QString();
}

void IncomingCallDialog::onAcceptCallClicked()
{
    if (m_agent)
        AgentManager::instance()->setCurrentAgentPeer(m_agent->peer());
    Q_EMIT callHistoryRequested();
    if (m_session) {
        if (sender() == m_acceptVideo)
            m_session->acceptWithVideo();
        else
            m_session->acceptOnlyAudio();
    }
    accept();
}

void IncomingCallDialog::onRejectCallClicked()
{
    if (m_session)
        CallSessionStorage::instance()->stop(m_session);
    reject();
}

void IncomingCallDialog::keyPressEvent(QKeyEvent* event)
{
    // Neither Return nor Escape answers: only the buttons do.
    event->ignore();
}

void IncomingCallDialog::paintEvent(QPaintEvent*)
{
    // The dialog paints ahead of its children (none is opaque): a paint left as prepared keeps
    // its children as well, any later one draws them.
    m_keptInStore.clear();
    if (m_storePrepared && paintsIntoStore()) {
        const bool keep = keepsPreparedStore();
        m_storePrepared = false;
        if (keep) {
            for (auto it = m_storeKeys.cbegin(); it != m_storeKeys.cend(); ++it)
                m_keptInStore.append(it.key());
            return;
        }
    }
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.drawPixmap(0, 0, background(option.state));
}

QPixmap IncomingCallDialog::background(QStyle::State state)
{
    const qreal ratio = devicePixelRatioF();
    if (m_backgroundSize != size() || m_backgroundRatio != ratio) {
        // The stills were drawn for the old size or pixel ratio too.
        m_backgrounds.clear();
        dropStills();
        m_backgroundSize = size();
        m_backgroundRatio = ratio;
    }
    const int key = backgroundKey(state);
    QPixmap& pixmap = m_backgrounds[key];
    if (pixmap.isNull()) {
        // What the window's own background and the style's widget background draw under the
        // children, made once for this size and look.
        QStyleOption option;
        option.initFrom(this);
        option.state = (option.state & ~(QStyle::State_Enabled | QStyle::State_Active)) | QStyle::State(key);
        pixmap = QPixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), palette().brush(QPalette::Window));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    return pixmap;
}

std::optional<IncomingCallDialog::Placement> IncomingCallDialog::placementNow() const
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary || primary->virtualSiblings().size() != 1)
        return std::nullopt;
    Placement placement;
    const QWindow* own = windowHandle();
    QScreen* screen = own && own->screen() ? own->screen() : primary;
    placement.area = screen->availableGeometry();
    placement.size = size();
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (window != own && window->isVisible())
            placement.frames.append(window->frameMargins());
    }
    return placement;
}

void IncomingCallDialog::showEvent(QShowEvent* event)
{
    // QDialog works out the place of a dialog that was not moved at every show, and doing so
    // walks every widget of the application (QApplication::topLevelWidgets()): a part of the
    // ring's show that grows with the main window. The dialog made ahead was placed as it was
    // made; while the screen, the other windows shown and its size are as they were then, it
    // stands where that would place it, and the next show works its place out again.
    const std::optional<Placement> prepared = std::move(m_placement);
    m_placement.reset();
    const bool placed
        = !event->spontaneous() && !testAttribute(Qt::WA_Moved) && prepared && *prepared == placementNow();
    if (placed)
        setAttribute(Qt::WA_Moved, true);
    QDialog::showEvent(event);
    if (placed)
        setAttribute(Qt::WA_Moved, false);
}

void IncomingCallDialog::changeEvent(QEvent* event)
{
    // A new style sheet, style or palette draws another background.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        m_backgrounds.clear();
        dropStills();
    }
    QDialog::changeEvent(event);
}
