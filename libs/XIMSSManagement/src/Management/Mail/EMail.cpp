/*
 * Holds one mail message's headers, flags, MIME parts and the texts derived from them, guarded by
 * a recursive lock per message. The parts are the source: the attachment list and the plain-text
 * preview are worked out from them, and appendMime() and replaceMime() finish with
 * rebuildDetails() so that the derived data follows. Fresh data is merged in by two routes:
 * copyHeaders() takes the header side of another message, adoptDetails() the body side. Methods
 * call one another with the lock held, which is why it must be recursive. The copy, merge and
 * compare methods list fields by hand, so a new field has to be considered in copyFrom(),
 * adoptDetails(), copyHeaders() and equal().
 */
#include "Mail/EMail.h"

#include "Mail/HtmlPlainText.h"
#include "Mail/MailModelHelpers.h"
#include "Mail/MessageTag.h"
#include "Utils/DateUtils.h"
#include "Utils/FileSystemUtils.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <functional>

namespace Kestrune::Mail {

namespace {

using Locker = QMutexLocker;

/// Locks two messages, the one at the lower address first.
class PairLocker
{
public:
    // The order depends on the addresses and not on the arguments: if one thread runs a.equal(b)
    // while another runs b.equal(a), both go for the same mutex first, so neither can hold one
    // lock while waiting for the other. Given the same mutex twice, it locks it twice, which a
    // recursive mutex allows.
    PairLocker(QRecursiveMutex& a, QRecursiveMutex& b)
        : m_first(&a < &b ? &a : &b)
        , m_second(&a < &b ? &b : &a)
    {
        m_first->lock();
        m_second->lock();
    }
    ~PairLocker()
    {
        // Released in the reverse order of locking.
        m_second->unlock();
        m_first->unlock();
    }

private:
    // Borrowed pointers: both messages must outlive the locker.
    QRecursiveMutex* m_first;
    QRecursiveMutex* m_second;
};

// Decodes the bytes before the first NUL, or the whole value when there is none: "abc\0xyz" gives
// "abc". A null value gives a null string.
QString utf8UpToNul(const QByteArray& value)
{
    if (value.isNull()) {
        return QString();
    }
    const int nul = value.indexOf('\0');
    return QString::fromUtf8(nul >= 0 ? value.left(nul) : value);
}

/// The attachment name of a message held as XML in a part's value: its sender and
/// subject, read from the headers before its first part.
QString forwardedMailName(const QByteArray& value)
{
    const int nul = value.indexOf('\0');
    // The text is cut at the first NUL because what follows is not part of the XML.
    QXmlStreamReader xml(nul >= 0 ? value.left(nul) : value);
    Address from;
    QString subject;
    // Counts open elements: the message element is at depth 1 and its headers at depth 2. A From
    // or Subject nested deeper is skipped, so it can't be taken for the message's own header.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        ++depth;
        if (depth == 1) {
            continue; // the message element
        }
        const QStringRef name = xml.name();
        // Stops at the first part, which spares parsing the bodies and keeps the headers of
        // messages nested inside from being read. On malformed XML atEnd() turns true as well, and
        // the name is made from what was read so far.
        if (name == QLatin1String("MIME")) {
            break;
        }
        if (depth == 2 && name == QLatin1String("From")) {
            // The attribute has to be fetched before readElementText(), which moves the reader on
            // to the end tag.
            const QString realName = xml.attributes().value(QLatin1String("realName")).toString();
            from = Address(xml.readElementText(QXmlStreamReader::IncludeChildElements), realName);
            // readElementText() has consumed the end tag, so the loop won't see it and the depth
            // is lowered here. Without this a Subject after From would be counted at depth 3 and
            // missed.
            --depth;
        } else if (depth == 2 && name == QLatin1String("Subject")) {
            subject = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            --depth;
        }
    }
    return AppUtils::MailHelpers::fwdAttachmentName(from.toString(), subject);
}

// Turns a run of two or more whitespace characters, or a lone line feed, into one blank and trims
// the ends: "a\r\n  b\nc" becomes "a b c". A single tab between words stays as it is. The pattern
// is static so that it is compiled once.
QString oneLine(const QString& text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s{2,}|\\n"));
    QString result = text;
    result.replace(spaces, QStringLiteral(" "));
    return result.trimmed();
}

} // namespace

EMail::EMail() = default;

