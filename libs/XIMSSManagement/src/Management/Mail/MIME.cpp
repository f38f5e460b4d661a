/*
 * Builds the parts of a mail message, translates their type names and searches trees of them. The
 * static factories fill in the fields for uploads, server files, inline pictures, data and
 * references to messages, several of them building on a shorter overload. In MimeCollection, get()
 * and has() run through walk(), which returns copies and stays out of embedded messages unless the
 * type Message is asked for. By contrast, removeOne() and flatten(), on which forEach() rests,
 * work on the stored parts and go into embedded messages too.
 */
#include "Mail/MIME.h"

#include "Mail/EMail.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/MailHelpers.h"
#include "Utils/StringUtils.h"

#include <QDebug>
#include <QMimeDatabase>
#include <QUrl>

namespace Kestrune::Mail {

namespace {

// One row of the table that serves both directions: subtype to name and, with exceptions, name to
// subtype.
struct SubtypeText
{
    MimeSubtype subtype;
    const char* written;
};

// The names of Signed, Pkcs7Signature, Pkcs7Mime and VoiceMessage are for writing only:
// subtypeFromString() knows other spellings for these and skips their rows.
constexpr SubtypeText kSubtypeTexts[] = {
    { MimeSubtype::Data, "data" },
    { MimeSubtype::Plain, "plain" },
    { MimeSubtype::Html, "html" },
    { MimeSubtype::Mixed, "mixed" },
    { MimeSubtype::Alternative, "alternative" },
    { MimeSubtype::Signed, "signedSubtype" },
    { MimeSubtype::Pkcs7Signature, "pkcs7Signature" },
    { MimeSubtype::Pkcs7Mime, "pkcs7Mime" },
    { MimeSubtype::Rfc822, "rfc822" },
    { MimeSubtype::VoiceMessage, "voicemail" },
    { MimeSubtype::Calendar, "calendar" },
    { MimeSubtype::VellixXml, "vellix+xml" },
    { MimeSubtype::MaerluneXml, "maerlune+xml" },
    { MimeSubtype::DeliveryStatus, "delivery-status" },
    { MimeSubtype::Report, "report" },
    { MimeSubtype::Rfc822Headers, "rfc822-headers" },
    { MimeSubtype::DispositionNotification, "disposition-notification" },
    { MimeSubtype::Related, "related" },
    { MimeSubtype::AttachmentLink, "attachmentlink" },
    { MimeSubtype::Rtf, "rtf" },
    { MimeSubtype::Png, "png" },
};

// The usual entry test for walk(): it keeps a search within the mail itself and out of the
// messages embedded in it.
bool notMessage(const MIME& part)
{
    return part.type() != MimeType::Message;
}

} // namespace

// Factories -----------------------------------------------------------------

MIME::MIME(const QString& uploadId, const QString& fileName, MimeSubtype subtype)
    : m_type(MimeType::Application)
    , m_subtype(subtype)
    , m_uploadName(fileName)
    , m_disposition(QStringLiteral("attachment"))
    , m_dispositionName(fileName)
    , m_uploadID(uploadId)
{
}

// Size, disposition and names keep their defaults here; the longer asData() overloads fill them in
// afterwards.
MIME::MIME(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset)
    : m_type(type)
    , m_subtype(subtype)
    , m_value(value)
    , m_charset(charset)
{
}

// A null message is allowed, as asForwardedEmail() does the work and handles it.
MIME::MIME(const QSharedPointer<EMail>& email)
    : MIME(asForwardedEmail(email))
{
}

MIME MIME::asFile(const QString& uploadId, const QString& fileName, MimeSubtype subtype)
{
    return MIME(uploadId, fileName, subtype);
}

// The subtype is Data whatever the file name's extension says; nothing is looked up here.
MIME MIME::asFile(const QString& uploadId, const QString& fileName, qint64 size)
{
    MIME part(uploadId, fileName, MimeSubtype::Data);
    part.m_estimatedSize = size;
    return part;
}

MIME MIME::asFile(const QString& uploadId, const QString& fileName, const QString& serverPath, qint64 size)
{
    MIME part = asFile(uploadId, fileName, size);
    part.m_serverFilePath = serverPath;
    return part;
}

MIME MIME::asStorageFile(const QString& serverPath, const QString& fileName, qint64 size)
{
    // The caller has no upload ID to give: the field gets a fixed one-character text, so it is not
    // empty, and the server path names the file.
    MIME part = asFile(QString(QChar(0x0001)), fileName, size);
    part.m_serverFilePath = serverPath;
    return part;
}

MIME MIME::asInlineFile(const QString& uploadId, const QString& fileName, int size)
{
    MIME part;
    // The type is set without a look at the file name, so the caller has to pass a picture.
    part.m_type = MimeType::Image;
    part.m_subtype = MimeSubtype::Data;
    part.m_disposition = QStringLiteral("inline");
    part.m_dispositionName = fileName;
    part.m_uploadName = fileName;
    part.m_uploadID = uploadId;
    part.m_estimatedSize = size;
    // The random digits keep apart the content IDs of two pictures with the same file name:
    // "logo.png" becomes "logo.png@" and 13 digits.
    part.m_contentID = fileName + QLatin1Char('@') + StringUtils::generateRandomDigitString(13);
    return part;
}

MIME MIME::asData(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset)
{
    return MIME(type, subtype, value, charset);
}

MIME MIME::asData(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset, qint64 size,
    const QString& disposition, const QString& dispositionName)
{
    MIME part(type, subtype, value, charset);
    part.m_estimatedSize = size;
    part.m_disposition = disposition;
    part.m_dispositionName = dispositionName;
    return part;
}

// Builds on the overload above and adds what places the part within a stored message: part ID,
// content ID, folder and upload ID.
MIME MIME::asData(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset, qint64 size,
    const QString& disposition, const QString& dispositionName, const QString& partId, const QString& contentId,
    const QString& folderName, const QString& uploadId)
{
    MIME part = asData(type, subtype, value, charset, size, disposition, dispositionName);
    part.m_partID = partId;
    part.m_contentID = contentId;
    part.m_folderName = folderName;
    part.m_uploadID = uploadId;
    return part;
}

// For a message reference m_uploadID holds the message's UID as text, 57 becoming "57", and
// m_folderName the view name of its folder. A null pointer gives a part with only type and subtype
// set.
MIME MIME::asForwardedEmail(const QSharedPointer<EMail>& email)
{
    MIME part;
    part.m_type = MimeType::Message;
    part.m_subtype = MimeSubtype::Rfc822;
    if (email.isNull()) {
        return part;
    }
    part.m_dispositionName = AppUtils::MailHelpers::fwdAttachmentName(*email);
    part.m_folderName = Mailbox::fetchViewName(email->getMailboxName());
    part.m_uploadID = QString::number(email->uid());
    return part;
}

// Folder and UID are replaced to name the given message; content, children and part ID come over
// from the source unchanged.
MIME MIME::asCopyMime(const QString& folderName, int uid, const MIME& source)
{
    MIME part = source;
    part.m_folderName = folderName;
    part.m_uploadID = QString::number(uid);
    return part;
}

// Type and subtype keep their defaults: the part only tells where its content is, by folder, UID
// and part ID.
MIME MIME::createCopyMime(const QString& partId, const QString& folderName, int uid)
{
    MIME part;
    part.m_partID = partId;
    part.m_folderName = folderName;
    part.m_uploadID = QString::number(uid);
    return part;
}

// Predicates ----------------------------------------------------------------

bool MIME::isAttachment() const
{
    // Mail headers may write the disposition in upper or lower case, so "Attachment" counts as
    // well.
    return m_disposition.compare(QLatin1String("attachment"), Qt::CaseInsensitive) == 0;
}

bool MIME::isInline() const
{
    return m_disposition.compare(QLatin1String("inline"), Qt::CaseInsensitive) == 0;
}

// Whatever is not text, multipart or message counts as a file, even an inline picture. Those three
// need the attachment disposition, apart from a text part that is an attachment link.
bool MIME::isFile() const
{
    if (m_type != MimeType::Text && m_type != MimeType::Multipart && m_type != MimeType::Message) {
        return true;
    }
    if (isAttachment()) {
        return true;
    }
    return m_type == MimeType::Text && m_subtype == MimeSubtype::AttachmentLink;
}

QString MIME::fileName() const
{
    if (m_type == MimeType::Text && m_subtype == MimeSubtype::AttachmentLink) {
        // The value of a link part is a percent-encoded URL, decoded before the name is taken from
        // it: "my%20file.pdf" is read as "my file.pdf".
        const QString url = QUrl::fromPercentEncoding(m_value.trimmed());
        return AppUtils::FileSystem::getOnlyPathName(url, QLatin1Char('/'));
    }
    return m_dispositionName;
}

// Children and m_contentID are left out of the comparison. Two parts made by asInlineFile() from
// the same arguments are therefore equal despite their random content IDs.
bool MIME::equal(const MIME& other) const
{
    return m_type == other.m_type && m_subtype == other.m_subtype && m_value == other.m_value
        && m_charset == other.m_charset && m_uploadName == other.m_uploadName && m_disposition == other.m_disposition
        && m_dispositionName == other.m_dispositionName && m_serverFilePath == other.m_serverFilePath
        && m_folderName == other.m_folderName && m_uploadID == other.m_uploadID && m_partID == other.m_partID
        && m_estimatedSize == other.m_estimatedSize;
}

void MIME::clear()
{
    // The assignment below resets the children along with the other fields, so they are set aside
    // first and put back afterwards.
    MimeCollection children = m_children;
    *this = MIME();
    m_children = children;
}

// Texts ---------------------------------------------------------------------

QString MIME::typeToString(MimeType type)
{
    switch (type) {
    case MimeType::Text:
        return QStringLiteral("text");
    case MimeType::Image:
        return QStringLiteral("image");
    case MimeType::Audio:
        return QStringLiteral("audio");
    case MimeType::Video:
        return QStringLiteral("video");
    case MimeType::Application:
        return QStringLiteral("application");
    case MimeType::Message:
        return QStringLiteral("message");
    case MimeType::Multipart:
        return QStringLiteral("multipart");
    default:
        return QLatin1String("");
    }
}

QString MIME::subtypeToString(MimeSubtype subtype)
{
    for (const SubtypeText& entry : kSubtypeTexts) {
        if (entry.subtype == subtype) {
            return QString::fromLatin1(entry.written);
        }
    }
    // A subtype without a row in the table, such as OctetStream, ends here.
    return QLatin1String("");
}

// Tries the values from 1 up to Multipart against typeToString(), so that the names stand in one
// place. This needs Multipart to stay the highest enumerator: a type numbered above it would not
// be found. Case matters: "TEXT" gives None.
MimeType MIME::typeFromString(const QString& text)
{
    for (int value = 1; value <= static_cast<int>(MimeType::Multipart); ++value) {
        if (typeToString(static_cast<MimeType>(value)) == text) {
            return static_cast<MimeType>(value);
        }
    }
    return MimeType::None;
}

MimeSubtype MIME::subtypeFromString(const QString& text)
{
    // Spellings that differ from the table's are answered first, among them the "x-" forms that
    // some mail programs write.
    if (text == QLatin1String("signed")) {
        return MimeSubtype::Signed;
    }
    if (text == QLatin1String("pkcs7-signature") || text == QLatin1String("x-pkcs7-signature")) {
        return MimeSubtype::Pkcs7Signature;
    }
    if (text == QLatin1String("pkcs7-mime") || text == QLatin1String("x-pkcs7-mime")) {
        return MimeSubtype::Pkcs7Mime;
    }
    if (text == QLatin1String("voice-message")) {
        return MimeSubtype::VoiceMessage;
    }
    if (text == QLatin1String("octet-stream")) {
        return MimeSubtype::OctetStream;
    }
    for (const SubtypeText& entry : kSubtypeTexts) {
        const MimeSubtype s = entry.subtype;
        // These subtypes were dealt with above. Their table spellings are not accepted, so
        // "signedSubtype" gives None and not Signed.
        if (s == MimeSubtype::Signed || s == MimeSubtype::Pkcs7Signature || s == MimeSubtype::Pkcs7Mime
            || s == MimeSubtype::VoiceMessage) {
            continue;
        }
        if (text == QLatin1String(entry.written)) {
            return s;
        }
    }
    return MimeSubtype::None;
}

void MIME::mimeTypeFrom(const QString& fileName, QString& type, QString& subtype)
{
    // The fallback is set first, so both outputs hold a value even if the lookup yields nothing
    // usable.
    type = QStringLiteral("application");
    subtype = QStringLiteral("data");
    static const QMimeDatabase database;
    const QMimeType mime = database.mimeTypeForFile(fileName, QMimeDatabase::MatchDefault);
    // A name Qt cannot place still gives a valid type, application/octet-stream, which replaces
    // the fallback. "report.pdf" gives "application" and "pdf".
    if (mime.isValid()) {
        const QStringList parts = mime.name().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() == 2) {
            type = parts.at(0);
            subtype = parts.at(1);
        }
    }
}

