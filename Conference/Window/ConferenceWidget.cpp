/*
 * Drives one conference from the choice of devices to the teardown, in a window that can be docked
 * or undocked. startConferenceProcess shows the selector, onDevicesSelected sends the request, and
 * the server's joined event creates _session, whose presence is what counts as an active
 * conference. From then on server events enter through onConfEvent and become tiles and consumers,
 * while the toolbar steers one audio and one video producer. Every ending runs through
 * clearingConferenceResources, whose order must hold. Late answers and timers that could end a
 * conference compare _leaveCount first, so they cannot end a later one.
 */
#include "Conference/Window/ConferenceWidget.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/Media/VideoMediaObject.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/Events/ChatEvents.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Conference/MediaSoup/ConsumerListener.h"
#include "Conference/Panels/ConferenceChat.h"
#include "Conference/Panels/ConferenceMemberView.h"
#include "Conference/Widgets/LeaveConferenceWidget.h"
#include "Conference/Widgets/MediaDeviceSelector.h"
#include "Conference/Widgets/ScreenShareSelector.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatInviteWidget.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactCompleter.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "LibUi/ContextMenuIcon.h"
#include "LibUi/PopupMenu.h"
#include "LibUi/ToolbarButton.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/Peer.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTime>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

using Glyph = LibFontAwesome::Glyph;

namespace {

const QColor DisabledMediaColor(255, 101, 101);
const QColor EnabledMediaColor(255, 255, 255);

// A missing key and a value that is not a string both give an empty QString, so callers test
// isEmpty() and need no check of the JSON type.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

QJsonObject toQt(const nlohmann::json& value)
{
    return ConferenceJson::toQt(value);
}

nlohmann::json toLibrary(const QJsonObject& object)
{
    return ConferenceJson::fromQt(object);
}

// Converts by writing the array as compact JSON text and parsing that again. The last argument
// turns exceptions off in the parser, so a failure shows up as a discarded value and becomes an
// empty array, not a throw.
nlohmann::json toLibrary(const QJsonArray& array)
{
    const QByteArray compact = QJsonDocument(array).toJson(QJsonDocument::Compact);
    const nlohmann::json parsed = nlohmann::json::parse(compact.constData(), nullptr, false);
    return parsed.is_discarded() ? nlohmann::json::array() : parsed;
}

QString fromUtf8(const std::string& value)
{
    return QString::fromStdString(value);
}

/// How long an ICE restart may wait for the server's new parameters.
constexpr int IceRestartWaitMs = 10000;
/// How long a restarted transport may stay "failed" before the conference is given up (a
/// refused DTLS handshake stays failed whatever ICE does).
constexpr int RecoveryWaitMs = 10000;
/// The side panel's width when it opens (chat or members).
constexpr int SidePanelWidth = 320;

// The height is fixed at 36 by equal limits, while the width may move between the two arguments.
// bottomBarWidth adds up the minimum widths, so a change here also shifts the window width at
// which the bar starts to narrow.
QFontIconButton* iconButton(const QString& name, QWidget* parent, int minWidth, int maxWidth)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(minWidth, 36);
    button->setMaximumSize(maxWidth, 36);
    button->setIconSize(QSize(20, 20));
    return button;
}

// Checked stands for a medium that is on, and the rest of the class reads isChecked() as that
// state. The plain icon shows "off" in red, the checked icon "on" in white.
void mediaButton(QFontIconButton* button, Glyph off, Glyph on)
{
    button->setCheckable(true);
    button->setChecked(false);
    button->setIcon(off, DisabledMediaColor, LibFontAwesome::Style::Solid);
    button->setCheckedIcon(on, EnabledMediaColor, LibFontAwesome::Style::Solid);
}

/// "mm:ss" of a span in milliseconds read as a time of day; empty when out of a day's range.
QString clockText(qint64 elapsedMs)
{
    // QTime covers a single day, so anything outside it is refused before the cast; the largest
    // value let through, 86399999, fits an int. A negative span arises when the start time lies
    // ahead of the local clock.
    if (elapsedMs < 0 || elapsedMs >= 24LL * 3600 * 1000) {
        return QString();
    }
    // For example, 125000 ms is 2 minutes and 5 seconds after midnight and reads "02:05".
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(elapsedMs)).toString(QStringLiteral("mm:ss"));
}

} // namespace

/// The window's form (object names as the style sheet knows them).
class Ui_ConferenceWidget
{
public:
    // These pointers are null until setupUi has run. The widgets and the layout they name get a
    // parent there and go with the window, so deleting the form object frees only the pointers
    // themselves.
    QVBoxLayout* verticalLayout_4 = nullptr;
    QSplitter* splitter = nullptr;
    QFrame* frConference = nullptr;
    QFrame* frameHeader = nullptr;
    QLabel* lbAvatar = nullptr;
    QLabel* lbSubject = nullptr;
    QLabel* lbTime = nullptr;
    LibUi::ToolbarButton* tbFullscreen = nullptr;
    LibUi::ToolbarButton* tbView = nullptr;
    LibUi::ToolbarButton* tbUndock = nullptr;
    ConferenceGrid* grid = nullptr;
    QFrame* frBottomPanel = nullptr;
    QFontIconButton* tbMicrophone = nullptr;
    QFontIconButton* tbCamera = nullptr;
    QFontIconButton* tbScreen = nullptr;
    QFrame* frArrowBtn = nullptr;
    QFontIconButton* tbPrev = nullptr;
    QFontIconButton* tbNext = nullptr;
    QFontIconButton* tbChat = nullptr;
    QFontIconButton* tbMembers = nullptr;
    QFontIconButton* tbLeave = nullptr;
    QFrame* frChat = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    ConferenceChat* pgConfChat = nullptr;
    QWidget* pgMembers = nullptr;
    ConferenceMemberView* memberView = nullptr;