EMail::EMail(const Address& from)
    : m_from(from)
{
}

EMail::EMail(const QString& mailboxName, const Address& from)
    : m_mailboxName(mailboxName)
    , m_from(from)
{
}

EMail::EMail(const EMail& other)
{
    // Locking the source is enough, as no other thread can know the new object yet.
    Locker locker(&other.m_lock);
    copyFrom(other, false);
}

EMail& EMail::operator=(const EMail& other)
{
    if (this == &other) {
        return *this;
    }
    // Both messages stay locked for the whole copy, so a reader on another thread can't see half
    // of the old fields and half of the new.
    PairLocker locker(m_lock, other.m_lock);
    copyFrom(other, false);
    return *this;
}

EMail::~EMail() = default;

// The source stays locked until the copy is complete, so the fields belong to one moment. The copy
// needs no lock because it hasn't been handed out yet.
QSharedPointer<EMail> EMail::snapshot() const
{
    Locker locker(&m_lock);
    auto copy = QSharedPointer<EMail>::create(m_from);
    copy->copyFrom(*this, true);
    return copy;
}

// The caller must hold the lock of the source, and that of this message if other threads can reach
// it. The mutex itself is not copied: each message keeps its own.
void EMail::copyFrom(const EMail& other, bool withTransient)
{
    m_iid = other.m_iid;
    m_uid = other.m_uid;
    m_priority = other.m_priority;
    m_size = other.m_size;
    m_details = other.m_details;
    m_subject = other.m_subject;
    m_plainText = other.m_plainText;
    m_date = other.m_date;
    m_contentType = other.m_contentType;
    m_mailboxName = other.m_mailboxName;
    m_messageId = other.m_messageId;
    m_files = other.m_files;
    m_deliveryNotification = other.m_deliveryNotification;
    m_readNotification = other.m_readNotification;
    m_mimes = other.m_mimes;
    m_from = other.m_from;
    m_sender = other.m_sender;
    m_otherFrom = other.m_otherFrom;
    m_to = other.m_to;
    m_replyTo = other.m_replyTo;
    m_cc = other.m_cc;
    m_bcc = other.m_bcc;
    m_flags = other.m_flags;
    m_customFlags = other.m_customFlags;
    m_requestType = other.m_requestType;
    m_sharedUrl = other.m_sharedUrl;
    m_objectState = other.m_objectState;
    m_recallMessageId = other.m_recallMessageId;
    // Without withTransient these five fields are left alone: a newly constructed copy has their
    // defaults, an assigned one its previous values.
    if (withTransient) {
        m_encrypted = other.m_encrypted;
        m_decrypted = other.m_decrypted;
        m_references = other.m_references;
        m_inReplyTo = other.m_inReplyTo;
        m_delay = other.m_delay;
    }
}

// Moves the texts and collections out of the parsed message, so the caller must not rely on its
// contents afterwards. The local id, UID, mailbox name, message id, priority, size and
// delivery-notification mark are not taken over either. The plain text is replaced even when the
// parsed one is empty, so it should have been generated before the call.
void EMail::adoptDetails(EMail&& parsed)
{
    if (this == &parsed) {
        return;
    }
    PairLocker locker(m_lock, parsed.m_lock);
    m_details = std::move(parsed.m_details);
    m_plainText = std::move(parsed.m_plainText);
    m_subject = std::move(parsed.m_subject);
    m_date = parsed.m_date;
    m_contentType = std::move(parsed.m_contentType);
    m_files = std::move(parsed.m_files);
    m_readNotification = parsed.m_readNotification;
    m_mimes = std::move(parsed.m_mimes);
    m_from = std::move(parsed.m_from);
    m_sender = std::move(parsed.m_sender);
    m_otherFrom = std::move(parsed.m_otherFrom);
    m_to = std::move(parsed.m_to);
    m_replyTo = std::move(parsed.m_replyTo);
    m_cc = std::move(parsed.m_cc);
    m_bcc = std::move(parsed.m_bcc);
    m_requestType = parsed.m_requestType;
    m_sharedUrl = std::move(parsed.m_sharedUrl);
    m_recallMessageId = std::move(parsed.m_recallMessageId);
    m_encrypted = parsed.m_encrypted;
    m_decrypted = parsed.m_decrypted;
    m_references = std::move(parsed.m_references);
    m_inReplyTo = std::move(parsed.m_inReplyTo);
    m_delay = parsed.m_delay;
}

