/*
 * Answers the requests that flag, copy, move, delete, append, send and confirm messages, and those
 * that set, unlock and lock an account's S/MIME key. A message handler resolves its view or
 * mailbox, makes its checks, and only then changes the store and calls mailboxChanged. The helpers
 * namedMessage, submittedEmail and build fail the request themselves when they return nothing, so
 * their callers just return. Append and submit share submittedEmail and build; submit, redirect
 * and confirm share send. The session's smimeUnlocked flag ties the S/MIME requests to the check
 * in submittedEmail.
 */
#include "Handlers/Mail/MessageRequests.h"

#include "Handlers/Mail/MailAccess.h"
#include "Protocol/MessageForms.h"
#include "Protocol/MimeEntity.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QSet>

namespace XimssTest {

namespace {

const QString Seen = QStringLiteral("Seen");

// Tells "not a number" apart from zero: " 12 " gives 12, "-3" gives -3, while an empty,
// non-numeric or out-of-range text gives nullopt. Range checks are left to the caller.
std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Splits a comma-separated flag list and drops blank entries, so " Seen, ,Flagged" gives "Seen"
// and "Flagged", and an empty attribute gives an empty list.
QStringList flagWords(const QString& text)
{
    QStringList words;
    for (const QString& word : text.split(QLatin1Char(','))) {
        if (!word.trimmed().isEmpty()) {
            words.append(word.trimmed());
        }
    }
    return words;
}

// Sets flags on the requested messages, or takes them off when mode is "delete". A missing mode
// means set; another value is refused, as is a list without a single flag word.
void messageMark(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    const XmlElement& request = context.request();
    const QStringList words = flagWords(request.attribute(QStringLiteral("flags")));
    const QString mode = request.attribute(QStringLiteral("mode"));
    if (words.isEmpty() || (!mode.isEmpty() && mode != QLatin1String("delete"))) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid flags or mode"));
        return;
    }
    // Changing only the read state needs a weaker right than changing other flags. "Seen,Unseen"
    // counts as read state, "Seen,Flagged" does not.
    const bool onlySeen = std::all_of(words.cbegin(), words.cend(),
        [](const QString& word) { return word == QLatin1String("Seen") || word == QLatin1String("Unseen"); });
    // The right 's' is enough for the read state, and 'w' covers it too; any other flag needs 'w'.
    if (!ref->mailbox.has(onlySeen ? QLatin1Char('s') : QLatin1Char('w'))
        && !(onlySeen && ref->mailbox.has(QLatin1Char('w')))) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to change flags"));
        return;
    }
    const std::optional<QVector<int>> uids = requestedUids(context, *ref->mailbox.mailbox);
    if (!uids) {
        return;
    }
    bool changed = false;
    for (const int uid : *uids) {
        // UIDs with no message in the mailbox are skipped without failing the request.
        if (StoredMessage* message = ref->mailbox.mailbox->find(uid)) {
            // The call stands before "|| changed" on purpose: the other way round,
            // short-circuiting would leave the remaining messages unmarked after the first change.
            changed = applyFlagWords(message->flags, words, !mode.isEmpty()) || changed;
        }
    }
    if (changed) {
        mailboxChanged(context.state(), ref->mailbox.owner->login, ref->mailbox.mailbox->name, context.session());
    }
}

