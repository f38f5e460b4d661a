/*
 * Shows a group's details: picture, name, description, actions, and pages for members and shared
 * content. setChat() first fills the panel from what the ChatItem already holds, then asks the
 * server for settings and, if outdated, members, and finally connects to the chat's signals. Each
 * answer is checked against the current m_chat before it is used, since the panel may have
 * switched chats or been destroyed meanwhile. What arrives late can change the height above the
 * list, so a short-lived held position keeps the list still on screen. The actions are passed on
 * as signals or run here through the chat manager.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatViewWidget.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/Widgets/BasicComponentWidgets/GroupPhotoViewerWindow.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/FileView/FileView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/MemberView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/PendingInvitations.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "SDK/ComposeSdk.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/TranslatedTexts.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

// Holds plain pointers to the widgets, which belong to the Qt parent tree and not to this class.
// It builds the structure and the first texts; icons, signals and data are added by
// GroupChatViewWidget.
class Ui_GroupChatViewWidget
{
public:
    QHBoxLayout* horizontalLayout;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout_6;
    QFrame* frame;
    QLabelClickable* lblAvatar;
    ElidedLabel* lblSubject;
    QLabel* lblSubtitle;
    QFontIconButton* btnInvite;
    QFontIconButton* btnMail;
    QFontIconButton* btnEvent;
    QFontIconButton* btnNotify;
    QFontIconButton* btnLeave;
    QFrame* frameDescription;
    QLabel* lblDescriptionTitle;
    ElidedLabel* lblDescription;
    QFontIconButton* btnShowMore;
    QFrame* frameSectionButtons;
    QVBoxLayout* layoutSectionButtons;
    QFrame* frameList;
    QFrame* frameGroupButtons;
    UnderlinedButton* btnMembers;
    UnderlinedButton* btnGroupMedia;
    UnderlinedButton* btnGroupFiles;
    UnderlinedButton* btnMediaVoice;
    UnderlinedButton* btnGroupLinks;
    QButtonGroup* buttonGroup;
    QStackedWidgetExt* stackedWidget;
    MemberView* pageMembers;
    LinkView* pageLinkView;
    VoiceMessageView* pageVoiceView;
    FileView* pageFileView;
    ImageView* pageImageView;
    QFrame* framePendingInvitations;
    QLabel* lblPendingInvitations;
    QFrame* framePendingList;
    QListViewExt* listPendingInvitations;

    static QFontIconButton* actionButton(QWidget* parent, const char* name, const QString& text)
    {
        auto* button = new QFontIconButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        return button;
    }

    static UnderlinedButton* sectionButton(QWidget* parent, const char* name, const QString& text)
    {
        auto* button = new UnderlinedButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setText(text);
        return button;
    }

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("GroupChatViewWidget"));
        form->resize(767, 750);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        scrollArea = new QScrollArea(form);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        // The column goes into its scroll area, transparent, before it is filled: moved in or
        // restyled afterwards, each of its widgets would take its style a second time.
        scrollArea->setWidget(scrollAreaWidgetContents);
        InfoPanelParts::makeTransparent(scrollArea);
        verticalLayout_6 = new QVBoxLayout(scrollAreaWidgetContents);
        verticalLayout_6->setSpacing(16);
        verticalLayout_6->setContentsMargins(6, 20, 0, 20);

        frame = new QFrame(scrollAreaWidgetContents);
        frame->setObjectName(QStringLiteral("frame"));
        auto* verticalLayout_4 = new QVBoxLayout(frame);
        verticalLayout_4->setSpacing(16);
        verticalLayout_4->setContentsMargins(0, 0, 0, 0);
        lblAvatar = new QLabelClickable(frame);
        lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
        lblAvatar->setFixedSize(132, 132);
        lblAvatar->setAlignment(Qt::AlignCenter);
        verticalLayout_4->addWidget(lblAvatar, 0, Qt::AlignHCenter);
        auto* layoutName = new QVBoxLayout();
        layoutName->setSpacing(0);
        layoutName->setContentsMargins(0, 2, 0, 0);
        lblSubject = new ElidedLabel(frame);
        lblSubject->setObjectName(QStringLiteral("lblSubject"));
        lblSubject->setAlignment(Qt::AlignCenter);
        layoutName->addWidget(lblSubject);
        lblSubtitle = new QLabel(frame);
        lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
        lblSubtitle->setTextFormat(Qt::PlainText);
        lblSubtitle->setAlignment(Qt::AlignCenter);
        layoutName->addWidget(lblSubtitle);
        verticalLayout_4->addLayout(layoutName);

        auto* chatActionLayout = new QHBoxLayout();
        chatActionLayout->setSpacing(4);
        chatActionLayout->setContentsMargins(0, 8, 0, 8);
        chatActionLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnInvite = actionButton(frame, "btnInvite", GroupChatViewWidget::tr("Invite"));
        btnMail = actionButton(frame, "btnMail", GroupChatViewWidget::tr("E-mail"));
        btnEvent = actionButton(frame, "btnEvent", GroupChatViewWidget::tr("Event"));
        btnNotify = actionButton(frame, "btnNotify", GroupChatViewWidget::tr("Notify"));
        btnNotify->setCheckable(true);
        btnLeave = actionButton(frame, "btnLeave", GroupChatViewWidget::tr("Leave"));
        for (QFontIconButton* button : { btnInvite, btnMail, btnEvent, btnNotify, btnLeave }) {
            chatActionLayout->addWidget(button);
        }
        chatActionLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_4->addLayout(chatActionLayout);

        frameDescription = new QFrame(frame);
        frameDescription->setObjectName(QStringLiteral("frameDescription"));
        auto* verticalLayout = new QVBoxLayout(frameDescription);
        verticalLayout->setContentsMargins(20, 8, 16, 8);
        lblDescriptionTitle = new QLabel(GroupChatViewWidget::tr("Description"), frameDescription);
        lblDescriptionTitle->setObjectName(QStringLiteral("lblDescriptionTitle"));
        verticalLayout->addWidget(lblDescriptionTitle);
        lblDescription = new ElidedLabel(frameDescription);
        lblDescription->setObjectName(QStringLiteral("lblDescription"));
        verticalLayout->addWidget(lblDescription);
        btnShowMore = new QFontIconButton(frameDescription);
        btnShowMore->setObjectName(QStringLiteral("btnShowMore"));
        verticalLayout->addWidget(btnShowMore, 0, Qt::AlignHCenter);
        verticalLayout_4->addWidget(frameDescription);

        frameSectionButtons = new QFrame(frame);
        frameSectionButtons->setObjectName(QStringLiteral("frameSectionButtons"));
        // Stays empty here: createPageButtons() fills it according to what the user may do in the
        // group.
        layoutSectionButtons = new QVBoxLayout(frameSectionButtons);
        layoutSectionButtons->setSpacing(0);
        layoutSectionButtons->setContentsMargins(20, 8, 16, 8);
        verticalLayout_4->addWidget(frameSectionButtons);
        verticalLayout_6->addWidget(frame);

        frameList = new QFrame(scrollAreaWidgetContents);
        frameList->setObjectName(QStringLiteral("frameList"));
        auto* verticalLayout_41 = new QVBoxLayout(frameList);
        verticalLayout_41->setSpacing(0);
        verticalLayout_41->setContentsMargins(0, 0, 0, 0);
        frameGroupButtons = new QFrame(frameList);
        frameGroupButtons->setObjectName(QStringLiteral("frameGroupButtons"));
        auto* horizontalLayout_2 = new QHBoxLayout(frameGroupButtons);
        horizontalLayout_2->setSpacing(16);
        horizontalLayout_2->setContentsMargins(20, 16, 20, 0);
        // Exclusive, so exactly one section button stays checked. Its buttonClicked signal also
        // decides whether the pending invitations are shown.
        buttonGroup = new QButtonGroup(form);
        buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
        buttonGroup->setExclusive(true);
        btnMembers = sectionButton(frameGroupButtons, "btnMembers", GroupChatViewWidget::tr("Members"));
        btnGroupMedia = sectionButton(frameGroupButtons, "btnGroupMedia", GroupChatViewWidget::tr("Photo"));
        btnGroupFiles = sectionButton(frameGroupButtons, "btnGroupFiles", GroupChatViewWidget::tr("Files"));
        btnMediaVoice = sectionButton(frameGroupButtons, "btnMediaVoice", GroupChatViewWidget::tr("Voice"));
        btnGroupLinks = sectionButton(frameGroupButtons, "btnGroupLinks", GroupChatViewWidget::tr("Links"));
        for (UnderlinedButton* button : { btnMembers, btnGroupMedia, btnGroupFiles, btnMediaVoice, btnGroupLinks }) {
            horizontalLayout_2->addWidget(button);
            buttonGroup->addButton(button);
        }
        // Matches the first page added to the stack below, so the checked button and the visible
        // page agree before any click.
        btnMembers->setChecked(true);
        horizontalLayout_2->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_41->addWidget(frameGroupButtons);

        stackedWidget = new QStackedWidgetExt(frameList);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        pageMembers = new MemberView(stackedWidget);
        pageMembers->setObjectName(QStringLiteral("pageMembers"));
        pageLinkView = new LinkView(stackedWidget);
        pageLinkView->setObjectName(QStringLiteral("pageLinkView"));
        pageVoiceView = new VoiceMessageView(stackedWidget);
        pageVoiceView->setObjectName(QStringLiteral("pageVoiceView"));
        pageFileView = new FileView(stackedWidget);
        pageFileView->setObjectName(QStringLiteral("pageFileView"));
        pageImageView = new ImageView(stackedWidget);
        pageImageView->setObjectName(QStringLiteral("pageImageView"));
        stackedWidget->addWidget(pageMembers);
        stackedWidget->addWidget(pageLinkView);
        stackedWidget->addWidget(pageVoiceView);
        stackedWidget->addWidget(pageFileView);
        stackedWidget->addWidget(pageImageView);
        verticalLayout_41->addWidget(stackedWidget);
        verticalLayout_6->addWidget(frameList);

        // Stands beside the list and outside the stacked widget, so changing the page does not
        // hide it; the buttonGroup handler in the constructor does that.
        framePendingInvitations = new QFrame(scrollAreaWidgetContents);
        framePendingInvitations->setObjectName(QStringLiteral("framePendingInvitations"));
        auto* verticalLayoutPending = new QVBoxLayout(framePendingInvitations);
        verticalLayoutPending->setSpacing(6);
        verticalLayoutPending->setContentsMargins(0, 0, 0, 0);
        lblPendingInvitations = new QLabel(GroupChatViewWidget::tr("Pending invitations"), framePendingInvitations);
        lblPendingInvitations->setObjectName(QStringLiteral("lblPendingInvitations"));
        verticalLayoutPending->addWidget(lblPendingInvitations);
        framePendingList = new QFrame(framePendingInvitations);
        framePendingList->setObjectName(QStringLiteral("framePendingList"));
        auto* verticalLayout_3 = new QVBoxLayout(framePendingList);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(10, 4, 10, 4);
        listPendingInvitations = new QListViewExt(framePendingList);
        listPendingInvitations->setObjectName(QStringLiteral("listPendingInvitations"));
        listPendingInvitations->setFrameShape(QFrame::NoFrame);
        verticalLayout_3->addWidget(listPendingInvitations);
        verticalLayoutPending->addWidget(framePendingList);
        verticalLayout_6->addWidget(framePendingInvitations);
        // Takes the spare height, so the content stays at the top when it is shorter than the
        // panel.
        verticalLayout_6->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

        // Centres the column; its width is set in resizeEvent().
        horizontalLayout->addWidget(scrollArea, 0, Qt::AlignHCenter);
    }
};

namespace {
Q_LOGGING_CATEGORY(lcPanel, "default")

const QRegularExpression& whiteSpaceRuns()
{
    // Static, so the pattern is compiled on first use and shared by all later calls.
    static const QRegularExpression expression(QStringLiteral("\\s{1,}"));
    return expression;
}

// Pairs each member's user name, used as the address, with the real name. An empty list gives an
// empty collection. The mail and the event action both build their recipients here.
Kestrune::Mail::AddressCollection addressesOf(const QList<ChatV2::Member>& members)
{
    Kestrune::Mail::AddressCollection addresses;
    for (const ChatV2::Member& member : members) {
        addresses.append(Kestrune::Mail::Address(member.userName(), member.realName()));
    }
    return addresses;
}

// If the confirmRemoval hook is set, it answers in place of the message box. Otherwise the box has
// No as its default button, so pressing Enter does not remove anybody.
bool askRemoval(QWidget* parent, const QString& name)
{
    if (GroupChatViewWidget::confirmRemoval) {
        return GroupChatViewWidget::confirmRemoval(parent, name);
    }
    return StyledMessageBox::question(parent, QStringLiteral("Maerlune"),
               GroupChatViewWidget::tr("Remove %1 from the group?").arg(name), QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No)
        == QMessageBox::Yes;
}
} // namespace

// Wires the panel once for its whole life. What depends on a particular chat is done in setChat(),
// so the handlers here must cope with m_chat being null.
GroupChatViewWidget::GroupChatViewWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_GroupChatViewWidget)
    , m_pendingModel(new PendingInvitationModel(this))
    , m_pendingDelegate(new PendingInvitationDelegate(this))
{
    ui->setupUi(this);
    ThemeManager* theme = ThemeManager::instance();

    InfoPanelParts::styleActionButton(ui->btnInvite, LibFontAwesome::Glyph(0xF234));
    InfoPanelParts::styleActionButton(ui->btnMail, LibFontAwesome::Glyph(0xF0E0));
    InfoPanelParts::styleActionButton(ui->btnLeave, LibFontAwesome::Glyph(0xF08B));
    InfoPanelParts::styleActionButton(ui->btnEvent, LibFontAwesome::Glyph(0xF271));
    InfoPanelParts::styleActionButton(ui->btnNotify, LibFontAwesome::Glyph(0xF0F3));
    ui->btnNotify->setCheckedIcon(
        LibFontAwesome::Glyph(0xF1F6), theme->color(ColorName::Accent), LibFontAwesome::Style::Solid);

    ui->lblSubject->setAdaptiveHeight(true);
    ui->lblSubject->setLineLimiter(3);
    ui->lblSubject->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    ui->lblAvatar->setScaledContents(true);
    ui->lblDescription->setLineLimiter(2);
    ui->lblDescription->setSelectable(true);
    ui->lblDescription->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ui->lblDescription->setAdaptiveHeight(true);
    ui->lblDescription->setContentsMargins(0, 0, 0, 0);
    // Puts back the stored description with its line breaks, which setDescription() had flattened,
    // and lifts the limit of two lines.
    connect(ui->btnShowMore, &QAbstractButton::clicked, this, [this]() {
        m_heldListTop.reset(); // the user asked for the description to grow
        ui->btnShowMore->hide();
        ui->lblDescription->setLineLimiter(-1);
        ui->lblDescription->setText(m_chat ? m_chat->description() : QString());
        ui->lblDescription->resetSelection();
    });

    // Hands over fetchMore() as the callback for loading further content of the visible page.
    InfoPanelParts::arrangeScrolling(this, ui->scrollArea, [this]() { fetchMore(); });
    // Lets eventFilter() see when the list is moved by a change in what stands above it.
    ui->frameList->installEventFilter(this);
    // Emitted for scrolling by the user but not for setValue(), so the user's own scrolling ends
    // the hold while the corrections made by keepListInPlace() do not.
    connect(ui->scrollArea->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
        [this]() { m_heldListTop.reset(); });
    // setValue() is clamped to the current range. If the list has moved down before the range has
    // grown, the correction falls short, and it is repeated here once the new maximum is known.
    connect(ui->scrollArea->verticalScrollBar(), &QAbstractSlider::rangeChanged, this,
        &GroupChatViewWidget::keepListInPlace);
    InfoPanelParts::styleShowMoreButton(ui->btnShowMore, tr("Show More"));
    // The panel stays open across a change of the language: its texts follow it.
    auto* texts = new LibUi::TranslatedTexts(this, "GroupChatViewWidget");
    // QT_TR_NOOP only marks a text for translation and leaves the source string in the table, so
    // it can be translated again for each language.
    const std::pair<QObject*, const char*> fixed[] = { { ui->btnInvite, QT_TR_NOOP("Invite") },
        { ui->btnMail, QT_TR_NOOP("E-mail") }, { ui->btnEvent, QT_TR_NOOP("Event") },
        { ui->btnNotify, QT_TR_NOOP("Notify") }, { ui->btnLeave, QT_TR_NOOP("Leave") },
        { ui->lblDescriptionTitle, QT_TR_NOOP("Description") }, { ui->btnMembers, QT_TR_NOOP("Members") },
        { ui->btnGroupMedia, QT_TR_NOOP("Photo") }, { ui->btnGroupFiles, QT_TR_NOOP("Files") },
        { ui->btnMediaVoice, QT_TR_NOOP("Voice") }, { ui->btnGroupLinks, QT_TR_NOOP("Links") },
        { ui->lblPendingInvitations, QT_TR_NOOP("Pending invitations") },
        { ui->btnShowMore, QT_TR_NOOP("Show More") } };
    for (const auto& [target, source] : fixed)
        texts->set(target, "text", source);
    // The member count and the section buttons get their texts from tr() while running and are not
    // in the table above, so they are made anew. Without a chat there is nothing to rebuild.
    texts->follow([this] {
        if (!m_chat)
            return;
        showMemberCount();
        createPageButtons(m_chat->capabilities());
    });

    ui->framePendingInvitations->hide();
    ui->listPendingInvitations->setItemDelegate(m_pendingDelegate);
    ui->listPendingInvitations->setModel(m_pendingModel);
    // Needed for customContextMenuRequested to be emitted at all.
    ui->listPendingInvitations->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->listPendingInvitations, &QWidget::customContextMenuRequested, this,
        &GroupChatViewWidget::pendingInviteContextMenuRequested);

    connect(ui->pageImageView, &ImageView::goToMessage, this, &GroupChatViewWidget::goToMessage);
    connect(ui->pageFileView, &FileView::goToMessage, this, &GroupChatViewWidget::goToMessage);
    connect(ui->pageVoiceView, &VoiceMessageView::goToMessage, this, &GroupChatViewWidget::goToMessage);
    connect(ui->pageLinkView, &LinkView::goToMessage, this, &GroupChatViewWidget::goToMessage);
    connect(ui->pageMembers, &MemberView::showMemberInfo, this, &GroupChatViewWidget::showMemberInfo);
    connect(ui->pageMembers, &MemberView::kickUser, this, &GroupChatViewWidget::onKickUser);

    connect(ui->btnInvite, &QAbstractButton::clicked, this, &GroupChatViewWidget::inviteClicked);
    connect(ui->btnMail, &QAbstractButton::clicked, this, &GroupChatViewWidget::onEmailClicked);
    connect(ui->btnEvent, &QAbstractButton::clicked, this, &GroupChatViewWidget::onEventClicked);
    connect(ui->btnLeave, &QAbstractButton::clicked, this, &GroupChatViewWidget::leaveClicked);
    // Uses clicked and not toggled: setChecked(), called when the chat's mute state is shown, does
    // not emit clicked, so showing the state never sends a new request.
    connect(ui->btnNotify, &QAbstractButton::clicked, this, [this]() { Q_EMIT notifyToggled(); });

    // Pairs each button with its page by pointer, so the order of the pages in the stack need not
    // follow that of the buttons.
    InfoPanelParts::wireSections(ui->stackedWidget,
        { { ui->btnMembers, ui->pageMembers }, { ui->btnGroupMedia, ui->pageImageView },
            { ui->btnGroupFiles, ui->pageFileView }, { ui->btnMediaVoice, ui->pageVoiceView },
            { ui->btnGroupLinks, ui->pageLinkView } });
    connect(ui->buttonGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
        [this](QAbstractButton* button) {
            // Invitations belong to the Members page: on any other page, or with none pending, the
            // frame is hidden.
            ui->framePendingInvitations->setVisible(button == ui->btnMembers && m_pendingModel->rowCount() > 0);
        });
    // Maximum keeps the stack from growing beyond its size hint, which leaves the spare height to
    // the spacer at the end of the column.
    ui->stackedWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

GroupChatViewWidget::~GroupChatViewWidget()
{
    // Cuts the chat's signals before ui is freed, since their handlers use it. The widgets
    // themselves are deleted later by the QWidget base.
    clearConnections();
    delete ui;
}

// Cuts the earlier chat's connections before anything else, so its signals can no longer write
// into a panel that shows another chat.
void GroupChatViewWidget::setChat(ChatItem* chat)
{
    clearConnections();
    LIB_ASSERT(chat, "Chat must be valid!");
    if (!chat) {
        return;
    }
    m_chat = chat;
    ui->lblAvatar->setPixmap(chat->avatar());
    ui->lblSubject->setText(chat->displayName());
    showMemberCount();

    ui->pageMembers->setChat(*chat);
    ui->pageImageView->setChat(*chat);
    ui->pageFileView->setChat(*chat);
    ui->pageVoiceView->setChat(*chat);
    ui->pageLinkView->setChat(*chat);

    // Only a group with a photo of its own gets the hand cursor and the viewer; otherwise the
    // avatar shown is not clickable.
    if (!chat->info().photo.isNull()) {
        ui->lblAvatar->setCursor(Qt::PointingHandCursor);
        // The click may come long after this call, so the handler holds the chat weakly and does
        // nothing once it is gone.
        QPointer<ChatItem> guarded(chat);
        connect(ui->lblAvatar, &QLabelClickable::clicked, this, [guarded]() {
            if (guarded) {
                auto* window = new GroupPhotoViewerWindow(*guarded);
                // The window has no parent that would delete it, so it must delete itself when
                // closed.
                window->setAttribute(Qt::WA_DeleteOnClose);
                window->show();
            }
        });
    }
    ui->btnNotify->setChecked(chat->isMuted());
    applyCapabilities(chat->capabilities());

    // Shows the invitations and the description the chat already knows, so the panel is not blank
    // while readSettings() waits for the server.
    m_pendingModel->setItems(chat->settings().invitedUsers);
    ui->framePendingInvitations->setVisible(m_pendingModel->rowCount() > 0);
    if (!chat->description().isEmpty()) {
        ui->frameDescription->show();
        setDescription();
    } else {
        ui->frameDescription->hide();
    }
    readSettings();
    readMembers();
    // Comes last, when every widget already shows the new chat.
    makeConnections();
}

// Also decides about leaving and mailing, because both depend on the number of members. It runs
// again at each change of that number and of the language.
void GroupChatViewWidget::showMemberCount()
{
    if (!m_chat)
        return;
    ui->lblSubtitle->setText(tr("%n member(s)", nullptr, int(m_chat->memberCount())));
    const bool owner = m_chat->userRole() == ChatV2::MemberRole::Owner;
    // An owner may leave only as the last member: in a group of five the owner has no Leave
    // button, in a group of one the owner has it. Other roles always have it.
    const bool mayLeave = !owner || m_chat->memberCount() == 1;
    ui->btnLeave->setEnabled(mayLeave);
    ui->btnLeave->setVisible(mayLeave);
    // A group with a single member has nobody else to write to; onEmailClicked() checks the same
    // limit.
    ui->btnMail->setVisible(m_chat->memberCount() > 1);
}

void GroupChatViewWidget::paintEvent(QPaintEvent*)
{
    InfoPanelParts::paintBackground(this);
}

// The scroll area has a fixed width, so it has to be set again whenever the panel's width changes.
void GroupChatViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = ui->horizontalLayout->contentsMargins();
    ui->scrollArea->setFixedWidth(InfoPanelParts::columnWidth(width(), margins.left() + margins.right()));
}

// Returning true reports the focus change as done without moving it. Children pass Tab on to their
// parent, so the key does not carry the focus from widget to widget or out of the panel.
bool GroupChatViewWidget::focusNextPrevChild(bool)
{
    return true;
}

// Keeps every connection to the current chat in m_connections, so clearConnections() can cut
// exactly these. A new connection to m_chat belongs in this list, or it would outlive the switch
// to another chat.
void GroupChatViewWidget::makeConnections()
{
    m_connections << connect(
        m_chat, &ChatItem::avatarChanged, this, [this](const QPixmap& pixmap) { ui->lblAvatar->setPixmap(pixmap); });
    m_connections << connect(m_chat, &ChatItem::capabilitiesChanged, this, &GroupChatViewWidget::applyCapabilities);
    m_connections << connect(
        m_chat, &ChatItem::muteChanged, this, [this](bool muted) { ui->btnNotify->setChecked(muted); });
    // A change in membership can also change the invitations, for example when an invited user
    // joins, so the settings are read again.
    m_connections << connect(m_chat, &ChatItem::nMembersChanged, this, [this]() {
        showMemberCount();
        readSettings();
    });
}

void GroupChatViewWidget::clearConnections()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
}

// The height of the list depends on its rows, so the layout is told to ask for its size again
// after the model has changed.
void GroupChatViewWidget::updatePendingFrame()
{
    ui->listPendingInvitations->updateGeometry();
    ui->framePendingInvitations->setVisible(m_pendingModel->rowCount() > 0);
}

// Only watches: the event goes on to the base class, so the list is still moved as usual.
bool GroupChatViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->frameList && event->type() == QEvent::Move) {
        keepListInPlace();
    }
    return QWidget::eventFilter(watched, event);
}

void GroupChatViewWidget::holdListInPlace()
{
    // At the top (a panel just opened) what arrives above the list moves it down: the panel
    // keeps showing its top, the group's picture and name, instead of scrolling them away.
    if (!isVisible() || ui->scrollArea->verticalScrollBar()->value() == 0) {
        return;
    }
    // Remembers where the list's top stands in the visible area, not in the content: with the list
    // at 500 and the view scrolled by 200, that is 300.
    m_heldListTop = ui->frameList->y() - ui->scrollArea->verticalScrollBar()->value();
    // Each hold lasts one second. When a second one starts within that time, the number no longer
    // matches for the first timer, so only the latest timer ends the hold.
    const int generation = ++m_holdGeneration;
    QPointer<GroupChatViewWidget> self(this);
    QTimer::singleShot(1000, this, [self, generation]() {
        if (self && self->m_holdGeneration == generation) {
            self->m_heldListTop.reset();
        }
    });
}

void GroupChatViewWidget::keepListInPlace()
{
    // The list moves within the scrolled content only when what stands above it changes size
    // (scrolling moves the content as a whole): scroll by as much.
    if (m_heldListTop) {
        // Solves the same equation for the scroll position: if the description grows by 60, the
        // list moves from 500 to 560, and 560 - 300 scrolls to 260, so it stays 300 below the
        // visible top. When nothing has moved, the value stays the same.
        ui->scrollArea->verticalScrollBar()->setValue(ui->frameList->y() - *m_heldListTop);
    }
}

// Asks the server for the settings and refreshes the description and the invitations from the
// answer. It returns without a request when the chat, its context or the manager is missing.
void GroupChatViewWidget::readSettings()
{
    if (!m_chat || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    QPointer<GroupChatViewWidget> self(this);
    QPointer<ChatItem> chat(m_chat);
    QtPromise::resolve(m_chat->context()->manager()->getSettings(m_chat->chatName()))
        .then([self, chat](const ChatV2::Settings& settings) {
            // The answer may come after the panel has closed, the chat has been destroyed or
            // another chat has been set; in each case it is dropped.
            if (!self || !chat || self->m_chat != chat) {
                return;
            }
            // Has to come before the description is changed: the position must be taken while the
            // layout is still the old one.
            self->holdListInPlace();
            chat->setSettings(settings);
            if (!chat->description().isEmpty()) {
                self->ui->frameDescription->show();
                self->setDescription();
            } else {
                self->ui->frameDescription->hide();
            }
            self->m_pendingModel->setItems(chat->settings().invitedUsers);
            self->updatePendingFrame();
        });
}

// Asks for the members only when the chat marks its list as outdated. The answer goes into the
// chat and not into a widget here.
void GroupChatViewWidget::readMembers()
{
    if (!m_chat || !m_chat->hasMembersDirty() || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    QPointer<GroupChatViewWidget> self(this);
    QPointer<ChatItem> chat(m_chat);
    QtPromise::resolve(m_chat->context()->manager()->getGroupMembers(m_chat->chatName()))
        .then([self, chat](const QList<ChatV2::Member>& members) {
            if (self && chat && self->m_chat == chat) {
                chat->setMembers(members);
            }
        });
}

// Runs for the first state of the chat and again whenever its capabilities change, so a right
// gained or lost shows while the panel is open.
void GroupChatViewWidget::applyCapabilities(const Capabilities& capabilities)
{
    ui->btnInvite->setVisible(capabilities.canInviteUsers());
    createPageButtons(capabilities);
}

// Builds the buttons anew each time, so it can be called repeatedly for new capabilities or a new
// language without leaving duplicates.
void GroupChatViewWidget::createPageButtons(const Capabilities& capabilities)
{
    // Taking an item out of the layout deletes neither the item nor its widget, so both are
    // deleted here, the widget first because it is reached through the item.
    while (QLayoutItem* item = ui->layoutSectionButtons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (capabilities.canEditGroupPermissions()) {
        auto* button = new SectionButton(LibFontAwesome::Glyph(0xF1DE), tr("Group Settings"), ui->frameSectionButtons);
        button->setObjectName(QStringLiteral("btnGroupSettings"));
        connect(button, &SectionButton::clicked, this, &GroupChatViewWidget::groupPermissionsClicked);
        ui->layoutSectionButtons->addWidget(button);
    }
    if (capabilities.canEditInviteLinks()) {
        auto* button = new SectionButton(LibFontAwesome::Glyph(0xF0C1), tr("Link Invites"), ui->frameSectionButtons);
        button->setObjectName(QStringLiteral("btnLinkInvites"));
        connect(button, &SectionButton::clicked, this, &GroupChatViewWidget::inviteLinkButtonClicked);
        ui->layoutSectionButtons->addWidget(button);
    }
    const int count = ui->layoutSectionButtons->count();
    // With neither capability there is no button, and the whole frame goes, so its margins leave
    // no empty strip.
    ui->frameSectionButtons->setVisible(count > 0);
    for (int i = 0; i < count; ++i) {
        QWidget* widget = ui->layoutSectionButtons->itemAt(i)->widget();
        // Draws a line between neighbours only: of two buttons the first gets one, and a single
        // button gets none.
        widget->setProperty("drawBorder", i + 1 < count);
    }
}

// Shows the short form of the description, with each run of white space, line breaks included, as
// one space. The stored text is left unchanged for Show More.
void GroupChatViewWidget::setDescription()
{
    if (!m_chat) {
        return;
    }
    const QString stored = m_chat->description();
    QString text = stored;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(whiteSpaceRuns(), QStringLiteral(" "));
    ui->lblDescription->setText(text);
    ui->frameDescription->setVisible(!text.isEmpty());
    // For a stored text of "Team", two line breaks and "news", the label shows "Team news"; the
    // two differ, so Show More appears. A stored "Team news" is equal to its short form, and the
    // button stays hidden.
    ui->btnShowMore->setVisible(text != stored);
}

// Passes the request to the visible page only, so hidden pages load nothing. The Members page has
// no branch, and nothing happens there.
void GroupChatViewWidget::fetchMore()
{
    QWidget* page = ui->stackedWidget->currentWidget();
    if (page == ui->pageImageView) {
        ui->pageImageView->fetchMore();
    } else if (page == ui->pageFileView) {
        ui->pageFileView->fetchMore();
    } else if (page == ui->pageVoiceView) {
        ui->pageVoiceView->fetchMore();
    } else if (page == ui->pageLinkView) {
        ui->pageLinkView->fetchMore();
    }
}

// Offers to cancel an invitation, to an owner or admin only. For other roles, or a click beside
// the rows, no menu opens.
void GroupChatViewWidget::pendingInviteContextMenuRequested(const QPoint& position)
{
    if (!m_chat) {
        return;
    }
    const ChatV2::MemberRole role = m_chat->userRole();
    if (role != ChatV2::MemberRole::Owner && role != ChatV2::MemberRole::Admin) {
        return;
    }
    // The invitation under the cursor, copied now: the list may change while the menu is open.
    const QModelIndex index = ui->listPendingInvitations->indexAt(position);
    if (!index.isValid()) {
        return;
    }
    const QString userName = index.data(1).toString();
    QPointer<GroupChatViewWidget> self(this);
    auto* menu = new LibUi::PopupMenu(this);
    QAction* cancel = menu->createAction(tr("Cancel invitation"));
    connect(cancel, &QAction::triggered, this, [self, userName]() {
        if (self) {
            self->deletePendingInvite(userName);
        }
    });
    // Runs an event loop of its own until the menu closes, and the panel may be destroyed in that
    // time.
    menu->exec(ui->listPendingInvitations->viewport()->mapToGlobal(position));
    // The menu is a child of the panel: if the panel is gone, the menu went with it and the
    // pointer must not be used.
    if (self) {
        menu->deleteLater();
    }
}

void GroupChatViewWidget::deletePendingInvite(const QString& userName)
{
    if (!m_chat || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    // The row disappears at once, without waiting for the server. The settings read at the end
    // replace the whole list, so what the server reports has the last word.
    m_pendingModel->removeItem(userName);
    updatePendingFrame();
    m_chat->context()->manager()->revokeInvitation(m_chat->chatName(), userName);
    readSettings();
}

// Removes a member after a confirmation. The list is not changed here; only a failure is reported
// to the user.
void GroupChatViewWidget::onKickUser(const QString& userName)
{
    if (!m_chat || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    // The name and the role are taken before the question: the chat may change while it is open.
    const ChatV2::MemberRole own = m_chat->userRole();
    const QString chatName = m_chat->chatName();
    // The member as the list shows them: their name, the address only when they have none.
    QString shown = userName;
    if (ChatMemberItemModel* members = m_chat->memberModel(); members && members->hasMember(userName)) {
        const QString displayName = members->memberItem(userName).displayName();
        shown = displayName.isEmpty() ? userName : displayName;
    }
    if (!askRemoval(this, shown)) {
        return;
    }
    // The question leaves time for the chat to vanish or for the user's role to change, for
    // instance from admin to member, so everything is checked again. The request then uses the
    // group name taken before the question, so it concerns the group that was asked about.
    if (!m_chat || own != m_chat->userRole() || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    // The panel may be closed before the request fails: the failure is then still logged, but no
    // bubble is shown.
    QPointer<GroupChatViewWidget> self(this);
    QtPromise::resolve(m_chat->context()->manager()->removeUserFromGroup(chatName, userName))
        .fail([self, userName, shown]() {
            qCDebug(lcPanel) << "Removing" << userName << "from the group failed";
            if (self) {
                SpawnMessageBubble(self, tr("%1 could not be removed from the group").arg(shown));
            }
        });
}

// Opens a new mail addressed to the members. An up-to-date list is used directly; an outdated one
// is fetched first, and the window opens when it arrives.
void GroupChatViewWidget::onEmailClicked()
{
    if (!m_chat || m_chat->memberCount() < 2 || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    // Captures nothing, so it can run after the panel has been closed or has moved on to another
    // chat.
    auto compose = [](const QList<ChatV2::Member>& members) {
        EmailComposePayload payload;
        payload.addresses = addressesOf(members);
        EmailComposeSdk::Compose(payload);
    };
    if (m_chat->hasMembersDirty()) {
        QtPromise::resolve(m_chat->context()->manager()->getGroupMembers(m_chat->chatName())).then(compose);
    } else {
        compose(m_chat->members());
    }
}

// Prepares a calendar event for the group in steps: find or create an invite link if the user may,
// get the members, then open the event window with both. No step uses the panel itself, so closing
// it does not disturb the chain.
void GroupChatViewWidget::onEventClicked()
{
    if (!m_chat || m_chat->memberCount() < 2 || !m_chat->context() || !m_chat->context()->manager()) {
        return;
    }
    // Everything the chain needs is taken now: the panel or its chat may be gone when a
    // step runs, and then the members come from the server instead.
    ChatV2::ChatManager* manager = m_chat->context()->manager();
    // The chain may outlive the manager, so each step that calls it checks this pointer first.
    QPointer<ChatV2::ChatManager> guardedManager(manager);
    const QString chatName = m_chat->chatName();
    const QString subject = m_chat->displayName();
    const QString description = m_chat->description();
    const Capabilities capabilities = m_chat->capabilities();
    const bool membersDirty = m_chat->hasMembersDirty();
    const QList<ChatV2::Member> knownMembers = m_chat->members();
    // Link and members come from different steps and are used together in the last one. The steps
    // run after this method has returned, so they share the values on the heap and not as locals.
    auto link = std::make_shared<QString>();
    auto members = std::make_shared<QList<ChatV2::Member>>();

    QtPromise::QPromise<void> chain = QtPromise::resolve();
    // Both rights are needed, as the step may create a link. Without them it is skipped, the link
    // stays empty and the event gets no location.
    if (capabilities.canStartConference() && capabilities.canEditInviteLinks()) {
        chain = chain
                    .then([guardedManager, chatName]() {
                        if (!guardedManager) {
                            return QtPromise::QPromise<ChatV2::Settings>::reject(QString());
                        }
                        return QtPromise::resolve(guardedManager->getSettings(chatName));
                    })
                    .then([guardedManager, chatName](const ChatV2::Settings& settings) {
                        // An existing link is reused. Only a group with no link gets a new one, so
                        // repeated clicks do not add a link each time.
                        if (!settings.invites.isEmpty() || !guardedManager) {
                            return QtPromise::resolve(settings);
                        }
                        // The result of adding the link is not used; the settings are read a
                        // second time, and the link is taken from there.
                        return QtPromise::resolve(guardedManager->addGroupInvite(chatName))
                            .then([guardedManager, chatName]() {
                                if (!guardedManager) {
                                    return QtPromise::QPromise<ChatV2::Settings>::reject(QString());
                                }
                                return QtPromise::resolve(guardedManager->getSettings(chatName));
                            });
                    })
                    .then([link](const ChatV2::Settings& settings) {
                        if (!settings.invites.isEmpty()) {
                            *link = settings.invites.first().link();
                        }
                    });
    }
    chain
        .then([guardedManager, chatName, membersDirty, knownMembers]() {
            // The server is asked only for an outdated list. If the manager is gone by then, the
            // members known at the click are used.
            if (membersDirty && guardedManager) {
                return QtPromise::resolve(guardedManager->getGroupMembers(chatName));
            }
            return QtPromise::QPromise<QList<ChatV2::Member>>::resolve(knownMembers);
        })
        .then([members](const QList<ChatV2::Member>& list) { *members = list; })
        .then([subject, description, link, members]() {
            EventComposePayload payload;
            payload.subject = subject;
            payload.description = description;
            payload.location = *link;
            payload.addresses = addressesOf(*members);
            EventComposeSdk::Compose(payload);
        })
        .finally([]() { QGuiApplication::restoreOverrideCursor(); });
    // Each override cursor needs one restore. The finally() step above runs after success and
    // after failure alike, so the wait cursor also ends when a step is rejected and no event
    // window opens.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}