// Plain accessors -------------------------------------------------------------

#define EMAIL_GET(Type, name, member)                                                                                  \
    Type EMail::name() const                                                                                           \
    {                                                                                                                  \
        Locker locker(&m_lock);                                                                                        \
        return member;                                                                                                 \
    }
// The getters build their return value before the locker is destroyed, so the copy is made under
// the lock. The setters store one field and do nothing else.
#define EMAIL_SET(Type, name, member)                                                                                  \
    void EMail::name(Type value)                                                                                       \
    {                                                                                                                  \
        Locker locker(&m_lock);                                                                                        \
        member = value;                                                                                                \
    }

// Fields whose setter does more than store a value, such as the date, the delay and the request
// type, get just a getter here and a written-out setter elsewhere. setMimes() replaces the parts
// alone: the details, attachment list and plain text keep their old contents until they are
// rebuilt.
EMAIL_GET(int, getIID, m_iid)
EMAIL_SET(int, setIID, m_iid)
EMAIL_GET(int, uid, m_uid)
EMAIL_SET(int, setUID, m_uid)
EMAIL_GET(EMail::Priority, getPriority, m_priority)
EMAIL_SET(Priority, setPriority, m_priority)
EMAIL_GET(int, size, m_size)
EMAIL_SET(int, setSize, m_size)
EMAIL_GET(QString, getDetails, m_details)
EMAIL_GET(QString, getSubject, m_subject)
EMAIL_SET(const QString&, setSubject, m_subject)
EMAIL_GET(QString, getPlainText, m_plainText)
EMAIL_SET(const QString&, setPlainText, m_plainText)
EMAIL_GET(QDateTime, dateTime, m_date)
EMAIL_GET(QString, getContentType, m_contentType)
EMAIL_SET(const QString&, setContentType, m_contentType)
EMAIL_GET(QString, getMailboxName, m_mailboxName)
EMAIL_SET(const QString&, setMailboxName, m_mailboxName)
EMAIL_GET(QString, getMessageId, m_messageId)
EMAIL_SET(const QString&, setMessageId, m_messageId)
EMAIL_GET(EMail::Files, getFiles, m_files)
EMAIL_SET(const Files&, setFiles, m_files)
EMAIL_GET(bool, hasDeliveryNotification, m_deliveryNotification)
EMAIL_SET(bool, setDeliveryNotification, m_deliveryNotification)
EMAIL_GET(bool, hasReadNotification, m_readNotification)
EMAIL_SET(bool, setReadNotification, m_readNotification)
EMAIL_GET(MimeCollection, getMIME, m_mimes)
EMAIL_SET(const MimeCollection&, setMimes, m_mimes)
EMAIL_GET(bool, isEncrypted, m_encrypted)
EMAIL_GET(bool, isDecrypted, m_decrypted)
EMAIL_GET(Address, getFrom, m_from)
EMAIL_SET(const Address&, setFrom, m_from)
EMAIL_GET(Address, sender, m_sender)
EMAIL_SET(const Address&, setSender, m_sender)
EMAIL_GET(AddressCollection, otherFrom, m_otherFrom)
EMAIL_SET(const AddressCollection&, setOtherFrom, m_otherFrom)
EMAIL_GET(AddressCollection, getTo, m_to)
EMAIL_GET(AddressCollection, getCc, m_cc)
EMAIL_GET(AddressCollection, getBcc, m_bcc)
EMAIL_GET(AddressCollection, replyTo, m_replyTo)
EMAIL_SET(const AddressCollection&, setTo, m_to)
EMAIL_SET(const AddressCollection&, setCc, m_cc)
EMAIL_SET(const AddressCollection&, setBcc, m_bcc)
EMAIL_SET(const AddressCollection&, setReplyTo, m_replyTo)
EMAIL_GET(EMailFlags, getFlags, m_flags)
EMAIL_SET(const EMailFlags&, setFlags, m_flags)
EMAIL_GET(QStringList, customFlags, m_customFlags)
EMAIL_GET(QStringList, references, m_references)
EMAIL_SET(const QStringList&, setReferences, m_references)
EMAIL_GET(QStringList, inReplyTo, m_inReplyTo)
EMAIL_SET(const QStringList&, setInReplyTo, m_inReplyTo)
EMAIL_GET(int, requestType, m_requestType)
EMAIL_GET(QString, sharedUrl, m_sharedUrl)
EMAIL_GET(Kestrune::Environment::ObjectState, getObjectState, m_objectState)
EMAIL_SET(const Kestrune::Environment::ObjectState&, setObjectState, m_objectState)
EMAIL_GET(QString, recallMessageId, m_recallMessageId)
EMAIL_SET(const QString&, setRecallMessageId, m_recallMessageId)
EMAIL_GET(QDateTime, delay, m_delay)

