/*
 * Shows one call at a time out of those in CallSessionStorage, whose model also feeds the tab
 * strip and the side panel. setCall() makes a session the shown one and keeps it in m_session; the
 * slots for session signals compare against it, because sessions shown earlier stay connected.
 * State changes go through updateGUI(), the clock through updateTime(), and the choice between
 * audio and video page through updatePage(). Hold, mute and hang-up are passed to the store, video
 * and DTMF to the session. When the shown call ends, updateGUIByStopCall() displays the result,
 * then moves to another call or asks to be hidden.
 */
#include "CallsGui/Window/CallProcessForm.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Display/FrameDisplayer.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/XIMSSAgent.h"
#include "CallsGui/Sessions/CallItemModel.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallListWidgets.h"
#include "CallsGui/Window/CallerCaption.h"
#include "CallsGui/Window/CallsLook.h"
#include "CallsGui/Window/DialerWidget.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "LibAssertion/Assert.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Width in pixels reckoned for one tab. updateTabs() divides the strip's width by it and drops the
// remainder: a strip of 650 pixels has room for 650 / 200 = 3 tabs.
constexpr int TabWidth = 200;

// The parent owns the returned frame. The object name matters beyond debugging, since style sheet
// selectors can match on it; renaming one here can detach it from its style.
QFrame* frame(const char* name, QWidget* parent)
{
    auto* result = new QFrame(parent);
    result->setObjectName(QLatin1String(name));
    result->setFrameShape(QFrame::NoFrame);
    result->setFrameShadow(QFrame::Plain);
    return result;
}

QLabel* label(const char* name, QWidget* parent)
{
    auto* result = new QLabel(parent);
    result->setObjectName(QLatin1String(name));
    // Callers' names and addresses come from outside: never markup.
    result->setTextFormat(Qt::PlainText);
    return result;
}

// Builds a button of the bottom bar with the icon above its text. The text itself is set later by
// retranslate(), and a button that can stay pressed gets its second icon from setCheckedGlyph().
QFontIconButton* controlButton(const char* name, int glyph, QWidget* parent)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIconSize(QSize(28, 28));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(static_cast<LibFontAwesome::Glyph>(glyph), ThemeManager::instance()->color(ColorName::FgSelected),
        LibFontAwesome::Style::Regular);
    return button;
}

// Sets the icon for the checked state, solid and in the accent colour, so that an active control
// differs from the regular-style icon which controlButton() gave it.
void setCheckedGlyph(QFontIconButton* button, int glyph)
{
    button->setCheckedIcon(static_cast<LibFontAwesome::Glyph>(glyph),
        ThemeManager::instance()->color(ColorName::Accent), LibFontAwesome::Style::Solid);
}

} // namespace

CallProcessForm::CallProcessForm(QWidget* parent)
    : QWidget(parent)
{
    // Has to come first: the lines below use widgets that buildForm() creates, such as m_callVideo
    // as the parent of the self view and m_tabsView as the view for the models.
    buildForm();
    m_dialer = new DialerWidget(this);
    m_dialer->hideCallBtns();
    m_delegate = new CallItemDelegate(this);
    m_sidePanel = new CallAdditionalTabs(this);
    m_mainVideo->setBorderRadius(8);
    // The self view is a child of the video page but is not put in its layout, so that it can
    // float over the main picture. placeSelfView() therefore positions it by hand.
    m_selfView = new FrameDisplayer(m_callVideo);
    m_selfView->setObjectName(QStringLiteral("selfView"));
    m_selfView->setFixedSize(165, 92);
    m_selfView->disableUpdate();
    m_selfView->setBorderRadius(8);
    m_frameTabs->hide();
    m_tabsView->horizontalScrollBar()->setSingleStep(15);

    CallSessionStorage* store = CallSessionStorage::instance();
    // The models form a chain: the store's model, one sort proxy, then two filters side by side.
    // As both filters read the same sorted rows, the strip and the side panel split one common
    // order at the same row.
    m_sortProxy = new CallItemSortProxy(this);
    m_sortProxy->setSourceModel(store->model());
    m_sortProxy->setDynamicSortFilter(true);
    m_sortProxy->sort(0, Qt::AscendingOrder);
    m_mainTabs = new CallItemFilterProxy(this);
    m_mainTabs->setSourceModel(m_sortProxy);
    m_mainTabs->setDynamicSortFilter(true);
    m_sideTabs = new CallItemFilterProxy(this);
    m_sideTabs->setSourceModel(m_sortProxy);
    m_sideTabs->setDynamicSortFilter(true);
    m_tabsView->setModel(m_mainTabs);
    m_tabsView->setItemDelegate(m_delegate);
    m_sidePanel->listView()->setModel(m_sideTabs);
    m_sidePanel->listView()->setItemDelegate(m_delegate);

    connect(store, &CallSessionStorage::callTimeUpdated, this, [this]() {
        if (m_session)
            updateTime();
    });
    // The store's tick runs from the first call's arrival, not from this call's start: on it
    // alone the shown time stood up to a second behind the call's duration.
    m_secondTick = new QTimer(this);
    // Single-shot because the wait differs from one round to the next: updateTime() works it out
    // from the call's own clock and starts the timer again.
    m_secondTick->setSingleShot(true);
    // A coarse timer may be off by 5 percent, some 50 ms on a full second, which would show as an
    // uneven clock.
    m_secondTick->setTimerType(Qt::PreciseTimer);
    connect(m_secondTick, &QTimer::timeout, this, [this]() {
        if (m_session)
            updateTime();
    });
    connect(m_tabsView, &QListView::clicked, this, &CallProcessForm::onMainTabsCallChanged);
    connect(m_sidePanel->listView(), &QListView::clicked, this, &CallProcessForm::onAdditionalTabsCallChanged);
    connect(m_btnAdditional, &QToolButton::clicked, this, &CallProcessForm::onAdditionalTabOpenClick);
    connect(store, &CallSessionStorage::callSessionStateChanged, this, &CallProcessForm::onCallStateChanged);
    connect(store, &CallSessionStorage::callDisconnected, this, &CallProcessForm::onCallFinished);
    connect(store, &CallSessionStorage::callStarted, this, &CallProcessForm::onCallStarted);
    connect(m_dialer, &DialerWidget::DTMFButtonClicked, this, &CallProcessForm::onDtmf);
    // Camera and screen use clicked and not toggled: setChecked() from code emits no clicked, so
    // the form can correct these buttons without starting or stopping video.
    connect(m_btnCamera, &QToolButton::clicked, this, &CallProcessForm::onVideoButtonClicked);
    connect(m_btnScreen, &QToolButton::clicked, this, &CallProcessForm::onVideoButtonClicked);
    // The connection is kept so that updateGUI() can cut it while it sets the button. The hold
    // button gets no connection here; the first updateGUI() makes it.
    m_muteConnection = connect(m_btnMute, &QToolButton::toggled, this, &CallProcessForm::onMuteClicked);
    connect(m_btnChat, &QToolButton::clicked, this, &CallProcessForm::chatClick);
    connect(m_btnReject, &QToolButton::clicked, this, &CallProcessForm::stopCall);
    connect(m_btnDial, &QToolButton::clicked, this, &CallProcessForm::onDialClicked);

    // The start-up step.
    placeSelfView();
    // Replaces the name given in buildForm(). It is done before the style sheet is set, so that
    // the selectors are matched against the final name.
    m_btnReject->setObjectName(QStringLiteral("buttonCallReject"));
    // Cameras are looked for once, when the form is built; without one the button is hidden.
    m_btnCamera->setVisible(AV::IVideoCaptureDevice::hasCameras());
    setStyleSheet(CallsLook::callFormStyleSheet());
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this,
        [this]() { setStyleSheet(CallsLook::callFormStyleSheet()); });
    retranslate();
    applyHoldStyle();
}