// Copies (and with @p move, moves) the named messages to "targetMailbox".
void copyOrMove(RequestContext& context, bool move)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    const std::optional<MailboxRef> target
        = resolveMailbox(context, context.request().attribute(QStringLiteral("targetMailbox")));
    if (!target) {
        return;
    }
    // Only a move onto itself is refused. Copying within one mailbox is allowed and adds a second
    // message there.
    if (target->mailbox == ref->mailbox.mailbox && move) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("the target is the source mailbox"));
        return;
    }
    // Needs 'r' on the source and 'i' on the target, plus 'd' on the source for a move, since that
    // also deletes. A pureFolder target takes no messages whatever the rights.
    if (!ref->mailbox.has(QLatin1Char('r')) || !target->has(QLatin1Char('i')) || target->mailbox->pureFolder
        || (move && !ref->mailbox.has(QLatin1Char('d')))) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("not permitted"));
        return;
    }
    const std::optional<QVector<int>> uids = requestedUids(context, *ref->mailbox.mailbox);
    if (!uids) {
        return;
    }
    Mailbox& source = *ref->mailbox.mailbox;
    // Holds the UIDs already handled, so a UID listed twice is copied once. This matters for a
    // plain copy, where the source message is still there the second time.
    QSet<int> done;
    for (const int uid : *uids) {
        const StoredMessage* message = source.find(uid);
        if (!message || done.contains(uid)) {
            continue;
        }
        done.insert(uid);
        // The message pointer leads into the source, which can also be the target of a copy. A
        // separate value keeps the append from reading a message inside the list it is changing,
        // and leaves the original's flags alone.
        StoredMessage copy = *message;
        copy.flags.removeAll(QStringLiteral("Recent"));
        target->mailbox->append(copy);
        if (move) {
            // The index is looked up for each message, because every removal shifts the ones
            // behind it.
            source.messages.remove(source.indexOf(uid));
        }
    }
    // When none of the UIDs existed, the request succeeds without telling anyone of a change.
    if (done.isEmpty()) {
        return;
    }
    mailboxChanged(context.state(), target->owner->login, target->mailbox->name, context.session());
    if (move) {
        mailboxChanged(context.state(), ref->mailbox.owner->login, source.name, context.session());
    }
}

void messageCopy(RequestContext& context)
{
    copyOrMove(context, false);
}

void messageMove(RequestContext& context)
{
    copyOrMove(context, true);
}

// Deletes messages in one of three ways: at once, by way of the owner's Trash, or by setting the
// "Deleted" flag. Without a mode in the request, the account's DeleteMode preference decides, and
// without that "Move To Trash".
void messageRemove(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    QString mode = context.request().attribute(QStringLiteral("mode"));
    if (mode.isEmpty()) {
        const XmlElement preference = context.account()->prefs.value(QStringLiteral("DeleteMode"));
        mode = preference.text().isEmpty() ? QStringLiteral("Move To Trash") : preference.text();
    }
    static const QStringList modes { QStringLiteral("Immediately"), QStringLiteral("Move To Trash"),
        QStringLiteral("Mark") };
    // Checks the mode after the fallback, so an unknown value in the preference fails the request
    // just as one in the request does.
    if (!modes.contains(mode)) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("unknown removal mode"));
        return;
    }
    Mailbox& source = *ref->mailbox.mailbox;
    Account& owner = *ref->mailbox.owner;
    // Trash is looked up in the mailbox owner's mail, not in that of the requesting account, so
    // messages deleted from a shared mailbox stay with their owner.
    Mailbox* trash = owner.mail.find(QStringLiteral("Trash"));
    if (mode == QLatin1String("Move To Trash") && &source != trash && !trash) {
        context.fail(ServerErrors::NotFound, QStringLiteral("there is no Trash mailbox"));
        return;
    }
    // Marking only changes flags and needs 'w'; both other modes take the message out of the
    // mailbox and need 'd'.
    if (!ref->mailbox.has(mode == QLatin1String("Mark") ? QLatin1Char('w') : QLatin1Char('d'))) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to delete"));
        return;
    }
    const std::optional<QVector<int>> uids = requestedUids(context, source);
    if (!uids) {
        return;
    }
    // The two flags are kept apart because the source and Trash are announced separately, and
    // marking or immediate deletion leaves Trash untouched.
    bool changed = false;
    bool trashChanged = false;
    for (const int uid : *uids) {
        StoredMessage* message = source.find(uid);
        if (!message) {
            continue;
        }
        if (mode == QLatin1String("Mark")) {
            changed = applyFlagWords(message->flags, { QStringLiteral("Deleted") }, false) || changed;
            continue;
        }
        // Messages already in Trash are not copied again but fall through to the removal below, so
        // "Move To Trash" there deletes for good.
        if (mode == QLatin1String("Move To Trash") && &source != trash) {
            StoredMessage copy = *message;
            copy.flags.removeAll(QStringLiteral("Recent"));
            trash->append(copy);
            trashChanged = true;
        }
        // Comes after the copy into Trash, since message points at the entry removed here.
        source.messages.remove(source.indexOf(uid));
        changed = true;
    }
    if (trashChanged) {
        mailboxChanged(context.state(), owner.login, trash->name, context.session());
    }
    if (changed) {
        mailboxChanged(context.state(), owner.login, source.name, context.session());
    }
}

