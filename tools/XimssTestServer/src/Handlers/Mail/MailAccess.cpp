/*
 * Turns the names a client sends into accounts, mailboxes, open views and UIDs, and stores,
 * replaces or removes messages for the request handlers. The functions that take a RequestContext
 * fail the request themselves before they return nullopt, so a caller only has to return. The
 * storing functions work on ServerState directly and, once a mailbox was changed, call
 * mailboxChanged, which marks the open views on it and queues their notices. resetView clears that
 * mark, so until then a view gets no second notice.
 */
#include "Handlers/Mail/MailAccess.h"

#include "Handlers/Rules/MailRules.h"

#include "Protocol/MessageForms.h"
#include "Protocol/MimeEntity.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace XimssTest {

// Granted without a look at the access-control list. It includes "a", so an owner can administer
// the mailbox whatever the list says.
const QString OwnerRights = QStringLiteral("lrswdica");

std::optional<QPair<QString, QString>> splitForeignName(const QString& name)
{
    if (!name.startsWith(QLatin1Char('~'))) {
        return std::nullopt;
    }
    // Only the first slash separates, so the mailbox name may hold more of them: "~owner/A/B" has
    // it at 6 and gives "owner" and "A/B".
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        // Without a slash the whole rest is the owner and the mailbox name is empty, which the
        // caller still has to deal with.
        return qMakePair(name.mid(1), QString());
    }
    return qMakePair(name.mid(1, slash - 1), name.mid(slash + 1));
}

QString rightsOf(const Account& viewer, const Account& owner, const Mailbox& mailbox)
{
    // Decided before the list is read, so no entry can take rights from the owner.
    if (viewer.login == owner.login) {
        return OwnerRights;
    }
    QString rights;
    // The rights add up over every entry that fits the viewer: "lr" for "anyone" and "wl" for the
    // login give "lrw". An entry cannot take away what another one grants.
    for (auto it = mailbox.acl.constBegin(); it != mailbox.acl.constEnd(); ++it) {
        const QString& grantee = it.key();
        if (grantee == QLatin1String("anyone") || grantee == viewer.login || grantee == viewer.userName) {
            for (const QChar right : it.value()) {
                if (!rights.contains(right)) {
                    rights += right;
                }
            }
        }
    }
    // Letters in the usual order.
    QString ordered;
    // A letter that is not in this string is dropped, so a new right has to be added here as well
    // as in mailboxAclUpdate.
    for (const QChar right : QStringLiteral("lrswdicapxj")) {
        if (rights.contains(right)) {
            ordered += right;
        }
    }
    return ordered;
}

std::optional<MailboxRef> resolveMailbox(RequestContext& context, const QString& name)
{
    Account* viewer = context.account();
    if (!viewer) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("not logged in"));
        return std::nullopt;
    }
    Account* owner = viewer;
    QString local = name;
    if (const auto foreign = splitForeignName(name)) {
        // An unknown owner becomes a null pointer and ends in the same "unknown mailbox" answer as
        // a missing mailbox.
        owner = context.state().findAccount(foreign->first);
        local = foreign->second;
    }
    // Only the part after "~owner/" is checked, since the prefix is not part of the mailbox's own
    // name.
    if (const std::optional<QString> invalid = invalidMailboxName(local)) {
        context.fail(ServerErrors::BadRequest, *invalid);
        return std::nullopt;
    }
    Mailbox* mailbox = owner ? owner->mail.find(local) : nullptr;
    const QString rights = mailbox ? rightsOf(*viewer, *owner, *mailbox) : QString();
    // A mailbox the viewer may not see gets the same answer as one that does not exist.
    if (!mailbox || !rights.contains(QLatin1Char('l'))) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown mailbox"));
        return std::nullopt;
    }
    return MailboxRef { owner, mailbox, rights };
}