// MimeCollection --------------------------------------------------------------

MimeCollection MimeCollection::walk(const std::function<bool(const MIME&)>& enter,
    const std::function<bool(const MIME&)>& match, bool stopAtFirst) const
{
    MimeCollection result;
    // Holds pointers into the stored tree, not copies, so nothing may change the tree while the
    // walk runs, the two callbacks included.
    QVector<const MIME*> stack;
    for (const MIME& part : *this) {
        // The entry test comes before the match: a part it refuses is neither compared nor
        // searched below.
        if (enter(part)) {
            stack.append(&part);
        }
    }
    while (!stack.isEmpty()) {
        // Last in, first out: for A with children A1 and A2, followed by B, the order is B, A, A2,
        // A1. With stopAtFirst the single result is the first match in that order, not the first
        // in the mail.
        const MIME* part = stack.takeLast();
        for (const MIME& child : part->children()) {
            if (enter(child)) {
                stack.append(&child);
            }
        }
        if (match(*part)) {
            result.append(*part);
            if (stopAtFirst) {
                break;
            }
        }
    }
    return result;
}

MimeCollection MimeCollection::get(MimeType type) const
{
    // Embedded messages are entered only when messages are sought; nested ones are then found at
    // any depth.
    const auto enter = [type](const MIME& part) { return type == MimeType::Message || notMessage(part); };
    return walk(
        enter, [type](const MIME& part) { return part.type() == type; }, false);
}