// Finds the mailbox a request names by "folder": an open view of the
// session, or else a mailbox name.
std::optional<MailboxRef> viewOrMailbox(RequestContext& context, const QString& name)
{
    // An open view wins over a mailbox of the same name. Its requestedMailbox then goes through
    // the same resolveMailbox as a plain name.
    Session* session = context.session();
    const auto it = session->views.constFind(name);
    return resolveMailbox(context, it == session->views.constEnd() ? name : it->requestedMailbox);
}

// What a "copyMIME" of a message that this session can read refers to.
CopyPartResolver copyResolver(RequestContext& context)
{
    // The callback keeps a reference to the context and so must not outlive the request.
    return [&context](const QString& folder, int uid, const QString& partId) -> std::optional<QByteArray> {
        // The lookup runs on a context of its own, so a folder that cannot be resolved comes back
        // as nullopt instead of failing the real request from inside the callback.
        RequestContext probe(context.state(), context.request(), context.session());
        const std::optional<MailboxRef> mailbox = viewOrMailbox(probe, folder);
        const StoredMessage* message
            = mailbox && mailbox->has(QLatin1Char('r')) ? mailbox->mailbox->find(uid) : nullptr;
        if (!message) {
            return std::nullopt;
        }
        // Without a part ID the whole message is meant; otherwise the part's raw text is returned,
        // still in its transfer encoding.
        if (partId.isEmpty()) {
            return message->raw;
        }
        const MimeEntity parsed = MimeEntity::parse(message->raw);
        const MimeEntity* part = parsed.findPart(partId);
        return part ? std::optional<QByteArray>(part->rawText) : std::nullopt;
    };
}

// The "EMAIL" element of a submission or append, refused when it asks to
// sign or encrypt while the session's S/MIME key is locked.
const XmlElement* submittedEmail(RequestContext& context)
{
    const XmlElement* email = context.request().firstChild(QStringLiteral("EMAIL"));
    if (!email) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no message given"));
        return nullptr;
    }
    // The signing wish can stand on the outer "EMAIL" or on the "EMail" inside it; encryption is
    // read from the outer element only.
    const XmlElement* inner = email->firstChild(QStringLiteral("EMail"));
    const bool wantsKey = email->attribute(QStringLiteral("sign")) == QLatin1String("yes")
        || email->attribute(QStringLiteral("encrypt")) == QLatin1String("yes")
        || (inner && inner->attribute(QStringLiteral("sign")) == QLatin1String("yes"));
    if (wantsKey && !context.session()->smimeUnlocked) {
        context.fail(ServerErrors::WrongState, QStringLiteral("S/MIME key is locked"));
        return nullptr;
    }
    return email;
}

// The session's uploads and the account's stored files, as message parts refer to them.
PartSources partSources(RequestContext& context)
{
    PartSources sources;
    sources.copiedPart = copyResolver(context);
    // Both callbacks below hold plain pointers, to the session and to the account, and are meant
    // for use while the request is being handled.
    const Session* session = context.session();
    sources.upload = [session](const QString& uploadId) -> std::optional<AttachedFile> {
        const auto upload = session->uploads.constFind(uploadId);
        if (upload == session->uploads.constEnd()) {
            return std::nullopt;
        }
        return AttachedFile { upload->contents(), upload->contentType, QString() };
    };
    const Account* account = context.account();
    sources.storedFile = [account](const QString& path) -> std::optional<AttachedFile> {
        const auto file = account->files.constFind(path);
        if (file == account->files.constEnd()) {
            return std::nullopt;
        }
        // Stored files carry no content type, but take their name from the last path section:
        // "docs/a/report.pdf" gives "report.pdf". Uploads above are the reverse, with a type and
        // no name.
        return AttachedFile { file->contents(), QByteArray(), path.section(QLatin1Char('/'), -1) };
    };
    return sources;
}

