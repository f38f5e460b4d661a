/*
 * Runs one chat pane: a header, a QML feed of notes and a composer for text, files and voice
 * recordings. onAgentChanged() binds it to the current account and collects that account's
 * connections in m_connections; setChat() then points the feed model, header, search and input
 * page at one DialogItem. That item belongs to others and can end at any time, so handlers test
 * _dialogItem when they run. Text goes out through DialogsManager::sendIM(), and so does a file,
 * as the link its finished upload returns. Whether the user is reading is worked out in one place,
 * updateReadLive(), which has to run after a change to anything it looks at.
 */
#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/TalkTab/TalkPresence.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSStrings.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "Chat/ChatHelpers.h"
#include "Chat/ChatHistoryModel.h"
#include "Chat/Dialog.h"
#include "Chat/DialogFactory.h"
#include "Chat/DialogItem.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatsManager.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Books/RosterManager.h"
#include "Forms/Common/QmlAvatars/CurrentAccountAvatars.h"
#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"
#include "Forms/Common/WebView/TrustedNetworkAccessManager.h"
#include "Forms/TalkTab/AudioLinkPlayer.h"
#include "Forms/TalkTab/ChatTextEdit.h"
#include "Forms/TalkTab/FeedText.h"
#include "Forms/TalkTab/ParticipantsWidget.h"
#include "Forms/TalkTab/SearchInsideChatWidget.h"
#include "Forms/TalkTab/TextEditSpellcheckHighlighter.h"
#include "Forms/TalkTab/Ui_ChatContainer.h"
#include "Forms/TalkTab/VoiceMessageWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"
#include "Logging/LogFormat.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/ApplicationSettings.h"
#include "SpellcheckManager.h"
#include "Storage/FileUploadManager.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageManager.h"
#include "Types/Contacts/RosterPeer.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/QmlImageProviders.h"
#include "Utils/TextUtils.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/TranslatedTexts.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickWidget>
#include <QRegExp>
#include <QRegularExpression>
#include <QSound>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QUuid>
#include <QVBoxLayout>
#include <iterator>

#include <cmath>

using Kestrune::Messenger::ConnectionState;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::Multichat;
using Kestrune::Messenger::MultichatPeer;

namespace {

Kestrune::Logger Log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

const QString OutgoingSound = QStringLiteral(":/Resources/Sounds/message_outgoing.wav");

void playOutgoing()
{
    // An unset variable and one set to an empty text both count as empty, so the sound plays; any
    // other value mutes it.
    if (qEnvironmentVariableIsEmpty("MAERLUNE_NO_SOUNDS")) {
        QSound::play(OutgoingSound);
    }
}

/// A contact's presence as the chat header names it: its own text when the contact gave one,
/// else the presence's name in the interface language (never the roster's word, "OnPhone").
QString presenceText(const RosterPeer& entry)
{
    // Indexed by the numeric presence, so the order is part of the meaning: 0 is "Offline", 8 is
    // "Online", 9 is "Mobile". QT_TRANSLATE_NOOP only marks the words for the translation files;
    // they are looked up at each call below, so a change of language shows at the next call
    // although the table is static.
    static const char* const names[]
        = { QT_TRANSLATE_NOOP("ChatContainer", "Offline"), QT_TRANSLATE_NOOP("ChatContainer", "Do Not Disturb"),
              QT_TRANSLATE_NOOP("ChatContainer", "On the Phone"), QT_TRANSLATE_NOOP("ChatContainer", "Be Right Back"),
              QT_TRANSLATE_NOOP("ChatContainer", "Busy"), QT_TRANSLATE_NOOP("ChatContainer", "In a Meeting"),
              QT_TRANSLATE_NOOP("ChatContainer", "Out to Lunch"), QT_TRANSLATE_NOOP("ChatContainer", "Away"),
              QT_TRANSLATE_NOOP("ChatContainer", "Online"), QT_TRANSLATE_NOOP("ChatContainer", "Mobile") };
    const int status = int(entry.getStatus());
    const QString text = entry.getStatusMessage();
    // A text that differs from the roster's own word for the status is the contact's and is
    // returned untranslated. With status 8 and a text equal to statusWord(8), the function goes on
    // and returns the translation of names[8], "Online". The range test comes first, so a status
    // outside the table does not reach statusWord() or the array.
    if (status < 0 || status >= int(std::size(names)) || text != RosterPeer::statusWord(status))
        return text;
    return QCoreApplication::translate("ChatContainer", names[status]);
}

/// The feed's network: storage pictures of the account's own server, which on a demo start is
/// a loopback server whose throwaway authority is trusted for its port (as every request is).
class TrustedFeedNetwork : public QQmlNetworkAccessManagerFactory
{
public:
    // The engine may call this from its loader threads as well as from the GUI thread, so the
    // factory keeps no state. The new manager belongs to the parent the engine passes.
    QNetworkAccessManager* create(QObject* parent) override { return new TrustedNetworkAccessManager(parent); }
};

} // namespace

// Outside any namespace, as the resource initialiser must be.
static void initTalkResources()
{
    // When the resource is linked in from a static library, its registration can be left out
    // unless something refers to it by name. The feed's qrc: address in the constructor would then
    // lead nowhere.
    Q_INIT_RESOURCE(TalkView);
}

