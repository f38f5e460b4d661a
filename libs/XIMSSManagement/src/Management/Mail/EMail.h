#pragma once

#include "Mail/EMailFlag.h"
#include "Mail/MIME.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Mail/Address.h"

#include <QDateTime>
#include <QMetaType>
#include <QPair>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVector>

class XMLNode;
class QDomElement;
class InMsg_FolderMessage;
class InMsg_FolderReport;

namespace Kestrune::Mail {

class MessageTag;

/// One mail message: what the server reports for it in a folder, its details
/// (the server XML of the whole message), the MIME tree and attachment list
/// read from them, a one-line plain-text preview and the bookkeeping of the mail
/// tables.
///
/// Threads: messages are shared as QSharedPointer<EMail> between threads. Every
/// operation takes the message's own recursive lock; getters return copies,
/// except the mutable getMIME(), which returns the stored collection (no lock
/// is held once it returns). Operations on two messages lock the one at the
/// lower address first.
class EMail
{
public:
    /// How many levels of messages inside messages (forwarded mail, the content of an
    /// encrypted one) are read into the part tree. A deeper message stays whole in the
    /// value of its part and is read when it is opened.
    static constexpr int MaxNestedMails = 3;

    /// 0 not set; 1 highest to 5 lowest.
    using Priority = int;
    using Files = QVector<QPair<QString, MIME>>;

    EMail();
    explicit EMail(const Address& from);
    EMail(const QString& mailboxName, const Address& from);
    /// A message read from a folder report element (the header form).
    EMail(const XMLNode& header, const QTimeZone& serverZone);
    /// A message with the UID and the details of a folderMessage reply.
    explicit EMail(const InMsg_FolderMessage* message);
    /// Copies everything but the encryption marks, references, in-reply-to ids and delay.
    EMail(const EMail& other);
    /// Copies like the copy constructor; this message keeps its own encryption
    /// marks, references, in-reply-to ids and delay.
    EMail& operator=(const EMail& other);
    ~EMail();
    /// A copy of everything, the encryption marks, references, in-reply-to ids and delay
    /// included: what a request sends, fixed when it is made (the original may go on changing
    /// on another thread before the request is written).
    QSharedPointer<EMail> snapshot() const;

    // Fields ------------------------------------------------------------------
    int getIID() const;
    void setIID(int iid);
    int uid() const;
    void setUID(int uid);
    Priority getPriority() const;
    void setPriority(Priority priority);
    int size() const;
    void setSize(int size);
    QString getDetails() const;
    /// Stores the details text and reads it (fillFromXml).
    void setDetails(const QString& xml);
    /// Takes over what reading the details gave @p parsed (a copy of this message whose
    /// details were set elsewhere, e.g. on a worker): the details, addresses, subject, parts,
    /// attachment list and plain text. The flags and state stay this message's own. Costs
    /// no parsing, so the thread that shows the message never reads the details itself.
    void adoptDetails(EMail&& parsed);
    QString getSubject() const;
    void setSubject(const QString& subject);
    QString getPlainText() const;
    /// The first 200 characters of the plain text.
    QString getAnnotation() const;
    void setPlainText(const QString& text);
    /// Fills the plain text from the MIME parts when it is empty.
    void generatePlainText();
    QDateTime dateTime() const;
    /// Stores the date in the user's configured time zone.
    void setDateTime(const QDateTime& date);
    QString getContentType() const;
    void setContentType(const QString& contentType);
    QString getMailboxName() const;
    void setMailboxName(const QString& name);
    QString getMessageId() const;
    void setMessageId(const QString& id);
    Files getFiles() const;
    /// The attachment list followed by the inline parts.
    Files getAllFiles() const;
    qint64 totalFilesSize() const;
    void setFiles(const Files& files);
    bool hasDeliveryNotification() const;
    void setDeliveryNotification(bool on);
    bool hasReadNotification() const;
    void setReadNotification(bool on);

    MimeCollection getMIME() const;
    /// The stored collection itself, for callers that change parts in place.
    MimeCollection& getMIME();
    void setMimes(const MimeCollection& mimes);
    /// Appends the part and rebuilds the details, attachment list and plain text.
    void appendMime(const MIME& mime);
    void replaceMime(const MIME& mime);
    /// Empties the parts, the details, the attachment list and the plain text.
    void clearMime();
    /// Drops the bodies of attached files that the HTML bodies do not show inline. An
    /// attached message (message/rfc822) keeps its body, the message's own XML: it is how the
    /// reader shows it.
    void clearAttachmentsInDetails();

    bool isEncrypted() const;
    bool isDecrypted() const;

    Address getFrom() const;
    void setFrom(const Address& from);
    void setFrom(const QString& userName, const QString& realName);
    /// The "Sender" header: who sent the message on behalf of the From address; null
    /// when the message has none. Read from the details, never written.
    Address sender() const;
    void setSender(const Address& sender);
    /// The From addresses after the first (getFrom()): a From header naming several, or a
    /// second From header. Empty for an ordinary message. Read from the details.
    AddressCollection otherFrom() const;
    void setOtherFrom(const AddressCollection& addresses);
    AddressCollection getTo() const;
    AddressCollection getCc() const;
    AddressCollection getBcc() const;
    AddressCollection replyTo() const;
    void setTo(const AddressCollection& to);
    void setCc(const AddressCollection& cc);
    void setBcc(const AddressCollection& bcc);
    void setReplyTo(const AddressCollection& replyTo);
    /// The text forms replace the recipients only when the text yields an address.
    void setTo(const QString& to);
    void setCc(const QString& cc);
    void setBcc(const QString& bcc);
    void setReplyTo(const QString& replyTo);

