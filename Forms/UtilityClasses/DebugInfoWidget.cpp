/*
 * Turns contact, mail and storage records into aligned plain-text dumps and shows them one after
 * another in a small read-only window. A setObject() call picks a format() overload, which chains
 * field lines onto a temporary Section and returns the finished text; appendSection() then adds
 * that text at the end of the editor. The static type of the argument selects the overload, so a
 * record is cast where a more general or more specific section is wanted as well. The format()
 * functions are static and touch no widget, so they also work without a window.
 */
#include "Forms/UtilityClasses/DebugInfoWidget.h"

#include "ACL/ACLType.h"
#include "Contacts/Models/ContactsFolderModel.h"
#include "Mail/EMail.h"
#include "Mail/MailboxItem.h"
#include "Storage/StorageFileDirItem.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Contacts/ExtendedPeer.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QVariant>
#include <QtGui/QFontDatabase>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace {

// Converts Qt's UTF-16 text to the std::string that is handed to fmt. The byte count is passed
// explicitly, so a NUL character inside the text does not cut it short.
std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

void Ui_DebugInfoWidget::setupUi(QWidget* widget)
{
    // A name the caller has already set is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("DebugInfoWidget"));
    widget->resize(645, 540);
    widget->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    // Constructing the layout with the widget also installs it there. Qt's parent links own the
    // layout and the editor; the Ui object merely points at them, so destroying it does not delete
    // them.
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(4, 4, 4, 4);
    plainTextEdit = new QPlainTextEdit(widget);
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    // This font lasts only until the DebugInfoWidget constructor puts the system's fixed font in
    // its place.
    QFont font;
    font.setFamily(QStringLiteral("Source Code Pro"));
    plainTextEdit->setFont(font);
    // Wrapped lines would break the label and value columns, so long values scroll sideways
    // instead.
    plainTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    plainTextEdit->setReadOnly(true);
    verticalLayout->addWidget(plainTextEdit);
    retranslateUi(widget);
}

// Sets the title "Form", which the DebugInfoWidget constructor replaces right after setupUi().
// Calling this again later would bring the form's title back.
void Ui_DebugInfoWidget::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("DebugInfoWidget", "Form"));
}

// The title is the first text in the buffer and the other methods append after it. "[ Peer ]" has
// 8 characters, so 72 are left over and 36 "=" stand on either side.
DebugInfoWidget::Section::Section(const QString& title)
{
    m_text = fmt::format("{:=^80}\n", utf8(title));
}

// The value is an argument and not part of the format string, so braces in a subject or a name are
// printed as they are. Returning the section itself allows the calls to be chained.
DebugInfoWidget::Section& DebugInfoWidget::Section::line(const QString& label, const QString& value)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), utf8(value));
    return *this;
}

// Callers cast their counts and ids to qint64 because a plain int converts equally well to qint64
// and to bool, which would make the call ambiguous.
DebugInfoWidget::Section& DebugInfoWidget::Section::line(const QString& label, qint64 value)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), value);
    return *this;
}

// Prints "true" or "false". A bare string literal given as value would land here and not in the
// QString overload, since pointer to bool is a built-in conversion; wrap such text in
// QStringLiteral.
DebugInfoWidget::Section& DebugInfoWidget::Section::line(const QString& label, bool value)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), value);
    return *this;
}

// Prints the pointer's own value in hexadecimal and never reads what it points to, so null is
// accepted and shows as 0x0.
DebugInfoWidget::Section& DebugInfoWidget::Section::address(const QString& label, const void* pointer)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), fmt::ptr(pointer));
    return *this;
}

// Starts a new group inside the same section. "Data" leaves 76 of the 80 columns, so it gets 38
// "-" on either side.
DebugInfoWidget::Section& DebugInfoWidget::Section::subTitle(const QString& title)
{
    m_text += fmt::format("{:-^80}\n", utf8(title));
    return *this;
}