// The order of the steps matters. setupUi() makes the widgets that the rest refers to;
// onAgentChanged() makes the history model; the engine then gets its image provider, network
// factory, context properties and the audio type, and after these the feed is loaded. A feed
// loaded earlier would be evaluated with those names undefined.
ChatContainer::ChatContainer(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ChatContainer)
{
    initTalkResources();
    ui->setupUi(this);
    // The header's presence line is made from the shown chat's state.
    (new LibUi::TranslatedTexts(this, "ChatContainer"))->follow([this] {
        // resetChatInfo() asserts that an item is there, and a language change can come while the
        // pane shows no dialog.
        if (_dialogItem && _dialogItem->dialog())
            resetChatInfo();
    });
    m_participants = new ParticipantsWidget(this);
    // Presses on the line arrive in eventFilter(), which opens the list of members when a room is
    // shown.
    ui->lblChatInfo->installEventFilter(this);

    m_typingMovie = new QMovie(QStringLiteral(":/Resources/Images/Animations/typing-original.gif"), QByteArray(), this);
    ui->labelTypingAnimation->setMovie(m_typingMovie);
    ui->labelTypingAnimation->hide();
    // Style sheet selectors and findChild() go by these names from here on, not by the ones
    // setupUi() gave. The code itself reaches the widgets through ui, so it is not affected.
    ui->lblDisplayName->setObjectName(QStringLiteral("chatName"));
    ui->lblChatInfo->setObjectName(QStringLiteral("chatDescription"));
    ui->lineEditDisplayName->setObjectName(QStringLiteral("boxedInput"));
    ui->btnConnectToChat->setObjectName(QStringLiteral("buttonPrimary"));
    m_loadingMovie
        = new QMovie(QStringLiteral(":/Resources/Images/Animations/animation_loading.gif"), QByteArray(), this);
    m_loadingMovie->setScaledSize(ui->labelLoadingHistoryAnimation->size());
    ui->labelLoadingHistoryAnimation->setMovie(m_loadingMovie);
    ui->labelLoadingHistory->hide();
    ui->labelLoadingHistoryAnimation->hide();
    ui->lblChatInfo->setLineLimiter(1);
    ui->lblDisplayName->setLineLimiter(1);

    // The composer's first wiring.
    ui->frameAttachments->hide();
    connect(ui->frameAttachments, &ShortAttachmentContainerWidget::attachmentRemoved, this,
        &ChatContainer::removeUploadWidget);
    connect(ui->textEdit, &ChatTextEdit::uploadImage, this, &ChatContainer::uploadFile);
    connect(ui->textEdit, &ChatTextEdit::editingFinished, this, [this] { sendIMState(ImState::Paused); });
    // This runs at every change of the text, but sendIMState() drops a state equal to the last
    // one, so typing "abc" sends Composing once. An emptied input sends nothing from here; Paused
    // comes from editingFinished, from sending and from leaving the dialog.
    connect(ui->textEdit, &QTextEdit::textChanged, this, [this] {
        if (!ui->textEdit->toPlainText().isEmpty()) {
            sendIMState(ImState::Composing);
        }
    });
    // Misspelt words underlined as they are typed, with suggestions in the input's menu.
    setSpellcheckManager(SpellcheckManager::instance());
    ui->textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->textEdit, &QWidget::customContextMenuRequested, this, &ChatContainer::onTextEditContextMenu);
    ui->textEdit->installEventFilter(this);
    ui->lineEditDisplayName->installEventFilter(this);
    connect(ui->buttonEmoji, &QAbstractButton::clicked, this, &ChatContainer::onButtonEmojiClicked);
    connect(ui->buttonSend, &QAbstractButton::clicked, this, &ChatContainer::onButtonSendClicked);
    connect(ui->toolButtonRemoveReply, &QAbstractButton::clicked, this, &ChatContainer::onButtonRemoveReplyClicked);
    ui->buttonSend->setShortcut(QKeySequence(Qt::Key_Enter));
    ui->buttonSend->hide();
    ui->buttonRecord->show();

    // Called directly this once, because currentAgentChanged is connected further down and tells
    // of later changes only. It also has to come before the feed is loaded, which takes
    // m_historyModel as a context property.
    onAgentChanged();

    ui->frameSearch->hide();
    // The search bar's matches, told by the searcher's row, become rows of the feed.
    connect(ui->searchInsideChat, &SearchInsideChatWidget::selectSearchResult, this, &ChatContainer::showSearchHit);
    connect(ui->toolButtonSearch, &QAbstractButton::toggled, this, &ChatContainer::onSearchButtonClicked);
    ui->toolButtonSearch->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    ui->swToolbar->setCurrentIndex(0);

    QQmlEngine* engine = ui->quickWidget->engine();
    LIB_ASSERT(engine, "ui->quickWidget->engine()");
    LIB_ASSERT(engine && engine->rootContext(), "ui->quickWidget->engine()->rootContext()");
    auto* focus = new WidgetFocusHandler(ui->quickWidget, this);
    if (engine && engine->rootContext()) {
        QmlImageProviders::addTo(*engine, std::make_shared<CurrentAccountAvatars>());
        // Stateless and shared, so that it outlives every feed's engine.
        static TrustedFeedNetwork network;
        // The engine makes its network managers when first needed, so the factory must be set
        // before setSource(). The engine does not take ownership of it, hence the static object.
        engine->setNetworkAccessManagerFactory(&network);
        QQmlContext* context = engine->rootContext();
        // Null while there is no account or its dialogs are missing; onAgentChanged() sets the
        // property again whenever it makes a new model.
        context->setContextProperty(QStringLiteral("chatHistoryModel"), m_historyModel);
        context->setContextProperty(QStringLiteral("dialogWidget"), this);
        context->setContextProperty(QStringLiteral("appSettings"), ApplicationSettings::instance());
        context->setContextProperty(QStringLiteral("$ThemeManager"), ThemeManager::instance());
        context->setContextProperty(QStringLiteral("holidaysStyle"), HolidaysStyle::instance());
        context->setContextProperty(QStringLiteral("$FocusHandler"), focus);
        // The feed's import of the audio module is resolved while the source loads, so the type
        // has to be registered by then.
        AudioLinkPlayer::registerQmlType();
        ui->quickWidget->setSource(QUrl(QStringLiteral("qrc:/QmlResources/ChatView/TalkView.qml")));
        // A qrc: source is loaded synchronously by default, so errors of the feed can be read
        // right after setSource().
        for (const QQmlError& error : ui->quickWidget->errors()) {
            KLOG_CRITICAL(Log(), "Talk feed: {}", error.toString());
        }
    }

    connect(ui->textEdit, &QTextEdit::textChanged, this, &ChatContainer::onTextChanged);
    connect(AgentManager::instance(), &AgentManager::currentAgentChanged, this, &ChatContainer::onAgentChanged);
    connect(ui->btnConnectToChat, &QAbstractButton::clicked, this, &ChatContainer::onConnectToChatClicked);
    connect(ui->leNickname, &QLineEdit::returnPressed, this, &ChatContainer::onConnectToChatClicked);
    connect(ui->toolButtonEditSubject, &QAbstractButton::clicked, this, &ChatContainer::onEditSubjectCliked);
    connect(ui->toolButtonDisplayNameApply, &QAbstractButton::clicked, this, &ChatContainer::onNewDisplayNameApply);
    connect(ui->toolButtonDisplayNameReject, &QAbstractButton::clicked, this, &ChatContainer::onNewDisplayNameReject);
    connect(ui->textEdit, &QTextEdit::textChanged, this, &ChatContainer::setSendOrRecordButton);

    setAcceptDrops(true);
    ui->swInput->setCurrentIndex(0);
    setReplyVisible(false);
    ui->frameEditDisplayName->hide();
    ui->toolButtonEditSubject->hide();
    ui->toolButtonSearch->setIcon(LibFontAwesome::Glyph(0xF002));
    ui->btnConnectToChat->setText(QString(QChar(0xF090)));
    ui->toolButtonEditSubject->setIcon(LibFontAwesome::Glyph(0xF044));
    ui->toolButtonDisplayNameApply->setIcon(LibFontAwesome::Glyph(0xF058));
    ui->toolButtonDisplayNameReject->setIcon(LibFontAwesome::Glyph(0xF057));
    ui->buttonSend->setIcon(LibFontAwesome::Glyph(0xF1D8));
    ui->buttonAttach->setIcon(LibFontAwesome::Glyph(0xF0C6));
    ui->buttonEmoji->setIcon(LibFontAwesome::Glyph(0xF118));
    ui->buttonRecord->setIcon(LibFontAwesome::Glyph(0xF130));
    ui->toolButtonRemoveReply->setIcon(LibFontAwesome::Glyph(0xF00D));
    ui->btnConnectToChat->setText(tr("Connect"));
    LibUi::WrapAsPopupMenu(*ui->lineEditDisplayName);
    LibUi::WrapAsPopupMenu(*ui->leNickname);
    connect(ui->buttonAttach, &QAbstractButton::clicked, this, &ChatContainer::onButtonAttachClicked);
    ui->buttonAttach->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    connect(ui->buttonRecord, &QAbstractButton::clicked, this, &ChatContainer::onButtonRecordClicked);
    // Send gives the composer back at once; the strip's file follows once it is finished.
    connect(ui->voiceInputWidget->sendButton(), &QAbstractButton::clicked, this,
        [this]() { ui->swInput->setCurrentWidget(ui->frameTextInput); });
    // The strip's file goes out as a storage link, like any other file.
    connect(
        ui->voiceInputWidget, &VoiceMessageWidget::startUploadFile, ui->voiceInputWidget,
        [this](const QString& path) {
            // The direct connection runs this inside the strip's own emit. uploadFile() ties the
            // file to the dialog shown at this moment.
            ui->swInput->setCurrentWidget(ui->frameTextInput);
            uploadFile(path);
        },
        Qt::DirectConnection);
    connect(
        ui->voiceInputWidget, &VoiceMessageWidget::recordCanceled, ui->voiceInputWidget,
        [this] { ui->swInput->setCurrentWidget(ui->frameTextInput); }, Qt::DirectConnection);
    setSendOrRecordButton();
}