// The frame connections run from the session straight to the displayers, with this form neither
// sender nor receiver. They are cut here, before the base class destroys the child displayers.
CallProcessForm::~CallProcessForm()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_frameConnections))
        disconnect(connection);
}

// Creates the widgets and lays them out from top to bottom: tab strip, caller header, page stack,
// notice, controls. It sets no captions and connects no signals; the constructor does both
// afterwards.
void CallProcessForm::buildForm()
{
    setObjectName(QStringLiteral("CallProcessForm"));
    resize(776, 428);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_1"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_frameTabs = frame("frameTabs", this);
    m_frameTabs->setFixedHeight(42);
    auto* tabsRow = new QHBoxLayout(m_frameTabs);
    tabsRow->setSpacing(0);
    tabsRow->setContentsMargins(0, 0, 0, 0);
    m_tabsView = new QListView(m_frameTabs);
    m_tabsView->setObjectName(QStringLiteral("tabsView"));
    m_tabsView->setFixedHeight(41);
    m_tabsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars are hidden, yet the horizontal one still drives the scrolling. In per-pixel
    // mode the step of 15 set in the constructor means 15 pixels; in per-item mode it would count
    // tabs.
    m_tabsView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tabsView->setFlow(QListView::LeftToRight);
    m_btnAdditional = new QFontIconButton(m_frameTabs);
    m_btnAdditional->setObjectName(QStringLiteral("btnAdditionalCalls"));
    m_btnAdditional->setFixedSize(25, 25);
    m_btnAdditional->setIconSize(QSize(20, 20));
    m_btnAdditional->setIcon(static_cast<LibFontAwesome::Glyph>(0xF078),
        ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Regular);
    tabsRow->addWidget(m_tabsView);
    tabsRow->addWidget(m_btnAdditional);
    column->addWidget(m_frameTabs);

    m_frameTop = frame("frameTop", this);
    m_frameTop->setFixedHeight(60);
    auto* top = new QHBoxLayout(m_frameTop);
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    auto* caller = new QHBoxLayout;
    caller->setObjectName(QStringLiteral("horizontalLayout_4"));
    caller->setSpacing(11);
    caller->setContentsMargins(18, 8, 0, 8);
    m_lblAvatarSmall = label("lblAvatarSmall", m_frameTop);
    m_lblAvatarSmall->setMinimumSize(45, 45);
    auto* nameAndTime = new QVBoxLayout;
    nameAndTime->setSpacing(0);
    m_lblCallerName = label("lblCallerName", m_frameTop);
    m_lblCallTime = label("lblCallTime", m_frameTop);
    nameAndTime->addWidget(m_lblCallerName);
    nameAndTime->addWidget(m_lblCallTime);
    caller->addWidget(m_lblAvatarSmall);
    caller->addLayout(nameAndTime);
    top->addLayout(caller);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_5"));
    buttons->setSpacing(12);
    buttons->setContentsMargins(0, 0, 24, 0);
    m_btnHold = new QFontIconButton(m_frameTop);
    m_btnHold->setObjectName(QStringLiteral("btnHold"));
    m_btnHold->setMinimumSize(36, 36);
    m_btnHold->setMaximumHeight(36);
    m_btnHold->setIconSize(QSize(20, 20));
    // Checked stands for a call held from this side: toggling on ends in the store's hold(),
    // toggling off in its resume().
    m_btnHold->setCheckable(true);
    m_btnHold->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_btnHold->setIcon(static_cast<LibFontAwesome::Glyph>(0xF04C),
        ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Solid);
    m_btnHold->setCheckedIcon(static_cast<LibFontAwesome::Glyph>(0xF04B),
        ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Solid);
    m_btnReject = new QFontIconButton(m_frameTop);
    m_btnReject->setObjectName(QStringLiteral("toolButtonReject"));
    m_btnReject->setMinimumSize(36, 36);
    m_btnReject->setMaximumHeight(36);
    m_btnReject->setIconSize(QSize(20, 20));
    m_btnReject->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_btnReject->setIcon(static_cast<LibFontAwesome::Glyph>(0xF3DD),
        ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Solid);
    m_line = frame("line", m_frameTop);
    m_line->setFrameShape(QFrame::VLine);
    m_line->hide();
    m_btnUndock = new QToolButton(m_frameTop);
    m_btnUndock->setObjectName(QStringLiteral("btnUndock"));
    m_btnUndock->setMinimumWidth(61);
    m_btnUndock->setIconSize(QSize(24, 24));
    m_btnUndock->setCheckable(true);
    m_btnUndock->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The form keeps this button hidden and handles no click on it; undockButton() hands it to
    // whoever wants to show and connect it.
    m_btnUndock->hide();
    buttons->addWidget(m_btnHold);
    buttons->addWidget(m_btnReject);
    buttons->addWidget(m_line);
    buttons->addWidget(m_btnUndock);
    top->addLayout(buttons);
    column->addWidget(m_frameTop);

    auto* stackLayout = new QVBoxLayout;
    stackLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    stackLayout->setSpacing(0);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_callAudio = frame("callAudio", m_stack);
    auto* audio = new QVBoxLayout(m_callAudio);
    audio->setContentsMargins(0, 0, 0, 20);
    audio->addStretch(1);
    m_labelAvatar = label("labelAvatar", m_callAudio);
    m_labelAvatar->setFixedSize(120, 120);
    m_labelAvatar->setAlignment(Qt::AlignCenter);
    audio->addWidget(m_labelAvatar, 0, Qt::AlignHCenter);
    // The big caption: one centred line that ends in "..." when the name is wider than the
    // window (a plain label cut it at both edges).
    m_labelPeer = new ElidedLabel(m_callAudio);
    m_labelPeer->setObjectName(QStringLiteral("labelPeer"));
    m_labelPeer->setTextFormat(Qt::PlainText);
    m_labelPeer->setLineLimiter(1);
    m_labelPeer->setMinimumHeight(20);
    // Together with the Ignored policy below, this stops a long name from widening the window. The
    // label takes the width it is given and shortens the text to fit.
    m_labelPeer->setMinimumWidth(1);
    m_labelPeer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_labelPeer->setAlignment(Qt::AlignCenter);
    audio->addWidget(m_labelPeer);
    m_labelTime = label("labelTime", m_callAudio);
    m_labelTime->setMinimumHeight(17);
    m_labelTime->setAlignment(Qt::AlignCenter);
    audio->addWidget(m_labelTime);
    auto* holdRow = new QHBoxLayout;
    holdRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    holdRow->setSpacing(15);
    holdRow->addStretch(1);
    m_lblOnHold = label("lblOnHold", m_callAudio);
    m_lblOnHold->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblCallerHolding = label("lblCallerHolding", m_callAudio);
    m_lblCallerHolding->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    holdRow->addWidget(m_lblOnHold);
    holdRow->addWidget(m_lblCallerHolding);
    holdRow->addStretch(1);
    audio->addLayout(holdRow);
    audio->addStretch(1);
    m_callVideo = frame("callVideo", m_stack);
    auto* video = new QHBoxLayout(m_callVideo);
    video->setSpacing(0);
    video->setContentsMargins(0, 0, 0, 0);
    m_mainVideo = new FrameDisplayer(m_callVideo);
    m_mainVideo->setObjectName(QStringLiteral("mainVideo"));
    video->addWidget(m_mainVideo);
    // The first page added to a stacked widget becomes the current one, so the form starts on the
    // audio page.
    m_stack->addWidget(m_callAudio);
    m_stack->addWidget(m_callVideo);
    stackLayout->addWidget(m_stack);
    // The stretch of 1 gives the spare height to the pages, while the strip and the header keep
    // their fixed heights of 42 and 60.
    column->addLayout(stackLayout, 1);
    // Why the peer's media stopped, or why the call ended; on the audio and the video page.
    m_lblNotice = label("lblMediaNotice", this);
    m_lblNotice->setAlignment(Qt::AlignCenter);
    m_lblNotice->setWordWrap(true);
    m_lblNotice->setContentsMargins(20, 6, 20, 6);
    m_lblNotice->hide();
    column->addWidget(m_lblNotice);

    m_controls = frame("frameControlls", this);
    auto* controls = new QHBoxLayout(m_controls);
    controls->setObjectName(QStringLiteral("layoutControlls"));
    controls->setSpacing(15);
    controls->setContentsMargins(70, 8, 20, 8);
    m_btnMute = controlButton("btnMute", 0xF130, m_controls);
    m_btnMute->setCheckable(true);
    setCheckedGlyph(m_btnMute, 0xF131);
    m_btnCamera = controlButton("btnCameraVideo", 0xF4E2, m_controls);
    m_btnCamera->setCheckable(true);
    m_btnCamera->setPopupMode(QToolButton::InstantPopup);
    setCheckedGlyph(m_btnCamera, 0xF03D);
    m_btnScreen = controlButton("btnScreenVideo", 0xF108, m_controls);
    m_btnScreen->setCheckable(true);
    setCheckedGlyph(m_btnScreen, 0xE163);
    m_btnDial = controlButton("btnDial", 0xF00A, m_controls);
    m_btnChat = controlButton("btnChat", 0xF075, m_controls);
    controls->addStretch(1);
    controls->addWidget(m_btnMute);
    controls->addWidget(m_btnCamera);
    controls->addWidget(m_btnScreen);
    controls->addWidget(m_btnDial);
    controls->addStretch(1);
    controls->addWidget(m_btnChat);
    column->addWidget(m_controls);
}

