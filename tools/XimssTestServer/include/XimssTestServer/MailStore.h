#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace XimssTest {

struct DetailsCache;
struct ReportFieldCache;

/// One stored message: its RFC 5322 text, flags and internal date. The size
/// is the size of the text.
struct StoredMessage
{
    int uid = 0;
    QByteArray raw;
    QStringList flags; ///< "Seen", "Flagged", ... and keywords, no duplicates
    QDateTime internalDate; ///< UTC
    /// Bumped when the message's server-side attributes change without its
    /// flags (reported by a folder sync as "attrsUpdated").
    int attrsVersion = 0;
    /// The UID that stays when the message is replaced by a new version (task and
    /// calendar objects); 0: the message's own UID.
    int origUid = 0;
    /// The "folderMessage" form last made of the text (see detailsElement()), kept so that
    /// reading the message again does not parse it again.
    mutable std::shared_ptr<const DetailsCache> details;
    /// What the text gave the fields of the message's last folder report (see reportContent()),
    /// kept so that the next report of the same text and fields, in any view of any session,
    /// does not parse the text again; one entry a message, the fields' markup only.
    mutable std::shared_ptr<const ReportFieldCache> reportFields;

    int stableUid() const { return origUid != 0 ? origUid : uid; }

    qint64 size() const { return raw.size(); }
    bool hasFlag(const QString& flag) const { return flags.contains(flag); }
    /// The flags joined by commas (one flag is its own text, shared rather than made again).
    QString flagsText() const { return flags.size() == 1 ? flags.first() : flags.join(QLatin1Char(',')); }
};

/// One mailbox of an account, its messages kept in ascending UID order.
struct Mailbox
{
    QString name; ///< the full name inside the account, "/"-separated
    QString mailboxClass; ///< empty for mail, else "IPF.Contact", "IPF.Appointment", ...
    bool encrypted = false;
    /// A name without messages of its own ("pure folder"): it only holds children.
    bool pureFolder = false;
    quint32 uidValidity = 1;
    int uidNext = 1;
    QVector<StoredMessage> messages;
    /// Access-control list: grantee (a user name, "anyone", ...) to right letters.
    QMap<QString, QString> acl;

    /// The index of @p uid in `messages`, or -1.
    int indexOf(int uid) const;
    StoredMessage* find(int uid);
    const StoredMessage* find(int uid) const;
    int unseen() const;
    qint64 totalSize() const;
    /// Appends a message with the next UID and returns that UID.
    int append(StoredMessage message);
};

/// The mail side of one account: its mailboxes and subscriptions.
struct MailStore
{
    QMap<QString, Mailbox> mailboxes; ///< by full name
    QStringList subscriptions; ///< mailbox names, those of other accounts as "~owner/Name"

    Mailbox* find(const QString& name);
    const Mailbox* find(const QString& name) const;
    /// The mailbox and everything below it ("name/...").
    QStringList withChildren(const QString& name) const;
    qint64 totalSize() const;
};

/// The flags that folder requests know by name; any other word is a keyword.
/// Each can be cleared by its negative form: "Unseen", "Unflagged", ...
const QStringList& systemFlags();

/// Applies the flag words of a "messageMark": without @p removeWords, known
/// words set their flag, negative words ("Unseen") clear it and other words
/// add a keyword; with @p removeWords every listed word is removed. Returns
/// whether anything changed.
bool applyFlagWords(QStringList& flags, const QStringList& words, bool removeWords);

/// Checks a mailbox name that a client sends: not empty, no empty, "." or
/// ".." component, no leading or trailing "/", no control characters.
/// Returns the reason when it is refused.
std::optional<QString> invalidMailboxName(const QString& name);

} // namespace XimssTest
