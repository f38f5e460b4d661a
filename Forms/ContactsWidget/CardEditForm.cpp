/*
 * Builds the edit form of one contact card and moves values between the card and its widgets.
 * setExtendedPeer() empties the form, keeps the shared card and fills the fields; save() reads
 * them back into that same object, so the two must cover the same values. Single-value fields are
 * looked up by object name, while phone, e-mail and address rows are tracked in lists that must
 * match the rows on screen. Text signals drive the rest: name changes update the display name and
 * the placeholder avatar, and birthday changes set the validity that save() checks.
 */
#include "Forms/ContactsWidget/CardEditForm.h"

#include "Application/FileDialogs.h"
#include "Forms/ContactsWidget/ContactAvatar.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/TranslatedTexts.h>
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The birthday is shown as 17/05/1980 and kept in the card as 19800517; setExtendedPeer() converts
// one way and save() the other.
const QString displayFormat = QStringLiteral("dd/MM/yyyy");
const QString storedFormat = QStringLiteral("yyyyMMdd");
constexpr int maxPhotoSide = 1000;

// The order of the names matters: entryRow() stores each position as the item's data and save()
// casts it to ExtendedPhone::Type, so position and enum value must agree. The e-mail and address
// lists below follow the same rule with their own types.
QStringList phoneKinds()
{
    return { ExtendedPhone::typeLocaleString(ExtendedPhone::Home), ExtendedPhone::typeLocaleString(ExtendedPhone::Work),
        ExtendedPhone::typeLocaleString(ExtendedPhone::Cell), ExtendedPhone::typeLocaleString(ExtendedPhone::Fax) };
}

QStringList emailKinds()
{
    return { ExtendedEMail::typeLocaleString(ExtendedEMail::Home),
        ExtendedEMail::typeLocaleString(ExtendedEMail::Work) };
}

QStringList addressKinds()
{
    return { ExtendedAddress::typeLocaleString(ExtendedAddress::Home),
        ExtendedAddress::typeLocaleString(ExtendedAddress::Work) };
}

/// The frame of one phone, e-mail or address row: its remove button and its kind selector
/// (item data: the kind's value), with nothing laid out yet.
struct EntryRow
{
    QFrame* row;
    QHBoxLayout* layout;
    QToolButton* remove;
    QComboBox* kind;
};

// Leaves placing the widgets to the caller, as address rows align them differently from one-line
// rows. All of them are children of the frame, so deleting the frame removes the whole row.
EntryRow entryRow(QWidget* parent, const QStringList& kinds, int kind)
{
    auto* row = new QFrame(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("btnRowRemove"));
    remove->setText(QStringLiteral("\u2212"));
    remove->setToolTip(QCoreApplication::translate("CardEditForm", "Remove"));
    auto* combo = new QComboBox(row);
    combo->setMinimumWidth(125);
    for (int i = 0; i < kinds.size(); ++i)
        combo->addItem(kinds.at(i), i);
    // A kind outside the list selects nothing: with four phone kinds, 5 gives index -1 and a blank
    // selector. The selector's data is then invalid and reads as 0, so the row is saved with the
    // first kind unless the user picks one.
    combo->setCurrentIndex(kind >= 0 && kind < kinds.size() ? kind : -1);
    return { row, layout, remove, combo };
}

} // namespace