// Sets the fixed captions, at start and again after a language change. Texts that depend on the
// call, such as m_labelTime and the notice, are left to the methods that follow its state.
void CallProcessForm::retranslate()
{
    setWindowTitle(tr("Form"));
    m_lblOnHold->setText(tr("On Hold"));
    m_lblCallerHolding->setText(tr("Caller is holding"));
    // This caption is seen when the button is checked; unchecked, applyHoldStyle() reduces the
    // button to its icon.
    m_btnHold->setText(tr("Continue"));
    m_btnReject->setText(tr("Hang up"));
    m_btnUndock->setText(tr("Undock"));
    m_btnMute->setText(tr("Audio"));
    m_btnCamera->setText(tr("Camera"));
    m_btnScreen->setText(tr("Screen demo"));
    m_btnDial->setText(tr("Dial"));
    m_btnChat->setText(tr("Chat"));
}

QToolButton* CallProcessForm::undockButton() const
{
    return m_btnUndock;
}

// Logs that an action needing a shown call was asked for without one. The callers return right
// after it, so the request is dropped.
void CallProcessForm::logMissingSession() const
{
    qCritical() << "Internal private field '"
                << "_session"
                << "' equal nullptr!";
}

QLabel* CallProcessForm::peerLabel() const
{
    return m_labelPeer;
}