// setupUi() has to run first, because it creates the editor used below and sets the title and font
// that are then overridden.
DebugInfoWidget::DebugInfoWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_DebugInfoWidget>())
{
    ui->setupUi(this);
    // Closing the window also deletes it, so create it with new and do not keep a plain pointer to
    // it past close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Debug Info Display"));
    // The system's monospace font: the dumps are aligned in columns. A bare style hint is
    // not enough where the font matcher ignores hints, so the desktop's fixed font is asked.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui->plainTextEdit->setFont(font);
}

DebugInfoWidget::~DebugInfoWidget() = default;

// Null is handled field by field: the section keeps its full set of lines, with 0x0 as the address
// and empty values. The temporary Section lives until the end of the statement, long enough for
// text() to copy its buffer into the returned string; a stored reference from line() would dangle.
QString DebugInfoWidget::format(QSharedPointer<Peer> peer)
{
    return Section(QStringLiteral("[ Peer ]"))
        .address(QStringLiteral("This"), peer.data())
        .line(QStringLiteral("Peer"), peer ? peer->getPeer() : QString())
        .line(QStringLiteral("Display Name"), peer ? peer->getDisplayName() : QString())
        .text();
}

// A null pointer gives a short section with just the title and a 0x0 address, so the field list
// below can use the pointer without further checks.
QString DebugInfoWidget::format(QSharedPointer<ExtendedPeer> peer)
{
    if (!peer)
        return Section(QStringLiteral("[ ExtendedPeer ]")).address(QStringLiteral("This"), nullptr).text();
    // The avatar is reported merely as present or absent, which keeps image data out of the dump.
    return Section(QStringLiteral("[ ExtendedPeer ]"))
        .address(QStringLiteral("This"), peer.data())
        .line(QStringLiteral("IID"), qint64(peer->iid()))
        .line(QStringLiteral("UID"), qint64(peer->uid()))
        .line(QStringLiteral("Display Name"), peer->getDisplayName())
        .line(QStringLiteral("First Name"), peer->getFirstName())
        .line(QStringLiteral("Middle Name"), peer->getMiddleName())
        .line(QStringLiteral("Last Name"), peer->getLastName())
        .line(QStringLiteral("Avatar?"), !peer->getAvatar().isEmpty())
        .line(QStringLiteral("Suffix"), peer->getSuffix())
        .line(QStringLiteral("Birthday"), peer->getBirthday())
        .line(QStringLiteral("Organization"), peer->getOrganization())
        .line(QStringLiteral("Unit"), peer->getUnit())
        .line(QStringLiteral("Job Title"), peer->getJobTitle())
        .line(QStringLiteral("Profession"), peer->getProfession())
        .line(QStringLiteral("Web Site"), peer->getWebSite())
        .line(QStringLiteral("Postal Label"), peer->getPostalLabel())
        .line(QStringLiteral("Emails"), peer->getEmailListToString())
        .line(QStringLiteral("Phones"), peer->getPhoneListToString())
        .text();
}

// A null item still yields the complete section, and its child count reads 0. The "This" line
// tells the two cases apart: it is 0x0 for a null item and an address for an item without
// children.
QString DebugInfoWidget::format(const ContactFolderItem* item)
{
    return Section(QStringLiteral("[ ContactNodeItem ]"))
        .address(QStringLiteral("This"), item)
        .address(QStringLiteral("Parent"), item ? item->parentItem() : nullptr)
        .line(QStringLiteral("Children size"), qint64(item ? item->children().size() : 0))
        .address(QStringLiteral("Folder"), item ? item->mailbox().data() : nullptr)
        .line(QStringLiteral("Display Name"), item ? item->displayName() : QString())
        .text();
}

// The priority is printed as the enumeration's number, and 0 also stands in for a null item. The
// mailbox appears here by address alone; setObject() appends its fields as a section of their own.
QString DebugInfoWidget::format(const MailboxItem* item)
{
    return Section(QStringLiteral("[ MailboxItem ]"))
        .address(QStringLiteral("This"), item)
        .line(QStringLiteral("Display Name"), item ? item->displayName() : QString())
        .line(QStringLiteral("Full Name"), item ? item->fullName() : QString())
        .line(QStringLiteral("Mailbox Priority"), qint64(item ? int(item->priority()) : 0))
        .address(QStringLiteral("Mailbox Instance"), item ? item->mailbox().data() : nullptr)
        .line(QStringLiteral("Children Size"), qint64(item ? item->children().size() : 0))
        .text();
}

