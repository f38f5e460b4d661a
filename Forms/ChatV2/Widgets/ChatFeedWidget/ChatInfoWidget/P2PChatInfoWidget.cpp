/*
 * Builds and drives the page of one person, filled by setChat for a one-to-one chat or by
 * setMember for a group member. m_memberForm records which of the two ran last, and peerUserName
 * and peerDisplayName read it so that the action buttons address the right person. A separate
 * class lays out the widgets; the constructor runs it first because the later wiring reaches the
 * widgets through it. setChat hands the chat to the shared pages, and scrolling asks the visible
 * page for more through fetchMore. The presence text is worked out again from the chat on status
 * changes and on a change of language.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/P2PChatInfoWidget.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/FileView/FileView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/UserInfoWidget.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/UtilityClasses/AvatarViewerWindow.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "SDK/ComposeSdk.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/TranslatedTexts.h>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpacerItem>

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

// Keeps non-owning pointers: the widgets belong to the Qt object tree under the form, so deleting
// this object destroys none of them. No pointer is initialised before setupUi has run.
class Ui_P2PChatInfoWidget
{
public:
    QHBoxLayout* horizontalLayout;
    QScrollArea* scrollArea;
    QFrame* frame;
    QLabelClickable* lblAvatar;
    QLabel* lblName;
    QLabel* lblEmail;
    QLabel* lblOnlineStatus;
    QFrame* frameButtons;
    QFontIconButton* btnChat;
    QFontIconButton* btnCall;
    QFontIconButton* btnEmail;
    QFontIconButton* btnEvent;
    UserInfoWidget* widgetUserInfo;
    QFrame* frameList;
    UnderlinedButton* btnGroupMedia;
    UnderlinedButton* btnGroupFiles;
    UnderlinedButton* btnMediaVoice;
    UnderlinedButton* btnGroupLinks;
    QButtonGroup* buttonGroup;
    QStackedWidgetExt* stackedWidget;
    ImageView* pageImageView;
    LinkView* pageLinkView;
    VoiceMessageView* pageVoiceView;
    FileView* pageFileView;

    // The plain text format is a rule for these labels, since two of them later show names and
    // addresses: with Qt's automatic detection, a name that looks like rich text would be rendered
    // instead of shown character by character.
    static QLabel* centredLabel(QWidget* parent, const char* name)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }

    // Builds from the outside in: form, scroll area, column, then the header, the actions, the
    // contact card and the sections. It expects a form without a layout, because Qt does not
    // install a second one on the same widget.
    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("P2PChatInfoWidget"));
        form->resize(988, 992);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        scrollArea = new QScrollArea(form);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        // Lets the area stretch the column to its viewport, so the column follows the width that
        // resizeEvent sets on the area.
        scrollArea->setWidgetResizable(true);
        auto* contents = new QWidget();
        contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        // The column goes into its scroll area, transparent, before it is filled: moved in or
        // restyled afterwards, each of its widgets would take its style a second time.
        scrollArea->setWidget(contents);
        InfoPanelParts::makeTransparent(scrollArea);
        auto* verticalLayout = new QVBoxLayout(contents);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(6, 20, 0, 0);
        frame = new QFrame(contents);
        frame->setObjectName(QStringLiteral("frame"));
        auto* verticalLayout_3 = new QVBoxLayout(frame);
        verticalLayout_3->setSpacing(16);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        lblAvatar = new QLabelClickable(frame);
        lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
        // The fixed size takes effect at once, before any layout pass, so setChat and setMember
        // can ask the label for its size and get 132 by 132 even while the page is hidden.
        lblAvatar->setFixedSize(132, 132);
        lblAvatar->setAlignment(Qt::AlignCenter);
        verticalLayout_3->addWidget(lblAvatar, 0, Qt::AlignHCenter);
        auto* verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 2, 0, 0);
        lblName = centredLabel(frame, "lblName");
        lblEmail = centredLabel(frame, "lblEmail");
        lblOnlineStatus = centredLabel(frame, "lblOnlineStatus");
        verticalLayout_2->addWidget(lblName);
        verticalLayout_2->addWidget(lblEmail);
        verticalLayout_2->addWidget(lblOnlineStatus);
        verticalLayout_3->addLayout(verticalLayout_2);

        frameButtons = new QFrame(frame);
        frameButtons->setObjectName(QStringLiteral("frameButtons"));
        auto* horizontalLayout_4 = new QHBoxLayout(frameButtons);
        horizontalLayout_4->setSpacing(4);
        horizontalLayout_4->setContentsMargins(0, 8, 0, 8);
        // Together with the same spacer after the buttons, this one keeps the row centred, also
        // when btnChat is hidden and three buttons remain.
        horizontalLayout_4->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnChat = new QFontIconButton(frameButtons);
        btnChat->setObjectName(QStringLiteral("btnChat"));
        btnChat->setText(P2PChatInfoWidget::tr("Chat"));
        btnCall = new QFontIconButton(frameButtons);
        btnCall->setObjectName(QStringLiteral("btnCall"));
        btnCall->setText(P2PChatInfoWidget::tr("Call"));
        btnEmail = new QFontIconButton(frameButtons);
        btnEmail->setObjectName(QStringLiteral("btnEmail"));
        btnEmail->setText(P2PChatInfoWidget::tr("E-mail"));
        btnEvent = new QFontIconButton(frameButtons);
        btnEvent->setObjectName(QStringLiteral("btnEvent"));
        btnEvent->setText(P2PChatInfoWidget::tr("Event"));
        for (QFontIconButton* button : { btnChat, btnCall, btnEmail, btnEvent }) {
            horizontalLayout_4->addWidget(button);
        }
        horizontalLayout_4->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addWidget(frameButtons);

        widgetUserInfo = new UserInfoWidget(frame);
        widgetUserInfo->setObjectName(QStringLiteral("widgetUserInfo"));
        verticalLayout_3->addWidget(widgetUserInfo);

        frameList = new QFrame(frame);
        frameList->setObjectName(QStringLiteral("frameList"));
        auto* verticalLayout_7 = new QVBoxLayout(frameList);
        verticalLayout_7->setSpacing(0);
        verticalLayout_7->setContentsMargins(0, 0, 0, 0);
        auto* frameGroupButtons = new QFrame(frameList);
        frameGroupButtons->setObjectName(QStringLiteral("frameGroupButtons"));
        auto* horizontalLayout_2 = new QHBoxLayout(frameGroupButtons);
        horizontalLayout_2->setSpacing(16);
        horizontalLayout_2->setContentsMargins(20, 16, 20, 0);
        buttonGroup = new QButtonGroup(form);
        buttonGroup->setExclusive(true);
        // Puts a new button into the row and into the exclusive group in one step. The order of
        // the calls below is therefore the order of the buttons on screen, and checking one
        // unchecks the one before it.
        const auto section = [&](const char* name, const QString& text) {
            auto* button = new UnderlinedButton(frameGroupButtons);
            button->setObjectName(QString::fromLatin1(name));
            button->setCheckable(true);
            button->setText(text);
            horizontalLayout_2->addWidget(button);
            buttonGroup->addButton(button);
            return button;
        };
        btnGroupMedia = section("btnGroupMedia", P2PChatInfoWidget::tr("Photo"));
        btnGroupFiles = section("btnGroupFiles", P2PChatInfoWidget::tr("Files"));
        btnMediaVoice = section("btnMediaVoice", P2PChatInfoWidget::tr("Voice Message"));
        btnGroupLinks = section("btnGroupLinks", P2PChatInfoWidget::tr("Links"));
        // The sections are not wired yet, so checking this button switches no page. It has to name
        // the same section as the page made current below, or the panel would open with the
        // underline and the content apart.
        btnGroupMedia->setChecked(true);
        horizontalLayout_2->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_7->addWidget(frameGroupButtons);
        auto* pageContainer = new QVBoxLayout();
        pageContainer->setSpacing(0);
        pageContainer->setContentsMargins(16, 8, 16, 8);
        stackedWidget = new QStackedWidgetExt(frameList);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        pageImageView = new ImageView(stackedWidget);
        pageImageView->setObjectName(QStringLiteral("pageImageView"));
        pageLinkView = new LinkView(stackedWidget);
        pageLinkView->setObjectName(QStringLiteral("pageLinkView"));
        pageVoiceView = new VoiceMessageView(stackedWidget);
        pageVoiceView->setObjectName(QStringLiteral("pageVoiceView"));
        pageFileView = new FileView(stackedWidget);
        pageFileView->setObjectName(QStringLiteral("pageFileView"));
        // The order in the stack differs from the order of the buttons: index 1 is the link page
        // here, while the second button is Files. Buttons and pages must therefore be matched by
        // pointer, as the constructor does, and not by index.
        stackedWidget->addWidget(pageImageView);
        stackedWidget->addWidget(pageLinkView);
        stackedWidget->addWidget(pageVoiceView);
        stackedWidget->addWidget(pageFileView);
        stackedWidget->setCurrentWidget(pageImageView);
        pageContainer->addWidget(stackedWidget);
        verticalLayout_7->addLayout(pageContainer);
        verticalLayout_3->addWidget(frameList);
        // Takes up the spare height below the sections, so the parts above stay at the top when
        // the page is taller than its content.
        verticalLayout_3->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        verticalLayout->addWidget(frame);
        // The alignment centres the column when the form is wider than the width fixed in
        // resizeEvent.
        horizontalLayout->addWidget(scrollArea, 0, Qt::AlignHCenter);
    }
};

// The person is still unknown here, so the handlers connected below look up the name and address
// at the moment of the click. The page shows no one until setChat or setMember is called.
P2PChatInfoWidget::P2PChatInfoWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_P2PChatInfoWidget)
{
    ui->setupUi(this);
    InfoPanelParts::styleActionButton(ui->btnChat, LibFontAwesome::Glyph(0xF075));
    InfoPanelParts::styleActionButton(ui->btnCall, LibFontAwesome::Glyph(0xF879));
    InfoPanelParts::styleActionButton(ui->btnEmail, LibFontAwesome::Glyph(0xF0E0));
    InfoPanelParts::styleActionButton(ui->btnEvent, LibFontAwesome::Glyph(0xF271));
    for (QLabel* label : { ui->lblName, ui->lblEmail }) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        LibUi::WrapAsPopupMenu2(*label);
    }
    InfoPanelParts::arrangeScrolling(this, ui->scrollArea, [this]() { fetchMore(); });

    connect(ui->pageImageView, &SharedPage::goToMessage, this, &P2PChatInfoWidget::goToMessage);
    connect(ui->pageFileView, &SharedPage::goToMessage, this, &P2PChatInfoWidget::goToMessage);
    connect(ui->pageVoiceView, &SharedPage::goToMessage, this, &P2PChatInfoWidget::goToMessage);
    connect(ui->pageLinkView, &SharedPage::goToMessage, this, &P2PChatInfoWidget::goToMessage);
    // Each pair ties a button to its page directly, which keeps the differing order of the stack
    // out of play. A new section needs its pair here as well as its button and page in setupUi.
    InfoPanelParts::wireSections(ui->stackedWidget,
        { { ui->btnGroupMedia, ui->pageImageView }, { ui->btnGroupFiles, ui->pageFileView },
            { ui->btnMediaVoice, ui->pageVoiceView }, { ui->btnGroupLinks, ui->pageLinkView } });
    connect(ui->btnChat, &QAbstractButton::clicked, this,
        [this]() { Q_EMIT chatClicked(peerUserName(), peerDisplayName()); });
    connect(ui->btnCall, &QAbstractButton::clicked, this,
        [this]() { Q_EMIT callClicked(peerUserName(), peerDisplayName()); });
    connect(ui->btnEmail, &QAbstractButton::clicked, this, &P2PChatInfoWidget::onEmailClicked);
    connect(ui->btnEvent, &QAbstractButton::clicked, this, &P2PChatInfoWidget::onEventClicked);
    // The card's signal is passed on and also handled by the lambda below. A receiver of this
    // widget's emailClicked that opened a composer too would give the user two of them for one
    // click.
    connect(ui->widgetUserInfo, &UserInfoWidget::emailClicked, this, &P2PChatInfoWidget::emailClicked);
    // An address in the card writes to that address.
    connect(ui->widgetUserInfo, &UserInfoWidget::emailClicked, this,
        [](const QString& address, const QString& displayName) {
            EmailComposePayload payload;
            payload.addresses.append(Kestrune::Mail::Address(address, displayName));
            EmailComposeSdk::Compose(payload);
        });
    connect(ui->widgetUserInfo, &UserInfoWidget::phoneNumberClicked, this, &P2PChatInfoWidget::callNubmerClicked);
    // Maximum makes the page's size hint its upper limit in height: a short list is not stretched,
    // and the spacer below it takes the rest.
    ui->stackedWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // The panel stays open across a change of the language: its texts follow it.
    auto* texts = new LibUi::TranslatedTexts(this, "P2PChatInfoWidget");
    texts->set(ui->btnChat, "text", QT_TR_NOOP("Chat"));
    texts->set(ui->btnCall, "text", QT_TR_NOOP("Call"));
    texts->set(ui->btnEmail, "text", QT_TR_NOOP("E-mail"));
    texts->set(ui->btnEvent, "text", QT_TR_NOOP("Event"));
    texts->set(ui->btnGroupMedia, "text", QT_TR_NOOP("Photo"));
    texts->set(ui->btnGroupFiles, "text", QT_TR_NOOP("Files"));
    texts->set(ui->btnMediaVoice, "text", QT_TR_NOOP("Voice Message"));
    texts->set(ui->btnGroupLinks, "text", QT_TR_NOOP("Links"));
    // The presence line is put together from the chat's state and has no fixed source text, so it
    // is recomputed instead of being registered like the buttons.
    texts->follow([this] { updateStatus(); });
}

P2PChatInfoWidget::~P2PChatInfoWidget()
{
    delete ui;
}

// The name is cut only when it equals the chat's own name, that is, when no separate display name
// exists. With "a@b" for both, the sign is at index 1 and the result is "a"; "Ann" for the chat
// "a@b" comes back unchanged, and so does a name without the sign.
QString P2PChatInfoWidget::shownName(const QString& displayName, const QString& chatName)
{
    if (displayName != chatName) {
        return displayName;
    }
    const int at = displayName.indexOf(QLatin1Char('@'));
    return at < 0 ? displayName : displayName.left(at);
}

// Null leaves the page as it was. The chat is kept in a QPointer, so it stays owned elsewhere and
// may be destroyed while the page is open; code that uses m_chat later has to test it.
void P2PChatInfoWidget::setChat(ChatItem* chat)
{
    LIB_ASSERT(chat, "Chat must be valid!");
    if (!chat) {
        return;
    }
    m_chat = chat;
    m_memberForm = false;
    const bool self = chat->isSelf();
    // For the own user's chat, the actions, the address and the contact card make way, leaving the
    // picture, the name, the presence and the shared pages.
    ui->frameButtons->setVisible(!self);
    ui->lblEmail->setVisible(!self);
    ui->widgetUserInfo->setVisible(!self);
    // The page already belongs to this chat, so the button that leads to a chat is left to the
    // member form.
    ui->btnChat->hide();
    ui->lblOnlineStatus->show();
    ui->lblAvatar->setPixmap(PixmapManipulation::Scale(chat->avatar(), ui->lblAvatar->size()));
    ui->lblName->setText(shownName(chat->displayName(), chat->chatName()));
    ui->lblEmail->setText(chat->chatName());
    ui->pageImageView->setChat(*chat);
    ui->pageFileView->setChat(*chat);
    ui->pageVoiceView->setChat(*chat);
    ui->pageLinkView->setChat(*chat);
    auto* context = const_cast<ChatGlobalContext*>(chat->context());
    if (!self) {
        // The context may be null; the card then gets a null agent but still the name and address.
        ui->widgetUserInfo->setUserName(context ? context->agent() : nullptr, chat->chatName(), chat->displayName());
    }
    makeAvatarClickable(chat->chatName());
    // Fills the presence line now, as the connection below reports later changes only. The signal
    // comes from the context and not from this chat, so the slot reads the state from m_chat
    // again.
    updateStatus();
    if (context) {
        connect(context, &ChatGlobalContext::statusChanged, this, &P2PChatInfoWidget::updateStatus);
    }
}

// Copies the names out of the member and keeps no pointer to it, so the buttons go on working
// after the member object is gone. m_chat is not touched here.
void P2PChatInfoWidget::setMember(ChatMemberItem* member)
{
    LIB_ASSERT(member, "Item must be valid!");
    if (!member) {
        return;
    }
    m_memberForm = true;
    m_memberUserName = member->userName();
    m_memberDisplayName = member->displayName();
    ui->btnChat->show();
    ui->lblOnlineStatus->hide();
    // The shared pages are filled from a chat, which a member does not bring along, so the whole
    // block of sections is hidden.
    ui->frameList->hide();
    ui->btnGroupMedia->hide();
    auto* context = const_cast<ChatGlobalContext*>(member->context());
    ui->widgetUserInfo->setUserName(context ? context->agent() : nullptr, m_memberUserName, m_memberDisplayName);
    ui->lblAvatar->setPixmap(member->avatar(ui->lblAvatar->size()));
    ui->lblName->setText(shownName(m_memberDisplayName, m_memberUserName));
    ui->lblEmail->setText(m_memberUserName);
    makeAvatarClickable(m_memberUserName);
}

// Without a cached avatar the label keeps its normal cursor and gets no click handler. The key is
// captured by value because the viewer is created later, when the caller's string may no longer
// exist.
void P2PChatInfoWidget::makeAvatarClickable(const QString& key)
{
    if (!AvatarStorage::instance()->hasAvatar(key)) {
        return;
    }
    ui->lblAvatar->setCursor(Qt::PointingHandCursor);
    connect(ui->lblAvatar, &QLabelClickable::clicked, this, [key]() {
        auto* viewer = new AvatarViewerWindow(key);
        // The viewer is a window without a parent, so nothing else would delete it; closing it
        // frees it.
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
    });
}

// Answers for whichever form was set last. In the chat form the result is an empty string before
// setChat and after the chat object is destroyed.
QString P2PChatInfoWidget::peerUserName() const
{
    if (m_memberForm) {
        return m_memberUserName;
    }
    return m_chat ? m_chat->chatName() : QString();
}

QString P2PChatInfoWidget::peerDisplayName() const
{
    if (m_memberForm) {
        return m_memberDisplayName;
    }
    return m_chat ? m_chat->displayName() : QString();
}

// Returns early without a chat, which is the normal case on a page that has only shown a member,
// because the language change calls this there too.
void P2PChatInfoWidget::updateStatus()
{
    if (!m_chat) {
        return;
    }
    const bool online = m_chat->isOnline();
    if (online) {
        ui->lblOnlineStatus->setText(tr("Online"));
    } else {
        ui->lblOnlineStatus->setText(
            Utils::DateToLastOnlineString(AppUtils::Date::ConvertToLocalTimeZone(m_chat->lastOnline())));
    }
    // Qt does not re-evaluate style sheet rules when a dynamic property changes. Unpolishing and
    // polishing the label makes a rule that depends on "online" apply to the new value.
    ui->lblOnlineStatus->setProperty("online", online);
    ui->lblOnlineStatus->style()->unpolish(ui->lblOnlineStatus);
    ui->lblOnlineStatus->style()->polish(ui->lblOnlineStatus);
}

// Asks the visible page alone; the cast gives null for an empty stack or for a page of another
// type, and nothing happens then.
void P2PChatInfoWidget::fetchMore()
{
    if (auto* page = qobject_cast<SharedPage*>(ui->stackedWidget->currentWidget())) {
        page->fetchMore();
    }
}

// Opens the composer directly and does not emit emailClicked, unlike a click on an address in the
// card.
void P2PChatInfoWidget::onEmailClicked()
{
    EmailComposePayload payload;
    payload.addresses.append(Kestrune::Mail::Address(peerUserName(), peerDisplayName()));
    EmailComposeSdk::Compose(payload);
}

void P2PChatInfoWidget::onEventClicked()
{
    EventComposePayload payload;
    payload.addresses.append(Kestrune::Mail::Address(peerUserName(), peerDisplayName()));
    EventComposeSdk::Compose(payload);
}

// Fixes the column's width from the new width of the page less the side margins, which setupUi
// sets to 0. For a page 988 wide, columnWidth gets 988 and 0.
void P2PChatInfoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = ui->horizontalLayout->contentsMargins();
    ui->scrollArea->setFixedWidth(InfoPanelParts::columnWidth(width(), margins.left() + margins.right()));
}

void P2PChatInfoWidget::paintEvent(QPaintEvent*)
{
    InfoPanelParts::paintBackground(this);
}