// Clears both pictures, so that the last frame of one call or resolution does not linger into the
// next.
void CallProcessForm::clearDisplayers()
{
    m_mainVideo->clear();
    m_selfView->clear();
}

// Makes the session the shown call and redraws the form from its present state. A null session is
// logged and leaves the current call in place. It may be called repeatedly for the same session,
// as happens when the user switches back and forth between tabs.
void CallProcessForm::setCall(const QSharedPointer<CallSession>& session)
{
    if (!session) {
        qWarning() << "Session with caller"
                   << "was not found!";
        return;
    }
    // Set before the rest, because showPeer(), updateTime(), updateTabs() and updateGUI() read the
    // call from this member.
    m_session = session;
    m_stoppedElapsedMs = -1;
    // Forgets the previous call's wait for its logged duration. With an empty id
    // takeLoggedDuration() returns at once, so a late record cannot overwrite the time of the call
    // now shown.
    m_finishedCallId.clear();
    m_finishedManager.clear();
    clearDisplayers();
    // Refreshed from the source upwards: the filters pick rows by their place in the sorted order,
    // so that order has to be settled first.
    m_sortProxy->invalidate();
    m_mainTabs->invalidate();
    m_sideTabs->invalidate();
    m_sidePanel->resizeByContent();
    m_lblOnHold->setVisible(session->hasHold());
    m_lblCallerHolding->setVisible(session->hasIncomingHold());
    // Video in either direction selects the video page, but a hold from either side overrides that
    // in the next step: a call with incoming video that is on hold opens on the audio page.
    m_stack->setCurrentWidget(session->hasIncomingVideo() || session->hasOutputVideo() ? m_callVideo : m_callAudio);
    if (session->hasHold() || session->hasIncomingHold())
        m_stack->setCurrentWidget(m_callAudio);
    m_btnScreen->setChecked(false);
    m_btnCamera->setChecked(session->hasOutputVideo());
    showPeer();
    // Unique because the session may have been shown before; a second connection would run the
    // slot twice per signal.
    connect(session.data(), &CallSession::peerChanged, this, &CallProcessForm::onPeerChanged, Qt::UniqueConnection);
    connect(session.data(), &CallSession::noticeChanged, this, &CallProcessForm::onNoticeChanged, Qt::UniqueConnection);
    showNotice(session->notice());
    updateTime();
    updateTabs();
    // Comes last so that the state has the final word on the texts: a Started call gets "Call..."
    // over whatever updateTime() wrote, and a Stopped one gets its finish text.
    updateGUI(session->currentState());
}

