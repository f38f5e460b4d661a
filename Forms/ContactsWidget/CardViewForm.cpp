/*
 * Builds a contact's card out of labels and rebuilds it for each new record or interface language.
 * Both setPeer overloads store the record, clear the previous rows through reset, set the picture
 * and the buttons, and end with the errors of queued changes, so reset has to run before a row is
 * added. The stored record and type let showAgain repeat the last setPeer. The contacts manager,
 * whether set or current, supplies the roster and the change journals.
 */
#include "Forms/ContactsWidget/CardViewForm.h"

#include "Forms/ContactsWidget/ContactAvatar.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/QLabelClickable.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Contacts/RosterPeer.h"

#include "ComposeSdk.h"

#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibUi/TranslatedTexts.h>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

namespace {

// Contact kinds as the contacts manager numbers them.
enum Kind { Roster = 0, Domain = 1, AddressBook = 2, Directory = 4 };

// A QLabel by default guesses whether its text is markup. Plain text is forced, so a record's
// "<b>Anna</b>" appears character for character; setReadOnly also finds these labels by that
// format.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CardViewForm::CardViewForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cardView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("lblAvatar"));
    m_avatar->setFixedSize(96, 96);
    header->addWidget(m_avatar);
    auto* names = new QVBoxLayout;
    m_name = plainLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("title"));
    QFont big = m_name->font();
    // The application font is sized in pixels (its point size then reads -1).
    if (big.pixelSize() > 0)
        big.setPixelSize(qRound(big.pixelSize() * 1.5));
    else
        big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_name->setFont(big);
    m_address = plainLabel(QString(), this);
    m_address->setObjectName(QStringLiteral("subtitle"));
    names->addStretch();
    names->addWidget(m_name);
    names->addWidget(m_address);
    names->addStretch();
    header->addLayout(names, 1);
    layout->addLayout(header);

    auto* buttons = new QHBoxLayout;
    auto* texts = new LibUi::TranslatedTexts(this, "CardViewForm");
    // The rows' names are made from the contact's data in the interface's language: the card is
    // made again after a change of the language.
    texts->follow([this] { showAgain(); });
    m_friendAdd = new QPushButton(this);
    // QT_TR_NOOP only marks the text for translation and hands it on unchanged, so the helper gets
    // the source text, which can be translated again for another language.
    texts->set(m_friendAdd, "text", QT_TR_NOOP("Add as Friend"));
    m_friendRemove = new QPushButton(this);
    texts->set(m_friendRemove, "text", QT_TR_NOOP("Remove Friend"));
    m_contactAdd = new QPushButton(this);
    texts->set(m_contactAdd, "text", QT_TR_NOOP("Add as Contact"));
    m_contactRemove = new QPushButton(this);
    texts->set(m_contactRemove, "text", QT_TR_NOOP("Remove Contact"));
    m_friendAdd->setObjectName(QStringLiteral("btnFriendAdd"));
    m_friendRemove->setObjectName(QStringLiteral("btnFriendRemove"));
    m_contactAdd->setObjectName(QStringLiteral("btnContactAdd"));
    m_contactRemove->setObjectName(QStringLiteral("btnContactRemove"));
    for (QPushButton* button : { m_friendAdd, m_friendRemove, m_contactAdd, m_contactRemove })
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Clicks are passed on as the form's own signals: the card changes no roster or address book
    // itself, and a listener can take the record from peer().
    connect(m_friendAdd, &QPushButton::clicked, this, &CardViewForm::friendAdd);
    connect(m_friendRemove, &QPushButton::clicked, this, &CardViewForm::friendRemove);
    connect(m_contactAdd, &QPushButton::clicked, this, &CardViewForm::contactAdd);
    connect(m_contactRemove, &QPushButton::clicked, this, &CardViewForm::contactRemove);

    // The server's errors of a change of this record that failed while it was queued.
    m_errors = new ErrorMessageWidget(this);
    m_errors->setObjectName(QStringLiteral("errorWidget"));
    m_errors->hide();
    layout->addWidget(m_errors);

    m_fields = new QFormLayout;
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setHorizontalSpacing(16);
    m_fields->setVerticalSpacing(8);
    layout->addLayout(m_fields);
    layout->addStretch();
}