namespace {

// An enumeration through its meta-type: the variant's text, or the number when the type
// has no text form.
template <typename Enum>
QString enumText(Enum value)
{
    const QString text = QVariant::fromValue(value).toString();
    return text.isEmpty() ? QString::number(int(value)) : text;
}

} // namespace

QString DebugInfoWidget::format(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    if (!mailbox)
        return Section(QStringLiteral("[ Mailbox ]")).address(QStringLiteral("Instance"), nullptr).text();
    // Joins the access records into one line: a key "a" with the value "b" adds "a@b; ", and the
    // last separator stays. Without records the ACL value is empty. Both texts go into one arg()
    // call, so a "%2" inside a key is not mistaken for a placeholder.
    QString acl;
    const auto& records = mailbox->getAcl().data();
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        acl += QStringLiteral("%1@%2; ").arg(it.key(), it.value().toQString());
    // The mailbox state is printed as a bare number, while the object state goes through
    // enumText() and shows its name when the type has one. The local and the server UID Next stand
    // on neighbouring lines so that a difference is easy to spot.
    return Section(QStringLiteral("[ Mailbox ]"))
        .address(QStringLiteral("Instance"), mailbox.data())
        .line(QStringLiteral("IID"), qint64(mailbox->getIID()))
        .line(QStringLiteral("UID Next (Local)"), qint64(mailbox->getUidNext()))
        .line(QStringLiteral("UID Next (Server)"), qint64(mailbox->getUidNextServer()))
        .line(QStringLiteral("Loading Index"), qint64(mailbox->getLoadingIndex()))
        .line(QStringLiteral("UID Validity"), qint64(mailbox->getUidValidity()))
        .line(QStringLiteral("Name"), mailbox->fullName())
        .line(QStringLiteral("Unseen count"), qint64(mailbox->getUnseen()))
        .line(QStringLiteral("Messages"), qint64(mailbox->getMessages()))
        .line(QStringLiteral("Mailbox State"), QString::number(int(mailbox->getState())) + QLatin1Char(' '))
        .line(QStringLiteral("Object State"), enumText(mailbox->getObjectState()))
        .line(QStringLiteral("FetchView Name"), mailbox->getFetchViewName())
        .line(QStringLiteral("Rights"), Kestrune::Environment::toQString(mailbox->sharedRights()))
        .line(QStringLiteral("ACL"), acl)
        .text();
}

// One section split by sub-titles into groups, so it is still appended as a single piece. Null is
// answered first, because the chain below reads the email without checks.
QString DebugInfoWidget::format(QSharedPointer<Kestrune::Mail::EMail> email)
{
    if (!email)
        return Section(QStringLiteral("[ Email ]")).address(QStringLiteral("Email Instance"), nullptr).text();
    return Section(QStringLiteral("[ Email ]"))
        .address(QStringLiteral("Email Instance"), email.data())
        .line(QStringLiteral("Mailbox Name"), email->getMailboxName())
        .subTitle(QStringLiteral("Data"))
        .line(QStringLiteral("IID"), qint64(email->getIID()))
        .line(QStringLiteral("UID"), qint64(email->uid()))
        .line(QStringLiteral("Message-ID"), email->getMessageId())
        .subTitle(QStringLiteral("Participants"))
        .line(QStringLiteral("From"), email->getFrom().toString())
        .line(QStringLiteral("To"), email->getTo().toString())
        .line(QStringLiteral("CC"), email->getCc().toString())
        .line(QStringLiteral("BCC"), email->getBcc().toString())
        .line(QStringLiteral("Reply To"), email->replyTo().toString())
        .subTitle(QStringLiteral("Email Content"))
        .line(QStringLiteral("Subject"), email->getSubject())
        .line(QStringLiteral("Content-Type"), email->getContentType())
        .line(QStringLiteral("Priority"), qint64(email->getPriority()))
        .line(QStringLiteral("Size"), qint64(email->size()))
        .subTitle(QStringLiteral("Flags"))
        .line(QStringLiteral("Flags"), email->flagsString())
        .line(QStringLiteral("Delivery Notification?"), email->hasDeliveryNotification())
        .line(QStringLiteral("Read Notification?"), email->hasReadNotification())
        .line(QStringLiteral("Seen?"), email->isSeen())
        .line(QStringLiteral("Flagged?"), email->isFlagged())
        .line(QStringLiteral("Unflagged?"), email->isUnflagged())
        .line(QStringLiteral("Meida?"), email->isMedia())
        .line(QStringLiteral("Answered?"), email->isAnswered())
        .line(QStringLiteral("Redirected?"), email->isRedirected())
        .line(QStringLiteral("Recent?"), email->isRecent())
        .line(QStringLiteral("MDNSent?"), email->isMDNSent())
        .line(QStringLiteral("Calendar?"), email->isCalendarMessage())
        .text();
}