// Turns the XML form into raw message text and recipients. The builder's own error text becomes
// the text of the failure.
std::optional<BuiltMessage> build(RequestContext& context, const XmlElement& email)
{
    QString error;
    std::optional<BuiltMessage> built = buildMessage(email, partSources(context), context.state().domain, &error);
    if (!built) {
        context.fail(ServerErrors::BadRequest, error);
    }
    return built;
}

// Stores a message without sending it, optionally in place of an older one. The target and
// replacesUID are checked before the message is built, so a refused request leaves the mailbox as
// it was.
void messageAppend(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString folder = request.attribute(QStringLiteral("folder"));
    const std::optional<MailboxRef> target = viewOrMailbox(context, folder);
    if (!target) {
        return;
    }
    if (!target->has(QLatin1Char('i')) || target->mailbox->pureFolder) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to insert"));
        return;
    }
    std::optional<int> replaces;
    if (request.hasAttribute(QStringLiteral("replacesUID"))) {
        replaces = number(request.attribute(QStringLiteral("replacesUID")));
        if (!replaces) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid replacesUID"));
            return;
        }
    }
    const XmlElement* email = submittedEmail(context);
    const std::optional<BuiltMessage> built = email ? build(context, *email) : std::nullopt;
    if (!built) {
        return;
    }
    StoredMessage message;
    message.raw = built->raw;
    message.flags = flagWords(request.attribute(QStringLiteral("flags")));
    message.internalDate = parseXimssDate(request.attribute(QStringLiteral("internalDate")));
    const int uid = target->mailbox->append(message);
    // The old message goes only after the new one is stored. A replacesUID of zero or below passes
    // the number check but removes nothing.
    if (replaces && *replaces > 0 && target->mailbox->find(*replaces)) {
        target->mailbox->messages.remove(target->mailbox->indexOf(*replaces));
    }
    mailboxChanged(context.state(), target->owner->login, target->mailbox->name, context.session());
    // The folder is echoed as the client wrote it, view or mailbox name, so that it can match the
    // answer to its request.
    context.addData(XmlElement(QStringLiteral("messageAdded"))
                        .setAttribute(QStringLiteral("folder"), folder)
                        .setAttribute(QStringLiteral("UID"), QString::number(uid)));
}

// Hands a message to its recipients: those with an account here get it in
// their INBOX; every message sent is kept in the server's outbox log.
void send(RequestContext& context, const QByteArray& raw, const QStringList& recipients)
{
    // Deduplicates by login, not by address: if two recipients resolve to the same account, its
    // INBOX gets one copy.
    QSet<QString> delivered;
    for (const QString& recipient : recipients) {
        Account* account = accountForAddress(context.state(), recipient);
        if (account && !delivered.contains(account->login)) {
            delivered.insert(account->login);
            deliverMessage(context.state(), *account, raw, {}, QStringLiteral("INBOX"), context.session());
        }
    }
    // One entry for each call, with the full recipient list, including addresses that have no
    // account here.
    context.state().sentMessages.append(SentMessage { context.account()->login, recipients, raw });
}