// Parses the address twice: fromUserInput adds a missing scheme, while the direct parse shows the
// scheme as typed. A bare host name has none, gains http and becomes a link. A host with a port,
// such as "intranet:8080", parses with "intranet" as its scheme, which differs from http, so it
// stays text.
QString CardViewForm::webSiteMarkup(const QString& address)
{
    const QString trimmed = address.trimmed();
    const QUrl url = QUrl::fromUserInput(trimmed);
    const QString scheme = QUrl(trimmed).scheme().toLower();
    // Only an address that names http or https itself, or names no scheme at all, is a link.
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && (scheme.isEmpty() || scheme == url.scheme()) && !url.host().isEmpty();
    if (!web)
        return trimmed.toHtmlEscaped();
    // Encoding gives a valid address, and escaping keeps quotes and ampersands from breaking the
    // attribute. The two-argument arg() fills both places in one pass, so a "%20" inside the
    // address is not taken for a place marker.
    const QString encoded = QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(encoded.toHtmlEscaped(), trimmed.toHtmlEscaped());
}

void CardViewForm::setContactsManager(ContactsManager* contacts)
{
    m_contacts = contacts;
}

ContactsManager* CardViewForm::contactsManager() const
{
    // The guarded pointer becomes null when the manager that was set is destroyed, and the current
    // account's is used from then on. Callers test the result for null.
    return m_contacts ? m_contacts.data() : AgentManager::instance()->getContactsManager();
}

QString CardViewForm::titleOf(const Peer& peer)
{
    if (!peer.getDisplayName().isEmpty())
        return peer.getDisplayName();
    // A record that is not an ExtendedPeer has no first or last name to try and goes straight on
    // to its address.
    if (const auto* card = dynamic_cast<const ExtendedPeer*>(&peer);
        card && (!card->getFirstName().isEmpty() || !card->getLastName().isEmpty()))
        return card->getFirstName() + QLatin1Char(' ') + card->getLastName();
    return peer.getPeer();
}

void CardViewForm::reset(const Peer& peer)
{
    // removeRow also deletes the row's widgets, and the next row then becomes row 0. Pointers to
    // value labels therefore must not be kept across a call.
    while (m_fields->rowCount() > 0)
        m_fields->removeRow(0);
    const QString title = titleOf(peer);
    // The name is the contact's own text; only the notice of a missing one is markup.
    m_name->setTextFormat(title.isEmpty() ? Qt::RichText : Qt::PlainText);
    m_name->setText(title.isEmpty() ? QStringLiteral("<i>%1</i>").arg(tr("User display name is not set."))
                                    : WithoutBidiControls(title));
    m_address->setText(WithoutBidiControls(peer.getPeer()));
    // The address line is hidden when it would only repeat the title, as for a record without a
    // name, whose title already is its address.
    m_address->setVisible(!peer.getPeer().isEmpty() && peer.getPeer() != title);
}

void CardViewForm::showErrorWidget(const QSharedPointer<UniquePeer>& peer)
{
    // Hidden first, so that the errors of the contact shown before do not stay when one of the
    // returns below is taken.
    m_errors->hide();
    ContactsManager* contacts = contactsManager();
    if (!peer || !contacts || peer->objectState() != Kestrune::Environment::osError)
        return;
    // Each kind of record has its own journal, chosen by the record's class; the first cast that
    // succeeds decides. A record of another class, such as a plain domain user, has none and shows
    // no errors.
    std::unique_ptr<OfflineChangesDbProvider> journal;
    if (peer.dynamicCast<RosterPeer>())
        journal = std::make_unique<RosterPeerDbProviderOffline>(contacts->getDbEngine());
    else if (peer.dynamicCast<AddressPeer>())
        journal = std::make_unique<AddressPeerDbProviderOffline>(contacts->getDbEngine());
    else if (peer.dynamicCast<DirectoryPeer>())
        journal = std::make_unique<DirectoryPeerDbProviderOffline>(contacts->getDbEngine());
    if (!journal)
        return;
    const QVector<TransactionErrorInfo> errors = journal->selectTransactionErrorInfo(peer->iid());
    if (!errors.isEmpty()) {
        m_errors->setErrorText(errors);
        m_errors->show();
    }
}

void CardViewForm::addField(const QString& label, const QString& value)
{
    // Callers pass fields unchecked: a value that is empty or only blanks makes no row.
    if (value.trimmed().isEmpty())
        return;
    QLabel* name = plainLabel(label, this);
    name->setObjectName(QStringLiteral("fieldLabel"));
    m_fields->addRow(name, plainLabel(value, this));
}