// Message parts are not entered, so asking for Rfc822 here finds no part of type Message; the
// overload that also takes the type does.
MimeCollection MimeCollection::get(MimeSubtype subtype) const
{
    return walk(
        notMessage, [subtype](const MIME& part) { return part.subtype() == subtype; }, false);
}

MimeCollection MimeCollection::get(MimeType type, MimeSubtype subtype) const
{
    const auto enter = [type](const MIME& part) { return type == MimeType::Message || notMessage(part); };
    return walk(
        enter, [type, subtype](const MIME& part) { return part.type() == type && part.subtype() == subtype; }, false);
}

MimeCollection MimeCollection::get(const std::function<bool(const MIME&)>& predicate) const
{
    return walk(notMessage, predicate, false);
}

// Walks the whole tree, as only a second match shows that an ID is not unique. No match and
// several matches both give a default MIME and a log entry. An embedded message, or a part inside
// one, counts as not found.
MIME MimeCollection::get(const QString& partId) const
{
    const MimeCollection found = get([&partId](const MIME& part) { return part.partID() == partId; });
    if (found.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Can`t find Mime with partID ") + partId;
        return MIME();
    }
    if (found.size() > 1) {
        qCritical().noquote() << QStringLiteral("PartID ") + partId + QStringLiteral(" is not unique");
        return MIME();
    }
    return found.first();
}

// Follows the same entry rule as get() for a type, but ends at the first match, so at most one
// part is copied.
bool MimeCollection::has(MimeType type) const
{
    const auto enter = [type](const MIME& part) { return type == MimeType::Message || notMessage(part); };
    return !walk(
        enter, [type](const MIME& part) { return part.type() == type; }, true)
                .isEmpty();
}

bool MimeCollection::has(MimeSubtype subtype) const
{
    return !walk(
        notMessage, [subtype](const MIME& part) { return part.subtype() == subtype; }, true)
                .isEmpty();
}

bool MimeCollection::has(MimeType type, MimeSubtype subtype) const
{
    const auto enter = [type](const MIME& part) { return type == MimeType::Message || notMessage(part); };
    return !walk(
        enter, [type, subtype](const MIME& part) { return part.type() == type && part.subtype() == subtype; }, true)
                .isEmpty();
}

bool MimeCollection::has(const std::function<bool(const MIME&)>& predicate) const
{
    return !walk(notMessage, predicate, true).isEmpty();
}

// Compares the top level first, then the levels below, and removes a single part even when several
// are equal.
bool MimeCollection::removeOne(const MIME& part)
{
    for (int i = 0; i < size(); ++i) {
        if (at(i) == part) {
            remove(i);
            return true;
        }
    }
    QVector<MimeCollection*> stack;
    for (MIME& top : *this) {
        stack.append(&top.children());
    }
    while (!stack.isEmpty()) {
        MimeCollection* children = stack.takeLast();
        for (int i = 0; i < children->size(); ++i) {
            if (children->at(i) == part) {
                children->remove(i);
                return true;
            }
        }
        // Deeper levels are queued only after this one has been compared in full, so no removal
        // shifts elements that pointers on the stack refer to.
        for (MIME& child : *children) {
            stack.append(&child.children());
        }
    }
    return false;
}

// The pointers refer to the stored parts, so a change made through them changes the tree. They
// hold only until a part is added or removed. The order is that of walk().
QVector<MIME*> MimeCollection::flatten()
{
    QVector<MIME*> result;
    QVector<MIME*> stack;
    for (MIME& part : *this) {
        stack.append(&part);
    }
    while (!stack.isEmpty()) {
        MIME* part = stack.takeLast();
        for (MIME& child : part->children()) {
            stack.append(&child);
        }
        result.append(part);
    }
    return result;
}

void MimeCollection::forEach(const std::function<void(MIME&)>& function)
{
    // The list is complete before the first call. The function may change a part's fields but must
    // not add or remove parts, since pointers still waiting in the list could then refer to moved
    // or destroyed elements.
    for (MIME* part : flatten()) {
        function(*part);
    }
}

} // namespace Kestrune::Mail