// Needs a session with an account, as both are dereferenced. The result points into the session's
// views and the owner's mailboxes, so it must not be used after either entry is removed.
std::optional<ViewRef> resolveView(RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("folder"));
    Session* session = context.session();
    const auto it = session->views.find(name);
    if (name.isEmpty() || it == session->views.end()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown folder"));
        return std::nullopt;
    }
    FolderView& view = it.value();
    // A view keeps names, not pointers, so owner and mailbox are looked up again for each request.
    // That is how a mailbox removed while the view was open is noticed.
    Account* owner = context.state().findAccount(view.ownerLogin);
    Mailbox* mailbox = owner ? owner->mail.find(view.mailbox) : nullptr;
    if (!mailbox) {
        context.fail(ServerErrors::NotFound, QStringLiteral("the folder's mailbox no longer exists"));
        return std::nullopt;
    }
    // The rights are worked out anew as well, so a changed access-control list counts for a view
    // that is already open.
    return ViewRef { &view, MailboxRef { owner, mailbox, rightsOf(*context.account(), *owner, *mailbox) } };
}

namespace {

// The sort key of a message for the view's sort field; numbers and dates
// compare as zero-padded text.
QString sortKey(const FolderView& view, const StoredMessage& message)
{
    const QString& field = view.sortField;
    // Padding makes text order equal number order: 950 becomes "000000000950" and sorts before
    // "000000012000", while plain "950" would sort after "12000".
    if (field == QLatin1String("SIZE")) {
        return QString::number(message.size()).rightJustified(12, QLatin1Char('0'));
    }
    // Equal keys for all messages leave the order to the stable sort, which keeps them as the
    // mailbox holds them.
    if (field == QLatin1String("UID")) {
        return QString();
    }
    if (field == QLatin1String("INTERNALDATE") || field.isEmpty()) {
        return ximssDate(message.internalDate);
    }
    // The headers are parsed only from here on, because the fields above do not need them.
    const MimeEntity headers = MimeEntity::parseHeaders(message.raw);
    if (field == QLatin1String("Date")) {
        const QDateTime date = parseRfc5322Date(headers.decodedHeader("Date"));
        // A missing or unreadable "Date" header falls back to the arrival date, so the message
        // still sorts among the others by a date.
        return date.isValid() ? ximssDate(date) : ximssDate(message.internalDate);
    }
    // "E-Subject" and "Subject" both sort by the "Subject" header. The key is lowercased, so case
    // does not affect the order.
    const QByteArray header = field.startsWith(QLatin1String("E-")) ? field.mid(2).toLatin1() : field.toLatin1();
    return headers.decodedHeader(header).toLower();
}

} // namespace

// Rebuilds order, indexOfUid and known together; they must describe the same set of messages, so
// none of them should be changed alone.
void resetView(FolderView& view, const Mailbox& mailbox)
{
    struct Entry
    {
        QString key;
        int uid;
    };
    // Keys are computed once per message, before sorting, since a key may cost a header parse and
    // the sort compares it many times. Descending order swaps the operands instead of negating the
    // result, because equal keys must not compare as "less".
    QVector<Entry> entries;
    entries.reserve(mailbox.messages.size());
    view.known.clear();
    for (const StoredMessage& message : mailbox.messages) {
        // A hidden message gets neither a place in the order nor an entry in known, as if the
        // mailbox did not have it.
        if (view.hideDeleted && message.hasFlag(QStringLiteral("Deleted"))) {
            continue;
        }
        entries.append(Entry { sortKey(view, message), message.uid });
        view.known.insert(message.uid, FolderView::Known { message.flagsText(), message.attrsVersion });
    }
    // Ties keep UID order, so the order is stable from one sync to the next.
    std::stable_sort(entries.begin(), entries.end(),
        [&view](const Entry& a, const Entry& b) { return view.ascending ? a.key < b.key : b.key < a.key; });
    view.order.clear();
    view.order.reserve(entries.size());
    view.indexOfUid.clear();
    for (const Entry& entry : qAsConst(entries)) {
        // The size before the append is the index the UID is about to get, so this line has to
        // come first.
        view.indexOfUid.insert(entry.uid, view.order.size());
        view.order.append(entry.uid);
    }
    view.uidValidity = mailbox.uidValidity;
    // Lets mailboxChanged queue a notice for this view again.
    view.notifyPending = false;
}