CardEditForm::CardEditForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cardEdit"));
    m_texts = new LibUi::TranslatedTexts(this, "CardEditForm");
    m_texts->set(this, "windowTitle", QT_TR_NOOP("Card editor"));
    auto* top = new QHBoxLayout(this);
    top->setSpacing(16);
    top->setContentsMargins(16, 16, 16, 16);

    auto* avatarColumn = new QVBoxLayout;
    avatarColumn->setSpacing(4);
    m_avatar = new QLabel(this);
    m_texts->set(m_avatar, "text", QT_TR_NOOP("<User Avatar>"));
    m_avatar->setObjectName(QStringLiteral("lblAvatar"));
    // The text has angle brackets, which automatic format detection could take for a tag and not
    // show.
    m_avatar->setTextFormat(Qt::PlainText);
    // showAvatar() scales and crops to this label's size, so the size has to be right even before
    // the first layout pass.
    m_avatar->setFixedSize(112, 112);
    m_avatar->setAlignment(Qt::AlignCenter);
    auto* avatarSet = new QPushButton(this);
    m_texts->set(avatarSet, "text", QT_TR_NOOP("Upload photo"));
    avatarSet->setObjectName(QStringLiteral("btnAvatarSet"));
    m_avatarRemove = new QPushButton(this);
    m_texts->set(m_avatarRemove, "text", QT_TR_NOOP("Remove photo"));
    m_avatarRemove->setObjectName(QStringLiteral("btnAvatarRemove"));
    m_avatarRemove->hide();
    avatarColumn->addWidget(m_avatar);
    avatarColumn->addWidget(avatarSet);
    avatarColumn->addWidget(m_avatarRemove);
    avatarColumn->addStretch();
    top->addLayout(avatarColumn);
    connect(avatarSet, &QPushButton::clicked, this, &CardEditForm::onAvatarSet);
    connect(m_avatarRemove, &QPushButton::clicked, this, &CardEditForm::onAvatarRemove);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* fields = new QVBoxLayout(contents);
    fields->setSpacing(8);
    fields->setContentsMargins(0, 0, 8, 0);
    addLine(fields, "lineEditDisplayName", QT_TR_NOOP("Display Name"));
    addLine(fields, "lineEditFirstName", QT_TR_NOOP("First Name"));
    addLine(fields, "lineEditMiddleName", QT_TR_NOOP("Middle Name"));
    addLine(fields, "lineEditLastName", QT_TR_NOOP("Last Name"));
    addLine(fields, "lineEditSuffix", QT_TR_NOOP("Suffix"));
    QLineEdit* birthday = addLine(fields, "lineEditBirthday", QT_TR_NOOP("DD/MM/YYYY"));
    // The validator limits only the shape of what is typed. 31/02/2024 passes here and is rejected
    // by checkValidity(), which knows the calendar.
    birthday->setValidator(new QRegularExpressionValidator(
        // A slash only after a digit: one typed right after the slash put in for the user is
        // not taken (no "14//").
        QRegularExpression(QStringLiteral("\\d{0,2}(/(\\d{1,2}(/\\d{0,4})?)?)?")), birthday));
    // The warning icon sits inside the field and is shown or hidden by checkValidity() alone after
    // this.
    m_dateError = birthday->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
    m_texts->set(m_dateError, "toolTip", QT_TR_NOOP("Entered date is not valid."));
    m_dateError->setVisible(false);
    connect(birthday, &QLineEdit::textChanged, this, &CardEditForm::onBirthdayEdited);
    addLine(fields, "lineEditOrganization", QT_TR_NOOP("Organization"));
    addLine(fields, "lineEditUnit", QT_TR_NOOP("Unit"));
    addLine(fields, "lineEditJobTitle", QT_TR_NOOP("Job Title"));

    // A frame of rows each for phones, e-mails and postal addresses, its add button last.
    const auto rows = [this, contents, fields](const char* button, const char* source, auto add) {
        auto* layout = new QVBoxLayout;
        layout->setSpacing(4);
        auto* adder = new QToolButton(contents);
        adder->setObjectName(QString::fromLatin1(button));
        m_texts->set(adder, "text", source);
        // The button stays the layout's last item because rows are inserted at count() - 1: with
        // two rows present the count is 3, and the new row goes to index 2, just above the button.
        layout->addWidget(adder, 0, Qt::AlignLeft);
        // Nesting the layout gives it a parent widget. addRow() and addAddressRow() use
        // parentWidget() as the parent of their frames, so this must come before any row is added.
        fields->addLayout(layout);
        connect(adder, &QToolButton::clicked, this, add);
        return layout;
    };
    m_phones = rows("btnPhoneAdd", QT_TR_NOOP("Add Phone Number"), [this] { addPhoneRow(); });
    m_emails = rows("btnEmailAdd", QT_TR_NOOP("Add Email Address"), [this] { addEmailRow(); });
    m_addresses = rows("btnAddressAdd", QT_TR_NOOP("Add Address"), [this] { addAddressRow(); });

    addLine(fields, "lineEditWebSite", QT_TR_NOOP("Web Site"));
    addLine(fields, "lineEditPostalLabel", QT_TR_NOOP("Home Address"));
    addLine(fields, "lineEditProfession", QT_TR_NOOP("Profession"));
    addLine(fields, "lineEditNote", QT_TR_NOOP("Note"));
    fields->addStretch();
    scroll->setWidget(contents);
    top->addWidget(scroll, 1);

    // field() finds lines by name, so these connections have to follow the addLine() calls that
    // create them.
    connect(field(QStringLiteral("lineEditFirstName")), &QLineEdit::textChanged, this, &CardEditForm::onNameChanged);
    connect(field(QStringLiteral("lineEditLastName")), &QLineEdit::textChanged, this, &CardEditForm::onNameChanged);
    connect(field(QStringLiteral("lineEditDisplayName")), &QLineEdit::textChanged, this,
        &CardEditForm::onDisplayNameChanged);
    // Gives showAvatar() an address for the placeholder before any card is loaded; each load
    // replaces it.
    m_fallbackAddress = generateEmail();
}