void DebugInfoWidget::setObject(QSharedPointer<Peer> peer)
{
    appendSection(format(peer));
}

// Unlike the other overloads, this one adds nothing to the window for a null item and logs a
// warning instead. The values go in without a Section, so they carry neither title nor labels.
void DebugInfoWidget::setObject(const ContactPeerItem* item)
{
    if (!item) {
        qWarning().noquote() << QStringLiteral("Input argument '%1' equal nullptr!").arg(QStringLiteral("item"));
        return;
    }
    // The list is built in full before the loop starts, so the five values are read before the
    // first one is shown.
    for (const QString& line : { item->peerName(), item->displayName(), item->folderName(),
             QString::number(item->iid()), QString::number(int(item->type())) })
        appendSection(line);
}

void DebugInfoWidget::setObject(QSharedPointer<ExtendedPeer> peer)
{
    appendSection(format(peer));
    // The cast selects the Peer overload; without it the ExtendedPeer section would be printed
    // twice. A null pointer stays null through the cast and gives two sections with a 0x0 address.
    appendSection(format(peer.staticCast<Peer>()));
}

void DebugInfoWidget::setObject(const ContactFolderItem* item)
{
    appendSection(format(item));
    // The null item has already been reported by the section above; it is checked again because
    // mailbox() is called on it.
    if (item && item->mailbox())
        appendSection(format(item->mailbox()));
}

void DebugInfoWidget::setObject(const MailboxItem* item)
{
    appendSection(format(item));
    if (item && item->mailbox())
        appendSection(format(item->mailbox()));
}

void DebugInfoWidget::setObject(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    appendSection(format(mailbox));
}

void DebugInfoWidget::setObject(QSharedPointer<Kestrune::Mail::EMail> email)
{
    appendSection(format(email));
}

// A null peer gives the title alone, without an address line. The avatar hash is reduced to
// whether there is one.
QString DebugInfoWidget::format(QSharedPointer<RosterPeer> peer)
{
    if (!peer)
        return Section(QStringLiteral("[ RosterPeer ]")).text();
    return Section(QStringLiteral("[ RosterPeer ]"))
        .line(QStringLiteral("Status"), qint64(peer->getStatus()))
        .line(QStringLiteral("Stored Status"), qint64(peer->getStoredStatus()))
        .line(QStringLiteral("Status Message"), peer->getStatusMessage())
        .line(QStringLiteral("Has Avatar Hash?"), !peer->getAvatarHash().isEmpty())
        .line(QStringLiteral("Has VCard?"), peer->hasVCard())
        .line(QStringLiteral("Group"), peer->getGroup())
        .line(QStringLiteral("Subscribe Status"), qint64(peer->getSubStatus()))
        .text();
}

QString DebugInfoWidget::format(QSharedPointer<DomainPeer> peer)
{
    Q_UNUSED(peer)
    return Section(QStringLiteral("[ DomainPeer ]")).text();
}