ChatContainer::~ChatContainer()
{
    // The dialog is let go while the widgets and the model still exist. removeChat() does nothing
    // when no item is shown, so updateReadLive() is called on its own as well, and a mark still
    // set on the manager is withdrawn in either case.
    removeChat();
    updateReadLive();
    // The input is deleted with the other children once this object is down to its QWidget,
    // whose closing moves the focus away from it first: its editingFinished() must not reach
    // this object's slots then.
    disconnect(ui->textEdit, nullptr, this, nullptr);
    for (const auto& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    delete ui;
}

// Account binding

void ChatContainer::onAgentChanged()
{
    // The model goes first, which also ends the connections it takes part in; disconnecting one of
    // those handles again in the loop just returns false. The early returns below leave the pane
    // with no model, or with neither model nor dialogs, and the other methods test for that. A new
    // model shows nothing until setChat() gives it a dialog.
    delete m_historyModel;
    m_historyModel = nullptr;
    // The list also holds connections whose receiver is the model or the dialogs manager, so
    // disconnecting this object alone would not end them. Without the loop, signals of the
    // previous account would still reach the pane.
    for (const auto& connection : qAsConst(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    // Cleared before updateReadLive() on purpose: with no manager the pane cannot count as live,
    // so the mark set for the previous account is withdrawn from the manager remembered in
    // m_readLiveDialogs.
    m_dialogs = nullptr;
    updateReadLive();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        return;
    }
    m_dialogs = agent->getPlugin<DialogsManager>();
    if (!m_dialogs) {
        return;
    }
    m_historyModel = new ChatHistoryModel(this);
    m_historyModel->updateDbProvider(m_dialogs->dbEngine());
    if (QQmlEngine* engine = ui->quickWidget->engine()) {
        engine->rootContext()->setContextProperty(QStringLiteral("chatHistoryModel"), m_historyModel);
    }
    QPointer<Kestrune::Environment::XIMSSAgent> guarded(agent);
    m_connections << connect(agent, &Kestrune::Environment::XIMSSAgent::ximssStringsLoaded, this, [this, guarded] {
        if (guarded) {
            setCanAttachFile(guarded);
        }
    });
    m_connections << connect(m_dialogs, &DialogsManager::finishedHistoryRead, this, [this](QSharedPointer<Dialog> d) {
        // A read that ends for another peer leaves the loading sign of the shown dialog running.
        if (m_historyModel && d && m_historyModel->dialog()
            && m_historyModel->dialog()->getPeerName() == d->getPeerName()) {
            historyReadFinished();
        }
    });
    m_connections << connect(
        m_dialogs, &DialogsManager::dialogReadMessage, m_historyModel, &ChatHistoryModel::addNotes);
    m_connections << connect(
        m_dialogs, &DialogsManager::dialogNewMessageForModel, m_historyModel, &ChatHistoryModel::addNotes);
    m_connections << connect(
        m_dialogs, &DialogsManager::dialogMessageObjectStateUpdated, m_historyModel, &ChatHistoryModel::updateNote);
    m_connections << connect(
        m_dialogs, &DialogsManager::dialogIncomingIMStateChanged, this, &ChatContainer::onDialogIncomingIMStateUpdate);
    m_connections << connect(
        m_historyModel, &ChatHistoryModel::unreadMessagesCountChanged, m_dialogs, &DialogsManager::changeUnreadMessage);
    // The dialog's count moves the unread line as much as its rows do, also with no row coming
    // (the dialog read here or elsewhere).
    m_connections << connect(
        m_dialogs, &DialogsManager::needUpdateDialog, m_historyModel, &ChatHistoryModel::dialogUpdated);
    if (MultichatsManager* rooms = m_dialogs->multichatManager()) {
        m_connections << connect(
            rooms, &MultichatsManager::connectedStateChanged, this, &ChatContainer::onMultichatConnected);
        m_connections << connect(
            rooms, &MultichatsManager::participantConnected, this, &ChatContainer::onParticipantConnected);
        m_connections << connect(
            rooms, &MultichatsManager::participantDisconnected, this, &ChatContainer::onParticipantDisconnected);
    }
    m_connections << connect(
        m_dialogs, &DialogsManager::participantChanged, this, &ChatContainer::onParticipantChanged);
    // The presence line is shown only while the account is signed in (see resetChatInfo()).
    const auto presenceKnowledge = [this] {
        // The hidden animation serves as the flag that "typing" is not on the line, which a
        // presence change must not overwrite. isHidden() tells whether the label itself was
        // hidden, so the test also works while the pane is off screen, where isVisible() would be
        // false in both cases.
        if (_dialogItem && _dialogItem->dialog() && ui->labelTypingAnimation->isHidden()) {
            resetChatInfo();
        }
    };
    m_connections << connect(agent, &Kestrune::Environment::XIMSSAgent::authorized, this, presenceKnowledge);
    m_connections << connect(agent, &Kestrune::Environment::XIMSSAgent::disconnected, this, presenceKnowledge);
}

// Showing a dialog

bool ChatContainer::isShown(const QSharedPointer<Dialog>& dialog) const
{
    // Dialogs are matched by address and not by object, so a signal that carries another Dialog
    // object for the same peer still counts. Letter case is ignored: "Room@host" and "room@host"
    // are one dialog. Nothing shown, or a null argument, gives false.
    return _dialogItem && _dialogItem->dialog() && dialog
        && _dialogItem->dialog()->getPeerName().compare(dialog->getPeerName(), Qt::CaseInsensitive) == 0;
}

// Null when nothing is shown, when the item has no dialog and when the dialog is not a Multichat.
// The callers use this as their test for a shown room.
QSharedPointer<Multichat> ChatContainer::shownRoom() const
{
    if (!_dialogItem) {
        return {};
    }
    return qSharedPointerDynamicCast<Multichat>(_dialogItem->dialog());
}

// Leaves the old dialog, takes the new item and rebuilds header, input page and feed from it. The
// same item again changes nothing, so an open search or a half-typed subject is kept. A null item
// empties the feed and returns before the header and the input are touched.
void ChatContainer::setChat(DialogItem* item)
{
    if (item == _dialogItem) {
        return;
    }
    // sendIMState() addresses whatever _dialogItem points to, so Paused for the old dialog has to
    // go out before the item is swapped. If Paused was the last state sent, nothing goes out.
    if (_dialogItem) {
        disconnect(m_itemConnection);
        sendIMState(ImState::Paused);
    }
    delete m_participantsModel;
    m_participantsModel = nullptr;
    m_participants->setModel(nullptr);
    m_participants->setMultichat({});
    // This reaches onSearchButtonClicked() only when the button was on, since toggled is not
    // emitted for an unchanged state. The lines after it bring the toolbar back in the other case
    // too.
    ui->toolButtonSearch->setChecked(false);
    ui->swToolbar->setCurrentWidget(ui->frameContactInfo);
    ui->searchLine->clear();
    ui->textEdit->setFocus();
    ui->searchInsideChat->setDialog(m_dialogs, item ? item->dialog() : QSharedPointer<Kestrune::Messenger::Dialog>());

    _dialogItem = item;
    // _dialogItem already names the new item here, so this one call withdraws the old peer's mark
    // and, if the user is reading, sets the new one's.
    updateReadLive();
    if (!item) {
        if (m_historyModel) {
            m_historyModel->setDialog({});
        }
        return;
    }
    if (m_historyModel) {
        m_historyModel->setDialog(item->dialog());
    }
    m_itemConnection = connect(item, &DialogItem::needUpdate, this, &ChatContainer::resetPeerInfo);
    // This connection is not kept and stays in place for items shown earlier, hence the
    // comparison: the end of an earlier item leaves the present dialog alone. When destroyed() is
    // emitted the DialogItem part of the object is already gone, so the pointer is compared and
    // not followed.
    connect(item, &QObject::destroyed, this, [this, item] {
        if (_dialogItem == item) {
            _dialogItem = nullptr;
            updateReadLive();
            if (m_historyModel) {
                m_historyModel->setDialog({});
            }
        }
    });

    // Kept apart from m_connections because it lasts as long as the shown dialog, not the account.
    // It is dropped before the lookup, so it ends also when there is no roster to connect to.
    disconnect(m_presenceConnection);
    ContactsManager* contacts = AgentManager::instance()->getContactsManager();
    if (RosterManager* roster = contacts ? contacts->getRosterManager() : nullptr) {
        // The line follows the contact's presence while the dialog is shown (the roster tells
        // it from its own thread; the line is read again here).
        m_presenceConnection = connect(roster, &RosterManager::presenceChanged, this, [this](const QString& address) {
            const QSharedPointer<Peer> peer = _dialogItem ? _dialogItem->peer() : QSharedPointer<Peer>();
            if (peer && peer->getPeer() == address && ui->labelTypingAnimation->isHidden()) {
                resetChatInfo();
            }
        });
    }
    resetPeerInfo();
    // For a room this stops the typing sign and resets the style but writes no text;
    // processMultichatStates() does that further down.
    resetChatInfo();
    // Closes a subject editor left open for the previous dialog. It can bring the edit button
    // back, so the button is hidden after it and shown again below once the account is found among
    // the moderators of a room.
    onNewDisplayNameReject();
    ui->toolButtonEditSubject->hide();

    const QSharedPointer<Dialog> dialog = item->dialog();
    const ChatType type = dialog ? dialog->getType() : ChatType::Unknown;
    if (type == ChatType::Chat) {
        ui->swInput->setCurrentWidget(ui->frameTextInput);
        ui->swInput->show();
    } else if (const auto room = shownRoom(); room && (type == ChatType::GroupChat || type == ChatType::MultiChat)) {
        // The page chosen here is a first choice. processMultichatStates() at the end of this
        // branch has the last word and hides the whole input while the room is still connecting,
        // so it must come after show().
        ui->swInput->show();
        ui->swInput->setCurrentWidget(
            room->isConnected() == ConnectionState::Connected ? ui->frameTextInput : ui->connectToChat);
        ui->leNickname->setReadOnly(type == ChatType::GroupChat);
        m_participantsModel = new ChatParticipantsModel(this);
        for (const auto& member : room->participants()) {
            m_participantsModel->addParticipant(member);
            if (isMyselfModerator(member)) {
                ui->toolButtonEditSubject->show();
            }
        }
        m_participants->setModel(m_participantsModel);
        m_participants->setMultichat(room);
        processMultichatStates();
    }
    // A reader for the dialog means that its history is still being read; finishedHistoryRead then
    // takes the sign down through historyReadFinished(). In the other case the sign may be left
    // over from the previous dialog and is removed at once.
    if (m_dialogs && dialog && m_dialogs->historyReader(dialog)) {
        ui->labelLoadingHistory->show();
        ui->labelLoadingHistoryAnimation->show();
        m_loadingMovie->start();
    } else {
        historyReadFinished();
    }
    // isVisibleTo() asks whether the input would show if the pane did, so a hide made above is
    // kept even while the pane is off screen. isVisible() would be false there and would hide the
    // input for good. A calendar alarm gets no input, as it cannot be answered from here.
    ui->swInput->setVisible(ui->swInput->isVisibleTo(this) && !(dialog && dialog->isCalendarAlarm()));
    setCanAttachFile(AgentManager::instance()->getCurrentAgent());
}

// Unlike setChat() with null, this sends no typing state and leaves search, focus and input alone.
void ChatContainer::removeChat()
{
    if (!_dialogItem) {
        return;
    }
    disconnect(m_itemConnection);
    _dialogItem = nullptr;
    updateReadLive();
    if (m_historyModel) {
        m_historyModel->setDialog({});
    }
}

void ChatContainer::setFeedFollowsEnd(bool follows)
{
    m_feedFollowsEnd = follows;
    updateReadLive();
}

// Works out the present state from scratch, compares it with what was last told and reports the
// difference, so an extra call does no harm. "reads" means that a dialog is shown, the pane is
// visible and its window is active; "live" also needs a manager and a feed that follows its end.
// Going from peer A to peer B while live first calls setReadLive(A, false) and then setReadLive(B,
// true), so two peers are not marked at once.
void ChatContainer::updateReadLive()
{
    const QSharedPointer<Dialog> dialog = _dialogItem ? _dialogItem->dialog() : QSharedPointer<Dialog>();
    const QString peer = dialog ? dialog->getPeerName() : QString();
    const bool reads = !peer.isEmpty() && isVisible() && window()->isActiveWindow();
    const bool live = m_dialogs && reads && m_feedFollowsEnd;
    if (!m_readLivePeer.isEmpty() && (!live || m_readLivePeer != peer || m_readLiveDialogs != m_dialogs)) {
        // The mark is taken back from the manager that received it, which after a change of
        // account is no longer m_dialogs. That manager may be gone by now, hence the test.
        if (m_readLiveDialogs) {
            m_readLiveDialogs->setReadLive(m_readLivePeer, false);
        }
        m_readLivePeer.clear();
        m_readLiveDialogs.clear();
    }
    if (live && m_readLivePeer.isEmpty()) {
        m_dialogs->setReadLive(peer, true);
        m_readLivePeer = peer;
        m_readLiveDialogs = m_dialogs;
    }
    // Scrolling away from the end changes "live" but not "reads", so it does not emit this signal.
    if (reads != m_userReads) {
        m_userReads = reads;
        Q_EMIT userReadsChanged();
    }
}

void ChatContainer::historyReadFinished()
{
    ui->labelLoadingHistory->hide();
    ui->labelLoadingHistoryAnimation->hide();
    m_loadingMovie->stop();
}

void ChatContainer::resetPeerInfo()
{
    LIB_ASSERT(_dialogItem, "_dialogItem");
    if (!_dialogItem) {
        return;
    }
    const QString caption = _dialogItem->displayName();
    ui->lblDisplayName->setText(caption);
    const auto dialog = _dialogItem->dialog();
    // Without a dialog the type falls back to Chat, so the branch for rooms can use the dialog
    // without testing it.
    const ChatType type = dialog ? dialog->getType() : ChatType::Chat;
    if (type == ChatType::GroupChat || type == ChatType::MultiChat) {
        // A room is drawn as the list draws it: from its address and its caption, which a new
        // subject changes (its contact record only ever holds the address).
        AvatarStorage* avatars = AvatarStorage::instance();
        const QSize size = ui->lblAvatar->size();
        ui->lblAvatar->setPixmap(type == ChatType::GroupChat
                ? avatars->groupAvatar(dialog->getPeerName(), caption, size)
                : avatars->userAvatar(dialog->getPeerName(), caption, size));
    } else {
        const QSharedPointer<Peer> peer = _dialogItem->peer();
        ui->lblAvatar->setPixmap(peer ? AvatarStorage::instance()->avatarOf(peer, ui->lblAvatar->size()) : QPixmap());
    }
    Q_EMIT avatarChanged();
}

QString ChatContainer::labelInfoLinkStyle() const
{
    return QStringLiteral("background-color: transparent; font-family: \"Open Sans\";font-size: 12px;color: %1; ")
        .arg(ThemeManager::instance()->colorString(ColorName::Link, false));
}

// Ends a typing display and writes the line under the name anew from the dialog's type and the
// contact's presence. It is also how the presence text comes back after "typing", which had
// replaced it.
void ChatContainer::resetChatInfo()
{
    LIB_ASSERT(_dialogItem, "_dialogItem");
    if (!_dialogItem || !_dialogItem->dialog()) {
        return;
    }
    ui->labelTypingAnimation->hide();
    m_typingMovie->stop();
    ui->lblChatInfo->setStyleSheet(QString());
    const QSharedPointer<Dialog> dialog = _dialogItem->dialog();
    switch (dialog->getType()) {
    case ChatType::Unknown:
        ui->lblChatInfo->setCursor(Qt::ArrowCursor);
        ui->lblChatInfo->setText(tr("An error has occured during chat initialization."));
        break;
    case ChatType::Chat: {
        ui->lblChatInfo->setCursor(Qt::ArrowCursor);
        // Without a session the client cannot know the contact's presence: the roster holds
        // what it heard last (stored, also from an earlier run), so nothing is shown (as on the
        // chat page) rather than a presence that may be long gone.
        if (!TalkPresence::known()) {
            ui->lblChatInfo->setText(dialog->isCalendarAlarm() ? Dialog::calendarAlarm() : QString());
            break;
        }
        ContactsManager* contacts = AgentManager::instance()->getContactsManager();
        RosterManager* roster = contacts ? contacts->getRosterManager() : nullptr;
        const QSharedPointer<Peer> peer = _dialogItem->peer();
        const auto entry = roster && peer ? roster->getPeer(peer->getPeer()) : QSharedPointer<RosterPeer>();
        if (entry) {
            // 8 is the entry "Online" in the table of presenceText(). It gets the link colour; the
            // other presences keep the plain style set at the top of this method.
            if (int(entry->getStatus()) == 8) {
                ui->lblChatInfo->setStyleSheet(labelInfoLinkStyle());
            }
            ui->lblChatInfo->setText(presenceText(*entry));
        } else if (contacts) {
            // An address for which the roster has no entry reads "Offline", while a calendar alarm
            // shows its own label.
            ui->lblChatInfo->setText(dialog->isCalendarAlarm() ? Dialog::calendarAlarm() : tr("Offline"));
        }
        break;
    }
    default:
        break;
    }
}

// 2 and 4 take the typing display back, 3 and 5 start it, 6 redraws the name and the picture, and
// other values change nothing. No timer ends the display here: it stays until a further state or
// another call of resetChatInfo().
void ChatContainer::onDialogIncomingIMStateUpdate(QSharedPointer<Dialog> dialog, int state)
{
    if (!isShown(dialog)) {
        return;
    }
    switch (state) {
    case 2:
    case 4:
        resetChatInfo();
        break;
    case 3:
    case 5:
        ui->lblChatInfo->setText(tr("typing"));
        ui->lblChatInfo->setStyleSheet(labelInfoLinkStyle());
        ui->labelTypingAnimation->show();
        m_typingMovie->start();
        break;
    case 6:
        resetPeerInfo(); // the new caption, and the picture made from it
        break;
    default:
        break;
    }
}

// The last state is kept for the pane, not for each dialog. That works because setChat() sends
// Paused on leaving: after Composing and Paused to dialog A, the first key typed in dialog B
// differs from the last state and sends Composing to B.
void ChatContainer::sendIMState(ImState state)
{
    if (state == m_lastState) {
        return;
    }
    m_lastState = state;
    if (m_dialogs && _dialogItem && _dialogItem->dialog()) {
        m_dialogs->sendIMState(_dialogItem->dialog(), state);
    }
}

void ChatContainer::onSearchButtonClicked(bool clicked)
{
    if (clicked) {
        ui->swToolbar->setCurrentWidget(ui->frameSearch);
        ui->frameSearch->show();
        ui->searchLine->setFocus();
    } else {
        ui->swToolbar->setCurrentWidget(ui->frameContactInfo);
        ui->frameSearch->hide();
        ui->textEdit->setFocus();
        ui->searchLine->clear();
    }
    Q_EMIT searchButtonClicked(clicked);
}

// Steps to the next hit and tells whether there was one. The searcher returns nothing itself, so a
// temporary connection listens for selectSearchResult during the call. This relies on the signal
// being emitted before the click handler returns; an answer that came later would count as no hit.
bool ChatContainer::searchStep(bool older)
{
    if (!_dialogItem || !_dialogItem->dialog() || ui->searchLine->text().isEmpty() || !m_historyModel) {
        return false;
    }
    bool announced = false;
    const auto connection = connect(ui->searchInsideChat, &SearchInsideChatWidget::selectSearchResult, this,
        [&announced](int row, int, int) { announced = row != -1; });
    if (older) {
        ui->searchInsideChat->onUpButtonClicked();
    } else {
        ui->searchInsideChat->onDownButtonClicked();
    }
    // The lambda refers to a local variable, so the connection must end before this method
    // returns.
    disconnect(connection);
    return announced;
}

void ChatContainer::showSearchHit(int row, int start, int end)
{
    if (row == -1 || !m_historyModel) {
        Q_EMIT selectSearchResult(-1, -1, -1);
        return;
    }
    // The feed's row of the note: the searcher's count of the dialog's notes after it, taken
    // from the oldest or from the newest end; the row whose text holds the hit.
    const QString text = ui->searchLine->text();
    const int count = m_historyModel->rowCount();
    // Compares the text at the given offsets with the search text and refuses rows outside the
    // model, so it can be tried on a row that the feed does not have.
    auto holds = [&](int candidate) {
        return candidate >= 0 && candidate < count
            && m_historyModel->get(candidate)
                   .value(QStringLiteral("text"))
                   .toString()
                   .mid(start, end - start)
                   .compare(text, Qt::CaseInsensitive)
            == 0;
    };
    // With 10 rows and a hit reported as row 2, row 2 is taken if its text holds the hit at these
    // offsets. If not, the count runs from the other end and the row is 10 - 1 - 2 = 7.
    Q_EMIT selectSearchResult(holds(row) ? row : count - 1 - row, start, end);
}

void ChatContainer::resizeEvent(QResizeEvent* event)
{
    ui->splitterCall->setOrientation(width() > 1000 ? Qt::Horizontal : Qt::Vertical);
    QWidget::resizeEvent(event);
    // The input's height is bounded by the pane's: one worked out while the pane was not laid
    // out yet (a few pixels high) cut the input's single line.
    if (event->size().height() != event->oldSize().height()) {
        onTextChanged();
    }
}

void ChatContainer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The join button shows its word, not the form's icon glyph.
        ui->btnConnectToChat->setText(tr("Connect"));
    }
    QWidget::changeEvent(event);
}