// The object name is the key by which field() finds the line later, so it must be unique among the
// single-value fields.
QLineEdit* CardEditForm::addLine(QVBoxLayout* layout, const char* name, const char* source)
{
    auto* line = new QLineEdit(layout->parentWidget());
    line->setObjectName(QString::fromLatin1(name));
    m_texts->set(line, "placeholderText", source);
    line->setProperty("underlined", true);
    layout->addWidget(line);
    return line;
}

// Returns null for an unknown name, and the callers here use the result unchecked, so a renamed
// line must be renamed at every lookup. Address part lines share their names from row to row and
// are reached through AddressRow::parts instead.
QLineEdit* CardEditForm::field(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

// Serves both phones and e-mails; the layout passed in decides which list the row joins.
QLineEdit* CardEditForm::addRow(QVBoxLayout* layout, const QStringList& kinds, int kind, const QString& value)
{
    const EntryRow parts = entryRow(layout->parentWidget(), kinds, kind);
    QFrame* row = parts.row;
    QToolButton* remove = parts.remove;
    QComboBox* combo = parts.kind;
    auto* line = new QLineEdit(value, row);
    parts.layout->addWidget(remove);
    parts.layout->addWidget(combo);
    parts.layout->addWidget(line, 1);
    layout->insertWidget(layout->count() - 1, row);
    // Any layout other than m_phones counts as e-mail, so a third sort of one-line row would need
    // its own case here.
    auto& rows = layout == m_phones ? m_phoneRows : m_emailRows;
    rows.append(qMakePair(combo, line));
    // The line pointer identifies the row, since indexes shift as rows go. The entry leaves its
    // list at once so that save() no longer reads it, while the frame is deleted later because the
    // clicked button is its child and is still sending its signal.
    connect(remove, &QToolButton::clicked, this, [this, row, line] {
        for (auto* rows : { &m_phoneRows, &m_emailRows })
            for (int i = rows->size() - 1; i >= 0; --i)
                if (rows->at(i).second == line)
                    rows->removeAt(i);
        row->deleteLater();
    });
    return line;
}

// The values, placeholders and object names are parallel arrays. Their order is also the order in
// which AddressRow::address() reads the lines, so a part must be added or moved in all four places
// together.
QList<QLineEdit*> CardEditForm::addAddressRow(const ExtendedAddress& address)
{
    const EntryRow frame = entryRow(m_addresses->parentWidget(), addressKinds(), address.getType());
    QFrame* row = frame.row;
    row->setObjectName(QStringLiteral("addressRow"));
    QHBoxLayout* rowLayout = frame.layout;
    QToolButton* remove = frame.remove;
    QComboBox* combo = frame.kind;
    auto* parts = new QGridLayout;
    parts->setSpacing(8);
    const QStringList values = { address.getPostBox(), address.getSuite(), address.getStreet(), address.getCity(),
        address.getState(), address.getPostalCode(), address.getCountry() };
    static const char* const names[] = { QT_TR_NOOP("P.O. Box"), QT_TR_NOOP("Suite"), QT_TR_NOOP("Street"),
        QT_TR_NOOP("City"), QT_TR_NOOP("State"), QT_TR_NOOP("Postal Code"), QT_TR_NOOP("Country") };
    static const char* const objectNames[] = { "lineEditPOBox", "lineEditSuite", "lineEditStreet", "lineEditCity",
        "lineEditStateProvince", "lineEditPostalCode", "lineEditCountry" };
    AddressRow entry { combo, {} };
    for (int part = 0; part < values.size(); ++part) {
        auto* line = new QLineEdit(values.at(part), row);
        line->setObjectName(QString::fromLatin1(objectNames[part]));
        m_texts->set(line, "placeholderText", names[part]);
        line->setMinimumHeight(25);
        parts->addWidget(line, part, 0);
        entry.parts << line;
    }
    // Top alignment keeps the button and the selector beside the first of the seven lines instead
    // of centred against the whole block.
    rowLayout->addWidget(remove, 0, Qt::AlignTop);
    rowLayout->addWidget(combo, 0, Qt::AlignTop);
    rowLayout->addLayout(parts, 1);
    m_addresses->insertWidget(m_addresses->count() - 1, row);
    m_addressRows.append(entry);
    // Works as in addRow(), with the kind selector as the row's identity.
    connect(remove, &QToolButton::clicked, this, [this, row, combo] {
        for (int i = m_addressRows.size() - 1; i >= 0; --i)
            if (m_addressRows.at(i).kind == combo)
                m_addressRows.removeAt(i);
        row->deleteLater();
    });
    return entry.parts;
}

// Reads the lines by position, from 0 for the post-office box to 6 for the country, so parts must
// hold all seven. A selector with nothing chosen yields kind 0.
ExtendedAddress CardEditForm::AddressRow::address() const
{
    ExtendedAddress result;
    result.setPostBox(parts.value(0)->text());
    result.setSuite(parts.value(1)->text());
    result.setStreet(parts.value(2)->text());
    result.setCity(parts.value(3)->text());
    result.setState(parts.value(4)->text());
    result.setPostalCode(parts.value(5)->text());
    result.setCountry(parts.value(6)->text());
    result.setType(ExtendedAddress::Type(qMax(0, kind->currentData().toInt())));
    return result;
}

// The new row starts empty and may stay so, because save() skips rows without a value.
QLineEdit* CardEditForm::addEmailRow()
{
    return addRow(m_emails, emailKinds(), ExtendedEMail::Home, QString());
}

QLineEdit* CardEditForm::addPhoneRow()
{
    return addRow(m_phones, phoneKinds(), ExtendedPhone::Home, QString());
}

// Empties the widgets only; the card itself keeps its values until save() is called.
void CardEditForm::clearFields()
{
    for (auto* rows : { &m_phoneRows, &m_emailRows }) {
        for (const auto& row : qAsConst(*rows))
            row.second->parentWidget()->deleteLater();
        // The frames are deleted only when control returns to the event loop, so the list is
        // emptied now to keep dangling pointers out of later loops.
        rows->clear();
    }
    for (const AddressRow& row : qAsConst(m_addressRows))
        row.kind->parentWidget()->deleteLater();
    m_addressRows.clear();
    // Clearing a line that had text sends textChanged, and the slots do the rest of the reset: an
    // emptied display name no longer counts as typed, and an emptied birthday resets the previous
    // text and the validity.
    for (QLineEdit* line : findChildren<QLineEdit*>())
        line->clear();
}

// Keeps the caller's object, not a copy, so a later save() changes what the caller holds. With a
// null card the form stays empty and save() does nothing.
void CardEditForm::setExtendedPeer(QSharedPointer<ExtendedPeer> peer)
{
    clearFields();
    m_peer = peer;
    // A photo chosen for an earlier card is not carried into this one.
    m_photo = QPixmap();
    m_fallbackAddress = generateEmail();
    if (!peer)
        return;
    // Set before the name fields are filled, because onNameChanged() replaces the picture with a
    // placeholder in any state but 2.
    m_avatarState = peer->hasAvatar() ? 2 : 1;
    m_avatarRemove->setVisible(peer->hasAvatar());
    showAvatar();
    // setText() sends textChanged, so a name that is not empty counts as typed and survives the
    // first and last names set below. If the card has none, "Ann" and "Lee" generate "Ann Lee".
    field(QStringLiteral("lineEditDisplayName"))->setText(peer->getDisplayName());
    field(QStringLiteral("lineEditFirstName"))->setText(peer->getFirstName());
    field(QStringLiteral("lineEditMiddleName"))->setText(peer->getMiddleName());
    field(QStringLiteral("lineEditLastName"))->setText(peer->getLastName());
    field(QStringLiteral("lineEditSuffix"))->setText(peer->getSuffix());
    // Only the date part is read: 19800517T000000 is cut to 19800517 and shown as 17/05/1980. A
    // value that does not parse leaves the field empty.
    const QDate birthday = QDate::fromString(peer->getBirthday().left(8), storedFormat);
    field(QStringLiteral("lineEditBirthday"))
        ->setText(birthday.isValid() ? birthday.toString(displayFormat) : QString());
    field(QStringLiteral("lineEditOrganization"))->setText(peer->getOrganization());
    field(QStringLiteral("lineEditUnit"))->setText(peer->getUnit());
    field(QStringLiteral("lineEditJobTitle"))->setText(peer->getJobTitle());
    field(QStringLiteral("lineEditProfession"))->setText(peer->getProfession());
    field(QStringLiteral("lineEditPostalLabel"))->setText(peer->getPostalLabel());
    field(QStringLiteral("lineEditWebSite"))->setText(peer->getWebSite());
    field(QStringLiteral("lineEditNote"))->setText(peer->note());
    for (const ExtendedPhone& phone : peer->getPhoneList())
        addRow(m_phones, phoneKinds(), phone.getType(), phone.getValue());
    for (const ExtendedEMail& email : peer->getEmailsList())
        addRow(m_emails, emailKinds(), email.getType(), email.getValue());
    for (const ExtendedAddress& address : peer->getAddressesList())
        addAddressRow(address);
    // The e-mail rows exist only from here on, so a placeholder is drawn again with the first
    // address and the final display name.
    onNameChanged();
    // An empty birthday on both the old and the new card sends no textChanged, so this call makes
    // sure the host hears the validity after each load.
    checkValidity();
}

// Wraps the plain contact in a new full card, which peer() returns afterwards. A null contact
// leaves the form as it was.
void CardEditForm::setPeer(QSharedPointer<Peer> peer)
{
    if (!peer)
        return;
    auto card = QSharedPointer<ExtendedPeer>::create(peer->getPeer(), peer->getDisplayName());
    card->addEmail(ExtendedEMail(ExtendedEMail::Home, peer->getPeer()));
    QLineEdit* first = field(QStringLiteral("lineEditFirstName"));
    QLineEdit* last = field(QStringLiteral("lineEditLastName"));
    // While the two name lines are reset, their changes do not reach onNameChanged();
    // setExtendedPeer() calls it once itself at the end. The blockers lift when this method
    // returns.
    const QSignalBlocker blockFirst(first);
    const QSignalBlocker blockLast(last);
    setExtendedPeer(card);
}

void CardEditForm::onDisplayNameChanged(const QString& text)
{
    // A name typed by hand stays while the names change; emptying it gives the generated
    // name back (the flag is cleared, not flipped, so emptying it twice cannot lock it).
    m_displayNameTyped = !text.isEmpty();
    onNameChanged();
}

// Runs for changes of the display name as well as of the first and last names, since the
// placeholder avatar depends on the display name either way.
void CardEditForm::onNameChanged()
{
    if (!m_displayNameTyped) {
        // Empty parts are left out, so a first name alone gives "Ann" without a trailing space.
        QStringList names;
        for (const char* name : { "lineEditFirstName", "lineEditLastName" })
            if (const QString text = field(QString::fromLatin1(name))->text(); !text.isEmpty())
                names << text;
        QLineEdit* display = field(QStringLiteral("lineEditDisplayName"));
        // Without the blocker, setting the generated name would reach onDisplayNameChanged(), be
        // marked as typed and stop following the names.
        const QSignalBlocker blocker(display);
        display->setText(names.join(QLatin1Char(' ')));
    }
    // A photo is left alone. State 0, just after a removal, moves on to the placeholder here.
    if (m_avatarState != 2) {
        m_avatarState = 1;
        showAvatar();
    }
}

// A newly chosen photo wins over the one stored in the card, and a placeholder is drawn when there
// is neither. State, photo and card must therefore be set before the call.
void CardEditForm::showAvatar()
{
    if (m_avatarState == 2 && !m_photo.isNull()) {
        // Scales until the label is covered, then cuts from the top left corner: 800 x 400 becomes
        // 224 x 112, of which the left 112 x 112 are shown.
        m_avatar->setPixmap(m_photo.scaled(m_avatar->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                .copy(QRect(QPoint(0, 0), m_avatar->size())));
    } else if (m_avatarState == 2 && m_peer) {
        m_avatar->setPixmap(ContactAvatar::pixmap(*m_peer, m_avatar->size()));
    } else {
        // The fallback address is made once per load, so redrawing at each keystroke passes the
        // same address.
        const QString address = m_emailRows.isEmpty() ? m_fallbackAddress : m_emailRows.first().second->text();
        m_avatar->setPixmap(ContactAvatar::placeholder(
            address, field(QStringLiteral("lineEditDisplayName"))->text(), m_avatar->size()));
    }
}

// Setting the text from here calls this slot again; the stored previous text is what ends that
// recursion.
void CardEditForm::onBirthdayEdited(const QString& text)
{
    QLineEdit* birthday = field(QStringLiteral("lineEditBirthday"));
    // Typing forward adds the slashes: "17" becomes "17/", "17/05" becomes "17/05/".
    static const QRegularExpression day(QStringLiteral("^\\d{2}$"));
    static const QRegularExpression dayMonth(QStringLiteral("^\\d{2}/\\d{2}$"));
    // The slash is added only when the text has grown. Deleting from "17/" to "17" shrinks it from
    // 3 characters to 2, so the slash stays deleted and the user can go on erasing.
    if (text.size() > m_previousBirthday.size() && (day.match(text).hasMatch() || dayMonth.match(text).hasMatch())) {
        // Stored before setText(), because the nested call then compares "17/" with itself, sees
        // no growth and goes on to checkValidity(). That is why this branch returns without
        // checking.
        m_previousBirthday = text + QLatin1Char('/');
        birthday->setText(m_previousBirthday);
        return;
    }
    m_previousBirthday = text;
    checkValidity();
}

// An empty birthday is valid, but an unfinished one such as "17/05/" is not, so the form turns
// invalid while a date is being typed. The signal is sent on each call, even when the result is
// unchanged.
void CardEditForm::checkValidity()
{
    const QString text = field(QStringLiteral("lineEditBirthday"))->text();
    m_validity = text.isEmpty() || QDate::fromString(text, displayFormat).isValid() ? Valid : Invalid;
    m_dateError->setVisible(m_validity == Invalid);
    Q_EMIT validityChanged(m_validity);
}

// Never enlarges: 800 x 600 is returned as it is, while 4000 x 3000 becomes 1000 x 750 with its
// proportions kept.
QPixmap CardEditForm::fitPhoto(const QPixmap& photo)
{
    if (photo.width() <= maxPhotoSide && photo.height() <= maxPhotoSide)
        return photo;
    return photo.scaled(maxPhotoSide, maxPhotoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A null picture is ignored and leaves the current avatar in place. The photo is kept in full size
// and scaled down only in save().
void CardEditForm::choosePhoto(const QPixmap& photo)
{
    if (photo.isNull())
        return;
    m_photo = photo;
    m_avatarState = 2;
    m_avatarRemove->show();
    showAvatar();
}

void CardEditForm::onAvatarSet()
{
    const QString path = getSelectedFile(this, QString(), QString(), tr("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
    QPixmap photo;
    // An empty path or a file that cannot be read as an image changes nothing.
    if (!path.isEmpty() && photo.load(path))
        choosePhoto(photo);
}

// Affects the form only; the card loses its photo in save(), which sees a state below 2. The state
// has to leave 2 before onNameChanged(), or no placeholder would be drawn.
void CardEditForm::onAvatarRemove()
{
    m_photo = QPixmap();
    m_avatarState = 0;
    m_avatarRemove->hide();
    m_avatar->setPixmap(QPixmap());
    onNameChanged();
}

// Makes eight random letters or digits followed by the domain of the current account. It serves as
// the placeholder's address and, in save(), as the address of a card that has none.
QString CardEditForm::generateEmail() const
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QString local;
    for (int i = 0; i < 8; ++i)
        local += alphabet.at(QRandomGenerator::global()->bounded(alphabet.size()));
    QString user;
    if (auto* agent = AgentManager::instance()->getCurrentAgent())
        if (auto info = agent->getConnectionInfo())
            user = info->getUserName();
    // A user name of the form user@host gives host; one without the sign is used whole. Without an
    // agent the part after the sign is empty.
    const int at = user.indexOf(QLatin1Char('@'));
    return QStringLiteral("%1@%2").arg(local, at < 0 ? user : user.mid(at + 1));
}

// Writes nothing when there is no card or the birthday is invalid, and returns no result, so a
// host that must know has to check validity() first.
void CardEditForm::save()
{
    if (!m_peer)
        return;
    if (m_validity == Invalid) {
        qWarning() << "Save has been requested but input data is not valid!";
        return;
    }
    // Only a photo chosen in this form is encoded. One that came with the card leaves m_photo
    // null, and the stored avatar is then not touched.
    if (m_avatarState == 2 && !m_photo.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        fitPhoto(m_photo).save(&buffer, "PNG");
        m_peer->setAvatar(png.toBase64());
    }
    m_peer->setDisplayName(field(QStringLiteral("lineEditDisplayName"))->text());
    m_peer->setFirstName(field(QStringLiteral("lineEditFirstName"))->text());
    m_peer->setMiddleName(field(QStringLiteral("lineEditMiddleName"))->text());
    m_peer->setLastName(field(QStringLiteral("lineEditLastName"))->text());
    m_peer->setSuffix(field(QStringLiteral("lineEditSuffix"))->text());
    const QDate birthday = QDate::fromString(field(QStringLiteral("lineEditBirthday"))->text(), displayFormat);
    m_peer->setBirthday(birthday.isValid() ? birthday.toString(storedFormat) : QString());
    m_peer->setOrganization(field(QStringLiteral("lineEditOrganization"))->text());
    m_peer->setUnit(field(QStringLiteral("lineEditUnit"))->text());
    m_peer->setJobTitle(field(QStringLiteral("lineEditJobTitle"))->text());
    m_peer->setProfession(field(QStringLiteral("lineEditProfession"))->text());
    m_peer->setPostalLabel(field(QStringLiteral("lineEditPostalLabel"))->text());
    m_peer->setWebSite(field(QStringLiteral("lineEditWebSite"))->text());
    m_peer->setNote(field(QStringLiteral("lineEditNote"))->text());
    // Each list is emptied and rebuilt from the rows, which keeps their order, drops removed
    // entries and prevents duplicates when saving twice.
    m_peer->clearEmailList();
    for (const auto& row : qAsConst(m_emailRows))
        if (!row.second->text().isEmpty())
            m_peer->addEmail(
                ExtendedEMail(ExtendedEMail::Type(qMax(0, row.first->currentData().toInt())), row.second->text()));
    m_peer->clearPhoneList();
    for (const auto& row : qAsConst(m_phoneRows))
        if (!row.second->text().isEmpty())
            m_peer->addPhone(
                ExtendedPhone(ExtendedPhone::Type(qMax(0, row.first->currentData().toInt())), row.second->text()));
    m_peer->clearAddressList();
    for (const AddressRow& row : qAsConst(m_addressRows))
        if (const ExtendedAddress address = row.address(); !address.isEmpty())
            m_peer->addAddress(address);
    // Must follow the rebuilt e-mail list, whose first entry becomes the address of a card without
    // one. An address that is already set stays, even if the e-mails change.
    if (m_peer->getPeer().isEmpty()) {
        const auto emails = m_peer->getEmailsList();
        m_peer->setPeer(emails.isEmpty() ? m_fallbackAddress : emails.first().getValue());
    }
    // States 0 and 1 both mean that there is no photo, so a placeholder is never stored as the
    // card's avatar.
    if (m_avatarState < 2)
        m_peer->clearAvatar();
}

void CardEditForm::showEvent(QShowEvent* event)
{
    // Empty fields show their name dimmed, apart from typed values. The style sheet gives the
    // fields its text colour when they are polished, so the dimmed colour is set after that.
    QColor dim = ThemeManager::instance()->color(ColorName::TxtAlt);
    dim.setAlphaF(0.75);
    for (QLineEdit* line : findChildren<QLineEdit*>()) {
        // The palette is copied only after polishing, and just its placeholder colour is changed,
        // so the style's other colours are kept.
        line->ensurePolished();
        QPalette colours = line->palette();
        colours.setColor(QPalette::PlaceholderText, dim);
        line->setPalette(colours);
    }
    QWidget::showEvent(event);
}

// A plain QWidget subclass does not draw a style sheet's background or border by itself; drawing
// PE_Widget here makes them appear.
void CardEditForm::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
