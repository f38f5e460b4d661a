// The XML forms of a message: the header form of folder reports, the details
// form of folderMessage replies and rebuilt details, and the submit form.
#include "Mail/EMail.h"
#include "Mail/MailXml_p.h"

#include "Transactions/FolderMessages.h"
#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QMutexLocker>
#include <QRegularExpression>

#include <optional>

namespace Kestrune::Mail {

namespace {

using Locker = QMutexLocker;

// Both spaces belong to the prefix. writeHeaders() spells the same text out in its own literal, so
// the two have to change together.
const QString kRecallPrefix = QStringLiteral(" recall ");

Address addressFrom(const XMLNode& node)
{
    return Address(Xml::text(node), Xml::attribute(node, "realName"));
}

// Keeps document order. A parent without such children gives an empty collection, so assigning the
// result also clears what was there before.
AddressCollection addressesFrom(const XMLNode& parent, const char* name)
{
    AddressCollection collection;
    const int count = parent.nChildNode(name);
    for (int i = 0; i < count; ++i) {
        collection.append(addressFrom(parent.getChildNode(name, i)));
    }
    return collection;
}

QStringList textsFrom(const XMLNode& parent, const char* name)
{
    QStringList list;
    const int count = parent.nChildNode(name);
    for (int i = 0; i < count; ++i) {
        list.append(Xml::text(parent.getChildNode(name, i)));
    }
    return list;
}

Address addressFrom(const QDomElement& element)
{
    const QString realName
        = element.hasAttribute(QStringLiteral("realName")) ? element.attribute(QStringLiteral("realName")) : QString();
    return Address(element.text(), realName);
}

// The element is written even for an empty address; just its text is left out then.
void writeAddress(XMLNode& parent, const char* name, const Address& address)
{
    XMLNode child = parent.addChild(name);
    Xml::addAttribute(child, "realName", address.getRealName());
    if (!address.getPeer().isEmpty()) {
        Xml::addText(child, address.getPeer());
    }
}

/// A number read from a text only when the whole text is one.
std::optional<int> numberFrom(const QString& text)
{
    // toInt() returns 0 on failure, so the flag is what tells a real 0 from a bad text. " 42 "
    // gives 42; "42 KB", an empty text or a number beyond int gives no value.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

EMail::EMail(const XMLNode& header, const QTimeZone& serverZone)
{
    fillFromHeaderXml(header, serverZone);
}

// A null message leaves the object as its member defaults made it. The UID is taken from the
// message object because fillFromXml() does not set one.
EMail::EMail(const InMsg_FolderMessage* message)
{
    if (message == nullptr) {
        return;
    }
    m_uid = message->uid();
    // Strips the outer tag pair so that the message element becomes the root fillFromXml()
    // expects: <folderMessage UID="7"><EMAIL/></folderMessage> becomes <EMAIL/>. The lazy match
    // ends at the first ">", and the anchors keep the rest of the text untouched.
    static const QRegularExpression wrapper(QStringLiteral("^<folderMessage.*?>|</folderMessage>$"));
    QString text = Xml::toText(message->rawXml(), 1);
    text.replace(wrapper, QString());
    fillFromXml(text);
}

// Turns " recall id1" into "id1". A text without the prefix is returned unchanged.
QString EMail::readXSpecialDelivery(const QString& text) const
{
    return text.startsWith(kRecallPrefix) ? text.mid(kRecallPrefix.size()) : text;
}

// Refreshes the message from a folder listing. Fields reset at the top end up empty when the
// header lacks their element, whereas the UID, the flags and the subject keep their earlier
// values. Body parts and details are not touched.
void EMail::fillFromHeaderXml(const XMLNode& header, const QTimeZone& serverZone)
{
    Locker locker(&m_lock);
    m_from = Address();
    m_to.clear();
    m_cc.clear();
    m_bcc.clear();
    m_replyTo.clear();
    m_messageId = QString();
    m_contentType = QString();
    m_recallMessageId = QString();
    m_priority = 0;
    m_size = 0;
    m_date = QDateTime();
    m_delay = QDateTime();

    const QString delay = Xml::attribute(header, "delay");
    if (!delay.isEmpty()) {
        setDelay(AppUtils::Date::ConvertFromXIMSSDate(delay));
    }
    const XMLNode from = header.getChildNode("E-From");
    if (!from.isEmpty()) {
        m_from = addressFrom(from);
    }
    // A report without a usable UID keeps the UID the message had.
    if (const auto uid = numberFrom(Xml::attribute(header, "UID"))) {
        m_uid = *uid;
    }
    const XMLNode flags = header.getChildNode("FLAGS");
    // A FLAGS element without text is passed over and leaves the flags as they are.
    if (!flags.isEmpty() && flags.getText() != nullptr) {
        setFlagsString(Xml::text(flags));
    }
    const XMLNode subject = header.getChildNode("Subject");
    if (!subject.isEmpty()) {
        m_subject = Xml::text(subject);
    }
    const XMLNode special = header.getChildNode("X-Special-Delivery");
    if (!special.isEmpty()) {
        m_recallMessageId = readXSpecialDelivery(Xml::text(special));
    }
    const XMLNode size = header.getChildNode("SIZE");
    if (!size.isEmpty()) {
        // A SIZE without a number leaves the reset size (0).
        if (const auto value = numberFrom(Xml::text(size))) {
            m_size = *value;
        }
    }
    const XMLNode internalDate = header.getChildNode("INTERNALDATE");
    if (!internalDate.isEmpty()) {
        // The server's zone is handed to the conversion here, while the delay above is converted
        // without one.
        m_date = AppUtils::Date::ConvertFromXIMSSDate(Xml::text(internalDate), serverZone);
    }
    const XMLNode messageId = header.getChildNode("Message-ID");
    if (!messageId.isEmpty()) {
        m_messageId = Xml::text(messageId);
    }
    const XMLNode contentType = header.getChildNode("Content-Type");
    if (!contentType.isEmpty()) {
        m_contentType = Xml::text(contentType);
    }
    const XMLNode priority = header.getChildNode("Pty");
    if (!priority.isEmpty()) {
        fromXimss(Xml::text(priority), m_priority);
    }
    // These lists are assigned, not appended to, so reading the same header twice does not double
    // the recipients or the thread ids.
    m_to = addressesFrom(header, "E-To");
    m_cc = addressesFrom(header, "E-Cc");
    m_bcc = addressesFrom(header, "Bcc");
    m_replyTo = addressesFrom(header, "E-Reply-To");
    m_references = textsFrom(header, "References");
    m_inReplyTo = textsFrom(header, "In-Reply-To");
}

// Takes over the flags alone. Other fields a report may carry are read by fillFromHeaderXml().
void EMail::update(const InMsg_FolderReport* report)
{
    if (report == nullptr) {
        return;
    }
    const XMLNode flags = report->rawXml().getChildNode("FLAGS");
    if (!flags.isEmpty() && flags.getText() != nullptr) {
        setFlagsString(Xml::text(flags));
    }
}

// Loads the full message into an object that already exists. Unlike the constructor taking a
// message, it leaves the UID alone, and on an empty text it logs and keeps the present content.
void EMail::update(const QSharedPointer<InMsg_FolderMessage>& message)
{
    if (message.isNull()) {
        return;
    }
    static const QRegularExpression wrapper(QStringLiteral("^<folderMessage.*?>|</folderMessage>$"));
    QString text = Xml::toText(message->rawXml(), 1);
    if (text.isEmpty()) {
        qCritical().noquote() << "Received"
                              << "InMsg_FolderMessage"
                              << "has empty XML value!";
        return;
    }
    text.replace(wrapper, QString());
    fillFromXml(text);
}

void EMail::setDetails(const QString& xml)
{
    // fillFromXml() takes the same lock again on this thread, so m_lock has to be recursive; a
    // plain mutex would deadlock here.
    Locker locker(&m_lock);
    // Stored before parsing because fillFromXml() returns at once on an empty text. An empty xml
    // therefore clears the details but leaves the parsed fields as they were.
    m_details = xml;
    fillFromXml(xml);
}

// Builds a message from stored or received XML. The mailbox name and the UID come from the caller,
// as the XML form read here supplies neither.
QSharedPointer<EMail> EMail::makeFromXML(const QString& xml, const QString& mailboxName, int uid)
{
    auto email = QSharedPointer<EMail>::create(mailboxName, Address(QLatin1String(""), QLatin1String("")));
    email->fillFromXml(xml);
    email->setUID(uid);
    return email;
}

// Parses the details form: resets the fields below, takes the delay, then walks the direct
// children of the root and finally derives the files and the plain text from the parts. Headers of
// a message nested inside a MIME part are not direct children, so they do not mix with this
// message's own. An empty text changes nothing.
void EMail::fillFromXml(const QString& xml)
{
    if (xml.isEmpty()) {
        return;
    }
    Locker locker(&m_lock);
    m_plainText = QString();
    m_references.clear();
    m_inReplyTo.clear();
    m_from = Address();
    m_sender = Address();
    m_to.clear();
    m_cc.clear();
    m_bcc.clear();
    m_replyTo.clear();
    m_subject = QString();
    m_sharedUrl = QString();
    m_requestType = 0;
    // Set before the parse, so a text that is not well-formed XML is still kept as the details
    // while the fields reset above stay empty.
    m_details = xml;
    m_delay = QDateTime();

    QDomDocument document;
    if (!document.setContent(xml)) {
        return;
    }
    // The message element has to be the very first node. With an XML declaration in front, the
    // first node would not be an element and the text would be ignored.
    const QDomNode rootNode = document.firstChild();
    if (!rootNode.isElement()) {
        return;
    }
    const QDomElement root = rootNode.toElement();
    // The submit form carries the delay on the message element; other writers on its first child.
    QString delay = root.attribute(QStringLiteral("delay"));
    if (delay.isEmpty()) {
        delay = root.firstChildElement().attribute(QStringLiteral("delay"));
    }
    if (!delay.isEmpty()) {
        setDelay(AppUtils::Date::ConvertFromXIMSSDate(delay));
    }
    bool fromSeen = false;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("Date")) {
            // The arrival date of the folder listing stays the message's one date: the list
            // shows and sorts it, and a later listing would bring it back anyway. The "Date:"
            // header dates only messages that no listing has dated (files, local drafts).
            if (!m_date.isValid()) {
                // timeShift is an offset from UTC in seconds, as QTimeZone's constructor takes it:
                // 7200 means two hours east. A missing or non-numeric attribute reads as 0, which
                // is UTC.
                const int shift = child.attribute(QStringLiteral("timeShift")).toInt();
                setDateTime(AppUtils::Date::ConvertFromXIMSSDate(child.text(), QTimeZone(shift)));
            }
        } else if (tag == QLatin1String("Subject")) {
            m_subject = child.text();
        } else if (tag == QLatin1String("X-Special-Delivery")) {
            m_recallMessageId = readXSpecialDelivery(child.text());
        } else if (tag == QLatin1String("From")) {
            // The first is the From address; any other is kept and shown beside it.
            if (!fromSeen) {
                m_from = addressFrom(child);
                m_otherFrom.clear();
                fromSeen = true;
            } else {
                m_otherFrom.append(addressFrom(child));
            }
        } else if (tag == QLatin1String("Sender")) {
            m_sender = addressFrom(child);
        } else if (tag == QLatin1String("To")) {
            m_to.append(addressFrom(child));
        } else if (tag == QLatin1String("Cc")) {
            m_cc.append(addressFrom(child));
        } else if (tag == QLatin1String("Bcc")) {
            m_bcc.append(addressFrom(child));
        } else if (tag == QLatin1String("Reply-To")) {
            m_replyTo.append(addressFrom(child));
        } else if (tag == QLatin1String("Disposition-Notification-To")) {
            m_readNotification = true;
        } else if (tag == QLatin1String("References")) {
            m_references.append(child.text());
        } else if (tag == QLatin1String("In-Reply-To")) {
            m_inReplyTo.append(child.text());
        } else if (tag == QLatin1String("Content-Type")) {
            m_contentType = child.text();
        } else if (tag == QLatin1String("MIME")) {
            // Cleared before parseMimes(), which itself appends copyMIME parts to m_mimes;
            // clearing afterwards would lose them. It also means that with several MIME elements
            // under the root the last one determines the list.
            m_mimes.clear();
            MIME part = MIME::fromXML(child);
            // Has to be known before the descent: parseMimes() takes a part found beneath an
            // encrypted one as the sign that the content was decrypted.
            if (part.subtype() == MimeSubtype::Pkcs7Mime) {
                m_encrypted = true;
            }
            parseMimes(part, child, 0);
            m_mimes.append(part);
        }
    }
    // Files and plain text are derived from the parts, so this waits until the whole document has
    // been walked.
    if (!m_mimes.isEmpty()) {
        fillFilesByMimes();
        generatePlainText();
    }
}

// Reads the MIME elements below the given one into parent, depth first. copyMIME elements go to
// the message's own m_mimes list instead of the tree. nestedMails is passed by value, so it counts
// the messages entered on this branch and not those in the whole document.
void EMail::parseMimes(MIME& parent, const QDomElement& element, int nestedMails)
{
    // An element without child nodes has nothing to descend into, so the walk starts at its next
    // sibling instead.
    QDomElement current = element.hasChildNodes() ? element.firstChildElement() : element.nextSiblingElement();
    while (!current.isNull()) {
        if (current.tagName() == QLatin1String("EMail")) {
            // A message inside this one (forwarded, or the content of an encrypted one).
            // Its parts are read for a few levels only: each level's part keeps the whole
            // message below it as its value, which is read when that message is opened.
            if (nestedMails >= MaxNestedMails) {
                break;
            }
            // Raised before the recursion below, so deeper calls see this message counted. With a
            // limit of 3, parts are read from three messages inside one another and the fourth
            // stops the walk at its level.
            ++nestedMails;
            // A direct child is preferred; failing that, the first MIME anywhere below is taken.
            // From here the loop follows the siblings of that inner MIME and no longer those of
            // the EMail element.
            QDomElement inner = current.firstChildElement(QStringLiteral("MIME"));
            if (inner.isNull()) {
                inner = current.elementsByTagName(QStringLiteral("MIME")).item(0).toElement();
            }
            current = inner;
            if (current.isNull()) {
                break;
            }
        }
        const QString tag = current.tagName();
        if (tag == QLatin1String("MIME")) {
            MIME part = MIME::fromXML(current);
            // Readable parts exist below the encrypted one only once its content has been opened.
            if (m_encrypted) {
                m_decrypted = true;
            }
            // A sharing request travels as an attachment, recognised by type, subtype and the
            // fixed file name together. Its request type and address are lifted into the message,
            // and the part itself still joins the tree.
            if (part.type() == MimeType::Application
                && (part.subtype() == MimeSubtype::VellixXml || part.subtype() == MimeSubtype::MaerluneXml)
                && part.dispositionName() == QLatin1String("attachment.dat")) {
                const QDomElement sync = current.elementsByTagName(QStringLiteral("syncRequest")).item(0).toElement();
                if (sync.isNull()) {
                    qCritical() << "";
                } else {
                    // item(0) on an empty list gives a null node whose text is empty, so a request
                    // without these elements needs no separate test.
                    setRequestType(sync.elementsByTagName(QStringLiteral("request")).item(0).toElement().text());
                    m_sharedUrl = sync.elementsByTagName(QStringLiteral("params")).item(0).toElement().text();
                }
            }
            // Leaf parts must not recurse: for an element without children the call would start at
            // the next sibling and hang the following parts under this one.
            if (current.hasChildNodes()) {
                parseMimes(part, current, nestedMails);
            }
            // Added after the recursion, when the part already holds its own children.
            parent.appendChild(part);
        } else if (tag == QLatin1String("copyMIME")) {
            m_mimes.append(MIME::fromCopyMime(current));
        }
        current = current.nextSiblingElement();
    }
}

// Writing ---------------------------------------------------------------------------

void EMail::writeHeaders(XMLNode& element) const
{
    // From is written whatever it holds, while the recipient lists add one element per address and
    // nothing when empty.
    writeAddress(element, "From", m_from);
    for (const Address& address : m_to) {
        writeAddress(element, "To", address);
    }
    for (const Address& address : m_cc) {
        writeAddress(element, "Cc", address);
    }
    for (const Address& address : m_bcc) {
        writeAddress(element, "Bcc", address);
    }
    for (const Address& address : m_replyTo) {
        writeAddress(element, "Reply-To", address);
    }
    Xml::addTextChild(element, "Subject", m_subject);
    if (!m_date.isNull()) {
        Xml::addTextChild(element, "Date", AppUtils::Date::ConvertToXIMSSDate(m_date));
    }
    if (!m_recallMessageId.isEmpty()) {
        // The counterpart of readXSpecialDelivery(): "id1" is written as " recall id1" and read
        // back as "id1".
        Xml::addTextChild(element, "X-Special-Delivery", QStringLiteral(" recall %1").arg(m_recallMessageId));
    }
    Xml::addTextChild(element, "Message-ID", m_messageId);
    for (const QString& id : m_references) {
        Xml::addTextChild(element, "References", id);
    }
    for (const QString& id : m_inReplyTo) {
        Xml::addTextChild(element, "In-Reply-To", id);
    }
    if (m_readNotification) {
        // The receipt is requested for the sender's own address. When reading, fillFromXml() looks
        // just at the presence of this element.
        Xml::addTextChild(element, "Disposition-Notification-To", m_from.getPeer());
    }
}

// Writes what belongs inside the message proper. For an encrypted mail this goes to the inner
// element alone, whereas the headers are written to both.
void EMail::writeBody(XMLNode& element) const
{
    Xml::addTextChild(element, "X-Mailer", QStringLiteral("MaerluneQt %1").arg(QCoreApplication::applicationVersion()));
    if (m_priority != 0) {
        Xml::addTextChild(element, "Pty", toXimss(m_priority));
    }
    // Several parts need a common multipart/mixed parent as soon as one of them is an attachment
    // or a copied part. A text with one attachment is wrapped; two parts of other kinds, or a
    // single attachment, are written directly.
    bool wrap = false;
    if (m_mimes.size() > 1) {
        for (const MIME& part : m_mimes) {
            if (part.isAttachment() || part.isCopyMime()) {
                wrap = true;
                break;
            }
        }
    }
    // XMLNode is a handle onto shared tree data, so writing through target changes the tree of
    // element.
    XMLNode target = element;
    if (wrap) {
        target = element.addChild("MIME");
        target.addAttribute("type", "multipart");
        target.addAttribute("subtype", "mixed");
    }
    for (const MIME& part : m_mimes) {
        part.applyToXML(target);
    }
}

// Writes the submit form into node, which is passed by value yet still fills the caller's tree, as
// rebuildDetails() relies on. An encrypted mail gets an outer element with headers and the address
// books, and an inner EMail element with the headers again and the body.
void EMail::applyToXML(
    XMLNode node, EMailAttributes attributes, const QString& contactsBox, const QStringList& addressBooks) const
{
    Locker locker(&m_lock);
    const bool encrypted = attributes.testFlag(EMailAttribute::Encrypted);
    const bool signedMail = attributes.testFlag(EMailAttribute::Signed);
    // Checked before anything is written. A call without either attribute may pass an empty box
    // and an empty list.
    if (encrypted || signedMail) {
        LIB_ASSERT(!contactsBox.isEmpty(), "Contacts box needed to encrypt or sign a email!");
        LIB_ASSERT(!addressBooks.isEmpty(), "Address books needed to encrypt or sign a email!");
    }
    if (!m_date.isNull()) {
        Xml::addAttribute(node, "internalDate", AppUtils::Date::ConvertToXIMSSDate(m_date));
    }
    // With IncludeMail the date stays on node and the message gets an EMAIL element of its own;
    // otherwise both share one element.
    XMLNode message = attributes.testFlag(EMailAttribute::IncludeMail) ? node.addChild("EMAIL") : node;
    if (!m_delay.isNull()) {
        Xml::addAttribute(message, "delay", AppUtils::Date::ConvertToXIMSSDate(m_delay));
    }
    if (!encrypted) {
        if (signedMail) {
            message.addAttribute("sign", "yes");
        }
        writeHeaders(message);
        writeBody(message);
        return;
    }
    message.addAttribute("encrypt", "yes");
    Xml::addAttribute(message, "addressBook", contactsBox);
    const QStringList defaults = defaultAddressBooks();
    // Default books come first and the numbering runs on across both lists, starting at 1. With
    // two defaults and the extra book "Team", Team becomes addressBook3 with the value "[Team]".
    const QStringList books = defaults + addressBooks;
    for (int i = 0; i < books.size(); ++i) {
        const QString& book = books.at(i);
        // Brackets mark a book that is not a default. The test goes by name, so a passed book that
        // is named like a default is written without them.
        const QString value = defaults.contains(book) ? book : QStringLiteral("[%1]").arg(book);
        Xml::addAttribute(message, QStringLiteral("addressBook%1").arg(i + 1).toUtf8().constData(), value);
    }
    writeHeaders(message);
    XMLNode inner = message.addChild("EMail");
    // When both are asked for, the signature belongs to the inner message, so the sign attribute
    // goes there and not on the outer element.
    if (signedMail) {
        inner.addAttribute("sign", "yes");
    }
    writeHeaders(inner);
    writeBody(inner);
}

// Regenerates the details text after the fields were changed locally, so that it matches them
// again. The fields are the source here; nothing is parsed back.
void EMail::rebuildDetails()
{
    Locker locker(&m_lock);
    XMLNode top = XMLNode::createXMLTopNode("EMAIL");
    // Takes m_lock a second time, as in setDetails(). Without the encrypt and sign attributes the
    // empty box and book list pass the checks.
    applyToXML(top, EMailAttribute::None, QString(), QStringList());
    m_details = Xml::toText(top, 1);
    // The same derivation that ends fillFromXml(), repeated because this path does not go through
    // it.
    fillFilesByMimes();
    generatePlainText();
}

} // namespace Kestrune::Mail