// Brings the buttons and the strip in line with a call state. The hold and mute connections are
// cut first and made again at the end: otherwise setting the hold button for a call already on
// hold would send another hold() to the store. Since each pass cuts before it connects, one
// connection per button remains.
void CallProcessForm::updateGUI(Calls::CallSessionState state)
{
    disconnect(m_holdConnection);
    disconnect(m_muteConnection);
    CallSessionStorage* store = CallSessionStorage::instance();
    m_btnMute->setChecked(store->isMuted());
    // With a single call there is nothing to switch to, so the strip appears from the second
    // session on.
    m_frameTabs->setVisible(store->sessionCount() > 1);
    const bool hold = m_session && m_session->hasHold();
    switch (state) {
    case Calls::CallSessionState::None:
        break;
    case Calls::CallSessionState::Started:
        m_labelTime->setText(tr("Call..."));
        m_controls->setEnabled(false);
        m_frameTabs->setEnabled(false);
        m_btnHold->setChecked(hold);
        break;
    // Locks the hold button as well, which Started leaves enabled or disabled as it was. The
    // Processed state unlocks the controls, the strip and the hold button together.
    case Calls::CallSessionState::Updated:
        m_controls->setEnabled(false);
        m_frameTabs->setEnabled(false);
        m_btnHold->setEnabled(false);
        break;
    case Calls::CallSessionState::Processed:
        m_controls->setEnabled(true);
        m_frameTabs->setEnabled(true);
        m_btnHold->setEnabled(true);
        m_btnHold->setChecked(hold);
        break;
    case Calls::CallSessionState::Stopped:
        m_controls->setEnabled(false);
        m_frameTabs->setEnabled(false);
        m_btnCamera->setChecked(false);
        m_btnScreen->setChecked(false);
        // Also starts the wait after which the form moves on to another call or asks to be hidden.
        updateGUIByStopCall();
        break;
    }
    // Needed because the toggled signal, whose slot normally restyles the buttons, was
    // disconnected while setChecked() ran.
    applyHoldStyle();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // There may be no current agent; the chat button is then hidden, as it is for an agent without
    // the chats module.
    m_btnChat->setVisible(agent && AgentModules(agent->modules()).hasChats());
    m_muteConnection = connect(m_btnMute, &QToolButton::toggled, this, &CallProcessForm::onMuteClicked);
    m_holdConnection = connect(m_btnHold, &QToolButton::toggled, this, &CallProcessForm::onHoldClicked);
}

