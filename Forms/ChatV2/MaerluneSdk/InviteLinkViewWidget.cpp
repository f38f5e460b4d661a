/*
 * Shows what an invitation code leads to, on one of three stacked pages: loading, group found, or
 * failure. The constructor builds all pages, shows the loading one and sends the code to the
 * server through the call that fits the session's version. The answer then fills a page and
 * switches to it through showPage(). The card itself neither joins nor opens anything: it emits
 * joinClicked, openClicked or closeClicked and leaves the action to its owner. Answers that arrive
 * after the card is destroyed are dropped.
 */
#include "Forms/ChatV2/MaerluneSdk/InviteLinkViewWidget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <QtCore/QVersionNumber>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

namespace {
// Plain text format makes server-supplied or translated text appear literally, so "<b>" in it is
// not taken as markup.
QLabel* centred(QWidget* parent, const char* name, bool wrap = true)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wrap);
    return label;
}

// A template because the cards use different button classes, and the caller gets the concrete type
// back. The parent owns the button.
template <typename Button>
Button* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new Button(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setFixedHeight(36);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
}
} // namespace

InviteLinkViewWidget::InviteLinkViewWidget(ChatManagerBridge* bridge, const QString& code, QWidget* parent)
    : QWidget(parent)
    , m_bridge(bridge)
{
    setObjectName(QStringLiteral("InviteLinkViewWidget"));
    setFixedWidth(430);
    // As tall as its shown page: the overlay around it does not stretch it to the window.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    ThemeManager* theme = ThemeManager::instance();

    m_placeholder = new QWidget(m_stack);
    m_placeholder->setObjectName(QStringLiteral("pagePlaceholder"));
    auto* placeholderLayout = new QVBoxLayout(m_placeholder);
    placeholderLayout->setSpacing(12);
    placeholderLayout->setContentsMargins(16, 40, 16, 40);
    auto* progress = new DotProgressCircular(m_placeholder);
    progress->setObjectName(QStringLiteral("wProgressIndicator"));
    progress->setActiveColor(theme->color(ColorName::TxtAlt));
    progress->setInactiveColor(theme->color(ColorName::TxtAltTretiary));
    progress->setMaximumValue(8);
    progress->setRadius(24);
    progress->setFixedSize(56, 56);
    placeholderLayout->addWidget(progress, 0, Qt::AlignHCenter | Qt::AlignBottom);
    QLabel* loading = centred(m_placeholder, "lblPlaceholderText");
    loading->setText(tr("Loading invitation information..."));
    placeholderLayout->addWidget(loading);
    auto* cancel = button<MainButton>(m_placeholder, "btnCancel", tr("Cancel"));
    placeholderLayout->addWidget(cancel);

    // This page serves both invitations and groups the user already belongs to. Its accept button
    // stays unconnected here, since its meaning is known only once the answer is in.
    m_good = new QWidget(m_stack);
    m_good->setObjectName(QStringLiteral("pageGoodLink"));
    auto* goodLayout = new QVBoxLayout(m_good);
    goodLayout->setSpacing(12);
    goodLayout->setContentsMargins(16, 10, 16, 40);
    m_photo = new QLabel(m_good);
    m_photo->setObjectName(QStringLiteral("lblGroupPhoto"));
    m_photo->setFixedSize(96, 96);
    goodLayout->addWidget(m_photo, 0, Qt::AlignHCenter);
    m_helper = centred(m_good, "lblHelperText");
    goodLayout->addWidget(m_helper);
    m_name = new ElidedLabel(m_good);
    m_name->setObjectName(QStringLiteral("lblGroupName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_name->setLineLimiter(-1);
    m_name->setAdaptiveHeight(true);
    goodLayout->addWidget(m_name);
    m_count = centred(m_good, "lblMemberCount");
    goodLayout->addWidget(m_count);
    m_accept = button<PrimaryButton>(m_good, "btnAccept", tr("Join"));
    m_accept->setIcon(LibFontAwesome::Glyph(0xF090));
    goodLayout->addWidget(m_accept);
    auto* close = button<MainButton>(m_good, "btnClose", tr("Close"));
    goodLayout->addWidget(close);

    m_invalid = new QWidget(m_stack);
    m_invalid->setObjectName(QStringLiteral("pageInvalidLink"));
    auto* invalidLayout = new QVBoxLayout(m_invalid);
    invalidLayout->setSpacing(12);
    invalidLayout->setContentsMargins(16, 40, 16, 40);
    m_reason = centred(m_invalid, "lblReason");
    m_hint = centred(m_invalid, "lblReasonHint");
    invalidLayout->addWidget(m_reason);
    invalidLayout->addWidget(m_hint);
    m_errorButton = button<MainButton>(m_invalid, "btnCloseError", tr("Close"));
    invalidLayout->addWidget(m_errorButton);

    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_good);
    m_stack->addWidget(m_invalid);
    // Shown before the request is sent, so the card has its size and a cancel button while the
    // answer is pending.
    showPage(m_placeholder);
    // The casts give the list one element type, as the buttons' classes need not match. All three
    // do the same thing: they ask the owner to close the card.
    for (QAbstractButton* b : { static_cast<QAbstractButton*>(close), static_cast<QAbstractButton*>(cancel),
             static_cast<QAbstractButton*>(m_errorButton) }) {
        connect(b, &QAbstractButton::clicked, this, &InviteLinkViewWidget::closeClicked);
    }

    ChatV2::ChatManager* manager = m_bridge ? m_bridge->manager() : nullptr;
    // Without a manager there is nothing to ask, so the card goes straight to the failure page.
    // The resolve methods rely on this check and use the manager without testing it again.
    if (!manager) {
        fillFailInfo(ChatV2::ResponseException());
        return;
    }
    // Versions compare number by number: 1.0.4 takes the older call, while 1.0.5 and 1.0.10 take
    // the newer one. An empty version counts as older.
    if (manager->session().version() < QVersionNumber(1, 0, 5)) {
        resolveInvitePre105(code);
    } else {
        resolveInvite(code);
    }
}

void InviteLinkViewWidget::showPage(QWidget* page)
{
    // Only the shown page counts for the card's size.
    for (int i = 0; i < m_stack->count(); ++i) {
        QWidget* each = m_stack->widget(i);
        // A stacked layout is as tall as its tallest page unless that page's vertical policy is
        // Ignored. With pages of 150, 300 and 120 pixels, showing the last gives 120 instead of
        // 300. The policies must therefore be set before adjustSize() measures the card.
        each->setSizePolicy(QSizePolicy::Preferred, each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    m_stack->setCurrentWidget(page);
    adjustSize();
}

// The object name given in the constructor: "pagePlaceholder", "pageGoodLink" or
// "pageInvalidLink". Renaming a page changes this result.
QString InviteLinkViewWidget::currentPage() const
{
    return m_stack->currentWidget()->objectName();
}

QString InviteLinkViewWidget::groupName() const
{
    return m_name->text();
}

QString InviteLinkViewWidget::memberCount() const
{
    return m_count->text();
}

QString InviteLinkViewWidget::reason() const
{
    return m_reason->text();
}

void InviteLinkViewWidget::resolveInvite(const QString& code)
{
    // The card can be closed while the request is running, so both handlers test this guarded
    // pointer before touching any widget.
    QPointer<InviteLinkViewWidget> self(this);
    QtPromise::resolve(m_bridge->manager()->resolveGroupInvite(code))
        .then([self](const ChatV2::InviteInfo& info) {
            if (!self) {
                return;
            }
            // A string in the variant is the name of a chat the user is already in; otherwise it
            // holds the data of an invitation still to be accepted.
            if (const QString* chatName = std::get_if<QString>(&info.result)) {
                self->fillExistingChatInfo(*chatName);
            } else {
                self->fillInviteInfo(info);
            }
        })
        .fail([self](const ChatV2::ResponseException& error) {
            if (self) {
                self->fillFailInfo(error);
            }
        });
}

void InviteLinkViewWidget::resolveInvitePre105(const QString& code)
{
    QPointer<InviteLinkViewWidget> self(this);
    QtPromise::resolve(m_bridge->manager()->resolveGroupInvitePre105(code))
        .then([self](const std::variant<ChatV2::Pre105::InviteInfo, QString>& answer) {
            if (!self) {
                return;
            }
            if (const QString* chatName = std::get_if<QString>(&answer)) {
                self->fillExistingChatInfo(*chatName);
                return;
            }
            const auto& old = std::get<ChatV2::Pre105::InviteInfo>(answer);
            ChatV2::InviteInfo info;
            // The older answer is repacked as id, member count and subject in the current
            // structure, so fillInviteInfo() serves both server versions.
            info.result = ChatV2::InviteInfo::Data { old.inviteId, old.nMembers, old.subject };
            self->fillInviteInfo(info);
        })
        .fail([self](const ChatV2::ResponseException& error) {
            if (self) {
                self->fillFailInfo(error);
            }
        });
}

void InviteLinkViewWidget::fillInviteInfo(const ChatV2::InviteInfo& info)
{
    const auto* data = std::get_if<ChatV2::InviteInfo::Data>(&info.result);
    LIB_ASSERT(data, "ChatV2::InviteInfo variant must be initialized with ChatV2::InviteInfo::Data type!");
    // Keeps a variant of the other type from being dereferenced if execution goes on after the
    // assertion.
    if (!data) {
        return;
    }
    // The group is not among the user's chats yet, so its picture is generated from the subject.
    m_photo->setPixmap(PixmapManipulation::CropGroupAvatar(
        AvatarGeneration::GenerateAvatar(data->subject, data->subject, false), m_photo->size()));
    m_helper->setText(tr("You have been invited to a group"));
    m_name->setText(data->subject);
    m_count->setText(tr("%n member(s)", nullptr, data->nMembers));
    showPage(m_good);
    // Connected here and not in the constructor, so the button gets the one meaning that fits the
    // answer. Filling the page twice would connect it twice and emit joinClicked twice for one
    // click.
    connect(m_accept, &QAbstractButton::clicked, this, &InviteLinkViewWidget::joinClicked);
}

void InviteLinkViewWidget::fillExistingChatInfo(const QString& chatName)
{
    // The bridge is tested again because it may have gone between the request and the answer.
    if (!m_bridge) {
        return;
    }
    ChatItem& chat = m_bridge->chatModel()->chatItem(chatName);
    m_photo->setPixmap(chat.avatar(m_photo->size()));
    m_helper->setText(tr("You're a member of this group"));
    m_name->setText(chat.displayName());
    m_count->setText(tr("%n member(s)", nullptr, int(chat.memberCount())));
    m_accept->setText(tr("Open Group"));
    showPage(m_good);
    // The name is captured by value: the parameter refers to a string inside the answer, which
    // need not live until the click.
    connect(m_accept, &QAbstractButton::clicked, this, [this, chatName]() { Q_EMIT openClicked(chatName); });
}

// Turns the server's error text into a translated headline and hint. The comparison is exact and
// case-sensitive, "#NULL#" included, so these literals must stay as the server sends them; a
// differently worded error gets the general text at the end.
QPair<QString, QString> InviteLinkViewWidget::failTexts(const QString& text)
{
    if (text == QLatin1String("unknown invite group name: #NULL#")) {
        return { tr("Invitation is invalid"),
            tr("Invitation may be expired, deleted or you do not have permissions to use it.") };
    }
    if (text == QLatin1String("foreign domains are not supported")) {
        return { tr("Foreign domains are not supported"),
            tr("It is not possible to join a group of another domain yet. Please contact your local administrator.") };
    }
    return { tr("Unknown Error"), tr("Application failed to get group information due to unknown error") };
}

void InviteLinkViewWidget::fillFailInfo(const ChatV2::ResponseException& error)
{
    const auto [reason, hint] = failTexts(error.text());
    m_reason->setText(reason);
    m_hint->setText(hint);
    // Only the label changes; the button still emits closeClicked.
    m_errorButton->setText(tr("OK"));
    showPage(m_invalid);
}

// A plain QWidget subclass does not paint a style sheet's background or border by itself; drawing
// PE_Widget through the style makes them appear.
void InviteLinkViewWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