// Sends a message and, if "targetMailbox" is given, files a copy there. The target is resolved and
// its rights checked before sending, because a delivery cannot be taken back when filing turns out
// to be refused.
void messageSubmit(RequestContext& context)
{
    const XmlElement& request = context.request();
    std::optional<MailboxRef> target;
    if (!request.attribute(QStringLiteral("targetMailbox")).isEmpty()) {
        target = resolveMailbox(context, request.attribute(QStringLiteral("targetMailbox")));
        if (!target) {
            return;
        }
        if (!target->has(QLatin1Char('i')) || target->mailbox->pureFolder) {
            context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to insert"));
            return;
        }
    }
    const XmlElement* email = submittedEmail(context);
    const std::optional<BuiltMessage> built = email ? build(context, *email) : std::nullopt;
    if (!built) {
        return;
    }
    // The recipients come from the built message, so this can be checked only after build.
    if (built->recipients.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no recipients"));
        return;
    }
    send(context, built->raw, built->recipients);
    if (target) {
        StoredMessage stored;
        stored.raw = built->raw;
        stored.flags = flagWords(request.attribute(QStringLiteral("flags")));
        target->mailbox->append(stored);
        mailboxChanged(context.state(), target->owner->login, target->mailbox->name, context.session());
    }
    if (request.attribute(QStringLiteral("dataset")) == QLatin1String("RecentAddresses")
        && context.account()->recentAddressesFull) {
        // Sent all the same: only the recent-addresses dataset is full.
        context.fail(ServerErrors::ServerFailure, QStringLiteral("too many dataset entries"));
    }
}

// The message that "messageRedirect" and "messageConfirm" name by "uid".
const StoredMessage* namedMessage(RequestContext& context, const ViewRef& ref)
{
    // A uid that is no number is a bad request, while a well-formed one without a message is
    // reported as not found.
    const std::optional<int> uid = number(context.request().attribute(QStringLiteral("uid")));
    const StoredMessage* message = uid ? ref.mailbox.mailbox->find(*uid) : nullptr;
    if (!uid) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid uid"));
    } else if (!message) {
        context.fail(ServerErrors::NotFound, QStringLiteral("message not found"));
    }
    return message;
}

// Sends an existing message on to new recipients, with its original text unchanged behind the
// added Resent headers. With markRedirected set to "yes" the stored message also gets the
// "Redirected" flag.
void messageRedirect(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    const StoredMessage* message = ref ? namedMessage(context, *ref) : nullptr;
    if (!message) {
        return;
    }
    const QString mark = context.request().attribute(QStringLiteral("markRedirected"), QStringLiteral("no"));
    QStringList recipients;
    for (const XmlElement& child : context.request().children()) {
        if (child.name() == QLatin1String("To") && !child.text().trimmed().isEmpty()) {
            recipients.append(child.text().trimmed());
        }
    }
    if (recipients.isEmpty() || (mark != QLatin1String("yes") && mark != QLatin1String("no"))) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no recipients"));
        return;
    }
    // Kept because send can append to the very mailbox that message points into, for example when
    // redirecting from INBOX to oneself. The message is then looked up again by UID instead of
    // using the old pointer.
    const int uid = message->uid;
    QList<QByteArray> resentTo;
    for (const QString& recipient : qAsConst(recipients)) {
        resentTo.append(recipient.toUtf8());
    }
    // The new headers go in front of the raw message, so its own header block simply continues
    // after them.
    const QByteArray raw = "Resent-From: " + context.account()->userName.toUtf8()
        + "\r\nResent-To: " + resentTo.join(", ")
        + "\r\nResent-Date: " + formatRfc5322Date(QDateTime::currentDateTimeUtc()) + "\r\n" + message->raw;
    send(context, raw, recipients);
    if (mark == QLatin1String("yes")) {
        StoredMessage* stored = ref->mailbox.mailbox->find(uid);
        if (stored && applyFlagWords(stored->flags, { QStringLiteral("Redirected") }, false)) {
            mailboxChanged(context.state(), ref->mailbox.owner->login, ref->mailbox.mailbox->name, context.session());
        }
    }
}