XmlElement messageReport(const FolderView& view, const StoredMessage& message, int index, const QString& mode)
{
    XmlElement report(QStringLiteral("folderReport"));
    report.setAttribute(QStringLiteral("folder"), view.name);
    if (!mode.isEmpty()) {
        report.setAttribute(QStringLiteral("mode"), mode);
    }
    // A negative index means the message has no place to report, and the attribute is left out.
    if (index >= 0) {
        report.setAttribute(QStringLiteral("index"), QString::number(index));
    }
    report.setAttribute(QStringLiteral("UID"), QString::number(message.uid));
    return report.setContent(reportContent(message, view.fields));
}

void mailboxChanged(ServerState& state, const QString& ownerLogin, const QString& mailbox, const Session* actor)
{
    const Account* owner = state.findAccount(ownerLogin);
    for (Session& session : state.sessions) {
        // Sessions that are not live get neither kind of notice, and their views are not marked.
        if (!session.live) {
            continue;
        }
        for (FolderView& view : session.views) {
            // The mark stays set until resetView, so ten changes before a sync still queue a
            // single "notify".
            if (view.ownerLogin != ownerLogin || view.mailbox != mailbox || view.notifyPending) {
                continue;
            }
            view.notifyPending = true;
            session.queued.append(XmlElement(QStringLiteral("folderReport"))
                                      .setAttribute(QStringLiteral("folder"), view.name)
                                      .setAttribute(QStringLiteral("mode"), QStringLiteral("notify")));
        }
        // The views above were handled first, so the actor skips only "mailboxModified". Sessions
        // of other accounts stop here too, even when they have a view on the mailbox.
        if (&session == actor || session.login != ownerLogin || !owner) {
            continue;
        }
        // This check looks at the queue itself, not at a mark: once the element has left the
        // queue, the next change adds a new one.
        const bool queued = std::any_of(session.queued.cbegin(), session.queued.cend(), [&](const XmlElement& m) {
            return m.name() == QLatin1String("mailboxModified") && m.attribute(QStringLiteral("mailbox")) == mailbox;
        });
        if (!queued) {
            session.queued.append(
                XmlElement(QStringLiteral("mailboxModified")).setAttribute(QStringLiteral("mailbox"), mailbox));
        }
    }
}

int deliverMessage(ServerState& state, Account& account, const QByteArray& raw, const QStringList& givenFlags,
    const QString& givenMailbox, const Session* actor)
{
    // Incoming mail passes the account's rules; a store into another folder does not.
    const RuleOutcome ruled = givenMailbox == QLatin1String("INBOX")
        ? applyMailRules(state, account, raw, givenMailbox, givenFlags)
        : RuleOutcome { givenMailbox, givenFlags, false };
    // 0 also stands for a message that a rule discarded, so a caller cannot tell that from a
    // missing mailbox.
    if (ruled.discarded) {
        return 0;
    }
    const QString& mailboxName = ruled.mailbox;
    const QStringList& flags = ruled.flags;
    // Looked up after the rules ran, because they may have chosen another mailbox. A pure folder
    // takes no messages and counts as missing.
    Mailbox* mailbox = account.mail.find(mailboxName);
    if (!mailbox || mailbox->pureFolder) {
        return 0;
    }
    StoredMessage message;
    message.raw = raw;
    message.flags = flags;
    message.internalDate = QDateTime::currentDateTimeUtc();
    const int uid = mailbox->append(message);
    // Names the mailbox the message ended up in, not the one the caller gave.
    mailboxChanged(state, account.login, mailboxName, actor);
    return uid;
}