bool ChatContainer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window passes its activation on to its visible children.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        updateReadLive();
    }
    return handled;
}

void ChatContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusOnTextEdit();
    updateReadLive();
}

void ChatContainer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateReadLive();
}

// setFocus() makes the input the focus widget of its window, but keys reach it only once that
// window is active, hence the activation. The extra FocusIn is posted, so it is handled after the
// event now in progress, such as the pane's own show event.
void ChatContainer::focusOnTextEdit()
{
    ui->textEdit->setFocus(Qt::OtherFocusReason);
    if (QWidget* window = ui->textEdit->window()) {
        window->activateWindow();
    }
    QCoreApplication::postEvent(ui->textEdit, new QFocusEvent(QEvent::FocusIn, Qt::OtherFocusReason));
}

// Composer

void ChatContainer::setText(const QString& text)
{
    ui->textEdit->setPlainText(text);
}

void ChatContainer::stopRecord()
{
    // A dialog switch ends a running recording without sending it.
    if (ui->voiceInputWidget->isRecording()) {
        ui->voiceInputWidget->cancelRecord();
    }
    // The strip can be on view with no recording running, so the text page is brought back by a
    // test of its own.
    if (ui->swInput->currentWidget() == ui->voiceInputWidget) {
        ui->swInput->setCurrentWidget(ui->frameTextInput);
    }
}