#undef EMAIL_GET
#undef EMAIL_SET

MimeCollection& EMail::getMIME()
{
    // The lock covers no more than this return. Changes made through the reference don't reach the
    // details, the attachment list or the plain text until rebuildDetails() is called.
    Locker locker(&m_lock);
    return m_mimes;
}

QString EMail::getAnnotation() const
{
    Locker locker(&m_lock);
    return m_plainText.left(200);
}

void EMail::setDateTime(const QDateTime& date)
{
    Locker locker(&m_lock);
    // A null date is stored as null without going through the conversion.
    m_date = date.isNull() ? QDateTime() : AppUtils::Date::ConvertToLocalTimeZone(date);
}

void EMail::setDelay(const QDateTime& delay)
{
    Locker locker(&m_lock);
    // Null means no delay, and hasDelay() tests for exactly that, so it must not pass through the
    // conversion.
    m_delay = delay.isNull() ? QDateTime() : AppUtils::Date::ConvertToLocalTimeZone(delay);
}

bool EMail::hasDelay() const
{
    Locker locker(&m_lock);
    return !m_delay.isNull();
}

void EMail::setFrom(const QString& userName, const QString& realName)
{
    setFrom(Address(userName, realName));
}

void EMail::setTo(const QString& to)
{
    // The text is parsed before the lock is taken. An empty or unreadable text leaves the old
    // recipients in place, so clearing them takes the collection form with an empty collection.
    // The Cc, Bcc and Reply-To forms work the same way.
    const AddressCollection parsed = AddressCollection::convertFrom(to);
    if (!parsed.isEmpty()) {
        setTo(parsed);
    }
}

void EMail::setCc(const QString& cc)
{
    const AddressCollection parsed = AddressCollection::convertFrom(cc);
    if (!parsed.isEmpty()) {
        setCc(parsed);
    }
}

void EMail::setBcc(const QString& bcc)
{
    const AddressCollection parsed = AddressCollection::convertFrom(bcc);
    if (!parsed.isEmpty()) {
        setBcc(parsed);
    }
}

void EMail::setReplyTo(const QString& replyTo)
{
    const AddressCollection parsed = AddressCollection::convertFrom(replyTo);
    if (!parsed.isEmpty()) {
        setReplyTo(parsed);
    }
}

// Flags -----------------------------------------------------------------------

QString EMail::flagsString() const
{
    Locker locker(&m_lock);
    // Both kinds of flag are read under one lock, so the text can't mix old flags with new custom
    // flags.
    return flagsToString(m_flags, m_customFlags);
}

void EMail::addFlags(const EMailFlags& flags)
{
    Locker locker(&m_lock);
    m_flags |= flags;
}

void EMail::removeFlags(const EMailFlags& flags)
{
    Locker locker(&m_lock);
    m_flags &= ~flags;
}

void EMail::addFlag(const EMailFlag& flag)
{
    Locker locker(&m_lock);
    m_flags |= flag;
}

void EMail::setFlagsString(const QString& text)
{
    Locker locker(&m_lock);
    // The custom flags are updated by the same call and under the same lock as the flags, so other
    // threads see both change together.
    m_flags = flagsFromString(text, m_customFlags);
}

bool EMail::hasCustomFlag(const MessageTag& tag) const
{
    if (!tag.isValid()) {
        return false;
    }
    Locker locker(&m_lock);
    // Case is ignored: a stored "Work" answers for a tag named "work".
    return m_customFlags.contains(tag.name(), Qt::CaseInsensitive);
}

void EMail::addCustomFlag(const MessageTag& tag)
{
    if (!tag.isValid()) {
        return;
    }
    Locker locker(&m_lock);
    // The comparison is exact, and a name already in the list is not added again, so repeating the
    // call changes nothing.
    if (!m_customFlags.contains(tag.name(), Qt::CaseSensitive)) {
        m_customFlags.append(tag.name());
    }
}

