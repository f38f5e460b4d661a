/*
 * Runs the message composer: it collects text, files, a reply, forwards or an edit for the current
 * chat and hands them to the chat bridge. setChat() parks an unfinished edit, empties the composer
 * and loads the new chat's draft, then any edit parked for that chat. The mode decides what may be
 * sent and how onSendClicked() sends it; a stacked widget swaps the text row for the selection
 * actions, the recorder or a notice. Code that fills the field blocks its signals, since
 * onTextChanged() reports typing to the chat.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"

#include "Application/FileDialogs.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/ChatState.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/FileSizeText.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/AttachmentContainerWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/DraftBuilder.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/LocalFiles.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionHintWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MessageWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/RecordWidget/RecordWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/TextObjects.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/MessageActionsWidget.h"
#include "Forms/UtilityClasses/AttachStorageWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Storage/StorageFileDirItem.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/TranslatedTexts.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSoundEffect>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

/// The composer's sound, a resource of this library.
static void initComposerResources()
{
    // The initialiser of a function-local static runs once, however often this is called.
    // Q_INIT_RESOURCE declares an external function and so cannot stand inside a namespace, which
    // is why this function is outside the anonymous one below.
    static const bool done = [] {
        Q_INIT_RESOURCE(Composer);
        return true;
    }();
    Q_UNUSED(done)
}

namespace {

// Name of the dynamic property in which a stack page keeps the horizontal policy it had before
// fitToCurrentPage() first changed it.
const char* const OwnHorizontalPolicy = "maerluneOwnHorizontalPolicy";

/// Makes @p stack take the width of the page it shows, not of its widest page: the hidden
/// message-actions page would otherwise hold every composer (and the conference's narrow chat
/// panel) at its own width. The shown page keeps its own policy.
void fitToCurrentPage(QStackedWidget* stack)
{
    for (int i = 0; i < stack->count(); ++i) {
        QWidget* page = stack->widget(i);
        QSizePolicy policy = page->sizePolicy();
        // Stored on the first pass only. Later passes may find the page at Ignored, and saving
        // that would lose its real policy. For example, an Expanding page is saved as Expanding,
        // set to Ignored while hidden, and gets Expanding back when shown.
        if (!page->property(OwnHorizontalPolicy).isValid()) {
            page->setProperty(OwnHorizontalPolicy, int(policy.horizontalPolicy()));
        }
        policy.setHorizontalPolicy(page == stack->currentWidget()
                ? QSizePolicy::Policy(page->property(OwnHorizontalPolicy).toInt())
                : QSizePolicy::Ignored);
        page->setSizePolicy(policy);
    }
}

/// When "typing" was last sent to each chat, for all composers of the process: the first key
/// in a chat tells it at once, also right after typing in another chat.
QHash<QString, QDateTime>& lastUpdates()
{
    static QHash<QString, QDateTime> value;
    return value;
}

void playOutgoingSound()
{
    // The sound is a child of the application object and goes away with it; the QPointer then
    // turns null instead of dangling. The resource has to be registered before setSource() names a
    // file in it.
    static QPointer<QSoundEffect> sound;
    if (!sound) {
        initComposerResources();
        sound = new QSoundEffect(qApp);
        sound->setSource(QUrl(QStringLiteral("qrc:/Resources/Sounds/message_outgoing.wav")));
    }
    sound->play();
}

bool isInsideTemporaryFolder(const QString& path)
{
    // True for files directly in the folder, not for those in its subfolders: with folder /t/app,
    // /t/app/a.png matches and /t/app/sub/a.png does not. The paths are compared as text, without
    // resolving symbolic links.
    const QString folder = QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath();
    return QFileInfo(path).absolutePath() == folder;
}

} // namespace

// Forgets the times for every chat and every composer of the process, so the next change that
// leaves text in a field reports typing at once.
void InputWidget::resetTypingThrottle()
{
    lastUpdates().clear();
}

InputWidget::InputWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    m_btnSend->setIcon(LibFontAwesome::Glyph(0xF1D8), ThemeManager::instance()->color(ColorName::Accent),
        LibFontAwesome::Style::Solid);
    // The two quiet buttons in the theme's secondary text colour, readable on light and dark.
    const QColor quiet = ThemeManager::instance()->color(ColorName::TxtAlt);
    m_btnRecord->setIcon(LibFontAwesome::Glyph(0xF130), quiet, LibFontAwesome::Style::Solid);
    m_btnFileDialog->setIcon(LibFontAwesome::Glyph(0xF0C6), quiet, LibFontAwesome::Style::Solid);
    // The composer's filter first: the mention controller's, installed after it, runs before it.
    m_textEdit->installEventFilter(this);
    m_textEdit->setContentsMargins(0, 0, 0, 0);
    m_messageWidget->hide();
    m_filesWidget->hide();

    // The hint is a child of the composer's parent, not of the composer, so it can be drawn
    // outside the composer's own rectangle. updateHintGeometry() therefore gives its place in the
    // parent's coordinates.
    m_hint = new MentionHintWidget(parentWidget());
    m_mentions = new MentionController(m_textEdit, m_hint, this);

    connect(m_messageWidget, &MessageWidget::cancel, this, &InputWidget::onMessageWidgetCancel);
    connect(m_filesWidget, &AttachmentContainerWidget::removeAllAttachments, this, &InputWidget::clearFiles);
    connect(m_filesWidget, &AttachmentContainerWidget::deleteAttachment, this, &InputWidget::deleteAttachment);
    connect(m_textEdit, &ChatV2TextEdit::uploadFile, this, &InputWidget::addAttachment);
    connect(m_textEdit, &ChatV2TextEdit::uploadImage, this, &InputWidget::addImageAttachment);
    connect(m_btnSend, &QAbstractButton::clicked, this, &InputWidget::onSendClicked);
    connect(m_btnRecord, &QAbstractButton::clicked, this, &InputWidget::onRecordClicked);
    connect(m_btnFileDialog, &QAbstractButton::clicked, this, [this]() {
        LibUi::PopupMenu menu(this);
        QAction* local = menu.createAction(tr("Local Computer"));
        QAction* storage = menu.createAction(tr("File Storage"));
        const QPoint corner = m_btnFileDialog->mapToGlobal(m_btnFileDialog->rect().bottomLeft()) + QPoint(0, 8);
        QPointer<InputWidget> self(this);
        QAction* chosen = menu.exec(corner);
        if (!self) {
            return;
        }
        if (chosen == local) {
            onLocalAttach();
        } else if (chosen == storage) {
            onStorageAttach();
        }
    });
    connect(m_textEdit, &QTextEdit::textChanged, this, &InputWidget::onTextChanged);
    connect(m_actions, &MessageActionsWidget::clear, this, [this]() {
        if (m_connector) {
            m_connector->clearMessages();
        }
    });
    connect(m_actions, &MessageActionsWidget::replyToMessage, this, [this](ChatV2::MessageId id) {
        if (m_chat) {
            setReply(m_chat->message(id));
        }
    });
    connect(m_actions, &MessageActionsWidget::deleteMessages, this, &InputWidget::deleteMessages);
    connect(m_actions, &MessageActionsWidget::forwardMessages, this, &InputWidget::forwardMessages);
    connect(m_stack, &QStackedWidget::currentChanged, this, &InputWidget::onStackChanged);
    // setupUi() chose the first page before currentChanged was connected, so the page widths have
    // to be fitted here once by hand.
    fitToCurrentPage(m_stack);
    connect(m_recordWidget, &RecordWidget::recordCanceled, this, &InputWidget::onRecordCanceled);
    connect(m_recordWidget, &RecordWidget::sendRecord, this, &InputWidget::onSendRecord);
    setMode(Mode::Normal);
}

InputWidget::~InputWidget()
{
    // What is still listed was created for the composer and neither handed to a send nor
    // discarded, so nobody else will remove it. Files the user picked are not in this list.
    for (const QString& path : qAsConst(m_ownFiles)) {
        QFile::remove(path);
    }
}

void InputWidget::setupUi()
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("InputWidget"));
    }
    resize(931, 81);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_messageWidget = new MessageWidget(this);
    m_messageWidget->setObjectName(QStringLiteral("messageWidget"));
    m_layout->addWidget(m_messageWidget);
    m_filesWidget = new AttachmentContainerWidget(this);
    m_filesWidget->setObjectName(QStringLiteral("filesWidget"));
    m_layout->addWidget(m_filesWidget);
    m_layout->addItem(new QSpacerItem(40, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_stack->setMinimumHeight(60);

    m_pageInput = new QWidget(m_stack);
    m_pageInput->setObjectName(QStringLiteral("pageInput"));
    auto* row = new QHBoxLayout(m_pageInput);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(16);
    row->setContentsMargins(20, 16, 20, 16);
    m_btnFileDialog = new QFontIconButton(m_pageInput);
    m_btnFileDialog->setObjectName(QStringLiteral("btnFileDialog"));
    m_btnFileDialog->setFixedSize(28, 28);
    m_btnFileDialog->setIconSize(QSize(24, 24));
    row->addWidget(m_btnFileDialog, 0, Qt::AlignVCenter);
    m_textEdit = new ChatV2TextEdit(m_pageInput);
    m_textEdit->setObjectName(QStringLiteral("textEdit"));
    m_textEdit->setMinimumSize(0, 28);
    // Only the maximum height is changed later: updateInputHeight() raises it with the number of
    // lines, while the minimum of 28 remains the height of the field when another page is shown.
    m_textEdit->setMaximumSize(16777215, 28);
    m_textEdit->setAcceptDrops(false);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the field pass Tab on as a focus change instead of inserting a tab character. The
    // request climbs through the parents to focusNextPrevChild() of this class, which ends it
    // there.
    m_textEdit->setTabChangesFocus(true);
    m_textEdit->setFrameShape(QFrame::NoFrame);
    row->addWidget(m_textEdit, 0, Qt::AlignVCenter);
    m_btnRecord = new QFontIconButton(m_pageInput);
    m_btnRecord->setObjectName(QStringLiteral("btnRecord"));
    m_btnRecord->setFixedSize(28, 28);
    m_btnRecord->setIconSize(QSize(24, 24));
    row->addWidget(m_btnRecord);
    m_btnSend = new QFontIconButton(m_pageInput);
    m_btnSend->setObjectName(QStringLiteral("btnSend"));
    m_btnSend->setFixedSize(28, 28);
    m_btnSend->setIconSize(QSize(24, 24));
    row->addWidget(m_btnSend, 0, Qt::AlignVCenter);
    m_stack->addWidget(m_pageInput);

    m_prohibit = new QLabel(m_stack);
    m_prohibit->setObjectName(QStringLiteral("lblSendMessageProhibit"));
    m_prohibit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_prohibit->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_prohibit);
    m_actions = new MessageActionsWidget(m_stack);
    m_actions->setObjectName(QStringLiteral("pageMessageActions"));
    m_stack->addWidget(m_actions);
    m_recordWidget = new RecordWidget(m_stack);
    m_recordWidget->setObjectName(QStringLiteral("recordWidget"));
    m_stack->addWidget(m_recordWidget);
    m_stack->setCurrentIndex(0);
    m_layout->addWidget(m_stack);

    m_texts = new LibUi::TranslatedTexts(this, "InputWidget");
    auto* texts = m_texts;
    texts->set(m_btnFileDialog, "text", QT_TR_NOOP("Attach"));
    texts->set(m_btnRecord, "text", QT_TR_NOOP("Record"));
    texts->set(m_btnSend, "text", QT_TR_NOOP("Send"));
    texts->set(m_prohibit, "text", QT_TR_NOOP("You cannot send messages"));
}

// Context and chat.

void InputWidget::setContext(ChatGlobalContext* context)
{
    LIB_ASSERT(context, "Context must be valid!");
    if (!context) {
        return;
    }
    m_context = context;
    m_messageWidget->setContext(*context);
}

void InputWidget::setQmlConnector(ChatQmlConnector* connector)
{
    // The former connector is cut off first, or its selections would still switch the pages here.
    // A null connector is allowed and merely detaches.
    if (m_connector) {
        disconnect(m_connector, nullptr, this, nullptr);
    }
    m_connector = connector;
    if (connector) {
        connect(connector, &ChatQmlConnector::selectionChanged, this, &InputWidget::onMessagesSelected);
    }
}

QString InputWidget::currentChatName() const
{
    LIB_ASSERT(m_chat, "ChatItem must be valid!");
    return m_chat ? m_chat->chatName() : QString();
}

QString InputWidget::currentChatDisplayName() const
{
    LIB_ASSERT(m_chat, "ChatItem must be valid!");
    return m_chat ? m_chat->displayName() : QString();
}

QString InputWidget::text() const
{
    return m_textEdit->toPlainText();
}

void InputWidget::setChat(ChatItem* chat)
{
    // Held to the end of the method: the texts loaded below are not typed by the user, and
    // onTextChanged() would send "typing" to the chat. The height and the buttons are therefore
    // updated by explicit calls.
    const QSignalBlocker blocker(m_textEdit);
    // An unfinished edit is parked under the name of the chat being left, with its text and text
    // objects, and reopened when that chat is set again. This has to happen before m_chat changes
    // and clear() empties the field.
    if (m_mode == Mode::Edit && m_chat) {
        QString text;
        const QList<ChatV2::TextObject> objects = TextObjectGenerator::Generate(*m_textEdit->document(), text);
        EditData& entry = m_edits[m_chat->chatName()];
        entry.text = text;
        entry.objects = objects;
        if (entry.message.isNull()) {
            entry.message = m_currentItem;
        }
    }
    // Replaced before clear(), because clear() ends a running edit through setMode(), which reads
    // the draft of m_chat. With the old pointer it would load the draft of the chat being left.
    m_chat = chat;
    if (m_capabilitiesConnection) {
        // Without this, a capability change in the former chat would still alter the buttons and
        // pages shown for the new one.
        disconnect(m_capabilitiesConnection);
    }
    if (!chat) {
        clear();
        return;
    }
    m_mentions->setChat(chat);
    m_capabilitiesConnection = connect(chat, &ChatItem::capabilitiesChanged, this, &InputWidget::setCapabilities);
    clear();
    readDraft();
    resolveButtonStates();
    setCapabilities(chat->capabilities());
    const auto entry = m_edits.constFind(chat->chatName());
    if (entry != m_edits.constEnd()) {
        // A copy, because setEdit() looks up and may change the same hash entry, which could make
        // the iterator invalid.
        const EditData data = *entry;
        setEdit(data.message);
        // setEdit() has just loaded the message's own text. A parked text replaces it; an empty
        // one leaves it in place.
        if (!data.text.isEmpty()) {
            const QSignalBlocker again(m_textEdit);
            MessageEditGenerator::Generate(m_textEdit->document(), data.text, data.objects);
            QTextCursor cursor = m_textEdit->textCursor();
            cursor.movePosition(QTextCursor::End);
            m_textEdit->setTextCursor(cursor);
            updateInputHeight();
        }
        m_edits[chat->chatName()] = data;
    }
}

// Loads the chat's stored draft into the field and, if the draft answers a message the chat can
// still supply, goes into Reply mode through setReply(). It does not block the field's signals
// itself: setChat() and setMode() do that around the call.
void InputWidget::readDraft()
{
    if (!m_chat) {
        return;
    }
    const ChatV2::Draft draft = m_chat->draft();
    MessageEditGenerator::Generate(m_textEdit->document(), draft.body, draft.objects);
    m_textEdit->setFocus();
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textEdit->setTextCursor(cursor);
    if (draft.replyId > 0) {
        const MessageItem item = m_chat->message(draft.replyId);
        if (!item.isNull()) {
            setReply(item);
        }
    }
    resolveButtonStates();
    updateInputHeight();
}

ChatV2::Draft InputWidget::getDraft() const
{
    DraftBuilder builder;
    builder.setChatName(m_chat ? m_chat->chatName() : QString());
    // During an edit the field holds the text of a message already sent, so the draft is built
    // with the chat name alone and that text does not get into it.
    if (m_mode == Mode::Edit) {
        return builder.build();
    }
    builder.setReply(m_currentItem.isNull() ? ChatV2::Message() : m_currentItem.toMessage());
    builder.setText(m_textEdit->document());
    return builder.build();
}

// Modes.

void InputWidget::setMode(Mode mode)
{
    if (mode == Mode::Edit) {
        m_texts->set(m_textEdit, "placeholderText", QT_TR_NOOP("Editing..."));
        // An edit cannot take new attachments, so those collected so far are dropped, and
        // temporary files made for them are deleted.
        clearFiles();
    } else {
        m_texts->set(m_textEdit, "placeholderText", QT_TR_NOOP("Write a message..."));
        if (m_mode == Mode::Edit) {
            m_textEdit->clear();
        }
    }
    // Worked out before m_mode is overwritten: Edit to Normal or Reply gives true, while Edit to
    // Edit and Normal to Reply give false.
    const bool editEnds = m_mode == Mode::Edit && mode != Mode::Edit;
    m_btnFileDialog->setEnabled(mode != Mode::Edit);
    // Has to be set before readDraft(). A draft with a reply calls setReply(), which enters
    // setMode(Reply) again; if m_mode were still Edit, that inner call would also see an ending
    // edit and read the draft once more, without end.
    m_mode = mode;
    if (editEnds) {
        // The edit took the composer's place, not the chat's draft (kept stored meanwhile):
        // the draft comes back, so that the composer and the chat row tell the same.
        const QSignalBlocker blocker(m_textEdit);
        readDraft();
    }
    resolveButtonStates();
}

void InputWidget::setText(const QString& text)
{
    // Ends a running edit first, which loads the chat's draft; the given text then replaces it.
    // The field's signals stay on here, so onTextChanged() runs and adjusts the height.
    setMode(Mode::Normal);
    m_textEdit->setPlainText(text);
    m_textEdit->setFocus();
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textEdit->setTextCursor(cursor);
    resolveButtonStates();
}

void InputWidget::setReply(const MessageItem& item)
{
    setMode(Mode::Reply);
    // Set after setMode(): leaving an edit may load a draft that answers another message and store
    // that one here. The message given by the caller has to win.
    m_currentItem = item;
    m_messageWidget->setForwardReply({ item });
    m_messageWidget->show();
    m_textEdit->setFocus();
    resolveButtonStates();
}

void InputWidget::setForward(const QList<MessageItem>& items)
{
    setMode(Mode::Normal);
    m_forward = items;
    if (!items.isEmpty()) {
        m_messageWidget->setForwardReply(items);
        m_messageWidget->show();
    }
    m_textEdit->setFocus();
    resolveButtonStates();
}

// Puts the message's text in the field and records the edit in m_edits, so that setChat() can
// bring it back after a visit to another chat. Without a chat the field is filled but nothing is
// recorded.
void InputWidget::setEdit(const MessageItem& item)
{
    setMode(Mode::Edit);
    m_currentItem = item;
    m_messageWidget->setEdit(item);
    m_messageWidget->show();
    m_btnFileDialog->setEnabled(false);
    {
        // With signals blocked onTextChanged() does not run, so the height and the buttons are
        // brought up to date by hand in this block.
        const QSignalBlocker blocker(m_textEdit);
        MessageEditGenerator::Generate(m_textEdit->document(), item);
        updateInputHeight();
        m_textEdit->setFocus();
        QTextCursor cursor = m_textEdit->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_textEdit->setTextCursor(cursor);
        resolveButtonStates();
    }
    if (!m_chat) {
        return;
    }
    const QString name = m_chat->chatName();
    auto entry = m_edits.find(name);
    if (entry == m_edits.end()) {
        m_edits.insert(name, EditData { item, QString(), {} });
    } else if (entry->message.id() != item.id()) {
        // The entry is reset only for a different message. If text is parked for message 7,
        // setEdit() with 7 keeps it, which setChat() relies on, while setEdit() with 9 stores
        // message 9 with no text.
        entry->message = item;
        entry->text.clear();
        entry->objects.clear();
    }
}

void InputWidget::onMessageWidgetCancel()
{
    // The bar, the forwards and the current item are reset before setMode(), because ending an
    // edit reads the draft, which may set a reply and show the bar again. Text typed for a reply
    // or a forward stays in the field; only an edit's text gives way to the draft.
    m_messageWidget->hide();
    m_forward.clear();
    m_currentItem = MessageItem();
    setMode(Mode::Normal);
    resolveButtonStates();
    if (m_chat) {
        m_edits.remove(m_chat->chatName());
    }
}

void InputWidget::clear()
{
    m_messageWidget->hide();
    if (m_recordWidget->isRecording()) {
        m_recordWidget->stopRecord();
    }
    clearFiles();
    // The text is removed through a cursor, with the formats reset before and after, so that the
    // next typed character does not inherit the formatting of what stood here.
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(QTextCharFormat());
    cursor.removeSelectedText();
    m_textEdit->setTextCursor(cursor);
    m_textEdit->setCurrentCharFormat(QTextCharFormat());
    m_forward.clear();
    // Reset before setMode(): when an edit ends there, the stored draft is loaded and may bring
    // its own reply. For the same reason the field is not necessarily empty when clear() returns.
    m_currentItem = MessageItem();
    setMode(Mode::Normal);
    resolveButtonStates();
}

// Buttons and capabilities.

void InputWidget::resolveButtonStates()
{
    // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also be false
    // while the composer or its window is not shown. Send and Record share one place: Record
    // appears only when there is nothing to send and the chat accepts files.
    const bool content = !m_localFiles.isEmpty() || !m_storageFiles.isEmpty() || !m_messageWidget->isHidden()
        || !m_textEdit->toPlainText().isEmpty();
    m_btnSend->setVisible(content);
    m_btnRecord->setVisible(!content && m_chat && m_chat->capabilities().canSendFiles());
}

void InputWidget::setCapabilities(const Capabilities& capabilities)
{
    m_btnFileDialog->setVisible(capabilities.canSendFiles());
    m_btnFileDialog->setEnabled(capabilities.canSendFiles() && m_mode != Mode::Edit);
    m_textEdit->setVisible(capabilities.canSendMessage());
    m_textEdit->setEnabled(capabilities.canSendMessage());
    // Only the input page and the notice are exchanged here. An open selection or recording page
    // stays in front when the capabilities change.
    if (m_stack->currentWidget() == m_pageInput || m_stack->currentWidget() == m_prohibit) {
        m_stack->setCurrentWidget(capabilities.canSendMessage() ? m_pageInput : static_cast<QWidget*>(m_prohibit));
    }
    m_actions->setCapabilities(capabilities);
    resolveButtonStates();
}

bool InputWidget::canSend() const
{
    // Trimmed, unlike in resolveButtonStates(): a field with two spaces shows the Send button, but
    // in Normal mode without files or forwards the click sends nothing.
    const bool text = !m_textEdit->toPlainText().trimmed().isEmpty();
    const bool files = !m_localFiles.isEmpty() || !m_storageFiles.isEmpty();
    switch (m_mode) {
    case Mode::Normal:
        return !m_forward.isEmpty() || files || text;
    case Mode::Reply: {
        // A reply may go out without text or files, provided the answered message has a chat name
        // and a positive id.
        const ChatV2::Message message = m_currentItem.isNull() ? ChatV2::Message() : m_currentItem.toMessage();
        return files || !m_forward.isEmpty() || text || (!message.chatName.isEmpty() && message.id > 0);
    }
    case Mode::Edit:
        // An edit may be sent even when emptied, since onSendClicked() turns an empty edit into a
        // request to delete the message.
        return true;
    }
    return false;
}

// Sending.

void InputWidget::onSendClicked()
{
    LIB_ASSERT(m_context, "Context must be initialized!");
    if (!m_context || !canSend() || !m_chat) {
        return;
    }
    ChatManagerBridge* bridge = m_context->bridge();
    if (!bridge) {
        return;
    }
    const QString chatName = currentChatName();
    const bool text = !m_textEdit->toPlainText().trimmed().isEmpty();
    const bool files = !m_localFiles.isEmpty() || !m_storageFiles.isEmpty();
    // Shared by Normal and Reply mode, which differ only in the answered message. The text objects
    // and the body come out of the same Generate() call, so they belong together.
    auto sendPayload = [&](std::optional<qint64> replyTo) {
        SendActionPayload payload;
        payload.chatName = chatName;
        QString body;
        payload.textObjects = TextObjectGenerator::Generate(*m_textEdit->document(), body);
        payload.text = body;
        payload.filePaths = m_localFiles;
        payload.storageFilePaths = m_storageFiles;
        payload.replyTo = replyTo;
        // The send takes these files over (it moves them and removes them once sent).
        for (const QString& path : qAsConst(m_localFiles)) {
            // The clear() at the end of onSendClicked() discards each attached file still listed
            // in m_ownFiles. Taking the paths off the list first keeps it from deleting files the
            // send needs.
            m_ownFiles.removeAll(path);
        }
        bridge->sendMessage(payload);
    };
    switch (m_mode) {
    case Mode::Normal:
        // Each forwarded message gets a call of its own, before the user's text and files. With
        // two forwards and a typed line the bridge is called three times; with no text or files
        // the last call is left out.
        for (const MessageItem& item : qAsConst(m_forward)) {
            ForwardActionPayload payload;
            payload.targetChatName = chatName;
            payload.displayName = currentChatDisplayName();
            payload.fromChatName = item.chatName();
            payload.messageId = item.id();
            bridge->forwardMessages(payload);
        }
        if (text || files) {
            sendPayload(std::nullopt);
        }
        break;
    case Mode::Reply:
        sendPayload(m_currentItem.id());
        break;
    case Mode::Edit: {
        // Neither text nor files would remain, so deletion is requested instead. The composer is
        // not cleared here: it stays in Edit mode with its entry in m_edits. An emptied message
        // that has files is saved as an ordinary edit.
        if (!text && !m_currentItem.hasFiles()) {
            Q_EMIT deleteEditMessage(m_currentItem.id());
            return;
        }
        const ChatV2::Message message = m_currentItem.toMessage();
        ChatManagerBridge::EditMessagePayload payload;
        payload.chatName = chatName;
        payload.id = message.id;
        QString body;
        payload.textObjects = TextObjectGenerator::Generate(*m_textEdit->document(), body);
        payload.text = body;
        // The message's files are passed along unchanged, because Edit mode has no way to add any.
        payload.files = message.files;
        bridge->editMessage(payload);
        // Otherwise setChat() would reopen the finished edit the next time this chat is shown.
        m_edits.remove(chatName);
        break;
    }
    }
    playOutgoingSound();
    if (m_connector) {
        Q_EMIT m_connector->jumpToEnd();
    }
    clear();
}

// Keys and focus.

bool InputWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            key->accept();
            // Enter on the number pad carries the keypad modifier, which is not in this mask, so
            // it sends like Return. With Ctrl or Shift the line feed becomes a new text block,
            // which calculateInputHeight() counts.
            if (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
                m_textEdit->textCursor().insertText(QStringLiteral("\n"));
                m_textEdit->ensureCursorVisible();
            } else {
                onSendClicked();
            }
            return true;
        }
        // In an empty field Up has no line to move to and asks for the last message to be edited.
        // With text, or during a reply, the key goes on to the field.
        if (key->key() == Qt::Key_Up && m_mode == Mode::Normal && m_textEdit->document()->isEmpty()) {
            key->accept();
            Q_EMIT editLastMessage();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InputWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_mode == Mode::Normal && m_forward.isEmpty()) {
            // Returning without passing the event to the base class leaves it accepted, so Escape
            // does not travel on to the parent widgets.
            return;
        }
        {
            const QSignalBlocker blocker(m_textEdit);
            m_textEdit->clear();
        }
        if (m_mode == Mode::Normal && !m_forward.isEmpty()) {
            // Sent before onMessageWidgetCancel(), which empties m_forward and with it the name of
            // the chat the messages came from.
            Q_EMIT openChat(m_forward.first().chatName());
        }
        onMessageWidgetCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reports the focus change as done without making it, so Tab and Shift+Tab leave the focus in the
// text field.
bool InputWidget::focusNextPrevChild(bool next)
{
    Q_UNUSED(next)
    return true;
}

// Height.

int InputWidget::calculateInputHeight() const
{
    QTextDocument* document = m_textEdit->document();
    document->documentLayout()->documentSize(); // lays the document out
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block not laid out yet (the field hidden) counts as one line.
        lines += block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
    }
    // Wrapped lines count as well as blocks, up to 15. With a font height of 16 and no margins, 3
    // lines give 3 * 16 + 8 = 56, and 20 lines count as 15 and give 248. Beyond that the field
    // stays at this height and scrolls with the cursor.
    lines = qBound(1, lines, 15);
    const QMargins margins = m_textEdit->contentsMargins();
    return lines * QFontMetrics(m_textEdit->font()).height() + margins.top() + margins.bottom() + 8;
}

void InputWidget::updateInputHeight()
{
    // While another page is shown the field is kept low; onStackChanged() calculates the height
    // anew when the input page returns.
    if (m_stack->currentWidget() == m_pageInput) {
        m_textEdit->setMaximumHeight(calculateInputHeight());
    }
}

void InputWidget::onStackChanged()
{
    fitToCurrentPage(m_stack);
    if (m_stack->currentWidget() == m_pageInput) {
        m_textEdit->setMaximumHeight(calculateInputHeight());
    } else {
        // The stack's height hint takes in its hidden pages too, so a field grown to many lines
        // would keep the selection or recording page just as tall.
        m_textEdit->setMaximumHeight(m_textEdit->minimumHeight());
    }
}

// Typing.

void InputWidget::sendChatState(int state)
{
    if (!m_context || !m_context->manager() || !m_chat) {
        return;
    }
    m_context->manager()->setChatState(m_chat->chatName(), ChatV2::State(state));
}

void InputWidget::onTextChanged()
{
    LIB_ASSERT(m_context, "Context must be initialized!");
    if (!m_context) {
        return;
    }
    Q_EMIT textChanged();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Emptying the field, as clear() does after a send, is not reported as typing.
    if (m_chat && !m_textEdit->document()->isEmpty()) {
        QDateTime& last = lastUpdates()[m_chat->chatName()];
        // secsTo() counts whole seconds, so the next report goes out after six: 5.9 seconds after
        // the last one gives 5 and is held back, 6.0 gives 6 and is sent. A chat seen for the
        // first time has a null time and reports at once.
        if (last.isNull() || last.secsTo(now) > 5) {
            last = now;
            sendChatState(int(ChatV2::State::Typing));
        }
    }
    resolveButtonStates();
    updateInputHeight();
}

// Attachments.

void InputWidget::onLocalAttach()
{
    const QStringList paths = getSelectedFiles(this, QString(), QString(), QString());
    // Every file is checked on its own in addAttachment(), so a refused one does not keep the
    // others out.
    for (const QString& path : paths) {
        addAttachment(path);
    }
}

void InputWidget::onStorageAttach()
{
    if (!m_context || !m_context->agent()) {
        return;
    }
    auto dialog = std::make_unique<AttachStorageWidget>(m_context->agent());
    dialog->setLinksAttachEnabled(false);
    dialog->setSharedFilesHidden();
    // exec() runs its own event loop, in which the composer may be destroyed. The guard is checked
    // before any member is used again.
    QPointer<InputWidget> self(this);
    if (dialog->exec() != QDialog::Accepted || !self) {
        return;
    }
    for (StorageFileDirItem* item : dialog->getSelectedItems()) {
        // Folders and items without a full name are skipped; the full name is what the send and
        // deleteAttachment() use to identify a storage file.
        if (item && !item->fullName().isEmpty() && !item->isDir()) {
            addFileStorageAttachment(item);
        }
    }
}

// Checks a size in bytes and reports a refusal through error(). A file exactly at the limit
// passes: with a limit of 100, 100 is accepted and 101 refused. Without a context, or without a
// limit in the settings, only empty files are refused.
bool InputWidget::canAttachFileWithSize(qint64 size)
{
    if (size <= 0) {
        qWarning() << "File size is 0!";
        Q_EMIT error(tr("It is not possible to attach file with size of 0"));
        return false;
    }
    if (m_context) {
        const auto limit = m_context->session().settings().maxAttachmentSize;
        if (limit && qint64(*limit) < size) {
            qWarning() << "File size exceeds limit";
            Q_EMIT error(tr("The size of file can\u2019t exceed %1").arg(ChatFiles::sizeText(qint64(*limit))));
            return false;
        }
    }
    return true;
}

void InputWidget::addAttachment(const QString& path)
{
    LIB_ASSERT(!path.isEmpty(), "Path cannot be empty!");
    if (path.isEmpty() || !m_chat || !m_chat->capabilities().canSendFiles()) {
        return;
    }
    // Only regular files: a folder, socket, pipe or device dropped or pasted is refused.
    if (!ComposerFiles::isRegularFile(path)) {
        qWarning() << "File" << QFileInfo(path).fileName() << "is not a regular file";
        Q_EMIT error(tr("Only files can be attached"));
        return;
    }
    if (!canAttachFileWithSize(QFileInfo(path).size())) {
        qWarning() << "File" << QFileInfo(path).fileName() << "didn't pass size checks";
        // Removes a pasted image or a recording that was refused. A file picked by the user is not
        // listed in m_ownFiles and is left alone.
        discardOwnFile(path);
        return;
    }
    m_localFiles.append(path);
    m_filesWidget->addAttachment(path);
    // While messages are selected the attachment bar stays hidden; onMessagesSelected() shows it
    // again once the selection is empty.
    m_filesWidget->setVisible(m_stack->currentWidget() != m_actions);
    resolveButtonStates();
}

void InputWidget::addFileStorageAttachment(const StorageFileDirItem* item)
{
    if (!item || !m_chat || !m_chat->capabilities().canSendFiles()) {
        return;
    }
    if (!canAttachFileWithSize(item->size())) {
        qWarning() << "File" << item->name() << "didn't pass size checks";
        return;
    }
    m_storageFiles.append(item->fullName());
    m_filesWidget->addFileStorageAttachment(item);
    m_filesWidget->setVisible(m_stack->currentWidget() != m_actions);
    resolveButtonStates();
}

void InputWidget::addImageAttachment(const QPixmap& image)
{
    if (!m_chat || !m_chat->capabilities().canSendFiles() || image.isNull()) {
        return;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The private temporary folder; the file leaves with the send or is removed when the
    // attachment is dropped.
    const QString path = AppUtils::FileSystem::getTemporaryFilePath(
        AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("clipboard-image"), QStringLiteral(".png")),
        data);
    if (path.isEmpty()) {
        return;
    }
    // Listed before addAttachment() is called, so that a failed size check there can already
    // delete the file.
    m_ownFiles.append(path);
    addAttachment(path);
}

void InputWidget::discardOwnFile(const QString& path)
{
    // A file is deleted only if the composer listed it as its own and it lies directly in the
    // temporary folder. The path leaves the list in either case.
    if (m_ownFiles.removeAll(path) > 0 && isInsideTemporaryFolder(path)) {
        QFile::remove(path);
    }
}

void InputWidget::deleteAttachment(const QString& key)
{
    m_localFiles.removeOne(key);
    m_storageFiles.removeOne(key);
    // The same path may be attached twice. Removing one of two entries leaves the other, and the
    // file has to stay for it; the file is discarded with the last entry.
    if (!m_localFiles.contains(key)) {
        discardOwnFile(key);
    }
    m_filesWidget->setVisible(!m_localFiles.isEmpty() || !m_storageFiles.isEmpty());
    resolveButtonStates();
}

void InputWidget::clearFiles()
{
    // Runs before the list is emptied, since it supplies the paths. Files already handed to a send
    // have left m_ownFiles and are not touched.
    for (const QString& path : qAsConst(m_localFiles)) {
        discardOwnFile(path);
    }
    m_localFiles.clear();
    m_storageFiles.clear();
    m_filesWidget->clear();
    m_filesWidget->hide();
    resolveButtonStates();
}

// Selection in the feed.

void InputWidget::onMessagesSelected(const QList<qint64>& ids)
{
    if (!m_chat) {
        return;
    }
    const bool none = ids.isEmpty();
    // A selection hides the reply, forward or edit bar and the attachments but keeps their data,
    // so both reappear as they were when the selection is emptied.
    m_messageWidget->setVisible(none && (m_mode != Mode::Normal || !m_forward.isEmpty()));
    m_filesWidget->setVisible(none && (!m_localFiles.isEmpty() || !m_storageFiles.isEmpty()));
    QList<MessageItem> messages;
    for (qint64 id : ids) {
        messages << m_chat->message(id);
    }
    m_actions->setMessages(messages);
    if (none) {
        // The capabilities may have changed while the actions page was in front, so the page to
        // return to is chosen anew.
        m_stack->setCurrentWidget(
            m_chat->capabilities().canSendMessage() ? m_pageInput : static_cast<QWidget*>(m_prohibit));
    } else {
        m_stack->setCurrentWidget(m_actions);
    }
}

// Voice messages.

void InputWidget::onRecordClicked()
{
    m_stack->setCurrentWidget(m_recordWidget);
    m_recordWidget->startRecord();
    // Sent at once and then every 5000 ms by the timer, for as long as the recording lasts. Any
    // earlier timer is stopped first, so a single one runs.
    sendChatState(int(ChatV2::State::Recording));
    stopRecordTimer();
    m_recordTimer = new QTimer(this);
    m_recordTimer->setInterval(5000);
    connect(m_recordTimer, &QTimer::timeout, this, [this]() { sendChatState(int(ChatV2::State::Recording)); });
    m_recordTimer->start();
}

void InputWidget::stopRecordTimer()
{
    if (m_recordTimer) {
        m_recordTimer->stop();
        m_recordTimer->deleteLater();
        // Set to null so that a second call does nothing; deleteLater() leaves the deletion to the
        // event loop.
        m_recordTimer = nullptr;
    }
}

void InputWidget::onRecordCanceled()
{
    m_stack->setCurrentWidget(m_pageInput);
    stopRecordTimer();
    resolveButtonStates();
}

void InputWidget::onSendRecord(const QString& path)
{
    // A recording in the temporary folder becomes the composer's own, so it is deleted if refused
    // or dropped. A path elsewhere is attached but not deleted.
    if (!path.isEmpty() && isInsideTemporaryFolder(path)) {
        m_ownFiles.append(path);
    }
    addAttachment(path);
    m_stack->setCurrentWidget(m_pageInput);
    stopRecordTimer();
    resolveButtonStates();
    // The recording goes out like any attachment, with the text already typed and, in Reply mode,
    // as an answer to the chosen message.
    onSendClicked();
}

// Geometry and look.

void InputWidget::updateHintGeometry()
{
    if (m_hint && parentWidget()) {
        // The hint needs both the composer's position and its width, so the move and resize
        // handlers each call this.
        m_hint->setHintGeometry(mapTo(parentWidget(), QPoint(0, 0)), width());
    }
}

void InputWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    updateHintGeometry();
}

void InputWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateHintGeometry();
}

void InputWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // Fills the option with this widget's state and lets the style draw it, which a QWidget
    // subclass needs for style sheet backgrounds and borders to appear.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