// The button is a switch: a click during a recording discards it through stopRecord() and sends
// nothing.
void ChatContainer::onButtonRecordClicked()
{
    if (ui->voiceInputWidget->isRecording()) {
        stopRecord();
        return;
    }
    ui->swInput->setCurrentWidget(ui->voiceInputWidget);
    ui->voiceInputWidget->startRecord();
}

// Takes the press on a room's information line and the Enter keys of the two inputs. Returning
// true ends the event here; without it the text input would add its own line break after a message
// was sent. Keys of the subject field are acted on and still passed to the field.
bool ChatContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lblChatInfo && event->type() == QEvent::MouseButtonPress && shownRoom()) {
        // The members of a room open from its information line; the press goes no further.
        showParticipants();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == ui->textEdit && enter) {
            // Ctrl or Shift with Enter breaks the line, anything else sends. Only these two
            // modifiers are looked at, so the keypad's Enter, which carries a modifier of its own,
            // sends as well.
            if (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
                ui->textEdit->textCursor().insertText(QStringLiteral("\n"));
            } else {
                onButtonSendClicked();
            }
            return true;
        }
        if (watched == ui->lineEditDisplayName) {
            if (enter) {
                onNewDisplayNameApply();
            } else if (key->key() == Qt::Key_Escape) {
                onNewDisplayNameReject();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChatContainer::onButtonSendClicked()
{
    if (!_dialogItem || !_dialogItem->dialog()) {
        return;
    }
    QString text = ui->textEdit->toPlainText();
    // The quote ends with a line break and gets a second one, so a blank line separates it from
    // the answer: ">Name (...): Hi", an empty line, then "Yes". Trimming comes after this, and
    // without a reply an input of spaces and line breaks sends nothing.
    if (!m_replyQuote.isEmpty()) {
        text = m_replyQuote + QStringLiteral("\n") + text;
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        return;
    }
    playOutgoing();
    if (m_dialogs) {
        m_dialogs->sendIM(_dialogItem->dialog(), text);
    }
    // Clearing runs the handlers of textChanged, which shrink the input to one line and replace
    // the send button with the record button where files can be sent.
    ui->textEdit->clear();
    ui->textEdit->setFocus();
    // This also drops the stored quote, so it has to follow the building of the text above.
    setReplyVisible(false);
    sendIMState(ImState::Paused);
}

// Fits the input's height to its text, up to a share of the pane; a longer text scrolls. The line
// count is an estimate, line breaks plus the wraps of the widest line. With 200 pixels of width
// and two lines, the wider one 350 pixels, it is 1 + ceil(356 / 200) = 3 lines. At a line spacing
// of 16 and no margins that gives 3 * 16 + 10 = 58 pixels.
void ChatContainer::onTextChanged()
{
    const QString text = ui->textEdit->toPlainText();
    const QFontMetrics metrics(ui->textEdit->font());
    const int widest = metrics.size(0, text).width() + 6;
    // At least 1, since the width can be zero or less before the layout has run and is divided by
    // below.
    const int contents = std::max(1, ui->textEdit->contentsRect().width());
    int lines = text.count(QLatin1Char('\n')) + int(std::ceil(double(widest) / double(contents)));
    lines = std::max(lines, 1);
    const QMargins margins = ui->textEdit->contentsMargins();
    const int height = margins.top() + lines * metrics.lineSpacing() + margins.bottom() + 10;
    // A pane 400 pixels high allows 220. Before the first layout the limit can come out as 0, and
    // then the height is left unbounded so that the input does not collapse.
    const int limit = int(this->height() * 0.55);
    ui->textEdit->setFixedHeight(limit > 0 ? std::min(height, limit) : height);
}

// At most one of the two buttons shows. A recording goes out as a file, so with an empty input and
// no right to attach files neither is visible.
void ChatContainer::setSendOrRecordButton()
{
    const bool empty = ui->textEdit->toPlainText().isEmpty();
    ui->buttonSend->setVisible(!empty);
    ui->buttonRecord->setVisible(empty && m_canAttach);
}

// Expects the form "Name (dd.dd.dddd dd:dd:dd): text", where the text may run over several lines;
// anything else is logged and leaves the composer as it was. The name and the text go to the two
// labels, while the quote to be sent is built from the whole string, header included.
void ChatContainer::setReplyText(QString replyText)
{
    const QRegExp pattern(QStringLiteral("(.+)\\s\\(\\d{2}\\.\\d{2}.\\d{4} \\d{2}:\\d{2}:\\d{2}\\):\\s(.*(\\n.*)*)"));
    if (pattern.indexIn(replyText) < 0) {
        KLOG_CRITICAL(Log(), "Invalid chat reply text {}", replyText);
        return;
    }
    for (const QString& part : replyText.split(QLatin1Char('\n'))) {
        // "Name (...): Hi" followed by a line "there" becomes ">Name (...): Hi" and ">there", each
        // with a line break after it.
        m_replyQuote += QStringLiteral(">") + part + QStringLiteral("\n");
    }
    ui->labelReplySender->setText(pattern.cap(1));
    ui->labelReplyText->setText(pattern.cap(2));
    setReplyVisible(true);
}

void ChatContainer::setReplyVisible(bool visible)
{
    ui->toolButtonRemoveReply->setVisible(visible);
    ui->lineChatReply->setVisible(visible);
    ui->labelReplySender->setVisible(visible);
    ui->labelReplyText->setVisible(visible);
    // Hiding the reply is also what cancels it: a quote left in m_replyQuote would be put in front
    // of the next message although no reply is on view.
    if (!visible) {
        m_replyQuote.clear();
        ui->labelReplySender->clear();
        ui->labelReplyText->setText(QString());
    }
}

void ChatContainer::onButtonRemoveReplyClicked()
{
    setReplyVisible(false);
}

void ChatContainer::onButtonEmojiClicked()
{
    // The smiley codes as a small menu above the button.
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& code : AppUtils::Text::smiles()) {
        QAction* action = menu->addAction(QIcon(AppUtils::Text::smileFile(code, false)), code);
        connect(action, &QAction::triggered, this, [this, code] { onEmojiSelected(code); });
    }
    const QPoint top = ui->buttonEmoji->mapToGlobal(QPoint(0, 0));
    const QSize size = menu->sizeHint();
    // Centres the menu over the button with its lower edge on the button's top. A button 30 wide
    // at (500, 700) and a menu of 200 by 300 give x = 500 + 15 - 100 = 415 and y = 700 - 300 =
    // 400.
    menu->popup(QPoint(top.x() + ui->buttonEmoji->width() / 2 - size.width() / 2, top.y() - size.height()));
}

void ChatContainer::onEmojiSelected(QString smileValue)
{
    ui->textEdit->setPlainText(ui->textEdit->toPlainText() + smileValue);
    // setPlainText() puts the cursor back to the start, so it is moved to the end and the next key
    // typed follows the smiley. The code is added at the end of the text wherever the cursor was.
    QTextCursor cursor = ui->textEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->textEdit->setTextCursor(cursor);
}

// One answer rules the attach button, the record button, pasted images, drops and uploadFile().
// Without an agent it is false. It is asked again when the agent's strings have loaded, since the
// answer is read from them.
void ChatContainer::setCanAttachFile(Kestrune::Environment::XIMSSAgent* agent)
{
    m_canAttach = agent && XIMSSStrings::agentStringInfo(agent->getConnectionInfo()).canAttachFilesChatV1();
    ui->buttonAttach->setVisible(m_canAttach);
    ui->textEdit->setCanAttachFiles(m_canAttach);
    setSendOrRecordButton();
}

// Puts part of the identifier into the name, so that two files of one name stay apart in the
// storage. QUuid::toString() begins with a brace, which mid(1, 6) skips: "archive.tar.gz" with
// "{1a2b3c4d-..." becomes "archive-1a2b3c.tar.gz". The name is cut at its first dot, so a double
// suffix stays whole.
QString ChatContainer::storageName(const QString& localPath, const QString& uuid)
{
    const QFileInfo info(localPath);
    return info.baseName() + QStringLiteral("-") + uuid.mid(1, 6) + QStringLiteral(".") + info.completeSuffix();
}

// Three containers follow an upload. m_uploads maps it to the dialog it began in, m_lockingUploads
// holds those that keep their dialog from being closed, and m_keptUploads holds finished or failed
// ones whose row is still on the strip. The dialog is fixed at the start, so the user may switch
// to another while the file is on its way.
void ChatContainer::uploadFile(QString path)
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!_dialogItem || !_dialogItem->dialog() || !agent || !m_canAttach || !QFileInfo(path).isFile()) {
        return;
    }
    _dialogItem->setDisableClosing(true);
    auto* uploader = new FileUploadManager(agent, this);
    uploader->setRemoteName(storageName(path, QUuid::createUuid().toString()));
    uploader->setLocalPath(path);
    connect(uploader, &FileUploadManager::complete, this,
        [this, uploader](
            const QString&, const QString&, const QString&, const QString& url) { onUploadCompleted(uploader, url); });
    // A failed upload frees its dialog; its row keeps it for a repeat, which locks it again.
    connect(uploader, &FileUploadManager::exceptionReceived, this, [this, uploader] {
        releaseUploadLock(uploader);
        m_keptUploads.insert(uploader);
    });
    connect(uploader, &UploadManager::updateProgress, this, [this, uploader] {
        const QPointer<DialogItem> item = m_uploads.value(uploader);
        // remove() returns true just for the first progress after a failure, so the lock is taken
        // again once and later reports pass by.
        if (m_keptUploads.remove(uploader) && item) {
            m_lockingUploads.insert(uploader);
            item->setDisableClosing(true);
        }
    });
    // Cancelled from its row or from the transfer history.
    connect(uploader, &UploadManager::stopped, this, [this, uploader] { forgetUpload(uploader); });
    // The upload is entered before start(), so a signal emitted from within start() already finds
    // its dialog and its lock.
    m_uploads.insert(uploader, QPointer<DialogItem>(_dialogItem));
    m_lockingUploads.insert(uploader);
    // A row of its own on the pane's strip while it runs, and one in the transfer history.
    ui->frameAttachments->show();
    // The strip takes the size as an int. A file of 3 GiB, 3221225472 bytes, is therefore given as
    // 2147483647 instead of overflowing.
    ui->frameAttachments->add(QFileInfo(path).fileName(), int(qMin<qint64>(QFileInfo(path).size(), INT_MAX)), uploader);
    uploader->start();
    FileTransferHistoryWidget::instance()->addUpload(uploader);
}