    void setupUi(QWidget* window)
    {
        window->setObjectName(QStringLiteral("ConferenceWidget"));
        window->resize(767, 672);
        window->setAutoFillBackground(true);
        verticalLayout_4 = new QVBoxLayout(window);
        verticalLayout_4->setSpacing(0);
        verticalLayout_4->setContentsMargins(0, 0, 0, 0);
        splitter = new QSplitter(Qt::Horizontal, window);
        splitter->setObjectName(QStringLiteral("splitter"));
        splitter->setAutoFillBackground(true);
        verticalLayout_4->addWidget(splitter);

        // A widget created with the splitter as its parent becomes a pane by itself, in order of
        // creation: the conference first, frChat second. openSidePanel passes its two sizes in
        // that same order, so these blocks must not change places.
        frConference = new QFrame(splitter);
        frConference->setObjectName(QStringLiteral("frConference"));
        auto* loMain = new QVBoxLayout(frConference);
        loMain->setSpacing(0);
        loMain->setContentsMargins(0, 0, 0, 0);

        frameHeader = new QFrame(frConference);
        frameHeader->setObjectName(QStringLiteral("frameHeader"));
        frameHeader->setFixedHeight(60);
        auto* header = new QHBoxLayout(frameHeader);
        header->setSpacing(8);
        header->setContentsMargins(16, 0, 16, 0);
        lbAvatar = new QLabel(QStringLiteral("[ avatar ]"), frameHeader);
        lbAvatar->setObjectName(QStringLiteral("lbAvatar"));
        lbAvatar->setFixedSize(36, 36);
        lbAvatar->setAlignment(Qt::AlignCenter);
        header->addWidget(lbAvatar);
        auto* column = new QVBoxLayout();
        column->setSpacing(0);
        column->addStretch();
        lbSubject = new QLabel(QStringLiteral("[ subject ]"), frameHeader);
        lbSubject->setObjectName(QStringLiteral("lbSubject"));
        lbSubject->setFixedHeight(22);
        // Subjects come from the chat and the server; as plain text, any markup in them is shown
        // as typed and not rendered.
        lbSubject->setTextFormat(Qt::PlainText);
        lbSubject->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(lbSubject);
        lbTime = new QLabel(QStringLiteral("[ time ]"), frameHeader);
        lbTime->setObjectName(QStringLiteral("lbTime"));
        lbTime->setFixedHeight(14);
        lbTime->setTextFormat(Qt::PlainText);
        lbTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(lbTime);
        column->addStretch();
        header->addLayout(column);
        header->addStretch();
        tbFullscreen = new LibUi::ToolbarButton(frameHeader);
        tbFullscreen->setObjectName(QStringLiteral("tbFullscreen"));
        header->addWidget(tbFullscreen);
        tbView = new LibUi::ToolbarButton(frameHeader);
        tbView->setObjectName(QStringLiteral("tbView"));
        header->addWidget(tbView);
        auto* horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setSpacing(0);
        horizontalLayout_3->setContentsMargins(5, 8, 5, 8);
        auto* line_2 = new QFrame(frameHeader);
        line_2->setObjectName(QStringLiteral("line_2"));
        line_2->setFrameShape(QFrame::VLine);
        line_2->setFrameShadow(QFrame::Plain);
        line_2->setMaximumHeight(44);
        horizontalLayout_3->addWidget(line_2);
        header->addLayout(horizontalLayout_3);
        tbUndock = new LibUi::ToolbarButton(frameHeader);
        tbUndock->setObjectName(QStringLiteral("tbUndock"));
        // Checkable, because the constructor follows the toggled signal of this button to show or
        // hide the full-screen button.
        tbUndock->setCheckable(true);
        header->addWidget(tbUndock);
        loMain->addWidget(frameHeader);

        grid = new ConferenceGrid(frConference);
        grid->setObjectName(QStringLiteral("grid"));
        // Only the grid has a stretch factor, so it takes all the height that the fixed header and
        // the bottom bar leave over.
        loMain->addWidget(grid, 1);

        frBottomPanel = new QFrame(frConference);
        frBottomPanel->setObjectName(QStringLiteral("frBottomPanel"));
        frBottomPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto* bottom = new QHBoxLayout(frBottomPanel);
        bottom->setSpacing(8);
        bottom->setContentsMargins(16, 8, 16, 8);
        tbMicrophone = iconButton(QStringLiteral("tbMicrophone"), frBottomPanel, 55, 60);
        // With this mode the arrow part opens the device menu, while a click on the rest of the
        // button still toggles the medium.
        tbMicrophone->setPopupMode(QToolButton::MenuButtonPopup);
        tbCamera = iconButton(QStringLiteral("tbCamera"), frBottomPanel, 55, 60);
        tbCamera->setPopupMode(QToolButton::MenuButtonPopup);
        tbScreen = iconButton(QStringLiteral("tbScreen"), frBottomPanel, 36, 60);
        bottom->addWidget(tbMicrophone);
        bottom->addWidget(tbCamera);
        bottom->addStretch();
        bottom->addWidget(tbScreen);
        frArrowBtn = new QFrame(frBottomPanel);
        frArrowBtn->setObjectName(QStringLiteral("frArrowBtn"));
        frArrowBtn->setFixedHeight(36);
        auto* arrows = new QHBoxLayout(frArrowBtn);
        arrows->setSpacing(0);
        arrows->setContentsMargins(0, 0, 0, 0);
        tbPrev = iconButton(QStringLiteral("tbPrev"), frArrowBtn, 36, 36);
        auto* line = new QFrame(frArrowBtn);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedSize(1, 20);
        tbNext = iconButton(QStringLiteral("tbNext"), frArrowBtn, 36, 36);
        arrows->addWidget(tbPrev);
        arrows->addWidget(line);
        arrows->addWidget(tbNext);
        bottom->addWidget(frArrowBtn);
        tbChat = iconButton(QStringLiteral("tbChat"), frBottomPanel, 36, 36);
        // The chat and members buttons are checkable so that clicked carries the new state: true
        // opens the side panel at their page, false closes it.
        tbChat->setCheckable(true);
        tbMembers = iconButton(QStringLiteral("tbMembers"), frBottomPanel, 36, 36);
        tbMembers->setCheckable(true);
        bottom->addWidget(tbChat);
        bottom->addWidget(tbMembers);
        bottom->addStretch();
        // The gap before the leave button gives way before the buttons do in a narrow pane.
        bottom->addSpacerItem(new QSpacerItem(72, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
        tbLeave = iconButton(QStringLiteral("tbLeave"), frBottomPanel, 36, 36);
        bottom->addWidget(tbLeave);
        loMain->addWidget(frBottomPanel);

        frChat = new QFrame(splitter);
        frChat->setObjectName(QStringLiteral("frChat"));
        auto* verticalLayout_2 = new QVBoxLayout(frChat);
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(frChat);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        stackedWidget->setMinimumSize(0, 0);
        verticalLayout_2->addWidget(stackedWidget);
        pgConfChat = new ConferenceChat(stackedWidget);
        pgConfChat->setObjectName(QStringLiteral("pgConfChat"));
        stackedWidget->addWidget(pgConfChat);
        pgMembers = new QWidget(stackedWidget);
        pgMembers->setObjectName(QStringLiteral("pgMembers"));
        auto* verticalLayout_3 = new QVBoxLayout(pgMembers);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        memberView = new ConferenceMemberView(pgMembers);
        memberView->setObjectName(QStringLiteral("memberView"));
        verticalLayout_3->addWidget(memberView);
        verticalLayout_3->addStretch();
        stackedWidget->addWidget(pgMembers);

        retranslateUi(window);
    }

    // Runs once, from setupUi. A change of language while the program runs is handled in
    // changeEvent instead, so a new translated header text has to be added in both places. The
    // title set here lasts until onPeerJoined puts in the conference's subject.
    void retranslateUi(QWidget* window)
    {
        window->setWindowTitle(QCoreApplication::translate("ConferenceWidget", "MainWindow"));
        tbFullscreen->setText(QCoreApplication::translate("ConferenceWidget", "Expand"));
        tbView->setText(QCoreApplication::translate("ConferenceWidget", "View"));
        tbUndock->setText(QCoreApplication::translate("ConferenceWidget", "Undock"));
        for (QFontIconButton* button : { tbMicrophone, tbCamera, tbScreen, tbChat, tbMembers, tbLeave }) {
            button->setText(QString());
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Construction and the account

ConferenceWidget::ConferenceWidget(QWidget* parent)
    : UndockWidget(parent)
    , _ui(new Ui_ConferenceWidget)
{
    _viewGroup = new QActionGroup(this);
    _ui->setupUi(this);

    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setProperty("WidgetType", static_cast<int>(MainSidebar::WidgetType::Conference));
    setUndockButton(_ui->tbUndock);
    // Dragging the handle can shrink a pane to its minimum but not make it vanish; hiding a pane
    // is left to openSidePanel and closeSidePanel, which keep _sidePanelCovers in step.
    _ui->splitter->setChildrenCollapsible(false);

    _ui->tbLeave->setIcon(Glyph(0xF08B));
    _ui->tbNext->setIcon(Glyph(0xF061));
    _ui->tbPrev->setIcon(Glyph(0xF060));
    // The icon font has no "grid 2" picture: the table-cells glyph stands for the view menu.
    _ui->tbView->setFontAwesomeIcon(Glyph(0xF00A), Glyph(0xF00A));
    _ui->tbFullscreen->setFontAwesomeIcon(Glyph(0xF065), Glyph(0xF065));
    // Full screen is offered only while undocked: the toggled handler of tbUndock further down
    // shows this button and hides it again.
    _ui->tbFullscreen->setVisible(false);
    for (LibUi::ToolbarButton* button : { _ui->tbFullscreen, _ui->tbView, _ui->tbUndock }) {
        button->setStylePreset(LibUi::ToolbarButton::StylePreset::OnDark);
    }

    _viewGroup->setExclusive(true);
    _ui->tbView->setMenuButtonDecorative(true);
    auto* viewMenu = new LibUi::PopupMenu(_ui->tbView);
    _ui->tbView->setMenu(viewMenu);
    // One row per view. The titles are only marked for translation here and are translated in the
    // loop below, so a new row needs QT_TRANSLATE_NOOP as well. The grid has to stay first,
    // because startConferenceProcess triggers the first action of the group to begin each
    // conference in that view.
    const struct
    {
        const char* title;
        int glyph;
        ConferenceGrid::ViewType type;
    } views[] = {
        { QT_TRANSLATE_NOOP("ConferenceWidget", "Grid"), 0xF00A, ConferenceGrid::Grid },
        { QT_TRANSLATE_NOOP("ConferenceWidget", "Main and horizontal"), 0xF2D2, ConferenceGrid::MainHorizontal },
        { QT_TRANSLATE_NOOP("ConferenceWidget", "Main and vertical"), 0xF2D2, ConferenceGrid::MainVertical },
    };
    for (const auto& view : views) {
        auto* action = new QAction(LibUi::MakeContextMenuIcon(Glyph(view.glyph)),
            QCoreApplication::translate("ConferenceWidget", view.title), _viewGroup);
        action->setCheckable(true);
        // Copied for the lambda: view refers into a local array that ends with the constructor,
        // while the action lives on.
        const ConferenceGrid::ViewType type = view.type;
        connect(action, &QAction::triggered, this, [this, type]() { _ui->grid->setViewType(type); });
        // The action's parent is _viewGroup, so the menu only shows it.
        viewMenu->addActionWithoutOwnership(action);
    }

    _audioMenu = new QMenu(this);
    _cameraMenu = new QMenu(this);
    _microphoneGroup = new QActionGroup(this);
    _speakerGroup = new QActionGroup(this);
    _cameraGroup = new QActionGroup(this);
    // Picking a device unchecks the one before it. Microphones and speakers share one menu but
    // need groups of their own, or choosing a speaker would uncheck the microphone.
    for (QActionGroup* group : { _microphoneGroup, _speakerGroup, _cameraGroup }) {
        group->setExclusive(true);
    }
    mediaButton(_ui->tbMicrophone, Glyph(0xF131), Glyph(0xF130));
    _ui->tbMicrophone->setMenu(_audioMenu);
    mediaButton(_ui->tbCamera, Glyph(0xF4E2), Glyph(0xF03D));
    _ui->tbCamera->setMenu(_cameraMenu);
    // The icon font has no struck-through display: off is the display glyph in the off colour.
    mediaButton(_ui->tbScreen, Glyph(0xE163), Glyph(0xE163));

    _ui->frChat->hide();
    _ui->tbChat->setIcon(Glyph(0xF27A));
    _ui->tbMembers->setIcon(Glyph(0xF0C0));

    // Voice is polled five times a second and the clock is redrawn once a second. Both timers
    // start in onPeerJoined and stop at the head of the teardown.
    _voiceActivityTimer.setInterval(200);
    _durationTimer.setInterval(1000);

    connect(_ui->grid, &ConferenceGrid::framesShown, this, &ConferenceWidget::onFramesShown);
    connect(_ui->grid, &ConferenceGrid::framesHidden, this, &ConferenceWidget::onFramesHidden);
    // Microphone and camera follow toggled, so a setChecked in code runs their handlers too;
    // onScreenEnabledChanged relies on that to turn the camera off. The screen button follows
    // clicked, so setting it in code changes only its look, and whoever does so calls
    // onScreenEnabledChanged by hand where the sharing itself must change.
    connect(_ui->tbMicrophone, &QAbstractButton::toggled, this, &ConferenceWidget::onMicrophoneEnabledChanged);
    connect(_ui->tbCamera, &QAbstractButton::toggled, this, &ConferenceWidget::onCameraEnabledChanged);
    connect(_ui->tbScreen, &QAbstractButton::clicked, this, &ConferenceWidget::onScreenClicked);
    connect(_ui->tbLeave, &QAbstractButton::clicked, this, &ConferenceWidget::onLeaveClicked);
    connect(_ui->tbChat, &QAbstractButton::clicked, this, &ConferenceWidget::onChatClicked);
    connect(_ui->tbMembers, &QAbstractButton::clicked, this, &ConferenceWidget::onMembersClicked);
    // The close buttons of the two side pages click the matching toolbar button, so the checked
    // state and the panel change together along one path.
    connect(_ui->memberView, &ConferenceMemberView::closeClicked, _ui->tbMembers, &QAbstractButton::click);
    connect(_ui->pgConfChat, &ConferenceChat::closeClicked, _ui->tbChat, &QAbstractButton::click);
    connect(_ui->pgConfChat, &ConferenceChat::jumpToOriginalMessage, this, &ConferenceWidget::jumpToOriginalMessage);
    connect(_ui->pgConfChat, &ConferenceChat::forwardMessagesToChat, this, &ConferenceWidget::forwardMessagesToChat);
    connect(_ui->tbNext, &QAbstractButton::clicked, _ui->grid, &ConferenceGrid::nextPage);
    connect(_ui->tbPrev, &QAbstractButton::clicked, _ui->grid, &ConferenceGrid::previousPage);
    // The exclusive or flips the full-screen bit and leaves the other window states, such as
    // maximised, as they are.
    connect(_ui->tbFullscreen, &LibUi::AbstractButton::clicked, this,
        [this]() { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    connect(_ui->tbUndock, &LibUi::AbstractButton::toggled, this, [this](bool undocked) {
        _ui->tbFullscreen->setVisible(undocked);
        // Docked again (the window's state was saved as it left the screen): the next
        // undocking restores it anew.
        if (!undocked) {
            _windowStateRestored = false;
        }
    });
    connect(_ui->grid, &ConferenceGrid::viewChanged, this, &ConferenceWidget::updateArrows);
    connect(_ui->grid, &ConferenceGrid::displayersCountChanged, this, &ConferenceWidget::updateArrows);
    connect(_ui->memberView, &ConferenceMemberView::inviteClicked, this, &ConferenceWidget::onInviteClicked);
    // The member list names people by the same rule as the tiles. When the view has no own name
    // for a person, the name is looked up here from the account or the chat's members.
    _ui->memberView->setCaptionRule([this](const QString& address, const QString& ownName) {
        return captionOf(address, ownName.isEmpty() ? ownNameOf(address) : ownName);
    });
    connect(&_voiceActivityTimer, &QTimer::timeout, this, &ConferenceWidget::onVoiceActivity);
    connect(&_durationTimer, &QTimer::timeout, this, &ConferenceWidget::onConferenceTimeTimeout);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &ConferenceWidget::onAgentChanged);
    // Catches resizes of the bar that come without a resize of the window, as when the side panel
    // opens or the splitter is dragged; eventFilter then calls updateArrows.
    _ui->frBottomPanel->installEventFilter(this);
    updateArrows();
    // The signal connected above tells of changes only, so the account that is current already is
    // taken by a direct call.
    onAgentChanged();
    registerAccess();
}

// The order matters. The window state is saved while the window still shows, and the conference is
// torn down while the form still exists, because the teardown stops timers, removes tiles from the
// grid and updates the member view. Only then is the form deleted.
ConferenceWidget::~ConferenceWidget()
{
    if (isVisible()) {
        saveWindowState();
    }
    unregisterAccess();
    // The conference's resources go before the WebRTC threads: the teardown runs here too,
    // in its order, when the window goes while a conference is active.
    clearingConferenceResources();
    clearAgentConnections();
    delete _ui;
    _ui = nullptr;
}

// Takes over the current account with its contacts and chat managers, and moves the signal
// connections to it. Nothing changes while a conference runs; leaveConference calls this method
// again when the session is gone, so a switch made in between is not lost.
void ConferenceWidget::onAgentChanged()
{
    if (hasActiveConference()) {
        return;
    }
    clearAgentConnections();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // With no account the three pointers are cleared, and the methods that use them fall back:
    // captions do without contacts and no request is sent.
    if (!agent) {
        _agent = nullptr;
        _contactsManager = nullptr;
        _chatManager = nullptr;
        return;
    }
    _agent = agent;
    _contactsManager = agent->getPlugin<ContactsManager>();
    _chatManager = agent->getPlugin<ChatV2::ChatManager>();
    makeAgentConnections();
}

// Each connection is kept in _agentConnections so that clearAgentConnections can undo exactly
// these. leaveConference runs onAgentChanged even when the account is the same, and without the
// list every conference would add another set, so that one server event would be handled several
// times.
void ConferenceWidget::makeAgentConnections()
{
    if (_agent) {
        _agentConnections.append(connect(
            _agent.data(), &Kestrune::Environment::XIMSSAgent::readyExit, this, &ConferenceWidget::onReadyExit));
    }
    if (_chatManager) {
        ChatV2::ChatManager* manager = _chatManager.data();
        _agentConnections.append(
            connect(manager, &ChatV2::ChatManager::peerJoined, this, &ConferenceWidget::onPeerJoined));
        _agentConnections.append(
            connect(manager, &ChatV2::ChatManager::confEvent, this, &ConferenceWidget::onConfEvent));
        _agentConnections.append(
            connect(manager, &ChatV2::ChatManager::peerDisconnected, this, &ConferenceWidget::onPeerDisconnected));
        _agentConnections.append(
            connect(manager, &ChatV2::ChatManager::chatUpdate, this, &ConferenceWidget::onChatUpdated));
    }
}

void ConferenceWidget::clearAgentConnections()
{
    for (const QMetaObject::Connection& connection : qAsConst(_agentConnections)) {
        disconnect(connection);
    }
    _agentConnections.clear();
}

// The result can be null, for one when no account is set, and each caller in this class tests it
// before sending anything.
ChatV2::ChatManager* ConferenceWidget::currentChatManager() const
{
    if (hasActiveConference()) {
        // The running conference keeps the account it started with.
        return _chatManager.data();
    }
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<ChatV2::ChatManager>() : nullptr;
}

QString ConferenceWidget::conferenceChatName() const
{
    return _chatItem ? _chatItem->chatName() : QString();
}

// ---------------------------------------------------------------------------------------------
// Small queries and window behaviour

bool ConferenceWidget::hasActiveConference() const
{
    // The session alone decides. It is set once its threads have started in onPeerJoined and reset
    // near the end of the teardown. A request still waiting for its answer does not count;
    // _joinRequested stands for that stage.
    return static_cast<bool>(_session);
}

// Empty while a chat has been chosen but no session runs. conferenceChatName differs in that it
// gives the chat's name in both states.
QString ConferenceWidget::chatName() const
{
    return hasActiveConference() ? conferenceChatName() : QString();
}

// Docked, the window is a page of a stack and has to become its current page; undocked, the cast
// gives null and the calls below bring the window forward. The geometry is restored before show(),
// so the window appears in its place at once.
void ConferenceWidget::activateConference()
{
    if (auto* stack = qobject_cast<QStackedWidget*>(parentWidget())) {
        stack->setCurrentWidget(this);
    }
    restoreWindowState();
    show();
    activateWindow();
    raise();
}

void ConferenceWidget::restoreWindowState()
{
    // Only the undocked window has a geometry of its own; it is restored once per undocking.
    if (!isWindow() || _windowStateRestored) {
        return;
    }
    GuiApplicationSettings::instance()->loadSettings(this, QStringLiteral("ConferenceWidget"));
    _windowStateRestored = true;
}

// Saves only a geometry that was restored before. Without the flag, a window hidden ahead of its
// first restore would write its default size over the stored one.
void ConferenceWidget::saveWindowState()
{
    if (isWindow() && _windowStateRestored) {
        GuiApplicationSettings::instance()->saveSettings(this);
    }
}

void ConferenceWidget::setBridge(ChatManagerBridge* bridge)
{
    _ui->pgConfChat->setBridge(bridge);
}

// Pause events name a track by its id, and trackAddedProcess has sorted the ids by kind when the
// tracks were announced. An id found neither here nor in isVideoTrack is unknown, and
// trackPausedProcess then changes nothing.
bool ConferenceWidget::isAudioTrack(const QString& trackId) const
{
    return _audioTrackIds.contains(trackId) || trackId == _selfAudioTrackId;
}

bool ConferenceWidget::isVideoTrack(const QString& trackId) const
{
    return _videoTrackIds.contains(trackId) || trackId == _selfVideoTrackId;
}

// Prompts are laid over this window when it floats and is visible, otherwise over the top-level
// window that holds it. Without a parent this window serves even while hidden, so the result is
// never null. The const_cast is there because a const method hands out its own object as a plain
// widget.
QWidget* ConferenceWidget::overlayParent() const
{
    if (isUndocked() && isVisible() && !parentWidget()) {
        return const_cast<ConferenceWidget*>(this);
    }
    if (parentWidget()) {
        return parentWidget()->window();
    }
    return const_cast<ConferenceWidget*>(this);
}

void ConferenceWidget::changeEvent(QEvent* event)
{
    // The header's buttons in the new language; the window's title (the conference's) stays.
    if (event->type() == QEvent::LanguageChange && _ui) {
        _ui->tbFullscreen->setText(tr("Expand"));
        _ui->tbView->setText(tr("View"));
        _ui->tbUndock->setText(tr("Undock"));
    }
    UndockWidget::changeEvent(event);
}

// Qt does not draw a style sheet's background for a subclass of QWidget on its own; painting
// PE_Widget with the widget's style option does it.
void ConferenceWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ConferenceWidget::closeEvent(QCloseEvent* event)
{
    // The conference is left with the leave button only; closing minimises.
    saveWindowState();
    setWindowState(windowState() | Qt::WindowMinimized);
    // An ignored close event keeps the window open. If it were accepted, the window would be
    // hidden while the session went on sending sound and picture.
    event->ignore();
}

// leaveConference hides the window without a close event, and docking takes it off the screen too,
// so the geometry is saved here as well as in closeEvent.
void ConferenceWidget::hideEvent(QHideEvent* event)
{
    saveWindowState();
    UndockWidget::hideEvent(event);
}

void ConferenceWidget::updateArrows()
{
    const bool paging = !_ui->grid->hiddenFrames().isEmpty();
    _ui->frArrowBtn->setEnabled(paging);
    // A bar too narrow for all its buttons (a narrow pane beside the side panel): first the
    // arrows give their room while they have nothing to page, then the gaps and margins
    // narrow. The buttons themselves keep their sizes.
    auto* bar = static_cast<QBoxLayout*>(_ui->frBottomPanel->layout());
    const int width = _ui->frBottomPanel->width();
    // The idle arrows are left out of this sum: the bar counts as ordinary if everything but them
    // fits at full margins and gaps. With something to page they are counted, and the gaps narrow
    // to make room for them.
    const bool ordinary = width >= bottomBarWidth(paging, 16, 8);
    // Arrows with nothing to page stay in sight, disabled, as long as the bar has room, so the
    // other buttons do not jump when a page comes or goes.
    _ui->frArrowBtn->setVisible(paging || width >= bottomBarWidth(true, 16, 8));
    bar->setSpacing(ordinary ? 8 : 4);
    bar->setContentsMargins(ordinary ? 16 : 8, 8, ordinary ? 16 : 8, 8);
}

// The narrowest width at which the bar holds its buttons. Where no size hint exceeds a button's
// minimum, the six buttons take 55 + 55 + 4 * 36 = 254. With margin 16 and spacing 8 that gives 32
// + 254 + 5 * 8 = 326; with 8 and 4 it gives 16 + 254 + 20 = 290. The arrows add their 73 and one
// more gap.
int ConferenceWidget::bottomBarWidth(bool arrows, int margin, int spacing) const
{
    int width = 2 * margin;
    int count = 0;
    for (QWidget* widget : { static_cast<QWidget*>(_ui->tbMicrophone), static_cast<QWidget*>(_ui->tbCamera),
             static_cast<QWidget*>(_ui->tbScreen), static_cast<QWidget*>(_ui->frArrowBtn),
             static_cast<QWidget*>(_ui->tbChat), static_cast<QWidget*>(_ui->tbMembers),
             static_cast<QWidget*>(_ui->tbLeave) }) {
        if (widget == _ui->frArrowBtn && !arrows) {
            continue;
        }
        // The arrow frame has no minimum width of its own, only the hint from its layout, 36 + 1 +
        // 36, while a button may have a hint above its set minimum. The larger of the two is what
        // the layout has to grant.
        width += qMax(widget->minimumWidth(), widget->minimumSizeHint().width());
        ++count;
    }
    return width + spacing * (count - 1);
}

void ConferenceWidget::resizeEvent(QResizeEvent* event)
{
    UndockWidget::resizeEvent(event);
    // An open side panel follows the window across the width where it stops fitting beside
    // the tiles (a pane made narrower, the window undocked).
    if (_ui->frChat->isVisible() && _sidePanelCovers != !sidePanelFitsBeside()) {
        // Reached only when the panel's present layout is not the one the new width calls for.
        // Other resizes leave the panel alone, so a splitter position chosen by the user lasts
        // until the width crosses that limit.
        openSidePanel();
    }
}

bool ConferenceWidget::sidePanelFitsBeside() const
{
    // The tiles' part keeps its header and its bar whole (the bar at its narrowest).
    const int tiles = qMax(bottomBarWidth(false, 8, 4), _ui->frameHeader->minimumSizeHint().width());
    // If the bar's 290 is the larger need, the panel fits beside the tiles from a window width of
    // 290 + 320 = 610; at 609 it covers them.
    return width() - SidePanelWidth >= tiles;
}

bool ConferenceWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _ui->frBottomPanel && event->type() == QEvent::Resize) {
        updateArrows();
    }
    return UndockWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Starting: the selector, the devices, the request

void ConferenceWidget::createConference(ChatItem* chat)
{
    // The selector has no parent yet. startConferenceProcess takes it over, and either deletes it
    // or hands it to an overlay.
    startConferenceProcess(chat, MediaDeviceSelector::forCreate(nullptr));
}

void ConferenceWidget::joinToConference(ChatItem* chat)
{
    startConferenceProcess(chat, MediaDeviceSelector::forJoin(chat, nullptr));
}

// Common start of creating and joining: the selector already knows which of the two it is, and
// onDevicesSelected asks it through mode(). A refused start, for a null chat or a running
// conference, deletes the selector here, since nobody else holds it; deleting null does nothing.
void ConferenceWidget::startConferenceProcess(ChatItem* chat, MediaDeviceSelector* selector)
{
    if (!chat || !selector || hasActiveConference()) {
        delete selector;
        return;
    }
    // The chat is taken before the user confirms anything, because onDevicesSelected and
    // onPeerJoined both work from _chatItem. Cancelling the selector leaves it set, which starts
    // nothing, as no request has been made.
    setCurrentChat(chat);
    // trigger() checks the action and also reaches the grid through its connection. value(0) gives
    // null for an empty group, where at(0) would not be allowed.
    if (QAction* grid = _viewGroup->actions().value(0)) {
        grid->trigger();
    }
    _ui->lbAvatar->setPixmap(chat->avatar(_ui->lbAvatar->size()));
    // Without this, a chat used earlier would go on putting its new avatar into the header of the
    // present one.
    disconnect(_avatarConnection);
    _avatarConnection = connect(chat, &ChatItem::avatarChanged, this, &ConferenceWidget::onAvatarChanged);

    auto* overlay = new OverlayWidget(selector, overlayParent());
    overlay->setCloseOnOutsideClick(true);
    overlay->setCloseOnEscapePressed(true);
    overlay->setStretchWidth(true);
    overlay->setMaxWidthRelative(0.7f);
    // Connected ahead of the overlay's close on purpose: slots run in the order of connection, and
    // onDevicesSelected still reads lists and choices from the selector.
    connect(selector, &MediaDeviceSelector::continueClicked, this, &ConferenceWidget::onDevicesSelected);
    connect(selector, &MediaDeviceSelector::continueClicked, overlay, &QWidget::close);
    connect(selector, &MediaDeviceSelector::cancelClicked, overlay, &QWidget::close);
    overlay->show();
}

// Copies the lists and choices out of the selector, rebuilds both device menus, sets the toolbar
// and sends the request last. The buttons must be right by then, because the producers made in
// onPeerJoined read them to decide what to start.
void ConferenceWidget::onDevicesSelected(
    const AudioDeviceInfo& microphone, const CameraInfo& camera, const ScreenInfo& screen)
{
    // sender() names the selector only while this runs as the slot of its signal; a plain call
    // finds null and ends here.
    auto* selector = qobject_cast<MediaDeviceSelector*>(sender());
    if (!selector || !_chatItem) {
        return;
    }
    _microphones = selector->microphoneDevices();
    _speakers = selector->speakerDevices();
    _cameras = selector->cameraDevices();
    _sharingQuality = selector->sharingQuality();
    _cursorCapture = selector->cursorCapture();

    // Camera menu.
    _cameraMenu->clear();
    // Clearing the menu does not delete these actions, because the group is their parent. Left in
    // the group, the devices of an earlier conference would pile up. actions() returns a copy of
    // the list, so removing inside the loop does not disturb it.
    for (QAction* action : _cameraGroup->actions()) {
        _cameraGroup->removeAction(action);
        action->deleteLater();
    }
    // With no camera chosen the first one is marked. setCurrentDevices makes the same fallback, so
    // switching the camera on later starts the very one that the menu shows as checked.
    const CameraInfo markedCamera = !camera.deviceId.isEmpty() ? camera : _cameras.value(0);
    if (_cameras.isEmpty()) {
        _ui->tbCamera->setEnabled(false);
        _ui->tbCamera->setIcon(
            Glyph(0xF4E2), ThemeManager::instance()->color(ColorName::FgSelected30), LibFontAwesome::Style::Solid);
    } else {
        for (const CameraInfo& info : qAsConst(_cameras)) {
            auto* action = new QAction(info.description, _cameraGroup);
            action->setCheckable(true);
            action->setChecked(info.deviceId == markedCamera.deviceId && info.description == markedCamera.description);
            // setChecked does not emit triggered, so filling the menu starts nothing; only a
            // choice in the menu does. The device is captured by value, because _cameras is
            // replaced for the next conference and cleared in the teardown.
            connect(action, &QAction::triggered, this, [this, info]() {
                _currentCamera = info;
                onCameraChanged();
            });
            _cameraMenu->addAction(action);
        }
        // Undoes the grey, disabled look that an earlier conference without a camera has left
        // behind.
        _ui->tbCamera->setEnabled(true);
        _ui->tbCamera->setIcon(Glyph(0xF4E2), DisabledMediaColor, LibFontAwesome::Style::Solid);
    }

    // Audio menu: microphones, a separator, speakers.
    _audioMenu->clear();
    // The separator and the entries of both kinds share one menu, so both groups are emptied
    // before either is filled again.
    for (QActionGroup* group : { _microphoneGroup, _speakerGroup }) {
        for (QAction* action : group->actions()) {
            group->removeAction(action);
            action->deleteLater();
        }
    }
    // Index -1 stands for no microphone. The first in the list is then only marked and remembered,
    // as with the camera; it is not switched on.
    const AudioDeviceInfo markedMicrophone
        = microphone.index != -1 ? microphone : _microphones.value(0, AudioDeviceInfo());
    for (const AudioDeviceInfo& info : qAsConst(_microphones)) {
        auto* action = new QAction(QString::fromStdString(info.name), _microphoneGroup);
        action->setCheckable(true);
        action->setChecked(info == markedMicrophone);
        connect(action, &QAction::triggered, this, [this, info]() {
            _currentMicrophone = info;
            onMicrophoneChanged();
        });
        _audioMenu->addAction(action);
    }
    _audioMenu->addSeparator();
    // The selector's signal carries no speaker, so each conference begins with the first one
    // listed. createAudioProducer starts it through onSpeakerChanged.
    const AudioDeviceInfo markedSpeaker = _speakers.value(0, AudioDeviceInfo());
    for (const AudioDeviceInfo& info : qAsConst(_speakers)) {
        auto* action = new QAction(QString::fromStdString(info.name), _speakerGroup);
        action->setCheckable(true);
        action->setChecked(info == markedSpeaker);
        connect(action, &QAction::triggered, this, [this, info]() {
            _currentSpeaker = info;
            onSpeakerChanged();
        });
        _audioMenu->addAction(action);
    }
    if (!_speakers.isEmpty()) {
        _currentSpeaker = markedSpeaker;
    }

    setCurrentDevices(microphone, camera, screen);

    const QString name = _chatItem->chatName();
    // An empty subject is replaced by the chat's display name. It matters only when creating:
    // sendJoinOrCreate does not pass it on for a join.
    const QString subject = selector->subject().isEmpty() ? _chatItem->displayName() : selector->subject();
    // Set before the request leaves, since onPeerJoined drops a joined event that this window has
    // not asked for.
    _joinRequested = true;
    // The selector's create form is its mode 0.
    sendJoinOrCreate(name, subject, selector->mode() != 0, true);
}

// Sends the request and, if retry is set, watches for its refusal. Success needs no handling here,
// because the conference begins with the joined event in onPeerJoined. The second attempt passes
// retry as false and returns before a handler is attached, so there are two attempts at the most.
void ConferenceWidget::sendJoinOrCreate(const QString& name, const QString& subject, bool join, bool retry)
{
    ChatV2::ChatManager* manager = currentChatManager();
    if (!manager) {
        return;
    }
    QFuture<void> request = join ? manager->joinConference(name) : manager->createConference(name, subject);
    if (!retry) {
        return;
    }
    // The answer may come after the window or the manager has gone. The callbacks therefore hold
    // guarded pointers, and copies of the name and subject, and test them first.
    QPointer<ConferenceWidget> self(this);
    QPointer<ChatV2::ChatManager> guardedManager(manager);
    QtPromise::resolve(request).fail([self, guardedManager, name, subject](const ChatV2::ResponseException& error) {
        if (!self) {
            return;
        }
        // This one refusal is told apart by its text. Any other ends the attempt: with
        // _joinRequested cleared, a joined event that still comes in starts nothing.
        if (!guardedManager || error.text() != QLatin1String("peer already exists")) {
            self->_joinRequested = false;
            return;
        }
        // A session of ours that the server still counts: leave it once, then try again once.
        QtPromise::resolve(guardedManager->leaveConference(name, false)).then([self, name, subject]() {
            if (!self || !self->_chatItem) {
                return;
            }
            // Join or create is decided anew from the chat's data, because the conference may have
            // begun or ended while the old session was being left.
            self->sendJoinOrCreate(name, subject, self->_chatItem->info().hasConference(), false);
        });
    });
}

// Sets the buttons to what was chosen, and the current devices to something that can be started: a
// camera or microphone that was not chosen falls back to the first one listed. A screen has no
// such fallback, because its button opens a selector each time it is switched on.
void ConferenceWidget::setCurrentDevices(
    const AudioDeviceInfo& microphone, const CameraInfo& camera, const ScreenInfo& screen)
{
    _ui->tbCamera->setChecked(!camera.deviceId.isEmpty());
    if (!camera.deviceId.isEmpty()) {
        _currentCamera = camera;
    } else if (!_cameras.isEmpty()) {
        _currentCamera = _cameras.first();
    }
    if (screen.id == -1 || screen.type == SharingSourceType::Unknown) {
        _ui->tbScreen->setChecked(false);
    } else {
        _ui->tbScreen->setChecked(true);
        _currentScreen = screen;
    }
    _ui->tbMicrophone->setChecked(microphone.index != -1);
    if (microphone.index != -1) {
        _currentMicrophone = microphone;
    } else if (!_microphones.isEmpty()) {
        _currentMicrophone = _microphones.first();
    }
}

void ConferenceWidget::onAvatarChanged(const QPixmap& avatar)
{
    // Stretched to the label's 36 by 36 whatever the picture's proportions.
    _ui->lbAvatar->setPixmap(avatar.scaled(_ui->lbAvatar->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// ---------------------------------------------------------------------------------------------
// The media session

void ConferenceWidget::onPeerJoined(const QJsonObject& json)
{
    // From here the joined event becomes a running conference: the event is checked, the session
    // started, the window shown, and then the media are built in the order they depend on each
    // other, that is device, transports, producers. A failure along the way ends in failToStart.
    if (hasActiveConference()) {
        qWarning() << "A conference is active already; its joined event is ignored";
        return;
    }
    if (!_joinRequested || !_chatItem || json.value(QStringLiteral("chatName")).toString() != _chatItem->chatName()) {
        // Only the chat the user asked for in this window starts a conference.
        return;
    }
    // One request allows one start; a repeated event finds the flag down and is dropped.
    _joinRequested = false;
    const QJsonValue infoValue = json.value(QStringLiteral("info"));
    const QJsonObject info = infoValue.toObject();
    const QJsonArray transports = info.value(QStringLiteral("transportOptions")).toArray();
    // Both transports must be described: entry 0 is read below as the receiving one and entry 1 as
    // the sending one.
    if (!infoValue.isObject() || transports.size() < 2 || !transports.at(0).isObject()
        || !transports.at(1).isObject()) {
        qWarning() << "Malformed joined event of the conference";
        failToStart(tr("The conference could not be set up: the server's answer was not understood."));
        return;
    }

    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (agent) {
        _agent = agent;
        // For an account peer1@host this keeps "host", which addressOf appends to participants
        // whose name comes without a server. _selfName is compared with the peer names in events
        // to tell the own tracks from the others'.
        _serverName = agent->peer().section(QLatin1Char('@'), 1);
        _selfName = StringUtils::parseNameFromPeer(agent->peer());
    }

    std::unique_ptr<ConferenceMedia::Session> session = ConferenceMedia::createSession();
    // The session is started through a local pointer and becomes _session only on success. After a
    // failure hasActiveConference() is still false, and leaving finds nothing to tear down.
    if (!session || !session->start()) {
        // Never an exit: the user is told and the conference is left.
        qCritical() << "Failed to start webrtc threads!";
        failToStart(tr("The conference's media could not be started."));
        return;
    }
    qInfo() << "WebRTC threads started";
    qInfo() << "WebRTC peer connection factory created";
    _session = std::move(session);
    {
        // Capture threads reach the session through this second pointer, under the mutex, and not
        // through _session. The teardown can thus cut them off first and take the session apart
        // afterwards.
        QMutexLocker locker(&_frameMutex);
        _frameSession = _session.get();
    }
    activateConference();

    _voiceActivityTimer.start();
    // The server's start time lets a late joiner see the conference's real age; without a valid
    // one the clock begins now.
    const QDateTime started = _chatItem->info().conferenceData().started;
    _conferenceStart = started.isValid() ? started.toUTC() : QDateTime::currentDateTimeUtc();
    // The first tick comes a second after the start, so the label is filled by hand once.
    onConferenceTimeTimeout();
    _durationTimer.start();
    const QString subject = _chatItem->info().conferenceData().subject;
    _ui->lbSubject->setText(subject.isEmpty() ? _chatItem->displayName() : subject);
    setWindowTitle(tr("Maerlune | Conference: %1").arg(_ui->lbSubject->text()));

    // The session exists by now, so a refusal by the library, such as loadDevice throwing, goes
    // through failToStart and with it through the full teardown of whatever was built so far.
    try {
        mediasoupclient::Initialize();
        _session->loadDevice(toLibrary(info.value(QStringLiteral("routerRtpCapabilities")).toObject()));
        qInfo() << "Mediasoup device loaded:" << (_session->isDeviceLoaded() ? "true" : "false");

        const QJsonObject recvOptions = transports.at(0).toObject();
        const QJsonObject sendOptions = transports.at(1).toObject();
        _recvTransportId = text(recvOptions, "id");
        _sendTransportId = text(sendOptions, "id");

        // These are known only after the device has loaded, and they are sent before any track is
        // asked for: a mediasoup router needs them to tell what this client can receive.
        const QJsonObject capabilities = toQt(_session->rtpCapabilities());
        qInfo() << "Send RTP capabilities...";
        if (ChatV2::ChatManager* manager = currentChatManager()) {
            manager->sendRtpCapabilities(conferenceChatName(), capabilities);
        }
        // Tracks that were there before us take the same path as those announced later. Their
        // requests carry _recvTransportId, which is why the ids are read above and not when the
        // transports are made.
        for (const QJsonValue& track : info.value(QStringLiteral("tracks")).toArray()) {
            if (track.isObject()) {
                trackAddedProcess(track.toObject());
            }
        }
        // The sending transport has to exist before the producers are made; without it they would
        // return without doing anything.
        createSendTransport(sendOptions);
        createRecvTransport(recvOptions);
        createAudioProducer();
        createVideoProducer();
    } catch (const std::exception& error) {
        qWarning() << "The conference's media session could not be set up:" << error.what();
        failToStart(tr("The conference could not be set up."));
    }
}

// Serves failures before and after the session exists. Without one the teardown is skipped, but
// the window is still hidden and conferenceFinished still emitted, so the rest of the program sees
// the same ending.
void ConferenceWidget::failToStart(const QString& reason)
{
    showNotice(reason);
    // The server counts us in the conference: tell it, then leave locally.
    onLeaveProcess(false);
}

void ConferenceWidget::createSendTransport(const QJsonObject& options)
{
    if (_sendTransport) {
        qWarning() << "Send transport already exists!";
        return;
    }
    qInfo() << "Creating send transport...";
    // The listener is made first and kept in a member, because the transport calls it through a
    // plain pointer for as long as it lives. The teardown accordingly deletes the transport before
    // the listener.
    _sendListener = std::make_unique<SendTransportListener>();
    connect(_sendListener.get(), &SendTransportListener::dtlsReceived, this, &ConferenceWidget::onDtlsReceived);
    connect(_sendListener.get(), &SendTransportListener::failed, this, &ConferenceWidget::onFailed);
    connect(_sendListener.get(), &SendTransportListener::produceRtpParameters, this,
        [this](mediasoupclient::Transport*, const nlohmann::json& rtpParameters, const nlohmann::json& appData) {
            // The transport argument is dropped: producing happens on the sending transport alone,
            // and onProduce takes its id from _sendTransportId.
            onProduce(rtpParameters, appData);
        });
    // Entries missing from the options arrive as an empty id, object or array, and it is left to
    // the library to refuse them; its exception is caught in onPeerJoined.
    _sendTransport.reset(_session->createSendTransport(_sendListener.get(), text(options, "id").toStdString(),
        toLibrary(options.value(QStringLiteral("iceParameters")).toObject()),
        toLibrary(options.value(QStringLiteral("iceCandidates")).toArray()),
        toLibrary(options.value(QStringLiteral("dtlsParameters")).toObject())));
}

void ConferenceWidget::createRecvTransport(const QJsonObject& options)
{
    if (_recvTransport) {
        qWarning() << "Recv transport already exists!";
        return;
    }
    qInfo() << "Creating recv transport...";
    // Same order of lifetimes as for the sending side. There is no produce signal to connect, as
    // nothing is sent over this transport.
    _recvListener = std::make_unique<RecvTransportListener>();
    connect(_recvListener.get(), &RecvTransportListener::dtlsReceived, this, &ConferenceWidget::onDtlsReceived);
    connect(_recvListener.get(), &RecvTransportListener::failed, this, &ConferenceWidget::onFailed);
    _recvTransport.reset(_session->createRecvTransport(_recvListener.get(), text(options, "id").toStdString(),
        toLibrary(options.value(QStringLiteral("iceParameters")).toObject()),
        toLibrary(options.value(QStringLiteral("iceCandidates")).toArray()),
        toLibrary(options.value(QStringLiteral("dtlsParameters")).toObject())));
}

// Both transports report here. The server needs the client's DTLS parameters to complete the
// handshake, and the id tells it which transport they belong to. The direction is worked out for
// the log only.
void ConferenceWidget::onDtlsReceived(mediasoupclient::Transport* transport, const QJsonObject& dtlsParameters)
{
    if (!transport) {
        return;
    }
    const QString id = fromUtf8(transport->GetId());
    const char* direction = transport == _recvTransport.get() ? "recv" : "send";
    qInfo() << "Connecting" << direction << "transport with ID" << id;
    if (ChatV2::ChatManager* manager = currentChatManager()) {
        manager->connectTransport(conferenceChatName(),
            QJsonObject { { QStringLiteral("dtlsParameters"), dtlsParameters }, { QStringLiteral("id"), id } });
    }
}

void ConferenceWidget::onProduce(const nlohmann::json& rtpParameters, const nlohmann::json& appData)
{
    const QJsonObject parameters = toQt(rtpParameters);
    // The kind is taken from the first codec, for example "audio/opus" gives audio. If there are
    // no codecs the text is empty, and the track counts as video.
    const QString mimeType = parameters.value(QStringLiteral("codecs"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QStringLiteral("mimeType"))
                                 .toString();
    const bool audio = mimeType.contains(QLatin1String("audio"));
    QJsonObject data = toQt(appData);
    // Camera and screen share one video track, so video is off only if neither button is checked.
    // A producer is made even for a medium that is off, and the flag below tells the server to
    // treat its track as paused from the start.
    const bool off
        = audio ? !_ui->tbMicrophone->isChecked() : !_ui->tbCamera->isChecked() && !_ui->tbScreen->isChecked();
    if (off) {
        data.insert(QStringLiteral("paused"), true);
    }
    const QString kind = audio ? QStringLiteral("audio") : QStringLiteral("video");
    qInfo() << "Send" << kind << "track...";
    if (ChatV2::ChatManager* manager = currentChatManager()) {
        manager->sendTrack(conferenceChatName(),
            QJsonObject { { QStringLiteral("kind"), kind }, { QStringLiteral("rtpParameters"), parameters },
                { QStringLiteral("transportId"), _sendTransportId }, { QStringLiteral("appData"), data } });
    }
}

// First half of a recovery: the server is asked for new ICE parameters, which come back as an
// "iceParameters" event and go to restartIce. The conference is given up if the request is
// refused, if no parameters come in time or, in restartIce, if the transport stays failed. Reports
// from a transport that is not one of the current two are ignored.
void ConferenceWidget::onFailed(mediasoupclient::Transport* transport)
{
    if (!transport || (transport != _recvTransport.get() && transport != _sendTransport.get())) {
        return;
    }
    const QString id = fromUtf8(transport->GetId());
    const char* direction = transport == _recvTransport.get() ? "recv" : "send";
    qInfo() << "Restarting ICE for" << direction << "transport with ID" << id;
    ChatV2::ChatManager* manager = currentChatManager();
    if (!manager) {
        leaveConference();
        return;
    }
    QPointer<ConferenceWidget> self(this);
    // Copied now and compared later: leaveConference raises the counter, so answers and timers of
    // this conference do nothing in the next one.
    const quint64 count = _leaveCount;
    // Counts the failures of each transport, so that the check in restartIce can tell the failure
    // it watches from a newer one.
    ++_failures[id];
    QtPromise::resolve(manager->restartIce(conferenceChatName(), id)).fail([self, count]() {
        if (self && self->_leaveCount == count) {
            self->leaveLostConference();
        }
    });
    // A server that is gone answers nothing (the request may wait for a connection that does
    // not come back): the restart gets a bounded time, then the conference is left.
    _restartsPending.insert(id);
    // restartIce takes the id out of the set. If the parameters come after 4 seconds, this timer
    // finds the id gone at 10 seconds and does nothing.
    QTimer::singleShot(IceRestartWaitMs, this, [this, id, count]() {
        if (_leaveCount == count && hasActiveConference() && _restartsPending.contains(id)) {
            qWarning() << "No new ICE parameters for transport" << id << "in time; leaving the conference";
            leaveLostConference();
        }
    });
}

// The box is not modal and deletes itself when closed, so the leaving that follows each call goes
// on without waiting for the user. It is laid over the window that overlayParent picks.
void ConferenceWidget::showNotice(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Conference"), text, QMessageBox::Ok, overlayParent());
    box->setObjectName(QStringLiteral("ConferenceError"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Leaves locally at once. onLeaveProcess would tear down only after the server has answered, and
// here that answer may never come.
void ConferenceWidget::leaveLostConference()
{
    showNotice(tr("The connection to the conference was lost."));
    leaveConference();
}

// Second half of a recovery, run when the new parameters arrive. The id must match the stored one
// and its transport must still exist; anything else is logged and dropped.
void ConferenceWidget::restartIce(const QJsonObject& info)
{
    const QString id = text(info, "transportId");
    mediasoupclient::Transport* transport = nullptr;
    if (id == _recvTransportId && _recvTransport) {
        transport = _recvTransport.get();
    } else if (id == _sendTransportId && _sendTransport) {
        transport = _sendTransport.get();
    }
    if (!transport) {
        qWarning() << "Restart ICE: Unknown transport id:" << id;
        return;
    }
    // Taken out first, so the timer set in onFailed no longer counts this transport as waiting.
    _restartsPending.remove(id);
    try {
        transport->RestartIce(toLibrary(info.value(QStringLiteral("iceParameters")).toObject()));
    } catch (const std::exception& error) {
        // A refusal is only logged. The check below still runs and judges by the transport's
        // state, whatever became of the restart.
        qWarning() << "Restart ICE refused:" << error.what();
    }
    // A transport that is still failed a while after its restart (and did not fail anew) does
    // not come back: the user is told, and the conference is left, instead of sitting in a
    // silent conference with its clock running.
    const quint64 count = _leaveCount;
    // Say the transport has failed once, so the count is 1. If it fails again within the ten
    // seconds, the count is 2, this check steps back, and the new failure is followed by its own
    // timers.
    const int failures = _failures.value(id);
    QTimer::singleShot(RecoveryWaitMs, this, [this, id, count, failures]() {
        if (_leaveCount != count || !hasActiveConference() || _failures.value(id) != failures) {
            return;
        }
        // Looked up anew by id instead of captured, because the transport may have been deleted
        // while the timer ran.
        mediasoupclient::Transport* current = nullptr;
        if (id == _recvTransportId) {
            current = _recvTransport.get();
        } else if (id == _sendTransportId) {
            current = _sendTransport.get();
        }
        if (current && current->GetConnectionState() == "failed") {
            qWarning() << "Transport" << id << "did not recover from its failure; leaving the conference";
            showNotice(tr("The media connection to the conference failed and could not be restored. You have "
                          "left the conference."));
            // The server is told this time, unlike in leaveLostConference: what failed is the
            // media connection, and requests may still get through.
            onLeaveProcess(false);
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Local producers and devices

void ConferenceWidget::createAudioProducer()
{
    // The own audio is produced once per conference, and the microphone button later only pauses
    // and resumes it. Without a sending transport the method returns before it touches any device.
    if (_audioProducer) {
        qWarning() << "Audio producer already exists!";
        return;
    }
    if (!_sendTransport) {
        return;
    }
    qInfo() << "Creating audio producer...";
    if (!_producerListener) {
        _producerListener = std::make_unique<ProducerListener>();
    }
    // The others are heard whatever becomes of the own audio.
    onSpeakerChanged();
    try {
        // The sending transport's listener is asked to connect and to produce inside this call.
        // Its signals must therefore be connected by now, and the buttons read in onProduce must
        // be set.
        _audioProducer.reset(
            _session->produceAudio(_sendTransport.get(), _producerListener.get(), nlohmann::json::object()));
    } catch (const std::exception& error) {
        // The conference goes on without the own audio.
        qWarning() << "The audio producer was refused:" << error.what();
    }
    if (!_audioProducer) {
        return;
    }
    _audioProducer->Resume();
    // Recording starts only if the button is on, the same state that onProduce has reported to the
    // server.
    if (_ui->tbMicrophone->isChecked()) {
        startMicrophone(_currentMicrophone);
    }
}

void ConferenceWidget::createVideoProducer()
{
    // A single video producer serves camera and screen sharing alike, and is made even if both are
    // off, so that either can be switched on later by resuming it.
    if (_videoProducer) {
        qWarning() << "Video producer already exists!";
        return;
    }
    if (!_sendTransport) {
        return;
    }
    qInfo() << "Creating video producer...";
    if (!_producerListener) {
        _producerListener = std::make_unique<ProducerListener>();
    }
    try {
        _videoProducer.reset(
            _session->produceVideo(_sendTransport.get(), _producerListener.get(), nlohmann::json::object()));
    } catch (const std::exception& error) {
        // The conference goes on without the own video.
        qWarning() << "The video producer was refused:" << error.what();
    }
    if (!_videoProducer) {
        return;
    }
    // Paused first, so nothing is sent until a source that is switched on resumes it, here or
    // later in one of the two handlers.
    _videoProducer->Pause();
    if (_ui->tbCamera->isChecked()) {
        _videoProducer->Resume();
        startCamera(_currentCamera, AV::VideoMediaObject::storedVideoMode());
    }
    if (_ui->tbScreen->isChecked()) {
        _videoProducer->Resume();
        startScreenSharing(_currentScreen, _sharingQuality, _cursorCapture);
    }
}

// Runs on a capture thread, through the direct connections made below. Either pointer may be null:
// the own tile before its track is announced, both after the teardown has begun. The mutex is held
// while the frame is handed on, so the teardown waits for a frame in progress before it clears the
// pointers.
void ConferenceWidget::onLocalFrame(const QByteArray& i420, const QSize& size)
{
    QMutexLocker locker(&_frameMutex);
    if (_frameSession) {
        _frameSession->sendVideoFrame(i420, size);
    }
    if (_frameTile) {
        _frameTile->displayFrame(i420, size);
    }
}

void ConferenceWidget::startCamera(const CameraInfo& camera, const VideoMode& mode)
{
    // The new device is made before the old one is stopped, so a camera that cannot be opened
    // leaves the running one in place.
    QSharedPointer<AV::IVideoCaptureDevice> device = AV::IVideoCaptureDevice::cameraByInfo(camera, mode);
    if (!device) {
        qWarning() << "Failed to create"
                   << QStringLiteral("CameraInfo(Name: %1, Id: %2)").arg(camera.description, camera.deviceId);
        return;
    }
    stopCamera();
    _cameraDevice = device;
    // Connected before start(), so the first frames are not missed. A direct connection runs
    // onLocalFrame on the thread that emits the frame, and frames do not queue up behind the work
    // of the GUI thread.
    connect(
        device.data(), &AV::IVideoCaptureDevice::frameYuvReady, this,
        [this](const QByteArray& frame, const QSize& size) { onLocalFrame(frame, size); }, Qt::DirectConnection);
    device->start();
}

void ConferenceWidget::stopCamera()
{
    // Moving the pointer out empties the member at once, so a second call finds nothing to stop.
    // The local pointer keeps the device alive until it is stopped and disconnected.
    if (QSharedPointer<AV::IVideoCaptureDevice> device = std::move(_cameraDevice)) {
        device->stop();
        disconnect(device.data(), nullptr, this, nullptr);
    }
}

void ConferenceWidget::startScreenSharing(
    const ScreenInfo& screen, SharingQualityType::Value quality, CursorCaptureType::Value cursor)
{
    // The running share ends before the new one is made, the other way round from startCamera: if
    // the new source fails, nothing is shared.
    stopScreenSharing();
    QSharedPointer<AV::IVideoCaptureDevice> device = AV::IVideoCaptureDevice::screenByInfo(screen, quality, cursor);
    if (!device) {
        qWarning() << "Failed to share the screen" << screen.title;
        return;
    }
    _screenDevice = device;
    connect(
        device.data(), &AV::IVideoCaptureDevice::frameYuvReady, this,
        [this](const QByteArray& frame, const QSize& size) { onLocalFrame(frame, size); }, Qt::DirectConnection);
    device->start();
}

void ConferenceWidget::stopScreenSharing()
{
    if (QSharedPointer<AV::IVideoCaptureDevice> device = std::move(_screenDevice)) {
        device->stop();
        disconnect(device.data(), nullptr, this, nullptr);
    }
}

// This method and the three after it do nothing without a session, so the handlers of menus and
// buttons need no test of their own.
void ConferenceWidget::startMicrophone(const AudioDeviceInfo& device)
{
    if (_session) {
        _session->startMicrophone(device.index);
    }
}

void ConferenceWidget::stopMicrophone()
{
    if (_session) {
        _session->stopMicrophone();
    }
}

void ConferenceWidget::startSpeaker(const AudioDeviceInfo& device)
{
    if (_session) {
        _session->startSpeaker(device.index);
    }
}

void ConferenceWidget::stopSpeaker()
{
    if (_session) {
        _session->stopSpeaker();
    }
}

// A device chosen while the microphone is off is only remembered in _currentMicrophone; switching
// the microphone on starts it.
void ConferenceWidget::onMicrophoneChanged()
{
    if (_ui->tbMicrophone->isChecked() && _currentMicrophone.index != -1) {
        startMicrophone(_currentMicrophone);
    }
}

// There is no button to turn the speaker off, so a choice takes effect at once. Index -1 means
// there is no device to start.
void ConferenceWidget::onSpeakerChanged()
{
    if (_currentSpeaker.index != -1) {
        startSpeaker(_currentSpeaker);
    }
}

// The capture is replaced only while the camera is really sending, that is with the button on and
// the producer running. Otherwise the choice waits in _currentCamera for the next switching on.
void ConferenceWidget::onCameraChanged()
{
    if (_ui->tbCamera->isChecked() && _videoProducer && !_videoProducer->IsPaused()
        && !_currentCamera.deviceId.isEmpty()) {
        startCamera(_currentCamera, AV::VideoMediaObject::storedVideoMode());
    }
}

// Carries the button's state to each place that shows or uses it: the server's track, the local
// producer and recording, the own tile and the member list. The steps for a producer or a tile are
// skipped as long as there is none.
void ConferenceWidget::onMicrophoneEnabledChanged(bool isEnabled)
{
    if (isEnabled) {
        resumeTrack(_selfAudioTrackId);
        if (_audioProducer) {
            _audioProducer->Resume();
            startMicrophone(_currentMicrophone);
        }
    } else {
        pauseTrack(_selfAudioTrackId);
        if (_audioProducer) {
            _audioProducer->Pause();
            stopMicrophone();
        }
    }
    if (_selfDisplayer) {
        _selfDisplayer->setAudioMute(!isEnabled);
        if (!isEnabled) {
            // onVoiceActivity stops updating the tile while the microphone is off, so a mark that
            // is lit now would stay lit if it were not cleared here.
            _selfDisplayer->setVoiceActive(false);
        }
    }
    // An entry is true for someone who can be heard. The own one is only updated here;
    // trackAddedProcess makes it together with the own tile.
    if (!_selfName.isEmpty() && _audioStates.contains(_selfName)) {
        _audioStates.insert(_selfName, isEnabled);
        publishAudioStates();
    }
}

// Camera and screen take turns on one producer, so switching one on switches the other off. During
// such a handover the server's track must stay on, since others would otherwise see the video end;
// each of the two handlers therefore looks at the other's button before it pauses the track.
void ConferenceWidget::onCameraEnabledChanged(bool isEnabled)
{
    if (!_videoProducer) {
        return;
    }
    if (!isEnabled) {
        // A checked screen button here means that sharing is taking over: onScreenEnabledChanged
        // has unchecked the camera and will go on using the track.
        if (!_ui->tbScreen->isChecked()) {
            pauseTrack(_selfVideoTrackId);
            if (_selfDisplayer) {
                _selfDisplayer->setVideoMute(true);
            }
        }
        // The producer is paused in either case. In a handover to the screen,
        // onScreenEnabledChanged resumes it right after this handler returns.
        _videoProducer->Pause();
        stopCamera();
        return;
    }
    // Must come before the screen is switched off below. In a handover the producer is still
    // running here, so nothing is sent; after the block below it would be paused, and the server
    // would be asked to resume a track that never stopped.
    if (_videoProducer->IsPaused()) {
        resumeTrack(_selfVideoTrackId);
    }
    if (_ui->tbScreen->isChecked()) {
        // The screen button has no toggled handler, so its work is called by hand. The camera
        // button is checked already, so that call stops the capture without pausing the server's
        // track.
        _ui->tbScreen->setChecked(false);
        onScreenEnabledChanged(false);
    }
    if (_selfDisplayer) {
        // The own camera picture is shown as in a mirror. Sharing turns this off, as text on a
        // screen would read backwards.
        _selfDisplayer->setHorizontalFlip(true);
        _selfDisplayer->setVideoMute(false);
    }
    // Needed in a handover as well: switching the screen off has just paused the producer.
    _videoProducer->Resume();
    startCamera(_currentCamera, AV::VideoMediaObject::storedVideoMode());
}

// Unchecking ends the sharing at once, while checking only opens the selector; nothing is captured
// until screenSelected leads to onScreenSelected.
void ConferenceWidget::onScreenClicked(bool isChecked)
{
    if (!isChecked) {
        onScreenEnabledChanged(false);
        return;
    }
    auto* selector = new ScreenShareSelector(this);
    auto* overlay = new OverlayWidget(selector, overlayParent());
    overlay->setFillColor(QColor(0, 0, 0, 191));
    overlay->setCloseOnOutsideClick(true);
    overlay->setCloseOnEscapePressed(true);
    overlay->setStretchWidth(false);
    connect(selector, &ScreenShareSelector::screenSelected, this, &ConferenceWidget::onScreenSelected);
    connect(selector, &ScreenShareSelector::cancelClicked, this, &ConferenceWidget::onScreenSelectorCanceled);
    connect(selector, &ScreenShareSelector::screenSelected, overlay, &QWidget::close);
    connect(selector, &ScreenShareSelector::cancelClicked, overlay, &QWidget::close);
    overlay->show();
}

void ConferenceWidget::onScreenSelected(
    const ScreenInfo& device, CursorCaptureType::Value cursorCapture, SharingQualityType::Value sharingQuality)
{
    // Stored first, because onScreenEnabledChanged takes the source, the quality and the cursor
    // choice from these members.
    _currentScreen = device;
    _cursorCapture = cursorCapture;
    _sharingQuality = sharingQuality;
    onScreenEnabledChanged(true);
}

void ConferenceWidget::onScreenSelectorCanceled()
{
    // The click had checked the button before the selector opened. Unchecking it in code emits no
    // clicked, so neither the producer nor a running camera is touched.
    _ui->tbScreen->setChecked(false);
}

void ConferenceWidget::onScreenEnabledChanged(bool isEnabled)
{
    if (!_videoProducer) {
        return;
    }
    if (isEnabled) {
        // Read before the camera is switched off. A producer that is still running belongs to the
        // camera, and then the server's track is on already.
        if (_videoProducer->IsPaused()) {
            resumeTrack(_selfVideoTrackId);
        }
        if (_ui->tbCamera->isChecked()) {
            // This fires toggled, and onCameraEnabledChanged(false) runs inside this line: it
            // stops the camera and pauses the producer, but leaves the server's track on because
            // the screen button is checked. Resume() below has to come after it.
            _ui->tbCamera->setChecked(false);
        }
        if (_selfDisplayer) {
            _selfDisplayer->setHorizontalFlip(false);
            _selfDisplayer->setVideoMute(false);
        }
        _videoProducer->Resume();
        startScreenSharing(_currentScreen, _sharingQuality, _cursorCapture);
        return;
    }
    // With the camera button checked the camera is taking over, so the track stays on and the tile
    // stays visible. onCameraEnabledChanged resumes the producer after this returns.
    if (!_ui->tbCamera->isChecked()) {
        pauseTrack(_selfVideoTrackId);
        if (_selfDisplayer) {
            _selfDisplayer->setVideoMute(true);
        }
    }
    _videoProducer->Pause();
    stopScreenSharing();
}

void ConferenceWidget::onVoiceActivity()
{
    if (!_selfDisplayer || !_ui->tbMicrophone->isChecked() || !_session) {
        return;
    }
    // An empty answer means that the audio processing reports nothing, and is shown as silence.
    const std::optional<bool> voice = _session->voiceDetected();
    _selfDisplayer->setVoiceActive(voice.value_or(false));
}

void ConferenceWidget::onConferenceTimeTimeout()
{
    _ui->lbTime->setText(clockText(_conferenceStart.msecsTo(QDateTime::currentDateTimeUtc())));
}

// Follows changes to the conference's data while it runs. An update without the conference field
// concerns something else in the chat and says nothing about the subject, so it must not reach the
// title.
void ConferenceWidget::onChatUpdated(const ChatV2::ChatUpdatedEvent& event)
{
    if (!_chatItem || event.chatName() != _chatItem->chatName()
        || !event.hasField(ChatV2::ChatUpdatedEvent::Field::Conference)) {
        return;
    }
    const ChatV2::ConferenceData data = event.conferenceData();
    _ui->lbSubject->setText(data.subject);
    setWindowTitle(tr("Maerlune | Conference: %1").arg(data.subject));
    // Without a valid start time the clock goes on from the one it has.
    if (data.started.isValid()) {
        _conferenceStart = data.started.toUTC();
    }
}

// ---------------------------------------------------------------------------------------------
// Conference events and remote consumers

void ConferenceWidget::onConfEvent(const QJsonObject& json)
{
    // Server events go by their "type" to the methods below, and unknown types are passed over.
    // Events of other chats stop here, as do those that arrive without a running session, which
    // the handlers need.
    if (!hasActiveConference() || !_chatItem
        || json.value(QStringLiteral("chatName")).toString() != _chatItem->chatName()) {
        return;
    }
    const QJsonObject info = json.value(QStringLiteral("info")).toObject();
    const QString type = text(info, "type");
    if (type == QLatin1String("consumerInfo")) {
        consumerInfoProcess(info);
    } else if (type == QLatin1String("peersLeft")) {
        peersLeftProcess(info);
    } else if (type == QLatin1String("trackAdded")) {
        trackAddedProcess(info.value(QStringLiteral("track")).toObject());
    } else if (type == QLatin1String("trackPaused")) {
        trackPausedProcess(info.value(QStringLiteral("track")).toObject(), true);
    } else if (type == QLatin1String("trackResumed")) {
        trackPausedProcess(info.value(QStringLiteral("track")).toObject(), false);
    } else if (type == QLatin1String("consumersResumed")) {
        consumersPausedProcess(info.value(QStringLiteral("ids")).toArray(), false);
    } else if (type == QLatin1String("consumersPaused")) {
        consumersPausedProcess(info.value(QStringLiteral("ids")).toArray(), true);
    } else if (type == QLatin1String("iceParameters")) {
        restartIce(info);
    }
}

// The member view is given the whole map each time, so every change to _audioStates has to be
// followed by this call.
void ConferenceWidget::publishAudioStates()
{
    _ui->memberView->setMuteStatus(_audioStates);
}

// The name a person goes by in their own account: the account itself for our own address,
// otherwise the chat's member list, otherwise empty. captionOf weighs it against the contact's
// name.
QString ConferenceWidget::ownNameOf(const QString& address) const
{
    if (_agent && address.compare(_agent->peer(), Qt::CaseInsensitive) == 0) {
        return _agent->displayName();
    }
    if (_chatItem) {
        const QString local = address.section(QLatin1Char('@'), 0, 0);
        for (const ChatV2::Member& member : _chatItem->members()) {
            const QString userName = member.userName();
            // Case does not matter. A member listed as "peer1" matches peer1 at whatever server,
            // while one listed with a server must match the whole address.
            if (userName.compare(address, Qt::CaseInsensitive) == 0
                || (!userName.contains(QLatin1Char('@')) && userName.compare(local, Qt::CaseInsensitive) == 0)) {
                return member.user().realName();
            }
        }
    }
    return QString();
}

// Gathers the names known for an address and leaves the choice to Peer::caption. Without a
// contacts manager, an address or a matching contact, the contact's name is passed as empty.
QString ConferenceWidget::captionOf(const QString& address, const QString& ownName) const
{
    const QSharedPointer<Peer> contact
        = _contactsManager && !address.isEmpty() ? _contactsManager->findPeer(address) : QSharedPointer<Peer>();
    return Peer::caption(ownName, contact ? contact->getDisplayName() : QString(), address);
}

// With "host" as the server name, "peer1" becomes "peer1@host". A name that has a server already,
// or a server that is not known, leaves the name as it is.
QString ConferenceWidget::addressOf(const QString& peer) const
{
    return peer.contains(QLatin1Char('@')) || _serverName.isEmpty() ? peer : peer + QLatin1Char('@') + _serverName;
}

// Run again whenever the names may have changed, because a tile keeps the caption it was given
// when it was made.
void ConferenceWidget::captionTiles()
{
    for (const QString& peer : _ui->grid->names()) {
        if (AV::FrameDisplayerV2* tile = _ui->grid->displayer(peer)) {
            const QString address = addressOf(peer);
            tile->setCaptionLabel(captionOf(address, ownNameOf(address)));
            tile->update();
        }
    }
}

AV::FrameDisplayerV2* ConferenceWidget::tileFor(const QString& peer)
{
    // Sound and picture of one person share a tile. Tracks and consumers both come through here,
    // so whichever is first makes it and the other finds it.
    if (AV::FrameDisplayerV2* tile = _ui->grid->displayer(peer)) {
        return tile;
    }
    // A tile is captioned as the member list and the chat name the person (see Peer::caption),
    // and its initials are of that caption; the address finds the person's avatar.
    const QString address = peer.isEmpty() ? QString() : addressOf(peer);
    QSharedPointer<Peer> person;
    // A person is made only if there is something to look up: a contacts manager or, for the own
    // tile, the account. Otherwise the tile is added with a null person.
    if (!address.isEmpty() && (_contactsManager || (_agent && peer == _selfName))) {
        person = QSharedPointer<Peer>::create(address, captionOf(address, ownNameOf(address)));
    }
    return _ui->grid->addDisplayer(peer, person);
}

// Files the track's id under its kind, makes sure its owner has a tile, and asks the server for
// the media if the track is someone else's; the answer is a "consumerInfo" event. Our own tracks
// are announced in the same way. They bring up the own tile, but both of their branches return
// before the request.
void ConferenceWidget::trackAddedProcess(const QJsonObject& track)
{
    const QString id = text(track, "id");
    const QString peer = text(track, "peer");
    if (peer.isEmpty()) {
        qWarning() << "Conference track without a participant ignored";
        return;
    }
    const QJsonObject payload { { QStringLiteral("ids"), QJsonArray { id } },
        { QStringLiteral("transportId"), _recvTransportId } };
    const bool self = peer == _selfName;
    const bool video = text(track, "kind") == QLatin1String("video");
    qInfo() << "Add" << (video ? "video" : "audio") << "track" << id;
    // These are the server's ids for our own tracks, which pauseTrack and resumeTrack must send
    // when a button is switched.
    if (self) {
        (video ? _selfVideoTrackId : _selfAudioTrackId) = id;
        qInfo() << "Track" << id << "is self" << (video ? "video" : "audio");
    } else {
        (video ? _videoTrackIds : _audioTrackIds).append(id);
    }
    if (!_ui->grid->contains(peer)) {
        AV::FrameDisplayerV2* tile = tileFor(peer);
        // Taken as audible until a pause event or a "producerPaused" mark says otherwise.
        _audioStates.insert(peer, true);
        publishAudioStates();
        if (self) {
            _selfDisplayer = tile;
            {
                // From here on capture threads draw into this tile, so the pointer changes only
                // under their mutex. The teardown clears it before the tiles are removed.
                QMutexLocker locker(&_frameMutex);
                _frameTile = tile;
            }
            // The buttons were set before this tile existed and their handlers could not reach it,
            // so it takes over their present state here. The entry of true made above is corrected
            // in the same way.
            tile->setVideoMute(!_ui->tbCamera->isChecked() && !_ui->tbScreen->isChecked());
            tile->setAudioMute(!_ui->tbMicrophone->isChecked());
            _audioStates.insert(peer, _ui->tbMicrophone->isChecked());
            publishAudioStates();
            if (_ui->tbCamera->isChecked()) {
                tile->setHorizontalFlip(true);
            }
            return;
        }
    } else if (self) {
        return;
    }
    if (ChatV2::ChatManager* manager = currentChatManager()) {
        manager->receiveTracks(conferenceChatName(), payload);
    }
}

// Returns a consumer that the caller owns and has to close and delete, or null if there is no
// receiving transport or the library refuses. Its sink draws into the person's tile, so the tile
// is made first and must stay until removeSinks has run.
ConferenceMedia::Consumer* ConferenceWidget::createConsumer(const QJsonObject& description)
{
    const QString peer = text(description, "peer");
    const bool audio = text(description, "kind") == QLatin1String("audio");
    if (!_recvTransport) {
        return nullptr;
    }
    AV::FrameDisplayerV2* tile = tileFor(peer);
    if (!_consumerListener) {
        _consumerListener = std::make_unique<ConsumerListener>();
    }
    ConferenceMedia::Consumer* consumer = nullptr;
    try {
        consumer = _session->consume(_recvTransport.get(), _consumerListener.get(),
            text(description, "id").toStdString(), text(description, "producerId").toStdString(),
            audio ? "audio" : "video", toLibrary(description.value(QStringLiteral("rtpParameters")).toObject()), tile);
    } catch (const std::exception& error) {
        // One refused consumer leaves the others working.
        qWarning() << "Consumer for" << peer << "refused:" << error.what();
        return nullptr;
    }
    if (!consumer) {
        return nullptr;
    }
    if (audio) {
        _audioStates.insert(peer, true);
        publishAudioStates();
        qInfo() << "Audio consumer for" << peer << "created";
    } else {
        qInfo() << "Video consumer for" << peer << "created";
    }
    return consumer;
}

void ConferenceWidget::consumerInfoProcess(const QJsonObject& info)
{
    // The copy holds the same plain pointers as _consumers. A consumer replaced below is deleted
    // while _consumers still names it, so nothing may read _consumers between here and the merge
    // after the loop.
    QMap<QString, ParticipantConsumers> working = _consumers;
    for (const QJsonValue& value : info.value(QStringLiteral("consumerOptions")).toArray()) {
        const QJsonObject description = value.toObject();
        const QString peer = text(description, "peer");
        // Incomplete entries are skipped one by one, without losing the rest, and our own media
        // are never played back to us.
        if (!value.isObject() || peer.isEmpty() || peer == _selfName || text(description, "id").isEmpty()) {
            continue;
        }
        const bool audio = text(description, "kind") == QLatin1String("audio");
        const bool producerPaused = description.value(QStringLiteral("producerPaused")).toBool();
        ConferenceMedia::Consumer* consumer = createConsumer(description);
        if (!consumer) {
            continue;
        }
        ParticipantConsumers& record = working[peer];
        // A reference to the pointer itself, so one piece of code serves both kinds and the
        // assignment below lands in the record.
        ConferenceMedia::Consumer*& slot = audio ? record.audioConsumer : record.videoConsumer;
        if (slot && slot != consumer) {
            // A second consumer of the same kind replaces the first, which is closed.
            _session->removeSinks(slot);
            // The sinks are off by now, so the tile gets nothing more from this consumer while it
            // is closed and freed.
            slot->Close();
            delete slot;
        }
        slot = consumer;
        // The person had muted before we joined or before this consumer was made, so no pause
        // event will come to say so.
        if (producerPaused) {
            if (AV::FrameDisplayerV2* tile = _ui->grid->displayer(peer)) {
                if (audio) {
                    tile->setAudioMute(true);
                } else {
                    tile->setVideoMute(true);
                }
            }
            if (audio) {
                _audioStates.insert(peer, false);
                publishAudioStates();
            }
        }
    }
    if (working.isEmpty()) {
        return;
    }
    // From here _consumers is complete again, and working is free to be cut down for the video
    // request.
    for (auto it = working.cbegin(); it != working.cend(); ++it) {
        _consumers.insert(it.key(), it.value());
    }
    // Sound is resumed for everyone, since people on a hidden page must still be heard. Video is
    // asked for only where a tile is on the current page; onFramesShown asks for the others when
    // their page is turned to.
    resumeAudioConsumers(working.values());
    const QVector<QString> hidden = _ui->grid->hiddenFrames();
    for (auto it = working.begin(); it != working.end();) {
        if (!it.value().videoConsumer || hidden.contains(it.key())) {
            // erase() gives the iterator that follows the removed entry, so the loop advances by
            // itself only in the other branch.
            it = working.erase(it);
        } else {
            ++it;
        }
    }
    if (!working.isEmpty()) {
        resumeVideoConsumers(working.values());
    }
}

// Someone's track was paused or resumed at its source. Only the tile and the member list change;
// the consumer stays as it is and goes on when the source does. An id of neither kind is ignored.
void ConferenceWidget::trackPausedProcess(const QJsonObject& track, bool paused)
{
    const QString id = text(track, "id");
    const QString peer = text(track, "peer");
    AV::FrameDisplayerV2* tile = _ui->grid->displayer(peer);
    if (!tile) {
        return;
    }
    if (isAudioTrack(id)) {
        tile->setAudioMute(paused);
        if (paused) {
            tile->setVoiceActive(false);
        }
        _audioStates.insert(peer, !paused);
        publishAudioStates();
    } else if (isVideoTrack(id)) {
        tile->setVideoMute(paused);
    }
}

void ConferenceWidget::consumersPausedProcess(const QJsonArray& ids, bool paused)
{
    // The ids here are those of consumers, not of tracks, so every record is searched for them.
    // Ids of consumers that have been closed meanwhile match nothing.
    for (const ParticipantConsumers& record : qAsConst(_consumers)) {
        for (ConferenceMedia::Consumer* consumer : { record.audioConsumer, record.videoConsumer }) {
            if (consumer && ids.contains(QJsonValue(fromUtf8(consumer->GetId())))) {
                if (paused) {
                    consumer->Pause();
                } else {
                    consumer->Resume();
                }
            }
        }
    }
}

namespace {
// Collects the consumer ids of the wanted kinds. A record without such a consumer adds nothing, so
// the list may be empty, and the callers then send no request.
QJsonArray idsOf(const QList<ConferenceWidget::ParticipantConsumers>& records, bool audio, bool video)
{
    QJsonArray ids;
    for (const ConferenceWidget::ParticipantConsumers& record : records) {
        if (audio && record.audioConsumer) {
            ids.append(QString::fromStdString(record.audioConsumer->GetId()));
        }
        if (video && record.videoConsumer) {
            ids.append(QString::fromStdString(record.videoConsumer->GetId()));
        }
    }
    return ids;
}
} // namespace

// Only the server is asked here. The local consumers are paused when its "consumersPaused" event
// reaches consumersPausedProcess.
void ConferenceWidget::pauseVideoConsumers(const QList<ParticipantConsumers>& records)
{
    const QJsonArray ids = idsOf(records, false, true);
    ChatV2::ChatManager* manager = currentChatManager();
    if (!ids.isEmpty() && manager) {
        manager->pauseConsumers(conferenceChatName(), QJsonObject { { QStringLiteral("ids"), ids } });
    }
}

void ConferenceWidget::resumeVideoConsumers(const QList<ParticipantConsumers>& records)
{
    requestResumption(idsOf(records, false, true));
}

void ConferenceWidget::resumeAudioConsumers(const QList<ParticipantConsumers>& records)
{
    requestResumption(idsOf(records, true, false));
}

void ConferenceWidget::requestResumption(const QJsonArray& ids)
{
    ChatV2::ChatManager* manager = currentChatManager();
    if (ids.isEmpty() || !manager) {
        return;
    }
    // On the server's acknowledgement the local consumers are resumed too.
    QPointer<ConferenceWidget> self(this);
    // The ids are captured, not the consumers: by the time of the answer a consumer may have been
    // deleted, and a search by id then finds nothing, where a kept pointer would dangle.
    QtPromise::resolve(manager->resumeConsumers(conferenceChatName(), QJsonObject { { QStringLiteral("ids"), ids } }))
        .then([self, ids]() {
            if (self) {
                self->consumersPausedProcess(ids, false);
            }
        });
}

// The id is the server's for an own track, as stored in trackAddedProcess. The local producer is
// paused separately by the button's handler.
void ConferenceWidget::pauseTrack(const QString& id)
{
    if (ChatV2::ChatManager* manager = currentChatManager(); manager && _chatItem) {
        manager->pauseTrack(conferenceChatName(), QJsonObject { { QStringLiteral("id"), id } });
    }
}

void ConferenceWidget::resumeTrack(const QString& id)
{
    if (ChatV2::ChatManager* manager = currentChatManager(); manager && _chatItem) {
        manager->resumeTrack(conferenceChatName(), QJsonObject { { QStringLiteral("id"), id } });
    }
}

// Our own tile has no consumers and is left out. A name without a record gives a default one,
// which idsOf passes over, so these records may still yield no ids.
QList<ConferenceWidget::ParticipantConsumers> ConferenceWidget::recordsOf(const QVector<QString>& peerNames) const
{
    QList<ParticipantConsumers> records;
    for (const QString& name : peerNames) {
        if (name != _selfName) {
            records.append(_consumers.value(name));
        }
    }
    return records;
}

// Turning a page of the grid lands here and in onFramesHidden. Only video follows the page, so the
// server need not send pictures that nobody sees, while sound goes on.
void ConferenceWidget::onFramesShown(const QVector<QString>& peerNames)
{
    if (const QList<ParticipantConsumers> records = recordsOf(peerNames); !records.isEmpty()) {
        resumeVideoConsumers(records);
    }
}

void ConferenceWidget::onFramesHidden(const QVector<QString>& peerNames)
{
    if (const QList<ParticipantConsumers> records = recordsOf(peerNames); !records.isEmpty()) {
        pauseVideoConsumers(records);
    }
}

// ---------------------------------------------------------------------------------------------
// Participants, leaving and the teardown

void ConferenceWidget::setCurrentChat(ChatItem* chat)
{
    // Cut first, or the member model of the chat left behind would go on renaming the tiles.
    disconnect(_membersConnection);
    _chatItem = chat;
    _ui->pgConfChat->setCurrentChat(chat);
    if (chat) {
        _ui->memberView->setChat(*chat);
        // The members' own names arrive with the member list, often after the first tiles.
        _membersConnection
            = connect(chat->memberModel(), &QAbstractItemModel::modelReset, this, &ConferenceWidget::captionTiles);
    }
    // Once now for tiles that exist already, and again on each reset of the member model connected
    // above.
    captionTiles();
    readMembers();
}

// Asks the server for the members only if the chat marks its list as out of date. The answer is
// handled later and finds its way through a guarded pointer, as the window may have gone by then.
void ConferenceWidget::readMembers()
{
    if (!_chatItem || !_chatItem->hasMembersDirty() || !_chatItem->context()) {
        return;
    }
    ChatV2::ChatManager* manager = _chatItem->context()->manager();
    if (!manager) {
        return;
    }
    QPointer<ConferenceWidget> self(this);
    QtPromise::resolve(manager->getGroupMembers(_chatItem->chatName()))
        .then([self](const QList<ChatV2::Member>& members) {
            if (self && self->_chatItem) {
                self->_chatItem->setMembers(members);
            }
        });
}

void ConferenceWidget::peersLeftProcess(const QJsonObject& info)
{
    for (const QJsonValue& value : info.value(QStringLiteral("peerIds")).toArray()) {
        const QString peer = value.toString();
        // Our own leaving is not handled as a participant's: it is announced by peerDisconnected
        // and ends the whole conference.
        if (!peer.isEmpty() && peer != _selfName) {
            removeParticipant(peer);
        }
    }
}

void ConferenceWidget::closeConsumers(ParticipantConsumers& record)
{
    // For each consumer the sinks come off first, so that no more media reaches the tile, then it
    // is closed and freed. Going through the address of each pointer sets the record's own fields
    // to null, so a second call finds nothing left.
    for (ConferenceMedia::Consumer** consumer : { &record.audioConsumer, &record.videoConsumer }) {
        if (*consumer) {
            if (_session) {
                _session->removeSinks(*consumer);
            }
            (*consumer)->Close();
            delete *consumer;
            *consumer = nullptr;
        }
    }
}

void ConferenceWidget::removeParticipant(const QString& peer)
{
    // Only logged, because a person can have a tile without consumers, for instance when the
    // library refused them. take() then gives a default record, and the tile and the mute entry
    // still go.
    if (!_consumers.contains(peer)) {
        qWarning() << "No consumers available for user" << peer;
    }
    ParticipantConsumers record = _consumers.take(peer);
    // Ahead of the tile's removal, since the consumers' sinks draw into it.
    closeConsumers(record);
    if (_ui->grid->contains(peer)) {
        _ui->grid->removeDisplayer(peer);
    }
    _audioStates.remove(peer);
    publishAudioStates();
}

void ConferenceWidget::onChatClicked(bool isVisible)
{
    // Chat and members share the one panel, so opening either releases the other's button.
    // setChecked emits no clicked, so the other handler does not run and close the panel again.
    _ui->tbMembers->setChecked(false);
    showSidePage(_ui->pgConfChat);
    if (isVisible) {
        _ui->frChat->show();
        openSidePanel();
    } else {
        closeSidePanel();
    }
}

void ConferenceWidget::onMembersClicked(bool isVisible)
{
    _ui->tbChat->setChecked(false);
    showSidePage(_ui->pgMembers);
    if (isVisible) {
        _ui->frChat->show();
        openSidePanel();
    } else {
        closeSidePanel();
    }
}

void ConferenceWidget::openSidePanel()
{
    // The panel needs its width for the chat's times and composer and the members' names (at
    // a third of a docked pane, some 180 px, it cut them all). Beside the tiles while their
    // bar keeps room for its buttons; in a narrower window it covers the tiles and their bar,
    // the whole window wide, until its own close button closes it.
    _sidePanelCovers = !sidePanelFitsBeside();
    // When the panel covers the tiles, the whole conference pane is hidden, and with it the
    // toolbar; this is why both pages have a close button of their own.
    _ui->frConference->setVisible(!_sidePanelCovers);
    // In a window 767 wide with room for both, the sizes are 447 for the tiles and 320 for the
    // panel. When the panel covers the tiles they are 0 and the full width.
    const int side = _sidePanelCovers ? width() : SidePanelWidth;
    _ui->splitter->setSizes({ qMax(0, width() - side), side });
}

void ConferenceWidget::closeSidePanel()
{
    _ui->frChat->hide();
    // Shown in every case, since the panel may have covered the conference; for a pane already in
    // view this changes nothing.
    _ui->frConference->show();
    _sidePanelCovers = false;
}

void ConferenceWidget::showSidePage(QWidget* page)
{
    // The side panel is as wide as its page needs, not as its widest page: the chat's composer
    // would otherwise widen the members panel too, and in the chat page's docked pane the
    // bottom bar was squeezed under its buttons.
    for (int i = 0; i < _ui->stackedWidget->count(); ++i) {
        QWidget* each = _ui->stackedWidget->widget(i);
        // A page whose policy is Ignored adds nothing to the stack's own size hint, so only the
        // page in front counts. The policies are set anew at each switch, because the page that
        // was in front has to give up its share.
        each->setSizePolicy(each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    _ui->stackedWidget->setCurrentWidget(page);
    // Tells the layout around the stack to ask for its size hint again.
    _ui->stackedWidget->updateGeometry();
}

void ConferenceWidget::onInviteClicked()
{
    if (!_chatItem) {
        return;
    }
    // Copied now, so the people are added to the chat from which the panel was opened, whatever
    // chat the window holds on acceptance.
    const QString name = _chatItem->chatName();
    auto* panel = new GroupChatInviteWidget(this);
    panel->setModel(createChatContactCompleter(AgentManager::instance()->getCurrentAgent(), panel));
    panel->setAddByLinkVisible(false);
    auto* overlay = new OverlayWidget(panel, isUndocked() ? static_cast<QWidget*>(this) : overlayParent());
    QPointer<GroupChatInviteWidget> guardedPanel(panel);
    QPointer<ConferenceWidget> self(this);
    connect(panel, &GroupChatInviteWidget::accepted, this, [self, guardedPanel, overlay, name]() {
        if (!self || !guardedPanel) {
            return;
        }
        // The chat's own manager comes first, as the chat may belong to another account than the
        // current one; the window's manager is the fallback.
        ChatV2::ChatManager* manager = self->_chatItem && self->_chatItem->context()
            ? self->_chatItem->context()->manager()
            : self->currentChatManager();
        if (manager) {
            for (const Peer& user : guardedPanel->users()) {
                manager->addUserToGroup(name, user.getPeer());
            }
        }
        overlay->close();
    });
    overlay->show();
}

void ConferenceWidget::onLeaveClicked()
{
    // The prompt is told whether the user owns the chat. Its leaveClicked signal passes the choice
    // on to onLeaveProcess as killConference, which says whether the conference ends for everyone.
    const bool owner = _chatItem && _chatItem->info().role() == ChatV2::MemberRole::Owner;
    auto* prompt = new LeaveConferenceWidget(owner, nullptr);
    auto* overlay = new OverlayWidget(prompt, overlayParent());
    overlay->setFillColor(QColor(0, 0, 0, 191));
    overlay->setCloseOnOutsideClick(true);
    overlay->setCloseOnEscapePressed(true);
    overlay->setStretchWidth(false);
    connect(prompt, &LeaveConferenceWidget::leaveClicked, this, &ConferenceWidget::onLeaveProcess);
    connect(prompt, &LeaveConferenceWidget::leaveClicked, overlay, &QWidget::close);
    connect(prompt, &LeaveConferenceWidget::cancelClicked, overlay, &QWidget::close);
    // The conference can end by itself while the prompt is open, for instance by the server's
    // word; the prompt then closes with it.
    connect(this, &ConferenceWidget::conferenceFinished, overlay, &QWidget::close);
    overlay->show();
}

void ConferenceWidget::onLeaveProcess(bool killConference)
{
    ChatV2::ChatManager* manager = currentChatManager();
    // With nobody to tell, or no chat to name, only the local side is left.
    if (!manager || !_chatItem) {
        leaveConference();
        return;
    }
    QPointer<ConferenceWidget> self(this);
    // The server tells the leaver "peerDisconnected" too, and that may come before the answer:
    // the conference is over then, and the user may have joined again meanwhile; the late
    // answer must not end (or cancel) that.
    auto leave = [self, count = _leaveCount]() {
        if (self && self->_leaveCount == count) {
            self->leaveConference();
        }
    };
    // The same function serves success and refusal: the user wants to leave, and a refusal by the
    // server must not keep the conference open.
    QtPromise::resolve(manager->leaveConference(conferenceChatName(), killConference)).then(leave).fail(leave);
}

void ConferenceWidget::onPeerDisconnected(const QJsonObject& json)
{
    if (!hasActiveConference() || !_chatItem
        || json.value(QStringLiteral("chatName")).toString() != _chatItem->chatName()) {
        return;
    }
    // The server has already ended our part, so no leave request is sent.
    leaveConference();
}

void ConferenceWidget::onReadyExit()
{
    // Only the media are released when the account is about to exit. The window is not hidden and
    // conferenceFinished is not emitted; that belongs to leaveConference.
    if (hasActiveConference()) {
        clearingConferenceResources();
    }
}

// The local end of a conference, with or without a session; the server is not told from here. It
// also serves a start that failed, where the teardown returns at once but the window still has to
// go.
void ConferenceWidget::leaveConference()
{
    qInfo() << "Leaving the conference";
    // Raised before anything is taken down, so that answers and timers still on their way find a
    // different count and do nothing.
    ++_leaveCount;
    _joinRequested = false;
    _restartsPending.clear();
    _failures.clear();
    disconnect(_avatarConnection);
    clearingConferenceResources();
    hide();
    // Emitted after the teardown, so whoever listens finds no active conference and an empty
    // chatName(), and may start the next one.
    Q_EMIT conferenceFinished();
    // An account changed during the conference is taken now.
    onAgentChanged();
}

// Takes the conference apart from the sources inward. Each step releases what depends on the later
// ones, so the order is part of the contract with the session. A second call finds no session and
// returns, which lets the destructor call this without asking.
void ConferenceWidget::clearingConferenceResources()
{
    if (!hasActiveConference()) {
        return;
    }
    qInfo() << "Clearing conference resources...";
    _voiceActivityTimer.stop();
    _durationTimer.stop();

    // The devices stop first, so no new frames or sound enter while the rest is released.
    stopCamera();
    stopScreenSharing();
    stopSpeaker();
    stopMicrophone();
    qInfo() << "Media stoped";
    {
        // No capture thread reaches the own tile or the local source from here on.
        QMutexLocker locker(&_frameMutex);
        _frameTile = nullptr;
        _frameSession = nullptr;
    }
    _cameras.clear();
    _microphones.clear();
    _speakers.clear();
    _selfName.clear();
    _sendTransportId.clear();
    _recvTransportId.clear();
    // Only the pointer is dropped; the tile itself belongs to the grid and goes with the others at
    // the end.
    _selfDisplayer = nullptr;

    // The producers are closed while the sending transport and the tracks they use still exist.
    if (_audioProducer) {
        _audioProducer->Close();
        _audioProducer.reset();
    }
    _selfAudioTrackId.clear();
    qInfo() << "Audio producer removed";
    if (_videoProducer) {
        _videoProducer->Close();
        _videoProducer.reset();
    }
    _selfVideoTrackId.clear();
    qInfo() << "Video producer closed";
    // The local tracks and sources may go now, as no producer uses them any more.
    _session->releaseLocalMedia();
    qInfo() << "Audio track removed";
    qInfo() << "Video track removed";

    // Consumers are closed and their sinks taken off while their transport and threads live.
    for (auto it = _consumers.begin(); it != _consumers.end(); ++it) {
        closeConsumers(it.value());
    }
    _consumers.clear();
    qInfo() << "Consumer sinks removed";

    // Both transports are closed once nothing runs over them: the producers and consumers are
    // gone.
    if (_recvTransport) {
        _recvTransport->Close();
        _recvTransport.reset();
    }
    if (_sendTransport) {
        _sendTransport->Close();
        _sendTransport.reset();
    }
    // After the transports, which call the listeners through plain pointers.
    _recvListener.reset();
    _sendListener.reset();
    qInfo() << "Transport closed";
    // The order from here is fixed: the audio device module is released on the worker thread, so
    // that thread must still run, and the factory has to go before the threads it works on are
    // stopped.
    _session->releaseDevice();
    qInfo() << "Mediasoup device removed";
    _session->releaseAudioModules();
    _session->releaseFactory();
    _session->stopThreads();
    qInfo() << "Network thread closed";
    qInfo() << "Worker thread closed";
    qInfo() << "Signaling thread closed";
    // From this line hasActiveConference() is false. The steps above needed the session, among
    // them closeConsumers, which takes the sinks off through it.
    _session.reset();
    // These two served the producers and consumers released above and must outlive them.
    _producerListener.reset();
    _consumerListener.reset();

    // The tiles come last, when neither a capture thread nor a consumer's sink holds one any more.
    for (const QString& name : _ui->grid->names()) {
        _ui->grid->removeDisplayer(name);
    }
    // Emptied and published, so the member view does not carry mute marks over into the next
    // conference.
    _audioStates.clear();
    publishAudioStates();
}
