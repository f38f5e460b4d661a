/*
 * Builds the widget tree of the conversation pane in code: a header, the message feed, the
 * attachment strip and the input area, stacked in one column inside a splitter. setupUi() creates
 * the widgets, stores them in the form's members and finishes with retranslateUi(), which sets the
 * fixed texts and can run again on its own. The header and the input area are stacks whose pages
 * share one place, so switching state means changing the page and not rebuilding widgets. The pane
 * owns everything through Qt's parent chain; the members are plain pointers that are valid only
 * while it lives.
 */
#include "Forms/TalkTab/Ui_ChatContainer.h"

#include "Forms/TalkTab/SearchInsideChatWidget.h"

#include "Forms/Common/TransferStrip/ShortAttachmentContainerWidget.h"
#include "Forms/TalkTab/ChatTextEdit.h"
#include "Forms/TalkTab/VoiceMessageWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQuickWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Sets the size of the icon only, not of the button, so callers that need a fixed or limited
// button size set it themselves. Neither an icon nor a tooltip is given here.
QFontIconButton* iconButton(QWidget* parent, const char* name, int iconSize)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

} // namespace

// Call it once for a pane that has no layout yet, and before any other use of the members, since
// they point to nothing useful until then. The object names are set for lookups and style sheets,
// so renaming one can break a selector that refers to it.
void Ui_ChatContainer::setupUi(QWidget* pane)
{
    // The pane opens no menu of its own; it emits customContextMenuRequested, and whoever uses the
    // form has to answer it.
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* grid = new QGridLayout(pane);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(4);
    grid->setContentsMargins(0, 0, 0, 0);
    splitterCall = new QSplitter(Qt::Vertical, pane);
    splitterCall->setObjectName(QStringLiteral("splitterCall"));
    // Dragging a handle stops at a child's minimum size instead of folding it away; for the chat
    // frame that is the 300 pixels set below.
    splitterCall->setChildrenCollapsible(false);
    frameChatContent = new QFrame(splitterCall);
    frameChatContent->setObjectName(QStringLiteral("frameChatContent"));
    frameChatContent->setMinimumHeight(300);
    auto* column = new QVBoxLayout(frameChatContent);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    splitterCall->addWidget(frameChatContent);
    grid->addWidget(splitterCall, 0, 0);

    // Header
    toolbar = new QFrame(frameChatContent);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    // 72 is the avatar's 48 pixels plus the layout's margins of 12 above and 12 below. A change to
    // one of them needs the others adjusted, or the avatar is cut off.
    toolbar->setMaximumHeight(72);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setObjectName(QStringLiteral("horizontalLayout"));
    toolbarLayout->setSpacing(4);
    toolbarLayout->setContentsMargins(16, 12, 16, 12);
    swToolbar = new QStackedWidget(toolbar);
    swToolbar->setObjectName(QStringLiteral("swToolbar"));
    // A sibling of the stack and not part of a page, so the button stays visible on both the
    // contact page and the search page. Being checkable, it can show which of the two is on.
    toolButtonSearch = iconButton(toolbar, "toolButtonSearch", 16);
    toolButtonSearch->setFixedSize(32, 32);
    toolButtonSearch->setCheckable(true);
    toolbarLayout->addWidget(swToolbar);
    toolbarLayout->addWidget(toolButtonSearch);

    frameContactInfo = new QFrame(swToolbar);
    frameContactInfo->setObjectName(QStringLiteral("frameContactInfo"));
    auto* info = new QGridLayout(frameContactInfo);
    info->setObjectName(QStringLiteral("gridLayout_4"));
    info->setHorizontalSpacing(8);
    info->setVerticalSpacing(0);
    info->setContentsMargins(0, 0, 0, 0);
    lblAvatar = new QLabel(frameContactInfo);
    lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
    lblAvatar->setFixedSize(48, 48);
    lblAvatar->setAlignment(Qt::AlignCenter);
    // Spans both rows of the first column; the name row and the info row sit beside it in the
    // second.
    info->addWidget(lblAvatar, 0, 0, 2, 1);
    // Created without a parent: addLayout() below hands it to the grid. The widgets in it already
    // belong to frameContactInfo, so the layout only places them.
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    lblDisplayName = new ElidedLabel(frameContactInfo);
    lblDisplayName->setObjectName(QStringLiteral("lblDisplayName"));
    lblDisplayName->setMinimumWidth(20);
    frameEditDisplayName = new QFrame(frameContactInfo);
    frameEditDisplayName->setObjectName(QStringLiteral("frameEditDisplayName"));
    frameEditDisplayName->setFrameShape(QFrame::StyledPanel);
    frameEditDisplayName->setFrameShadow(QFrame::Raised);
    auto* editRow = new QHBoxLayout(frameEditDisplayName);
    editRow->setContentsMargins(0, 0, 0, 0);
    lineEditDisplayName = new QLineEdit(frameEditDisplayName);
    lineEditDisplayName->setObjectName(QStringLiteral("lineEditDisplayName"));
    toolButtonDisplayNameReject = iconButton(frameEditDisplayName, "toolButtonDisplayNameReject", 16);
    toolButtonDisplayNameReject->setMaximumSize(24, 24);
    toolButtonDisplayNameApply = iconButton(frameEditDisplayName, "toolButtonDisplayNameApply", 16);
    toolButtonDisplayNameApply->setMaximumSize(24, 24);
    editRow->addWidget(lineEditDisplayName);
    editRow->addWidget(toolButtonDisplayNameReject);
    editRow->addWidget(toolButtonDisplayNameApply);
    toolButtonEditSubject = iconButton(frameContactInfo, "toolButtonEditSubject", 16);
    toolButtonEditSubject->setMaximumSize(24, 24);
    labelLoadingHistoryAnimation = new QLabel(frameContactInfo);
    labelLoadingHistoryAnimation->setObjectName(QStringLiteral("labelLoadingHistoryAnimation"));
    labelLoadingHistoryAnimation->setFixedSize(24, 24);
    labelLoadingHistory = new QLabel(frameContactInfo);
    labelLoadingHistory->setObjectName(QStringLiteral("labelLoadingHistory"));
    // The name label, its editor and the history indicators share one row, and none of them is
    // hidden here. Code that uses the form has to choose which ones show.
    nameRow->addWidget(lblDisplayName);
    nameRow->addWidget(frameEditDisplayName);
    nameRow->addWidget(toolButtonEditSubject);
    nameRow->addWidget(labelLoadingHistoryAnimation);
    nameRow->addWidget(labelLoadingHistory);
    // Takes up the spare width, so the visible widgets of the row stay together at the left.
    nameRow->addStretch();
    info->addLayout(nameRow, 0, 1);
    auto* infoRow = new QHBoxLayout;
    infoRow->setSpacing(4);
    labelTypingAnimation = new QLabel(frameContactInfo);
    labelTypingAnimation->setObjectName(QStringLiteral("labelTypingAnimation"));
    labelTypingAnimation->setMaximumSize(20, 12);
    labelTypingAnimation->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    lblChatInfo = new ElidedLabel(frameContactInfo);
    lblChatInfo->setObjectName(QStringLiteral("lblChatInfo"));
    infoRow->addWidget(labelTypingAnimation);
    infoRow->addWidget(lblChatInfo, 1);
    info->addLayout(infoRow, 1, 1);
    // The first page added becomes the current one, so the header starts with the contact
    // information.
    swToolbar->addWidget(frameContactInfo);

    frameSearch = new QFrame(swToolbar);
    frameSearch->setObjectName(QStringLiteral("frameSearch"));
    auto* searchRow = new QHBoxLayout(frameSearch);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchInsideChat = new SearchInsideChatWidget(frameSearch);
    // A shortcut to the line edit inside the search widget, not a second field; it belongs to that
    // widget and goes away with it.
    searchLine = searchInsideChat->lineEdit();
    searchRow->addWidget(searchInsideChat, 1);
    swToolbar->addWidget(frameSearch);
    column->addWidget(toolbar);

    // Feed
    quickWidget = new QQuickWidget(frameChatContent);
    quickWidget->setObjectName(QStringLiteral("quickWidget"));
    // The QML root object follows the size of the widget, so the feed fills its place whenever the
    // pane is resized.
    quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    // Refusing drops here, as on the text input below, leaves a drag to the nearest parent that
    // accepts it.
    quickWidget->setAcceptDrops(false);
    // The only entry of the column with a stretch factor, so extra height goes to the feed while
    // the other parts keep to their own needs.
    column->addWidget(quickWidget, 1);

    frameAttachments = new ShortAttachmentContainerWidget(frameChatContent);
    frameAttachments->setObjectName(QStringLiteral("frameAttachments"));
    column->addWidget(frameAttachments);

    // Input
    swInput = new QStackedWidgetExt(frameChatContent);
    swInput->setObjectName(QStringLiteral("swInput"));
    frameTextInput = new QFrame(swInput);
    frameTextInput->setObjectName(QStringLiteral("frameTextInput"));
    auto* input = new QGridLayout(frameTextInput);
    input->setObjectName(QStringLiteral("gridLayout_3"));
    input->setSpacing(6);
    input->setContentsMargins(16, 16, 16, 16);
    toolButtonRemoveReply = iconButton(frameTextInput, "toolButtonRemoveReply", 24);
    input->addWidget(toolButtonRemoveReply, 0, 0);
    auto* reply = new QGridLayout;
    reply->setObjectName(QStringLiteral("gridLayout"));
    lineChatReply = new QFrame(frameTextInput);
    lineChatReply->setObjectName(QStringLiteral("lineChatReply"));
    lineChatReply->setFrameShape(QFrame::VLine);
    lineChatReply->setFrameShadow(QFrame::Plain);
    lineChatReply->setLineWidth(4);
    labelReplySender = new QLabel(frameTextInput);
    labelReplySender->setObjectName(QStringLiteral("labelReplySender"));
    labelReplySender->setWordWrap(true);
    // A sender's name is shown exactly as it is written; markup characters in it are not rendered
    // as rich text.
    labelReplySender->setTextFormat(Qt::PlainText);
    labelReplyText = new ElidedLabel(frameTextInput);
    labelReplyText->setObjectName(QStringLiteral("labelReplyText"));
    labelReplyText->setLineLimiter(5);
    // A long word without spaces, such as a web address, is broken inside when it would not fit,
    // and so does not force the pane wider.
    labelReplyText->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    labelReplyText->setAdaptiveHeight(true);
    labelReplyText->setSelectable(true);
    reply->addWidget(lineChatReply, 0, 0, 2, 1);
    reply->addWidget(labelReplySender, 0, 1);
    reply->addWidget(labelReplyText, 1, 1);
    // Covers columns 1 to 4, the text input and the three buttons to its right, while the button
    // that removes the reply stands above the attach button in column 0.
    input->addLayout(reply, 0, 1, 1, 4);
    buttonAttach = iconButton(frameTextInput, "buttonAttach", 24);
    textEdit = new ChatTextEdit(frameTextInput);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    // Equal minimum and maximum pin the input at 32 pixels. To let it grow with its text, the
    // maximum has to be raised; both scroll bars are off and would not show that there is more.
    textEdit->setMinimumHeight(32);
    textEdit->setMaximumHeight(32);
    textEdit->setFocusPolicy(Qt::StrongFocus);
    textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    textEdit->setAcceptDrops(false);
    textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next widget instead of putting a tab character into the message.
    textEdit->setTabChangesFocus(true);
    // Pasted text loses its formatting, so the input holds plain text only.
    textEdit->setAcceptRichText(false);
    buttonEmoji = iconButton(frameTextInput, "buttonEmoji", 24);
    buttonSend = iconButton(frameTextInput, "buttonSend", 24);
    buttonRecord = iconButton(frameTextInput, "buttonRecord", 24);
    // Aligned to the bottom, like the other buttons of the row, so that they stay beside the last
    // line when the input becomes taller.
    input->addWidget(buttonAttach, 1, 0, Qt::AlignBottom);
    input->addWidget(textEdit, 1, 1);
    input->addWidget(buttonEmoji, 1, 2, Qt::AlignBottom);
    input->addWidget(buttonSend, 1, 3, Qt::AlignBottom);
    input->addWidget(buttonRecord, 1, 4, Qt::AlignBottom);
    swInput->addWidget(frameTextInput);

    voiceInputWidget = new VoiceMessageWidget(swInput);
    // The pages go in as text input, voice input, join form; code that selects them by index
    // depends on this order.
    swInput->addWidget(voiceInputWidget);

    connectToChat = new QFrame(swInput);
    connectToChat->setObjectName(QStringLiteral("connectToChat"));
    auto* join = new QHBoxLayout(connectToChat);
    join->setSpacing(12);
    join->setContentsMargins(12, 4, 12, 4);
    lblMultichatNickname = new QLabel(connectToChat);
    lblMultichatNickname->setObjectName(QStringLiteral("lblMultichatNickname"));
    leNickname = new QLineEdit(connectToChat);
    leNickname->setObjectName(QStringLiteral("leNickname"));
    btnConnectToChat = new QPushButton(connectToChat);
    btnConnectToChat->setObjectName(QStringLiteral("btnConnectToChat"));
    btnConnectToChat->setIconSize(QSize(20, 20));
    join->addWidget(lblMultichatNickname);
    join->addWidget(leNickname, 1);
    join->addWidget(btnConnectToChat);
    swInput->addWidget(connectToChat);
    column->addWidget(swInput);

    // Has to come last, because it dereferences widgets from every section above.
    retranslateUi(pane);
}

// Changes texts only and keeps no state, so it can be repeated after a language change; its
// argument is not used. The strings are looked up in the QObject context, and translations have to
// be filed there. Labels that show data of a chat, such as the name or the reply, are not touched.
void Ui_ChatContainer::retranslateUi(QWidget*)
{
    toolButtonSearch->setToolTip(QObject::tr("Search inside chat"));
    labelLoadingHistory->setText(QObject::tr("Loading history..."));
    toolButtonRemoveReply->setToolTip(QObject::tr("Remove reply"));
    buttonAttach->setToolTip(QObject::tr("Add attachment"));
    buttonEmoji->setToolTip(QObject::tr("Add emoji"));
    buttonSend->setToolTip(QObject::tr("Send message"));
    buttonRecord->setToolTip(QObject::tr("Record audio message"));
    textEdit->setPlaceholderText(QObject::tr("Write a message..."));
    lblMultichatNickname->setText(QObject::tr("Join chat as "));
    btnConnectToChat->setToolTip(QObject::tr("Connect to chat"));
}