void CardViewForm::addLinkField(const QString& label, const QString& markup)
{
    // The link's colour is the theme's: rich text does not take it from the style sheet.
    QString coloured = markup;
    // The style goes in right after the three characters "<a ", before href. Escaped text cannot
    // begin that way, because its "<" has become "&lt;", and passes through unchanged.
    if (coloured.startsWith(QLatin1String("<a ")))
        coloured.insert(
            3, QStringLiteral("style=\"color: %1\" ").arg(ThemeManager::instance()->colorString(ColorName::Link)));
    auto* value = new QLabel(coloured, this);
    value->setTextFormat(Qt::RichText);
    value->setOpenExternalLinks(true);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextBrowserInteraction);
    QLabel* name = plainLabel(label, this);
    name->setObjectName(QStringLiteral("fieldLabel"));
    m_fields->addRow(name, value);
}

// Callers cast the result back to QLabelClickable to reach its clicked signal, so the object made
// here has to stay of that class.
QLabel* CardViewForm::clickableValue(const char* name, const QString& text)
{
    auto* value = new QLabelClickable(this);
    value->setObjectName(QLatin1String(name));
    value->setTextFormat(Qt::PlainText);
    value->setText(text);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setCursor(Qt::PointingHandCursor);
    value->setStyleSheet(QStringLiteral("color: %1").arg(ThemeManager::instance()->colorString(ColorName::Link)));
    return value;
}

void CardViewForm::addEmailField(const QString& label, const QString& address)
{
    if (address.trimmed().isEmpty())
        return;
    auto* value = static_cast<QLabelClickable*>(clickableValue("emailValue", address.trimmed()));
    connect(value, &QLabelClickable::clicked, this, &CardViewForm::onEmailClicked);
    QLabel* name = plainLabel(label, this);
    name->setObjectName(QStringLiteral("fieldLabel"));
    m_fields->addRow(name, value);
}

void CardViewForm::addPhoneField(const QString& label, const QString& number)
{
    // A phone keeps its row even without a number, as the card holds it.
    auto* value = static_cast<QLabelClickable*>(clickableValue("phoneValue", number.trimmed()));
    connect(value, &QLabelClickable::clicked, this, &CardViewForm::onPhoneNumberClicked);
    QLabel* name = plainLabel(label, this);
    name->setObjectName(QStringLiteral("fieldLabel"));
    m_fields->addRow(name, value);
}

void CardViewForm::onPhoneNumberClicked(const QString& number)
{
    // Rows without a number can be clicked too; such a click ends here and requests no call.
    if (!number.trimmed().isEmpty())
        Q_EMIT callRequested(number.trimmed());
}

void CardViewForm::onEmailClicked(const QString& address)
{
    EmailComposePayload payload;
    payload.addresses << Kestrune::Mail::Address::create(address, m_peer ? m_peer->getDisplayName() : QString());
    EmailComposeSdk::Compose(payload);
}

// m_peer holds only the base type, so the casts choose the overload. The stored type goes along to
// give the same buttons again. Without a record neither cast succeeds and nothing is redrawn.
void CardViewForm::showAgain()
{
    if (const auto directory = m_peer.dynamicCast<DirectoryPeer>()) {
        setPeer(directory);
    } else if (const auto extended = m_peer.dynamicCast<ExtendedPeer>()) {
        setPeer(extended, m_type);
    }
}

