/*
 * Shows a small card for one address as seen from one account. The constructor looks the address
 * up in the account's contacts: a known contact is shown with its details, an unknown one gets a
 * temporary record that can be added to the address book. Either way m_contact is set there, and
 * the button slots work from it. Composing, chats, calls and editors are reached through the
 * ContactActions entries, each tested before it is called. An accepted edit is stored locally
 * together with its queued command, which runs only if storing worked. Button visibility follows
 * the account's modules, devices and trust settings.
 */
#include "Forms/UtilityClasses/ContactPreviewWidget.h"

#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Database/NotificationError.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/HtmlUtils.h"
#include "Utils/MailtoParser.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ButtonMain.h>
#include <LibUi/PlatformIntegration.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

namespace {

/// Writes a changed contact or group into its address book, then journals its save for the
/// server; nothing when the account's books do not know the folder.
void saveInBook(ContactsManager* contacts, const QSharedPointer<UniquePeer>& record, const QString& folderName)
{
    // Each step passes null on: a book of another type gives no folder, no folder gives no
    // command, and without a command nothing is written. A null record ends the same way.
    auto* book = qobject_cast<AddressBook*>(contacts->getAddressBook());
    const auto folder = book && record ? book->getMailbox(folderName) : QSharedPointer<Kestrune::Mail::Mailbox>();
    // The record's row and its queued save are kept together.
    auto* command = folder ? contacts->createPeerCommand<AddressBookSave>(record) : nullptr;
    // The command runs only after the local store succeeded, so the server is not sent a change
    // the book does not hold.
    if (command && contacts->tryStoreLocalFor(record, folder, command))
        command->exec();
}

constexpr auto GlyphEnvelope = LibFontAwesome::Glyph(0xF0E0);
constexpr auto GlyphPhone = LibFontAwesome::Glyph(0xF095);
constexpr auto GlyphVideo = LibFontAwesome::Glyph(0xF03D);
constexpr auto GlyphComment = LibFontAwesome::Glyph(0xF075);
constexpr auto GlyphCheck = LibFontAwesome::Glyph(0xF00C);

// A 24 px icon in a 44 px button leaves 10 px on every side.
QFontIconButton* roundButton(QWidget* parent, const char* name)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(44, 44);
    button->setIconSize(QSize(24, 24));
    return button;
}