// Null is handled within the chain, so a null item prints a 0x0 address, zero counts, empty texts
// and "false" for the directory flag.
QString DebugInfoWidget::format(const StorageFileDirItem* item)
{
    return Section(QStringLiteral("[ StorageFileDirItem ]"))
        .address(QStringLiteral("Instance"), item)
        .address(QStringLiteral("Parent Instance"), item ? item->parent() : nullptr)
        .line(QStringLiteral("Children"), qint64(item ? item->children().size() : 0))
        .line(QStringLiteral("Display Name: "), item ? item->name() : QString())
        .line(QStringLiteral("Full name"), item ? item->fullName() : QString())
        .line(QStringLiteral("Time Modified"), item ? item->timeModified().toString(Qt::TextDate) : QString())
        .line(QStringLiteral("Is Dir?"), item && item->isDir())
        .line(QStringLiteral("Size"), item ? item->size() : qint64(0))
        .text();
}

QString DebugInfoWidget::format(QSharedPointer<Kestrune::Storage::StorageBase> entry)
{
    if (!entry)
        return Section(QStringLiteral("[ StorageBase ]")).address(QStringLiteral("Instance"), nullptr).text();
    // The password line says whether one is set and does not print it, so the dump can be copied
    // without revealing it. The access list is likewise reduced to its number of entries.
    return Section(QStringLiteral("[ StorageBase ]"))
        .address(QStringLiteral("Instance"), entry.data())
        .address(QStringLiteral("Parent"), entry->parent().data())
        .line(QStringLiteral("Name"), entry->name())
        .line(QStringLiteral("Full name"), entry->fullName())
        .line(QStringLiteral("Access Password"), !entry->accessPwd().isEmpty())
        .line(QStringLiteral("ACL Size"), qint64(entry->acl().size()))
        .line(QStringLiteral("IID"), qint64(entry->iid()))
        .line(QStringLiteral("ObjectState"), enumText(entry->objectState()))
        .text();
}

// Holds just what a file adds to its StorageBase section, which setObject() prints before it. A
// null file shows size 0 and empty times.
QString DebugInfoWidget::format(QSharedPointer<Kestrune::Storage::StorageFile> file)
{
    return Section(QStringLiteral("[ StorageFile ]"))
        .address(QStringLiteral("Instance"), file.data())
        .line(QStringLiteral("Size"), file ? file->size() : qint64(0))
        .line(QStringLiteral("Time Modified"), file ? file->timeModified().toString(Qt::TextDate) : QString())
        .line(QStringLiteral("Time Modified (Local)"),
            file ? file->localTimeModified().toString(Qt::TextDate) : QString())
        .text();
}

QString DebugInfoWidget::format(QSharedPointer<Kestrune::Storage::StorageFileDir> dir)
{
    return Section(QStringLiteral("[ StorageFileDir ]"))
        .address(QStringLiteral("Instance"), dir.data())
        .line(QStringLiteral("Children"), qint64(dir ? dir->getChildren().size() : 0))
        .text();
}

void DebugInfoWidget::setObject(QSharedPointer<RosterPeer> peer)
{
    appendSection(format(peer));
}

void DebugInfoWidget::setObject(const StorageFileDirItem* item)
{
    appendSection(format(item));
    // A null item and an item without a storage entry both end up as a null entry, and the output
    // then stops after the item's own section.
    const auto entry = item ? item->storageBase() : nullptr;
    if (!entry)
        return;
    appendSection(format(entry));
    // dynamicCast() returns null when the entry is of another class, so the directory cast is
    // tried only after the file cast has failed. An entry that is neither keeps just its
    // StorageBase section.
    if (const auto file = entry.dynamicCast<Kestrune::Storage::StorageFile>())
        appendSection(format(file));
    else if (const auto dir = entry.dynamicCast<Kestrune::Storage::StorageFileDir>())
        appendSection(format(dir));
}

// A Section's text ends with a line break and appendPlainText() starts a new paragraph, so a blank
// line separates consecutive sections.
void DebugInfoWidget::appendSection(const QString& text)
{
    ui->plainTextEdit->appendPlainText(text);
}

QString DebugInfoWidget::text() const
{
    return ui->plainTextEdit->toPlainText();
}

void DebugInfoWidget::keyPressEvent(QKeyEvent* event)
{
    // With WA_DeleteOnClose, close() merely schedules the deletion, so the object still exists for
    // the base class call that follows. That call runs for Escape too.
    if (event->key() == Qt::Key_Escape)
        close();
    QWidget::keyPressEvent(event);
}