void EMail::addCustomFlags(const QVector<MessageTag>& tags)
{
    // The lock is taken per tag, not for the whole list, so another thread may see some of the
    // tags added before the rest.
    for (const MessageTag& tag : tags) {
        addCustomFlag(tag);
    }
}

void EMail::removeCustomFlag(const MessageTag& tag)
{
    if (!tag.isValid()) {
        return;
    }
    Locker locker(&m_lock);
    m_customFlags.removeOne(tag.name());
}

void EMail::removeCustomFlags(const QVector<MessageTag>& tags)
{
    for (const MessageTag& tag : tags) {
        removeCustomFlag(tag);
    }
}

void EMail::setRequestType(const QString& request)
{
    // The position in this list determines the number that requestType() returns, so the order
    // must stay and a new kind belongs at the end.
    static const QStringList kinds = { QStringLiteral("mailboxSubscribe"), QStringLiteral("contactsSubscribe"),
        QStringLiteral("filesSubscribe"), QStringLiteral("calendarSubscribe"), QStringLiteral("tasksSubscribe") };
    Locker locker(&m_lock);
    const int index = request.isEmpty() ? -1 : kinds.indexOf(request);
    // "filesSubscribe" is at index 2 and gives 3. An empty or unknown text has index -1 and gives
    // 0.
    m_requestType = index + 1;
}

// Defines a locked yes/no getter. The expression is evaluated while the lock is held, so it may
// read the members directly.
#define EMAIL_FLAG_TEST(name, expression)                                                                              \
    bool EMail::name() const                                                                                           \
    {                                                                                                                  \
        Locker locker(&m_lock);                                                                                        \
        return expression;                                                                                             \
    }
EMAIL_FLAG_TEST(isSeen, m_flags.testFlag(EMailFlag::Seen))
EMAIL_FLAG_TEST(isUnseen, !m_flags.testFlag(EMailFlag::Seen))
EMAIL_FLAG_TEST(isFlagged, m_flags.testFlag(EMailFlag::Flagged))
EMAIL_FLAG_TEST(isUnflagged, !m_flags.testFlag(EMailFlag::Flagged))
EMAIL_FLAG_TEST(isMedia, m_flags.testFlag(EMailFlag::Media))
EMAIL_FLAG_TEST(isAnswered, m_flags.testFlag(EMailFlag::Answered))
EMAIL_FLAG_TEST(isRedirected, m_flags.testFlag(EMailFlag::Redirected))
EMAIL_FLAG_TEST(isRecent, m_flags.testFlag(EMailFlag::Recent))
EMAIL_FLAG_TEST(isDraft, m_flags.testFlag(EMailFlag::Draft))
EMAIL_FLAG_TEST(isMDNSent, m_flags.testFlag(EMailFlag::MDNSent))
EMAIL_FLAG_TEST(isDeleted, m_flags.testFlag(EMailFlag::Deleted))
EMAIL_FLAG_TEST(canRecall, m_flags.testFlag(EMailFlag::RECALL))
#undef EMAIL_FLAG_TEST

// Comparison and copies -----------------------------------------------------------

bool EMail::equal(const EMail& other) const
{
    // Spares the comparison of a message with itself.
    if (this == &other) {
        return true;
    }
    PairLocker locker(m_lock, other.m_lock);
    // Equality covers the headers, flags and attachment list. The local id, mailbox name, details,
    // parts, plain text, object state, Sender and further From addresses are not compared, so two
    // messages that differ in those alone count as equal.
    return m_uid == other.m_uid && m_subject == other.m_subject && m_priority == other.m_priority
        && m_messageId == other.m_messageId && m_contentType == other.m_contentType && m_size == other.m_size
        && m_date == other.m_date && m_from == other.m_from && m_to == other.m_to && m_replyTo == other.m_replyTo
        && m_cc == other.m_cc && m_bcc == other.m_bcc && m_flags == other.m_flags
        && m_customFlags == other.m_customFlags && m_files == other.m_files && m_requestType == other.m_requestType
        && m_sharedUrl == other.m_sharedUrl && m_recallMessageId == other.m_recallMessageId;
}