// Expanding in width, so the buttons stacked in the frame all come out equally wide.
LibUi::ButtonMain* textButton(QWidget* parent, const char* name)
{
    auto* button = new LibUi::ButtonMain(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Used for the name and the address. The constructor of the card later adds the line limit and the
// adaptive height.
ElidedLabel* centredLabel(QWidget* parent, const char* name)
{
    auto* label = new ElidedLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    return label;
}

// Null for a missing agent as well as for an account without the contacts module; callers take
// null to mean that nothing can be looked up or stored.
ContactsManager* contactsOf(XIMSSAgent* agent)
{
    return agent && agent->hasModule(AgentModules::Module::Contacts) ? agent->getPlugin<ContactsManager>() : nullptr;
}

} // namespace

// Builds the card from top to bottom as three layout items: the user block, the round buttons and
// the frame of text buttons. buildDetails() inserts by position and depends on this order.
void Ui_ContactPreviewWidget::setupUi(QWidget* widget)
{
    // A name the caller has already given is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("ContactPreviewWidget"));
    widget->resize(272, 250);
    // Equal minimum and maximum pin the width; only the height follows the content. The 16 px
    // margins leave 240 px for it.
    widget->setMinimumWidth(272);
    widget->setMaximumWidth(272);

    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(20);
    verticalLayout->setContentsMargins(16, 16, 16, 16);

    layoutUser = new QVBoxLayout;
    layoutUser->setObjectName(QStringLiteral("layoutUser"));
    layoutUser->setSpacing(4);
    lblAvatar = new QLabel(widget);
    lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
    lblAvatar->setFixedSize(64, 64);
    lblAvatar->setAlignment(Qt::AlignCenter);
    layoutUser->addWidget(lblAvatar, 0, Qt::AlignHCenter);
    lblName = centredLabel(widget, "lblName");
    layoutUser->addWidget(lblName);
    lblOrganisation = new QLabel(widget);
    lblOrganisation->setObjectName(QStringLiteral("lblOrganisation"));
    lblOrganisation->setAlignment(Qt::AlignCenter);
    lblOrganisation->setWordWrap(true);
    // Organisation and profession come from another user's card.
    lblOrganisation->setTextFormat(Qt::PlainText);
    layoutUser->addWidget(lblOrganisation);
    lblEmail = centredLabel(widget, "lblEmail");
    lblEmail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layoutUser->addWidget(lblEmail);
    verticalLayout->addLayout(layoutUser);

    layoutButtons = new QHBoxLayout;
    layoutButtons->setObjectName(QStringLiteral("layoutButtons"));
    layoutButtons->setSpacing(5);
    layoutButtons->setContentsMargins(10, 0, 10, 0);
    btnEmail = roundButton(widget, "btnEmail");
    btnAudioCall = roundButton(widget, "btnAudioCall");
    btnVideoCall = roundButton(widget, "btnVideoCall");
    btnChat = roundButton(widget, "btnChat");
    for (QWidget* button : { static_cast<QWidget*>(btnEmail), static_cast<QWidget*>(btnAudioCall),
             static_cast<QWidget*>(btnVideoCall), static_cast<QWidget*>(btnChat) })
        layoutButtons->addWidget(button);
    verticalLayout->addLayout(layoutButtons);

    frameButtons = new QFrame(widget);
    frameButtons->setObjectName(QStringLiteral("frameButtons"));
    frameButtons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // An explicit direction is not inherited, so the frame stays left to right in a right-to-left
    // interface.
    frameButtons->setLayoutDirection(Qt::LeftToRight);
    verticalLayout_2 = new QVBoxLayout(frameButtons);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    btnCopyEmail = textButton(frameButtons, "btnCopyEmail");
    btnContactUpd = textButton(frameButtons, "btnContactUpd");
    btnContactAdd = textButton(frameButtons, "btnContactAdd");
    btnTrustAddress = textButton(frameButtons, "btnTrustAddress");
    btnTrustDomain = textButton(frameButtons, "btnTrustDomain");
    for (QWidget* button : { static_cast<QWidget*>(btnCopyEmail), static_cast<QWidget*>(btnContactUpd),
             static_cast<QWidget*>(btnContactAdd), static_cast<QWidget*>(btnTrustAddress),
             static_cast<QWidget*>(btnTrustDomain) })
        verticalLayout_2->addWidget(button);
    verticalLayout->addWidget(frameButtons);

    // Has to come last, because it writes to labels and buttons created above.
    retranslateUi(widget);
}

// The label texts are placeholders that the constructor replaces or hides. Calling this again
// later would put them back over the contact's data.
void Ui_ContactPreviewWidget::retranslateUi(QWidget*)
{
    lblAvatar->setText(QStringLiteral("< avatar >"));
    lblName->setText(QStringLiteral("< user name >"));
    lblOrganisation->setText(QStringLiteral("[ organization ]"));
    lblEmail->setText(QStringLiteral("< E-mail >"));
    // The context is the name of the widget class, so that tr("Copy E-mail") in onCopyClicked()
    // finds the same translation when it restores the caption.
    btnCopyEmail->setText(QCoreApplication::translate("ContactPreviewWidget", "Copy E-mail"));
    btnContactUpd->setText(QCoreApplication::translate("ContactPreviewWidget", "Add E-mail to existing Contact"));
    btnContactAdd->setText(QCoreApplication::translate("ContactPreviewWidget", "Create Contact"));
    btnTrustAddress->setText(QCoreApplication::translate("ContactPreviewWidget", "Trust Address"));
    btnTrustDomain->setText(QCoreApplication::translate("ContactPreviewWidget", "Trust Domain"));
}

// One caption with its value below. A Text value can be selected and copied; any other type acts
// as a link and passes the label's click on through clicked().
ContactDetail::ContactDetail(const QString& name, const QString& value, ValueType type, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ContactDetail"));
    setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("detailName"));
    // Set before the text, so that a caption with angle brackets is shown as written.
    caption->setTextFormat(Qt::PlainText);
    caption->setText(name);
    layout->addWidget(caption);
    auto* label = new ElidedLabel(this);
    label->setObjectName(QStringLiteral("detailValue"));
    label->setWordWrap(true);
    label->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Maximum keeps the label from growing wider than its text, so an e-mail value does not react
    // to clicks far to the right of it.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Notes and long addresses wrap over as many lines as they need instead of being cut.
    label->setLineLimiter(-1);
    label->setAdaptiveHeight(true);
    label->setText(value);
    if (type == Text) {
        label->setSelectable(true);
        label->setCursor(Qt::IBeamCursor);
    } else {
        label->setProperty("type", QStringLiteral("email"));
        label->setCursor(Qt::PointingHandCursor);
        label->setAcceptClicks(true);
        connect(label, &ElidedLabel::clicked, this, &ContactDetail::clicked);
    }
    layout->addWidget(label);
    qDebug().noquote() << "ContactDetail created";
}