    EMailFlags getFlags() const;
    QString flagsString() const;
    void setFlags(const EMailFlags& flags);
    void addFlags(const EMailFlags& flags);
    void removeFlags(const EMailFlags& flags);
    void addFlag(const EMailFlag& flag);
    /// A non-empty text replaces the flags and the custom flags; an empty one
    /// clears the flags and keeps the custom flags.
    void setFlagsString(const QString& text);

    QStringList customFlags() const;
    bool hasCustomFlag(const MessageTag& tag) const;
    void addCustomFlag(const MessageTag& tag);
    void addCustomFlags(const QVector<MessageTag>& tags);
    void removeCustomFlag(const MessageTag& tag);
    void removeCustomFlags(const QVector<MessageTag>& tags);

    QStringList references() const;
    void setReferences(const QStringList& references);
    QStringList inReplyTo() const;
    void setInReplyTo(const QStringList& ids);
    int requestType() const;
    /// "mailboxSubscribe" 1, "contactsSubscribe" 2, "filesSubscribe" 3,
    /// "calendarSubscribe" 4, "tasksSubscribe" 5, anything else 0.
    void setRequestType(const QString& request);
    QString sharedUrl() const;
    Kestrune::Environment::ObjectState getObjectState() const;
    void setObjectState(const Kestrune::Environment::ObjectState& state);
    QString recallMessageId() const;
    void setRecallMessageId(const QString& id);
    QDateTime delay() const;
    bool hasDelay() const;
    void setDelay(const QDateTime& delay);

    bool isSeen() const;
    bool isUnseen() const;
    bool isFlagged() const;
    bool isUnflagged() const;
    bool isMedia() const;
    bool isAnswered() const;
    bool isRedirected() const;
    bool isRecent() const;
    bool isDraft() const;
    bool isMDNSent() const;
    bool isDeleted() const;
    bool canRecall() const;

    bool equal(const EMail& other) const;
    bool operator==(const EMail& other) const { return equal(other); }
    bool operator!=(const EMail& other) const { return !equal(other); }
    /// Takes over the other message's headers, flags and state; keeps the body.
    void copyHeaders(const EMail& other);
    /// The content type starts with "multipart/mixed".
    bool hasAttachments() const;
    bool isCalendarMessage() const;
    /// The address books always passed when a message is encrypted.
    QStringList defaultAddressBooks() const;

    static QString toXimss(Priority priority);
    static void fromXimss(const QString& text, Priority& priority);

    // XML forms ---------------------------------------------------------------
    void fillFromHeaderXml(const XMLNode& header, const QTimeZone& serverZone);
    /// Refreshes the flags from a folder report.
    void update(const InMsg_FolderReport* report);
    /// Re-reads the details of a folderMessage reply; the UID is kept.
    void update(const QSharedPointer<InMsg_FolderMessage>& message);
    void fillFromXml(const QString& xml);
    static QSharedPointer<EMail> makeFromXML(const QString& xml, const QString& mailboxName, int uid);
    /// Regenerates the details from the fields, then the attachment list and plain text.
    void rebuildDetails();
    /// The recall id of an X-Special-Delivery text (the text after " recall ", else the whole text).
    QString readXSpecialDelivery(const QString& text) const;
    /// Writes the submit form into @p node.
    void applyToXML(
        XMLNode node, EMailAttributes attributes, const QString& contactsBox, const QStringList& addressBooks) const;

private:
    void copyFrom(const EMail& other, bool withTransient);
    void fillFilesByMimes();
    /// Reads the parts below @p element into @p parent; @p nestedMails counts the
    /// messages inside messages already entered (at most MaxNestedMails are read).
    void parseMimes(MIME& parent, const QDomElement& element, int nestedMails);
    void writeHeaders(XMLNode& element) const;
    void writeBody(XMLNode& element) const;

    mutable QRecursiveMutex m_lock;
    int m_iid = -1;
    int m_uid = -1;
    Priority m_priority = 0;
    int m_size = -1;
    QString m_details;
    QString m_subject;
    QString m_plainText;
    QDateTime m_date;
    QString m_contentType;
    QString m_mailboxName;
    QString m_messageId;
    Files m_files;
    bool m_deliveryNotification = false;
    bool m_readNotification = false;
    MimeCollection m_mimes;
    bool m_encrypted = false;
    bool m_decrypted = false;
    Address m_from { QLatin1String(""), QLatin1String("") };
    Address m_sender;
    AddressCollection m_otherFrom;
    AddressCollection m_to;
    AddressCollection m_replyTo;
    AddressCollection m_cc;
    AddressCollection m_bcc;
    EMailFlags m_flags;
    QStringList m_customFlags;
    QStringList m_references;
    QStringList m_inReplyTo;
    int m_requestType = 0;
    QString m_sharedUrl;
    Kestrune::Environment::ObjectState m_objectState = Kestrune::Environment::osNone;
    QString m_recallMessageId;
    QDateTime m_delay;
};

} // namespace Kestrune::Mail

Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Mail::EMail>)