void ChatContainer::onUploadCompleted(FileUploadManager* uploader, const QString& fileUrl)
{
    LIB_ASSERT(uploader, "uploader");
    playOutgoing();
    if (!uploader) {
        return;
    }
    // The dialog is read before the entry is removed below. releaseUploadLock() looks it up in
    // m_uploads too, so it must also run before that removal.
    const QPointer<DialogItem> item = m_uploads.value(uploader);
    // The finished row stays on the strip and opens the file or its folder: the upload object
    // lives as long as that row.
    releaseUploadLock(uploader);
    m_uploads.remove(uploader);
    // With the row gone, because the strip was cleared during the upload, no later removal of a
    // row would free the object, so it is let go here.
    if (ui->frameAttachments->itemFor(uploader)) {
        m_keptUploads.insert(uploader);
    } else {
        forgetUpload(uploader);
    }
    // The uploader shared the stored file: its link goes into the dialog the upload began in.
    const QString link = QUrl(fileUrl).toString(QUrl::FullyEncoded);
    if (item && item->dialog() && m_dialogs && !link.isEmpty()) {
        m_dialogs->sendIM(item->dialog(), link);
        Q_EMIT uploadSent(link);
    }
}

void ChatContainer::removeUploadWidget(QObject* object)
{
    // A row left the strip. A finished or failed upload goes with it; a running one (the strip
    // cleared) goes on, sends its link and is freed when it completes.
    auto* uploader = qobject_cast<FileUploadManager*>(object);
    if (uploader && m_keptUploads.contains(uploader)) {
        forgetUpload(uploader);
    }
}

// Frees the dialog once its last running upload is done. Of two files sent to one dialog, the
// first to finish finds the second still in m_lockingUploads and leaves the dialog locked; the
// second unlocks it. A repeated call does nothing, as the upload is no longer in the set.
// m_uploads must still hold the entry, or the dialog is not found.
void ChatContainer::releaseUploadLock(FileUploadManager* uploader)
{
    if (!m_lockingUploads.remove(uploader)) {
        return;
    }
    const QPointer<DialogItem> item = m_uploads.value(uploader);
    if (item && !std::any_of(m_lockingUploads.cbegin(), m_lockingUploads.cend(), [&](FileUploadManager* other) {
            return m_uploads.value(other) == item;
        })) {
        item->setDisableClosing(false);
    }
}

void ChatContainer::forgetUpload(FileUploadManager* uploader)
{
    if (!uploader) {
        return;
    }
    releaseUploadLock(uploader);
    m_uploads.remove(uploader);
    m_keptUploads.remove(uploader);
    // This can run inside a signal of the uploader itself, such as stopped, so the object is
    // deleted later from the event loop and not on the spot.
    uploader->deleteLater();
}

void ChatContainer::onButtonAttachClicked()
{
    if (!_dialogItem) {
        return;
    }
    // The file dialog runs its own event loop, during which the shown dialog can change or go;
    // uploadFile() tests it again for each file. Cancelling gives an empty list.
    for (const QString& path : QFileDialog::getOpenFileNames(this, QString(), QString(), QString())) {
        uploadFile(path);
    }
}

void ChatContainer::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_canAttach || !_dialogItem) {
        event->ignore();
        return;
    }
    // What is being dragged is not looked at yet; dropEvent() picks out the files. The border set
    // here is removed by a leave or by the drop.
    event->acceptProposedAction();
    ui->frameChatContent->setStyleSheet(QStringLiteral("QFrame#frameChatContent { border: 1px solid #007AFF; }"));
}

void ChatContainer::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_canAttach && _dialogItem) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ChatContainer::dragLeaveEvent(QDragLeaveEvent* event)
{
    ui->frameChatContent->setStyleSheet(QString());
    QWidget::dragLeaveEvent(event);
}