// The counterpart of adoptDetails(): the details, parts, attachment list, plain text,
// read-notification mark, request type and shared URL stay this message's own, and so does the
// local id.
void EMail::copyHeaders(const EMail& other)
{
    if (this == &other) {
        return;
    }
    PairLocker locker(m_lock, other.m_lock);
    m_uid = other.m_uid;
    m_flags = other.m_flags;
    m_mailboxName = other.m_mailboxName;
    m_from = other.m_from;
    m_sender = other.m_sender;
    m_otherFrom = other.m_otherFrom;
    m_to = other.m_to;
    m_cc = other.m_cc;
    m_bcc = other.m_bcc;
    m_replyTo = other.m_replyTo;
    m_subject = other.m_subject;
    m_priority = other.m_priority;
    m_size = other.m_size;
    m_date = other.m_date;
    m_contentType = other.m_contentType;
    m_messageId = other.m_messageId;
    m_objectState = other.m_objectState;
    m_deliveryNotification = other.m_deliveryNotification;
    m_customFlags = other.m_customFlags;
    m_recallMessageId = other.m_recallMessageId;
}

bool EMail::hasAttachments() const
{
    Locker locker(&m_lock);
    // Judged by the header alone, so it gives an answer before the details are loaded, whatever
    // the attachment list holds. The prefix test lets parameters follow, as in "multipart/mixed;
    // boundary=x".
    return m_contentType.startsWith(QLatin1String("multipart/mixed"));
}

bool EMail::isCalendarMessage() const
{
    Locker locker(&m_lock);
    // Once parts are loaded they decide. Before that the content type must do, and an invitation
    // inside a multipart message is not recognised from it.
    if (!m_mimes.isEmpty()) {
        return !m_mimes.get(MimeType::Text, MimeSubtype::Calendar).isEmpty();
    }
    return m_contentType.startsWith(QLatin1String("text/calendar"));
}

QStringList EMail::defaultAddressBooks() const
{
    return { QStringLiteral("(Both)"), QStringLiteral("(My Domain)"), QStringLiteral("(Whole Server)") };
}

// Folds the numeric scale into two words: 1 and 2 give "High", 3 to 5 give "Low", and 0 or a
// number out of range gives a null text. The way back through fromXimss() is coarser: 2 becomes
// "High" and returns as 1, 3 becomes "Low" and returns as 5.
QString EMail::toXimss(Priority priority)
{
    if (priority == 1 || priority == 2) {
        return QStringLiteral("High");
    }
    if (priority >= 3 && priority <= 5) {
        return QStringLiteral("Low");
    }
    return QString();
}

void EMail::fromXimss(const QString& text, Priority& priority)
{
    if (text == QLatin1String("High")) {
        priority = 1;
    } else if (text == QLatin1String("Low")) {
        priority = 5;
    } else {
        // Other texts, the empty one and other spellings such as "high" included, reset the
        // priority to not set.
        priority = 0;
    }
}

// Body ------------------------------------------------------------------------------

void EMail::generatePlainText()
{
    Locker locker(&m_lock);
    // An existing preview is kept, so after the parts change it has to be emptied first, as
    // clearMime() does.
    if (!m_plainText.isEmpty()) {
        return;
    }
    QString text;
    const MimeCollection plains = m_mimes.get(MimeType::Text, MimeSubtype::Plain);
    // HTML parts are consulted only if the search finds no text/plain part. Within the chosen
    // kind, the first part that is not an attachment supplies the text, even if it turns out
    // empty.
    if (!plains.isEmpty()) {
        for (const MIME& part : plains) {
            if (!part.isAttachment()) {
                text = oneLine(utf8UpToNul(part.value()));
                break;
            }
        }
    } else {
        for (const MIME& part : m_mimes.get(MimeType::Text, MimeSubtype::Html)) {
            if (!part.isAttachment()) {
                // Read, not laid out: the text of a large newsletter costs a parse, not a
                // layout, and may be made on any thread.
                text = oneLine(htmlToPlainText(utf8UpToNul(part.value())));
                break;
            }
        }
    }
    if (text.isEmpty()) {
        // The placeholder is stored like a real preview. As it isn't empty, later calls return at
        // once and don't search the parts again.
        text = QObject::tr("E-mail has no text contents.");
    }
    m_plainText = text;
}