// Rows appear in the order in which they are added here. A null record is stored, which empties
// peer(), but nothing is redrawn.
void CardViewForm::setPeer(QSharedPointer<ExtendedPeer> peer, int type)
{
    m_peer = peer;
    m_type = type;
    if (!peer)
        return;
    reset(*peer);
    m_avatar->setPixmap(ContactAvatar::pixmap(*peer, m_avatar->size()));
    // The ways to reach the contact first: phone numbers, then e-mail addresses.
    for (const ExtendedPhone& phone : peer->getPhoneList())
        addPhoneField(
            ExtendedPhone::typeLocaleString(phone.getType()) + QLatin1Char(' ') + tr("Phone"), phone.getValue());
    // A list of its own: the address added below is only shown and does not get into the record.
    QVector<ExtendedEMail> emails = peer->getEmailsList();
    // A domain user without e-mails is reached at his own address, at work.
    if (emails.isEmpty() && peer.dynamicCast<DomainPeer>())
        emails << ExtendedEMail(ExtendedEMail::Work, peer->getPeer());
    for (const ExtendedEMail& email : qAsConst(emails))
        addEmailField(
            ExtendedEMail::typeLocaleString(email.getType()) + QLatin1Char(' ') + tr("Email"), email.getValue());
    // Empty parts are removed before joining, so a unit without an organization reads "Sales" and
    // not ", Sales".
    QStringList organization { peer->getOrganization(), peer->getUnit() };
    organization.removeAll(QString());
    addField(tr("Organization"), organization.join(QStringLiteral(", ")));
    addField(tr("Job Title"), peer->getJobTitle());
    if (!peer->getBirthday().isEmpty()) {
        // Only the first eight characters are parsed: "19800131T000000" is shown as 31/01/1980. A
        // value that gives no full date, such as "--0131", is shown as stored.
        const QDate date = QDate::fromString(peer->getBirthday().left(8), QStringLiteral("yyyyMMdd"));
        addField(tr("Birthday"), date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : peer->getBirthday());
    }
    // The postal addresses, each named by its kind ("Home", "Work"), then the further
    // information: the postal label (the address as written on an envelope) as the home
    // address, the profession, the web page and the notes.
    for (const ExtendedAddress& address : peer->getAddressesList()) {
        // Blank parts are left out: the street "Mill Lane 4" and the city "Leiden" give "Mill Lane
        // 4, Leiden". An address with nothing filled in joins to an empty string, for which
        // addField makes no row.
        QStringList parts;
        for (const QString& part : { address.getPostBox(), address.getSuite(), address.getStreet(), address.getCity(),
                 address.getState(), address.getPostalCode(), address.getCountry() })
            if (!part.trimmed().isEmpty())
                parts << part;
        addField(ExtendedAddress::typeLocaleString(address.getType()), parts.join(QStringLiteral(", ")));
    }
    addField(tr("Home Address"), peer->getPostalLabel());
    addField(tr("Profession"), peer->getProfession());
    if (!peer->getWebSite().trimmed().isEmpty())
        addLinkField(tr("Web Page"), webSiteMarkup(peer->getWebSite()));
    addField(tr("Notes"), peer->note());

    // A domain user is offered as a friend unless the roster holds him already.
    ContactsManager* contacts = contactsManager();
    RosterManager* roster = contacts ? contacts->getRosterManager() : nullptr;
    // A domain user missing from the roster gets Add as Friend and Add as Contact; one already in
    // it gets Remove Friend and Add as Contact. An address-book card gets Add as Friend and Remove
    // Contact. Without a roster a domain user counts as not yet a friend.
    const bool friendAlready = type == Roster || (type == Domain && roster && roster->hasPeer(peer->getPeer()));
    m_friendAdd->setVisible(!friendAlready && (type == Domain || type == AddressBook));
    m_friendRemove->setVisible(friendAlready);
    m_contactAdd->setVisible(type == Domain || type == Directory);
    m_contactRemove->setVisible(type == AddressBook || type == Directory);
    showErrorWidget(peer);
}

// A directory record gets the picture, title and address but no field rows. m_type is left alone,
// because showAgain recognises this kind by its class.
void CardViewForm::setPeer(QSharedPointer<DirectoryPeer> peer)
{
    m_peer = peer;
    if (!peer)
        return;
    reset(*peer);
    m_avatar->setPixmap(ContactAvatar::pixmap(*peer, m_avatar->size()));
    m_friendAdd->setVisible(false);
    m_friendRemove->setVisible(false);
    m_contactAdd->setVisible(true);
    m_contactRemove->setVisible(true);
    showErrorWidget(peer);
}

// Only labels in plain text are switched; the web link and the notice of a missing name are rich
// text and keep their flags. The call reaches the labels that exist now, while rows made by a
// later setPeer start as selectable text.
void CardViewForm::setReadOnly(bool readOnly)
{
    for (QLabel* label : findChildren<QLabel*>())
        if (label->textFormat() == Qt::PlainText)
            label->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse : Qt::TextEditorInteraction);
}

QStringList CardViewForm::shownFields() const
{
    QStringList lines;
    for (int row = 0; row < m_fields->rowCount(); ++row) {
        auto* label = qobject_cast<QLabel*>(m_fields->itemAt(row, QFormLayout::LabelRole)->widget());
        auto* value = qobject_cast<QLabel*>(m_fields->itemAt(row, QFormLayout::FieldRole)->widget());
        // For the web page row text() returns the markup, so that line holds the whole anchor and
        // not just the visible address.
        if (label && value)
            lines << label->text() + QStringLiteral(": ") + value->text();
    }
    return lines;
}

// A direct QWidget subclass does not paint the background and border of a style sheet by itself;
// drawing PE_Widget with this widget's options does it.
void CardViewForm::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