void ChatContainer::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the border is removed here too, before any early
    // return.
    ui->frameChatContent->setStyleSheet(QString());
    if (!m_canAttach || !_dialogItem || !event->mimeData()) {
        event->ignore();
        return;
    }
    // Regular local files only; folders and other links are left alone.
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            uploadFile(path);
        }
    }
    event->acceptProposedAction();
}

// The feed's helpers

QString ChatContainer::urlRegularPattern() const
{
    return AppUtils::Text::urlRegularPattern();
}

QString ChatContainer::convertTextAsLink(const QString& text, bool fileLink) const
{
    return FeedText::convertTextAsLink(text, fileLink, ThemeManager::instance()->colorString(ColorName::Link, false));
}

void ChatContainer::setSpellcheckManager(SpellcheckManager* spelling)
{
    m_spelling = spelling;
    // The old highlighter goes first, so two do not mark the same document. A highlighter is made
    // for one manager, which is why a new manager needs a new one.
    delete m_highlighter;
    m_highlighter = new TextEditSpellcheckHighlighter(ui->textEdit->document(), spelling);
}

// Builds the input's standard menu, extended with spelling suggestions for the word under the
// pointer. The caller takes over the returned menu and finds the added actions in the list.
QMenu* ChatContainer::textEditContextMenu(const QPoint& position, QList<QAction*>& suggestions)
{
    QMenu* menu = ui->textEdit->createStandardContextMenu();
    QTextCursor word = ui->textEdit->cursorForPosition(position);
    word.select(QTextCursor::WordUnderCursor);
    const QTextCursor current = ui->textEdit->textCursor();
    // Both comparisons are strict. With 5 to 12 selected, a click on a word from 6 to 9 keeps the
    // selection, while one on a word that ends at 12 selects that word instead.
    const bool insideSelection = current.hasSelection() && word.selectionEnd() > current.selectionStart()
        && word.selectionEnd() < current.selectionEnd();
    if (!insideSelection) {
        ui->textEdit->setTextCursor(word);
    }
    const QString selected = ui->textEdit->textCursor().selectedText();
    static const QRegularExpression nonWord(QStringLiteral("\\W+"));
    // Suggestions are for a single word: a selection with a space or a punctuation mark matches
    // the pattern and gets none.
    if (m_spelling && m_spelling->isReady() && !selected.isEmpty() && !nonWord.match(selected).hasMatch()) {
        m_spelling->addSuggesstionToMenu(*menu, selected, suggestions);
        for (QAction* action : qAsConst(suggestions)) {
            const QString text = action->text();
            // The word is still selected when the action runs, so insertText() replaces it. The
            // text is copied into the lambda, which then does not depend on the action.
            connect(action, &QAction::triggered, this, [this, text] { ui->textEdit->textCursor().insertText(text); });
        }
    }
    return menu;
}

void ChatContainer::onTextEditContextMenu(const QPoint& position)
{
    QList<QAction*> suggestions;
    // On the heap: the pane may go while the menu runs, and takes the menu with it.
    const QPointer<LibUi::PopupMenu> menu = new LibUi::PopupMenu(textEditContextMenu(position, suggestions), this);
    menu->exec();
    // If the pane went away while the menu was open, the pointer is null and this deletes nothing.
    // No member may be used after exec() for the same reason.
    delete menu.data();
}

QString ChatContainer::senderDisplayName(const QString& sender) const
{
    const QSharedPointer<Dialog> dialog = _dialogItem ? _dialogItem->dialog() : QSharedPointer<Dialog>();
    // Only a one-to-one chat passes the names of its item and dialog. For a room, or with nothing
    // shown, they are empty and the lookup in the contacts is the one source of names handed over.
    // The flag also implies that _dialogItem is set, so it needs no further test.
    const bool talk = dialog && dialog->getType() == ChatType::Chat;
    return Chat::Helpers::senderName(
        sender, talk ? _dialogItem->peerName() : QString(), talk ? _dialogItem->displayName() : QString(),
        [](const QString& address) {
            ContactsManager* contacts = AgentManager::instance()->getContactsManager();
            const QSharedPointer<Peer> record = contacts ? contacts->findPeer(address) : QSharedPointer<Peer>();
            return record ? record->getDisplayName() : QString();
        },
        talk ? dialog->getDisplayName() : QString());
}