// Empties the layout by hand. takeAt() hands over the item but not its widget, so both are
// deleted, the widget first because it is reached through the item. A deleted child leaves its
// parent's list, so the base destructor does not delete it again.
ContactDetail::~ContactDetail()
{
    if (QLayout* content = layout()) {
        while (QLayoutItem* item = content->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete content;
    }
    qDebug().noquote() << "ContactDetail destroyed";
}

// Both branches below set m_contact, so the slots use it without a null check. The agent is
// treated as optional after the assertion: without one the contact counts as unknown and no module
// state is applied.
ContactPreviewWidget::ContactPreviewWidget(XIMSSAgent* agent, const Kestrune::Mail::Address& address, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_ContactPreviewWidget>())
    , m_agent(agent)
    , m_address(address)
    , m_transparency(LibUi::PlatformIntegration::Instance()->doesSupportTransparency())
{
    LIB_ASSERT(agent != nullptr, QStringLiteral("%1 must valid pointer!").arg(QStringLiteral("agent")).toStdString());
    LIB_ASSERT(!address.isNull(), QStringLiteral("%1 must be not null!").arg(QStringLiteral("address")).toStdString());
    ui->setupUi(this);

    const ThemeManager* theme = ThemeManager::instance();
    const QColor link = theme->color(ColorName::Link);
    const QColor accent = theme->color(ColorName::Accent);
    // Each button keeps its glyph in all three states: hovering changes the colour, pressing also
    // switches to the solid style.
    for (auto [button, glyph] : { std::pair { ui->btnEmail, GlyphEnvelope }, std::pair { ui->btnAudioCall, GlyphPhone },
             std::pair { ui->btnVideoCall, GlyphVideo }, std::pair { ui->btnChat, GlyphComment } }) {
        button->setIcon(glyph, link, LibFontAwesome::Style::Light);
        button->setHoverIcon(glyph, accent, LibFontAwesome::Style::Light);
        button->setPressedIcon(glyph, accent, LibFontAwesome::Style::Solid);
    }
    // Long addresses have no spaces to break at, so wrapping may happen anywhere; after three
    // lines the text is cut.
    for (ElidedLabel* label : { ui->lblName, ui->lblEmail }) {
        label->setAdaptiveHeight(true);
        label->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        label->setLineLimiter(3);
        label->setSelectable(true);
    }

    ContactsManager* contacts = contactsOf(agent);
    const QSharedPointer<Peer> found = contacts ? contacts->findPeer(address.getPeer()) : QSharedPointer<Peer>();
    // A null result and a peer of another kind both fail the cast and are handled as an unknown
    // address.
    if (const auto card = found.dynamicCast<ExtendedPeer>()) {
        m_contact = card;
        ui->lblName->setText(card->getDisplayName());
        // The contact is already in the books, so there is nothing to create or extend.
        ui->btnContactAdd->hide();
        ui->btnContactUpd->hide();
        const QString profession = card->getProfession();
        const QString organisation = card->getOrganization();
        // Profession "Nurse" and organisation "Clinic" give "Nurse, Clinic"; with one of them
        // empty the other stands alone without a comma, and with both empty the label is hidden.
        const QString line = !profession.isEmpty() && !organisation.isEmpty()
            ? profession + QStringLiteral(", ") + organisation
            : (profession.isEmpty() ? organisation : profession);
        ui->lblOrganisation->setText(line);
        ui->lblOrganisation->setVisible(!line.isEmpty());
        buildDetails();
    } else {
        // Lives in memory only until it is added. The address is also entered as an e-mail, so the
        // editor opens with it filled in.
        auto made = QSharedPointer<AddressPeer>::create(address.getPeer(), address.getRealName());
        made->addEmail(ExtendedEMail(ExtendedEMail::Home, address.getPeer()));
        m_contact = made;
        ui->lblName->setText(address.getRealName().isEmpty() ? address.getPeer() : address.getRealName());
        ui->lblOrganisation->hide();
        // Nothing could be stored without the account's own contacts manager.
        ui->btnContactAdd->setVisible(contacts != nullptr);
        ui->btnContactUpd->setVisible(contacts != nullptr);
    }
    // The label has a fixed size, so its maximum is the real 64 by 64 even before the first
    // layout.
    ui->lblAvatar->setPixmap(AvatarStorage::instance()->avatarOf(m_contact, ui->lblAvatar->maximumSize()));
    ui->lblEmail->setText(address.getPeer());

    connect(ui->btnEmail, &QAbstractButton::clicked, this, &ContactPreviewWidget::onEmailClicked);
    connect(ui->btnChat, &QAbstractButton::clicked, this, &ContactPreviewWidget::onChatClicked);
    // Both call buttons share one slot, which tells them apart by sender().
    connect(ui->btnAudioCall, &QAbstractButton::clicked, this, &ContactPreviewWidget::onCallClicked);
    connect(ui->btnVideoCall, &QAbstractButton::clicked, this, &ContactPreviewWidget::onCallClicked);
    connect(ui->btnCopyEmail, &LibUi::AbstractButton::clicked, this, &ContactPreviewWidget::onCopyClicked);
    connect(ui->btnContactAdd, &LibUi::AbstractButton::clicked, this, &ContactPreviewWidget::onContactAddClicked);
    connect(ui->btnContactUpd, &LibUi::AbstractButton::clicked, this, &ContactPreviewWidget::onContactUpdateClicked);
    connect(ui->btnTrustAddress, &LibUi::AbstractButton::clicked, this, &ContactPreviewWidget::onTrustAddressClicked);
    connect(ui->btnTrustDomain, &LibUi::AbstractButton::clicked, this, &ContactPreviewWidget::onTrustDomainClicked);

    // Applies the present state once, since the signal reports later changes only. It must follow
    // the setting of m_contact, which the slot reads.
    if (agent)
        onModulesChanged(agent, AgentModules(agent->modules()));
    // The manager reports for every account; the slot drops those that are not its own.
    connect(AgentManager::instance(), &AgentManager::modulesChanged, this, &ContactPreviewWidget::onModulesChanged);
}

ContactPreviewWidget::~ContactPreviewWidget() = default;

// Phones come first, then e-mails, then the note. A card with none of them gets no block, and so
// no empty gap in the layout.
void ContactPreviewWidget::buildDetails()
{
    const auto card = m_contact.dynamicCast<ExtendedPeer>();
    if (!card)
        return;
    QList<ContactDetail*> details;
    for (const ExtendedPhone& phone : card->getPhoneList())
        details << new ContactDetail(phone.typeLocaleString(), phone.getValue(), ContactDetail::Text, this);
    for (const ExtendedEMail& email : card->getEmailsList()) {
        auto* detail = new ContactDetail(email.typeLocaleString(), email.getValue(), ContactDetail::EMail, this);
        connect(detail, &ContactDetail::clicked, this, [](const QString& value) {
            // The entry is read at the click, not when the card is built, so one set in between is
            // used.
            if (const auto& compose = ContactActions::instance().composeMail)
                compose({ Kestrune::Mail::Address::create(value), {}, {}, {}, {} });
        });
        details << detail;
    }
    if (!card->note().isEmpty())
        details << new ContactDetail(tr("Notes"), card->note(), ContactDetail::Text, this);
    if (details.isEmpty())
        return;
    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);
    for (int i = 0; i < details.size(); ++i) {
        // Lines go between entries only: three details get two separators.
        if (i > 0) {
            auto* line = new QFrame(this);
            line->setObjectName(QStringLiteral("detailSeparator"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            block->addWidget(line);
        }
        block->addWidget(details.at(i));
    }
    // Position 2 is after the user block (0) and the round buttons (1), which puts the details
    // above the text buttons. The layout takes over the block.
    ui->verticalLayout->insertLayout(2, block);
}

// The width matches the pinned one and the height is the least the layout needs, so the card grows
// with its details. sizeHint() returns the same, which makes it open at that size.
QSize ContactPreviewWidget::minimumSizeHint() const
{
    return QSize(272, layout()->minimumSize().height());
}

QSize ContactPreviewWidget::sizeHint() const
{
    return minimumSizeHint();
}

// Runs from the constructor and on each change of modules; other accounts and null are ignored.
void ContactPreviewWidget::onModulesChanged(XIMSSAgent* agent, const AgentModules& modules)
{
    if (agent != m_agent || !agent)
        return;
    const ContactActions& actions = ContactActions::instance();
    const bool calls = modules.hasModule(AgentModules::Module::Calls);
    // The entry is tested before the call because calling an empty std::function throws. An unset
    // entry therefore counts as having no device.
    ui->btnAudioCall->setVisible(calls && actions.hasAudioDevice && actions.hasAudioDevice());
    ui->btnVideoCall->setVisible(calls && actions.hasCamera && actions.hasCamera());
    ui->btnChat->setVisible(modules.hasChats());
    bool trust = false;
    if (const QSharedPointer<AgentSettings> settings = agent->settings()) {
        TrustedAddresses& trusted = settings->trustedAddresses();
        // Trust is offered only if the list can be changed and does not match this address yet.
        // Without settings both buttons stay hidden.
        trust = trusted.canChange() && !trusted.hasMatch(m_contact->getPeer());
    }
    ui->btnTrustAddress->setVisible(trust);
    ui->btnTrustDomain->setVisible(trust);
}

// Uses m_contact for the recipient, so a known contact is written to under the name on its card.
void ContactPreviewWidget::onEmailClicked()
{
    ContactActions::Mail mail;
    mail.to = Kestrune::Mail::Address::create(m_contact->getPeer(), m_contact->getDisplayName());
    MailtoParser parser;
    // Without a link, or with one that does not parse, the mail opens with the recipient alone.
    if (!m_mailtoLink.isEmpty() && parser.parse(m_mailtoLink)) {
        // The link's own recipients and attachments are not used: the mail goes to this contact.
        mail.cc = parser.cc();
        mail.bcc = parser.bcc();
        mail.subject = parser.subject();
        // htmlBody has to be HTML already. Escaping turns a "<" in the link's text into a visible
        // character instead of markup.
        mail.htmlBody = AppUtils::HTML::replaceSpecialSymbolsToHtml(parser.body());
    }
    if (const auto& compose = ContactActions::instance().composeMail)
        compose(mail);
}

// Needs a non-null m_agent, which its callers check first. Nothing is switched when the account is
// current already.
void ContactPreviewWidget::makeAccountCurrent()
{
    AgentManager* agents = AgentManager::instance();
    if (agents->getCurrentAgent() != m_agent)
        agents->setCurrentAgentPeer(m_agent->peer());
}

void ContactPreviewWidget::onChatClicked()
{
    if (!m_agent)
        return;
    // The account is switched before the chat starts, so that the chat opens under the account the
    // card belongs to.
    makeAccountCurrent();
    qDebug().noquote() << "Chat with" << m_contact->getDisplayName() << m_contact->getPeer();
    if (const auto& start = ContactActions::instance().startChat)
        start(m_agent, m_contact->getPeer());
    // The card closes even if no chat entry is set. A call leaves it open.
    close();
}

// Relies on sender(), so it works only as a slot of the two call buttons; called directly it finds
// no sender and returns.
void ContactPreviewWidget::onCallClicked()
{
    const bool video = sender() == ui->btnVideoCall;
    if (!m_agent || (!video && sender() != ui->btnAudioCall))
        return;
    makeAccountCurrent();
    if (const auto& start = ContactActions::instance().startCall)
        start(m_agent, m_contact, video);
}

void ContactPreviewWidget::onCopyClicked()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    LIB_ASSERT(clipboard != nullptr, "The application has a clipboard");
    if (!clipboard)
        return;
    clipboard->setText(m_contact->getPeer(), QClipboard::Clipboard);
    ui->btnCopyEmail->setFontAwesomeIcon(GlyphCheck);
    ui->btnCopyEmail->setText(tr("E-mail Copied!"));
    // With this widget as the timer's context, the lambda is not run if the card is gone before
    // the five seconds are over.
    QTimer::singleShot(5000, this, [this] {
        ui->btnCopyEmail->setText(tr("Copy E-mail"));
        // A null icon takes the check mark away again.
        ui->btnCopyEmail->setIcon(QIcon());
    });
}

void ContactPreviewWidget::onContactAddClicked()
{
    // The card's own account, not the current one: the address was shown for this account.
    ContactsManager* contacts = contactsOf(m_agent);
    if (!contacts)
        return;
    // Copied, so the function stays whole while the editor is open even if the table entry is
    // replaced meanwhile.
    const auto editContact = ContactActions::instance().editContact;
    // The editor gets the same object that is saved below, so its changes are part of what is
    // stored. A rejected or unset editor ends here with nothing written.
    if (!editContact || !editContact(m_contact.dynamicCast<AddressPeer>()))
        return;
    const QSharedPointer<Kestrune::Mail::Mailbox> book = contacts->defaultAddressBook();
    if (!book) {
        m_agent->error(NotificationError(tr("Failed to preview contact"),
            tr("Default contact box doesn't exist. Please, check your Contacts settings.")));
        return;
    }
    // The card is written to the book together with its queued save for the server.
    const auto address = m_contact.dynamicCast<AddressPeer>();
    // The cast result guards the command: if m_contact were not an AddressPeer, no command would
    // be made and nothing stored.
    auto* command = address ? contacts->createPeerCommand<AddressBookSave>(m_contact) : nullptr;
    if (command && contacts->tryStoreLocalFor(address, book, command))
        command->exec();
}

void ContactPreviewWidget::onContactUpdateClicked()
{
    auto* button = qobject_cast<QWidget*>(sender());
    if (!button || !m_agent)
        return;
    // Has no parent, so it must delete itself on closing. Qt drops the connection when either side
    // is destroyed.
    auto* selector = new PeerTreeSelectorWidget(m_agent, nullptr);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    selector->setSingleSelectionMode(true);
    connect(selector, &PeerTreeSelectorWidget::peersSelected, this, &ContactPreviewWidget::onPeersSelected);
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    // Opens below the button with the right edges in line: a button at x 500 and 240 wide with a
    // selector 300 wide gives 500 + 240 - 300 = 440.
    selector->showAt(QPoint(corner.x() + button->width() - selector->width(), corner.y() + button->height()));
}

// Adds this card's address to the picked entry, which can be a group, a contact or an address
// without a card. Only the first peer counts, as the selector is in single selection mode.
void ContactPreviewWidget::onPeersSelected(QList<QSharedPointer<Peer>> peers)
{
    if (!m_agent)
        return;
    // Checked again because the account's modules can change while the selector is open.
    if (!m_agent->hasModule(AgentModules::Module::Contacts)) {
        qWarning().noquote()
            << QStringLiteral("%1 (%2) has no module").arg(m_agent->peer(), QStringLiteral("Contacts"));
        return;
    }
    ContactsManager* contacts = m_agent->getPlugin<ContactsManager>();
    if (!contacts) {
        qWarning().noquote() << QStringLiteral("%1 is a null pointer!").arg(QStringLiteral("ContactsManager"));
        return;
    }
    if (peers.isEmpty() || !peers.first())
        return;
    const QSharedPointer<Kestrune::Mail::Mailbox> book = contacts->defaultAddressBook();
    if (!book) {
        m_agent->error(NotificationError(tr("Failed to preview contact"),
            tr("Default contact box doesn't exist. Please, check your Contacts settings.")));
        return;
    }
    // Only the address is taken from the picked peer; the record to edit is looked up in the
    // contacts manager. Groups are tried first, so an address found as both is handled as a group.
    const QString picked = peers.first()->getPeer();
    const ContactActions& actions = ContactActions::instance();
    if (const auto group
        = contacts->findPeer(picked, ContactPeerItem::AddressBookGroup).dynamicCast<AddressGroupPeer>()) {
        // A rejected editor leaves the group as it was.
        QList<QSharedPointer<Peer>> members = group->members();
        // Appended before the editor opens, so the user sees the new member there. The list copied
        // above is not touched by this and serves to undo it.
        group->append(m_contact);
        if (actions.editGroup && actions.editGroup(group)) {
            // Saved to the folder the group is in, which need not be the default book.
            saveInBook(contacts, group, group->folderName());
        } else {
            group->setMembers(members);
        }
        return;
    }
    auto target = contacts->findPeer(picked, ContactPeerItem::AddressBook).dynamicCast<ExtendedPeer>();
    if (!target) {
        const int answer = StyledMessageBox::question(this, tr("Create new contact"),
            tr("This user is not in your contact list. Create new contact?"), tr("Create"), tr("Cancel"), QString(), 0,
            1);
        // Buttons are counted from 0, so 1 is "Cancel".
        if (answer == 1)
            return;
        auto made = QSharedPointer<AddressPeer>::create(picked, QString());
        // saveInBook() finds the folder by the name kept on the card; a new card has to be given
        // the default book here to be stored at all.
        made->setFolderName(book->fullName());
        // The new card ends up with two addresses: the picked one from here and this card's
        // address, added below.
        made->addEmail(ExtendedEMail(ExtendedEMail::Home, picked));
        target = made;
    }
    // A rejected editor leaves the card as it was.
    const QVector<ExtendedEMail> before = target->getEmailsList();
    // Goes onto the looked-up card itself before the editor opens, which is why the earlier list
    // is kept for a rejection.
    target->addEmail(ExtendedEMail(ExtendedEMail::Home, m_contact->getPeer()));
    if (actions.editContact && actions.editContact(target)) {
        // If the target is not an AddressPeer the card is null, and saveInBook() then does
        // nothing.
        const auto card = target.dynamicCast<AddressPeer>();
        saveInBook(contacts, card, card ? card->folderName() : QString());
        return;
    }
    target->setEmails(before);
}

// Shared by both trust buttons; @p add chooses between trusting the address and trusting its
// domain. Both get the full address, not a domain cut out of it.
void ContactPreviewWidget::trust(
    void (TrustedAddresses::*add)(const QString&), LibUi::ButtonMain* clicked, LibUi::ButtonMain* other)
{
    const QSharedPointer<AgentSettings> settings = m_agent ? m_agent->settings() : nullptr;
    LIB_ASSERT(settings != nullptr, "The account has settings");
    if (!settings)
        return;
    (settings->trustedAddresses().*add)(m_contact->getPeer());
    // The clicked button stays as the confirmation, and the other is disabled so that only one of
    // the two is applied from this card.
    clicked->setFontAwesomeIcon(GlyphCheck);
    clicked->setText(tr("Trusted"));
    other->setEnabled(false);
    // Sent for a trusted address as well as for a domain, whatever its name suggests.
    Q_EMIT trustedDomainAdded();
}

void ContactPreviewWidget::onTrustAddressClicked()
{
    trust(&TrustedAddresses::trustAddress, ui->btnTrustAddress, ui->btnTrustDomain);
}

void ContactPreviewWidget::onTrustDomainClicked()
{
    trust(&TrustedAddresses::trustDomain, ui->btnTrustDomain, ui->btnTrustAddress);
}

// Colours are read at each painting, so a new theme shows at the next repaint, while the icon
// colours were fixed in the constructor. At width 272 the inset outline runs from 0.5 to 271.5, on
// whole pixels. Without transparency a plain rectangle fills the corners.
void ContactPreviewWidget::paintEvent(QPaintEvent*)
{
    const ThemeManager* theme = ThemeManager::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(theme->color(ColorName::FgLine));
    painter.setBrush(theme->color(ColorName::BgLight));
    if (m_transparency)
        painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 8, 8);
    else
        painter.drawRect(rect());
}