// Lets one of the two neighbouring buttons carry text at a time. Not held: a hold icon beside
// "Hang up" in words. Held: "Continue" in words beside a hang-up icon.
void CallProcessForm::applyHoldStyle()
{
    const bool checked = m_btnHold->isChecked();
    m_btnHold->setToolButtonStyle(checked ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    m_btnReject->setToolButtonStyle(checked ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

// Passes the user's toggle on to the store. The "On Hold" label is not touched here; it follows
// the session's holdChanged signal.
void CallProcessForm::onHoldClicked(bool checked)
{
    applyHoldStyle();
    if (!m_session) {
        logMissingSession();
        return;
    }
    if (checked)
        CallSessionStorage::instance()->hold(m_session);
    else
        CallSessionStorage::instance()->resume(m_session);
}

// Mute belongs to the store and not to one call, which is why updateGUI() reads isMuted() back
// whichever call is shown.
void CallProcessForm::onMuteClicked(bool checked)
{
    CallSessionStorage::instance()->setMute(checked);
}

// Hangs up the shown call from this side. The finish page is built while m_session is still set,
// because it reads the elapsed time, end code, call id and manager from it.
void CallProcessForm::stopCall()
{
    if (!m_session) {
        logMissingSession();
        return;
    }
    clearDisplayers();
    updateGUIByStopCall();
    // The local pointer keeps the session alive while the member is cleared. Clearing it before
    // stop() means that signals about this session no longer match the shown call, so the finish
    // page is not built a second time.
    const QSharedPointer<CallSession> session = m_session;
    m_session.reset();
    CallSessionStorage::instance()->stop(session);
}

// Turns the form into the finish page of the shown call. Both ways of ending lead here: stopCall()
// for a hang-up in this window, and the store's signals for other endings.
void CallProcessForm::updateGUIByStopCall()
{
    m_stack->setCurrentWidget(m_callAudio);
    m_lblOnHold->hide();
    m_lblCallerHolding->hide();
    // A finished call holds nothing: its hold button offers no "Continue" (and unchecking it
    // here resumes nothing: the button's command waits for the next updateGUI()).
    disconnect(m_holdConnection);
    m_btnHold->setChecked(false);
    m_btnHold->setEnabled(false);
    applyHoldStyle();
    SDP::SIPCode endCode = SDP::SIPCode::OK;
    // Without a session, the elapsed time stored earlier is kept and the end code remains OK, so
    // the text below is a duration.
    if (m_session) {
        m_stoppedElapsedMs = m_session->elapsedMs();
        endCode = m_session->endCode();
    }
    m_secondTick->stop();
    // A call that never connected says why, not that it lasted no time.
    const bool connected = m_stoppedElapsedMs >= 0;
    // An elapsed time below 0 means the call never connected. With -1 and BusyHere the text is
    // "Busy"; with -1 and a code not named here, the value is raised to 0 and a duration of 00:00
    // is shown.
    if (!connected && endCode == SDP::SIPCode::Decline)
        m_labelTime->setText(tr("Declined"));
    else if (!connected && (endCode == SDP::SIPCode::BusyHere || endCode == SDP::SIPCode::BusyEverywhere))
        m_labelTime->setText(tr("Busy"));
    else
        showFinishedDuration(qMax<qint64>(0, m_stoppedElapsedMs));
    // The session's clock runs from this side's answer to this side's end; the server's call
    // log from its "connected" to its "disconnected", which the history row gives. That span is
    // the call's duration: once its record comes, the window tells it too (it had said 01:32
    // beside a row of "1 min 34 sec").
    m_finishedCallId.clear();
    m_finishedManager.clear();
    // The log is consulted for a connected call that has both an id and a manager; without them
    // the session's own duration stands.
    if (connected && m_session && !m_session->callId().isEmpty() && m_session->manager()) {
        m_finishedCallId = m_session->callId();
        m_finishedManager = m_session->manager();
        connect(m_finishedManager.data(), &CallManager::callHistoryReceived, this, &CallProcessForm::takeLoggedDuration,
            Qt::UniqueConnection);
        // Asked once straight away, as the record may already be there. If it is not,
        // callHistoryReceived calls the same method later.
        takeLoggedDuration();
    }
    // The form is the timer's context object, so nothing runs if it is destroyed during the wait.
    // Whether sessions remain is asked after the wait, which takes in calls that arrived or ended
    // meanwhile. With none left, the form asks to be hidden before it announces that the calls are
    // over.
    QTimer::singleShot(FinishDisplayMs, Qt::CoarseTimer, this, [this]() {
        CallSessionStorage* store = CallSessionStorage::instance();
        if (!store->hasSessions()) {
            Q_EMIT hideRequested();
            m_session.reset();
            Q_EMIT allCallsFinished();
            return;
        }
        setCall(store->firstSession());
    });
}

void CallProcessForm::showFinishedDuration(qint64 ms)
{
    // The header ends on the duration the finish text gives.
    m_lblCallTime->setText(callTimeText(ms));
    m_labelTime->setText(tr("Call finished. Call duration was %1").arg(callTimeText(ms)));
}

// Replaces the displayed duration with the one from the call log, if it is there. A logged 94
// seconds becomes 94 * 1000 = 94000 ms and reads 01:34; a negative value counts as 0. Without a
// record the id is kept, so the next callHistoryReceived tries again.
void CallProcessForm::takeLoggedDuration()
{
    if (m_finishedCallId.isEmpty() || !m_finishedManager)
        return;
    if (const std::optional<qint64> seconds = m_finishedManager->connectedSecondsOf(m_finishedCallId)) {
        m_stoppedElapsedMs = qMax<qint64>(0, *seconds) * 1000;
        showFinishedDuration(m_stoppedElapsedMs);
        // Ends the search: later history signals find an empty id and return at the first check.
        m_finishedCallId.clear();
    }
}

// The raw pointer is compared by address and not dereferenced here.
void CallProcessForm::onCallStateChanged(CallSession* session, Calls::CallSessionState state)
{
    // Calls that are not shown (a ringing one, one just hung up here) change nothing.
    if (m_session && session == m_session.data())
        updateGUI(state);
}

// The strip is brought up to date whichever call ended, since the number of sessions may have
// changed. The finish page is for the shown call, and its reason comes from the session's
// endCode(), not from the signal's argument. After stopCall() m_session is null, so the call hung
// up there gets no further than the strip.
void CallProcessForm::onCallFinished(const QSharedPointer<CallSession>& session, const SDP::SIPCode&)
{
    m_frameTabs->setVisible(CallSessionStorage::instance()->sessionCount() > 1);
    placeSelfView();
    updateTabs();
    if (session && session == m_session) {
        clearDisplayers();
        updateGUIByStopCall();
    }
}

// Writes the elapsed time and plans the next update. The store's tick, m_secondTick, setCall() and
// onCallStarted() all lead here; extra calls do no harm, since starting a running timer replaces
// its pending timeout.
void CallProcessForm::updateTime()
{
    if (!m_session) {
        logMissingSession();
        return;
    }
    // A stopped call keeps its finish text; writing the time here would replace "Declined" or the
    // final duration.
    if (m_session->currentState() == Calls::CallSessionState::Stopped) {
        m_secondTick->stop();
        return;
    }
    // The next wait is what is left of the current second plus 1 ms, to land just past the turn.
    // At 61250 ms it is 1000 - 250 + 1 = 751 ms, so the next update comes at about 62001 ms and
    // reads 01:02. Below 0 the clock has not started and the timer stops.
    const qint64 elapsed = m_session->elapsedMs();
    const QString text = callTimeText(elapsed);
    m_lblCallTime->setText(text);
    // A Started call without a time yet keeps its "Call..." text; the empty string goes to the
    // header label alone.
    if (m_session->currentState() != Calls::CallSessionState::Started || !text.isEmpty())
        m_labelTime->setText(text);
    // Next when the call's own second turns, so that the time shown is the call's duration.
    if (elapsed >= 0)
        m_secondTick->start(int(1000 - elapsed % 1000) + 1);
    else
        m_secondTick->stop();
}

// Places the dialer centred above the button. With the button's right edge at 459, a button width
// of 60 and a dialer width of 200, x is 459 - 30 - 100 = 329. The y value goes up by both heights,
// so the dialer's lower edge lies just above the button.
void CallProcessForm::onDialClicked()
{
    const QPoint corner = m_btnDial->mapToGlobal(m_btnDial->rect().bottomRight());
    m_dialer->showPopover(QPoint(corner.x() - m_btnDial->width() / 2 - m_dialer->width() / 2,
        corner.y() - m_btnDial->height() - m_dialer->height()));
}

// Translates a key into its DTMF number: '0' to '9' give 0 to 9, '*' gives 10 and '#' gives 11.
// Other characters leave the code at -1 and are dropped, as are keys pressed while no call is
// shown.
void CallProcessForm::onDtmf(QChar character)
{
    if (!m_session)
        return;
    int code = -1;
    if (character == QLatin1Char('*'))
        code = 10;
    else if (character == QLatin1Char('#'))
        code = 11;
    else if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
        code = character.unicode() - '0';
    if (code < 0)
        return;
    m_session->sendDTMF(SDP::DTMFCode(code));
}

// Serves both video buttons and tells them apart by sender(), so it has to be reached through a
// signal; a direct call finds no button and returns. By the time clicked arrives the button has
// already flipped, so isChecked() is the state the user wants.
void CallProcessForm::onVideoButtonClicked()
{
    auto* button = qobject_cast<QFontIconButton*>(sender());
    if (!button || !m_session)
        return;
    if (button->isChecked()) {
        if (button == m_btnCamera) {
            // Camera and screen exclude each other. Unchecking the other button emits no clicked,
            // so it does not run disableVideo() on the video about to start.
            m_btnScreen->setChecked(false);
            m_session->enableCameraVideo();
        } else {
            m_btnCamera->setChecked(false);
            m_session->enableScreenVideo();
        }
    } else {
        m_session->disableVideo();
    }
}

// Rebuilds the picture for new resolutions; a width or height below 1 means no video in that
// direction. Received video has priority for the large picture, with the sent one in the self
// view. If video is sent but not received, the sent one takes the large picture: in 0x0 and out
// 640x480 shows 640x480 there and hides the self view.
void CallProcessForm::onVideoViewProcess(const QSize& in, const QSize& out)
{
    auto* session = qobject_cast<CallSession*>(sender());
    LIB_ASSERT(session, "callSession");
    if (!session || session != m_session.data())
        return;
    qInfo() << "Video resolutions changed"
            << "IN:" << in << "OUT:" << out;
    // The old connections go before new ones are made. Otherwise a frame would be drawn twice, or
    // sent frames would still reach the main picture after received video took it over.
    for (const QMetaObject::Connection& connection : qAsConst(m_frameConnections))
        disconnect(connection);
    m_frameConnections.clear();
    const bool inValid = in.width() >= 1 && in.height() >= 1;
    const bool outValid = out.width() >= 1 && out.height() >= 1;
    clearDisplayers();
    m_mainVideo->setMaximumHeight(m_callVideo->height());
    // Leaves m_frameConnections empty, which updatePage() later takes as having no video to show.
    if (!inValid && !outValid) {
        m_stack->setCurrentWidget(m_callAudio);
        return;
    }
    m_stack->setCurrentWidget(m_callVideo);
    m_mainVideo->setVisible(true);
    if (inValid) {
        m_mainVideo->setResolution(in);
        m_frameConnections.append(
            connect(session, &CallSession::receivedVideoFrame, m_mainVideo, &FrameDisplayer::displayRgb));
        if (outValid) {
            m_selfView->setResolution(out);
            m_frameConnections.append(
                connect(session, &CallSession::sendedVideoFrame, m_selfView, &FrameDisplayer::displayRgb));
            m_selfView->show();
            m_selfView->raise();
        } else {
            m_selfView->hide();
        }
    } else {
        m_mainVideo->setResolution(out);
        m_frameConnections.append(
            connect(session, &CallSession::sendedVideoFrame, m_mainVideo, &FrameDisplayer::displayRgb));
        m_selfView->hide();
    }
    // The video page was chosen from the sizes alone; this step goes back to the audio page if the
    // call is on hold.
    updatePage();
}

// Puts the self view in the upper right corner, 5 pixels from both edges. At the initial width of
// 776 its x is 776 - 165 - 5 = 606. The form's width can stand in for the page's, as the layouts
// around the page have no side margins.
void CallProcessForm::placeSelfView()
{
    m_selfView->move(width() - m_selfView->width() - 5, 5);
}

// The sender is checked because onCallStarted() connects each started session, shown or not. The
// label is set first, then the page, which depends on the hold in both directions.
void CallProcessForm::onHoldChanged(bool on)
{
    if (sender() != m_session.data())
        return;
    m_lblOnHold->setVisible(on);
    updatePage();
}

void CallProcessForm::onPeerChanged(CallSession* session)
{
    if (session == m_session.data())
        showPeer();
}

// Fills in both avatars, both name labels and the window title from the shown call's peer. Without
// a peer the avatars become empty pixmaps and the title stays as it is.
void CallProcessForm::showPeer()
{
    const QSharedPointer<Peer> peer = m_session ? m_session->peer() : QSharedPointer<Peer>();
    AvatarStorage* avatars = AvatarStorage::instance();
    m_lblAvatarSmall->setPixmap(peer ? avatars->avatarOf(peer, QSize(45, 45)) : QPixmap());
    m_labelAvatar->setPixmap(peer ? avatars->avatarOf(peer, QSize(120, 120)) : QPixmap());
    const QString name = Calls::callerCaption(peer);
    m_lblCallerName->setText(name);
    m_labelPeer->setText(name);
    // The title names the address too ("Name <address>"): the caption alone would hide whom
    // the call is with once a name is known.
    if (QWidget* top = window(); top && peer) {
        // A separate Peer is made for the title, so that setting its display name does not change
        // the one the session shares.
        Peer titled(peer->getPeer());
        // If the caption is just the address, apart from letter case and bidi controls, the
        // display name is left empty so the title does not repeat it. A caption "Reception" for
        // address "100" differs and is used as the name.
        const bool named = WithoutBidiControls(name).compare(peer->getPeer(), Qt::CaseInsensitive) != 0;
        titled.setDisplayName(named ? name : QString());
        top->setWindowTitle(titled.toQString());
    }
}

void CallProcessForm::onNoticeChanged(const QString& notice)
{
    if (sender() == m_session.data())
        showNotice(notice);
}

// An empty notice hides the label, so it takes no room in the column.
void CallProcessForm::showNotice(const QString& notice)
{
    m_lblNotice->setText(notice);
    m_lblNotice->setVisible(!notice.isEmpty());
}

void CallProcessForm::onIncomingHoldChanged(bool on)
{
    if (sender() != m_session.data())
        return;
    m_lblCallerHolding->setVisible(on);
    updatePage();
}

// Chooses the page anew after a hold or resolution change. The video page needs three things at
// once: no hold from either side, at least one frame connection, and video in some direction.
// Without the frame connection the page would have no source to draw from.
void CallProcessForm::updatePage()
{
    if (!m_session)
        return;
    // A held call sends no video: its page tells who holds it instead of a frozen picture.
    const bool held = m_session->hasHold() || m_session->hasIncomingHold();
    const bool video = !m_frameConnections.isEmpty() && (m_session->hasIncomingVideo() || m_session->hasOutputVideo());
    m_stack->setCurrentWidget(!held && video ? m_callVideo : m_callAudio);
}

// Runs for a started call even if it is not the one shown, so that its video and hold signals are
// connected; their slots filter by sender.
void CallProcessForm::onCallStarted(const QSharedPointer<CallSession>& session)
{
    if (!session)
        return;
    // The shown call's time counts from here (its media have started).
    if (session == m_session)
        updateTime();
    m_btnCamera->setChecked(false);
    m_btnCamera->setChecked(session->hasOutputVideo());
    m_frameTabs->setVisible(CallSessionStorage::instance()->sessionCount() > 1);
    placeSelfView();
    updateTabs();
    // With unique connections, a repeated callStarted for the same session adds no second run of
    // these slots.
    const auto unique = Qt::UniqueConnection;
    connect(session.data(), &CallSession::videoResolutionChanged, this, &CallProcessForm::onVideoViewProcess, unique);
    connect(session.data(), &CallSession::holdChanged, this, &CallProcessForm::onHoldChanged, unique);
    connect(session.data(), &CallSession::incomingHoldChanged, this, &CallProcessForm::onIncomingHoldChanged, unique);
}

// Divides the calls between strip and side panel by the strip's present width. With 650 pixels and
// five calls, 3 go to the strip and 2 to the panel, and since 3 < 5 the button that opens the
// panel appears. A strip narrower than 200 pixels gives 0, which leaves the calls to the panel.
void CallProcessForm::updateTabs()
{
    const int fit = m_tabsView->width() / TabWidth;
    m_mainTabs->setFilter(CallItemFilterProxy::Leading, fit);
    m_sideTabs->setFilter(CallItemFilterProxy::Remaining, fit);
    m_btnAdditional->setVisible(fit < m_sortProxy->rowCount());
    m_sidePanel->resizeByContent();
    QItemSelectionModel* selection = m_tabsView->selectionModel();
    if (!selection)
        return;
    // The call's row is carried from the store's model through the sort proxy and then the filter.
    // A call in the side panel has no row in the strip, so the index comes out invalid and the
    // selection is cleared. Selecting from code emits no clicked, so it does not lead back into
    // setCall().
    const QModelIndex source = m_session ? CallSessionStorage::instance()->model()->index(m_session) : QModelIndex();
    const QModelIndex tab = m_mainTabs->mapFromSource(m_sortProxy->mapFromSource(source));
    if (tab.isValid())
        selection->select(tab, QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
}

// If the row carries no session, setCall() receives null, logs it and keeps the current call.
void CallProcessForm::onMainTabsCallChanged(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    setCall(index.data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>());
}

// Opens the panel under the strip with their right edges in line. bottomRight() is the last pixel
// inside the strip, hence the width less 1: with that pixel at 775 and a panel 200 wide, x is 576
// and the panel covers 576 to 775.
void CallProcessForm::onAdditionalTabOpenClick()
{
    const QPoint corner = m_frameTabs->mapToGlobal(m_frameTabs->rect().bottomRight());
    m_sidePanel->move(corner.x() - (m_sidePanel->width() - 1), corner.y() + 1);
    m_sidePanel->show();
}

void CallProcessForm::onAdditionalTabsCallChanged(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The session is taken out of the index first, because the re-sort below can make the index
    // stale.
    const auto session = index.data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>();
    if (!session)
        return;
    // Marks the call as recently used before invalidate(), so that the new activity is in place
    // when the rows are sorted again.
    session->updateLastActivity();
    m_sortProxy->invalidate();
    m_sidePanel->hide();
    setCall(session);
}

// A plain QWidget subclass does not paint a style sheet's background or border by itself; drawing
// PE_Widget through the style does it.
void CallProcessForm::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The form's size decides where the self view sits, how tall the main picture may become and how
// many tabs fit, so these are worked out again.
void CallProcessForm::resizeEvent(QResizeEvent* event)
{
    placeSelfView();
    m_mainVideo->setMaximumHeight(m_callVideo->height());
    updateTabs();
    QWidget::resizeEvent(event);
}

// The layout gives the children their sizes when the window is shown. Values computed earlier from
// m_tabsView and m_callVideo may rest on other sizes, so they are computed again here.
void CallProcessForm::showEvent(QShowEvent* event)
{
    placeSelfView();
    m_mainVideo->setMaximumHeight(m_callVideo->height());
    updateTabs();
    QWidget::showEvent(event);
}

// Qt sends LanguageChange when a translator is installed or removed, which lets the captions
// change without rebuilding the form.
void CallProcessForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