// Opens a note's full text in a window of its own, or returns null for a row the model does not
// have. The window is not modal and deletes itself on closing, so the returned pointer is good
// only until then.
QWidget* ChatContainer::showWholeText(int row)
{
    if (!m_historyModel || row < 0 || row >= m_historyModel->rowCount()) {
        return nullptr;
    }
    const QModelIndex at = m_historyModel->index(row, 0);
    auto* window = new QDialog(this);
    window->setObjectName(QStringLiteral("wholeMessage"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Message"));
    auto* layout = new QVBoxLayout(window);
    // A plain text view lays out only the lines in sight, so a megabyte opens at once; nothing
    // of the message is read as markup.
    auto* view = new QPlainTextEdit(window);
    view->setObjectName(QStringLiteral("wholeMessageText"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setPlainText(m_historyModel->data(at, ChatHistoryModel::TextRole).toString());
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(buttons);
    window->resize(640, 480);
    window->show();
    return window;
}

QStringList ChatContainer::findQuote(const QString& text) const
{
    const FeedText::Quote quote = FeedText::findQuote(text);
    // The order is fixed, as the feed gets a bare list: the whole quote, its header, its text.
    return { quote.whole, quote.header, quote.text };
}

bool ChatContainer::isStorageFileLink(const QString& url) const
{
    // The feed asks for every row it shows: most notes are no link at all.
    int start = 0;
    while (start < url.size() && url.at(start).isSpace()) {
        ++start;
    }
    // This cheap look at the first four letters spares ordinary notes the parsing of an address.
    // It skips leading spaces because the text is trimmed before parsing below.
    if (QStringView(url).mid(start, 4).compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent || !agent->getConnectionInfo()) {
        return false;
    }
    // Strict mode refuses an address with characters that are not allowed, such as a space in the
    // middle, where the tolerant mode would mend it. A link followed by further words is therefore
    // no file link.
    const QUrl link(url.trimmed(), QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !link.userInfo().isEmpty()) {
        return false;
    }
    const QString host = agent->getConnectionInfo()->getServer();
    const QString path = link.path();
    // Besides the account's own server, the path decides: "/~name/a.png" counts as a file,
    // "/~name/" does not because it ends in a slash, and "/help/a.png" does not because it has
    // neither mark.
    const bool storagePath = path.contains(QLatin1String("/pwd/")) || path.startsWith(QLatin1String("/~"));
    return link.host().compare(host, Qt::CaseInsensitive) == 0 && storagePath && !path.endsWith(QLatin1Char('/'));
}

bool ChatContainer::isImageLink(const QString& url) const
{
    static const QStringList images { QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".jpg"),
        QStringLiteral(".jpeg"), QStringLiteral(".jpe"), QStringLiteral(".jfif"), QStringLiteral(".tiff"),
        QStringLiteral(".tif"), QStringLiteral(".dib"), QStringLiteral(".heic"), QStringLiteral(".bmp") };
    const int dot = url.lastIndexOf(QLatin1Char('.'));
    // The ending is compared in lower case, so ".PNG" counts. It runs from the last dot to the end
    // of the address, so "a.png?x=1" gives ".png?x=1" and is no image. The address itself is
    // examined last, when the ending already fits.
    return dot >= 0 && images.contains(url.mid(dot).toLower()) && isStorageFileLink(url);
}

QString ChatContainer::noteShape(const QString& text) const
{
    // A storage link is looked for first; otherwise it would be classed as text by the last line.
    if (isStorageFileLink(text)) {
        return isImageLink(text) ? QStringLiteral("image") : QStringLiteral("file");
    }
    return FeedText::showsAsPlainText(text) ? QStringLiteral("plain") : QStringLiteral("rich");
}

void ChatContainer::openLink(const QString& url) const
{
    if (FeedText::isOpenableLink(url)) {
        QDesktopServices::openUrl(QUrl(url));
    }
}

void ChatContainer::startFileDownload(QString fileUrl)
{
    if (!_dialogItem || !isStorageFileLink(fileUrl)) {
        return;
    }
    // The name is decoded after it has been cut from the encoded address, so a slash written as
    // %2F plays no part in the cutting. targetPathIn() then receives the decoded name, and its
    // empty answer ends the download.
    const QString name = QUrl::fromPercentEncoding(AppUtils::FileSystem::getOnlyPathName(fileUrl, '/').toUtf8());
    const QString target = HttpFileDownloader::targetPathIn(AppUtils::FileSystem::getTemporaryDirectory(), name);
    if (target.isEmpty()) {
        return;
    }
    auto* downloader = new HttpFileDownloader(this);
    downloader->setResumable(false);
    QPointer<DialogItem> item(_dialogItem);
    if (!downloader->setTargetFilePath(target, 0)) {
        // Deleted directly, because no signal is connected yet. Once release() is in use it runs
        // from the downloader's own signals and has to use deleteLater().
        delete downloader;
        return;
    }
    downloader->setDownloadUrl(QUrl(fileUrl));
    // The dialog stays open while its download runs.
    item->setDisableClosing(true);
    // Whichever way the download ends, this unlocks the dialog and frees the downloader. It holds
    // the item by a guarded pointer, as the item can be gone by then.
    auto release = [item, downloader] {
        if (item) {
            item->setDisableClosing(false);
        }
        downloader->deleteLater();
    };
    connect(downloader, &HttpFileDownloader::complete, this, release);
    connect(downloader, &HttpFileDownloader::exceptionReceived, this, release);
    connect(downloader, &HttpFileDownloader::stopped, this, release);
    // A start that is refused is undone on the spot, so the dialog is not left locked and nothing
    // is added to the history.
    if (!downloader->start()) {
        item->setDisableClosing(false);
        delete downloader;
        return;
    }
    // Listed in the transfer history, which opens the file only on the user's click; the pane
    // keeps and deletes the downloader.
    FileTransferHistoryWidget::instance()->addDownload(downloader, DownloadOnly, false);
    Q_EMIT downloadStarted(downloader);
}

void ChatContainer::addMessageIntoModel(
    QSharedPointer<Dialog> dialog, QSharedPointer<Kestrune::Messenger::DialogHistoryNote> newNote)
{
    if (m_historyModel) {
        m_historyModel->addNotes(dialog, { newNote });
    }
}

// Rooms

bool ChatContainer::isMyselfModerator(const QSharedPointer<MultichatPeer>& member) const
{
    // True just for the participant that is the account itself and has the role tested here;
    // another member with that role gives false. Without a member, a manager, an agent or a
    // profile the answer is false and the edit button stays hidden.
    if (!member || !m_dialogs || !m_dialogs->agent()) {
        return false;
    }
    auto* contacts = m_dialogs->agent()->getPlugin<ContactsManager>();
    const auto profile = contacts ? contacts->getProfile() : nullptr;
    return profile && member->role() == Kestrune::Environment::MultichatRole(2)
        && member->peerString().compare(profile->getPeer(), Qt::CaseInsensitive) == 0;
}

// Brings the information line and the input page in step with the room's connection. Connected
// shows the members and the composer, Connecting hides the input; Disconnected and Failed leave
// the switch with their text set and go on to the join page. It runs again when a member comes,
// goes or changes, since the line lists their names.
void ChatContainer::processMultichatStates()
{
    const auto room = shownRoom();
    if (!room) {
        return;
    }
    switch (room->isConnected()) {
    case ConnectionState::Connected: {
        QStringList names;
        const auto members = room->participants();
        for (const auto& member : members) {
            names << member->getDisplayName();
        }
        ui->lblChatInfo->setCursor(Qt::PointingHandCursor);
        // The count chooses the plural form and the names fill %1: two members read like "2
        // participant(s): A, B".
        ui->lblChatInfo->setText(
            tr("%n participant(s): %1", nullptr, int(members.size())).arg(names.join(QStringLiteral(", "))));
        ui->swInput->setCurrentWidget(ui->frameTextInput);
        ui->swInput->show();
        return;
    }
    case ConnectionState::Connecting:
        ui->lblChatInfo->setText(tr("Connecting to chat ..."));
        ui->swInput->hide();
        return;
    case ConnectionState::Disconnected:
        ui->lblChatInfo->setText(tr("Disconnected from a chat."));
        break;
    case ConnectionState::Failed:
        ui->lblChatInfo->setText(tr("Failed connected to chat."));
        break;
    }
    const ChatType type = room->getType();
    if (type != ChatType::GroupChat && type != ChatType::MultiChat) {
        ui->swInput->hide();
        return;
    }
    ui->leNickname->setText(m_dialogs ? DialogFactory::generateClientId(m_dialogs->agent()) : QString());
    ui->swInput->setCurrentWidget(ui->connectToChat);
    ui->swInput->show();
}

void ChatContainer::onMultichatConnected(QSharedPointer<Multichat> room)
{
    if (isShown(room)) {
        processMultichatStates();
    }
}

void ChatContainer::onParticipantConnected(QSharedPointer<Multichat> room, QSharedPointer<MultichatPeer> peer)
{
    if (!isShown(room)) {
        return;
    }
    if (m_participantsModel) {
        m_participantsModel->addParticipant(peer);
    }
    if (isMyselfModerator(peer)) {
        ui->toolButtonEditSubject->show();
    }
    processMultichatStates();
}

void ChatContainer::onParticipantDisconnected(QSharedPointer<Multichat> room, const QString& member)
{
    if (!isShown(room)) {
        return;
    }
    if (m_participantsModel) {
        m_participantsModel->removeParticipant(member);
    }
    processMultichatStates();
}

// Opens the list of members under the information line and returns false when there is none to
// show. The corner is worked out in the pane's coordinates and then turned into screen coordinates
// for move(). A label at (60, 30), 20 high, with margins of 8 and 4 gives (68, 54) in the pane.
bool ChatContainer::showParticipants()
{
    const auto room = shownRoom();
    if (!room || room->isConnected() != ConnectionState::Connected || !m_participantsModel) {
        return false;
    }
    const QMargins margins = ui->toolbar->layout()->contentsMargins();
    const QPoint corner
        = ui->lblChatInfo->mapTo(this, QPoint(0, ui->lblChatInfo->height())) + QPoint(margins.left(), margins.top());
    m_participants->move(mapToGlobal(corner));
    m_participants->raise();
    m_participants->show();
    return true;
}

void ChatContainer::onParticipantChanged(QSharedPointer<Peer> peer)
{
    if (!peer || !shownRoom() || !m_participantsModel) {
        return;
    }
    m_participantsModel->updateAvatar(peer->getPeer());
    processMultichatStates();
    Q_EMIT avatarChanged();
}

void ChatContainer::onConnectToChatClicked()
{
    const auto room = shownRoom();
    if (room && m_dialogs && m_dialogs->multichatManager()) {
        // Nothing is changed in the pane here. The outcome comes back through
        // connectedStateChanged, and processMultichatStates() then switches the page.
        m_dialogs->multichatManager()->connectToMultichat(room, ui->leNickname->text());
    }
}

// Puts the editor in the place of the name and its edit button. onNewDisplayNameReject() is the
// way back for both, also when the new name is applied.
void ChatContainer::onEditSubjectCliked()
{
    if (!_dialogItem) {
        return;
    }
    ui->lineEditDisplayName->setText(_dialogItem->displayName());
    ui->frameEditDisplayName->show();
    ui->toolButtonEditSubject->hide();
    ui->lblDisplayName->hide();
}

void ChatContainer::onNewDisplayNameApply()
{
    if (!_dialogItem || !_dialogItem->dialog()) {
        return;
    }
    const QString text = ui->lineEditDisplayName->text();
    // An empty subject is refused with the editor left open, so the user can go on typing.
    if (text.isEmpty()) {
        StyledMessageBox::warning(this, tr("Input error"), tr("Multichat subject can`t be empty"));
        return;
    }
    // Used here as the step that closes the editor. The new name is then shown at once, before
    // updateDialogSubject() has had an answer.
    onNewDisplayNameReject();
    ui->lblDisplayName->setText(text);
    if (m_dialogs) {
        m_dialogs->updateDialogSubject(_dialogItem->dialog(), text);
    }
}

void ChatContainer::onNewDisplayNameReject()
{
    ui->frameEditDisplayName->hide();
    // The edit button comes back for whoever may edit (it is hidden while the editor is open).
    bool moderator = false;
    if (const auto room = shownRoom()) {
        for (const auto& member : room->participants()) {
            moderator = moderator || isMyselfModerator(member);
        }
    }
    ui->toolButtonEditSubject->setVisible(moderator);
    ui->lblDisplayName->show();
}

void ChatContainer::inviteToChat(QList<QSharedPointer<Peer>> invites)
{
    const auto room = shownRoom();
    if (!room || !m_dialogs || !m_dialogs->multichatManager()) {
        return;
    }
    const auto members = room->participants();
    for (const auto& contact : invites) {
        if (!contact) {
            continue;
        }
        // Members are compared by address without regard to letter case, so someone already in the
        // room is not invited again.
        const bool member = std::any_of(members.begin(), members.end(), [&](const QSharedPointer<MultichatPeer>& m) {
            return m->peerString().compare(contact->getPeer(), Qt::CaseInsensitive) == 0;
        });
        if (!member) {
            m_dialogs->multichatManager()->invite(room, contact);
        }
    }
}