// Walks the part tree with an explicit stack, not by recursion. The stack holds pointers into the
// stored collections, so no part may be added or removed during the walk. Parts are taken from the
// end, so of three top-level files A, B and C the list gets C first and A last.
void EMail::fillFilesByMimes()
{
    Locker locker(&m_lock);
    m_files.clear();
    QVector<MIME*> stack;
    for (MIME& part : m_mimes) {
        stack.append(&part);
    }
    while (!stack.isEmpty()) {
        MIME* part = stack.takeLast();
        bool add = false;
        // Tested before the children: an attached message is listed as one file, and the files
        // inside it don't appear in this message's list.
        if (part->isEmail()) {
            add = true;
        } else if (part->hasChidlren()) {
            int number = 1;
            for (MIME& child : part->children()) {
                // Missing part IDs are filled in from the position: the second child of part "3"
                // becomes "3-2", and under a parent without an ID it is simply "2". The parent is
                // handled before its children are taken from the stack, so a grandchild can build
                // on the new ID. Attached messages and parts that have an ID keep what they have
                // but still use up a number.
                if (!child.isEmail() && child.partID().isEmpty()) {
                    child.setPartID(part->partID().isEmpty()
                            ? QString::number(number)
                            : part->partID() + QLatin1Char('-') + QString::number(number));
                }
                stack.append(&child);
                ++number;
            }
        } else if (part->isFile()) {
            add = true;
        }
        if (!add) {
            continue;
        }
        QString name = part->dispositionName();
        if (part->isEmail() && name.isEmpty()) {
            if (part->hasPartID()) {
                // Only the sender and subject of the message inside: reading it whole here
                // would read every message nested in it once more, level by level.
                name = forwardedMailName(part->value());
            } else {
                // Without a part ID the message inside is not read, and a fixed name is used.
                name = QStringLiteral("fwd E-Mail.eml");
            }
        }
        // A link part without a name is named after its value, percent-decoded first so that "%20"
        // shows as a blank.
        if (name.isEmpty() && part->type() == MimeType::Text && part->subtype() == MimeSubtype::AttachmentLink) {
            name = AppUtils::FileSystem::getOnlyPathName(QUrl::fromPercentEncoding(part->value()), QLatin1Char('/'));
        }
        m_files.append(qMakePair(name, *part));
    }
}

EMail::Files EMail::getAllFiles() const
{
    Locker locker(&m_lock);
    // getFiles() takes the lock a second time, which works because it is recursive. Holding it out
    // here as well keeps the list and the inline parts from the same state of the message.
    Files files = getFiles();
    for (const MIME& part : m_mimes.get([](const MIME& mime) { return mime.isInline(); })) {
        files.append(qMakePair(part.dispositionName(), part));
    }
    return files;
}

qint64 EMail::totalFilesSize() const
{
    Locker locker(&m_lock);
    // Summed in 64 bits, so several large files can't overflow an int. Only the attachment list
    // counts: the inline parts that getAllFiles() adds are left out.
    qint64 total = 0;
    for (const auto& file : m_files) {
        total += file.second.estimatedSize();
    }
    return total;
}

void EMail::appendMime(const MIME& mime)
{
    Locker locker(&m_lock);
    m_mimes.append(mime);
    // Runs with the lock still held, so other threads don't see the new part together with the old
    // details.
    rebuildDetails();
}

void EMail::replaceMime(const MIME& mime)
{
    Locker locker(&m_lock);
    // The outer lock spans both steps, so no other thread finds the message without parts in
    // between.
    m_mimes.clear();
    appendMime(mime);
}

void EMail::clearMime()
{
    Locker locker(&m_lock);
    m_mimes.clear();
    m_details = QString();
    m_files.clear();
    // The preview has to go too, otherwise generatePlainText() would keep the text of the removed
    // parts.
    m_plainText = QString();
}

void EMail::clearAttachmentsInDetails()
{
    Locker locker(&m_lock);
    // Collected before the loop, while the parts still have their contents. It yields the content
    // ids that the HTML bodies refer to, and the files with those ids must keep their data to be
    // displayed.
    const QStringList shown = AppUtils::MailHelpers::contentIdsAttachInHtmlText(m_mimes);
    m_mimes.forEach([&shown](MIME& part) {
        // Containers are passed over, and their children decide for themselves. A matching file
        // loses its contents but remains in the tree with its name and type, so it can still be
        // listed.
        if (!part.hasChidlren() && part.isFile() && !part.isEmail() && !shown.contains(part.contentID())) {
            part.setValue(QByteArray());
        }
    });
}

} // namespace Kestrune::Mail