int putObjectVersion(ServerState& state, const QString& login, const QString& mailboxName, StoredMessage message,
    int origUid, const std::function<void(const StoredMessage& replaced, StoredMessage& message)>& fromReplaced)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    if (!mailbox) {
        return 0;
    }
    // With 0 the message is simply appended. Otherwise the old version has to exist, and nothing
    // is changed when it does not.
    if (origUid != 0) {
        const auto old = std::find_if(mailbox->messages.begin(), mailbox->messages.end(),
            [origUid](const StoredMessage& stored) { return stored.stableUid() == origUid; });
        if (old == mailbox->messages.end()) {
            return 0;
        }
        // Has to run before the erase, which destroys the old version. The flags and origUid are
        // set afterwards, so they win over what the callback puts there.
        if (fromReplaced) {
            fromReplaced(*old, message);
        }
        message.flags = old->flags;
        mailbox->messages.erase(old);
        message.origUid = origUid;
    }
    const int uid = mailbox->append(message);
    // No actor is given, so every live session of the owner gets "mailboxModified", the one that
    // caused the change included.
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return uid;
}

bool removeObject(ServerState& state, const QString& login, const QString& mailboxName, int origUid)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    if (!mailbox) {
        return false;
    }
    // Searched by stableUid, not uid, because each new version gets a new UID while the caller
    // keeps using the first one.
    const auto old = std::find_if(mailbox->messages.begin(), mailbox->messages.end(),
        [origUid](const StoredMessage& stored) { return stored.stableUid() == origUid; });
    if (old == mailbox->messages.end()) {
        return false;
    }
    mailbox->messages.erase(old);
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return true;
}

Account* accountForAddress(ServerState& state, const QString& address)
{
    // Both sides are lowercased, so case does not matter, and the first account that fits is
    // returned.
    const QString wanted = address.trimmed().toLower();
    for (Account& account : state.accounts) {
        if (account.userName.toLower() == wanted || account.login.toLower() == wanted
            || (account.login + QLatin1Char('@') + state.domain).toLower() == wanted) {
            return &account;
        }
    }
    return nullptr;
}

namespace {

// Gives nullopt for empty text, for anything but a whole number and for a number too large for
// int.
std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// The result follows the request: its own range first, then the children in their order. A UID
// named twice appears twice.
std::optional<QVector<int>> requestedUids(RequestContext& context, const Mailbox& mailbox, bool required)
{
    QVector<int> uids;
    bool named = false;
    const auto addRange = [&](const XmlElement& element) -> bool {
        const std::optional<int> from = number(element.attribute(QStringLiteral("from")));
        const std::optional<int> till = number(element.attribute(QStringLiteral("till")));
        // An absent attribute does not parse as a number, so a range needs both ends.
        if (!from || !till || *from > *till) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid UID range"));
            return false;
        }
        // Both ends are included, and gaps are no error: 3 to 7 in a mailbox with UIDs 2, 4, 7 and
        // 9 gives 4 and 7.
        for (const StoredMessage& message : mailbox.messages) {
            if (message.uid >= *from && message.uid <= *till) {
                uids.append(message.uid);
            }
        }
        // Set even when the range matched nothing, so an empty range gives an empty list and not
        // "no messages specified".
        named = true;
        return true;
    };
    const XmlElement& request = context.request();
    if (request.hasAttribute(QStringLiteral("from")) || request.hasAttribute(QStringLiteral("till"))) {
        if (!addRange(request)) {
            return std::nullopt;
        }
    }
    for (const XmlElement& child : request.children()) {
        if (child.name() != QLatin1String("UID")) {
            continue;
        }
        if (child.hasAttribute(QStringLiteral("from")) || child.hasAttribute(QStringLiteral("till"))) {
            if (!addRange(child)) {
                return std::nullopt;
            }
            continue;
        }
        const std::optional<int> uid = number(child.text());
        if (!uid) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid UID"));
            return std::nullopt;
        }
        // Unlike a range, a single UID has to exist, and one that is missing fails the whole
        // request.
        if (!mailbox.find(*uid)) {
            context.fail(ServerErrors::NotFound, QStringLiteral("message not found"));
            return std::nullopt;
        }
        uids.append(*uid);
        named = true;
    }
    // When nothing is named and that is allowed, the caller gets an empty list.
    if (!named && required) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no messages specified"));
        return std::nullopt;
    }
    return uids;
}

} // namespace XimssTest
