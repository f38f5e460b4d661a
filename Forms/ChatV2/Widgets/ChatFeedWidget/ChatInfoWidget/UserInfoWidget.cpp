/*
 * Builds a column of label-and-value rows from a contact record. setUserName finds the record and
 * hands it to fillContactInfo, which appends one frame per filled-in detail to m_layout, or a
 * placeholder when there is nothing to show. With more than two rows a toggle is appended last,
 * and its slot shows or hides rows by their index in m_layout, so the order of the items matters.
 * Filling adds to the layout and clears nothing, so the counts and indices hold for a layout that
 * starts empty. Clicks on phone numbers and e-mail addresses leave as signals, while web links are
 * opened by Qt itself.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/UserInfoWidget.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/ExtendedPeer.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

UserInfoWidget::UserInfoWidget(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(16, 8, 16, 8);
    // No spacing here, because each detail frame brings its own 8 pixels above and below.
    m_layout->setSpacing(0);
}

// Peer type 0 is tried first and type 1 only when that finds nothing, so a name present under both
// gives the type 0 record.
void UserInfoWidget::setUserName(
    Kestrune::Environment::XIMSSAgent* agent, const QString& userName, const QString& displayName)
{
    ContactsManager* contacts
        = agent && agent->hasModule(AgentModules::Module::Contacts) ? agent->getPlugin<ContactsManager>() : nullptr;
    // Without an agent or its contacts module there are no books to search, and the card ends as a
    // placeholder.
    if (!contacts) {
        createPlaceholder();
        return;
    }
    QSharedPointer<Peer> peer = contacts->findPeer(userName, ContactPeerItem::PeerType(0));
    if (!peer) {
        peer = contacts->findPeer(userName, ContactPeerItem::PeerType(1));
    }
    // Kept for onEmailClicked, which sends it along with the clicked address.
    m_displayName = displayName;
    // The cast gives null both for a name that was not found and for a peer that is not an
    // ExtendedPeer; fillContactInfo turns either into the placeholder.
    fillContactInfo(peer.dynamicCast<ExtendedPeer>());
}

// fromUserInput adds a scheme to a bare host name, so an entry typed without "http" still becomes
// a link. An entry with another scheme, such as ftp, comes back as escaped text with no anchor.
QString UserInfoWidget::webPageText(const QString& site, const QString& colour)
{
    const QUrl url = QUrl::fromUserInput(site);
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (!web) {
        return site.toHtmlEscaped();
    }
    // The three values go in with one arg() call, which replaces all markers in a single pass.
    // Chained calls would search the inserted address again and could take an escape such as "%20"
    // in it for a marker. Escaping after encoding also covers "&", which a valid address may
    // contain. The colour is inserted as given.
    return QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none\">%3</a>")
        .arg(QString::fromLatin1(url.toEncoded()).toHtmlEscaped(), colour, site.toHtmlEscaped());
}

// The order of the blocks below is the order of the rows, and it decides which two stay visible
// while the rest are folded away.
void UserInfoWidget::fillContactInfo(const QSharedPointer<ExtendedPeer>& peer)
{
    if (!peer) {
        createPlaceholder();
        return;
    }
    if (!peer->getProfession().isEmpty()) {
        createInfoWidget(tr("Profession"), peer->getProfession(), Text);
    }
    if (!peer->getOrganization().isEmpty()) {
        createInfoWidget(tr("Organization"), peer->getOrganization(), Text);
    }
    for (const ExtendedPhone& phone : peer->getPhoneList()) {
        createInfoWidget(phone.typeLocaleString(), phone.getValue(), PhoneNumber);
    }
    for (const ExtendedEMail& email : peer->getEmailsList()) {
        createInfoWidget(email.typeLocaleString(), email.getValue(), Email);
    }
    for (const ExtendedAddress& address : peer->getAddressesList()) {
        if (address.isEmpty()) {
            continue;
        }
        QStringList parts;
        // Empty parts are left out before joining, so no stray commas appear: a street "Main St 5"
        // and a city "Oslo" with nothing else give "Main St 5, Oslo".
        for (const QString& part : { address.getPostBox(), address.getSuite(), address.getStreet(), address.getCity(),
                 address.getState(), address.getPostalCode(), address.getCountry() }) {
            if (!part.isEmpty()) {
                parts << part;
            }
        }
        createInfoWidget(address.typeLocaleString(), parts.join(QStringLiteral(", ")), Text);
    }
    if (!peer->getPostalLabel().isEmpty()) {
        createInfoWidget(tr("Home Address"), peer->getPostalLabel(), Text);
    }
    if (!peer->getWebSite().isEmpty()) {
        createInfoWidget(tr("Web Page"), peer->getWebSite(), WebPage);
    }
    if (!peer->note().isEmpty()) {
        createInfoWidget(tr("Notes"), peer->note(), Text);
    }
    // The peer exists but none of its details is filled in.
    if (m_layout->count() == 0) {
        createPlaceholder();
        return;
    }
    // Tested before the button joins the layout, so the count is of detail rows alone. Two rows
    // get no button, as it would have nothing to hide.
    if (m_layout->count() > 2) {
        createSpoilerButton();
    }
    // Counted again, since the button's frame may have been added. Every item but the last gets a
    // border: three rows and the button make four items, of which 0 to 2 are marked true and the
    // button's frame false.
    const int count = m_layout->count();
    for (int i = 0; i < count; ++i) {
        if (QWidget* widget = m_layout->itemAt(i)->widget()) {
            widget->setProperty("drawBorder", i + 1 < count);
        }
    }
}

// Stacks a small type label over the value in a frame that becomes the next item of m_layout. The
// category picks the kind of value label: clickable, rich text with a link, or wrapped plain text.
void UserInfoWidget::createInfoWidget(const QString& type, const QString& value, InfoCategory category)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("infoFrame"));
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 8, 0, 8);
    auto* typeLabel = new QLabel(frame);
    typeLabel->setObjectName(QStringLiteral("infoType"));
    typeLabel->setTextFormat(Qt::PlainText);
    typeLabel->setText(type);
    layout->addWidget(typeLabel);

    QLabel* valueLabel = nullptr;
    // Used in two ways: as the style sheet colour of phone and e-mail labels, and inside the
    // anchor that webPageText writes.
    const QString link = ThemeManager::instance()->colorString(ColorName::Link, false);
    if (category == PhoneNumber || category == Email) {
        auto* clickable = new QLabelClickable(frame);
        clickable->setTextFormat(Qt::PlainText);
        clickable->setStyleSheet(QStringLiteral("color: %1").arg(link));
        clickable->setCursor(Qt::PointingHandCursor);
        if (category == PhoneNumber) {
            connect(clickable, &QLabelClickable::clicked, this, &UserInfoWidget::onPhoneNumberClicked);
        } else {
            connect(clickable, &QLabelClickable::clicked, this, &UserInfoWidget::onEmailClicked);
        }
        valueLabel = clickable;
        valueLabel->setText(value);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    } else if (category == WebPage) {
        valueLabel = new QLabel(frame);
        // This is the one value shown as rich text, so it has to go through webPageText, which
        // escapes it.
        valueLabel->setTextFormat(Qt::RichText);
        valueLabel->setTextInteractionFlags(
            Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The label opens the address itself, so a click on a web page raises no signal of this
        // class.
        valueLabel->setOpenExternalLinks(true);
        valueLabel->setText(webPageText(value, link));
    } else {
        valueLabel = new QLabel(frame);
        // Set explicitly because QLabel's default guesses the format, and a note containing tags
        // would be rendered as markup.
        valueLabel->setTextFormat(Qt::PlainText);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        valueLabel->setWordWrap(true);
        valueLabel->setText(value);
    }
    valueLabel->setObjectName(QStringLiteral("infoValue"));
    LibUi::WrapAsPopupMenu2(*valueLabel);
    layout->addWidget(valueLabel);
    m_layout->addWidget(frame);
}

void UserInfoWidget::createPlaceholder()
{
    // The placeholder is an item of m_layout too, so a count above zero does not mean there are
    // details; this flag tells the two cases apart.
    m_placeholder = true;
    m_layout->addWidget(InfoPanelParts::createPlaceholder(tr("No information is available for this user"), this));
}

// Must run after the last detail row is added: onSpoilerButtonToggled takes the last item of the
// layout for the button and leaves it visible.
void UserInfoWidget::createSpoilerButton()
{
    const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
    m_spoiler = new QFontIconButton();
    m_spoiler->setObjectName(QStringLiteral("btnSpoiler"));
    m_spoiler->setIcon(LibFontAwesome::Glyph(0xF078), accent, LibFontAwesome::Style::Light);
    m_spoiler->setCheckedIcon(LibFontAwesome::Glyph(0xF077), accent, LibFontAwesome::Style::Light);
    m_spoiler->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_spoiler->setCursor(Qt::PointingHandCursor);
    m_spoiler->setIconSize(QSize(20, 20));
    m_spoiler->setContentsMargins(0, 12, 0, 12);
    m_spoiler->setCheckable(true);
    // Reversing the direction puts the arrow icon to the right of the text.
    m_spoiler->setLayoutDirection(Qt::RightToLeft);
    connect(m_spoiler, &QAbstractButton::toggled, this, &UserInfoWidget::onSpoilerButtonToggled);

    auto* outer = new QFrame(this);
    outer->setObjectName(QStringLiteral("frameSpoiler"));
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setSpacing(0);
    outerLayout->setContentsMargins(0, 12, 0, 12);
    auto* inner = new QFrame(outer);
    inner->setFixedHeight(20);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setSpacing(0);
    innerLayout->setContentsMargins(8, 4, 0, 0);
    m_spoiler->setParent(inner);
    innerLayout->addWidget(m_spoiler, 0, Qt::AlignCenter);
    outerLayout->addWidget(inner, 0, Qt::AlignCenter);
    m_layout->addWidget(outer);
    // A new button is already unchecked and emits no toggled signal, so the slot is called
    // directly to set the text and fold the rows.
    onSpoilerButtonToggled(false);
}

// Needs the button to exist. Items 0 and 1 and the last one are left alone: with five rows and the
// button there are six items, and 2, 3 and 4 are switched.
void UserInfoWidget::onSpoilerButtonToggled(bool checked)
{
    m_spoiler->setText(checked ? tr("Hide details") : tr("Show details"));
    for (int i = 2; i < m_layout->count() - 1; ++i) {
        if (QWidget* widget = m_layout->itemAt(i)->widget()) {
            widget->setVisible(checked);
        }
    }
}

void UserInfoWidget::onEmailClicked(const QString& email)
{
    // The display name is empty when the card was filled through fillContactInfo without
    // setUserName.
    Q_EMIT emailClicked(email, m_displayName);
}

void UserInfoWidget::onPhoneNumberClicked(const QString& number)
{
    Q_EMIT phoneNumberClicked(number);
}

void UserInfoWidget::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not get a style sheet background by itself, so it has to be painted
    // here.
    InfoPanelParts::paintBackground(this);
}