// Answers a request for a read receipt. The report goes out only if the message asks for one, but
// the "MDNSent" flag is set either way.
void messageConfirm(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    const StoredMessage* message = ref ? namedMessage(context, *ref) : nullptr;
    if (!message) {
        return;
    }
    const QString type = context.request().attribute(QStringLiteral("type"));
    if (type != QLatin1String("auto") && type != QLatin1String("manual")) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid type"));
        return;
    }
    const int uid = message->uid;
    const MimeEntity headers = MimeEntity::parseHeaders(message->raw);
    const QVector<MailAddress> notify
        = parseAddressList(QString::fromUtf8(headers.header("Disposition-Notification-To")));
    if (!notify.isEmpty()) {
        // The boundary comes from the UID, so message 42 gets "=_mdn_42". It opens each of the two
        // parts and, with "--" added, closes the report.
        const QByteArray boundary = "=_mdn_" + QByteArray::number(uid);
        const QByteArray mode = type == QLatin1String("auto") ? "automatic-action/MDN-sent-automatically"
                                                              : "manual-action/MDN-sent-manually";
        const QByteArray raw = "From: " + context.account()->userName.toUtf8()
            + "\r\nTo: " + notify.first().address.toUtf8() + "\r\nSubject: Read: " + headers.header("Subject")
            + "\r\nDate: " + formatRfc5322Date(QDateTime::currentDateTimeUtc())
            + "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/report; report-type=disposition-notification; "
              "boundary=\""
            + boundary + "\"\r\n\r\n--" + boundary
            + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe message was displayed.\r\n--" + boundary
            + "\r\nContent-Type: message/disposition-notification\r\n\r\nOriginal-Message-ID: "
            + headers.header("Message-ID") + "\r\nDisposition: " + mode + "; displayed\r\n--" + boundary + "--\r\n";
        // Only the first address of Disposition-Notification-To gets the report, even if the
        // header lists several.
        send(context, raw, { notify.first().address });
    }
    // Looked up afresh, since send may have added a message to this same mailbox.
    StoredMessage* stored = ref->mailbox.mailbox->find(uid);
    if (stored && applyFlagWords(stored->flags, { QStringLiteral("MDNSent") }, false)) {
        mailboxChanged(context.state(), ref->mailbox.owner->login, ref->mailbox.mailbox->name, context.session());
    }
}

// Gives the account a new S/MIME key state under the given password and unlocks it for this
// session at once. Only mode "new" with a non-empty password is accepted.
void smimeSet(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString password = request.attribute(QStringLiteral("password"));
    if (request.attribute(QStringLiteral("mode")) != QLatin1String("new") || password.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid S/MIME key request"));
        return;
    }
    Account* account = context.account();
    account->smimeKeySet = true;
    account->smimePassword = password;
    // Clears the stored certificate and key texts, so none from an earlier key stays behind under
    // the new password.
    account->smimeCertificatePem.clear();
    account->smimeKeyPem.clear();
    context.session()->smimeUnlocked = true;
}

// Unlocking holds for this session only. A wrong password fails the request but leaves a session
// that is already unlocked as it is.
void smimeUnlock(RequestContext& context)
{
    const Account* account = context.account();
    if (!account->smimeKeySet) {
        context.fail(ServerErrors::NotFound, QStringLiteral("no S/MIME key"));
    } else if (context.request().attribute(QStringLiteral("password")) != account->smimePassword) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("incorrect password"));
    } else {
        context.session()->smimeUnlocked = true;
    }
}

// Leaves the account's key and password in place; until the next unlock, submittedEmail refuses to
// sign or encrypt in this session.
void smimeLock(RequestContext& context)
{
    context.session()->smimeUnlocked = false;
}

} // namespace

// Makes the file-local partSources available to other handlers. The result refers to the context,
// session and account, so use it within the same request.
PartSources messagePartSources(RequestContext& context)
{
    return partSources(context);
}

// The handlers are local to this file, so the table entries made here are how requests reach them
// by name.
void registerMessageRequests(HandlerTable& table)
{
    table.add(QStringLiteral("messageMark"), messageMark);
    table.add(QStringLiteral("messageCopy"), messageCopy);
    table.add(QStringLiteral("messageMove"), messageMove);
    table.add(QStringLiteral("messageRemove"), messageRemove);
    table.add(QStringLiteral("messageAppend"), messageAppend);
    table.add(QStringLiteral("messageSubmit"), messageSubmit);
    table.add(QStringLiteral("messageRedirect"), messageRedirect);
    table.add(QStringLiteral("messageConfirm"), messageConfirm);
    table.add(QStringLiteral("SMIMESet"), smimeSet);
    table.add(QStringLiteral("SMIMEUnlock"), smimeUnlock);
    table.add(QStringLiteral("SMIMELock"), smimeLock);
}

} // namespace XimssTest
